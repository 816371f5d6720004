/* SPDX-License-Identifier: Apache-2.0 */
/*
 * DTAP element values (gsm/values.h): the value descriptions of the DTAP
 * elements, found by element identity (GSM0408_EI_*, gsm/gsm0408.h), since
 * an IEI names different elements in different messages. The identities
 * whose coding is shared with the other protocols (Mobile Identity,
 * Location Area Identification, Routing Area Identification) use the shared
 * codings of gsm/ident.h.
 */
#ifndef VELK_GSM_GSM0408_VALUES_H
#define VELK_GSM_GSM0408_VALUES_H

#include <stddef.h>
#include <stdint.h>

#include "codec/msg.h"
#include "core/defs.h"
#include "gsm/ident.h"
#include "gsm/values.h"

VELK_BEGIN_DECLS

/* ------------------------------------------------------------------------
 * The values coded here. A half-octet element (Ciphering Key Sequence
 * Number, Location Updating Type, CM Service Type, Cipher Mode Setting) is
 * decoded from a value of one octet holding its half in bits 4..1
 * (gsm0408_half gives it from the octet a parse files) and encoded so.
 * ------------------------------------------------------------------------ */

/* gsm0408_half - the half octet of the positional listing IE (V_HI: bits
 * 8..5; V_LO, and any other: bits 4..1) of OCTET, in bits 4..1. */
VELK_EXPORT uint8_t gsm0408_half(const struct tlv_msg_ie *ie, uint8_t octet);

/* Ciphering Key Sequence Number (24.008 10.5.1.2).
 *   cksn  UINT  0 to 6, 7 no key available */
struct gsm0408_cksn {
	uint8_t cksn;
};
VELK_EXPORT int gsm0408_cksn_dec(struct gsm0408_cksn *out, const uint8_t *val, size_t len);
VELK_EXPORT int gsm0408_cksn_enc(uint8_t *buf, size_t room, const struct gsm0408_cksn *in);

/* Location Updating Type (10.5.3.5).
 *   follow_on_request  BOOL  a follow-on request pending
 *   type               ENUM  gsm0408_lu_type_name (0 to 2; 3 is reserved) */
struct gsm0408_lu_type {
	uint8_t follow_on_request;
	uint8_t type;
};
VELK_EXPORT const char *gsm0408_lu_type_name(unsigned type);
VELK_EXPORT int gsm0408_lu_type_dec(struct gsm0408_lu_type *out, const uint8_t *val, size_t len);
VELK_EXPORT int gsm0408_lu_type_enc(uint8_t *buf, size_t room, const struct gsm0408_lu_type *in);

/* CM Service Type (10.5.3.3).
 *   type  ENUM  gsm0408_cm_service_type_name */
struct gsm0408_cm_service_type {
	uint8_t type;
};
VELK_EXPORT const char *gsm0408_cm_service_type_name(unsigned type);
VELK_EXPORT int gsm0408_cm_service_type_dec(struct gsm0408_cm_service_type *out, const uint8_t *val,
                                            size_t len);
VELK_EXPORT int gsm0408_cm_service_type_enc(uint8_t *buf, size_t room,
                                            const struct gsm0408_cm_service_type *in);

/* Reject Cause (10.5.3.6), one octet.
 *   cause  ENUM  gsm0408_reject_cause_name */
struct gsm0408_reject_cause {
	uint8_t cause;
};
VELK_EXPORT const char *gsm0408_reject_cause_name(unsigned cause);
VELK_EXPORT int gsm0408_reject_cause_dec(struct gsm0408_reject_cause *out, const uint8_t *val,
                                         size_t len);
VELK_EXPORT int gsm0408_reject_cause_enc(uint8_t *buf, size_t room,
                                         const struct gsm0408_reject_cause *in);

/* The most diagnostic octets struct gsm0408_cause holds. */
#define GSM0408_CAUSE_DIAG_MAX 27

/* Cause of call control (10.5.4.11).
 *   coding_standard     ENUM   gsm0408_coding_standard_name
 *   location            ENUM   gsm0408_location_name
 *   has_recommendation  BOOL   octet 3a present
 *   recommendation      UINT   (shown with octet 3a)
 *   cause               ENUM   gsm0408_cc_cause_name
 *   diagnostic          BYTES  up to GSM0408_CAUSE_DIAG_MAX octets */
struct gsm0408_cause {
	uint8_t coding_standard;
	uint8_t location;
	uint8_t has_recommendation;
	uint8_t recommendation;
	uint8_t cause;
	uint8_t diagnostic_len;
	uint8_t diagnostic[GSM0408_CAUSE_DIAG_MAX];
};
VELK_EXPORT const char *gsm0408_coding_standard_name(unsigned v);
VELK_EXPORT const char *gsm0408_location_name(unsigned v);
VELK_EXPORT const char *gsm0408_cc_cause_name(unsigned cause);
VELK_EXPORT int gsm0408_cause_dec(struct gsm0408_cause *out, const uint8_t *val, size_t len);
VELK_EXPORT int gsm0408_cause_enc(uint8_t *buf, size_t room, const struct gsm0408_cause *in);

/* Called, Calling, Connected and Redirecting Party BCD Number (10.5.4.7,
 * 10.5.4.9, 10.5.4.13, 10.5.4.21b): octet 3 and, with its bit 8 clear,
 * octet 3a, then the digits from the low nibble.
 *   type_of_number    ENUM    gsm0408_type_of_number_name
 *   numbering_plan    ENUM    gsm0408_numbering_plan_name
 *   has_presentation  BOOL    octet 3a present
 *   presentation      UINT    (shown with octet 3a)
 *   screening         UINT    (shown with octet 3a)
 *   digits            DIGITS  the number's characters: 0-9, and * # a b c
 *                             for the nibbles 0xA-0xE (a, b, c also taken
 *                             in upper case by the encoder) */
struct gsm0408_bcd_number {
	uint8_t type_of_number;
	uint8_t numbering_plan;
	uint8_t has_presentation;
	uint8_t presentation;
	uint8_t screening;
	char digits[GSM_BCD_DIGITS_MAX + 1];
};
VELK_EXPORT const char *gsm0408_type_of_number_name(unsigned v);
VELK_EXPORT const char *gsm0408_numbering_plan_name(unsigned v);
VELK_EXPORT int gsm0408_bcd_number_dec(struct gsm0408_bcd_number *out, const uint8_t *val,
                                       size_t len);
VELK_EXPORT int gsm0408_bcd_number_enc(uint8_t *buf, size_t room,
                                       const struct gsm0408_bcd_number *in);

/* Progress Indicator (10.5.4.21), two octets.
 *   coding_standard  ENUM  gsm0408_coding_standard_name
 *   location         ENUM  gsm0408_location_name
 *   description      ENUM  gsm0408_progress_description_name */
struct gsm0408_progress_indicator {
	uint8_t coding_standard;
	uint8_t location;
	uint8_t description;
};
VELK_EXPORT const char *gsm0408_progress_description_name(unsigned v);
VELK_EXPORT int gsm0408_progress_indicator_dec(struct gsm0408_progress_indicator *out,
                                               const uint8_t *val, size_t len);
VELK_EXPORT int gsm0408_progress_indicator_enc(uint8_t *buf, size_t room,
                                               const struct gsm0408_progress_indicator *in);

/* The most octets behind octet 3 struct gsm0408_bearer_capability keeps. */
#define GSM0408_BEARER_REST_MAX 13

/* Bearer Capability (10.5.4.5): its first octet, the rest kept as bytes.
 *   radio_channel_requirement  UINT
 *   coding_standard            UINT   (0 GSM)
 *   transfer_mode              UINT   (0 circuit)
 *   transfer_capability        ENUM   gsm0408_transfer_capability_name
 *   rest                       BYTES  octets 3a on, up to GSM0408_BEARER_REST_MAX */
struct gsm0408_bearer_capability {
	uint8_t radio_channel_requirement;
	uint8_t coding_standard;
	uint8_t transfer_mode;
	uint8_t transfer_capability;
	uint8_t rest_len;
	uint8_t rest[GSM0408_BEARER_REST_MAX];
};
VELK_EXPORT const char *gsm0408_transfer_capability_name(unsigned v);
VELK_EXPORT int gsm0408_bearer_capability_dec(struct gsm0408_bearer_capability *out,
                                              const uint8_t *val, size_t len);
VELK_EXPORT int gsm0408_bearer_capability_enc(uint8_t *buf, size_t room,
                                              const struct gsm0408_bearer_capability *in);

/* Cipher Mode Setting (44.018 10.5.2.9), a half octet.
 *   start_ciphering  BOOL  SC
 *   algorithm        UINT  0 A5/1 to 6 A5/7 (shown with SC) */
struct gsm0408_cipher_mode_setting {
	uint8_t start_ciphering;
	uint8_t algorithm;
};
VELK_EXPORT int gsm0408_cipher_mode_setting_dec(struct gsm0408_cipher_mode_setting *out,
                                                const uint8_t *val, size_t len);
VELK_EXPORT int gsm0408_cipher_mode_setting_enc(uint8_t *buf, size_t room,
                                                const struct gsm0408_cipher_mode_setting *in);

/* Channel Description and Channel Description 2 (44.018 10.5.2.5, 5a),
 * three octets.
 *   channel_type  HEX   the channel type and TDMA offset, 5 bits
 *   timeslot      UINT  0 to 7
 *   tsc           UINT  training sequence code, 0 to 7
 *   hopping       BOOL  H
 *   arfcn         UINT  without hopping, 0 to 1023
 *   maio          UINT  with hopping, 0 to 63
 *   hsn           UINT  with hopping, 0 to 63 */
struct gsm0408_channel_description {
	uint8_t channel_type;
	uint8_t timeslot;
	uint8_t tsc;
	uint8_t hopping;
	uint16_t arfcn;
	uint8_t maio;
	uint8_t hsn;
};
VELK_EXPORT int gsm0408_channel_description_dec(struct gsm0408_channel_description *out,
                                                const uint8_t *val, size_t len);
VELK_EXPORT int gsm0408_channel_description_enc(uint8_t *buf, size_t room,
                                                const struct gsm0408_channel_description *in);

/* gsm0408_value_desc - the value description of element identity IDENT, or
 * null for one without a value coding here: those above, the shared
 * codings (Mobile Identity, Location Area Identification, Routing Area
 * Identification) and the codings BSSMAP shares (RR Cause, Mobile Station
 * Classmark 1 and 2). Static. */
VELK_EXPORT const struct velk_value_desc *gsm0408_value_desc(uint16_t ident);

/* gsm0408_value_desc_in - the same for the element filed under IEI (its
 * slot, for a positional element) in message TYPE of protocol PD. */
VELK_EXPORT const struct velk_value_desc *gsm0408_value_desc_in(uint8_t pd, uint8_t type,
                                                                uint8_t iei);

VELK_END_DECLS

#endif /* VELK_GSM_GSM0408_VALUES_H */
