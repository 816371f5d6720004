/* SPDX-License-Identifier: Apache-2.0 */
/*
 * BSSMAP, the A interface (3GPP TS 48.008, formerly GSM 08.08): the element
 * table, element and message names, message definitions, and whole-message
 * parse, check and encode.
 *
 * A BSSMAP message is the message type octet followed by a run of elements.
 * On the A interface it travels behind a two-octet BSSAP header:
 * discriminator 0x00 (BSSMAP) and the length of what follows.
 *
 *   | 0x00 | L | type | elements ... |     gsm0808_bssap_parse / _encode
 *                | type | elements ... |     gsm0808_msg_parse / _encode
 *
 * Element identifiers, names and layouts, message types, names and element
 * lists each come from one list of rows (gsm0808_ies.def, gsm0808_msgs.def)
 * from which the constants below, the tables and the names are all built.
 */
#ifndef VELK_GSM_GSM0808_H
#define VELK_GSM_GSM0808_H

#include "codec/msg.h"
#include "codec/tlv.h"

struct msgb;

VELK_BEGIN_DECLS

/* The element identifiers: GSM0808_IE_<NAME>, e.g. GSM0808_IE_CAUSE. */
enum gsm0808_iei {
#define GSM0808_IE(iei, id, name, kind, fixed_len, min, max) GSM0808_IE_##id = iei,
#include "gsm/gsm0808_ies.def"
#undef GSM0808_IE
};

/* The message types: GSM0808_MT_<NAME>, e.g. GSM0808_MT_ASSIGNMENT_REQUEST. */
enum gsm0808_msg_type {
#define GSM0808_MSG(type, id, ...) GSM0808_MT_##id = type,
#include "gsm/gsm0808_msgs.def"
#undef GSM0808_MSG
};

/*
 * gsm0808_att_tlvdef - the definition table of the BSSMAP information
 * elements, for tlv_parse and the encoders. The table is static, built at
 * compile time; every call returns the same pointer. Tags that the standard
 * does not define are TLV_TYPE_NONE.
 */
VELK_EXPORT const struct tlv_def *gsm0808_att_tlvdef(void);

/* gsm0808_ie_name - the name of element IEI ("Cause"), or "unknown element"
 * for an identifier the table does not define. Never null; static text. */
VELK_EXPORT const char *gsm0808_ie_name(uint8_t iei);

/* gsm0808_msg_name - the name of message type TYPE ("ASSIGNMENT REQUEST"),
 * or "unknown message" for a type not defined. Never null; static text. */
VELK_EXPORT const char *gsm0808_msg_name(uint8_t type);

/* gsm0808_msg_def - the definition of message type TYPE, or null for a type
 * not defined. Static; every call for a type returns the same pointer. */
VELK_EXPORT const struct tlv_msg_def *gsm0808_msg_def(uint8_t type);

/*
 * gsm0808_msg_parse - parse the BSSMAP message BUF[0 .. LEN): the message
 * type octet, then the elements (no BSSAP header). Fills *M as
 * tlv_msg_parse_run does (an undefined type still has its elements read,
 * with M->DEF null). Returns the number of elements, or an error code:
 * VELK_TLVP_ERR_OFS_BEYOND_BUFFER for an empty message (ERR_OFFSET 0), the
 * cursor's error for a broken element (ERR_OFFSET, ERR_TAG), or
 * VELK_TLVP_ERR_INVALID_ARG for null M, or null BUF with a non-zero LEN.
 */
VELK_EXPORT int gsm0808_msg_parse(struct tlv_msg *m, const uint8_t *buf, size_t len);

/*
 * gsm0808_bssap_parse - as gsm0808_msg_parse, for a message with its BSSAP
 * header: BUF[0] is the discriminator (0x00), BUF[1] the length of the rest.
 * M->DATA is BUF, M->IES_OFFSET 3. Besides the codes of gsm0808_msg_parse:
 * VELK_TLVP_ERR_BAD_HEADER when the discriminator is not 0x00 or the length
 * octet does not equal LEN - 2 (ERR_OFFSET 0 or 1); a header cut short gives
 * VELK_TLVP_ERR_OFS_BEYOND_BUFFER.
 */
VELK_EXPORT int gsm0808_bssap_parse(struct tlv_msg *m, const uint8_t *buf, size_t len);

/*
 * gsm0808_msg_parse_check, gsm0808_bssap_parse_check - gsm0808_msg_parse
 * (gsm0808_bssap_parse) of BUF[0 .. LEN) into *M and, when it succeeds,
 * gsm0808_msg_check of M into *REP, in one call: the parse tells on the
 * way, from facts of the type worked out beforehand, whether the message
 * carries every mandatory element and nothing else, in order and within
 * its lengths, and then fills *REP as valid without a pass of its own.
 * Returns what the parse returns; *REP is filled only when that is not an
 * error, and left as it was otherwise. Null REP gives VELK_TLVP_ERR_INVALID_
 * ARG with *M untouched. M keeps nothing of the verdict: a check of M after
 * it is changed works everything out again.
 */
VELK_EXPORT int gsm0808_msg_parse_check(struct tlv_msg *m, const uint8_t *buf, size_t len,
                                        struct tlv_msg_report *rep);
VELK_EXPORT int gsm0808_bssap_parse_check(struct tlv_msg *m, const uint8_t *buf, size_t len,
                                          struct tlv_msg_report *rep);

/*
 * gsm0808_msg_encode - append the BSSMAP message M: the type octet M->TYPE,
 * then the elements in the order of its definition, as tlv_msg_encode_run
 * writes them. Returns the bytes appended, or VELK_TLVP_ERR_UNKNOWN_MSG for
 * a type not defined, or an error of tlv_msg_encode_run; on an error nothing
 * is appended. M->DEF is not read: the type decides.
 */
VELK_EXPORT int gsm0808_msg_encode(struct msgb *msg, const struct tlv_msg *m);

/*
 * gsm0808_bssap_encode - as gsm0808_msg_encode, behind a BSSAP header
 * (0x00, the length of the rest). A message of more than 255 bytes gives
 * VELK_TLVP_ERR_UNENCODABLE. Nothing is appended on an error.
 */
VELK_EXPORT int gsm0808_bssap_encode(struct msgb *msg, const struct tlv_msg *m);

/*
 * gsm0808_msg_check - tlv_msg_check of the BSSMAP message M, parsed or built to
 * be encoded: against M->DEF when it is set or M was parsed (M->IE_TABLE
 * set), else against the definition of the type M->TYPE, so that a message
 * built to be encoded needs no DEF of its caller. Returns and fills *REP as
 * tlv_msg_check does.
 */
VELK_EXPORT int gsm0808_msg_check(const struct tlv_msg *m, struct tlv_msg_report *rep);

VELK_END_DECLS

#endif /* VELK_GSM_GSM0808_H */
