/* SPDX-License-Identifier: Apache-2.0 */
/*
 * DTAP, the layer-3 messages between the mobile station and the MSC that
 * cross the A interface (and Abis) transparently: mobility management (MM)
 * and call control (CC) of 3GPP TS 24.008, radio resource management (RR,
 * 44.018: on a dedicated channel, and the immediate assignments and system
 * information of the common channels and the SACCH), the short message
 * control protocol (SMS CP, 24.011). Element identities and names, message
 * definitions, header rules, whole-message parse, check and encode, the
 * BSSAP DTAP header, and the message inside a Layer 3 Information element.
 *
 * A DTAP message opens with a header (24.007):
 *
 *   | TI or skip indicator (bits 8..5) | protocol discriminator (4..1) |
 *   | TI extension |                      only when the TI value is 7
 *   | message type |                      MM, CC: bits 8..7 are N(SD)
 *   | positional elements ... | tagged elements ... | rest octets |
 *
 * CC and SMS carry a transaction identifier (TI flag in bit 8, TI value in
 * bits 7..5; value 7 announces an extension octet, bit 8 set, the TI value
 * in bits 7..1); MM and RR a skip indicator. MM and CC messages from the
 * mobile station carry the send sequence number N(SD) in bits 8..7 of the
 * type octet, which the type proper leaves clear.
 *
 * The positional elements (V, half octets, LV, LV-E) have no tag; each is
 * filed under a slot of its own (struct tlv_msg_ie) and found by its
 * identity with tlv_msg_find, or with gsm0408_find. The tagged elements are
 * filed under their IEI. The same IEI means different elements in different
 * messages: the identity of an element comes from the message's definition.
 *
 * On the A interface DTAP travels behind a three-octet BSSAP header:
 * discriminator 0x01 (DTAP), the DLCI, and the length of what follows.
 *
 *   | 0x01 | DLCI | L | DTAP message |     gsm0408_bssap_parse / _encode
 *                     | DTAP message |     gsm0408_msg_parse / _encode
 *
 * Everything comes from the rows of gsm0408_ies.def and gsm0408_msgs.def.
 */
#ifndef VELK_GSM_GSM0408_H
#define VELK_GSM_GSM0408_H

#include "codec/msg.h"
#include "codec/tlv.h"

struct msgb;

VELK_BEGIN_DECLS

/* The protocol discriminators with message definitions here. */
enum gsm0408_pd {
	GSM0408_PD_CC = 0x3,
	GSM0408_PD_MM = 0x5,
	GSM0408_PD_RR = 0x6,
	GSM0408_PD_SMS = 0x9,
};

/* The element identities: GSM0408_EI_<NAME>, e.g. GSM0408_EI_MOBILE_IDENTITY,
 * numbered from 1 (0 names no element). */
enum gsm0408_ei {
	GSM0408_EI_NONE = 0,
#define GSM0408_EI(id, ...) GSM0408_EI_##id,
#include "gsm/gsm0408_ies.def"
#undef GSM0408_EI
	GSM0408_EI_COUNT /* one above the last identity */
};

/* The message types: GSM0408_<PD>_<NAME>, e.g. GSM0408_MM_CM_SERVICE_REQUEST. */
enum gsm0408_msg_type {
#define GSM0408_MSG(pd, type, id, ...) GSM0408_##pd##_##id = type,
#include "gsm/gsm0408_msgs.def"
#undef GSM0408_MSG
};

/* The BSSAP discriminator of DTAP, and the BSSAP header's length. */
#define GSM0408_BSSAP_DISCR_DTAP 0x01
#define GSM0408_BSSAP_HDR_LEN 3

/* The header of a DTAP message. */
struct gsm0408_hdr {
	uint8_t pd; /* protocol discriminator, 0 to 15 */
	/* bits 8..5 of the first octet, as bits 3..0: the skip indicator,
	 * or the TI flag (bit 3) and TI value (bits 2..0) */
	uint8_t ti;
	uint8_t ti_ext; /* TI value 7: the TI of the extension octet, 0..127 */
	uint8_t nsd;    /* MM, CC: N(SD), bits 8..7 of the type octet, 0..3 */
	uint8_t type;   /* the message type, N(SD) clear */
	uint8_t len;    /* octets of the header: 2, or 3 with a TI extension */
};

/* gsm0408_has_ti - does protocol PD carry a transaction identifier (1) or
 * a skip indicator (0)? gsm0408_has_nsd - does it carry N(SD) in the type
 * octet? */
VELK_EXPORT int gsm0408_has_ti(uint8_t pd);
VELK_EXPORT int gsm0408_has_nsd(uint8_t pd);

/*
 * gsm0408_hdr_read - read the header of the DTAP message BUF[0 .. LEN) into
 * *H. Returns the header's length (H->LEN), or VELK_TLVP_ERR_OFS_BEYOND_BUFFER
 * when the message ends inside it, VELK_TLVP_ERR_BAD_HEADER for a TI
 * extension octet without its bit 8, VELK_TLVP_ERR_INVALID_ARG for null H,
 * or null BUF with a non-zero LEN; *H is untouched on an error.
 */
VELK_EXPORT int gsm0408_hdr_read(struct gsm0408_hdr *h, const uint8_t *buf, size_t len);

/* gsm0408_ei_name - the name of element identity IDENT ("Mobile Identity"),
 * or "unknown element". Never null; static text. */
VELK_EXPORT const char *gsm0408_ei_name(uint16_t ident);

/* gsm0408_msg_name - the name of message TYPE of protocol PD ("LOCATION
 * UPDATING REQUEST"), or "unknown message". Never null; static text. */
VELK_EXPORT const char *gsm0408_msg_name(uint8_t pd, uint8_t type);

/* gsm0408_msg_def - the definition of message TYPE of protocol PD, or null
 * for a message not defined. Static; every call returns the same pointer.
 * Its IE_TABLE is the table its tagged elements are read with. */
VELK_EXPORT const struct tlv_msg_def *gsm0408_msg_def(uint8_t pd, uint8_t type);

/* gsm0408_att_tlvdef - the element table of protocol PD: every tagged
 * element its messages carry, as most of them read it (a message whose
 * elements it reads otherwise has a table of its own, its definition's
 * IE_TABLE). Null for a protocol without definitions here. Static. */
VELK_EXPORT const struct tlv_def *gsm0408_att_tlvdef(uint8_t pd);

/* gsm0408_ie_ident - the identity of the element filed under IEI (its slot,
 * for a positional element) in message TYPE of protocol PD; for an IEI the
 * message does not list, the identity other messages of PD give it; 0 for
 * none. gsm0408_ie_name - its name, "unknown element" for none. */
VELK_EXPORT uint16_t gsm0408_ie_ident(uint8_t pd, uint8_t type, uint8_t iei);
VELK_EXPORT const char *gsm0408_ie_name(uint8_t pd, uint8_t type, uint8_t iei);

/*
 * gsm0408_msg_parse - parse the DTAP message BUF[0 .. LEN): its header,
 * then, for a defined message, its positional elements, its tagged run and
 * its rest octets. Fills *M as tlv_msg_parse_run does, M->TYPE the type
 * with N(SD) clear, M->IES_OFFSET behind the header. A message not defined here (another protocol,
 * an unknown type) has its header read and nothing else: M->DEF null, no
 * elements, and tlv_msg_check reports TLV_MSG_UNKNOWN_TYPE.
 * Returns the number of elements, or an error code: VELK_TLVP_ERR_OFS_
 * BEYOND_BUFFER for a message that ends inside its header (ERR_OFFSET the
 * field), VELK_TLVP_ERR_BAD_HEADER as gsm0408_hdr_read, the error of a
 * positional or tagged element (ERR_OFFSET, ERR_TAG its slot or IEI), or
 * VELK_TLVP_ERR_INVALID_ARG for null M, or null BUF with a non-zero LEN.
 */
VELK_EXPORT int gsm0408_msg_parse(struct tlv_msg *m, const uint8_t *buf, size_t len);

/*
 * gsm0408_bssap_parse - as gsm0408_msg_parse, for a DTAP message behind its
 * BSSAP header: BUF[0] the discriminator (0x01), BUF[1] the DLCI, BUF[2]
 * the length of the rest. M->DATA is BUF. Besides the codes of
 * gsm0408_msg_parse: VELK_TLVP_ERR_BAD_HEADER when the discriminator is not
 * 0x01 or the length octet does not equal LEN - 3 (ERR_OFFSET 0 or 2); a
 * header cut short gives VELK_TLVP_ERR_OFS_BEYOND_BUFFER.
 */
VELK_EXPORT int gsm0408_bssap_parse(struct tlv_msg *m, const uint8_t *buf, size_t len);

/*
 * gsm0408_msg_parse_check, gsm0408_bssap_parse_check - gsm0408_msg_parse
 * (gsm0408_bssap_parse) of BUF[0 .. LEN) into *M and, when it succeeds,
 * tlv_msg_check of M into *REP, in one call (a message the parse finds
 * conforming to its type is reported valid without a pass of its own).
 * Returns what the parse returns; *REP is filled only when that is not an
 * error, and left as it was otherwise. Null REP gives VELK_TLVP_ERR_INVALID_
 * ARG with *M untouched. M keeps nothing of the verdict.
 */
VELK_EXPORT int gsm0408_msg_parse_check(struct tlv_msg *m, const uint8_t *buf, size_t len,
                                        struct tlv_msg_report *rep);
VELK_EXPORT int gsm0408_bssap_parse_check(struct tlv_msg *m, const uint8_t *buf, size_t len,
                                          struct tlv_msg_report *rep);

/*
 * gsm0408_find - the slot of the element of identity IDENT in the parsed or
 * built message M (tlv_msg_find): null when M's definition lists no such
 * element; its VAL null when the element is absent.
 */
VELK_EXPORT const struct tlv_p_entry *gsm0408_find(const struct tlv_msg *m, uint16_t ident);

/*
 * gsm0408_msg_encode - append the DTAP message M of protocol H->PD: the
 * header from H (TI or skip indicator, the TI extension when the TI value is
 * 7 in a protocol with a TI, N(SD) in a protocol with one) and M->TYPE, then
 * the positional elements in order, then the tagged ones in the order of
 * the definition, then the rest octets. H->TYPE and H->LEN are not read.
 * Returns the bytes appended, or VELK_TLVP_ERR_UNKNOWN_MSG for a message not
 * defined, VELK_TLVP_ERR_INVALID_ARG for a null argument or a header field
 * out of range (TI above 15, TI extension above 127, N(SD) above 3, or
 * N(SD) not 0 in a protocol without it), or an error of tlv_msg_encode_run
 * (an absent positional element, or one of another length than its
 * listing, gives VELK_TLVP_ERR_UNENCODABLE); nothing is appended on an
 * error.
 */
VELK_EXPORT int gsm0408_msg_encode(struct msgb *msg, const struct gsm0408_hdr *h,
                                   const struct tlv_msg *m);

/* gsm0408_bssap_encode - as gsm0408_msg_encode, behind a BSSAP header
 * (0x01, DLCI, the length of the rest). A message of more than 255 bytes
 * gives VELK_TLVP_ERR_UNENCODABLE. Nothing is appended on an error. */
VELK_EXPORT int gsm0408_bssap_encode(struct msgb *msg, uint8_t dlci, const struct gsm0408_hdr *h,
                                     const struct tlv_msg *m);

/*
 * gsm0408_l3_parse - parse the DTAP message carried in element IEI of the
 * parsed message OUTER (BSSMAP Layer 3 Information, GSM0808_IE_LAYER_3_
 * INFORMATION; RSL L3 Information, GSM0858_IE_L3_INFORMATION) into *INNER,
 * as gsm0408_msg_parse does: INNER's offsets count from the element's
 * value. Returns what gsm0408_msg_parse returns, or VELK_TLVP_ERR_INVALID_ARG
 * for null INNER or OUTER, or an element OUTER does not hold (*INNER is then
 * emptied, when not null).
 */
VELK_EXPORT int gsm0408_l3_parse(struct tlv_msg *inner, const struct tlv_msg *outer, uint8_t iei);

/* gsm0408_l3_parse_check - gsm0408_l3_parse and, when it succeeds,
 * tlv_msg_check of INNER into *REP, as gsm0408_msg_parse_check: returns what
 * gsm0408_l3_parse returns, *REP filled only on success; null REP gives
 * VELK_TLVP_ERR_INVALID_ARG with *INNER untouched. */
VELK_EXPORT int gsm0408_l3_parse_check(struct tlv_msg *inner, const struct tlv_msg *outer,
                                       uint8_t iei, struct tlv_msg_report *rep);

VELK_END_DECLS

#endif /* VELK_GSM_GSM0408_H */
