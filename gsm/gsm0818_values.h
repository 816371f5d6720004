/* SPDX-License-Identifier: Apache-2.0 */
/*
 * BSSGP element values: what the value octets of a BSSGP element say, as a
 * plain struct, with a decoder, an encoder, the names of the coded values
 * and a value description per element (the shapes and the error codes are
 * those of gsm/values.h); and the same for the two bare fields of the
 * DL-UNITDATA and UL-UNITDATA header, TLLI (current) and QoS Profile.
 *
 * VAL and LEN are the value octets as the element parser gives them (the
 * octets after the length indicator); the encoders write the same, no tag
 * and no length.
 *
 * Every gsm0818_<elem>_dec and gsm0818_<elem>_enc keeps the contract
 * gsm/values.h gives (0 or the value's length, or an error code with the
 * outputs untouched); the comment above each says its own errors and the
 * length an encoder returns. Fields hold the standard's codings unchanged;
 * spare bits must be 0 (a value with one set gives VELK_VALUE_ERR_RESERVED,
 * as does a code the standard leaves reserved where noted), and the
 * encoders refuse a field wider than its bits, or a code the decoder would
 * refuse, with VELK_VALUE_ERR_INVALID.
 *
 * The key of each field, in the comment of its struct, is the key that
 * gsm0818_value_desc gives it (velk-decode's JSON key); keys are stable.
 *
 * Element                          struct                             identifier
 * Alignment Octets                 gsm0818_alignment_octets           0x00
 * Bmax default MS                  gsm0818_bucket_size                0x01
 * Bucket Leak Rate (R)             gsm0818_leak_rate                  0x03
 * BVCI                             gsm0818_bvci                       0x04
 * BVC Bucket Size                  gsm0818_bucket_size                0x05
 * BVC Measurement                  gsm0818_bvc_measurement            0x06
 * Cause                            gsm0818_cause                      0x07
 * Cell Identifier                  gsm0818_cell_identifier            0x08
 * Channel needed                   gsm0808_channel_needed             0x09
 * DRX Parameters                   gsm0818_drx_parameters             0x0a
 * eMLPP-Priority                   gsm0808_emlpp_priority             0x0b
 * Flush Action                     gsm0818_flush_action               0x0c
 * IMSI                             gsm0818_imsi                       0x0d
 * LLC Frames Discarded             gsm0818_llc_frames_discarded       0x0f
 * Location Area                    gsm_lai (gsm/ident.h)              0x10
 * Mobile Id                        gsm_mobile_identity (gsm/ident.h)  0x11
 * MS Bucket Size                   gsm0818_bucket_size                0x12
 * PDU Lifetime                     gsm0818_pdu_lifetime               0x16
 * Priority                         gsm0818_priority                   0x17
 * QoS Profile                      gsm0818_qos_profile                0x18
 * Radio Cause                      gsm0818_radio_cause                0x19
 * RA-Cap-UPD-Cause                 gsm0818_ra_cap_upd_cause           0x1a
 * Routeing Area                    gsm_rai (gsm/ident.h)              0x1b
 * R_default_MS                     gsm0818_leak_rate                  0x1c
 * Suspend Reference Number         gsm0818_suspend_reference_number   0x1d
 * Tag                              gsm0818_tag                        0x1e
 * TLLI                             gsm0818_tlli                       0x1f
 * TMSI                             gsm0818_tmsi                       0x20
 * Number of octets affected        gsm0818_number_of_octets_affected  0x25
 * Packet Flow Identifier (PFI)     gsm0818_pfi                        0x28
 * GPRS Timer (Packet Flow Timer)   gsm0818_gprs_timer                 0x29
 * Feature Bitmap                   gsm0818_feature_bitmap             0x3b
 * Bucket Full Ratio                gsm0818_bucket_full_ratio          0x3c
 * NSEI                             gsm0818_nsei                       0x3e
 * Extended Feature Bitmap          gsm0818_extended_feature_bitmap    0x69
 * Flow Control Granularity         gsm0818_flow_control_granularity   0x7e
 * Selected PLMN ID                 gsm_plmn (gsm/ident.h)             0x8e
 * Old Routing Area Identification  gsm_rai (gsm/ident.h)              0x97
 * PLMN Identity                    gsm_plmn (gsm/ident.h)             0x99
 *
 * Location Area, Routeing Area, Old Routing Area Identification, Mobile Id,
 * PLMN Identity and Selected PLMN ID are decoded and encoded by the
 * functions of gsm/ident.h (gsm_lai_dec, gsm_rai_dec,
 * gsm_mobile_identity_dec, gsm_plmn_dec and their encoders; the keys are
 * there); Channel needed and eMLPP-Priority are coded as the values of the
 * BSSMAP elements (gsm0808_channel_needed_dec, gsm0808_emlpp_priority_dec of
 * gsm/gsm0808_values.h).
 */
#ifndef VELK_GSM_GSM0818_VALUES_H
#define VELK_GSM_GSM0818_VALUES_H

#include <stddef.h>
#include <stdint.h>

#include "core/defs.h"
#include "gsm/ident.h"
#include "gsm/values.h"

VELK_BEGIN_DECLS

/*
 * gsm0818_value_desc - the value description of BSSGP element IEI (see
 * gsm/values.h), or null for an element whose value is not covered. Static;
 * every call for an element returns the same pointer.
 */
VELK_EXPORT const struct velk_value_desc *gsm0818_value_desc(uint8_t iei);

/* ------------------------------------------------------------------------
 * Alignment Octets (0 to 3 spare octets)
 *
 *   octets  the octets, OCTETS_LEN of them (0-3), shown in hex
 */
struct gsm0818_alignment_octets {
	uint8_t octets_len;
	uint8_t octets[3];
};

/* Errors: TOO_LONG (more than 3 octets). */
VELK_EXPORT int gsm0818_alignment_octets_dec(struct gsm0818_alignment_octets *out,
                                             const uint8_t *val, size_t len);
/* Returns OCTETS_LEN; INVALID for OCTETS_LEN over 3. */
VELK_EXPORT int gsm0818_alignment_octets_enc(uint8_t *buf, size_t room,
                                             const struct gsm0818_alignment_octets *in);

/* ------------------------------------------------------------------------
 * Bmax default MS, BVC Bucket Size, MS Bucket Size (two octets)
 *
 *   bmax  the bucket size Bmax, in units of 100 octets (or of the Flow
 *         Control Granularity the PDU carries)
 */
struct gsm0818_bucket_size {
	uint16_t bmax;
};

/* Errors: TOO_SHORT, TOO_LONG (not 2 octets). */
VELK_EXPORT int gsm0818_bucket_size_dec(struct gsm0818_bucket_size *out, const uint8_t *val,
                                        size_t len);
/* Returns 2. */
VELK_EXPORT int gsm0818_bucket_size_enc(uint8_t *buf, size_t room,
                                        const struct gsm0818_bucket_size *in);

/* ------------------------------------------------------------------------
 * Bucket Leak Rate (R), R_default_MS (two octets)
 *
 *   r  the leak rate R, in units of 100 bit/s (or of the Flow Control
 *      Granularity the PDU carries)
 */
struct gsm0818_leak_rate {
	uint16_t r;
};

/* Errors: TOO_SHORT, TOO_LONG (not 2 octets). */
VELK_EXPORT int gsm0818_leak_rate_dec(struct gsm0818_leak_rate *out, const uint8_t *val,
                                      size_t len);
/* Returns 2. */
VELK_EXPORT int gsm0818_leak_rate_enc(uint8_t *buf, size_t room,
                                      const struct gsm0818_leak_rate *in);

/* ------------------------------------------------------------------------
 * BVCI (two octets)
 *
 *   bvci  the BSSGP Virtual Connection Identifier (0 signalling, 1 PTM)
 */
struct gsm0818_bvci {
	uint16_t bvci;
};

/* Errors: TOO_SHORT, TOO_LONG (not 2 octets). */
VELK_EXPORT int gsm0818_bvci_dec(struct gsm0818_bvci *out, const uint8_t *val, size_t len);
/* Returns 2. */
VELK_EXPORT int gsm0818_bvci_enc(uint8_t *buf, size_t room, const struct gsm0818_bvci *in);

/* ------------------------------------------------------------------------
 * BVC Measurement (two octets)
 *
 *   delay  the average queuing delay of the BVC, in centi-seconds
 */
struct gsm0818_bvc_measurement {
	uint16_t delay;
};

/* Errors: TOO_SHORT, TOO_LONG (not 2 octets). */
VELK_EXPORT int gsm0818_bvc_measurement_dec(struct gsm0818_bvc_measurement *out, const uint8_t *val,
                                            size_t len);
/* Returns 2. */
VELK_EXPORT int gsm0818_bvc_measurement_enc(uint8_t *buf, size_t room,
                                            const struct gsm0818_bvc_measurement *in);

/* ------------------------------------------------------------------------
 * Cause (one octet)
 *
 *   cause  the cause value (gsm0818_cause_name); every value is taken
 */
struct gsm0818_cause {
	uint8_t cause;
};

/* gsm0818_cause_name - "Processor overload", "BVCI unknown", ...;
 * "reserved" for a value without a name. Never null; static text. */
VELK_EXPORT const char *gsm0818_cause_name(unsigned cause);
/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0818_cause_dec(struct gsm0818_cause *out, const uint8_t *val, size_t len);
/* Returns 1. */
VELK_EXPORT int gsm0818_cause_enc(uint8_t *buf, size_t room, const struct gsm0818_cause *in);

/* ------------------------------------------------------------------------
 * Cell Identifier (eight octets: a Routeing Area Identification, then the
 * Cell Identity)
 *
 *   mcc, mnc  DIGITS  the PLMN
 *   lac       HEX     the Location Area Code
 *   rac       HEX     the Routeing Area Code
 *   ci        HEX     the Cell Identity
 */
struct gsm0818_cell_identifier {
	struct gsm_rai rai;
	uint16_t ci;
};

/* Errors: TOO_SHORT, TOO_LONG (not 8 octets), BAD_DIGIT (as gsm_rai_dec). */
VELK_EXPORT int gsm0818_cell_identifier_dec(struct gsm0818_cell_identifier *out, const uint8_t *val,
                                            size_t len);
/* Returns 8; INVALID for a PLMN gsm_plmn_enc refuses. */
VELK_EXPORT int gsm0818_cell_identifier_enc(uint8_t *buf, size_t room,
                                            const struct gsm0818_cell_identifier *in);

/* ------------------------------------------------------------------------
 * DRX Parameters (two octets: SPLIT PG CYCLE CODE; CN specific DRX cycle
 * length coefficient 4, SPLIT on CCCH 1, non-DRX timer 3)
 *
 *   split_pg_cycle_code        the SPLIT PG CYCLE CODE (0: equivalent to
 *                              no DRX)
 *   cn_drx_cycle_coefficient   the CN specific DRX cycle length
 *                              coefficient (0: not specified by the MS)
 *   split_on_ccch              1: split pg cycle on CCCH supported
 *   non_drx_timer              the non-DRX timer (gsm0818_non_drx_timer_name)
 */
struct gsm0818_drx_parameters {
	uint8_t split_pg_cycle_code;
	uint8_t cn_drx_cycle_coefficient;
	uint8_t split_on_ccch;
	uint8_t non_drx_timer;
};

/* gsm0818_non_drx_timer_name - "no non-DRX mode after transfer state",
 * "max. 1 sec non-DRX mode after transfer state", ... Never null. */
VELK_EXPORT const char *gsm0818_non_drx_timer_name(unsigned timer);
/* Errors: TOO_SHORT, TOO_LONG (not 2 octets). */
VELK_EXPORT int gsm0818_drx_parameters_dec(struct gsm0818_drx_parameters *out, const uint8_t *val,
                                           size_t len);
/* Returns 2; INVALID for CN_DRX_CYCLE_COEFFICIENT over 15, SPLIT_ON_CCCH
 * over 1, NON_DRX_TIMER over 7. */
VELK_EXPORT int gsm0818_drx_parameters_enc(uint8_t *buf, size_t room,
                                           const struct gsm0818_drx_parameters *in);

/* ------------------------------------------------------------------------
 * Flush Action (one octet)
 *
 *   action  0 LLC-PDU(s) deleted, 1 LLC-PDU(s) transferred
 *           (gsm0818_flush_action_name); other values reserved
 */
struct gsm0818_flush_action {
	uint8_t action;
};

/* The name of a flush action; "reserved" for another value. */
VELK_EXPORT const char *gsm0818_flush_action_name(unsigned action);
/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (an action
 * not named). */
VELK_EXPORT int gsm0818_flush_action_dec(struct gsm0818_flush_action *out, const uint8_t *val,
                                         size_t len);
/* Returns 1; INVALID for an action not named. */
VELK_EXPORT int gsm0818_flush_action_enc(uint8_t *buf, size_t room,
                                         const struct gsm0818_flush_action *in);

/* ------------------------------------------------------------------------
 * IMSI (a Mobile Identity of type IMSI)
 *
 *   digits  DIGITS  the IMSI, 1-15 digits
 */
struct gsm0818_imsi {
	char digits[GSM_MI_DIGITS_MAX + 1];
};

/* Errors: as gsm_mobile_identity_dec; RESERVED for another type of
 * identity. */
VELK_EXPORT int gsm0818_imsi_dec(struct gsm0818_imsi *out, const uint8_t *val, size_t len);
/* Returns the value's length; INVALID for DIGITS that are not 1 to 15
 * digits. */
VELK_EXPORT int gsm0818_imsi_enc(uint8_t *buf, size_t room, const struct gsm0818_imsi *in);

/* ------------------------------------------------------------------------
 * LLC Frames Discarded (one octet)
 *
 *   frames  the number of LLC frames discarded
 */
struct gsm0818_llc_frames_discarded {
	uint8_t frames;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0818_llc_frames_discarded_dec(struct gsm0818_llc_frames_discarded *out,
                                                 const uint8_t *val, size_t len);
/* Returns 1. */
VELK_EXPORT int gsm0818_llc_frames_discarded_enc(uint8_t *buf, size_t room,
                                                 const struct gsm0818_llc_frames_discarded *in);

/* ------------------------------------------------------------------------
 * PDU Lifetime (two octets)
 *
 *   delay  the lifetime of the PDU in the BSS, in centi-seconds (0xffff:
 *          infinite)
 */
struct gsm0818_pdu_lifetime {
	uint16_t delay;
};

/* Errors: TOO_SHORT, TOO_LONG (not 2 octets). */
VELK_EXPORT int gsm0818_pdu_lifetime_dec(struct gsm0818_pdu_lifetime *out, const uint8_t *val,
                                         size_t len);
/* Returns 2. */
VELK_EXPORT int gsm0818_pdu_lifetime_enc(uint8_t *buf, size_t room,
                                         const struct gsm0818_pdu_lifetime *in);

/* ------------------------------------------------------------------------
 * Priority (one octet, as the BSSMAP Priority: spare 1, pci 1, priority
 * level 4, qa 1, pvi 1)
 *
 *   pci             1: the preemption capability indicator is set (the
 *                   connection may preempt another)
 *   priority_level  1 the highest to 14 the lowest, 15 no priority
 *                   (gsm0818_priority_level_name); 0 is spare
 *   qa              1: queuing allowed
 *   pvi             1: the connection may be preempted
 */
struct gsm0818_priority {
	uint8_t pci;
	uint8_t priority_level;
	uint8_t qa;
	uint8_t pvi;
};

/* The name of a priority level ("spare" for 0); "reserved" above 15. */
VELK_EXPORT const char *gsm0818_priority_level_name(unsigned level);
/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (the spare bit set,
 * priority level 0). */
VELK_EXPORT int gsm0818_priority_dec(struct gsm0818_priority *out, const uint8_t *val, size_t len);
/* Returns 1; INVALID for PRIORITY_LEVEL 0 or over 15, a flag over 1. */
VELK_EXPORT int gsm0818_priority_enc(uint8_t *buf, size_t room, const struct gsm0818_priority *in);

/* ------------------------------------------------------------------------
 * QoS Profile (three octets: peak bit rate, two octets; then peak bit rate
 * granularity 2, C/R 1, T 1, A 1, precedence 3)
 *
 *   peak_bit_rate              the peak bit rate, in units of the
 *                              granularity (0: best effort)
 *   peak_bit_rate_granularity  0 100 bit/s, 1 1000 bit/s, 2 10 kbit/s,
 *                              3 100 kbit/s
 *                              (gsm0818_peak_bit_rate_granularity_name)
 *   cr                         the C/R bit: 1, the SDU holds no LLC ACK or
 *                              SACK command or response frame
 *   t                          the T bit: 1, the SDU holds data, 0
 *                              signalling
 *   a                          the A bit: 1, the radio interface uses
 *                              RLC/MAC-UNITDATA (no ARQ), 0 ARQ
 *   precedence                 the precedence (gsm0818_precedence_name):
 *                              downlink 0 high, 1 normal, 2 low priority;
 *                              uplink the radio priority; every value is
 *                              taken
 */
struct gsm0818_qos_profile {
	uint16_t peak_bit_rate;
	uint8_t peak_bit_rate_granularity;
	uint8_t cr;
	uint8_t t;
	uint8_t a;
	uint8_t precedence;
};

/* The name of a peak bit rate granularity; "reserved" for another value. */
VELK_EXPORT const char *gsm0818_peak_bit_rate_granularity_name(unsigned granularity);
/* The name of a precedence; "reserved (normal priority)" for another
 * value. */
VELK_EXPORT const char *gsm0818_precedence_name(unsigned precedence);
/* Errors: TOO_SHORT, TOO_LONG (not 3 octets). */
VELK_EXPORT int gsm0818_qos_profile_dec(struct gsm0818_qos_profile *out, const uint8_t *val,
                                        size_t len);
/* Returns 3; INVALID for a field wider than its bits. */
VELK_EXPORT int gsm0818_qos_profile_enc(uint8_t *buf, size_t room,
                                        const struct gsm0818_qos_profile *in);

/* ------------------------------------------------------------------------
 * Radio Cause (one octet)
 *
 *   cause  the radio cause (gsm0818_radio_cause_name); every value is taken
 *          (the standard has a receiver read an unnamed one as "radio link
 *          quality insufficient to continue communication")
 */
struct gsm0818_radio_cause {
	uint8_t cause;
};

/* The name of a radio cause; "reserved" for another value. */
VELK_EXPORT const char *gsm0818_radio_cause_name(unsigned cause);
/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0818_radio_cause_dec(struct gsm0818_radio_cause *out, const uint8_t *val,
                                        size_t len);
/* Returns 1. */
VELK_EXPORT int gsm0818_radio_cause_enc(uint8_t *buf, size_t room,
                                        const struct gsm0818_radio_cause *in);

/* ------------------------------------------------------------------------
 * Suspend Reference Number (one octet)
 *
 *   number  the suspend reference number
 */
struct gsm0818_suspend_reference_number {
	uint8_t number;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0818_suspend_reference_number_dec(struct gsm0818_suspend_reference_number *out,
                                                     const uint8_t *val, size_t len);
/* Returns 1. */
VELK_EXPORT int
gsm0818_suspend_reference_number_enc(uint8_t *buf, size_t room,
                                     const struct gsm0818_suspend_reference_number *in);

/* ------------------------------------------------------------------------
 * Tag (one octet)
 *
 *   tag  the tag that pairs a flow control PDU with its acknowledgement
 */
struct gsm0818_tag {
	uint8_t tag;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0818_tag_dec(struct gsm0818_tag *out, const uint8_t *val, size_t len);
/* Returns 1. */
VELK_EXPORT int gsm0818_tag_enc(uint8_t *buf, size_t room, const struct gsm0818_tag *in);

/* ------------------------------------------------------------------------
 * TLLI, TMSI (four octets each)
 *
 *   tlli  HEX  the Temporary Logical Link Identity
 *   tmsi  HEX  the TMSI or P-TMSI
 */
struct gsm0818_tlli {
	uint32_t tlli;
};

struct gsm0818_tmsi {
	uint32_t tmsi;
};

/* Errors: TOO_SHORT, TOO_LONG (not 4 octets). */
VELK_EXPORT int gsm0818_tlli_dec(struct gsm0818_tlli *out, const uint8_t *val, size_t len);
/* Returns 4. */
VELK_EXPORT int gsm0818_tlli_enc(uint8_t *buf, size_t room, const struct gsm0818_tlli *in);
/* Errors: TOO_SHORT, TOO_LONG (not 4 octets). */
VELK_EXPORT int gsm0818_tmsi_dec(struct gsm0818_tmsi *out, const uint8_t *val, size_t len);
/* Returns 4. */
VELK_EXPORT int gsm0818_tmsi_enc(uint8_t *buf, size_t room, const struct gsm0818_tmsi *in);

/* ------------------------------------------------------------------------
 * Number of octets affected (three octets)
 *
 *   octets  the number of octets of the LLC-PDUs deleted or transferred
 */
struct gsm0818_number_of_octets_affected {
	uint32_t octets;
};

/* Errors: TOO_SHORT, TOO_LONG (not 3 octets). */
VELK_EXPORT int gsm0818_number_of_octets_affected_dec(struct gsm0818_number_of_octets_affected *out,
                                                      const uint8_t *val, size_t len);
/* Returns 3; INVALID for OCTETS over 0xffffff. */
VELK_EXPORT int
gsm0818_number_of_octets_affected_enc(uint8_t *buf, size_t room,
                                      const struct gsm0818_number_of_octets_affected *in);

/* ------------------------------------------------------------------------
 * Packet Flow Identifier (one octet: spare 1, PFI 7)
 *
 *   pfi  the PFI (gsm0818_pfi_name): 0 best effort, 1 signalling, 2 SMS,
 *        3 TOM8, 8-127 dynamically assigned; 4-7 are reserved
 */
struct gsm0818_pfi {
	uint8_t pfi;
};

/* The name of a PFI: "dynamically assigned" for 8-127, "reserved" for another
 * value without a name. */
VELK_EXPORT const char *gsm0818_pfi_name(unsigned pfi);
/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (a reserved PFI). */
VELK_EXPORT int gsm0818_pfi_dec(struct gsm0818_pfi *out, const uint8_t *val, size_t len);
/* Returns 1; INVALID for a reserved PFI. */
VELK_EXPORT int gsm0818_pfi_enc(uint8_t *buf, size_t room, const struct gsm0818_pfi *in);

/* ------------------------------------------------------------------------
 * GPRS Timer, the Packet Flow Timer of the packet flow context PDUs (one
 * octet: unit 3, timer value 5)
 *
 *   unit   0 2 seconds, 1 1 minute, 2 decihours, 7 deactivated
 *          (gsm0818_gprs_timer_unit_name); every value is taken (the
 *          standard has a receiver read an unnamed one as 1 minute)
 *   value  the timer value in those units, 0-31
 */
struct gsm0818_gprs_timer {
	uint8_t unit;
	uint8_t value;
};

/* The name of a timer unit; "reserved (1 minute)" for another value. */
VELK_EXPORT const char *gsm0818_gprs_timer_unit_name(unsigned unit);
/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0818_gprs_timer_dec(struct gsm0818_gprs_timer *out, const uint8_t *val,
                                       size_t len);
/* Returns 1; INVALID for UNIT over 7, VALUE over 31. */
VELK_EXPORT int gsm0818_gprs_timer_enc(uint8_t *buf, size_t room,
                                       const struct gsm0818_gprs_timer *in);

/* ------------------------------------------------------------------------
 * Feature Bitmap (one octet, a bit per optional feature; 1: supported)
 *
 *   pfc                    bit 1, packet flow context procedures
 *   cbl                    bit 2, current bucket level procedures
 *   inr                    bit 3, inter-NSE re-routing
 *   lcs                    bit 4, location services procedures
 *   rim                    bit 5, RAN information management
 *   pfc_fc                 bit 6, packet flow context flow control
 *   enhanced_radio_status  bit 7, enhanced radio status procedures
 *   mbms                   bit 8, MBMS procedures
 */
struct gsm0818_feature_bitmap {
	uint8_t pfc;
	uint8_t cbl;
	uint8_t inr;
	uint8_t lcs;
	uint8_t rim;
	uint8_t pfc_fc;
	uint8_t enhanced_radio_status;
	uint8_t mbms;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0818_feature_bitmap_dec(struct gsm0818_feature_bitmap *out, const uint8_t *val,
                                           size_t len);
/* Returns 1; INVALID for a flag over 1. */
VELK_EXPORT int gsm0818_feature_bitmap_enc(uint8_t *buf, size_t room,
                                           const struct gsm0818_feature_bitmap *in);

/* ------------------------------------------------------------------------
 * Extended Feature Bitmap (one octet, a bit per optional feature; 1:
 * supported; bit 8 is spare)
 *
 *   ps_handover         bit 1, PS handover
 *   gigabit_interface   bit 2, Gigabit interface
 *   mocn                bit 3, multi-operator core network
 *   cs_ps_coordination  bit 4, CS/PS coordination enhancements
 *   ec_gsm_iot          bit 5, EC-GSM-IoT
 *   dcn                 bit 6, dedicated core networks
 *   edrx                bit 7, extended DRX
 */
struct gsm0818_extended_feature_bitmap {
	uint8_t ps_handover;
	uint8_t gigabit_interface;
	uint8_t mocn;
	uint8_t cs_ps_coordination;
	uint8_t ec_gsm_iot;
	uint8_t dcn;
	uint8_t edrx;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (the spare bit
 * set). */
VELK_EXPORT int gsm0818_extended_feature_bitmap_dec(struct gsm0818_extended_feature_bitmap *out,
                                                    const uint8_t *val, size_t len);
/* Returns 1; INVALID for a flag over 1. */
VELK_EXPORT int
gsm0818_extended_feature_bitmap_enc(uint8_t *buf, size_t room,
                                    const struct gsm0818_extended_feature_bitmap *in);

/* ------------------------------------------------------------------------
 * NSEI (two octets)
 *
 *   nsei  the Network Service Entity Identifier
 */
struct gsm0818_nsei {
	uint16_t nsei;
};

/* Errors: TOO_SHORT, TOO_LONG (not 2 octets). */
VELK_EXPORT int gsm0818_nsei_dec(struct gsm0818_nsei *out, const uint8_t *val, size_t len);
/* Returns 2. */
VELK_EXPORT int gsm0818_nsei_enc(uint8_t *buf, size_t room, const struct gsm0818_nsei *in);

/* ------------------------------------------------------------------------
 * Bucket Full Ratio (one octet)
 *
 *   ratio  how full the bucket is, in percent of Bmax (above 100: the
 *          bucket overflows)
 */
struct gsm0818_bucket_full_ratio {
	uint8_t ratio;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0818_bucket_full_ratio_dec(struct gsm0818_bucket_full_ratio *out,
                                              const uint8_t *val, size_t len);
/* Returns 1. */
VELK_EXPORT int gsm0818_bucket_full_ratio_enc(uint8_t *buf, size_t room,
                                              const struct gsm0818_bucket_full_ratio *in);

/* ------------------------------------------------------------------------
 * Flow Control Granularity (one octet: spare 6, granularity 2)
 *
 *   granularity  the unit of the bucket sizes and leak rates of the PDU:
 *                0 100, 1 1000, 2 10000, 3 100000 octets or bit/s
 *                (gsm0818_flow_control_granularity_name)
 */
struct gsm0818_flow_control_granularity {
	uint8_t granularity;
};

/* The name of a granularity; "reserved" for another value. */
VELK_EXPORT const char *gsm0818_flow_control_granularity_name(unsigned granularity);
/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (a spare bit set). */
VELK_EXPORT int gsm0818_flow_control_granularity_dec(struct gsm0818_flow_control_granularity *out,
                                                     const uint8_t *val, size_t len);
/* Returns 1; INVALID for GRANULARITY over 3. */
VELK_EXPORT int
gsm0818_flow_control_granularity_enc(uint8_t *buf, size_t room,
                                     const struct gsm0818_flow_control_granularity *in);

/* ------------------------------------------------------------------------
 * RA-Cap-UPD-Cause (one octet)
 *
 *   cause  0 OK, 1 TLLI unknown in SGSN, 2 no RA capabilities or IMSI
 *          available (gsm0818_ra_cap_upd_cause_name); every value is taken
 */
struct gsm0818_ra_cap_upd_cause {
	uint8_t cause;
};

/* The name of an RA-Cap-UPD-Cause; "reserved" for another value. */
VELK_EXPORT const char *gsm0818_ra_cap_upd_cause_name(unsigned cause);
/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0818_ra_cap_upd_cause_dec(struct gsm0818_ra_cap_upd_cause *out,
                                             const uint8_t *val, size_t len);
/* Returns 1. */
VELK_EXPORT int gsm0818_ra_cap_upd_cause_enc(uint8_t *buf, size_t room,
                                             const struct gsm0818_ra_cap_upd_cause *in);

/* ------------------------------------------------------------------------
 * The fixed fields of DL-UNITDATA and UL-UNITDATA: TLLI (current) and QoS
 * Profile, the seven octets behind the PDU type
 * (M->DATA[GSM0818_UNITDATA_TLLI_OFFSET .. GSM0818_UNITDATA_IES_OFFSET) of a
 * parsed PDU)
 *
 *   tlli  HEX  the TLLI (current)
 *   qos   the QoS Profile, its fields described beside TLLI under their
 *         own keys: peak_bit_rate, peak_bit_rate_granularity, cr, t, a,
 *         precedence (as struct gsm0818_qos_profile)
 */
struct gsm0818_unitdata_fields {
	uint32_t tlli;
	struct gsm0818_qos_profile qos;
};

/* Errors: TOO_SHORT, TOO_LONG (not 7 octets). */
VELK_EXPORT int gsm0818_unitdata_fields_dec(struct gsm0818_unitdata_fields *out, const uint8_t *val,
                                            size_t len);
/* Returns 7; INVALID for a QoS Profile field wider than its bits. */
VELK_EXPORT int gsm0818_unitdata_fields_enc(uint8_t *buf, size_t room,
                                            const struct gsm0818_unitdata_fields *in);
/* The value description of the UNITDATA fields (velk-decode shows them with
 * it, under the PDU header). */
VELK_EXPORT extern const struct velk_value_desc gsm0818_unitdata_fields_desc;

VELK_END_DECLS

#endif /* VELK_GSM_GSM0818_VALUES_H */
