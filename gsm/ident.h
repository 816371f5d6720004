/* SPDX-License-Identifier: Apache-2.0 */
/*
 * The identity codings that the GSM protocols share: PLMN identity, Location
 * Area Identification, Routeing Area Identification, Cell Global Identity,
 * Mobile Identity and packed BCD digit strings. Each is a plain struct with
 * a decoder, an encoder and a value description (gsm/values.h), so that a
 * protocol's element nests it as a VELK_FIELD_STRUCT field or describes its
 * fields in place.
 *
 * Packed BCD: two digits per octet, the first in the low nibble; a string of
 * odd length ends with the filler 0xF in the last high nibble. Identities
 * (IMSI, IMEI, PLMN) take the digits 0-9 only; a number (a called or calling
 * party's, a directory number) takes also 0xA-0xE, written * # a b c.
 *
 *   PLMN identity (3 octets)
 *     | MCC digit 2 | MCC digit 1 |
 *     | MNC digit 3 | MCC digit 3 |   MNC digit 3 is 0xF for a 2-digit MNC
 *     | MNC digit 2 | MNC digit 1 |
 *   LAI = PLMN + LAC (2 octets, high first)            5 octets
 *   RAI = LAI + RAC (1 octet)                          6 octets
 *   CGI = LAI + CI (2 octets, high first)              7 octets
 *
 *   Mobile Identity
 *     | digit 1 | odd/even (bit 4) | type (bits 3-1) |
 *     | digit 3 | digit 2 | ...                        IMSI, IMEI, IMEISV
 *     | 0xF | 0 | 100 | TMSI (4 octets, high first) |  TMSI/P-TMSI/M-TMSI
 *
 * Every decoder returns 0, or a VELK_VALUE_ERR_* code, and writes *OUT only
 * on success; every encoder returns the value length (BUF null: measure
 * only) or an error code, and writes nothing on an error.
 */
#ifndef VELK_GSM_IDENT_H
#define VELK_GSM_IDENT_H

#include <stddef.h>
#include <stdint.h>

#include "core/defs.h"
#include "gsm/values.h"

VELK_BEGIN_DECLS

/* ------------------------------------------------------------------------ */
/* Packed BCD digits                                                        */
/* ------------------------------------------------------------------------ */

/* The most digits struct gsm_bcd_digits holds. */
#define GSM_BCD_DIGITS_MAX 40

/*
 * gsm_bcd_decode - the digits packed in VAL[0 .. LEN), from nibble FIRST
 * (0: the low nibble of VAL[0]; 1: its high nibble), as NUL-terminated text
 * in OUT[0 .. SIZE). Only the last nibble may be the filler 0xF (and it
 * then ends the string). Returns the number of digits, or
 * VELK_VALUE_ERR_BAD_DIGIT (a nibble 0xA-0xE, or a filler before the last
 * nibble), VELK_VALUE_ERR_LIST_BOUND (more digits than SIZE - 1), or
 * VELK_VALUE_ERR_INVALID (null OUT, SIZE 0, FIRST above 1, or FIRST 1 with
 * LEN 0). OUT is written only on success.
 */
VELK_EXPORT int gsm_bcd_decode(char *out, size_t size, const uint8_t *val, size_t len,
                               unsigned first);

/*
 * gsm_bcd_encode - pack the digits of the NUL-terminated DIGITS into BUF from
 * nibble FIRST (as for gsm_bcd_decode; with FIRST 1 the low nibble of BUF[0]
 * is kept as it was), filling the last high nibble with 0xF where the digits
 * leave it free. Returns the octets the digits take (BUF null: measure
 * only), or VELK_VALUE_ERR_INVALID (a character not 0-9, null DIGITS, FIRST
 * above 1, or FIRST 1 with no digit), or VELK_VALUE_ERR_NO_ROOM; nothing is
 * written on an error.
 */
VELK_EXPORT int gsm_bcd_encode(uint8_t *buf, size_t room, const char *digits, unsigned first);

/*
 * gsm_bcd_number_decode - the digits of a number packed in VAL[0 .. LEN)
 * from the low nibble of VAL[0], as gsm_bcd_decode reads them, but with the
 * nibbles 0xA to 0xE taken as the characters * # a b c. Returns the number
 * of characters, or VELK_VALUE_ERR_BAD_DIGIT (a filler before the last
 * nibble), VELK_VALUE_ERR_LIST_BOUND (more than SIZE - 1 characters), or
 * VELK_VALUE_ERR_INVALID (null OUT, SIZE 0, null VAL with a non-zero LEN).
 * OUT is written only on success.
 */
VELK_EXPORT int gsm_bcd_number_decode(char *out, size_t size, const uint8_t *val, size_t len);

/*
 * gsm_bcd_number_encode - pack the characters of the NUL-terminated DIGITS
 * (0-9, *, #, and a, b, c in either case) into BUF from the low nibble, as
 * gsm_bcd_encode does. Returns the octets they take (BUF null: measure
 * only), VELK_VALUE_ERR_INVALID (another character, or null DIGITS) or
 * VELK_VALUE_ERR_NO_ROOM; nothing is written on an error.
 */
VELK_EXPORT int gsm_bcd_number_encode(uint8_t *buf, size_t room, const char *digits);

/* A BCD number filling its whole value (a directory number's digits).
 *   digits  DIGITS  the characters, 0 to GSM_BCD_DIGITS_MAX: 0-9 * # a b c */
struct gsm_bcd_digits {
	char digits[GSM_BCD_DIGITS_MAX + 1];
};

/* gsm_bcd_digits_dec - as gsm_bcd_number_decode. */
VELK_EXPORT int gsm_bcd_digits_dec(struct gsm_bcd_digits *out, const uint8_t *val, size_t len);
/* gsm_bcd_digits_enc - as gsm_bcd_number_encode. */
VELK_EXPORT int gsm_bcd_digits_enc(uint8_t *buf, size_t room, const struct gsm_bcd_digits *in);
VELK_EXPORT extern const struct velk_value_desc gsm_bcd_digits_desc;

/* ------------------------------------------------------------------------ */
/* PLMN identity, LAI, RAI, CGI                                             */
/* ------------------------------------------------------------------------ */

#define GSM_PLMN_LEN 3
#define GSM_LAI_LEN 5
#define GSM_RAI_LEN 6
#define GSM_CGI_LEN 7

/* A PLMN identity.
 *   mcc  DIGITS  the Mobile Country Code, 3 digits ("262")
 *   mnc  DIGITS  the Mobile Network Code, 2 or 3 digits ("01", "001"): the
 *                number of digits is part of the identity */
struct gsm_plmn {
	char mcc[4];
	char mnc[4];
};

/* gsm_plmn_dec - decode the 3 octets of a PLMN identity. Errors: TOO_SHORT,
 * TOO_LONG (LEN not 3), BAD_DIGIT (an MCC or MNC digit not 0-9; MNC digit 3
 * neither 0-9 nor the filler). */
VELK_EXPORT int gsm_plmn_dec(struct gsm_plmn *out, const uint8_t *val, size_t len);
/* gsm_plmn_enc - encode a PLMN identity (3 octets). Errors: INVALID (MCC
 * not 3 digits, MNC not 2 or 3 digits), NO_ROOM. */
VELK_EXPORT int gsm_plmn_enc(uint8_t *buf, size_t room, const struct gsm_plmn *in);
VELK_EXPORT extern const struct velk_value_desc gsm_plmn_desc;

/* A Location Area Identification.
 *   mcc, mnc  DIGITS  the PLMN (as struct gsm_plmn)
 *   lac       HEX     the Location Area Code */
struct gsm_lai {
	struct gsm_plmn plmn;
	uint16_t lac;
};

/* gsm_lai_dec / gsm_lai_enc - the 5 octets of a LAI; errors as for the
 * PLMN identity. */
VELK_EXPORT int gsm_lai_dec(struct gsm_lai *out, const uint8_t *val, size_t len);
VELK_EXPORT int gsm_lai_enc(uint8_t *buf, size_t room, const struct gsm_lai *in);
VELK_EXPORT extern const struct velk_value_desc gsm_lai_desc;

/* A Routeing Area Identification.
 *   mcc, mnc, lac  as struct gsm_lai
 *   rac            HEX  the Routeing Area Code */
struct gsm_rai {
	struct gsm_lai lai;
	uint8_t rac;
};

/* gsm_rai_dec / gsm_rai_enc - the 6 octets of a RAI. */
VELK_EXPORT int gsm_rai_dec(struct gsm_rai *out, const uint8_t *val, size_t len);
VELK_EXPORT int gsm_rai_enc(uint8_t *buf, size_t room, const struct gsm_rai *in);
VELK_EXPORT extern const struct velk_value_desc gsm_rai_desc;

/* A Cell Global Identity.
 *   mcc, mnc, lac  as struct gsm_lai
 *   ci             HEX  the Cell Identity */
struct gsm_cgi {
	struct gsm_lai lai;
	uint16_t ci;
};

/* gsm_cgi_dec / gsm_cgi_enc - the 7 octets of a CGI. */
VELK_EXPORT int gsm_cgi_dec(struct gsm_cgi *out, const uint8_t *val, size_t len);
VELK_EXPORT int gsm_cgi_enc(uint8_t *buf, size_t room, const struct gsm_cgi *in);
VELK_EXPORT extern const struct velk_value_desc gsm_cgi_desc;

/* ------------------------------------------------------------------------ */
/* Mobile Identity                                                          */
/* ------------------------------------------------------------------------ */

/* The type of identity (bits 3-1 of the first octet). */
enum gsm_mi_type {
	GSM_MI_TYPE_NONE = 0,
	GSM_MI_TYPE_IMSI = 1,
	GSM_MI_TYPE_IMEI = 2,
	GSM_MI_TYPE_IMEISV = 3,
	GSM_MI_TYPE_TMSI = 4, /* TMSI, P-TMSI or M-TMSI */
	GSM_MI_TYPE_TMGI = 5, /* TMGI and optional MBMS Session Identity */
};

/* gsm_mi_type_name - "IMSI", "TMSI/P-TMSI/M-TMSI" ..., "reserved" for the
 * types not defined. Never null; static text. */
VELK_EXPORT const char *gsm_mi_type_name(unsigned type);

/* The most digits of a Mobile Identity: an IMEISV has 16, an IMSI at most
 * 15. */
#define GSM_MI_DIGITS_MAX 16

/*
 * A Mobile Identity.
 *   type              ENUM    enum gsm_mi_type (gsm_mi_type_name)
 *   odd               BOOL    the odd/even indicator: set by the decoder; the
 *                             encoder works it out from the digits (and
 *                             writes 0 for TMSI and TMGI)
 *   digits            DIGITS  IMSI (1-15 digits), IMEI (15), IMEISV (16);
 *                             no identity: none, or one digit
 *   tmsi              HEX     TMSI/P-TMSI/M-TMSI
 *   mbms_service_id   HEX     TMGI: the MBMS Service ID (24 bits)
 *   has_plmn          BOOL    TMGI: whether MCC and MNC follow
 *   mcc, mnc          DIGITS  TMGI with has_plmn: the PLMN
 *   has_session_id    BOOL    TMGI: whether the MBMS Session Identity follows
 *   session_id        UINT    TMGI with has_session_id
 */
struct gsm_mobile_identity {
	uint8_t type;
	uint8_t odd;
	char digits[GSM_MI_DIGITS_MAX + 1];
	uint32_t tmsi;
	uint32_t mbms_service_id;
	uint8_t has_plmn;
	uint8_t has_session_id;
	uint8_t session_id;
	struct gsm_plmn plmn;
};

/*
 * gsm_mobile_identity_dec - decode a Mobile Identity value (the octets after
 * its length). Errors: TOO_SHORT (empty; TMSI under 5 octets; TMGI shorter
 * than its flags say), TOO_LONG (TMSI over 5 octets, TMGI longer, digits
 * beyond the type's bound), BAD_DIGIT (a digit nibble not 0-9, a filler
 * where the odd/even indicator says a digit stands, a digit where it says
 * the filler stands, or a TMSI's high nibble not 0xF), RESERVED (types 6
 * and 7; the spare bits of a TMGI set; the odd/even indicator set for a
 * TMSI or TMGI).
 */
VELK_EXPORT int gsm_mobile_identity_dec(struct gsm_mobile_identity *out, const uint8_t *val,
                                        size_t len);
/*
 * gsm_mobile_identity_enc - encode a Mobile Identity value. Errors: INVALID
 * (a type not 0-5; a digit string that is not digits or breaks the type's
 * bound: IMSI 1-15, IMEI 15, IMEISV 16, none 0-1; a TMGI's Service ID over
 * 24 bits or its PLMN not encodable), NO_ROOM.
 */
VELK_EXPORT int gsm_mobile_identity_enc(uint8_t *buf, size_t room,
                                        const struct gsm_mobile_identity *in);
VELK_EXPORT extern const struct velk_value_desc gsm_mobile_identity_desc;

/* ------------------------------------------------------------------------ */
/* Protocol discriminator                                                   */
/* ------------------------------------------------------------------------ */

/* gsm_protocol_discriminator_name - the layer 3 protocol discriminator V
 * (4 bits: "Call Control; call related SS messages", "Mobility Management
 * messages", "Radio Resources Management messages" ...), "reserved" for the
 * codes not defined. Never null; static text. */
VELK_EXPORT const char *gsm_protocol_discriminator_name(unsigned v);

VELK_END_DECLS

#endif /* VELK_GSM_IDENT_H */
