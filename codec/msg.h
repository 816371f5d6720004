/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Whole messages: a header, then a run of elements read with a definition
 * table, checked against the message type's definition.
 *
 * A message definition lists the elements a message type carries, in the
 * order the message carries them, each mandatory, optional or conditional.
 * An element listed twice occurs twice (a serving and a target cell, say):
 * the first occurrence is filed in the decoded table, the later ones in the
 * message's list of repeats, in wire order, so nothing of a message is lost.
 *
 * The protocol headers in gsm/ (gsm0808.h and the others) give each
 * protocol's tables and its parse and encode functions; this header holds
 * what they share: the structures and the check.
 *
 * Contents:
 *   Definitions     enum tlv_presence, struct tlv_msg_ie, struct tlv_msg_def
 *   Parsed message  struct tlv_msg, struct tlv_msg_repeat
 *   Check           struct tlv_msg_report, TLV_MSG_* results, tlv_msg_check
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

/* One element of a message definition. */
struct tlv_msg_ie {
	uint8_t iei;
	uint8_t presence; /* enum tlv_presence */
};

/* A message type: its code, its name and its elements in wire order. */
struct tlv_msg_def {
	uint8_t type;
	const char *name;
	const struct tlv_msg_ie *ies;
	uint8_t ie_count;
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
 * fill the slots of IES (and REPEAT for a doubled element).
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
	size_t ies_offset; /* where the element run starts in DATA */
	int ie_count;      /* elements in the run, repeats included */
	/* 1 when the parse found, from facts its protocol worked out for the
	 * type beforehand, that the message carries every mandatory element
	 * and nothing else: tlv_msg_check then answers TLV_MSG_VALID at once.
	 * Any other value (0 from the engine's own parse and in a message
	 * built to be encoded): the check works everything out. Set it to 0
	 * when changing the slots or repeats of a parsed message. */
	int conforms;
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
#define TLV_MSG_VALID 0        /* every mandatory element, nothing else */
#define TLV_MSG_UNKNOWN_TYPE 1 /* the protocol defines no such type */
#define TLV_MSG_MISSING_IE 2   /* a mandatory element is absent */
#define TLV_MSG_UNEXPECTED_IE                                                                      \
	3 /* an element the type does not carry, or
                                    carried more often than it allows */

/* The most missing and unexpected elements a report lists; more are
 * counted only. */
#define TLV_MSG_REPORT_MAX 32

struct tlv_msg_report {
	int result; /* a TLV_MSG_* result */
	/* mandatory elements absent, in the definition's order, one entry per
	 * absent listing (an element listed twice whose second occurrence is
	 * absent is listed once; with both absent, twice) */
	unsigned missing_count;
	uint8_t missing[TLV_MSG_REPORT_MAX];
	/* elements the type does not carry, or occurrences beyond what it
	 * carries, in wire order, with the offset of each from the message
	 * start (for a message built to be encoded, which has no wire order:
	 * its slots in order of tags with offset 0, then its repeats) */
	unsigned unexpected_count;
	struct {
		uint8_t iei;
		size_t offset;
	} unexpected[TLV_MSG_REPORT_MAX];
};

/*
 * tlv_msg_check - check the parsed message M against its definition M->DEF.
 * Fills *REP (always, when REP is not null) and returns REP->RESULT: the
 * first of TLV_MSG_UNKNOWN_TYPE (M->DEF null; nothing else is checked),
 * TLV_MSG_MISSING_IE, TLV_MSG_UNEXPECTED_IE that holds, else TLV_MSG_VALID.
 * Both lists are filled whatever the result, each up to its count (at most
 * TLV_MSG_REPORT_MAX entries; entries beyond are left as they were). The
 * order of the elements on the wire is not checked. M is only read; for a
 * parsed message the check relies on IE_COUNT, REPEAT_COUNT, REPEAT and
 * CONFORMS as the parse left them, and walks the run again (with
 * IE_TABLE) only to place unexpected elements. Null M or REP gives
 * VELK_TLVP_ERR_INVALID_ARG, with *REP untouched.
 */
VELK_EXPORT int tlv_msg_check(const struct tlv_msg *m, struct tlv_msg_report *rep);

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
 * DATA with a non-zero LEN, or IES_OFFSET beyond LEN.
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
 * listed once, its slot in M->IES when present; for the second listing of a
 * doubled element, the first repeat of that tag. Absent elements are
 * skipped (tlv_msg_check says whether the message is complete). Returns the
 * bytes appended, or VELK_TLVP_ERR_NO_ROOM, VELK_TLVP_ERR_UNENCODABLE (a
 * slot its layout cannot carry, or a present slot or repeat that MDEF does
 * not carry, which would otherwise be lost), VELK_TLVP_ERR_INVALID_ARG (a
 * null argument); on an error nothing is appended. M is only read.
 */
VELK_EXPORT int tlv_msg_encode_run(struct msgb *msg, const struct tlv_def *def,
                                   const struct tlv_msg_def *mdef, const struct tlv_msg *m);

VELK_END_DECLS

#endif /* VELK_CODEC_MSG_H */
