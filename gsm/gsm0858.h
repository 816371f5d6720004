/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Abis RSL, the radio signalling link between BSC and BTS (3GPP TS 48.058,
 * formerly GSM 08.58): the element table, element and message names,
 * message definitions, and whole-message parse, check and encode.
 *
 * An RSL message is a two-octet header, then a run of elements from offset
 * 2 on:
 *
 *   | discriminator | type | elements ... |   gsm0858_msg_parse / _encode
 *     G G G G G G G T
 *
 * The discriminator names the message group in its upper seven bits
 * (GSM0858_MDISC_*) and carries the T bit in bit 0: set, the message is to
 * be (or was) passed transparently by the BTS. Bit 7 of the type octet is
 * reserved; a type with it set is not defined.
 *
 * Element codings to know: L3 Information (GSM0858_IE_L3_INFORMATION) is
 * TL16V, with a two-octet length (high octet first) unlike every other
 * element; Frame Number, L1 Information, Paging Load, Request Reference,
 * Starting Time and SMSCB Information are FIXED: a tag and a value of known
 * length (2, 2, 2, 3, 2 and 23 octets), no length octet. The others are TV
 * (one value octet) or TLV. An element the table does not define cannot be
 * stepped over (nothing says how long it is), so it stops the parse with
 * VELK_TLVP_ERR_UNKNOWN_TAG.
 *
 * Element identifiers, names and layouts, message types, names, groups and
 * element lists each come from one list of rows (gsm0858_ies.def,
 * gsm0858_msgs.def), from which the constants below, the tables and the
 * names are all built.
 */
#ifndef VELK_GSM_GSM0858_H
#define VELK_GSM_GSM0858_H

#include "codec/msg.h"
#include "codec/tlv.h"

struct msgb;

VELK_BEGIN_DECLS

/* The element identifiers: GSM0858_IE_<NAME>, e.g. GSM0858_IE_CHANNEL_NUMBER. */
enum gsm0858_iei {
#define GSM0858_IE(iei, id, name, kind, fixed_len, min, max) GSM0858_IE_##id = iei,
#include "gsm/gsm0858_ies.def"
#undef GSM0858_IE
};

/* The message types: GSM0858_MT_<NAME>, e.g. GSM0858_MT_CHANNEL_ACTIVATION. */
enum gsm0858_msg_type {
#define GSM0858_MSG(type, id, ...) GSM0858_MT_##id = type,
#include "gsm/gsm0858_msgs.def"
#undef GSM0858_MSG
};

/* The message discriminators of the message groups as the header octet
 * carries them: the group's seven-bit code shifted left by one (location
 * services, group code 0x16, is the octet 0x2c), T bit clear. */
enum gsm0858_mdisc {
	GSM0858_MDISC_RLL = 0x02,   /* radio link layer management */
	GSM0858_MDISC_DCHAN = 0x08, /* dedicated channel management */
	GSM0858_MDISC_CCHAN = 0x0c, /* common channel management */
	GSM0858_MDISC_TRX = 0x10,   /* TRX management */
	GSM0858_MDISC_LOC = 0x2c,   /* location services (group code 0x16) */
};

/* The T bit of the discriminator: the BTS passes the message transparently. */
#define GSM0858_MDISC_T_BIT 0x01

/* The header: discriminator and message type; the elements follow it. */
#define GSM0858_HDR_LEN 2

/*
 * gsm0858_att_tlvdef - the definition table of the RSL information
 * elements, for tlv_parse, the cursor and the encoders. The table is static,
 * built at compile time; every call returns the same pointer. Identifiers
 * the standard does not define are TLV_TYPE_NONE.
 */
VELK_EXPORT const struct tlv_def *gsm0858_att_tlvdef(void);

/* gsm0858_ie_name - the name of element IEI ("Channel Number"), or "unknown
 * element" for an identifier the table does not define. Never null; static
 * text. */
VELK_EXPORT const char *gsm0858_ie_name(uint8_t iei);

/* gsm0858_msg_name - the name of message type TYPE ("CHANNEL ACTIVATION"),
 * or "unknown message" for a type not defined. Never null; static text. */
VELK_EXPORT const char *gsm0858_msg_name(uint8_t type);

/* gsm0858_msg_def - the definition of message type TYPE, or null for a type
 * not defined. Static; every call for a type returns the same pointer. */
VELK_EXPORT const struct tlv_msg_def *gsm0858_msg_def(uint8_t type);

/* gsm0858_msg_group - the discriminator of the group of message type TYPE
 * (a GSM0858_MDISC_* value, T bit clear), or 0 for a type not defined. */
VELK_EXPORT uint8_t gsm0858_msg_group(uint8_t type);

/*
 * gsm0858_msg_parse - parse the RSL message BUF[0 .. LEN): discriminator,
 * message type, then the elements from offset 2. Fills *M as
 * tlv_msg_parse_run does: M->DATA is BUF, so M->DATA[0] is the
 * discriminator (with its T bit) and M->TYPE the type; M->IES_OFFSET is 2.
 * M->DEF is the type's definition when the type is defined in the group the
 * discriminator names, else null (the elements are read all the same, and
 * tlv_msg_check says TLV_MSG_UNKNOWN_TYPE).
 *
 * Returns the number of elements, or an error code, with *M emptied but for
 * DATA, LEN and ERR_OFFSET for a fault in the header:
 *   VELK_TLVP_ERR_OFS_BEYOND_BUFFER  an empty message (ERR_OFFSET 0), a
 *                                    discriminator without its type octet
 *                                    (ERR_OFFSET 1), or an element's length
 *                                    field cut
 *   VELK_TLVP_ERR_BAD_HEADER         the discriminator, T bit aside, is not
 *                                    one of GSM0858_MDISC_* (ERR_OFFSET 0;
 *                                    tested before the length)
 *   VELK_TLVP_ERR_UNKNOWN_TAG        an element the table does not define:
 *                                    RSL gives no way to step over it
 *   the cursor's other errors        for a broken element (ERR_OFFSET,
 *                                    ERR_TAG, the elements before it kept)
 *   VELK_TLVP_ERR_INVALID_ARG        null M, or null BUF with a non-zero LEN
 */
VELK_EXPORT int gsm0858_msg_parse(struct tlv_msg *m, const uint8_t *buf, size_t len);

/*
 * gsm0858_msg_parse_check - gsm0858_msg_parse of BUF[0 .. LEN) into *M and,
 * when it succeeds, gsm0858_msg_check of M into *REP, in one call (a
 * message the parse finds conforming to its type is reported valid without
 * a pass of its own). Returns what the parse returns; *REP is filled only
 * when that is not an error, and left as it was otherwise. Null REP gives
 * VELK_TLVP_ERR_INVALID_ARG with *M untouched. M keeps nothing of the
 * verdict.
 */
VELK_EXPORT int gsm0858_msg_parse_check(struct tlv_msg *m, const uint8_t *buf, size_t len,
                                        struct tlv_msg_report *rep);

/*
 * gsm0858_msg_encode - append the RSL message M: the discriminator, the type
 * octet M->TYPE, then the elements in the order of its definition, as
 * tlv_msg_encode_run writes them. DISCRIMINATOR 0 writes the discriminator
 * of the type's group with the T bit clear; any other value is written as
 * it is and must be that discriminator, with or without the T bit (to keep
 * the header of a parsed message, pass M->DATA[0]). M->DEF is not read: the
 * type decides.
 *
 * Returns the bytes appended, or VELK_TLVP_ERR_UNKNOWN_MSG for a type not
 * defined, VELK_TLVP_ERR_BAD_HEADER for a DISCRIMINATOR of another group,
 * VELK_TLVP_ERR_NO_ROOM, or an error of tlv_msg_encode_run (a null argument
 * gives VELK_TLVP_ERR_INVALID_ARG); on an error nothing is appended.
 */
VELK_EXPORT int gsm0858_msg_encode(struct msgb *msg, const struct tlv_msg *m,
                                   uint8_t discriminator);

/*
 * gsm0858_msg_check - tlv_msg_check of the RSL message M, parsed or built to
 * be encoded: against M->DEF when it is set or M was parsed (M->IE_TABLE
 * set), else against the definition of the type M->TYPE, so that a message
 * built to be encoded needs no DEF of its caller. Returns and fills *REP as
 * tlv_msg_check does.
 */
VELK_EXPORT int gsm0858_msg_check(const struct tlv_msg *m, struct tlv_msg_report *rep);

VELK_END_DECLS

#endif /* VELK_GSM_GSM0858_H */
