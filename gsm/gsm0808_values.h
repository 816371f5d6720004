/* SPDX-License-Identifier: Apache-2.0 */
/*
 * BSSMAP element values: a struct per covered element, its decoder from the
 * value octets (what the element parser gives, after the tag and length),
 * its encoder back to them, the names of its coded values, and its value
 * description, found by element identifier with gsm0808_value_desc.
 *
 * Every gsm0808_<elem>_dec and gsm0808_<elem>_enc keeps the contract
 * gsm/values.h gives (0 or the value's length, or an error code with the
 * outputs untouched; decoding then encoding gives back the same octets for
 * every value a decoder accepts); the comment above each says its own
 * errors. Spare bits must be 0 (VELK_VALUE_ERR_RESERVED), so that the round
 * trip holds.
 *
 * Each struct's comment lists its fields as key, kind (enum velk_field_kind)
 * and meaning: the keys are those of the value description, which the tools
 * use as field names (JSON keys); "shown when" says which fields belong to
 * which form of the value.
 *
 * Name functions (gsm0808_<thing>_name) never return null: a code the
 * standard leaves undefined has a "reserved" (or "unknown") text. A code
 * the standard leaves undefined is decoded and named so, except where it
 * decides the layout of what follows (a cell identification discriminator,
 * a speech/data indicator, a codec type): there it is RESERVED.
 *
 * The covered elements, with the struct (or the shared description of
 * gsm/ident.h) that gsm0808_value_desc gives:
 *
 * Element                                struct                               identifier
 * Circuit Identity Code                  gsm0808_cic                          0x01
 * Cause                                  gsm0808_cause                        0x04
 * Cell Identifier                        gsm0808_cell_id                      0x05
 * Priority                               gsm0808_priority                     0x06
 * Layer 3 Header Information             gsm0808_l3_header_information        0x07
 * IMSI                                   gsm0808_imsi                         0x08
 * TMSI                                   gsm0808_tmsi                         0x09
 * Encryption Information                 gsm0808_encryption_information       0x0a
 * Channel Type                           gsm0808_channel_type                 0x0b
 * Number Of MSs                          gsm0808_number_of_ms                 0x0e
 * Classmark Information Type 2           gsm0808_classmark_2                  0x12
 * Interference Band To Be Used           gsm0808_interference_band            0x14
 * RR Cause                               gsm0808_rr_cause                     0x15
 * DLCI                                   gsm0808_dlci                         0x18
 * Downlink DTX Flag                      gsm0808_dl_dtx_flag                  0x19
 * Cell Identifier List                   gsm0808_cell_id_list                 0x1a
 * Classmark Information Type 1           gsm0808_classmark_1                  0x1d
 * Chosen Channel                         gsm0808_chosen_channel               0x21
 * Cipher Response Mode                   gsm0808_cipher_response_mode         0x23
 * Channel Needed                         gsm0808_channel_needed               0x24
 * Mobile Identity                        gsm_mobile_identity                  0x29
 * Chosen Encryption Algorithm            gsm0808_chosen_encryption_algorithm  0x2c
 * Circuit Pool                           gsm0808_circuit_pool                 0x2d
 * Circuit Pool List                      gsm0808_circuit_pool_list            0x2e
 * Current Channel Type 1                 gsm0808_current_channel_type_1       0x31
 * Queuing Indicator                      gsm0808_queuing_indicator            0x32
 * eMLPP Priority                         gsm0808_emlpp_priority               0x38
 * LSA Identifier                         gsm0808_lsa_id                       0x3b
 * LSA Identifier List                    gsm0808_lsa_id_list                  0x3c
 * Speech Version                         gsm0808_speech_version_ie            0x40
 * Paging Information                     gsm0808_paging_information           0x67
 * IMEI                                   gsm0808_imei                         0x68
 * Talker Priority                        gsm0808_talker_priority              0x6a
 * AoIP Transport Layer Address           gsm0808_aoip_transport_address       0x7c
 * Speech Codec List                      gsm0808_speech_codec_list            0x7d
 * Speech Codec                           gsm0808_speech_codec                 0x7e
 * Call Identifier                        gsm0808_call_id                      0x7f
 * Call Identifier List                   gsm0808_call_id_list                 0x80
 * A-Interface Selector for RESET         gsm0808_a_interface_selector         0x81
 * Kc128                                  gsm0808_kc128                        0x83
 * Global Call Reference                  gsm0808_global_call_reference        0x89
 * LCLS-Configuration                     gsm0808_lcls_config                  0x8a
 * LCLS-Connection-Status-Control         gsm0808_lcls_csc                     0x8b
 * LCLS-BSS-Status                        gsm0808_lcls_bss_status              0x8d
 * Selected PLMN ID                       gsm_plmn                             0x94
 * Last used E-UTRAN PLMN ID              gsm_plmn                             0x95
 * Old Location Area Identification       gsm_lai                              0x96
 * Selected Operator                      gsm_plmn                             0x98
 * PS Registered Operator                 gsm_plmn                             0x99
 * CS Registered Operator                 gsm_plmn                             0x9a
 */
#ifndef VELK_GSM_GSM0808_VALUES_H
#define VELK_GSM_GSM0808_VALUES_H

#include <stddef.h>
#include <stdint.h>

#include "core/defs.h"
#include "gsm/ident.h"
#include "gsm/values.h"

VELK_BEGIN_DECLS

/*
 * gsm0808_value_desc - the value description of BSSMAP element IEI, or null
 * for an element whose value is not covered (it stays octets). Static;
 * every call for an element returns the same pointer.
 */
VELK_EXPORT const struct velk_value_desc *gsm0808_value_desc(uint8_t iei);

/* ------------------------------------------------------------------------ */
/* Cause                                                                    */
/* ------------------------------------------------------------------------ */

/*
 * Cause: one octet (extension bit 0, a 7-bit cause value whose bits 7-5 are
 * its class), or two octets (extension bit 1, 1ccc0000 with class ccc,
 * then a cause for national use).
 *   extended     BOOL  the two-octet form
 *   cause        ENUM  the cause value (gsm0808_cause_name); shown when not
 *                      extended
 *   cause_class  ENUM  the class (gsm0808_cause_class_name); shown when
 *                      extended
 *   national     HEX   the national cause octet; shown when extended
 */
struct gsm0808_cause {
	uint8_t extended;
	uint8_t cause;
	uint8_t cause_class;
	uint8_t national;
};

/* gsm0808_cause_dec - Errors: TOO_SHORT, TOO_LONG (one-octet form with
 * more, or more than two octets), RESERVED (extension bit set with the low
 * nibble of octet 1 not 0). */
VELK_EXPORT int gsm0808_cause_dec(struct gsm0808_cause *out, const uint8_t *val, size_t len);
/* gsm0808_cause_enc - Errors: INVALID (CAUSE over 0x7f, CAUSE_CLASS over 7,
 * EXTENDED over 1), NO_ROOM. */
VELK_EXPORT int gsm0808_cause_enc(uint8_t *buf, size_t room, const struct gsm0808_cause *in);
/* gsm0808_cause_name - the name of one-octet cause value V ("Call
 * control"); "reserved for international use" / "reserved for national
 * use" for the undefined codes of each class; "unknown" above 0x7f. */
VELK_EXPORT const char *gsm0808_cause_name(unsigned v);
/* gsm0808_cause_class_name - the name of cause class V (0-7), "unknown"
 * above. */
VELK_EXPORT const char *gsm0808_cause_class_name(unsigned v);

/* ------------------------------------------------------------------------ */
/* Cell Identifier, Cell Identifier List                                    */
/* ------------------------------------------------------------------------ */

/* The cell identification discriminator (bits 4-1 of the first octet). */
enum gsm0808_cell_id_disc {
	GSM0808_CELL_ID_CGI = 0x0,          /* PLMN, LAC, CI */
	GSM0808_CELL_ID_LAC_CI = 0x1,       /* LAC, CI */
	GSM0808_CELL_ID_CI = 0x2,           /* CI */
	GSM0808_CELL_ID_NO_CELL = 0x3,      /* no cell: nothing follows */
	GSM0808_CELL_ID_LAI = 0x4,          /* list only: PLMN, LAC */
	GSM0808_CELL_ID_LAC = 0x5,          /* list only: LAC */
	GSM0808_CELL_ID_BSS = 0x6,          /* list only: all cells of the BSS */
	GSM0808_CELL_ID_PLMN_LAC_RNC = 0x8, /* UTRAN/cdma2000 RNC: PLMN, LAC, RNC-ID */
	GSM0808_CELL_ID_RNC = 0x9,          /* UTRAN/cdma2000 RNC: RNC-ID */
	GSM0808_CELL_ID_LAC_RNC = 0xa,      /* UTRAN/cdma2000 RNC: LAC, RNC-ID */
	GSM0808_CELL_ID_SAI = 0xb,          /* Service Area: PLMN, LAC, SAC */
	GSM0808_CELL_ID_UTRAN_CELL = 0xc,   /* UTRAN cell: PLMN, LAC, RNC-ID, CI */
};

/* gsm0808_cell_id_disc_name - the name of discriminator V ("CGI",
 * "LAC and CI" ...), "reserved" for the codes not defined. */
VELK_EXPORT const char *gsm0808_cell_id_disc_name(unsigned v);

/* One cell (or area, or RNC) identification; which fields it carries
 * depends on the discriminator, in this order on the wire: PLMN, LAC,
 * RNC-ID, SAC, CI. */
struct gsm0808_cell {
	struct gsm_plmn plmn;
	uint16_t lac;
	uint16_t rnc_id; /* RNC-ID or Extended RNC-ID */
	uint16_t sac;
	uint16_t ci;
};

/* gsm0808_cell_len - the octets of one cell identification of
 * discriminator DISC (0 for NO_CELL and BSS), or -1 for a discriminator not
 * defined. */
VELK_EXPORT int gsm0808_cell_len(unsigned disc);

/*
 * Cell Identifier: a discriminator and one cell identification.
 *   discriminator  ENUM    enum gsm0808_cell_id_disc
 *                          (gsm0808_cell_id_disc_name)
 *   mcc, mnc       DIGITS  shown for CGI, PLMN_LAC_RNC, SAI, UTRAN_CELL
 *   lac            HEX     shown for all but CI, NO_CELL, RNC
 *   rnc_id         UINT    shown for PLMN_LAC_RNC, RNC, LAC_RNC, UTRAN_CELL
 *   sac            HEX     shown for SAI
 *   ci             HEX     shown for CGI, LAC_CI, CI, UTRAN_CELL
 */
struct gsm0808_cell_id {
	uint8_t discriminator;
	struct gsm0808_cell cell;
};

/* gsm0808_cell_id_dec - Errors: TOO_SHORT, TOO_LONG (the value is not the
 * discriminator's length), RESERVED (spare bits set; a discriminator not
 * defined for a Cell Identifier: LAI, LAC, BSS, 7, 0xd-0xf), BAD_DIGIT. */
VELK_EXPORT int gsm0808_cell_id_dec(struct gsm0808_cell_id *out, const uint8_t *val, size_t len);
/* gsm0808_cell_id_enc - Errors: INVALID (a discriminator not defined for
 * a Cell Identifier, a PLMN not encodable), NO_ROOM. */
VELK_EXPORT int gsm0808_cell_id_enc(uint8_t *buf, size_t room, const struct gsm0808_cell_id *in);

/* The most cells a Cell Identifier List holds: as many as a one-octet
 * length leaves room for in the shortest form (2 octets each). */
#define GSM0808_CELL_ID_LIST_MAX 127

/*
 * Cell Identifier List: a discriminator and the cells, all of its form
 * (none for NO_CELL and BSS).
 *   discriminator  ENUM  enum gsm0808_cell_id_disc
 *   cells_<form>   LIST  the cells, under the key of the discriminator's
 *                        form, each entry with the keys of struct
 *                        gsm0808_cell_id for that form: cells_cgi,
 *                        cells_lac_ci, cells_ci, cells_lai, cells_lac,
 *                        cells_plmn_lac_rnc, cells_rnc, cells_lac_rnc,
 *                        cells_sai, cells_utran_cell (NO_CELL and BSS
 *                        have none)
 */
struct gsm0808_cell_id_list {
	uint8_t discriminator;
	uint8_t count;
	struct gsm0808_cell cells[GSM0808_CELL_ID_LIST_MAX];
};

/* gsm0808_cell_id_list_dec - Errors: TOO_SHORT (empty), TOO_LONG (octets
 * that do not make a whole cell; any for NO_CELL and BSS), RESERVED (spare
 * bits set, a discriminator not defined), BAD_DIGIT, LIST_BOUND. */
VELK_EXPORT int gsm0808_cell_id_list_dec(struct gsm0808_cell_id_list *out, const uint8_t *val,
                                         size_t len);
/* gsm0808_cell_id_list_enc - Errors: INVALID (discriminator not defined,
 * COUNT over the bound, or not 0 for NO_CELL and BSS; a PLMN not
 * encodable), NO_ROOM. */
VELK_EXPORT int gsm0808_cell_id_list_enc(uint8_t *buf, size_t room,
                                         const struct gsm0808_cell_id_list *in);

/* ------------------------------------------------------------------------ */
/* Circuit Identity Code                                                    */
/* ------------------------------------------------------------------------ */

/*
 * Circuit Identity Code (2 octets): the PCM multiplexer in the upper 11 bits,
 * the timeslot in the lower 5.
 *   pcm_multiplexer  UINT  0-2047
 *   timeslot         UINT  0-31
 */
struct gsm0808_cic {
	uint16_t pcm_multiplexer;
	uint8_t timeslot;
};

/* gsm0808_cic_dec - Errors: TOO_SHORT, TOO_LONG (not 2 octets). */
VELK_EXPORT int gsm0808_cic_dec(struct gsm0808_cic *out, const uint8_t *val, size_t len);
/* gsm0808_cic_enc - Errors: INVALID (PCM_MULTIPLEXER over 2047, TIMESLOT
 * over 31), NO_ROOM. */
VELK_EXPORT int gsm0808_cic_enc(uint8_t *buf, size_t room, const struct gsm0808_cic *in);

/* ------------------------------------------------------------------------ */
/* Channel Type, Speech Version, Chosen Channel, Current Channel Type 1     */
/* ------------------------------------------------------------------------ */

/* The speech/data indicator of a Channel Type (bits 4-1 of octet 1). */
enum gsm0808_speech_data_indicator {
	GSM0808_CHAN_SPEECH = 0x1,
	GSM0808_CHAN_DATA = 0x2,
	GSM0808_CHAN_SIGNALLING = 0x3,
	GSM0808_CHAN_SPEECH_CTM = 0x4, /* speech + CTM text telephony */
};

/* The speech version identifiers (7 bits). */
enum gsm0808_speech_version {
	GSM0808_SPEECH_FR1 = 0x01,
	GSM0808_SPEECH_FR2 = 0x11,
	GSM0808_SPEECH_FR3 = 0x21,
	GSM0808_SPEECH_FR4 = 0x41,
	GSM0808_SPEECH_FR5 = 0x42,
	GSM0808_SPEECH_HR1 = 0x05,
	GSM0808_SPEECH_HR2 = 0x15,
	GSM0808_SPEECH_HR3 = 0x25,
	GSM0808_SPEECH_HR4 = 0x45,
	GSM0808_SPEECH_HR6 = 0x65,
};

/* gsm0808_speech_data_indicator_name - "Speech", "Data", "Signalling",
 * "Speech + CTM text telephony", "reserved". */
VELK_EXPORT const char *gsm0808_speech_data_indicator_name(unsigned v);
/* gsm0808_channel_rate_type_name - the channel rate and type octet ("Full
 * rate TCH channel Bm" ...), "reserved" for the codes not defined. */
VELK_EXPORT const char *gsm0808_channel_rate_type_name(unsigned v);
/* gsm0808_speech_version_name - "GSM speech full rate version 1" ...,
 * "reserved" for the identifiers not defined. */
VELK_EXPORT const char *gsm0808_speech_version_name(unsigned v);

/* The most permitted speech versions a Channel Type holds; every version
 * defined fits. */
#define GSM0808_PERMITTED_SPEECH_MAX 16
/* The most octets of a data Channel Type after the rate octet. */
#define GSM0808_CHANNEL_DATA_EXT_MAX 8

/* One permitted speech version of a Channel Type.
 *   speech_version  ENUM  enum gsm0808_speech_version */
struct gsm0808_permitted_speech {
	uint8_t speech_version;
};

/*
 * Channel Type.
 *   speech_data_indicator  ENUM  enum gsm0808_speech_data_indicator
 *   channel_rate_type      ENUM  the channel rate and type octet
 *                                (gsm0808_channel_rate_type_name)
 *   permitted_speech       LIST  speech and speech + CTM: the permitted
 *                                speech versions in order of preference,
 *                                1 to GSM0808_PERMITTED_SPEECH_MAX
 *   non_transparent        BOOL  data: non-transparent service
 *   data_rate              HEX   data: the rate code (6 bits)
 *   data_ext               BYTES data: the octets after the rate octet, as
 *                                they stand (each with its extension bit)
 *   spare_octet            BOOL  signalling: whether the spare octet (0)
 *                                follows the channel rate and type
 */
struct gsm0808_channel_type {
	uint8_t speech_data_indicator;
	uint8_t channel_rate_type;
	uint8_t permitted_count;
	struct gsm0808_permitted_speech permitted[GSM0808_PERMITTED_SPEECH_MAX];
	uint8_t non_transparent;
	uint8_t data_rate;
	uint8_t data_ext_len;
	uint8_t data_ext[GSM0808_CHANNEL_DATA_EXT_MAX];
	uint8_t spare_octet;
};

/* gsm0808_channel_type_dec - Errors: TOO_SHORT (under 2 octets; speech
 * without a version; an extension chain cut short), TOO_LONG (octets after
 * the chain's last; signalling with more than the spare octet), RESERVED
 * (spare bits set, a speech/data indicator not defined, a spare octet not
 * 0), LIST_BOUND. */
VELK_EXPORT int gsm0808_channel_type_dec(struct gsm0808_channel_type *out, const uint8_t *val,
                                         size_t len);
/* gsm0808_channel_type_enc - Errors: INVALID (an indicator not defined;
 * speech with no version or one over 0x7f, a count over the bound; data
 * with a rate over 0x3f or DATA_EXT whose extension bits do not make a
 * chain that ends at its last octet), NO_ROOM. */
VELK_EXPORT int gsm0808_channel_type_enc(uint8_t *buf, size_t room,
                                         const struct gsm0808_channel_type *in);

/* Speech Version (one octet, bit 8 spare).
 *   speech_version  ENUM  enum gsm0808_speech_version */
struct gsm0808_speech_version_ie {
	uint8_t speech_version;
};

/* gsm0808_speech_version_ie_dec - Errors: TOO_SHORT, TOO_LONG, RESERVED
 * (bit 8 set). */
VELK_EXPORT int gsm0808_speech_version_ie_dec(struct gsm0808_speech_version_ie *out,
                                              const uint8_t *val, size_t len);
/* gsm0808_speech_version_ie_enc - Errors: INVALID (over 0x7f), NO_ROOM. */
VELK_EXPORT int gsm0808_speech_version_ie_enc(uint8_t *buf, size_t room,
                                              const struct gsm0808_speech_version_ie *in);

/* gsm0808_chosen_channel_mode_name - the channel mode of a Chosen Channel
 * ("speech (full rate or half rate)" ...). */
VELK_EXPORT const char *gsm0808_chosen_channel_mode_name(unsigned v);
/* gsm0808_channel_name - the channel of a Chosen Channel or Current
 * Channel Type 1 ("SDCCH", "1 Full rate TCH" ...), "reserved". */
VELK_EXPORT const char *gsm0808_channel_name(unsigned v);
/* gsm0808_current_channel_mode_name - the channel mode of a Current
 * Channel Type 1 ("signalling only" ...), "reserved". */
VELK_EXPORT const char *gsm0808_current_channel_mode_name(unsigned v);

/* Chosen Channel (one octet).
 *   channel_mode  ENUM  bits 8-5 (gsm0808_chosen_channel_mode_name)
 *   channel       ENUM  bits 4-1 (gsm0808_channel_name) */
struct gsm0808_chosen_channel {
	uint8_t channel_mode;
	uint8_t channel;
};

/* gsm0808_chosen_channel_dec - Errors: TOO_SHORT, TOO_LONG. */
VELK_EXPORT int gsm0808_chosen_channel_dec(struct gsm0808_chosen_channel *out, const uint8_t *val,
                                           size_t len);
/* gsm0808_chosen_channel_enc - Errors: INVALID (a field over 15), NO_ROOM. */
VELK_EXPORT int gsm0808_chosen_channel_enc(uint8_t *buf, size_t room,
                                           const struct gsm0808_chosen_channel *in);

/* Current Channel Type 1 (one octet).
 *   channel_mode  ENUM  bits 8-5 (gsm0808_current_channel_mode_name)
 *   channel       ENUM  bits 4-1 (gsm0808_channel_name) */
struct gsm0808_current_channel_type_1 {
	uint8_t channel_mode;
	uint8_t channel;
};

/* gsm0808_current_channel_type_1_dec - Errors: TOO_SHORT, TOO_LONG. */
VELK_EXPORT int gsm0808_current_channel_type_1_dec(struct gsm0808_current_channel_type_1 *out,
                                                   const uint8_t *val, size_t len);
/* gsm0808_current_channel_type_1_enc - Errors: INVALID (a field over 15),
 * NO_ROOM. */
VELK_EXPORT int gsm0808_current_channel_type_1_enc(uint8_t *buf, size_t room,
                                                   const struct gsm0808_current_channel_type_1 *in);

/* Interference Band To Be Used (one octet, bits 8-6 spare).
 *   bands  HEX  bit N-1 set: interference band N (1-5) is acceptable */
struct gsm0808_interference_band {
	uint8_t bands;
};

/* gsm0808_interference_band_dec - Errors: TOO_SHORT, TOO_LONG, RESERVED
 * (a spare bit set). */
VELK_EXPORT int gsm0808_interference_band_dec(struct gsm0808_interference_band *out,
                                              const uint8_t *val, size_t len);
/* gsm0808_interference_band_enc - Errors: INVALID (over 0x1f), NO_ROOM. */
VELK_EXPORT int gsm0808_interference_band_enc(uint8_t *buf, size_t room,
                                              const struct gsm0808_interference_band *in);

/* ------------------------------------------------------------------------ */
/* Ciphering                                                                */
/* ------------------------------------------------------------------------ */

/* gsm0808_encryption_algorithm_name - the Chosen Encryption Algorithm code
 * ("No encryption", "GSM A5/1" ... "GSM A5/7"), "reserved". */
VELK_EXPORT const char *gsm0808_encryption_algorithm_name(unsigned v);

/* The longest key of an Encryption Information this struct holds. */
#define GSM0808_ENCRYPTION_KEY_MAX 32

/*
 * Encryption Information: the permitted algorithms (octet 1, bit N+1 for
 * A5/N, bit 1 for no encryption), then the key (Kc).
 *   no_encryption   BOOL   no encryption is permitted
 *   a5_1 ... a5_7   BOOL   GSM A5/1 ... A5/7 is permitted
 *   key             BYTES  the key, 0 to GSM0808_ENCRYPTION_KEY_MAX octets
 */
struct gsm0808_encryption_information {
	uint8_t permitted[8]; /* [0] no encryption, [N] A5/N */
	uint8_t key_len;
	uint8_t key[GSM0808_ENCRYPTION_KEY_MAX];
};

/* gsm0808_encryption_information_dec - Errors: TOO_SHORT (empty),
 * LIST_BOUND (a longer key). */
VELK_EXPORT int gsm0808_encryption_information_dec(struct gsm0808_encryption_information *out,
                                                   const uint8_t *val, size_t len);
/* gsm0808_encryption_information_enc - Errors: INVALID (a flag over 1,
 * KEY_LEN over the bound), NO_ROOM. */
VELK_EXPORT int gsm0808_encryption_information_enc(uint8_t *buf, size_t room,
                                                   const struct gsm0808_encryption_information *in);

/* Chosen Encryption Algorithm (one octet).
 *   algorithm  ENUM  gsm0808_encryption_algorithm_name */
struct gsm0808_chosen_encryption_algorithm {
	uint8_t algorithm;
};

/* gsm0808_chosen_encryption_algorithm_dec - Errors: TOO_SHORT, TOO_LONG. */
VELK_EXPORT int
gsm0808_chosen_encryption_algorithm_dec(struct gsm0808_chosen_encryption_algorithm *out,
                                        const uint8_t *val, size_t len);
/* gsm0808_chosen_encryption_algorithm_enc - Errors: NO_ROOM. */
VELK_EXPORT int
gsm0808_chosen_encryption_algorithm_enc(uint8_t *buf, size_t room,
                                        const struct gsm0808_chosen_encryption_algorithm *in);

/* Kc128 (16 octets).
 *   kc128  BYTES  the key; LEN is always 16 */
struct gsm0808_kc128 {
	uint8_t len;
	uint8_t kc128[16];
};

/* gsm0808_kc128_dec - Errors: TOO_SHORT, TOO_LONG (not 16 octets). */
VELK_EXPORT int gsm0808_kc128_dec(struct gsm0808_kc128 *out, const uint8_t *val, size_t len);
/* gsm0808_kc128_enc - Errors: INVALID (LEN not 16), NO_ROOM. */
VELK_EXPORT int gsm0808_kc128_enc(uint8_t *buf, size_t room, const struct gsm0808_kc128 *in);

/* ------------------------------------------------------------------------ */
/* The mobile station                                                       */
/* ------------------------------------------------------------------------ */

/* gsm0808_revision_level_name - the revision level of a Classmark 2
 * ("Reserved for GSM phase 1", "Used by GSM phase 2 mobile stations", "Used
 * by mobile stations supporting R99 or later versions of the protocol"),
 * "reserved". */
VELK_EXPORT const char *gsm0808_revision_level_name(unsigned v);

/*
 * Classmark Information Type 2: the Mobile Station Classmark 2 (3 octets).
 *   revision_level       ENUM  gsm0808_revision_level_name
 *   es_ind               BOOL  controlled early classmark sending
 *   a5_1_unavailable     BOOL  A5/1 is NOT available (the bit's sense)
 *   rf_power_capability  UINT  the power class, less one (0: class 1)
 *   ps_capability        BOOL  pseudo-synchronisation
 *   ss_screen_indicator  UINT  0-3
 *   sm_capability        BOOL  mobile terminated point to point SMS
 *   vbs, vgcs            BOOL  VBS / VGCS notification reception
 *   fc                   BOOL  E-GSM or R-GSM supported
 *   cm3                  BOOL  options indicated in Classmark 3
 *   lcsva_cap            BOOL  LCS value added location request
 *                              notification
 *   ucs2                 BOOL  no preference for the default alphabet
 *   solsa                BOOL  SoLSA supported
 *   cmsp                 BOOL  network initiated MO CM connection request
 *   a5_3, a5_2           BOOL  A5/3 / A5/2 available
 */
struct gsm0808_classmark_2 {
	uint8_t revision_level;
	uint8_t es_ind;
	uint8_t a5_1_unavailable;
	uint8_t rf_power_capability;
	uint8_t ps_capability;
	uint8_t ss_screen_indicator;
	uint8_t sm_capability;
	uint8_t vbs;
	uint8_t vgcs;
	uint8_t fc;
	uint8_t cm3;
	uint8_t lcsva_cap;
	uint8_t ucs2;
	uint8_t solsa;
	uint8_t cmsp;
	uint8_t a5_3;
	uint8_t a5_2;
};

/* gsm0808_classmark_2_dec - Errors: TOO_SHORT, TOO_LONG (not 3 octets),
 * RESERVED (a spare bit set). */
VELK_EXPORT int gsm0808_classmark_2_dec(struct gsm0808_classmark_2 *out, const uint8_t *val,
                                        size_t len);
/* gsm0808_classmark_2_enc - Errors: INVALID (a field wider than its bits),
 * NO_ROOM. */
VELK_EXPORT int gsm0808_classmark_2_enc(uint8_t *buf, size_t room,
                                        const struct gsm0808_classmark_2 *in);

/* IMSI: a Mobile Identity of type IMSI.
 *   imsi  DIGITS  1 to 15 digits */
struct gsm0808_imsi {
	char imsi[16];
};

/* gsm0808_imsi_dec - as gsm_mobile_identity_dec; RESERVED for another type
 * of identity. */
VELK_EXPORT int gsm0808_imsi_dec(struct gsm0808_imsi *out, const uint8_t *val, size_t len);
/* gsm0808_imsi_enc - Errors: INVALID (not 1-15 digits), NO_ROOM. */
VELK_EXPORT int gsm0808_imsi_enc(uint8_t *buf, size_t room, const struct gsm0808_imsi *in);

/* TMSI (4 octets).
 *   tmsi  HEX */
struct gsm0808_tmsi {
	uint32_t tmsi;
};

/* gsm0808_tmsi_dec - Errors: TOO_SHORT, TOO_LONG (not 4 octets). */
VELK_EXPORT int gsm0808_tmsi_dec(struct gsm0808_tmsi *out, const uint8_t *val, size_t len);
/* gsm0808_tmsi_enc - Errors: NO_ROOM. */
VELK_EXPORT int gsm0808_tmsi_enc(uint8_t *buf, size_t room, const struct gsm0808_tmsi *in);

/* gsm0808_priority_level_name - "spare" (0), "1 (highest)" ... "14
 * (lowest)", "priority not used" (15). */
VELK_EXPORT const char *gsm0808_priority_level_name(unsigned v);

/*
 * Priority (one octet, bit 8 spare).
 *   preemption_capability     BOOL  this request may preempt another
 *   priority_level            ENUM  gsm0808_priority_level_name
 *   queuing_allowed           BOOL
 *   preemption_vulnerability  BOOL  this connection may be preempted
 */
struct gsm0808_priority {
	uint8_t preemption_capability;
	uint8_t priority_level;
	uint8_t queuing_allowed;
	uint8_t preemption_vulnerability;
};

/* gsm0808_priority_dec - Errors: TOO_SHORT, TOO_LONG, RESERVED (bit 8). */
VELK_EXPORT int gsm0808_priority_dec(struct gsm0808_priority *out, const uint8_t *val, size_t len);
/* gsm0808_priority_enc - Errors: INVALID (a field wider than its bits),
 * NO_ROOM. */
VELK_EXPORT int gsm0808_priority_enc(uint8_t *buf, size_t room, const struct gsm0808_priority *in);

/* Downlink DTX Flag (one octet: 0 or 1).
 *   dtx_forbidden  BOOL  the MSC forbids DTX in the downlink */
struct gsm0808_dl_dtx_flag {
	uint8_t dtx_forbidden;
};

/* gsm0808_dl_dtx_flag_dec - Errors: TOO_SHORT, TOO_LONG, RESERVED (a value
 * other than 0 and 1). */
VELK_EXPORT int gsm0808_dl_dtx_flag_dec(struct gsm0808_dl_dtx_flag *out, const uint8_t *val,
                                        size_t len);
/* gsm0808_dl_dtx_flag_enc - Errors: INVALID (over 1), NO_ROOM. */
VELK_EXPORT int gsm0808_dl_dtx_flag_enc(uint8_t *buf, size_t room,
                                        const struct gsm0808_dl_dtx_flag *in);

/* gsm0808_paging_cause_name - "Paging is for a mobile terminating call",
 * "... for a short message", "... for USSD", "reserved". */
VELK_EXPORT const char *gsm0808_paging_cause_name(unsigned v);

/* Paging Information (one octet, bits 8-4 spare).
 *   paging_cause  ENUM  bits 3-2 (gsm0808_paging_cause_name)
 *   vgcs_vbs      BOOL  the MS is a member of a VGCS/VBS group */
struct gsm0808_paging_information {
	uint8_t paging_cause;
	uint8_t vgcs_vbs;
};

/* gsm0808_paging_information_dec - Errors: TOO_SHORT, TOO_LONG, RESERVED
 * (a spare bit set). */
VELK_EXPORT int gsm0808_paging_information_dec(struct gsm0808_paging_information *out,
                                               const uint8_t *val, size_t len);
/* gsm0808_paging_information_enc - Errors: INVALID, NO_ROOM. */
VELK_EXPORT int gsm0808_paging_information_enc(uint8_t *buf, size_t room,
                                               const struct gsm0808_paging_information *in);

/* Layer 3 Header Information (2 octets: the protocol discriminator, then
 * the transaction identifier, each in bits 4-1, bits 8-5 spare).
 *   protocol_discriminator  ENUM  gsm_protocol_discriminator_name
 *   ti_flag                 BOOL  the TI flag (bit 4 of octet 2)
 *   ti_value                UINT  the TI value (bits 3-1) */
struct gsm0808_l3_header_information {
	uint8_t protocol_discriminator;
	uint8_t ti_flag;
	uint8_t ti_value;
};

/* gsm0808_l3_header_information_dec - Errors: TOO_SHORT, TOO_LONG,
 * RESERVED (a spare bit set). */
VELK_EXPORT int gsm0808_l3_header_information_dec(struct gsm0808_l3_header_information *out,
                                                  const uint8_t *val, size_t len);
/* gsm0808_l3_header_information_enc - Errors: INVALID, NO_ROOM. */
VELK_EXPORT int gsm0808_l3_header_information_enc(uint8_t *buf, size_t room,
                                                  const struct gsm0808_l3_header_information *in);

/* ------------------------------------------------------------------------ */
/* AoIP: codecs, transport address, call identity, LCLS                     */
/* ------------------------------------------------------------------------ */

/* The codec types of a Speech Codec Element (bits 4-1 of its octet 1). */
enum gsm0808_codec_type {
	GSM0808_CODEC_FR1 = 0x0,        /* GSM FR */
	GSM0808_CODEC_HR1 = 0x1,        /* GSM HR */
	GSM0808_CODEC_FR2 = 0x2,        /* GSM EFR */
	GSM0808_CODEC_FR3 = 0x3,        /* FR AMR */
	GSM0808_CODEC_HR3 = 0x4,        /* HR AMR */
	GSM0808_CODEC_FR5 = 0x9,        /* FR AMR-WB */
	GSM0808_CODEC_HR4 = 0xb,        /* OHR AMR */
	GSM0808_CODEC_OFR_AMR_WB = 0xc, /* OFR AMR-WB */
	GSM0808_CODEC_OHR_AMR_WB = 0xd, /* OHR AMR-WB */
	GSM0808_CODEC_EXTENDED = 0xf,   /* the extended codec type follows */
};

/* The extended codec type defined: CSData. */
#define GSM0808_EXT_CODEC_CSDATA 0xfd

/* gsm0808_codec_type_name - "GSM FR", "FR_AMR" ..., "Codec Extension",
 * "reserved". */
VELK_EXPORT const char *gsm0808_codec_type_name(unsigned v);
/* gsm0808_extended_codec_type_name - "CSData", "reserved". */
VELK_EXPORT const char *gsm0808_extended_codec_type_name(unsigned v);

/*
 * One Speech Codec Element: octet 1 FI, PI, PT, TF (bits 8-5) and the codec
 * type; then the configuration of the AMR types (2 octets, S0-S15) and the
 * AMR-WB types (1 octet, S0-S7); for an extended type, its code and, for
 * CSData, the redundancy octet.
 *   fi, pi, pt, tf                BOOL  full IP, PCM over IP, PCM over TDM,
 *                                       TFO supported (or preferred)
 *   codec_type                    ENUM  enum gsm0808_codec_type
 *   s0_s15                        HEX   FR_AMR, HR_AMR, OHR_AMR: the two
 *                                       octets as a big-endian number
 *   s0_s7                         HEX   FR_AMR-WB, OFR_AMR-WB, OHR_AMR-WB
 *   extended_codec_type           ENUM  extended only
 *   redundancy_level_2, _3        BOOL  CSData only (bits 8 and 7)
 */
struct gsm0808_speech_codec {
	uint8_t fi;
	uint8_t pi;
	uint8_t pt;
	uint8_t tf;
	uint8_t codec_type;
	uint8_t extended_codec_type;
	uint16_t cfg; /* s0_s15 or s0_s7 */
	uint8_t redundancy_level_2;
	uint8_t redundancy_level_3;
};

/* gsm0808_speech_codec_dec - Speech Codec: one element. Errors: TOO_SHORT,
 * TOO_LONG, RESERVED (a codec type or extended type not defined, whose
 * length is unknown; the spare bits of the CSData octet). */
VELK_EXPORT int gsm0808_speech_codec_dec(struct gsm0808_speech_codec *out, const uint8_t *val,
                                         size_t len);
/* gsm0808_speech_codec_enc - Errors: INVALID (a type not defined, a flag
 * over 1, S0_S7 over 0xff), NO_ROOM. */
VELK_EXPORT int gsm0808_speech_codec_enc(uint8_t *buf, size_t room,
                                         const struct gsm0808_speech_codec *in);

/* The most elements of a Speech Codec List. */
#define GSM0808_SPEECH_CODEC_LIST_MAX 16

/* Speech Codec List (Codec List, BSS Supported or MSC Preferred).
 *   codecs  LIST  1 to GSM0808_SPEECH_CODEC_LIST_MAX elements, each as
 *                 struct gsm0808_speech_codec */
struct gsm0808_speech_codec_list {
	uint8_t count;
	struct gsm0808_speech_codec codecs[GSM0808_SPEECH_CODEC_LIST_MAX];
};

/* gsm0808_speech_codec_list_dec - Errors: TOO_SHORT (empty, an element
 * cut short), RESERVED, LIST_BOUND. */
VELK_EXPORT int gsm0808_speech_codec_list_dec(struct gsm0808_speech_codec_list *out,
                                              const uint8_t *val, size_t len);
/* gsm0808_speech_codec_list_enc - Errors: INVALID (COUNT 0 or over the
 * bound, an element not encodable), NO_ROOM. */
VELK_EXPORT int gsm0808_speech_codec_list_enc(uint8_t *buf, size_t room,
                                              const struct gsm0808_speech_codec_list *in);

/* AoIP Transport Layer Address: an IPv4 (4 octets) or IPv6 (16) address and
 * a UDP port (2 octets).
 *   ip    IPADDR  the address; ADDR_LEN 4 or 16
 *   port  UINT */
struct gsm0808_aoip_transport_address {
	uint8_t addr_len;
	uint8_t addr[16];
	uint16_t port;
};

/* gsm0808_aoip_transport_address_dec - Errors: TOO_SHORT (under 6, or 7
 * to 17 octets), TOO_LONG (over 18). */
VELK_EXPORT int gsm0808_aoip_transport_address_dec(struct gsm0808_aoip_transport_address *out,
                                                   const uint8_t *val, size_t len);
/* gsm0808_aoip_transport_address_enc - Errors: INVALID (ADDR_LEN not 4 or
 * 16), NO_ROOM. */
VELK_EXPORT int gsm0808_aoip_transport_address_enc(uint8_t *buf, size_t room,
                                                   const struct gsm0808_aoip_transport_address *in);

/* Call Identifier (4 octets, least significant first).
 *   call_id  UINT */
struct gsm0808_call_id {
	uint32_t call_id;
};

/* gsm0808_call_id_dec - Errors: TOO_SHORT, TOO_LONG (not 4 octets). */
VELK_EXPORT int gsm0808_call_id_dec(struct gsm0808_call_id *out, const uint8_t *val, size_t len);
/* gsm0808_call_id_enc - Errors: NO_ROOM. */
VELK_EXPORT int gsm0808_call_id_enc(uint8_t *buf, size_t room, const struct gsm0808_call_id *in);

/* The longest part of a Global Call Reference this struct holds. */
#define GSM0808_GCR_PART_MAX 16

/* Global Call Reference: three parts, each a length octet and its octets.
 *   network_id   BYTES  0 to GSM0808_GCR_PART_MAX octets
 *   node_id      BYTES  likewise
 *   call_ref_id  BYTES  likewise */
struct gsm0808_global_call_reference {
	uint8_t network_id_len;
	uint8_t network_id[GSM0808_GCR_PART_MAX];
	uint8_t node_id_len;
	uint8_t node_id[GSM0808_GCR_PART_MAX];
	uint8_t call_ref_id_len;
	uint8_t call_ref_id[GSM0808_GCR_PART_MAX];
};

/* gsm0808_global_call_reference_dec - Errors: TOO_SHORT (a part's length
 * or octets missing), TOO_LONG (octets after the third part), LIST_BOUND
 * (a part longer than the bound). */
VELK_EXPORT int gsm0808_global_call_reference_dec(struct gsm0808_global_call_reference *out,
                                                  const uint8_t *val, size_t len);
/* gsm0808_global_call_reference_enc - Errors: INVALID (a part over the
 * bound), NO_ROOM. */
VELK_EXPORT int gsm0808_global_call_reference_enc(uint8_t *buf, size_t room,
                                                  const struct gsm0808_global_call_reference *in);

/* gsm0808_lcls_config_name, gsm0808_lcls_csc_name,
 * gsm0808_lcls_bss_status_name - the codes of LCLS Configuration, LCLS
 * Connection Status Control and LCLS-BSS-Status; "reserved". */
VELK_EXPORT const char *gsm0808_lcls_config_name(unsigned v);
VELK_EXPORT const char *gsm0808_lcls_csc_name(unsigned v);
VELK_EXPORT const char *gsm0808_lcls_bss_status_name(unsigned v);

/* LCLS Configuration (one octet, bits 8-5 spare).
 *   lcls_config  ENUM  gsm0808_lcls_config_name */
struct gsm0808_lcls_config {
	uint8_t lcls_config;
};

/* LCLS Connection Status Control (one octet, bits 8-5 spare).
 *   lcls_csc  ENUM  gsm0808_lcls_csc_name */
struct gsm0808_lcls_csc {
	uint8_t lcls_csc;
};

/* LCLS-BSS-Status (one octet, bits 8-5 spare).
 *   lcls_bss_status  ENUM  gsm0808_lcls_bss_status_name */
struct gsm0808_lcls_bss_status {
	uint8_t lcls_bss_status;
};

/* The three LCLS coders - Errors: TOO_SHORT, TOO_LONG, RESERVED (a spare
 * bit set); encode: INVALID (over 15), NO_ROOM. */
VELK_EXPORT int gsm0808_lcls_config_dec(struct gsm0808_lcls_config *out, const uint8_t *val,
                                        size_t len);
VELK_EXPORT int gsm0808_lcls_config_enc(uint8_t *buf, size_t room,
                                        const struct gsm0808_lcls_config *in);
VELK_EXPORT int gsm0808_lcls_csc_dec(struct gsm0808_lcls_csc *out, const uint8_t *val, size_t len);
VELK_EXPORT int gsm0808_lcls_csc_enc(uint8_t *buf, size_t room, const struct gsm0808_lcls_csc *in);
VELK_EXPORT int gsm0808_lcls_bss_status_dec(struct gsm0808_lcls_bss_status *out, const uint8_t *val,
                                            size_t len);
VELK_EXPORT int gsm0808_lcls_bss_status_enc(uint8_t *buf, size_t room,
                                            const struct gsm0808_lcls_bss_status *in);

/* ------------------------------------------------------------------------ */
/* Further one-octet elements and identities                                */
/* ------------------------------------------------------------------------ */

/* Cipher Response Mode (one octet, bits 8-2 spare).
 *   imeisv_required  BOOL  the MS must include its IMEISV */
struct gsm0808_cipher_response_mode {
	uint8_t imeisv_required;
};

/* gsm0808_channel_needed_name - "Any channel", "SDCCH", "TCH/F (Full
 * rate)", "TCH/H or TCH/F (Dual rate)". */
VELK_EXPORT const char *gsm0808_channel_needed_name(unsigned v);

/* Channel Needed (one octet, bits 8-3 spare).
 *   channel_needed  ENUM  gsm0808_channel_needed_name */
struct gsm0808_channel_needed {
	uint8_t channel_needed;
};

/* gsm0808_emlpp_priority_name - "No priority applied", "Call priority
 * level 4" ... "Call priority level 0", "Call priority level B", "Call
 * priority level A". */
VELK_EXPORT const char *gsm0808_emlpp_priority_name(unsigned v);

/* eMLPP Priority (one octet, bits 8-4 spare).
 *   call_priority  ENUM  gsm0808_emlpp_priority_name */
struct gsm0808_emlpp_priority {
	uint8_t call_priority;
};

/* Classmark Information Type 1: the Mobile Station Classmark 1 (one octet,
 * bit 8 spare); the fields as the first octet of struct
 * gsm0808_classmark_2.
 *   revision_level, es_ind, a5_1_unavailable, rf_power_capability */
struct gsm0808_classmark_1 {
	uint8_t revision_level;
	uint8_t es_ind;
	uint8_t a5_1_unavailable;
	uint8_t rf_power_capability;
};

/* gsm0808_rr_cause_name - the RR cause value V ("Normal event",
 * "Preemptive release" ...), "unknown" for the codes not defined. */
VELK_EXPORT const char *gsm0808_rr_cause_name(unsigned v);

/* RR Cause (one octet).
 *   rr_cause  ENUM  gsm0808_rr_cause_name */
struct gsm0808_rr_cause {
	uint8_t rr_cause;
};

/* The coders of the one-octet elements above - Errors: TOO_SHORT, TOO_LONG,
 * RESERVED (a spare bit set); encode: INVALID (a field wider than its
 * bits), NO_ROOM. */
VELK_EXPORT int gsm0808_cipher_response_mode_dec(struct gsm0808_cipher_response_mode *out,
                                                 const uint8_t *val, size_t len);
VELK_EXPORT int gsm0808_cipher_response_mode_enc(uint8_t *buf, size_t room,
                                                 const struct gsm0808_cipher_response_mode *in);
VELK_EXPORT int gsm0808_channel_needed_dec(struct gsm0808_channel_needed *out, const uint8_t *val,
                                           size_t len);
VELK_EXPORT int gsm0808_channel_needed_enc(uint8_t *buf, size_t room,
                                           const struct gsm0808_channel_needed *in);
VELK_EXPORT int gsm0808_emlpp_priority_dec(struct gsm0808_emlpp_priority *out, const uint8_t *val,
                                           size_t len);
VELK_EXPORT int gsm0808_emlpp_priority_enc(uint8_t *buf, size_t room,
                                           const struct gsm0808_emlpp_priority *in);
VELK_EXPORT int gsm0808_classmark_1_dec(struct gsm0808_classmark_1 *out, const uint8_t *val,
                                        size_t len);
VELK_EXPORT int gsm0808_classmark_1_enc(uint8_t *buf, size_t room,
                                        const struct gsm0808_classmark_1 *in);
VELK_EXPORT int gsm0808_rr_cause_dec(struct gsm0808_rr_cause *out, const uint8_t *val, size_t len);
VELK_EXPORT int gsm0808_rr_cause_enc(uint8_t *buf, size_t room, const struct gsm0808_rr_cause *in);

/* IMEI: a Mobile Identity of type IMEI.
 *   imei  DIGITS  15 digits */
struct gsm0808_imei {
	char imei[16];
};

/* gsm0808_imei_dec - as gsm_mobile_identity_dec; RESERVED for another type
 * of identity. */
VELK_EXPORT int gsm0808_imei_dec(struct gsm0808_imei *out, const uint8_t *val, size_t len);
/* gsm0808_imei_enc - Errors: INVALID (not 15 digits), NO_ROOM. */
VELK_EXPORT int gsm0808_imei_enc(uint8_t *buf, size_t room, const struct gsm0808_imei *in);

/* gsm0808_talker_priority_name - "Normal Priority", "Privileged Priority",
 * "Emergency Priority", "reserved". */
VELK_EXPORT const char *gsm0808_talker_priority_name(unsigned v);

/* Talker Priority (one octet, bits 8-3 spare).
 *   talker_priority  ENUM  gsm0808_talker_priority_name */
struct gsm0808_talker_priority {
	uint8_t talker_priority;
};

/* Circuit Pool (one octet).
 *   circuit_pool  UINT  the circuit pool number */
struct gsm0808_circuit_pool {
	uint8_t circuit_pool;
};

/* The two coders above - Errors: TOO_SHORT, TOO_LONG, RESERVED (a spare
 * bit set); encode: INVALID, NO_ROOM. */
VELK_EXPORT int gsm0808_talker_priority_dec(struct gsm0808_talker_priority *out, const uint8_t *val,
                                            size_t len);
VELK_EXPORT int gsm0808_talker_priority_enc(uint8_t *buf, size_t room,
                                            const struct gsm0808_talker_priority *in);
VELK_EXPORT int gsm0808_circuit_pool_dec(struct gsm0808_circuit_pool *out, const uint8_t *val,
                                         size_t len);
VELK_EXPORT int gsm0808_circuit_pool_enc(uint8_t *buf, size_t room,
                                         const struct gsm0808_circuit_pool *in);

/* The most entries of a Circuit Pool List: one octet each, as many as a
 * length octet allows. */
#define GSM0808_CIRCUIT_POOL_LIST_MAX 255

/* Circuit Pool List.
 *   circuit_pools  LIST  1 to GSM0808_CIRCUIT_POOL_LIST_MAX entries, each
 *                        as struct gsm0808_circuit_pool */
struct gsm0808_circuit_pool_list {
	uint8_t count;
	struct gsm0808_circuit_pool pools[GSM0808_CIRCUIT_POOL_LIST_MAX];
};

/* gsm0808_circuit_pool_list_dec - Errors: TOO_SHORT (empty), LIST_BOUND. */
VELK_EXPORT int gsm0808_circuit_pool_list_dec(struct gsm0808_circuit_pool_list *out,
                                              const uint8_t *val, size_t len);
/* gsm0808_circuit_pool_list_enc - Errors: INVALID (COUNT 0), NO_ROOM. */
VELK_EXPORT int gsm0808_circuit_pool_list_enc(uint8_t *buf, size_t room,
                                              const struct gsm0808_circuit_pool_list *in);

/* The most entries of a Call Identifier List: 4 octets each, as many as a
 * length octet allows. */
#define GSM0808_CALL_ID_LIST_MAX 63

/* Call Identifier List.
 *   call_ids  LIST  1 to GSM0808_CALL_ID_LIST_MAX entries, each as struct
 *                   gsm0808_call_id (least significant octet first) */
struct gsm0808_call_id_list {
	uint8_t count;
	struct gsm0808_call_id call_ids[GSM0808_CALL_ID_LIST_MAX];
};

/* gsm0808_call_id_list_dec - Errors: TOO_SHORT (empty), TOO_LONG (octets
 * that do not make a whole identifier), LIST_BOUND. */
VELK_EXPORT int gsm0808_call_id_list_dec(struct gsm0808_call_id_list *out, const uint8_t *val,
                                         size_t len);
/* gsm0808_call_id_list_enc - Errors: INVALID (COUNT 0 or over the bound),
 * NO_ROOM. */
VELK_EXPORT int gsm0808_call_id_list_enc(uint8_t *buf, size_t room,
                                         const struct gsm0808_call_id_list *in);

/* gsm0808_control_channel_name - the control channel of a DLCI: "not
 * further specified", "FACCH or SDCCH", "SACCH", "reserved". */
VELK_EXPORT const char *gsm0808_control_channel_name(unsigned v);

/* DLCI (one octet: bits 8-7 the control channel, 6-4 spare, 3-1 SAPI).
 *   control_channel  ENUM  gsm0808_control_channel_name
 *   sapi             UINT  the SAPI (0-7) */
struct gsm0808_dlci {
	uint8_t control_channel;
	uint8_t sapi;
};

/* Number Of MSs (one octet).
 *   number_of_ms  UINT  the number of handover candidates */
struct gsm0808_number_of_ms {
	uint8_t number_of_ms;
};

/* Queuing Indicator (one octet, bits 8-3 and 1 spare).
 *   queuing_allowed  BOOL  queuing is recommended (qri) */
struct gsm0808_queuing_indicator {
	uint8_t queuing_allowed;
};

/* A-Interface Selector for RESET (one octet, bits 8-3 spare).
 *   rip  BOOL  the calls on IP links are to be cleared
 *   rtd  BOOL  the calls on TDM links are to be cleared */
struct gsm0808_a_interface_selector {
	uint8_t rip;
	uint8_t rtd;
};

/* The four coders above - Errors: TOO_SHORT, TOO_LONG, RESERVED (a spare
 * bit set); encode: INVALID (a field wider than its bits), NO_ROOM. */
VELK_EXPORT int gsm0808_dlci_dec(struct gsm0808_dlci *out, const uint8_t *val, size_t len);
VELK_EXPORT int gsm0808_dlci_enc(uint8_t *buf, size_t room, const struct gsm0808_dlci *in);
VELK_EXPORT int gsm0808_number_of_ms_dec(struct gsm0808_number_of_ms *out, const uint8_t *val,
                                         size_t len);
VELK_EXPORT int gsm0808_number_of_ms_enc(uint8_t *buf, size_t room,
                                         const struct gsm0808_number_of_ms *in);
VELK_EXPORT int gsm0808_queuing_indicator_dec(struct gsm0808_queuing_indicator *out,
                                              const uint8_t *val, size_t len);
VELK_EXPORT int gsm0808_queuing_indicator_enc(uint8_t *buf, size_t room,
                                              const struct gsm0808_queuing_indicator *in);
VELK_EXPORT int gsm0808_a_interface_selector_dec(struct gsm0808_a_interface_selector *out,
                                                 const uint8_t *val, size_t len);
VELK_EXPORT int gsm0808_a_interface_selector_enc(uint8_t *buf, size_t room,
                                                 const struct gsm0808_a_interface_selector *in);

/* LSA Identifier (3 octets).
 *   lsa_id  HEX  the identification of the Localised Service Area */
struct gsm0808_lsa_id {
	uint32_t lsa_id;
};

/* gsm0808_lsa_id_dec - Errors: TOO_SHORT, TOO_LONG (not 3 octets). */
VELK_EXPORT int gsm0808_lsa_id_dec(struct gsm0808_lsa_id *out, const uint8_t *val, size_t len);
/* gsm0808_lsa_id_enc - Errors: INVALID (over 24 bits), NO_ROOM. */
VELK_EXPORT int gsm0808_lsa_id_enc(uint8_t *buf, size_t room, const struct gsm0808_lsa_id *in);

/* The most LSA identifiers of a list: as many as a length octet allows. */
#define GSM0808_LSA_ID_LIST_MAX 84

/* LSA Identifier List: octet 1 (bits 8-2 spare, bit 1 EP), then the
 * identifiers, 3 octets each.
 *   ep       BOOL  escape PLMN
 *   lsa_ids  LIST  0 to GSM0808_LSA_ID_LIST_MAX entries, each as struct
 *                  gsm0808_lsa_id */
struct gsm0808_lsa_id_list {
	uint8_t ep;
	uint8_t count;
	struct gsm0808_lsa_id lsa_ids[GSM0808_LSA_ID_LIST_MAX];
};

/* gsm0808_lsa_id_list_dec - Errors: TOO_SHORT (empty), TOO_LONG (octets
 * that do not make a whole identifier), RESERVED (a spare bit set),
 * LIST_BOUND. */
VELK_EXPORT int gsm0808_lsa_id_list_dec(struct gsm0808_lsa_id_list *out, const uint8_t *val,
                                        size_t len);
/* gsm0808_lsa_id_list_enc - Errors: INVALID (EP over 1, COUNT over the
 * bound, an identifier over 24 bits), NO_ROOM. */
VELK_EXPORT int gsm0808_lsa_id_list_enc(uint8_t *buf, size_t room,
                                        const struct gsm0808_lsa_id_list *in);

/*
 * Elements coded as a shared identity: their value descriptions are those
 * of gsm/ident.h (keys as there) -
 *   Mobile Identity                          gsm_mobile_identity_desc
 *   Selected PLMN ID, Last used E-UTRAN PLMN ID, Selected Operator,
 *   PS Registered Operator, CS Registered Operator   gsm_plmn_desc
 *   Old Location Area Identification         gsm_lai_desc
 */

VELK_END_DECLS

#endif /* VELK_GSM_GSM0808_VALUES_H */
