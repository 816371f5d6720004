/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Whole messages: a header, then a run of elements read with a definition
 * table, checked against the message type's definition.
 *
 * A message definition lists the elements a message type carries, in the
 * order the message carries them, each mandatory, optional or conditional.
 * An element listed more than once occurs as often (a serving and a target
 * cell, say), its k-th occurrence filling its k-th listing: the first is
 * filed in the decoded table, the later ones in the message's list of
 * repeats, in wire order, so nothing of a message is lost.
 *
 * The protocol headers in gsm/ (gsm0808.h and the others) give each
 * protocol's tables and its parse and encode functions; this header holds
 * what they share: the structures and the check.
 *
 * Contents:
 *   Definitions     enum tlv_presence, struct tlv_msg_ie, struct tlv_msg_def
 *   Parsed message  struct tlv_msg, struct tlv_msg_repeat
 *   Check           struct tlv_msg_report, struct tlv_msg_place, TLV_MSG_*
 *                   results, tlv_msg_check, tlv_msg_result_name
 *   Cursor          struct tlv_msg_cursor, tlv_msg_cursor_init, tlv_msg_next,
 *                   tlv_msg_find
 *   Engine          tlv_msg_parse_run, tlv_msg_parse_run_unknown,
 *                   tlv_msg_encode_run
 */
#ifndef VELK_CODEC_MSG_H
#define VELK_CODEC_MSG_H

#include <stddef.h>
#include <stdint.h>

#include "codec/tlv.h"
#include "core/defs.h"

struct msgb;

VELK_BEGIN_DECLS

/* ------------------------------------------------------------------------
 * Definitions
 * ------------------------------------------------------------------------ */

/* How a message type carries an element. A conditional element is checked
 * like an optional one: its condition lies outside the message. */
enum tlv_presence {
	TLV_PRES_M = 1, /* mandatory */
	TLV_PRES_O = 2, /* optional */
	TLV_PRES_C = 3, /* conditional */
};

/* The fields of the definitions below that a C++ caller may leave out of
 * an initializer (they are zero then); C zeroes them as it zeroes any
 * member left out. */
#ifdef __cplusplus
#define TLV_MSG_ZERO = 0
#else
#define TLV_MSG_ZERO
#endif

/*
 * One element of a message definition.
 *
 * A tagged element (KIND 0) is read from the message's run of tagged
 * elements, in the layout the element table gives its tag IEI.
 *
 * A positional element has no tag: it lies at a fixed place, and KIND gives
 * its layout (TLV_TYPE_V, TLV_TYPE_V_HI, TLV_TYPE_V_LO, TLV_TYPE_LV,
 * TLV_TYPE_LV_E); IEI is then the slot of the decoded table it is filed
 * under, one the element table leaves undefined. The positional elements
 * open the definition's list and are read in list order before the tagged
 * run: a V of LEN octets; a half octet, a V_LO directly followed by a V_HI
 * sharing one octet (either alone takes an octet of its own, the other half
 * spare); an LV or LV_E with its length. One positional listing may close
 * the list instead: a TLV_TYPE_V of LEN 0, the rest octets, which takes
 * every octet from the first one the element table does not define to the
 * end of the message (filed only when there is one).
 *
 * A half octet is filed as its whole octet (LEN 1, VAL the octet); its value
 * is the half the listing names, and an encoder takes that half of VAL[0].
 *
 * IDENT, when not 0, is the protocol's identity of the element, for names
 * and values where the same tag means different elements in different
 * messages. MIN_LEN and MAX_LEN bound the value length the standard allows
 * (MIN_LEN 0: no least length; MAX_LEN 0: no greatest one beyond the
 * layout's), which tlv_msg_check holds every value of the listing to.
 *
 * ROLE, when not null, names what the element is in this message, in
 * lower case: which of the two occurrences of a doubled element the listing
 * is ("serving" and "target" for the Cell Identifiers of a BSSMAP HANDOVER
 * REQUEST), or which of its kinds the message means ("used", "chosen" for
 * a Speech Version). Static text.
 */
struct tlv_msg_ie {
	uint8_t iei;
	uint8_t presence;          /* enum tlv_presence */
	uint8_t kind TLV_MSG_ZERO; /* 0, or a positional layout (enum tlv_kind) */
	uint8_t len TLV_MSG_ZERO;  /* TLV_TYPE_V: value octets */
	uint16_t ident TLV_MSG_ZERO;
	uint16_t min_len TLV_MSG_ZERO;
	uint16_t max_len TLV_MSG_ZERO;
	const char *role TLV_MSG_ZERO;
};

/* A message type: its code, its name and its elements in wire order, and
 * the element table its tagged run is read with (null: the table the
 * protocol reads every message with). */
struct tlv_msg_def {
	uint8_t type;
	const char *name;
	const struct tlv_msg_ie *ies;
	uint8_t ie_count;
	const struct tlv_def *ie_table TLV_MSG_ZERO;
};

/* ------------------------------------------------------------------------
 * Parsed message
 * ------------------------------------------------------------------------ */

/* The most later occurrences (repeats) a parsed message keeps; any more are
 * counted only. */
#define TLV_MSG_MAX_REPEATS 8

/* A later occurrence of a tag: what tlv_element gives for it. */
struct tlv_msg_repeat {
	uint8_t tag;
	uint16_t len;
	const uint8_t *val;
	size_t offset; /* of the element's first byte, from the message start */
};

/*
 * A parsed message. Everything points into the parsed bytes. IES holds the
 * first occurrence of each tag, as tlv_parse files it; REPEAT the first
 * TLV_MSG_MAX_REPEATS later occurrences in wire order, REPEAT_COUNT counts
 * them all (the entries of REPEAT beyond the count are left as they were).
 * DEF is the type's definition, null for a type the protocol does not
 * define. A message to be encoded is built the same way: zero it, set TYPE,
 * fill the slots of IES (and REPEAT for an element listed more than once).
 */
struct tlv_msg {
	uint8_t type;
	const struct tlv_msg_def *def;
	/* the element table the run was read with (set by the parse, which
	 * tlv_msg_check needs to find the offsets of unexpected elements);
	 * null in a message built to be encoded */
	const struct tlv_def *ie_table;
	/* how the parse read a tag the table does not define: TLV_TYPE_NONE
	 * (an error, and in a message built to be encoded), or the layout
	 * given to tlv_msg_parse_run_unknown, in which tlv_msg_check reads the
	 * run again */
	enum tlv_kind unknown_as;
	const uint8_t *data; /* the message: header and element run */
	size_t len;
	size_t ies_offset; /* where the elements start in DATA */
	size_t run_offset; /* where the tagged run starts: IES_OFFSET, or
	                      behind the positional elements */
	int ie_count;      /* elements in the run, repeats included */
	size_t err_offset; /* after a failed parse: offset in DATA of the
	                        element (or header field) that broke */
	uint8_t err_tag;   /* and its tag (0 for a header field) */
	struct tlv_decoded ies;
	unsigned repeat_count;
	struct tlv_msg_repeat repeat[TLV_MSG_MAX_REPEATS];
};

/* ------------------------------------------------------------------------
 * Check
 * ------------------------------------------------------------------------ */

/* Results of tlv_msg_check, in the order they win. */
#define TLV_MSG_VALID 0         /* every mandatory element, nothing else */
#define TLV_MSG_UNKNOWN_TYPE 1  /* the protocol defines no such type */
#define TLV_MSG_MISSING_IE 2    /* a mandatory element is absent */
#define TLV_MSG_UNEXPECTED_IE 3 /* an element the type does not carry */
#define TLV_MSG_REPEATED_IE                                                                        \
	4 /* an element carried more often than the
                                   type allows */
#define TLV_MSG_BAD_LENGTH                                                                         \
	5 /* a value longer or shorter than its
                                   element allows */

/* The most entries each list of a report holds; more are counted only. */
#define TLV_MSG_REPORT_MAX 32

/* An element of a message as a report lists it: its identifier, the length
 * of its value and the offset of its first byte from the message start. */
struct tlv_msg_place {
	uint8_t iei;
	uint16_t len;
	size_t offset;
};

/*
 * What tlv_msg_check found. Every list holds its entries in wire order up to
 * its count (at most TLV_MSG_REPORT_MAX of them; entries beyond the count
 * are left as they were). A message built to be encoded has no wire order:
 * its elements are taken in order of tags, first occurrences before
 * repeats, each with offset 0 but a repeat, which has the offset its entry
 * gives.
 */
struct tlv_msg_report {
	int result; /* a TLV_MSG_* result */
	/* mandatory elements absent, in the definition's order, one entry per
	 * absent listing (an element listed twice whose second occurrence is
	 * absent is listed once; with both absent, twice) */
	unsigned missing_count;
	uint8_t missing[TLV_MSG_REPORT_MAX];
	/* every element the definition does not take: elements the type does
	 * not carry, and the occurrences that REPEATED lists as well */
	unsigned unexpected_count;
	struct tlv_msg_place unexpected[TLV_MSG_REPORT_MAX];
	/* of those, the occurrences of an element beyond those the type
	 * carries (the third Cell Identifier of a HANDOVER REQUEST, the second
	 * Cause of a CLEAR COMMAND), and a repeat of a tag whose first
	 * occurrence the message lacks, which would be read back as the
	 * first; the result is TLV_MSG_UNEXPECTED_IE when UNEXPECTED holds
	 * more than these, else TLV_MSG_REPEATED_IE */
	unsigned repeated_count;
	struct tlv_msg_place repeated[TLV_MSG_REPORT_MAX];
	/* values outside the lengths their listing allows (tlv_msg_ie.min_len
	 * and max_len), and positional values their layout cannot carry (a V
	 * of another length than its listing's, a half octet not of one octet,
	 * an LV over 255 octets: only a message built or changed by hand holds
	 * them, and its encoder refuses them) */
	unsigned bad_length_count;
	struct tlv_msg_place bad_length[TLV_MSG_REPORT_MAX];
	/* elements that come before one the definition lists ahead of them:
	 * each is listed where it is met. The order does not decide the
	 * result (receivers in the field take elements out of order; a caller
	 * who requires the order tests MISPLACED_COUNT). Always 0 for a
	 * message built to be encoded, which the encoder writes in order. */
	unsigned misplaced_count;
	struct tlv_msg_place misplaced[TLV_MSG_REPORT_MAX];
	/* repeats a message built to be encoded counts in REPEAT_COUNT but
	 * does not keep (more than TLV_MSG_MAX_REPEATS): they cannot be seen,
	 * nor encoded, and make the result TLV_MSG_REPEATED_IE at least */
	unsigned repeats_unseen;
};

/*
 * tlv_msg_check - check the message M against its definition M->DEF.
 * Fills *REP (always, when REP is not null) and returns REP->RESULT: the
 * first of TLV_MSG_UNKNOWN_TYPE (M->DEF null; nothing else is checked),
 * TLV_MSG_MISSING_IE, TLV_MSG_UNEXPECTED_IE, TLV_MSG_REPEATED_IE,
 * TLV_MSG_BAD_LENGTH that holds, else TLV_MSG_VALID. Every list is filled
 * whatever the result. M is only read.
 *
 * The message is what its slots and repeats hold, as the encoder would
 * write it: a parsed message is checked on its bytes (with IE_TABLE and
 * UNKNOWN_AS, read as the parse reads them), which give the wire order and
 * the offsets, as long as its slots and repeats are those the bytes give;
 * one changed after the parse, or built to be encoded, is checked on its
 * slots and repeats. The check keeps nothing between calls: whatever was
 * done to M since its parse, the result is that of M as it now is. (The
 * protocols' parse-and-check functions, gsm0808_msg_parse_check and the
 * others, give the same report with a parse's facts at hand.)
 * A message built to be encoded needs its DEF: the protocol's check
 * (gsm0808_msg_check and the others) finds it from the type. Null M or REP
 * gives VELK_TLVP_ERR_INVALID_ARG, with *REP untouched.
 */
VELK_EXPORT int tlv_msg_check(const struct tlv_msg *m, struct tlv_msg_report *rep);

/* tlv_msg_result_name - a short text for the tlv_msg_check result RESULT
 * ("valid", "mandatory element missing", ...), or "unknown result" for any
 * other value. Never null; static text. */
VELK_EXPORT const char *tlv_msg_result_name(int result);

/* ------------------------------------------------------------------------
 * Cursor over a parsed message
 * ------------------------------------------------------------------------ */

/* Every element of a parsed message in wire order: its positional elements,
 * its tagged run, its rest octets. Set it up with tlv_msg_cursor_init; the
 * fields are the cursor's own. */
struct tlv_msg_cursor {
	const struct tlv_msg *m;
	struct tlv_cursor run; /* over the whole message, from its tagged run */
	unsigned next;         /* the positional listing to read next */
	size_t at;             /* and where it lies */
	uint8_t phase;         /* 0 positional, 1 tagged, 2 done */
};

/*
 * tlv_msg_cursor_init - set CUR up to read the message M that a protocol's
 * parse (or tlv_msg_parse_run) filled: its bytes, its definition and the
 * table and unknown-tag layout the parse read it with. M is kept, not
 * copied. Offsets are from the start of M->DATA, as in the parsed message.
 * Returns 0, or VELK_TLVP_ERR_INVALID_ARG for null CUR or M, or an M
 * without bytes and table (one built to be encoded): CUR, when not null, is
 * then an empty run on which tlv_msg_next returns 0.
 *
 * tlv_msg_next - read the next element into *EL, as tlv_next does: 1, 0 at
 * the end, or the error the parse stopped with at the same element, with
 * *EL as tlv_next leaves it (a positional element has its slot as TAG and
 * its layout as KIND; the rest octets are a TLV_TYPE_V). Null CUR or EL
 * gives VELK_TLVP_ERR_INVALID_ARG and changes nothing.
 */
VELK_EXPORT int tlv_msg_cursor_init(struct tlv_msg_cursor *cur, const struct tlv_msg *m);
VELK_EXPORT int tlv_msg_next(struct tlv_msg_cursor *cur, struct tlv_element *el);

/*
 * tlv_msg_find - the slot of the element of identity IDENT (struct
 * tlv_msg_ie) in the message M, as its definition M->DEF lists it: the
 * entry of M->IES, whose VAL is null when the element is absent. Null when
 * M or M->DEF is null, IDENT is 0 or the definition lists no such element. For an
 * element listed more than once, the first listing's slot.
 */
VELK_EXPORT const struct tlv_p_entry *tlv_msg_find(const struct tlv_msg *m, uint16_t ident);

/* ------------------------------------------------------------------------
 * Engine: what each protocol's parse and encode functions are built on
 * ------------------------------------------------------------------------ */

/*
 * tlv_msg_parse_run - read the message DATA[0 .. LEN) whose header of
 * IES_OFFSET bytes the caller has read, and whose type is TYPE with the
 * definition MDEF (null for an undefined type): empties *M (all but the
 * entries of REPEAT beyond those the run fills), sets TYPE, DEF,
 * DATA, LEN and IES_OFFSET, then reads the element run from IES_OFFSET with
 * the definition table DEF into IES and REPEAT. Returns the number of
 * elements (also in M->IE_COUNT), or the error code of the cursor, with
 * ERR_OFFSET and ERR_TAG set to the element that broke and the elements
 * before it kept in M; VELK_TLVP_ERR_INVALID_ARG for null M or DEF, null
 * DATA with a non-zero LEN, or IES_OFFSET beyond LEN (*M emptied), and for
 * a run of more elements than an int counts (more than INT_MAX, which takes
 * a run of over 2 GiB), with *M emptied but for TYPE, DATA, LEN and
 * IES_OFFSET: no element is kept, so nothing counts wrong.
 */
VELK_EXPORT int tlv_msg_parse_run(struct tlv_msg *m, const struct tlv_def *def,
                                  const struct tlv_msg_def *mdef, uint8_t type, const uint8_t *data,
                                  size_t len, size_t ies_offset);

/*
 * tlv_msg_parse_run_unknown - as tlv_msg_parse_run, for a protocol in which
 * every element carries its length: a tag that DEF does not define is read
 * in the layout UNKNOWN_AS (as tlv_cursor.unknown_as reads it) and filed
 * like any element, in IES or REPEAT, instead of stopping the parse; M->
 * UNKNOWN_AS keeps the layout, and tlv_msg_check lists such elements as
 * unexpected (no definition carries them). UNKNOWN_AS TLV_TYPE_NONE is
 * tlv_msg_parse_run. Besides its results: VELK_TLVP_ERR_INVALID_ARG for an
 * UNKNOWN_AS that does not give the element's length (anything but
 * TLV_TYPE_NONE, T, TV, TLV, TL16V, TvLV and vTvLV_GAN), with *M emptied.
 */
VELK_EXPORT int tlv_msg_parse_run_unknown(struct tlv_msg *m, const struct tlv_def *def,
                                          const struct tlv_msg_def *mdef, uint8_t type,
                                          const uint8_t *data, size_t len, size_t ies_offset,
                                          enum tlv_kind unknown_as);

/*
 * tlv_msg_encode_run - append the elements of M in the order of the message
 * definition MDEF, each in the layout the table DEF gives it: for an element
 * listed once, its slot in M->IES when present; for the listing K (from 0)
 * of an element listed more than once, the K-th repeat of that tag, in the
 * order of M->REPEAT (its first listing takes the slot). Absent elements are
 * skipped (tlv_msg_check says whether the message is complete). Returns the
 * bytes appended, or VELK_TLVP_ERR_NO_ROOM, VELK_TLVP_ERR_UNENCODABLE (a
 * slot its layout cannot carry, a present slot or repeat that MDEF does
 * not carry, which would otherwise be lost, or a repeat of a tag whose slot
 * is empty, which would be read back as the first occurrence: the target
 * cell of a HANDOVER REQUEST as its serving cell), VELK_TLVP_ERR_INVALID_ARG (a
 * null argument); on an error nothing is appended. M is only read.
 */
VELK_EXPORT int tlv_msg_encode_run(struct msgb *msg, const struct tlv_def *def,
                                   const struct tlv_msg_def *mdef, const struct tlv_msg *m);

VELK_END_DECLS

#endif /* VELK_CODEC_MSG_H */
