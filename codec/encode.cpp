// SPDX-License-Identifier: Apache-2.0
// The encoders: measure every element, check the room once, then write.

#include <cassert>
#include <climits>
#include <cstdint>
#include <cstring>

#include "codec/encode_internal.h"
#include "codec/tlv.h"
#include "core/msgb.h"

using velk::enc_el;
using velk::plan_element;
using velk::put_element;

namespace {

void scan_first(const tlv_p_entry *s, uint64_t *bits)
{
	const velk::scan_fn f = velk::scan_pick();
	velk::scan_picked.store(f, std::memory_order_relaxed);
	f(s, bits);
}

[[gnu::constructor]] void scan_at_load()
{
	velk::scan_picked.store(velk::scan_pick(), std::memory_order_relaxed);
}

} // namespace

// The slot scan of the machine, picked when the library is loaded (as the
// clear, parse.cpp).
std::atomic<velk::scan_fn> velk::scan_picked{scan_first};

extern "C" int tlv_encoded_len(const struct tlv_def *def, uint8_t tag, size_t len)
{
	if (!def)
		return VELK_TLVP_ERR_INVALID_ARG;
	enc_el el;
	return plan_element(&el, *def, tag, len, nullptr);
}

extern "C" int tlv_encode_one(struct msgb *msg, const struct tlv_def *def, uint8_t tag, size_t len,
                              const uint8_t *val)
{
	if (!msg || !def || (!val && len))
		return VELK_TLVP_ERR_INVALID_ARG;
	enc_el el;
	const int n = plan_element(&el, *def, tag, len, val);
	if (n < 0)
		return n;
	uint8_t *out = msgb_put(msg, static_cast<size_t>(n));
	if (!out)
		return VELK_TLVP_ERR_NO_ROOM;
	[[maybe_unused]] const size_t written = put_element(out, el);
	assert(written == static_cast<size_t>(n));
	return n;
}

extern "C" int tlv_encode(struct msgb *msg, const struct tlv_def *def, const struct tlv_decoded *tp)
{
	if (!msg || !def || !tp)
		return VELK_TLVP_ERR_INVALID_ARG;

	// The present slots found at once (present_slots), then planned in
	// ascending order. At most 256 elements of at most 65538 bytes: the sum
	// fits an int.
	uint64_t bits[4];
	velk::present_slots(tp, bits);
	enc_el plan[256];
	unsigned count = 0;
	size_t total = 0;
	for (unsigned w = 0; w < 4; w++) {
		for (uint64_t b = bits[w]; b; b &= b - 1) {
			const auto t = static_cast<uint8_t>(
				64 * w + static_cast<unsigned>(__builtin_ctzll(b)));
			const tlv_p_entry &s = tp->lv[t];
			const int n = plan_element(&plan[count], *def, t, s.len, s.val);
			if (n < 0)
				return n;
			total += static_cast<size_t>(n);
			count++;
		}
	}

	uint8_t *out = msgb_put(msg, total);
	if (!out)
		return VELK_TLVP_ERR_NO_ROOM;
	[[maybe_unused]] const uint8_t *const start = out;
	for (unsigned i = 0; i < count; i++)
		out += put_element(out, plan[i]);
	assert(static_cast<size_t>(out - start) == total);
	return static_cast<int>(total);
}

extern "C" int tlv_encode_ordered(struct msgb *msg, const struct tlv_def *def,
                                  const struct tlv_decoded *tp, const uint8_t *tag_order,
                                  unsigned int tag_count)
{
	if (!msg || !def || !tp || (!tag_order && tag_count))
		return VELK_TLVP_ERR_INVALID_ARG;

	constexpr unsigned room = 256;
	enc_el plan[room];
	// A list of at most 256 tags, as a message's is: every element planned
	// with no test of the plan's room, and no sum that can pass INT_MAX
	// (256 elements of at most 65538 bytes); most of the time of the
	// general loop below went to its bookkeeping (bench/README.md:
	// tlv_encode_ordered).
	if (tag_count <= room) {
		unsigned count = 0;
		size_t total = 0;
		for (unsigned i = 0; i < tag_count; i++) {
			const uint8_t t = tag_order[i];
			const tlv_p_entry &s = tp->lv[t];
			if (!s.val)
				continue;
			const int n = plan_element(&plan[count], *def, t, s.len, s.val);
			if (n < 0)
				return n;
			total += static_cast<size_t>(n);
			count++;
		}
		uint8_t *out = msgb_put(msg, total);
		if (!out)
			return VELK_TLVP_ERR_NO_ROOM;
		[[maybe_unused]] const uint8_t *const start = out;
		for (unsigned i = 0; i < count; i++)
			out += put_element(out, plan[i]);
		assert(static_cast<size_t>(out - start) == total);
		return static_cast<int>(total);
	}

	// The first elements are planned as they are measured; a list may name
	// a tag any number of times, and the elements past the plan's room are
	// worked out again when they are written. The sum is checked as it
	// grows; each step adds at most 65538, which cannot wrap a size_t that
	// holds INT_MAX.
	unsigned count = 0, rest = tag_count; // rest: the first tag not planned
	size_t total = 0;
	for (unsigned i = 0; i < tag_count; i++) {
		const uint8_t t = tag_order[i];
		const tlv_p_entry &s = tp->lv[t];
		if (!s.val)
			continue;
		enc_el spare;
		enc_el *el = count < room ? &plan[count] : &spare;
		const int n = plan_element(el, *def, t, s.len, s.val);
		if (n < 0)
			return n;
		total += static_cast<size_t>(n);
		if (total > INT_MAX)
			return VELK_TLVP_ERR_INVALID_ARG;
		if (count < room && ++count == room)
			rest = i + 1;
	}

	uint8_t *out = msgb_put(msg, total);
	if (!out)
		return VELK_TLVP_ERR_NO_ROOM;
	[[maybe_unused]] const uint8_t *const start = out;
	for (unsigned i = 0; i < count; i++)
		out += put_element(out, plan[i]);
	for (unsigned i = rest; i < tag_count; i++) {
		const uint8_t t = tag_order[i];
		const tlv_p_entry &s = tp->lv[t];
		if (!s.val)
			continue;
		enc_el el;
		plan_element(&el, *def, t, s.len, s.val); // accepted above
		out += put_element(out, el);
	}
	assert(static_cast<size_t>(out - start) == total);
	return static_cast<int>(total);
}
