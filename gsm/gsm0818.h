/* SPDX-License-Identifier: Apache-2.0 */
/*
 * BSSGP, the Gb interface between BSS and SGSN (3GPP TS 48.018, formerly
 * GSM 08.18): the element table, element and PDU names, PDU definitions,
 * and whole-PDU parse, check and encode.
 *
 * A BSSGP PDU is the PDU type octet, then a run of elements from offset 1;
 * DL-UNITDATA and UL-UNITDATA carry two bare fields between the two, the
 * TLLI (current) and the QoS Profile, so their elements start at offset 8:
 *
 *   | type | elements ...                               every other PDU
 *   | type | TLLI (4) | QoS Profile (3) | elements ...   DL-, UL-UNITDATA
 *     0      1          5                 8
 *
 * Every element is TvLV: the tag, then a length of one octet with bit 7
 * set (0x80 | L, L up to 127) or of two octets with bit 7 of the first
 * clear (a 15-bit length, high part first), then the value. A receiver
 * takes both forms for any length; the encoders write the one-octet form up
 * to 127 and the two-octet form above. LLC-PDU is such an element too.
 *
 * Elements of later releases: since every element carries its length, an
 * element whose identifier the table does not define can be stepped over.
 * gsm0818_msg_parse keeps such an element an error, as the other protocols
 * do; gsm0818_msg_parse_opt with GSM0818_OPT_STEP_UNKNOWN reads it as TvLV
 * and reports it, never drops it: it is filed in M->IES (and M->REPEAT) like
 * any element, tlv_msg_check lists it among the unexpected elements with
 * its offset, and gsm0818_ie_known tells it from a known element that the
 * PDU type does not carry.
 *
 * Element identifiers, names and layouts, PDU types, names and element
 * lists each come from one list of rows (gsm0818_ies.def, gsm0818_msgs.def),
 * from which the constants below, the tables and the names are all built.
 */
#ifndef VELK_GSM_GSM0818_H
#define VELK_GSM_GSM0818_H

#include "codec/msg.h"
#include "codec/tlv.h"

struct msgb;

VELK_BEGIN_DECLS

/* The element identifiers: GSM0818_IE_<NAME>, e.g. GSM0818_IE_LLC_PDU. */
enum gsm0818_iei {
#define GSM0818_IE(iei, id, name, kind, fixed_len, min, max) GSM0818_IE_##id = iei,
#include "gsm/gsm0818_ies.def"
#undef GSM0818_IE
};

/* The PDU types: GSM0818_PDU_<NAME>, e.g. GSM0818_PDU_DL_UNITDATA. */
enum gsm0818_pdu_type {
#define GSM0818_PDU(type, id, ...) GSM0818_PDU_##id = type,
#include "gsm/gsm0818_msgs.def"
#undef GSM0818_PDU
};

/* Where the fields of DL-UNITDATA and UL-UNITDATA lie: TLLI (current) at
 * offset 1 (4 octets), QoS Profile at offset 5 (3 octets), the elements from
 * offset 8. Every other PDU has its elements from offset 1. */
#define GSM0818_UNITDATA_TLLI_OFFSET 1
#define GSM0818_UNITDATA_QOS_OFFSET 5
#define GSM0818_UNITDATA_IES_OFFSET 8

/* Option of gsm0818_msg_parse_opt: step over elements the table does not
 * define, reading them as TvLV, and report them (see the top of this
 * header). */
#define GSM0818_OPT_STEP_UNKNOWN 0x1u

/*
 * gsm0818_att_tlvdef - the definition table of the BSSGP information
 * elements, for tlv_parse, the cursor and the encoders. The table is static,
 * built at compile time; every call returns the same pointer. Identifiers
 * the table does not define are TLV_TYPE_NONE.
 */
VELK_EXPORT const struct tlv_def *gsm0818_att_tlvdef(void);

/* gsm0818_ie_name - the name of element IEI ("LLC-PDU"), or "unknown
 * element" for an identifier the table does not define. Never null; static
 * text. */
VELK_EXPORT const char *gsm0818_ie_name(uint8_t iei);

/* gsm0818_ie_known - 1 when the table defines element IEI, else 0 (an
 * element of a later release, or no element at all). */
VELK_EXPORT int gsm0818_ie_known(uint8_t iei);

/* gsm0818_msg_name - the name of PDU type TYPE ("DL-UNITDATA"), or "unknown
 * message" for a type not defined. Never null; static text. */
VELK_EXPORT const char *gsm0818_msg_name(uint8_t type);

/* gsm0818_msg_def - the definition of PDU type TYPE, or null for a type not
 * defined. Static; every call for a type returns the same pointer. */
VELK_EXPORT const struct tlv_msg_def *gsm0818_msg_def(uint8_t type);

/* gsm0818_msg_ies_offset - where the elements of a PDU of type TYPE start:
 * GSM0818_UNITDATA_IES_OFFSET for DL-UNITDATA and UL-UNITDATA, 1 for every
 * other type (an undefined one included). */
VELK_EXPORT size_t gsm0818_msg_ies_offset(uint8_t type);

/*
 * gsm0818_msg_parse_opt - parse the BSSGP PDU BUF[0 .. LEN): the PDU type
 * octet, for DL-UNITDATA and UL-UNITDATA the TLLI (current) and QoS Profile
 * fields, then the elements. Fills *M as tlv_msg_parse_run does: M->DATA is
 * BUF, M->IES_OFFSET where the elements start (so the fixed fields of a
 * UNITDATA PDU are M->DATA[1 .. 8)); an undefined type still has its
 * elements read from offset 1, with M->DEF null. OPTS is 0 or
 * GSM0818_OPT_STEP_UNKNOWN; with it, an element the table does not define is
 * read as TvLV and reported (see the top of this header), without it such
 * an element stops the parse with VELK_TLVP_ERR_UNKNOWN_TAG.
 *
 * Returns the number of elements, or an error code:
 *   VELK_TLVP_ERR_OFS_BEYOND_BUFFER  an empty PDU, or a UNITDATA PDU that
 *                                    ends inside its fixed fields (*M
 *                                    emptied but for DATA, LEN and
 *                                    ERR_OFFSET: 0, 1 or 5, the field that
 *                                    is cut); or an element's length cut
 *   the cursor's other errors        for a broken element (ERR_OFFSET,
 *                                    ERR_TAG, the elements before it kept)
 *   VELK_TLVP_ERR_INVALID_ARG        null M, null BUF with a non-zero LEN,
 *                                    or an option other than the above
 */
VELK_EXPORT int gsm0818_msg_parse_opt(struct tlv_msg *m, const uint8_t *buf, size_t len,
                                      unsigned opts);

/* gsm0818_msg_parse - gsm0818_msg_parse_opt with OPTS 0: an element the
 * table does not define is an error. */
VELK_EXPORT int gsm0818_msg_parse(struct tlv_msg *m, const uint8_t *buf, size_t len);

/*
 * gsm0818_msg_parse_check - gsm0818_msg_parse_opt of BUF[0 .. LEN) with
 * OPTS into *M and, when it succeeds, gsm0818_msg_check of M into *REP, in
 * one call (a PDU the parse finds conforming to its type is reported valid
 * without a pass of its own). Returns what the parse returns; *REP is
 * filled only when that is not an error, and left as it was otherwise.
 * Null REP gives VELK_TLVP_ERR_INVALID_ARG with *M untouched. M keeps
 * nothing of the verdict.
 */
VELK_EXPORT int gsm0818_msg_parse_check(struct tlv_msg *m, const uint8_t *buf, size_t len,
                                        unsigned opts, struct tlv_msg_report *rep);

/*
 * gsm0818_msg_encode - append the BSSGP PDU M: the type octet M->TYPE, for
 * DL-UNITDATA and UL-UNITDATA the 7 octets of TLLI (current) and QoS
 * Profile, then the elements in the order of its definition, as
 * tlv_msg_encode_run writes them. The fixed fields are taken from
 * M->DATA[1 .. 8), where a parsed PDU has them (a PDU built to be encoded
 * gives them to gsm0818_unitdata_encode instead). M->DEF is not read: the
 * type decides.
 *
 * Returns the bytes appended, or VELK_TLVP_ERR_UNKNOWN_MSG for a type not
 * defined, VELK_TLVP_ERR_INVALID_ARG for a null argument or a UNITDATA PDU
 * whose M->DATA is null or shorter than 8 octets, VELK_TLVP_ERR_NO_ROOM, or
 * an error of tlv_msg_encode_run (an element the table does not define, or
 * one the type does not carry, gives VELK_TLVP_ERR_UNENCODABLE); on an error
 * nothing is appended.
 */
VELK_EXPORT int gsm0818_msg_encode(struct msgb *msg, const struct tlv_msg *m);

/*
 * gsm0818_unitdata_encode - as gsm0818_msg_encode, for a DL-UNITDATA or
 * UL-UNITDATA PDU whose fixed fields the caller gives: TLLI (current, sent
 * high octet first) and the 3 octets of QOS (the QoS Profile). M->DATA is
 * not read. Returns what gsm0818_msg_encode returns; VELK_TLVP_ERR_INVALID_ARG
 * also for a type other than the two, or a null QOS. Nothing is appended on
 * an error.
 */
VELK_EXPORT int gsm0818_unitdata_encode(struct msgb *msg, const struct tlv_msg *m, uint32_t tlli,
                                        const uint8_t *qos);

/*
 * gsm0818_msg_check - tlv_msg_check of the BSSGP PDU M, parsed or built to
 * be encoded: against M->DEF when it is set or M was parsed (M->IE_TABLE
 * set), else against the definition of the type M->TYPE, so that a PDU
 * built to be encoded needs no DEF of its caller. Returns and fills *REP as
 * tlv_msg_check does.
 */
VELK_EXPORT int gsm0818_msg_check(const struct tlv_msg *m, struct tlv_msg_report *rep);

VELK_END_DECLS

#endif /* VELK_GSM_GSM0818_H */
