/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Shared pieces of the fuzz targets: reading the fuzzer's bytes, exactly
 * sized copies, the definition table an input describes, and a plain model
 * of the parser that the targets hold the library to.
 *
 * Input layout of the parse and round-trip targets (missing bytes read as 0):
 *
 *   byte 0      flags: bits 1..0 table mode (below), bit 2 lead LV element,
 *               bit 3 second lead LV element, bits 6..4 table count - 1
 *   byte 1, 2   lead_lv_tag, lead_lv_tag2 (used when their flag is set)
 *   byte 3, 4   fill kind (mod 16) and fill fixed_len
 *   byte 5      n, the number of table entries that follow (mod 32)
 *   3 * n       entries: tag, kind (mod 16), fixed_len
 *
 *   table mode 0  the GSM 08.08 table as it is
 *              1  every tag of the fill kind, then the entries
 *              2  the GSM 08.08 table, then the entries
 *              3  every tag undefined, then the entries
 *
 * Kinds 9 to 15 are outside enum tlv_kind and must read as undefined. The
 * target's own bytes follow; see each target.
 */
#ifndef VELK_FUZZ_HARNESS_H
#define VELK_FUZZ_HARNESS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "codec/tlv.h"
#include "core/panic.h"
#include "gsm/gsm0808.h"

namespace fuzz {

/* Reads the fuzzer's bytes from the front; past the end every byte is 0. */
class Reader
{
      public:
	Reader(const uint8_t *data, size_t size) : p_(data), left_(size)
	{
	}

	uint8_t byte()
	{
		if (!left_)
			return 0;
		left_--;
		return *p_++;
	}

	/* The bytes not read yet, taken whole. */
	const uint8_t *rest(size_t *len)
	{
		const uint8_t *r = p_;
		*len = left_;
		p_ += left_;
		left_ = 0;
		return r;
	}

      private:
	const uint8_t *p_;
	size_t left_;
};

/*
 * A copy of LEN bytes in a heap block of exactly LEN bytes, so that
 * AddressSanitizer reports a read of even one byte behind it. A zero-length
 * copy still has a valid, unreadable address.
 */
class ExactBuf
{
      public:
	ExactBuf(const uint8_t *src, size_t len) : mem_(new uint8_t[len]), len_(len)
	{
		if (len)
			std::memcpy(mem_.get(), src, len);
	}

	const uint8_t *data() const
	{
		return mem_.get();
	}

	size_t size() const
	{
		return len_;
	}

      private:
	std::unique_ptr<uint8_t[]> mem_;
	size_t len_;
};

/* The setting an input describes: table, lead tags, table count. */
struct Scenario {
	tlv_def def;
	uint8_t lead1; /* 0: no leading LV element */
	uint8_t lead2; /* 0: no second one (always 0 when lead1 is) */
	int dec_count; /* 1 to 8 */
};

/* Stores kind K (0 to 15) into E: values above TLV_TYPE_vTvLV_GAN lie in the
 * range of the enum's bits but name no kind. */
inline void set_kind(tlv_def_entry &e, unsigned k)
{
	e.type = static_cast<tlv_kind>(k & 15u);
}

inline Scenario read_scenario(Reader &in)
{
	Scenario s;
	const uint8_t flags = in.byte();
	const uint8_t l1 = in.byte();
	const uint8_t l2 = in.byte();
	const uint8_t fill_kind = in.byte();
	const uint8_t fill_len = in.byte();
	const unsigned n = in.byte() % 32u;

	s.lead1 = (flags & 4) ? l1 : 0;
	s.lead2 = (s.lead1 && (flags & 8)) ? l2 : 0;
	s.dec_count = 1 + ((flags >> 4) & 7);

	const unsigned mode = flags & 3u;
	if (mode == 0 || mode == 2) {
		s.def = *gsm0808_att_tlvdef();
	} else {
		for (auto &e : s.def.entry) {
			set_kind(e, mode == 1 ? fill_kind : 0u);
			e.fixed_len = mode == 1 ? fill_len : 0;
		}
	}
	for (unsigned i = 0; i < n; i++) {
		const uint8_t tag = in.byte();
		const uint8_t kind = in.byte();
		const uint8_t flen = in.byte();
		if (mode != 0) {
			set_kind(s.def.entry[tag], kind);
			s.def.entry[tag].fixed_len = flen;
		}
	}
	return s;
}

/* The kind of entry E as a number, read through its bytes (E may hold a
 * value outside the enumerators). */
inline unsigned kind_num(const tlv_def_entry &e)
{
	unsigned k;
	static_assert(sizeof(k) == sizeof(e.type));
	std::memcpy(&k, &e.type, sizeof(k));
	return k;
}

/* Where touch() leaves its byte sum, so that the reads cannot be optimised
 * away. */
inline volatile unsigned sink;

/* Reads every one of the LEN bytes at P. */
inline void touch(const uint8_t *p, size_t len)
{
	unsigned s = 0;
	for (size_t i = 0; i < len; i++)
		s += p[i];
	sink = sink + s;
}

/* ------------------------------------------------------------------------
 * The parser model: what tlv_parse and tlv_parse2 must give, written as
 * plainly as possible with offsets instead of pointers.
 * ------------------------------------------------------------------------ */

/* One element read at the front of a run, or an error code in rc. */
struct Element {
	int rc;       /* 0, or the error the element gives */
	uint8_t tag;  /* the tag it is filed under */
	size_t voff;  /* offset of val from the element's first byte */
	size_t len;   /* value length */
	size_t gross; /* bytes the element takes */
};

/* The element at the front of the LEFT bytes at P, read with DEF. */
inline Element model_element(const tlv_def &def, const uint8_t *p, size_t left)
{
	Element e{0, p[0], 0, 0, 0};
	size_t hdr = 0;
	switch (kind_num(def.entry[p[0]])) {
	case TLV_TYPE_T:
		e.gross = 1;
		return e;
	case TLV_TYPE_TV:
		hdr = 1;
		e.len = 1;
		break;
	case TLV_TYPE_FIXED:
		hdr = 1;
		e.len = def.entry[p[0]].fixed_len;
		break;
	case TLV_TYPE_TLV:
		if (left < 2)
			return Element{VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0, 0, 0, 0};
		hdr = 2;
		e.len = p[1];
		break;
	case TLV_TYPE_TL16V:
		if (left < 3)
			return Element{VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0, 0, 0, 0};
		hdr = 3;
		e.len = p[1] * 256u + p[2];
		break;
	case TLV_TYPE_TvLV:
		if (left < 2)
			return Element{VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0, 0, 0, 0};
		if (p[1] >= 0x80) {
			hdr = 2;
			e.len = p[1] - 0x80u;
		} else {
			if (left < 3)
				return Element{VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0, 0, 0, 0};
			hdr = 3;
			e.len = p[1] * 256u + p[2];
		}
		break;
	case TLV_TYPE_vTvLV_GAN:
		if (left < 2)
			return Element{VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0, 0, 0, 0};
		if (p[1] < 0x80) {
			hdr = 2;
			e.len = p[1];
		} else {
			if (left < 3)
				return Element{VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0, 0, 0, 0};
			hdr = 3;
			e.len = (p[1] - 0x80u) * 256u + p[2];
		}
		break;
	default:
		/* Undefined, out of range or SINGLE_TV itself: only the entry of
		 * the upper four bits can make it an element. */
		if (kind_num(def.entry[p[0] / 16]) != TLV_TYPE_SINGLE_TV)
			return Element{VELK_TLVP_ERR_UNKNOWN_TAG, 0, 0, 0, 0};
		e.tag = static_cast<uint8_t>(p[0] / 16);
		e.len = 1;
		e.gross = 1;
		return e;
	}
	if (hdr + e.len > left)
		return Element{VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER, 0, 0, 0, 0};
	e.voff = hdr;
	e.gross = hdr + e.len;
	return e;
}

/* What tlv_parse2 must leave in DEC (DEC_COUNT tables) and return. */
inline int model_parse(tlv_decoded *dec, int dec_count, const tlv_def &def, const uint8_t *buf,
                       size_t len, uint8_t lead1, uint8_t lead2)
{
	std::memset(dec, 0, sizeof(*dec) * static_cast<size_t>(dec_count));
	int seen[256] = {};
	int count = 0;
	size_t pos = 0;
	auto file = [&](uint8_t tag, size_t off, size_t vlen) {
		if (seen[tag] < dec_count) {
			dec[seen[tag]].lv[tag].val = buf + off;
			dec[seen[tag]].lv[tag].len = static_cast<uint16_t>(vlen);
			seen[tag]++;
		}
		count++;
	};

	const uint8_t leads[2] = {lead1, lead2};
	for (int i = 0; i < 2 && leads[i]; i++) {
		if (pos == len)
			return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
		const size_t l = buf[pos];
		if (l > len - pos - 1)
			return VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER;
		file(leads[i], pos + 1, l);
		pos += 1 + l;
	}
	while (pos < len) {
		const Element e = model_element(def, buf + pos, len - pos);
		if (e.rc)
			return e.rc;
		file(e.tag, pos + e.voff, e.len);
		pos += e.gross;
	}
	return count;
}

/* ------------------------------------------------------------------------
 * Tables the harness dirties before a call, so that a slot the library
 * forgets to empty shows.
 * ------------------------------------------------------------------------ */

/* Bytes that dirty slots point at: never part of a parsed buffer. */
inline uint8_t sentinel_bytes[4][256];

/* Fills the COUNT tables at DEC with sentinel slots of pattern WHICH (0-3). */
inline void dirty(tlv_decoded *dec, size_t count, unsigned which)
{
	for (size_t k = 0; k < count; k++) {
		for (unsigned t = 0; t < 256; t++) {
			dec[k].lv[t].val = &sentinel_bytes[which & 3][(t + k) & 0xff];
			dec[k].lv[t].len = static_cast<uint16_t>(0xdead + which * 0x1111 + k);
		}
	}
}

inline bool same_slot(const tlv_p_entry &a, const tlv_p_entry &b)
{
	return a.val == b.val && a.len == b.len;
}

/* Reports the first slot in which tables A and B differ and ends the run. */
inline void expect_same_tables(const tlv_decoded *a, const tlv_decoded *b, size_t count,
                               const char *what)
{
	if (std::memcmp(a, b, sizeof(*a) * count) == 0)
		return;
	for (size_t k = 0; k < count; k++) {
		for (unsigned t = 0; t < 256; t++) {
			if (same_slot(a[k].lv[t], b[k].lv[t]))
				continue;
			velk_panic(
				"%s: table %zu tag 0x%02x: val %p len %u against val %p len %u\n",
				what, k, t, static_cast<const void *>(a[k].lv[t].val),
				a[k].lv[t].len, static_cast<const void *>(b[k].lv[t].val),
				b[k].lv[t].len);
		}
	}
}

/* Is RC a result that a parse may give: a count or a documented error? */
inline bool parse_rc_documented(int rc)
{
	return rc >= 0 || rc == VELK_TLVP_ERR_OFS_BEYOND_BUFFER ||
	       rc == VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER || rc == VELK_TLVP_ERR_UNKNOWN_TAG;
}

/*
 * Checks one slot of a parse of BUF[0 .. LEN) on its own, without the model:
 * an absent slot is wholly empty; a present one lies inside the buffer
 * (compared as integers), its bytes can be read, and its length and the bytes
 * in front of it agree with the kind that DEF gives its tag, or with one of
 * the leading LV elements.
 */
inline void check_slot(const Scenario &s, const uint8_t *buf, size_t len, unsigned tag,
                       const tlv_p_entry &slot)
{
	if (!slot.val) {
		VELK_ASSERT(slot.len == 0);
		return;
	}
	const uintptr_t v = reinterpret_cast<uintptr_t>(slot.val);
	const uintptr_t b = reinterpret_cast<uintptr_t>(buf);
	VELK_ASSERT(v >= b);
	const size_t off = v - b;
	VELK_ASSERT(off <= len);
	VELK_ASSERT(slot.len <= len - off);
	touch(slot.val, slot.len);

	const size_t l = slot.len;
	const uint8_t *p = buf + off; /* inside the buffer or one past its end */

	/* A leading LV element: the first at offset 1, the second behind it. */
	if (s.lead1 && tag == s.lead1 && off == 1 && l == buf[0])
		return;
	if (s.lead2 && tag == s.lead2 && len > 0 && buf[0] < len - 1 && off == 2u + buf[0] &&
	    l == buf[1 + buf[0]])
		return;

	const tlv_def_entry &e = s.def.entry[tag];
	bool ok = false;
	switch (kind_num(e)) {
	case TLV_TYPE_T:
		ok = l == 0 && off < len && p[0] == tag;
		break;
	case TLV_TYPE_TV:
		ok = l == 1 && off >= 1 && p[-1] == tag;
		break;
	case TLV_TYPE_FIXED:
		ok = l == e.fixed_len && off >= 1 && p[-1] == tag;
		break;
	case TLV_TYPE_TLV:
		ok = off >= 2 && p[-1] == l && p[-2] == tag;
		break;
	case TLV_TYPE_TL16V:
		ok = off >= 3 && p[-2] * 256u + p[-1] == l && p[-3] == tag;
		break;
	case TLV_TYPE_TvLV:
		ok = (off >= 2 && p[-1] >= 0x80 && p[-1] - 0x80u == l && p[-2] == tag) ||
		     (off >= 3 && p[-2] < 0x80 && p[-2] * 256u + p[-1] == l && p[-3] == tag);
		break;
	case TLV_TYPE_vTvLV_GAN:
		ok = (off >= 2 && p[-1] < 0x80 && p[-1] == l && p[-2] == tag) ||
		     (off >= 3 && p[-2] >= 0x80 && (p[-2] - 0x80u) * 256u + p[-1] == l &&
		      p[-3] == tag);
		break;
	case TLV_TYPE_SINGLE_TV:
		/* The byte itself: its upper four bits are the tag, and its own
		 * entry does not make it another kind. */
		if (tag < 16 && l == 1 && off < len && p[0] / 16 == tag) {
			const unsigned own = kind_num(s.def.entry[p[0]]);
			ok = own == TLV_TYPE_SINGLE_TV || own == TLV_TYPE_NONE || own > 8;
		}
		break;
	default:
		break; /* an undefined tag is never filed */
	}
	if (!ok)
		velk_panic("slot of tag 0x%02x (kind %u) at offset %zu, len %zu, does not fit its "
		           "kind\n",
		           tag, kind_num(e), off, l);
}

} // namespace fuzz

#endif /* VELK_FUZZ_HARNESS_H */
