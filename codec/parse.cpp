// SPDX-License-Identifier: Apache-2.0
// tlv_parse and tlv_parse2: the tables emptied with the clear picked for the
// CPU, then one walk over the run that files each element under its tag.

#include <climits>
#include <cstdint>

#include "codec/tlv.h"
#include "codec/tlv_internal.h"

using velk::clear_tables;
using velk::hdr_fits;
using velk::kind_of;
using velk::value_fits;

// The clear of the machine (clear_internal.h), picked when the library is
// loaded; a call made before that (from another library's constructor) picks
// it itself.
namespace {

void clear_first(void *p, size_t n)
{
	const velk::clear_fn f = velk::clear_pick();
	velk::clear_picked.store(f, std::memory_order_relaxed);
	f(p, n);
}

[[gnu::constructor]] void clear_at_load()
{
	velk::clear_picked.store(velk::clear_pick(), std::memory_order_relaxed);
}

} // namespace

std::atomic<velk::clear_fn> velk::clear_picked{clear_first};

namespace {

// Where the occurrences of each tag go. A slot's val is set when the slot is
// filed and is never null afterwards, so the slot itself tells whether the
// tag was met before.
struct one_table {
	tlv_decoded *dec;

	void file(uint8_t tag, const uint8_t *val, size_t len)
	{
		tlv_p_entry &e = dec->lv[tag];
		if (!e.val) {
			e.val = val;
			e.len = static_cast<uint16_t>(len);
		}
	}
};

// With several tables, occurrence n of a tag goes to table n - 1: the tables
// that hold a tag are always a prefix of the array, so the next one is the
// first empty one. A tag met for the first time costs one test, a tag that
// every table holds two.
struct tables {
	tlv_decoded *dec;
	size_t count; // at least 2

	void file(uint8_t tag, const uint8_t *val, size_t len)
	{
		size_t at = 0;
		if (dec[0].lv[tag].val) {
			if (dec[count - 1].lv[tag].val)
				return; // every table holds the tag: only counted
			at = 1;
			while (dec[at].lv[tag].val)
				at++;
		}
		tlv_p_entry &e = dec[at].lv[tag];
		e.val = val;
		e.len = static_cast<uint16_t>(len);
	}
};

// Every length below is at most 65535 (TL16V), so it fits the slot's
// 16-bit len without loss.
template <typename Sink>
int walk(Sink &sink, const tlv_def *def, const uint8_t *p, size_t left, uint8_t lead_lv_tag,
         uint8_t lead_lv_tag2)
{
	size_t n = 0;

	// The tagless LV elements at the front of the run.
	const uint8_t lead[2] = {lead_lv_tag, lead_lv_tag2};
	for (unsigned i = 0; i < 2 && lead[i]; i++) {
		if (!hdr_fits(left, 1))
			return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
		const size_t len = p[0];
		if (!value_fits(left, 1, len))
			return VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER;
		sink.file(lead[i], p + 1, len);
		p += 1 + len;
		left -= 1 + len;
		n++;
	}

	while (left) {
		const uint8_t tag = p[0];
		const unsigned kind = kind_of(def->entry[tag]);
		size_t hdr, len;

		// TLV and TV, the commonest kinds, are each tested on their own
		// before the switch: on varied messages a compare and branch per
		// kind is predicted far better than the one indirect jump of a
		// switch. Measured against one switch over all kinds (bench/,
		// minimum times): 5% of a parse of the realistic BSSMAP set with
		// g++ 12.2, 9% with clang 14.0; 41-43% of the varied set (iv) with
		// both. [[likely]] lays them out as the straight way through the
		// loop: 5% of a parse of ASSIGNMENT REQUEST (ii) with either
		// compiler, and without it g++ 12.2 takes twice as long on runs
		// of 1 KiB; on the realistic set it changes nothing measurable.
		if (kind == TLV_TYPE_TLV) [[likely]] {
			if (!hdr_fits(left, 2))
				return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
			hdr = 2;
			len = p[1];
		} else if (kind == TLV_TYPE_TV) [[likely]] {
			hdr = 1;
			len = 1;
		} else {
			switch (kind) {
			case TLV_TYPE_T:
				sink.file(tag, p, 0);
				p++;
				left--;
				n++;
				continue;
			case TLV_TYPE_FIXED:
				hdr = 1;
				len = def->entry[tag].fixed_len;
				break;
			case TLV_TYPE_TL16V:
				if (!hdr_fits(left, 3))
					return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
				hdr = 3;
				len = static_cast<size_t>(p[1]) << 8 | p[2];
				break;
			case TLV_TYPE_TvLV:
				// Bit 7 set: one length byte; clear: two, high byte first.
				if (!hdr_fits(left, 2))
					return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
				if (p[1] & 0x80) {
					hdr = 2;
					len = p[1] & 0x7f;
				} else {
					if (!hdr_fits(left, 3))
						return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
					hdr = 3;
					len = static_cast<size_t>(p[1]) << 8 | p[2];
				}
				break;
			case TLV_TYPE_vTvLV_GAN:
				// Bit 7 clear: one length byte; set: 15 bits over two bytes.
				if (!hdr_fits(left, 2))
					return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
				if (!(p[1] & 0x80)) {
					hdr = 2;
					len = p[1];
				} else {
					if (!hdr_fits(left, 3))
						return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
					hdr = 3;
					len = static_cast<size_t>(p[1] & 0x7f) << 8 | p[2];
				}
				break;
			default:
				// No definition of its own (or SINGLE_TV, which is looked
				// up by the upper four bits only): a single-byte element
				// if the entry of its upper four bits says so.
				if (kind_of(def->entry[tag >> 4]) != TLV_TYPE_SINGLE_TV)
					return VELK_TLVP_ERR_UNKNOWN_TAG;
				sink.file(static_cast<uint8_t>(tag >> 4), p, 1);
				p++;
				left--;
				n++;
				continue;
			}
		}

		// Every branch above has made sure of the header (TV and FIXED
		// have only the tag, and LEFT is not 0), so only the value is
		// left to test.
		if (!value_fits(left, hdr, len))
			return VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER;
		sink.file(tag, p + hdr, len);
		p += hdr + len;
		left -= hdr + len;
		n++;
	}

	// Only a run longer than INT_MAX bytes can hold more elements than the
	// result can count.
	if (n > INT_MAX)
		return VELK_TLVP_ERR_INVALID_ARG;
	return static_cast<int>(n);
}

} // namespace

extern "C" int tlv_parse(struct tlv_decoded *dec, const struct tlv_def *def, const uint8_t *buf,
                         size_t buf_len, uint8_t lead_lv_tag, uint8_t lead_lv_tag2)
{
	if (!dec)
		return VELK_TLVP_ERR_INVALID_ARG;
	clear_tables(dec, sizeof(*dec));
	if (!def || (!buf && buf_len))
		return VELK_TLVP_ERR_INVALID_ARG;

	one_table sink{dec};
	return walk(sink, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
}

extern "C" int tlv_parse2(struct tlv_decoded *dec, int dec_count, const struct tlv_def *def,
                          const uint8_t *buf, size_t buf_len, uint8_t lead_lv_tag,
                          uint8_t lead_lv_tag2)
{
	// The tables lie back to back in the caller's memory, so their total
	// size fits a size_t; one clear covers them all.
	if (!dec || dec_count < 1 || static_cast<size_t>(dec_count) > SIZE_MAX / sizeof(*dec))
		return VELK_TLVP_ERR_INVALID_ARG;
	const size_t count = static_cast<size_t>(dec_count);
	clear_tables(dec, count * sizeof(*dec));
	if (!def || (!buf && buf_len))
		return VELK_TLVP_ERR_INVALID_ARG;

	if (count == 1) {
		one_table sink{dec};
		return walk(sink, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
	}
	tables sink{dec, count};
	return walk(sink, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
}
