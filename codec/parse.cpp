// SPDX-License-Identifier: Apache-2.0
// tlv_parse and tlv_parse2: the tables emptied with the clear picked for the
// CPU, then one walk over the run that files each element under its tag.

#include <climits>
#include <cstdint>

#include "codec/cursor_internal.h"
#include "codec/tlv.h"
#include "codec/tlv_internal.h"

using velk::clear_tables;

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

// The elements from offset START on, each filed as the step reads it; N
// elements were read before START. No call is left in it, so the compiler
// keeps the cursor and the element in registers, and a parse with the clear
// inline saves none (bench/README.md: tlv_parse, the parse without a call).
template <typename Sink>
[[gnu::always_inline]] inline int walk_run(Sink sink, const tlv_def *def, const uint8_t *buf,
                                           size_t len, size_t start, size_t n)
{
	tlv_cursor cur;
	tlv_element el;
	int rc;
	velk::cursor_start(&cur, def, buf, len);
	cur.pos = start;
	while ((rc = velk::cursor_step<false, false>(&cur, &el)) == 1) {
		sink.file(el.tag, el.val, el.len);
		n++;
	}
	if (rc < 0)
		return rc;

	// Only a run longer than INT_MAX bytes can hold more elements than the
	// result can count.
	if (n > INT_MAX)
		return VELK_TLVP_ERR_INVALID_ARG;
	return static_cast<int>(n);
}

// A run that opens with leading LV elements: those first, with a cursor of
// their own (the step's cursor never has its address taken), then the rest.
// Out of line: the call it makes for the leading elements would otherwise
// make every parse save registers.
template <typename Sink>
[[gnu::noinline]] int walk_leads(Sink sink, const tlv_def *def, const uint8_t *buf, size_t len,
                                 uint8_t lead_lv_tag, uint8_t lead_lv_tag2)
{
	size_t n = 0;
	int rc;
	tlv_cursor lc;
	tlv_element el;
	velk::cursor_start(&lc, def, buf, len);
	lc.lead[0] = lead_lv_tag;
	lc.lead[1] = lead_lv_tag2;
	while (lc.lead_pos < 2 && lc.lead[lc.lead_pos]) {
		if ((rc = velk::cursor_lead(&lc, &el)) < 0)
			return rc;
		sink.file(el.tag, el.val, el.len);
		n++;
	}
	return walk_run(sink, def, buf, len, lc.pos, n);
}

// A run without leading elements, out of line: the function that empties
// the table jumps to it, and any registers it saves are saved behind the
// clear's stores, not before them (reading them back right behind the
// stores waits for these).
template <typename Sink>
[[gnu::noinline]] int walk_plain(Sink sink, const tlv_def *def, const uint8_t *buf, size_t len)
{
	return walk_run(sink, def, buf, len, 0, 0);
}

// The run read with the cursor's own step (cursor_internal.h): the leading
// LV elements first, then every element in turn, each filed as it is read.
template <typename Sink>
[[gnu::always_inline]] inline int walk(Sink sink, const tlv_def *def, const uint8_t *buf,
                                       size_t len, uint8_t lead_lv_tag, uint8_t lead_lv_tag2)
{
	if (lead_lv_tag)
		return walk_leads(sink, def, buf, len, lead_lv_tag, lead_lv_tag2);
	return walk_plain(sink, def, buf, len);
}

// What tlv_parse does once DEC is emptied.
[[gnu::always_inline]] inline int parse_emptied(tlv_decoded *dec, const tlv_def *def,
                                                const uint8_t *buf, size_t buf_len,
                                                uint8_t lead_lv_tag, uint8_t lead_lv_tag2)
{
	if (!def || (!buf && buf_len))
		return VELK_TLVP_ERR_INVALID_ARG;
	return walk(one_table{dec}, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
}

} // namespace

// tlv_parse with each clear of the machine inline (clear_internal.h), one
// function per instruction set, so that a parse calls nothing: with the
// clear a call, the registers saved around it are read back right behind
// 4 KiB of stores, which costs a short parse more than the call itself
// (bench/README.md: tlv_parse, the parse without a call). Named as the
// parser, so that the check of the generated code (indirect_jumps.sh)
// reads them too.
#if VELK_CLEAR_X86
[[gnu::target("avx512f"), gnu::noinline]] static int
tlv_parse_avx512(tlv_decoded *dec, const tlv_def *def, const uint8_t *buf, size_t buf_len,
                 uint8_t lead_lv_tag, uint8_t lead_lv_tag2)
{
	velk::clear_avx512(dec, sizeof(*dec));
	return parse_emptied(dec, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
}

[[gnu::target("avx2"), gnu::noinline]] static int
tlv_parse_avx2(tlv_decoded *dec, const tlv_def *def, const uint8_t *buf, size_t buf_len,
               uint8_t lead_lv_tag, uint8_t lead_lv_tag2)
{
	velk::clear_avx2(dec, sizeof(*dec));
	return parse_emptied(dec, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
}

[[gnu::noinline]] static int tlv_parse_sse2(tlv_decoded *dec, const tlv_def *def,
                                            const uint8_t *buf, size_t buf_len, uint8_t lead_lv_tag,
                                            uint8_t lead_lv_tag2)
{
	velk::clear_sse2(dec, sizeof(*dec));
	return parse_emptied(dec, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
}
#endif

// Any other clear, the one picked on a first call before load included.
[[gnu::noinline]] static int tlv_parse_picked(tlv_decoded *dec, const tlv_def *def,
                                              const uint8_t *buf, size_t buf_len,
                                              uint8_t lead_lv_tag, uint8_t lead_lv_tag2)
{
	clear_tables(dec, sizeof(*dec));
	return parse_emptied(dec, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
}

extern "C" int tlv_parse(struct tlv_decoded *dec, const struct tlv_def *def, const uint8_t *buf,
                         size_t buf_len, uint8_t lead_lv_tag, uint8_t lead_lv_tag2)
{
	if (!dec)
		return VELK_TLVP_ERR_INVALID_ARG;
#if VELK_CLEAR_X86
	// The clear picked at load, as direct calls: each a jump the CPU
	// predicts.
	const velk::clear_fn picked = velk::clear_picked.load(std::memory_order_relaxed);
	if (picked == velk::clear_avx512)
		return tlv_parse_avx512(dec, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
	if (picked == velk::clear_avx2)
		return tlv_parse_avx2(dec, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
	if (picked == velk::clear_sse2)
		return tlv_parse_sse2(dec, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
#endif
	return tlv_parse_picked(dec, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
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
