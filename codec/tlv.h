/* SPDX-License-Identifier: Apache-2.0 */
/*
 * TLV codec for GSM signalling messages.
 *
 * A GSM message is a run of information elements (IEs), each in one of a few
 * byte layouts. Offsets count from the first byte of the element; V is the
 * value, L its length in bytes.
 *
 *   LV          | L | V ... |                       tagless; L one byte
 *   TV          | T | V |                           one value byte
 *   FIXED       | T | V ... fixed_len bytes |       no length on the wire
 *   T           | T |                               tag only
 *   TLV         | T | L | V ... |                   L one byte, 0..255
 *   TLV16       | T | L | V ... 2*L bytes |         L counts 16-bit words
 *   TL16V       | T | Lhi | Llo | V ... |           L two bytes, high first
 *   T16LV       | Thi | Tlo | L | V ... |           16-bit tag
 *   TvLV        | T | 1 L(7 bits) | V ... |         bit 7 of byte 1 set: L < 128
 *               | T | 0 Lhi(7) | Llo | V ... |      bit 7 clear: L = Lhi:Llo
 *   vTvLV_GAN   | T | 0 L(7 bits) | V ... |         bit 7 of byte 1 clear: L < 128
 *               | T | 1 Lhi(7) | Llo | V ... |      bit 7 set: L = (Lhi & 0x7f):Llo
 *   SINGLE_TV   | T(4 bits) V(4 bits) |             one byte, tag in bits 7..4
 *
 * enum tlv_kind has a kind for each layout but three: LV is read only as the
 * tagless elements that may open a run (tlv_parse's LEAD_LV_TAG), and TLV16
 * and T16LV have element writers only, which the parser, the cursor and the
 * encoders do not read or write.
 *
 * Contents of this header:
 *
 *   Element kinds and tables   enum tlv_kind, struct tlv_def, struct
 *                              tlv_decoded, TLVP_VAL, TLVP_LEN, TLVP_PRESENT
 *   Error codes                VELK_TLVP_ERR_*, velk_tlvp_strerror()
 *   Element writers            lv_put, tlv_put, tlv16_put, tl16v_put,
 *                              t16lv_put, tvlv_put, tv_fixed_put (inline,
 *                              unchecked: the caller guarantees the room)
 *   Gross lengths              LV_GROSS_LEN, TLV_GROSS_LEN, TLV16_GROSS_LEN,
 *                              TL16V_GROSS_LEN, T16LV_GROSS_LEN, TVLV_GROSS_LEN
 *   Parser                     tlv_parse, tlv_parse2
 *   Wire-order cursor          struct tlv_cursor, struct tlv_element,
 *                              tlv_cursor_init, tlv_next (inline),
 *                              tlv_cursor_init_call, tlv_next_call,
 *                              tlv_kind_name; velk_tlv_layout (inline,
 *                              the element step they and tlv_parse share)
 *   Encoders (checked)         tlv_encode, tlv_encode_ordered, tlv_encode_one,
 *                              tlv_encoded_len
 *   Shift functions            velk_shift_lv, velk_shift_tlv,
 *                              velk_shift_v_fixed, velk_match_shift_tlv,
 *                              velk_match_shift_tv_fixed
 *
 * The header compiles as C11 and as C++. The inline writers need nothing from
 * the libraries; everything else is in libvelkgsm.
 */
#ifndef VELK_CODEC_TLV_H
#define VELK_CODEC_TLV_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "core/defs.h"

struct msgb;

VELK_BEGIN_DECLS

/* ------------------------------------------------------------------------
 * Element kinds and tables
 * ------------------------------------------------------------------------ */

/* The layout of an element, as a definition table gives it for a tag. */
enum tlv_kind {
	TLV_TYPE_NONE = 0,      /* tag not defined: the parser cannot read it */
	TLV_TYPE_FIXED = 1,     /* tag + fixed_len value bytes */
	TLV_TYPE_T = 2,         /* tag only, no value */
	TLV_TYPE_TV = 3,        /* tag + one value byte */
	TLV_TYPE_TLV = 4,       /* tag + one length byte + value */
	TLV_TYPE_TL16V = 5,     /* tag + two length bytes (high first) + value */
	TLV_TYPE_TvLV = 6,      /* tag + one or two length bytes + value */
	TLV_TYPE_SINGLE_TV = 7, /* one byte: tag in bits 7..4, value in 3..0 */
	TLV_TYPE_vTvLV_GAN = 8, /* tag + one or two length bytes (GAN) + value */
	TLV_TYPE_LV = 9,        /* tagless length byte + value: only the cursor
	                            reports it, for a leading LV element; in a
	                            definition table it defines nothing */
	/* The positional layouts of a message definition (codec/msg.h): the
	 * tagless elements at fixed places in a message. In a definition table
	 * they define nothing, as LV. */
	TLV_TYPE_V = 10,    /* value octets of a length the definition gives */
	TLV_TYPE_V_HI = 11, /* the high half (bits 8..5) of an octet */
	TLV_TYPE_V_LO = 12, /* the low half (bits 4..1) of an octet */
	TLV_TYPE_LV_E = 13, /* two length octets (high first) + value */
};

/*
 * One entry of a definition table.
 *
 * fixed_len is read only for TLV_TYPE_FIXED, where it is the number of value
 * bytes (0 to 255; 0 makes the element its tag byte alone). For every other
 * kind it is ignored.
 */
struct tlv_def_entry {
	enum tlv_kind type;
	uint8_t fixed_len;
};

/*
 * A definition table: how to read the element of each tag, indexed by tag.
 * An all-zero table defines no tag (every entry TLV_TYPE_NONE). A type value
 * outside enum tlv_kind is read as TLV_TYPE_NONE.
 *
 * TLV_TYPE_SINGLE_TV entries are looked up by the upper four bits of a byte:
 * an entry for tag t (0 to 15) defines the bytes 0xt0 to 0xtf, unless such a
 * byte has an entry of its own of another defined kind, which then wins.
 */
struct tlv_def {
	struct tlv_def_entry entry[256];
};

/*
 * One slot of a decoded table: the value of the element filed under a tag.
 * val points into the parsed buffer (no copy is made) and is null when the
 * tag is absent. For TLV_TYPE_T, len is 0 and val points at the tag byte;
 * for TLV_TYPE_SINGLE_TV, len is 1 and val points at the element byte itself,
 * whose lower four bits are the value. For every other kind val points at
 * the first value byte; with a value of length 0 that is the position just
 * behind the header, which may be one past the end of the parsed buffer and
 * must not be read.
 */
struct tlv_p_entry {
	uint16_t len;
	const uint8_t *val;
};

/* A decoded table: one slot per tag. */
struct tlv_decoded {
	struct tlv_p_entry lv[256];
};

/* The value pointer, the length and the presence of TAG in table X. */
#define TLVP_VAL(x, tag) ((x)->lv[tag].val)
#define TLVP_LEN(x, tag) ((x)->lv[tag].len)
#define TLVP_PRESENT(x, tag) (TLVP_VAL(x, tag) != NULL)

/* ------------------------------------------------------------------------
 * Error codes
 *
 * The parser, the cursor, the encoders and the shift functions return an
 * int: a count (elements parsed or read, bytes taken or appended) when
 * non-negative, one of these codes when negative. (The inline writers return
 * a position, the name functions a static text.)
 * ------------------------------------------------------------------------ */

/* The run ends before an element's header is complete: inside the tag or the
 * length field (or, for the shift functions, anywhere inside the element). */
#define VELK_TLVP_ERR_OFS_BEYOND_BUFFER (-1)
/* The header is complete but the value runs past the end of the run. */
#define VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER (-2)
/* The run holds a tag that the definition table does not define
 * (TLV_TYPE_NONE), so the length of its element, and everything behind it,
 * cannot be known. */
#define VELK_TLVP_ERR_UNKNOWN_TAG (-3)
/* The message buffer has too little room left for the encoded bytes. */
#define VELK_TLVP_ERR_NO_ROOM (-4)
/* A slot cannot be written in its layout: a value longer than the length
 * field carries (over 255 for TLV, over 65535 for TL16V, over 32767 for TvLV
 * and vTvLV_GAN), a FIXED slot whose length differs from fixed_len, a T slot
 * whose length is not 0, a TV or SINGLE_TV slot whose length is not 1, a
 * SINGLE_TV tag above 15, a SINGLE_TV value whose byte the same table reads
 * as another element (the byte has an entry of its own of another defined
 * kind, see struct tlv_def) or a slot of a tag that the table does not
 * define. */
#define VELK_TLVP_ERR_UNENCODABLE (-5)
/* An argument is out of range: a null table or buffer, a table count below 1,
 * a tag list with a null pointer and a non-zero count; also a result too
 * large for an int (a run of more than INT_MAX elements, an ordered encode of
 * more than INT_MAX bytes). */
#define VELK_TLVP_ERR_INVALID_ARG (-6)
/* A message header is malformed: a wrong protocol discriminator, or a
 * length field that disagrees with the bytes (see the protocol headers in
 * gsm/). */
#define VELK_TLVP_ERR_BAD_HEADER (-7)
/* A message type that the protocol does not define cannot be encoded. */
#define VELK_TLVP_ERR_UNKNOWN_MSG (-8)

/* velk_tlvp_strerror - a short text for the result code RC: one of the codes
 * above, "success" for any non-negative value, "unknown error" otherwise.
 * The text is static and must not be freed. */
VELK_EXPORT const char *velk_tlvp_strerror(int rc);

/* ------------------------------------------------------------------------
 * Gross lengths: total bytes of an element for a value of length x
 * (for TLV16, x counts 16-bit words). Plain integer arithmetic, no wrap:
 * the macros compute in the type of x promoted to at least int, and
 * TVLV_GROSS_LEN in 32 bits.
 * ------------------------------------------------------------------------ */

#define LV_GROSS_LEN(x) ((x) + 1)
#define TLV_GROSS_LEN(x) ((x) + 2)
#define TLV16_GROSS_LEN(x) (((x) + 1) * 2)
#define TL16V_GROSS_LEN(x) ((x) + 3)
#define T16LV_GROSS_LEN(x) ((x) + 3)

/* TVLV_GROSS_LEN - gross length of a TvLV element: x + 2 in the one-byte form
 * (x up to 127), x + 3 in the two-byte form. Argument and result are unsigned
 * 16-bit, as the lengths callers compare it with: the result is exact for
 * every x up to 65532, which covers every length a TvLV element can carry
 * (32767 at most, see tvlv_put); for 65533 to 65535 it wraps to 0 to 2. */
static inline uint16_t TVLV_GROSS_LEN(uint16_t x)
{
	return (uint16_t)(x > 127 ? x + 3 : x + 2);
}

/* ------------------------------------------------------------------------
 * Element writers
 *
 * Each writer lays one element at BUF and returns the position just behind
 * it (BUF plus the gross length), so calls chain. They are unchecked: the
 * caller guarantees room for the gross length at BUF and, unless a writer
 * says otherwise, LEN readable value bytes at VAL. They allocate nothing and
 * report no errors (tvlv_put excepted, see there). For checked encoding into
 * a message buffer use tlv_encode_one.
 * ------------------------------------------------------------------------ */

/* lv_put - length byte LEN, then LEN bytes from VAL. */
static inline uint8_t *lv_put(uint8_t *buf, uint8_t len, const uint8_t *val)
{
	*buf++ = len;
	if (len)
		memcpy(buf, val, len);
	return buf + len;
}

/* tlv_put - TAG, length byte LEN, then LEN value bytes: copied from VAL, or
 * zeros when VAL is null. With LEN 0, VAL is not read. */
static inline uint8_t *tlv_put(uint8_t *buf, uint8_t tag, uint8_t len, const uint8_t *val)
{
	*buf++ = tag;
	*buf++ = len;
	if (len) {
		if (val)
			memcpy(buf, val, len);
		else
			memset(buf, 0, len);
	}
	return buf + len;
}

/* tlv16_put - TAG, length byte LEN (in 16-bit words), then the 2 * LEN bytes
 * of VAL as they lie in memory (no byte-order conversion). */
static inline uint8_t *tlv16_put(uint8_t *buf, uint8_t tag, uint8_t len, const uint16_t *val)
{
	*buf++ = tag;
	*buf++ = len;
	if (len)
		memcpy(buf, val, (size_t)len * 2);
	return buf + (size_t)len * 2;
}

/* tl16v_put - TAG, LEN as two bytes (high first), then LEN bytes from VAL. */
static inline uint8_t *tl16v_put(uint8_t *buf, uint8_t tag, uint16_t len, const uint8_t *val)
{
	*buf++ = tag;
	*buf++ = (uint8_t)(len >> 8);
	*buf++ = (uint8_t)(len & 0xff);
	if (len)
		memcpy(buf, val, len);
	return buf + len;
}

/* t16lv_put - TAG as two bytes (high first), length byte LEN, then LEN bytes
 * from VAL. */
static inline uint8_t *t16lv_put(uint8_t *buf, uint16_t tag, uint8_t len, const uint8_t *val)
{
	*buf++ = (uint8_t)(tag >> 8);
	*buf++ = (uint8_t)(tag & 0xff);
	*buf++ = len;
	if (len)
		memcpy(buf, val, len);
	return buf + len;
}

/*
 * tvlv_put - a TvLV element: for LEN up to 127, TAG, 0x80 | LEN and the value;
 * for LEN 128 to 32767, the TL16V layout. In both forms a null VAL gives LEN
 * zero bytes, as for tlv_put. Returns BUF + TVLV_GROSS_LEN(LEN).
 *
 * A LEN of 32768 or more cannot be written: its high length byte would have
 * bit 7 set and a reader would take it for the one-byte form. For such a LEN
 * nothing is written and the result is null, so the fault shows at once
 * instead of as a message that reads back as other elements.
 */
static inline uint8_t *tvlv_put(uint8_t *buf, uint8_t tag, uint16_t len, const uint8_t *val)
{
	if (len > 127) {
		if (len > 0x7fff)
			return NULL;
		if (val)
			return tl16v_put(buf, tag, len, val);
		buf[0] = tag;
		buf[1] = (uint8_t)(len >> 8);
		buf[2] = (uint8_t)(len & 0xff);
		memset(buf + 3, 0, len);
		return buf + 3 + len;
	}
	uint8_t *ret = tlv_put(buf, tag, (uint8_t)len, val);
	buf[1] |= 0x80;
	return ret;
}

/* tv_fixed_put - TAG, then LEN bytes from VAL. LEN itself is not written: a
 * reader knows it beforehand (velk_match_shift_tv_fixed, TLV_TYPE_FIXED). */
static inline uint8_t *tv_fixed_put(uint8_t *buf, uint8_t tag, uint32_t len, const uint8_t *val)
{
	*buf++ = tag;
	if (len)
		memcpy(buf, val, len);
	return buf + len;
}

/* ------------------------------------------------------------------------
 * Parser
 * ------------------------------------------------------------------------ */

/*
 * tlv_parse - read the run BUF[0 .. BUF_LEN) into the decoded table DEC,
 * using the definition table DEF.
 *
 * DEC is emptied on entry, whatever it held. Each element is then filed under
 * its tag; when a tag repeats, the first occurrence stays in the slot and the
 * later ones are only counted. Slots point into BUF.
 *
 * When LEAD_LV_TAG is non-zero the run opens with a tagless LV element, filed
 * under LEAD_LV_TAG; when LEAD_LV_TAG2 is non-zero too, a second tagless LV
 * element follows it, filed under LEAD_LV_TAG2. (LEAD_LV_TAG2 is ignored when
 * LEAD_LV_TAG is 0.)
 *
 * Returns the number of elements in the run, repeats and leading LV elements
 * included (0 for an empty run), or:
 *   VELK_TLVP_ERR_OFS_BEYOND_BUFFER      an element's length field is cut
 *                                        (a leading LV element with its
 *                                        length byte missing included)
 *   VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER  an element's value is cut (also a TV
 *                                        or FIXED element, and a leading LV
 *                                        element whose length runs past the run)
 *   VELK_TLVP_ERR_UNKNOWN_TAG            a tag without definition was met
 *   VELK_TLVP_ERR_INVALID_ARG            DEC or DEF is null, or BUF is null
 *                                        with a non-zero BUF_LEN (DEC, when
 *                                        not null, is emptied all the same);
 *                                        or the run holds more than INT_MAX
 *                                        elements
 * On an error the slots of the elements before the fault keep what was filed
 * for them (so a caller can see how far the parse got), the faulty element is
 * not filed, and every other slot is empty.
 */
VELK_EXPORT int tlv_parse(struct tlv_decoded *dec, const struct tlv_def *def, const uint8_t *buf,
                          size_t buf_len, uint8_t lead_lv_tag, uint8_t lead_lv_tag2);

/*
 * tlv_parse2 - as tlv_parse, into the DEC_COUNT tables DEC[0 .. DEC_COUNT):
 * occurrence n of a tag is filed in table n - 1; occurrences beyond
 * DEC_COUNT are only counted. All DEC_COUNT tables are emptied on entry.
 * Returns what tlv_parse returns; a DEC_COUNT below 1 gives
 * VELK_TLVP_ERR_INVALID_ARG.
 */
VELK_EXPORT int tlv_parse2(struct tlv_decoded *dec, int dec_count, const struct tlv_def *def,
                           const uint8_t *buf, size_t buf_len, uint8_t lead_lv_tag,
                           uint8_t lead_lv_tag2);

/* ------------------------------------------------------------------------
 * Wire-order cursor
 *
 * The cursor reads a run element by element in the order of the wire, with
 * the same definition table, bounds rules, kinds, SINGLE_TV precedence,
 * leading LV elements and error codes as tlv_parse, and files nothing: there
 * is no table to clear and nothing is allocated. For every run and table,
 * tlv_parse returns the number of elements the cursor yields before its end,
 * or the error code the cursor stops with, and files the first occurrence of
 * each tag exactly as the cursor reports it.
 *
 * Where a message broke: tlv_parse reports only a code. To find the element
 * at fault, read the same bytes with the cursor: on an error tlv_next leaves
 * the cursor at the element that broke and reports its tag, kind and offset.
 * ------------------------------------------------------------------------ */

/* A cursor over the run BUF[0 .. LEN). Set it up with tlv_cursor_init; the
 * fields are readable, and POS is the offset of the next element to read
 * (after an error: of the element that broke). */
struct tlv_cursor {
	const struct tlv_def *def;
	const uint8_t *buf;
	size_t len;
	size_t pos;
	uint8_t lead[2];  /* tags of the leading LV elements, 0 for none */
	uint8_t lead_pos; /* how many leading LV elements have been read */
	/* TLV_TYPE_NONE (as tlv_cursor_init sets it): an undefined tag is an
	 * error. Another kind (set by the caller, for a protocol in which
	 * every element carries a length, such as TLV_TYPE_TvLV): an undefined
	 * tag is read in that layout and reported with UNKNOWN set. "Undefined"
	 * is what tlv_parse rejects with VELK_TLVP_ERR_UNKNOWN_TAG, so a byte
	 * that SINGLE_TV precedence makes an element stays one. Only the
	 * layouts that need no table entry serve: T, TV, TLV, TL16V, TvLV and
	 * vTvLV_GAN; any other value (FIXED, SINGLE_TV, LV, out of range)
	 * counts as TLV_TYPE_NONE. */
	enum tlv_kind unknown_as;
};

/* One element as the cursor reports it. TAG, LEN and VAL are what tlv_parse
 * files for the element (for SINGLE_TV the tag is the upper four bits, LEN 1
 * and VAL the element byte; for T, LEN 0 and VAL the tag byte; a leading LV
 * element has its lead tag and kind TLV_TYPE_LV). OFFSET is the offset of
 * the element's first byte in the run; HDR_LEN the bytes before the value
 * (0 for T and SINGLE_TV, 1 for LV, TV and FIXED, 2 or 3 for the others). */
struct tlv_element {
	uint8_t tag;
	enum tlv_kind kind;
	size_t offset;
	uint8_t hdr_len;
	uint16_t len;
	const uint8_t *val;
	uint8_t unknown; /* 1: the tag is undefined, read as CUR->UNKNOWN_AS */
};

/*
 * tlv_cursor_init - set CUR up to read BUF[0 .. BUF_LEN) with the definition
 * table DEF, the run opening with the leading LV elements LEAD_LV_TAG and
 * LEAD_LV_TAG2 as for tlv_parse. DEF and BUF are kept, not copied: they must
 * outlive the cursor. Returns 0, or VELK_TLVP_ERR_INVALID_ARG when CUR or
 * DEF is null or BUF is null with a non-zero BUF_LEN (CUR, when not null, is
 * then set to an empty run, on which tlv_next returns 0).
 *
 * tlv_next - read the element at the cursor into *EL and move the cursor
 * behind it. Returns 1 when an element was read; 0 at the end of the run
 * (*EL untouched, the cursor stays at the end, and further calls return 0
 * again); or the code tlv_parse gives for the same element
 * (VELK_TLVP_ERR_OFS_BEYOND_BUFFER, VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
 * VELK_TLVP_ERR_UNKNOWN_TAG). On an error the cursor does not move, so POS
 * is the offset of the element that broke, and *EL describes that element
 * as far as it can be read: TAG (the byte at the cursor, or the lead tag),
 * KIND (TLV_TYPE_NONE for an undefined tag; the layout it was read in
 * otherwise, UNKNOWN_AS with UNKNOWN set for an undefined tag read so),
 * OFFSET, with HDR_LEN and LEN 0 and VAL null; every further call returns
 * the same error. Null CUR or EL gives VELK_TLVP_ERR_INVALID_ARG and
 * changes nothing.
 *
 * Both are inline, below. tlv_cursor_init_call and tlv_next_call are the
 * same two functions as calls into the library, for callers that cannot
 * take an inline function (other languages, pointers to functions);
 * tlv_next_call changes only the cursor's POS and LEAD_POS.
 */
VELK_EXPORT int tlv_cursor_init_call(struct tlv_cursor *cur, const struct tlv_def *def,
                                     const uint8_t *buf, size_t buf_len, uint8_t lead_lv_tag,
                                     uint8_t lead_lv_tag2);
VELK_EXPORT int tlv_next_call(struct tlv_cursor *cur, struct tlv_element *el);

static inline int tlv_cursor_init(struct tlv_cursor *cur, const struct tlv_def *def,
                                  const uint8_t *buf, size_t buf_len, uint8_t lead_lv_tag,
                                  uint8_t lead_lv_tag2)
{
	if (!cur)
		return VELK_TLVP_ERR_INVALID_ARG;
	const int bad = !def || (!buf && buf_len);
	cur->def = def;
	cur->buf = bad ? NULL : buf;
	cur->len = bad ? 0 : buf_len;
	cur->pos = 0;
	/* As for tlv_parse: the second lead tag counts only behind a first. */
	cur->lead[0] = bad ? 0 : lead_lv_tag;
	cur->lead[1] = bad || !lead_lv_tag ? 0 : lead_lv_tag2;
	cur->lead_pos = 0;
	cur->unknown_as = TLV_TYPE_NONE;
	return bad ? VELK_TLVP_ERR_INVALID_ARG : 0;
}

/*
 * velk_tlv_layout - the element step that tlv_next, tlv_next_call and
 * tlv_parse share; not for callers, who read elements with tlv_next (its
 * arguments are not checked). For the element at P, LEFT (at least 1) bytes
 * before the end of the run, in layout KIND with FIXED_LEN (its entry's
 * fixed_len): returns 1 with *HDR and *LEN set as struct tlv_element gives
 * them and *END to the bytes from the value's start to the element's end
 * (LEN, but 1 for T, whose value is its tag byte); 0 for a kind without a layout of its own
 * (TLV_TYPE_NONE, SINGLE_TV, anything above vTvLV_GAN), which the caller
 * looks at further; or VELK_TLVP_ERR_OFS_BEYOND_BUFFER (the header is cut)
 * or VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER (the value is). The outputs are set
 * only with a size.
 *
 * The kinds are tested one after the other, commonest first: branches that
 * the CPU predicts, so that the next element's position need not wait for
 * the table. VELK_TLV_OPAQUE between the tests keeps compilers from merging
 * them into one jump through a table, which clang does otherwise and which
 * guesses worse on varied runs (bench/README.md: tlv_cursor).
 */
#if defined(__GNUC__) || defined(__clang__)
#define VELK_TLV_OPAQUE(x) __asm__("" : "+r"(x))
#define VELK_TLV_ALWAYS_INLINE __attribute__((always_inline))
#else
#define VELK_TLV_OPAQUE(x) ((void)0)
#define VELK_TLV_ALWAYS_INLINE
#endif

VELK_TLV_ALWAYS_INLINE static inline int velk_tlv_layout(unsigned kind, unsigned fixed_len,
                                                         const uint8_t *p, size_t left, size_t *hdr,
                                                         size_t *len, size_t *end)
{
	size_t h, l;
	if (kind == TLV_TYPE_TLV) {
		if (left < 2)
			return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
		h = 2;
		l = p[1];
	} else {
		VELK_TLV_OPAQUE(kind);
		if (kind == TLV_TYPE_TV) {
			h = 1;
			l = 1;
		} else {
			VELK_TLV_OPAQUE(kind);
			if (kind == TLV_TYPE_FIXED) {
				h = 1;
				l = fixed_len;
			} else {
				VELK_TLV_OPAQUE(kind);
				if (kind == TLV_TYPE_T) {
					*hdr = 0; /* the value is the tag byte */
					*len = 0;
					*end = 1;
					return 1;
				}
				VELK_TLV_OPAQUE(kind);
				if (kind != TLV_TYPE_TL16V && kind != TLV_TYPE_TvLV &&
				    kind != TLV_TYPE_vTvLV_GAN)
					return 0;
				if (left < 2)
					return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
				{
					/* TL16V: always two length bytes. TvLV and
					 * vTvLV_GAN: bit 7 of the first picks one or
					 * two, the length in the other 7 or 15 bits. */
					const unsigned b1 = p[1];
					const unsigned bit = b1 >> 7;
					const int two =
						kind == TLV_TYPE_TL16V ||
						bit == (unsigned)(kind == TLV_TYPE_vTvLV_GAN);
					const unsigned v1 = kind == TLV_TYPE_TL16V ? b1 : b1 & 0x7f;
					if (two) {
						if (left < 3)
							return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
						h = 3;
						l = (size_t)v1 << 8 | p[2];
					} else {
						h = 2;
						l = v1;
					}
				}
			}
		}
	}
	/* The header fits (LEFT >= H): the value is all that is left to test. */
	if (l > left - h)
		return VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER;
	*hdr = h;
	*len = l;
	*end = l;
	return 1;
}

/*
 * velk_tlv_step - the whole element step: what tlv_next, tlv_next_call,
 * tlv_parse and the message parse all read through, so that they agree by
 * construction; not for callers (its arguments are not checked: CUR and EL
 * not null, CUR set up as tlv_cursor_init sets it, DEF not null). LEADS 0
 * skips the leading LV elements, for a caller that reads them itself or
 * whose runs have none; UNKNOWN 0 reads UNKNOWN_AS as TLV_TYPE_NONE. Both
 * are constants where it is inlined, so their tests fold away.
 *
 * It is inline whole, with no call left in it: a loop over tlv_next then
 * holds no call, and the compiler keeps the cursor and the element in
 * registers that need no saving, so a short run costs little more than its
 * elements (bench/README.md: tlv_cursor, the step without a call). It is
 * inlined always: clang 14 otherwise keeps it out of line, a call per
 * element with the cursor in memory, twice the time. Kinds are read through
 * their bytes: a table may hold a value outside enum tlv_kind, which C++
 * must not load as the enum (the library checks that the enum is as wide as
 * unsigned).
 */
VELK_TLV_ALWAYS_INLINE static inline int velk_tlv_fault(struct tlv_element *el, int rc, uint8_t tag,
                                                        unsigned kind, size_t offset,
                                                        uint8_t unknown)
{
	el->tag = tag;
	el->kind = (enum tlv_kind)kind;
	el->offset = offset;
	el->hdr_len = 0;
	el->len = 0;
	el->val = NULL;
	el->unknown = unknown;
	return rc;
}

VELK_TLV_ALWAYS_INLINE static inline int velk_tlv_found(struct tlv_cursor *cur,
                                                        struct tlv_element *el, uint8_t tag,
                                                        unsigned kind, size_t pos, size_t hdr,
                                                        size_t len, size_t end, uint8_t unknown)
{
	/* The next position is the value's offset plus END: the value's offset
	 * is ready before the length byte is read, so only the last addition
	 * waits for it (bench/README.md: tlv_cursor/iii). */
	size_t at = pos + hdr;
	VELK_TLV_OPAQUE(at);
	el->tag = tag;
	el->kind = (enum tlv_kind)kind;
	el->offset = pos;
	el->hdr_len = (uint8_t)hdr;
	el->len = (uint16_t)len;
	el->val = cur->buf + at;
	el->unknown = unknown;
	cur->pos = at + end;
	return 1;
}

VELK_TLV_ALWAYS_INLINE static inline int
velk_tlv_step(struct tlv_cursor *cur, struct tlv_element *el, int leads, int unknown)
{
	const size_t pos = cur->pos;
	const uint8_t *p;
	const struct tlv_def_entry *d;
	unsigned kind;
	size_t hdr = 0, len = 0, end = 0; /* set with a 1 */
	int rc;
	/* The lead tags are tested one by one, never indexed by LEAD_POS: an
	 * array read at a variable index keeps the caller's cursor in memory. */
	if (leads &&
	    ((cur->lead_pos == 0 && cur->lead[0]) || (cur->lead_pos == 1 && cur->lead[1]))) {
		/* A tagless LV element, filed under its lead tag. POS never
		 * passes LEN through the step; a caller who moved it there
		 * finds the run ended. */
		const uint8_t tag = cur->lead_pos == 0 ? cur->lead[0] : cur->lead[1];
		if (pos >= cur->len)
			return velk_tlv_fault(el, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, tag, TLV_TYPE_LV,
			                      pos, 0);
		len = cur->buf[pos];
		if (len > cur->len - pos - 1)
			return velk_tlv_fault(el, VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER, tag,
			                      TLV_TYPE_LV, pos, 0);
		cur->lead_pos++;
		return velk_tlv_found(cur, el, tag, TLV_TYPE_LV, pos, 1, len, len, 0);
	}
	if (pos >= cur->len)
		return 0;
	p = cur->buf + pos;
	d = &cur->def->entry[p[0]];
	memcpy(&kind, &d->type, sizeof(kind));
	rc = velk_tlv_layout(kind, d->fixed_len, p, cur->len - pos, &hdr, &len, &end);
	if (rc > 0)
		return velk_tlv_found(cur, el, p[0], kind, pos, hdr, len, end, 0);
	if (rc < 0)
		return velk_tlv_fault(el, rc, p[0], kind, pos, 0);

	/* No layout of its own: a single-byte element if the entry of its
	 * upper four bits says so, else read in the layout for undefined tags,
	 * if the cursor has one (T, TV, TLV, TL16V, TvLV, vTvLV_GAN: the
	 * layouts that need no table entry; velk_tlv_layout reads no fixed_len
	 * for them). */
	memcpy(&kind, &cur->def->entry[p[0] >> 4].type, sizeof(kind));
	if (kind == TLV_TYPE_SINGLE_TV)
		return velk_tlv_found(cur, el, (uint8_t)(p[0] >> 4), TLV_TYPE_SINGLE_TV, pos, 0, 1,
		                      1, 0);
	kind = TLV_TYPE_NONE;
	if (unknown)
		memcpy(&kind, &cur->unknown_as, sizeof(kind));
	if (kind != TLV_TYPE_T && kind != TLV_TYPE_TV && kind != TLV_TYPE_TLV &&
	    kind != TLV_TYPE_TL16V && kind != TLV_TYPE_TvLV && kind != TLV_TYPE_vTvLV_GAN)
		return velk_tlv_fault(el, VELK_TLVP_ERR_UNKNOWN_TAG, p[0], TLV_TYPE_NONE, pos, 0);
	rc = velk_tlv_layout(kind, 0, p, cur->len - pos, &hdr, &len, &end);
	if (rc < 0)
		return velk_tlv_fault(el, rc, p[0], kind, pos, 1);
	return velk_tlv_found(cur, el, p[0], kind, pos, hdr, len, end, 1);
}

/* tlv_next, inline: the checks of its arguments, then the step. */
VELK_TLV_ALWAYS_INLINE static inline int tlv_next(struct tlv_cursor *cur, struct tlv_element *el)
{
	if (!cur || !el)
		return VELK_TLVP_ERR_INVALID_ARG;
	/* A cursor that failed tlv_cursor_init has an empty run and no table. */
	if (!cur->def)
		return 0;
	return velk_tlv_step(cur, el, 1, 1);
}

/* tlv_kind_name - a short name of the layout KIND ("TLV", "TV", "FIXED",
 * "T", "TL16V", "TvLV", "SINGLE_TV", "vTvLV_GAN", "LV", "NONE"), "?" for a
 * value outside enum tlv_kind. Never null; static text. */
VELK_EXPORT const char *tlv_kind_name(enum tlv_kind kind);

/* ------------------------------------------------------------------------
 * Encoders
 *
 * The encoders append to a message buffer. They measure first, check the
 * room, then write: on any error they append nothing and leave MSG as it was.
 * The decoded table is only read.
 * ------------------------------------------------------------------------ */

/*
 * tlv_encoded_len - the number of bytes that tlv_encode_one would append for
 * a value of LEN bytes under TAG, or VELK_TLVP_ERR_UNENCODABLE when the kind
 * that DEF gives TAG cannot carry LEN bytes (see the error code), or
 * VELK_TLVP_ERR_INVALID_ARG when DEF is null. The value itself is not known
 * here: for SINGLE_TV the count is 1 even for a value that the encoders
 * refuse because its byte reads as another element.
 */
VELK_EXPORT int tlv_encoded_len(const struct tlv_def *def, uint8_t tag, size_t len);

/*
 * tlv_encode_one - append one element: TAG with the LEN value bytes at VAL,
 * in the layout that DEF gives TAG. TvLV and vTvLV_GAN use the one-byte length
 * form up to 127 and the two-byte form above; SINGLE_TV (LEN 1) writes one
 * byte, TAG (0 to 15) in the upper four bits and the lower four bits of
 * VAL[0], and refuses as unencodable a byte to which DEF gives an entry of
 * its own of another defined kind (the parser would read it as that
 * element); TV takes LEN 1; T (LEN 0) writes the tag alone. Returns the bytes
 * appended, or VELK_TLVP_ERR_NO_ROOM, VELK_TLVP_ERR_UNENCODABLE or
 * VELK_TLVP_ERR_INVALID_ARG (MSG or DEF null, VAL null with a non-zero LEN);
 * then nothing is appended.
 */
VELK_EXPORT int tlv_encode_one(struct msgb *msg, const struct tlv_def *def, uint8_t tag, size_t len,
                               const uint8_t *val);

/*
 * tlv_encode - append every present slot of TP (val not null), in ascending
 * order of tags, each in the layout that DEF gives its tag. Returns the
 * bytes appended (0 when no slot is present), or an error of tlv_encode_one;
 * on an error nothing is appended.
 */
VELK_EXPORT int tlv_encode(struct msgb *msg, const struct tlv_def *def,
                           const struct tlv_decoded *tp);

/*
 * tlv_encode_ordered - append the present slots of the TAG_COUNT tags listed
 * in TAG_ORDER, in list order; a listed tag whose slot is absent is skipped,
 * and a tag listed twice is written twice. Returns as tlv_encode; when the
 * listed elements come to more than INT_MAX bytes, VELK_TLVP_ERR_INVALID_ARG.
 */
VELK_EXPORT int tlv_encode_ordered(struct msgb *msg, const struct tlv_def *def,
                                   const struct tlv_decoded *tp, const uint8_t *tag_order,
                                   unsigned int tag_count);

/* ------------------------------------------------------------------------
 * Shift functions
 *
 * Each takes one element off the front of the run described by the cursor
 * (*DATA, *DATA_LEN): *DATA points at the first unread byte, *DATA_LEN counts
 * the bytes left. On success the cursor moves past the element (*DATA grows
 * and *DATA_LEN shrinks by the gross length, which is the result), and the
 * outputs are written: *VALUE points at the value bytes inside the run,
 * *VALUE_LEN is the value length, *TAG the tag. Output addresses may be null.
 * When the run is empty or ends inside the element the result is -1
 * (VELK_TLVP_ERR_OFS_BEYOND_BUFFER), the whole run counts as consumed (*DATA
 * moves to its end, *DATA_LEN becomes 0) and the outputs are untouched.
 * A gross length too large for an int also gives -1, the same way.
 * DATA and DATA_LEN must not be null; *DATA must point at *DATA_LEN readable
 * bytes.
 * ------------------------------------------------------------------------ */

/* velk_shift_lv - take an LV element. Returns its gross length (value + 1). */
VELK_EXPORT int velk_shift_lv(const uint8_t **data, size_t *data_len, const uint8_t **value,
                              size_t *value_len);

/* velk_shift_tlv - take a TLV element whatever its tag, and report the tag in
 * *TAG. Returns its gross length (value + 2). */
VELK_EXPORT int velk_shift_tlv(const uint8_t **data, size_t *data_len, uint8_t *tag,
                               const uint8_t **value, size_t *value_len);

/* velk_shift_v_fixed - take LEN bare value bytes. Returns LEN; with LEN 0 it
 * succeeds with 0 even on an empty run (and *VALUE is set to *DATA). */
VELK_EXPORT int velk_shift_v_fixed(const uint8_t **data, size_t *data_len, size_t len,
                                   const uint8_t **value);

/* velk_match_shift_tlv - take a TLV element if its tag is TAG. Returns its
 * gross length; 0 when the run starts with another tag, with the cursor and
 * the outputs untouched; -1 on an empty or cut run as above. */
VELK_EXPORT int velk_match_shift_tlv(const uint8_t **data, size_t *data_len, uint8_t tag,
                                     const uint8_t **value, size_t *value_len);

/* velk_match_shift_tv_fixed - take a TV element of LEN value bytes if its tag
 * is TAG. Returns LEN + 1; 0 when the run starts with another tag, with the
 * cursor and *VALUE untouched; -1 on an empty or cut run as above. */
VELK_EXPORT int velk_match_shift_tv_fixed(const uint8_t **data, size_t *data_len, uint8_t tag,
                                          size_t len, const uint8_t **value);

VELK_END_DECLS

#endif /* VELK_CODEC_TLV_H */
