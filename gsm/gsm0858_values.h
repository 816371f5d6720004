/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Abis RSL element values: what the value octets of an RSL element say, as a
 * plain struct, with a decoder, an encoder, the names of the coded values
 * and a value description per element. Every gsm0858_<elem>_dec and
 * gsm0858_<elem>_enc keeps the contract gsm/values.h gives (0 or the value's
 * length, or an error code with the outputs untouched); the comment above
 * each says its own errors and the length an encoder returns.
 *
 * VAL and LEN are the value octets as the element parser gives them: for a
 * TV element the one octet after the tag, for a FIXED element its fixed
 * number of octets, for a TLV element the octets after the length. The
 * encoders write the same: the value, no tag and no length.
 *
 * Fields hold the standard's codings unchanged: a field of N bits holds the
 * N bits as an unsigned number, a coded field the code (the name function
 * gives its name). Reserved bits of an octet must be 0: a value with one set
 * gives VELK_VALUE_ERR_RESERVED, as does a coded value the standard leaves
 * reserved where noted. The encoders refuse a field wider than its bits, or
 * a code the decoder would refuse, with VELK_VALUE_ERR_INVALID.
 *
 * MS Identity is a Mobile Identity, decoded and encoded by
 * gsm_mobile_identity_dec and gsm_mobile_identity_enc of gsm/ident.h (its
 * keys are there); eMLPP Priority is coded as the BSSMAP element's value
 * (gsm0808_emlpp_priority_dec of gsm/gsm0808_values.h).
 *
 * The key of each field, in the comment of its struct, is the key that
 * gsm0858_value_desc gives it (velk-decode's JSON key); keys are stable.
 *
 * Element                      struct                             identifier
 * Channel Number               gsm0858_channel_number             0x01
 * Link Identifier              gsm0858_link_identifier            0x02
 * Activation Type              gsm0858_activation_type            0x03
 * BS Power                     gsm0858_bs_power                   0x04
 * Channel Identification       gsm0858_channel_identification     0x05
 * Channel Mode                 gsm0858_channel_mode               0x06
 * Encryption Information       gsm0858_encryption_information     0x07
 * Frame Number, Starting Time  gsm0858_frame_number               0x08, 0x17
 * Handover Reference           gsm0858_handover_reference         0x09
 * L1 Information               gsm0858_l1_information             0x0a
 * MS Identity                  gsm_mobile_identity (gsm/ident.h)  0x0c
 * MS Power                     gsm0858_ms_power                   0x0d
 * Paging Group                 gsm0858_paging_group               0x0e
 * Paging Load                  gsm0858_paging_load                0x0f
 * Access Delay                 gsm0858_access_delay               0x11
 * RACH Load                    gsm0858_rach_load                  0x12
 * Request Reference            gsm0858_request_reference          0x13
 * Release Mode                 gsm0858_release_mode               0x14
 * Resource Information         gsm0858_resource_information       0x15
 * RLM Cause                    gsm0858_rlm_cause                  0x16
 * Timing Advance               gsm0858_timing_advance             0x18
 * Uplink Measurements          gsm0858_uplink_measurements        0x19
 * Cause                        gsm0858_cause                      0x1a
 * Measurement Result Number    gsm0858_measurement_result_number  0x1b
 * Message Identifier           gsm0858_message_identifier         0x1c
 * System Info Type             gsm0858_system_info_type           0x1e
 * SMSCB Information            gsm0858_smscb_information          0x24
 * MS Timing Offset             gsm0858_ms_timing_offset           0x25
 * Channel Needed               gsm0858_channel_needed             0x28
 * CB Command type              gsm0858_cb_command_type            0x29
 * CBCH Load Information        gsm0858_cbch_load_information      0x2d
 * SMSCB Channel Indicator      gsm0858_smscb_channel_indicator    0x2e
 * eMLPP Priority               gsm0808_emlpp_priority             0x33
 * Main Channel Reference       gsm0858_main_channel_reference     0x35
 */
#ifndef VELK_GSM_GSM0858_VALUES_H
#define VELK_GSM_GSM0858_VALUES_H

#include <stddef.h>
#include <stdint.h>

#include "core/defs.h"
#include "gsm/ident.h"
#include "gsm/values.h"

VELK_BEGIN_DECLS

/*
 * gsm0858_value_desc - the value description of element IEI (see
 * gsm/values.h), or null for an element whose value is not covered. Static;
 * every call for an element returns the same pointer.
 */
VELK_EXPORT const struct velk_value_desc *gsm0858_value_desc(uint8_t iei);

/* ------------------------------------------------------------------------
 * Channel Number (one octet: C-bits 5, timeslot 3)
 *
 *   channel_type  the channel, the C-bits with the subchannel bits clear
 *                 (GSM0858_CHAN_*; gsm0858_chan_type_name)
 *   subchannel    the subchannel: 0-1 on Lm, 0-3 on SDCCH/4, 0-7 on
 *                 SDCCH/8; 0 and not shown for the other channels
 *   timeslot      the timeslot number, 0-7
 *
 * C-bit patterns other than the seven channels are reserved.
 */
enum gsm0858_chan_type {
	GSM0858_CHAN_BM_ACCH = 0x01,     /* 00001 TCH/F */
	GSM0858_CHAN_LM_ACCH = 0x02,     /* 0001T TCH/H, subchannel T */
	GSM0858_CHAN_SDCCH4_ACCH = 0x04, /* 001TT */
	GSM0858_CHAN_SDCCH8_ACCH = 0x08, /* 01TTT */
	GSM0858_CHAN_BCCH = 0x10,        /* 10000 */
	GSM0858_CHAN_RACH = 0x11,        /* 10001 uplink CCCH */
	GSM0858_CHAN_PCH_AGCH = 0x12,    /* 10010 downlink CCCH */
};

struct gsm0858_channel_number {
	uint8_t channel_type;
	uint8_t subchannel;
	uint8_t timeslot;
};

/* gsm0858_chan_type_name - "Bm + ACCH", "SDCCH/8 + ACCH", ...; "reserved"
 * for another value. Never null; static text. */
VELK_EXPORT const char *gsm0858_chan_type_name(unsigned channel_type);

/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (reserved C-bits). */
VELK_EXPORT int gsm0858_channel_number_dec(struct gsm0858_channel_number *out, const uint8_t *val,
                                           size_t len);
/* Returns 1; INVALID for a channel type not coded, a subchannel the channel
 * does not have, a timeslot above 7. */
VELK_EXPORT int gsm0858_channel_number_enc(uint8_t *buf, size_t room,
                                           const struct gsm0858_channel_number *in);

/* ------------------------------------------------------------------------
 * Link Identifier (one octet: channel 2, NA 1, priority 2, SAPI 3)
 *
 *   channel   0 main signalling channel (FACCH or SDCCH), 1 SACCH
 *             (gsm0858_link_channel_name); 2 and 3 are reserved
 *   na        1: the link identifier is not applicable
 *   priority  0 normal, 1 high, 2 low (gsm0858_link_priority_name); 3 is
 *             reserved
 *   sapi      the SAPI, 0-7
 */
struct gsm0858_link_identifier {
	uint8_t channel;
	uint8_t na;
	uint8_t priority;
	uint8_t sapi;
};

/* The name of a link channel; "reserved" for another value. */
VELK_EXPORT const char *gsm0858_link_channel_name(unsigned channel);
/* The name of a link priority; "reserved" for another value. */
VELK_EXPORT const char *gsm0858_link_priority_name(unsigned priority);
/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (channel 2 or 3,
 * priority 3). */
VELK_EXPORT int gsm0858_link_identifier_dec(struct gsm0858_link_identifier *out, const uint8_t *val,
                                            size_t len);
/* Returns 1; INVALID for a reserved channel or priority, NA over 1, SAPI
 * over 7. */
VELK_EXPORT int gsm0858_link_identifier_enc(uint8_t *buf, size_t room,
                                            const struct gsm0858_link_identifier *in);

/* ------------------------------------------------------------------------
 * Activation Type (one octet: R 1, reserved 4, A3-A1 3)
 *
 *   reactivation  the R bit: 0 initial activation, 1 reactivation
 *   activation    what the activation is for, A3-A1
 *                 (gsm0858_activation_name); 6 and 7 are reserved
 */
struct gsm0858_activation_type {
	uint8_t reactivation;
	uint8_t activation;
};

/* The name of an activation type; "reserved" for another value. */
VELK_EXPORT const char *gsm0858_activation_name(unsigned activation);
/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (a reserved bit set,
 * an activation not named). */
VELK_EXPORT int gsm0858_activation_type_dec(struct gsm0858_activation_type *out, const uint8_t *val,
                                            size_t len);
/* Returns 1; INVALID for REACTIVATION over 1, an activation not named. */
VELK_EXPORT int gsm0858_activation_type_enc(uint8_t *buf, size_t room,
                                            const struct gsm0858_activation_type *in);

/* ------------------------------------------------------------------------
 * BS Power (one octet: reserved 2, EPC mode 1, FPC/EPC 1, power level 4)
 *
 *   power_level  the power reduction below the nominal power Pn, in 2 dB
 *                steps (0: Pn, 15: Pn - 30 dB)
 *   fpc_epc      1: fast power control (or enhanced power control) in use
 *   epc_mode     1: the channel is in enhanced power control mode
 */
struct gsm0858_bs_power {
	uint8_t power_level;
	uint8_t fpc_epc;
	uint8_t epc_mode;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (a reserved bit
 * set). */
VELK_EXPORT int gsm0858_bs_power_dec(struct gsm0858_bs_power *out, const uint8_t *val, size_t len);
/* Returns 1; INVALID for POWER_LEVEL over 15, a flag over 1. */
VELK_EXPORT int gsm0858_bs_power_enc(uint8_t *buf, size_t room, const struct gsm0858_bs_power *in);

/* ------------------------------------------------------------------------
 * MS Power (one octet: reserved 2, FPC/EPC 1, power level 5)
 *
 *   power_level  the MS power level, 0-31 (its meaning depends on the band)
 *   fpc_epc      1: fast power control (or enhanced power control) in use
 */
struct gsm0858_ms_power {
	uint8_t power_level;
	uint8_t fpc_epc;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (a reserved bit
 * set). */
VELK_EXPORT int gsm0858_ms_power_dec(struct gsm0858_ms_power *out, const uint8_t *val, size_t len);
/* Returns 1; INVALID for POWER_LEVEL over 31, FPC_EPC over 1. */
VELK_EXPORT int gsm0858_ms_power_enc(uint8_t *buf, size_t room, const struct gsm0858_ms_power *in);

/* ------------------------------------------------------------------------
 * Channel Mode (four octets: DTX, speech or data indicator, channel rate
 * and type, and the speech coding or the data rate)
 *
 *   dtx_dl          1: DTX applied on the downlink (DTXd)
 *   dtx_ul          1: DTX applied on the uplink (DTXu)
 *   indicator       1 speech, 2 data, 3 signalling (GSM0858_CMOD_*,
 *                   gsm0858_cmod_indicator_name); other values reserved
 *   rate_type       the channel rate and type (gsm0858_cmod_rate_type_name);
 *                   values it does not name are reserved
 *   speech_coding   speech only: the speech coding algorithm, as coded
 *                   (gsm0858_speech_coding_name)
 *   non_transparent data only: 0 transparent, 1 non-transparent service
 *   data_rate       data only: the six bits of the data rate, as coded
 *
 * For signalling the fourth octet is 0 (no resources required).
 */
enum gsm0858_cmod_indicator {
	GSM0858_CMOD_SPEECH = 1,
	GSM0858_CMOD_DATA = 2,
	GSM0858_CMOD_SIGNALLING = 3,
};

struct gsm0858_channel_mode {
	uint8_t dtx_dl;
	uint8_t dtx_ul;
	uint8_t indicator;
	uint8_t rate_type;
	uint8_t speech_coding;
	uint8_t non_transparent;
	uint8_t data_rate;
};

/* The name of a speech or data indicator; "reserved" for another value. */
VELK_EXPORT const char *gsm0858_cmod_indicator_name(unsigned indicator);
/* The name of a channel rate and type; "reserved" for another value. */
VELK_EXPORT const char *gsm0858_cmod_rate_type_name(unsigned rate_type);
/* gsm0858_speech_coding_name - "GSM speech coding algorithm version 1" (FR),
 * ...; "reserved" for another value. Never null. */
VELK_EXPORT const char *gsm0858_speech_coding_name(unsigned speech_coding);
/* Errors: TOO_SHORT, TOO_LONG (not 4 octets), RESERVED (a reserved bit set,
 * an indicator or rate type not named, a data octet with bit 8 set, a
 * signalling one not 0). */
VELK_EXPORT int gsm0858_channel_mode_dec(struct gsm0858_channel_mode *out, const uint8_t *val,
                                         size_t len);
/* Returns 4; INVALID for a flag over 1, an indicator or rate type not named,
 * DATA_RATE over 0x3f, a field of a form the indicator does not select
 * not 0. */
VELK_EXPORT int gsm0858_channel_mode_enc(uint8_t *buf, size_t room,
                                         const struct gsm0858_channel_mode *in);

/* ------------------------------------------------------------------------
 * Encryption Information (algorithm identifier, then the key)
 *
 *   algorithm  1 no encryption, 2 A5/1 ... 8 A5/7
 *              (gsm0858_encryption_algorithm_name); 0 and above 8 reserved
 *   key        the key octets (Kc), KEY_LEN of them, at most
 *              GSM0858_KEY_MAX (a longer key gives
 *              VELK_VALUE_ERR_LIST_BOUND)
 */
#define GSM0858_KEY_MAX 16

struct gsm0858_encryption_information {
	uint8_t algorithm;
	uint8_t key_len;
	uint8_t key[GSM0858_KEY_MAX];
};

/* The name of an encryption algorithm; "reserved" for another value. */
VELK_EXPORT const char *gsm0858_encryption_algorithm_name(unsigned algorithm);
/* Errors: TOO_SHORT (empty), LIST_BOUND (a key longer than GSM0858_KEY_MAX),
 * RESERVED (an algorithm not named). */
VELK_EXPORT int gsm0858_encryption_information_dec(struct gsm0858_encryption_information *out,
                                                   const uint8_t *val, size_t len);
/* Returns 1 + KEY_LEN; INVALID for an algorithm not named, KEY_LEN over the
 * bound. */
VELK_EXPORT int gsm0858_encryption_information_enc(uint8_t *buf, size_t room,
                                                   const struct gsm0858_encryption_information *in);

/* ------------------------------------------------------------------------
 * Frame Number, and Starting Time with the same coding (two octets: T1' 5,
 * T3 6, T2 5)
 *
 *   t1p  T1' = (FN div 1326) mod 32
 *   t3   T3 = FN mod 51
 *   t2   T2 = FN mod 26
 *
 * The fields are kept as coded, the values that no frame number gives
 * (T3 above 50, T2 above 25) too.
 */
struct gsm0858_frame_number {
	uint8_t t1p;
	uint8_t t3;
	uint8_t t2;
};

/* Errors: TOO_SHORT, TOO_LONG (not 2 octets). */
VELK_EXPORT int gsm0858_frame_number_dec(struct gsm0858_frame_number *out, const uint8_t *val,
                                         size_t len);
/* Returns 2; INVALID for T1P or T2 over 31, T3 over 63. */
VELK_EXPORT int gsm0858_frame_number_enc(uint8_t *buf, size_t room,
                                         const struct gsm0858_frame_number *in);

/* ------------------------------------------------------------------------
 * Handover Reference (one octet)
 *
 *   reference  the handover reference, 0-255
 */
struct gsm0858_handover_reference {
	uint8_t reference;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0858_handover_reference_dec(struct gsm0858_handover_reference *out,
                                               const uint8_t *val, size_t len);
/* Returns 1. */
VELK_EXPORT int gsm0858_handover_reference_enc(uint8_t *buf, size_t room,
                                               const struct gsm0858_handover_reference *in);

/* ------------------------------------------------------------------------
 * L1 Information (two octets: MS power level 5, FPC/EPC 1, SRR 1, reserved
 * 1; actual timing advance) - the L1 header the MS sent on the SACCH
 *
 *   ms_power_level  the MS power level the MS uses, 0-31
 *   fpc             1: fast power control (or enhanced power control) in use
 *   srr             1: the MS requests SACCH repetition
 *   timing_advance  the actual timing advance, 0-255
 */
struct gsm0858_l1_information {
	uint8_t ms_power_level;
	uint8_t fpc;
	uint8_t srr;
	uint8_t timing_advance;
};

/* Errors: TOO_SHORT, TOO_LONG (not 2 octets), RESERVED (the reserved bit
 * set). */
VELK_EXPORT int gsm0858_l1_information_dec(struct gsm0858_l1_information *out, const uint8_t *val,
                                           size_t len);
/* Returns 2; INVALID for MS_POWER_LEVEL over 31, a flag over 1. */
VELK_EXPORT int gsm0858_l1_information_enc(uint8_t *buf, size_t room,
                                           const struct gsm0858_l1_information *in);

/* ------------------------------------------------------------------------
 * Paging Group (one octet)
 *
 *   paging_group  the paging group, 0-255
 */
struct gsm0858_paging_group {
	uint8_t paging_group;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0858_paging_group_dec(struct gsm0858_paging_group *out, const uint8_t *val,
                                         size_t len);
/* Returns 1. */
VELK_EXPORT int gsm0858_paging_group_enc(uint8_t *buf, size_t room,
                                         const struct gsm0858_paging_group *in);

/* ------------------------------------------------------------------------
 * Paging Load (two octets)
 *
 *   paging_buffer_space  the paging messages the BTS can still store
 */
struct gsm0858_paging_load {
	uint16_t paging_buffer_space;
};

/* Errors: TOO_SHORT, TOO_LONG (not 2 octets). */
VELK_EXPORT int gsm0858_paging_load_dec(struct gsm0858_paging_load *out, const uint8_t *val,
                                        size_t len);
/* Returns 2. */
VELK_EXPORT int gsm0858_paging_load_enc(uint8_t *buf, size_t room,
                                        const struct gsm0858_paging_load *in);

/* ------------------------------------------------------------------------
 * Access Delay (one octet)
 *
 *   access_delay  the delay of the access burst as the BTS measured it, in
 *                 bit periods
 */
struct gsm0858_access_delay {
	uint8_t access_delay;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0858_access_delay_dec(struct gsm0858_access_delay *out, const uint8_t *val,
                                         size_t len);
/* Returns 1. */
VELK_EXPORT int gsm0858_access_delay_enc(uint8_t *buf, size_t room,
                                         const struct gsm0858_access_delay *in);

/* ------------------------------------------------------------------------
 * RACH Load (slot count, busy count, access count, two octets each; then
 * supplementary information)
 *
 *   slot_count     the RACH burst periods of the measurement period
 *   busy_count     those with a signal level above the busy threshold
 *   access_count   the access bursts received
 *   supplementary  the octets after the three counts, SUPPLEMENTARY_LEN of
 *                  them (at most GSM0858_RACH_SUPP_MAX, the most one
 *                  element carries), shown in hex
 */
#define GSM0858_RACH_SUPP_MAX 249

struct gsm0858_rach_load {
	uint16_t slot_count;
	uint16_t busy_count;
	uint16_t access_count;
	uint8_t supplementary_len;
	uint8_t supplementary[GSM0858_RACH_SUPP_MAX];
};

/* Errors: TOO_SHORT (under 6 octets), LIST_BOUND (more supplementary octets
 * than GSM0858_RACH_SUPP_MAX). */
VELK_EXPORT int gsm0858_rach_load_dec(struct gsm0858_rach_load *out, const uint8_t *val,
                                      size_t len);
/* Returns 6 + SUPPLEMENTARY_LEN; INVALID for SUPPLEMENTARY_LEN over the
 * bound. */
VELK_EXPORT int gsm0858_rach_load_enc(uint8_t *buf, size_t room,
                                      const struct gsm0858_rach_load *in);

/* ------------------------------------------------------------------------
 * Request Reference (three octets: the random access information, then
 * T1', T3 and T2 of the frame it was received in, as in Frame Number)
 *
 *   ra   the random access information (the access burst's content)
 *   t1p, t3, t2  as in gsm0858_frame_number
 */
struct gsm0858_request_reference {
	uint8_t ra;
	uint8_t t1p;
	uint8_t t3;
	uint8_t t2;
};

/* Errors: TOO_SHORT, TOO_LONG (not 3 octets). */
VELK_EXPORT int gsm0858_request_reference_dec(struct gsm0858_request_reference *out,
                                              const uint8_t *val, size_t len);
/* Returns 3; INVALID for T1P or T2 over 31, T3 over 63. */
VELK_EXPORT int gsm0858_request_reference_enc(uint8_t *buf, size_t room,
                                              const struct gsm0858_request_reference *in);

/* ------------------------------------------------------------------------
 * RLM Cause (one octet: reserved 1, cause value 7) - the cause of an ERROR
 * INDICATION, the error of the radio link layer
 *
 *   cause  the cause value (gsm0858_rlm_cause_name)
 */
struct gsm0858_rlm_cause {
	uint8_t cause;
};

/* gsm0858_rlm_cause_name - "timer T200 expired (N200+1) times", ...;
 * "reserved" for a value without a name. Never null; static text. */
VELK_EXPORT const char *gsm0858_rlm_cause_name(unsigned cause);
/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (bit 8 set). */
VELK_EXPORT int gsm0858_rlm_cause_dec(struct gsm0858_rlm_cause *out, const uint8_t *val,
                                      size_t len);
/* Returns 1; INVALID for CAUSE over 0x7f. */
VELK_EXPORT int gsm0858_rlm_cause_enc(uint8_t *buf, size_t room,
                                      const struct gsm0858_rlm_cause *in);

/* ------------------------------------------------------------------------
 * Timing Advance (one octet)
 *
 *   timing_advance  the timing advance, in bit periods (0-63; higher values
 *                   only with extended timing advance)
 */
struct gsm0858_timing_advance {
	uint8_t timing_advance;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0858_timing_advance_dec(struct gsm0858_timing_advance *out, const uint8_t *val,
                                           size_t len);
/* Returns 1. */
VELK_EXPORT int gsm0858_timing_advance_enc(uint8_t *buf, size_t room,
                                           const struct gsm0858_timing_advance *in);

/* ------------------------------------------------------------------------
 * Uplink Measurements (three octets: reserved 1, DTXd 1, RXLEV-FULL 6;
 * reserved 2, RXLEV-SUB 6; reserved 2, RXQUAL-FULL 3, RXQUAL-SUB 3; then
 * supplementary measurement information)
 *
 *   dtx_dl          1: DTX was used on the downlink in the period (DTXd)
 *   rxlev_full      RXLEV-FULL-up, 0-63
 *   rxlev_sub       RXLEV-SUB-up, 0-63
 *   rxqual_full     RXQUAL-FULL-up, 0-7
 *   rxqual_sub      RXQUAL-SUB-up, 0-7
 *   supplementary   the octets after the three, SUPPLEMENTARY_LEN of them
 *                   (at most GSM0858_UL_MEAS_SUPP_MAX), shown in hex
 */
#define GSM0858_UL_MEAS_SUPP_MAX 252

struct gsm0858_uplink_measurements {
	uint8_t dtx_dl;
	uint8_t rxlev_full;
	uint8_t rxlev_sub;
	uint8_t rxqual_full;
	uint8_t rxqual_sub;
	uint8_t supplementary_len;
	uint8_t supplementary[GSM0858_UL_MEAS_SUPP_MAX];
};

/* Errors: TOO_SHORT (under 3 octets), LIST_BOUND (more supplementary octets
 * than GSM0858_UL_MEAS_SUPP_MAX), RESERVED (a spare bit set). */
VELK_EXPORT int gsm0858_uplink_measurements_dec(struct gsm0858_uplink_measurements *out,
                                                const uint8_t *val, size_t len);
/* Returns 3 + SUPPLEMENTARY_LEN; INVALID for a field wider than its bits,
 * SUPPLEMENTARY_LEN over the bound. */
VELK_EXPORT int gsm0858_uplink_measurements_enc(uint8_t *buf, size_t room,
                                                const struct gsm0858_uplink_measurements *in);

/* ------------------------------------------------------------------------
 * Cause (the cause value of one octet, or two with the extension bit set,
 * then diagnostics)
 *
 *   cause         the cause value, bits 7-1 of the first octet; its class
 *                 is bits 7-5 (gsm0858_cause_name)
 *   extended      the extension bit: 1, a second octet follows (a cause
 *                 1XXX 0000 then carries a national cause there)
 *   cause_ext     extended only: the second octet
 *   diagnostics   the octets after the cause, DIAGNOSTICS_LEN of them (at
 *                 most GSM0858_CAUSE_DIAG_MAX, the most one element
 *                 carries), shown in hex
 */
#define GSM0858_CAUSE_DIAG_MAX 254

struct gsm0858_cause {
	uint8_t cause;
	uint8_t extended;
	uint8_t cause_ext;
	uint8_t diagnostics_len;
	uint8_t diagnostics[GSM0858_CAUSE_DIAG_MAX];
};

/* gsm0858_cause_name - the name of cause value CAUSE (bits 7-1): "radio
 * link failure", ...; for a value without a name, the class's
 * ("reserved (resource unavailable)"). Never null; static text. */
VELK_EXPORT const char *gsm0858_cause_name(unsigned cause);
/* Errors: TOO_SHORT (empty, or extended without its second octet), LIST_BOUND
 * (more diagnostics than GSM0858_CAUSE_DIAG_MAX). */
VELK_EXPORT int gsm0858_cause_dec(struct gsm0858_cause *out, const uint8_t *val, size_t len);
/* Returns 1, or 2 when EXTENDED, plus DIAGNOSTICS_LEN; INVALID for CAUSE
 * over 0x7f, EXTENDED over 1, CAUSE_EXT not 0 without EXTENDED,
 * DIAGNOSTICS_LEN over the bound. */
VELK_EXPORT int gsm0858_cause_enc(uint8_t *buf, size_t room, const struct gsm0858_cause *in);

/* ------------------------------------------------------------------------
 * Measurement Result Number (one octet)
 *
 *   number  the number of the measurement result, counting modulo 256
 */
struct gsm0858_measurement_result_number {
	uint8_t number;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0858_measurement_result_number_dec(struct gsm0858_measurement_result_number *out,
                                                      const uint8_t *val, size_t len);
/* Returns 1. */
VELK_EXPORT int
gsm0858_measurement_result_number_enc(uint8_t *buf, size_t room,
                                      const struct gsm0858_measurement_result_number *in);

/* ------------------------------------------------------------------------
 * System Info Type (one octet)
 *
 *   type  the system information message (gsm0858_system_info_type_name);
 *         every value is taken, those without a name as reserved
 */
struct gsm0858_system_info_type {
	uint8_t type;
};

/* gsm0858_system_info_type_name - "SYSTEM INFORMATION 3", "SYSTEM
 * INFORMATION 2quater", ...; "reserved" otherwise. Never null. */
VELK_EXPORT const char *gsm0858_system_info_type_name(unsigned type);
/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0858_system_info_type_dec(struct gsm0858_system_info_type *out,
                                             const uint8_t *val, size_t len);
/* Returns 1. */
VELK_EXPORT int gsm0858_system_info_type_enc(uint8_t *buf, size_t room,
                                             const struct gsm0858_system_info_type *in);

/* ------------------------------------------------------------------------
 * SMSCB Information (23 octets: the block type octet of the cell broadcast
 * frame - spare 1, link protocol discriminator 2 = 01, last block 1,
 * sequence number 4 - then the 22 octets of the block)
 *
 *   last_block  the LB bit: 1, the last block of the message
 *   sequence    the sequence number (gsm0858_smscb_sequence_name): 0-3 the
 *               first to fourth block, 8 the first schedule block, 15 a
 *               null message; other values reserved
 *   data        the 22 octets of the block (DATA_LEN is always 22)
 */
#define GSM0858_SMSCB_BLOCK_LEN 22

struct gsm0858_smscb_information {
	uint8_t last_block;
	uint8_t sequence;
	uint8_t data_len;
	uint8_t data[GSM0858_SMSCB_BLOCK_LEN];
};

/* The name of a block sequence number; "reserved" for another value. */
VELK_EXPORT const char *gsm0858_smscb_sequence_name(unsigned sequence);
/* Errors: TOO_SHORT, TOO_LONG (not 23 octets), RESERVED (the spare bit set, a
 * link protocol discriminator other than 01, a sequence not named). */
VELK_EXPORT int gsm0858_smscb_information_dec(struct gsm0858_smscb_information *out,
                                              const uint8_t *val, size_t len);
/* Returns 23; INVALID for LAST_BLOCK over 1, a sequence not named, DATA_LEN
 * not 22. */
VELK_EXPORT int gsm0858_smscb_information_enc(uint8_t *buf, size_t room,
                                              const struct gsm0858_smscb_information *in);

/* ------------------------------------------------------------------------
 * Channel Needed (one octet: reserved 6, channel 2)
 *
 *   channel  0 any channel, 1 SDCCH, 2 TCH/F, 3 TCH/F or TCH/H
 *            (gsm0858_channel_needed_name)
 */
struct gsm0858_channel_needed {
	uint8_t channel;
};

/* The name of a channel needed; "reserved" for another value. */
VELK_EXPORT const char *gsm0858_channel_needed_name(unsigned channel);
/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (a spare bit set). */
VELK_EXPORT int gsm0858_channel_needed_dec(struct gsm0858_channel_needed *out, const uint8_t *val,
                                           size_t len);
/* Returns 1; INVALID for CHANNEL over 3. */
VELK_EXPORT int gsm0858_channel_needed_enc(uint8_t *buf, size_t room,
                                           const struct gsm0858_channel_needed *in);

/* ------------------------------------------------------------------------
 * Release Mode (one octet: reserved 7, M 1)
 *
 *   mode  0 normal release, 1 local end release (gsm0858_release_mode_name)
 */
struct gsm0858_release_mode {
	uint8_t mode;
};

/* The name of a release mode; "reserved" for another value. */
VELK_EXPORT const char *gsm0858_release_mode_name(unsigned mode);
/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (a reserved bit
 * set). */
VELK_EXPORT int gsm0858_release_mode_dec(struct gsm0858_release_mode *out, const uint8_t *val,
                                         size_t len);
/* Returns 1; INVALID for MODE over 1. */
VELK_EXPORT int gsm0858_release_mode_enc(uint8_t *buf, size_t room,
                                         const struct gsm0858_release_mode *in);

/* ------------------------------------------------------------------------
 * Resource Information (pairs of octets: a Channel Number, then the
 * interference level - interference band 3, reserved 5 - of that channel)
 *
 *   channels  LIST of COUNT entries (at most GSM0858_RESOURCE_MAX, the
 *             most one element carries), each:
 *     channel_type, subchannel, timeslot  the channel, as in struct
 *                                         gsm0858_channel_number
 *     interf_band                         the interference band, 0-7
 */
#define GSM0858_RESOURCE_MAX 127

struct gsm0858_resource {
	struct gsm0858_channel_number channel;
	uint8_t interf_band;
};

struct gsm0858_resource_information {
	uint8_t count;
	struct gsm0858_resource channels[GSM0858_RESOURCE_MAX];
};

/* Errors: TOO_LONG (an odd octet after the last pair), RESERVED (reserved
 * C-bits or interference level bits), LIST_BOUND. */
VELK_EXPORT int gsm0858_resource_information_dec(struct gsm0858_resource_information *out,
                                                 const uint8_t *val, size_t len);
/* Returns 2 * COUNT; INVALID for COUNT over the bound, a channel not coded,
 * INTERF_BAND over 7. */
VELK_EXPORT int gsm0858_resource_information_enc(uint8_t *buf, size_t room,
                                                 const struct gsm0858_resource_information *in);

/* ------------------------------------------------------------------------
 * Message Identifier (one octet)
 *
 *   message_type  the message type the element refers to (its name is
 *                 gsm0858_msg_name's)
 */
struct gsm0858_message_identifier {
	uint8_t message_type;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0858_message_identifier_dec(struct gsm0858_message_identifier *out,
                                               const uint8_t *val, size_t len);
/* Returns 1. */
VELK_EXPORT int gsm0858_message_identifier_enc(uint8_t *buf, size_t room,
                                               const struct gsm0858_message_identifier *in);

/* ------------------------------------------------------------------------
 * MS Timing Offset (one octet)
 *
 *   offset  the MS timing offset as coded: the offset in bit periods plus
 *           63
 */
struct gsm0858_ms_timing_offset {
	uint8_t offset;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet). */
VELK_EXPORT int gsm0858_ms_timing_offset_dec(struct gsm0858_ms_timing_offset *out,
                                             const uint8_t *val, size_t len);
/* Returns 1. */
VELK_EXPORT int gsm0858_ms_timing_offset_enc(uint8_t *buf, size_t room,
                                             const struct gsm0858_ms_timing_offset *in);

/* ------------------------------------------------------------------------
 * SMSCB Channel Indicator (one octet: reserved 4, channel indicator 4)
 *
 *   channel  0 basic CBCH, 1 extended CBCH (gsm0858_smscb_channel_name);
 *            other values reserved
 */
struct gsm0858_smscb_channel_indicator {
	uint8_t channel;
};

/* The name of a CBCH; "reserved" for another value. */
VELK_EXPORT const char *gsm0858_smscb_channel_name(unsigned channel);
/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (a reserved bit set,
 * a reserved channel). */
VELK_EXPORT int gsm0858_smscb_channel_indicator_dec(struct gsm0858_smscb_channel_indicator *out,
                                                    const uint8_t *val, size_t len);
/* Returns 1; INVALID for a channel not named. */
VELK_EXPORT int
gsm0858_smscb_channel_indicator_enc(uint8_t *buf, size_t room,
                                    const struct gsm0858_smscb_channel_indicator *in);

/* ------------------------------------------------------------------------
 * Main Channel Reference (one octet: reserved 5, timeslot 3)
 *
 *   timeslot  the timeslot of the main channel of a multislot
 *             configuration, 0-7
 */
struct gsm0858_main_channel_reference {
	uint8_t timeslot;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (a reserved bit
 * set). */
VELK_EXPORT int gsm0858_main_channel_reference_dec(struct gsm0858_main_channel_reference *out,
                                                   const uint8_t *val, size_t len);
/* Returns 1; INVALID for TIMESLOT over 7. */
VELK_EXPORT int gsm0858_main_channel_reference_enc(uint8_t *buf, size_t room,
                                                   const struct gsm0858_main_channel_reference *in);

/* ------------------------------------------------------------------------
 * Channel Identification (six octets: the radio interface's Channel
 * Description with its identifier 0x64 - channel type and TDMA offset 5,
 * timeslot 3; training sequence 3, hopping 1, then ARFCN 10 (2 spare bits)
 * or MAIO 6 and HSN 6 - then an empty Mobile Allocation, identifier 0x72
 * and length 0)
 *
 *   channel_type, subchannel, timeslot  the channel, as in struct
 *                  gsm0858_channel_number (only Bm, Lm, SDCCH/4, SDCCH/8)
 *   tsc            the training sequence code, 0-7
 *   hopping        1: the channel hops (MAIO and HSN), 0: a single ARFCN
 *   arfcn          not hopping: the ARFCN, 0-1023
 *   maio           hopping: the MAIO, 0-63
 *   hsn            hopping: the HSN, 0-63
 */
struct gsm0858_channel_identification {
	struct gsm0858_channel_number channel;
	uint8_t tsc;
	uint8_t hopping;
	uint16_t arfcn;
	uint8_t maio;
	uint8_t hsn;
};

/* Errors: TOO_SHORT, TOO_LONG (not 6 octets), RESERVED (another identifier at
 * either place, a Mobile Allocation that is not empty, a channel type the
 * Channel Description does not carry, spare bits set). */
VELK_EXPORT int gsm0858_channel_identification_dec(struct gsm0858_channel_identification *out,
                                                   const uint8_t *val, size_t len);
/* Returns 6; INVALID for a channel type the Channel Description does
 * not carry or a channel not coded, TSC over 7, HOPPING over 1, ARFCN
 * over 1023, MAIO or HSN over 63, a field of the other form not 0. */
VELK_EXPORT int gsm0858_channel_identification_enc(uint8_t *buf, size_t room,
                                                   const struct gsm0858_channel_identification *in);

/* ------------------------------------------------------------------------
 * CB Command type (one octet: command 4, default broadcast 1, spare 1,
 * last block 2)
 *
 *   command            0 normal message broadcast, 1 schedule message
 *                      broadcast, 2 default broadcast, 3 null message
 *                      (gsm0858_cb_command_name); others reserved
 *   default_broadcast  for a default broadcast: 0 the normal message, 1 a
 *                      null message
 *   last_block         the last block of the message: 0 block 4, 1 block
 *                      1, 2 block 2, 3 block 3 (gsm0858_cb_last_block_name)
 */
struct gsm0858_cb_command_type {
	uint8_t command;
	uint8_t default_broadcast;
	uint8_t last_block;
};

/* The name of a broadcast command; "reserved" for another value. */
VELK_EXPORT const char *gsm0858_cb_command_name(unsigned command);
/* The name of a last block code; "reserved" for another value. */
VELK_EXPORT const char *gsm0858_cb_last_block_name(unsigned last_block);
/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (the spare bit set, a
 * command not named). */
VELK_EXPORT int gsm0858_cb_command_type_dec(struct gsm0858_cb_command_type *out, const uint8_t *val,
                                            size_t len);
/* Returns 1; INVALID for a command not named, DEFAULT_BROADCAST over 1,
 * LAST_BLOCK over 3. */
VELK_EXPORT int gsm0858_cb_command_type_enc(uint8_t *buf, size_t room,
                                            const struct gsm0858_cb_command_type *in);

/* ------------------------------------------------------------------------
 * CBCH Load Information (one octet: load type 1, spare 3, message slot
 * count 4)
 *
 *   overflow    the CBCH load type: 0 underflow, 1 overflow
 *   slot_count  the message slots of delay (overflow) or the free message
 *               slots (underflow) the BTS reports, 0-15
 */
struct gsm0858_cbch_load_information {
	uint8_t overflow;
	uint8_t slot_count;
};

/* Errors: TOO_SHORT, TOO_LONG (not one octet), RESERVED (a spare bit set). */
VELK_EXPORT int gsm0858_cbch_load_information_dec(struct gsm0858_cbch_load_information *out,
                                                  const uint8_t *val, size_t len);
/* Returns 1; INVALID for OVERFLOW over 1, SLOT_COUNT over 15. */
VELK_EXPORT int gsm0858_cbch_load_information_enc(uint8_t *buf, size_t room,
                                                  const struct gsm0858_cbch_load_information *in);

VELK_END_DECLS

#endif /* VELK_GSM_GSM0858_VALUES_H */
