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

namespace {

/*
 * slot_element - the element of TAG with the value of slot S, in the layout
 * DEF gives TAG: its size, or VELK_TLVP_ERR_UNENCODABLE. With CHECK the
 * layout is checked against the value's length; without, S must have been
 * checked before. With WRITE the element is also written at OUT, which has
 * room for it (not on an error). The common kinds are worked out and
 * written here in one step, without the plan of plan_element; the rare ones
 * go through it.
 */
template <bool check, bool write>
inline int slot_element(uint8_t *out, const tlv_def &def, uint8_t tag, const tlv_p_entry &s)
{
	const size_t len = s.len;
	const tlv_def_entry &e = def.entry[tag];
	const unsigned k = velk::kind_of(e);
	if (k == TLV_TYPE_TLV) [[likely]] {
		if (check && len > 0xff)
			return VELK_TLVP_ERR_UNENCODABLE;
		if (write) {
			out[0] = tag;
			out[1] = static_cast<uint8_t>(len);
			velk::copy_value(out + 2, s.val, len);
		}
		return static_cast<int>(len + 2);
	}
	if (k == TLV_TYPE_TV) {
		if (check && len != 1)
			return VELK_TLVP_ERR_UNENCODABLE;
		if (write) {
			out[0] = tag;
			out[1] = s.val[0];
		}
		return 2;
	}
	if (k == TLV_TYPE_FIXED) {
		if (check && len != e.fixed_len)
			return VELK_TLVP_ERR_UNENCODABLE;
		if (write) {
			out[0] = tag;
			velk::copy_value(out + 1, s.val, len);
		}
		return static_cast<int>(len + 1);
	}
	if (k == TLV_TYPE_T) {
		if (check && len != 0)
			return VELK_TLVP_ERR_UNENCODABLE;
		if (write)
			out[0] = tag;
		return 1;
	}
	enc_el el;
	const int n = plan_element(&el, def, tag, len, s.val);
	if (write && n > 0)
		put_element(out, el);
	return n;
}

// The bytes of the first elements gathered on the stack (encode_list).
constexpr size_t gather_room = 512;

/*
 * encode_list - append the present slots of TP under the COUNT tags at
 * TAGS, in list order: the common part of both encoders, which return its
 * result.
 *
 * The elements are checked and written in one pass into a buffer on the
 * stack while they fit in it, then appended with one copy; a failure
 * leaves the message as it was, the room behind its data included. An
 * element that would not fit in the buffer ends that pass: the rest are
 * measured, the room checked, and they are written straight behind the
 * gathered bytes.
 *
 * Measured on an AMD EPYC (KVM guest, AVX-512), RelWithDebInfo, medians of
 * three runs of bench/ratios.py on one pinned core, against a plan of
 * every element stored and then written from it: tlv_encode_ordered/ii
 * 87.0 to 48.2 ns with g++ 12 (80.5 to 43.0 with clang 14), /i 18.5 to
 * 13.2 (15.8 to 11.0), /bssmap 22.6 to 15.6 (19.7 to 13.5), tlv_encode/ii
 * 104.9 to 84.4 (89.3 to 67.0); callgrind, ii: 1317 to 851 instructions a
 * call (g++), 1493 to 832 (clang).
 */
int encode_list(struct msgb *msg, const tlv_def &def, const tlv_decoded &tp, const uint8_t *tags,
                unsigned count)
{
	uint8_t gathered[gather_room];
	size_t used = 0;
	unsigned i = 0;
	for (; i < count; i++) {
		const tlv_p_entry &s = tp.lv[tags[i]];
		if (!s.val)
			continue;
		// Three header bytes at most.
		if (size_t{s.len} + 3 > gather_room - used)
			break;
		const int n = slot_element<true, true>(gathered + used, def, tags[i], s);
		if (n < 0)
			return n;
		used += static_cast<size_t>(n);
	}

	// The sum is checked as it grows when the list is long enough to pass
	// INT_MAX (a list may name a tag any number of times); each step adds
	// at most 65538, which cannot wrap a size_t that holds INT_MAX. A list
	// of at most 32767 tags, as every message's is, cannot pass it.
	constexpr unsigned safe = INT_MAX / 65538;
	size_t total = used;
	for (unsigned j = i; j < count; j++) {
		const tlv_p_entry &s = tp.lv[tags[j]];
		if (!s.val)
			continue;
		const int n = slot_element<true, false>(nullptr, def, tags[j], s);
		if (n < 0)
			return n;
		total += static_cast<size_t>(n);
		if (count > safe && total > INT_MAX)
			return VELK_TLVP_ERR_INVALID_ARG;
	}

	uint8_t *out = msgb_put(msg, total);
	if (!out)
		return VELK_TLVP_ERR_NO_ROOM;
	velk::copy_value(out, gathered, used);
	[[maybe_unused]] const uint8_t *const end = out + total;
	out += used;
	for (; i < count; i++) {
		const tlv_p_entry &s = tp.lv[tags[i]];
		if (s.val)
			out += slot_element<false, true>(out, def, tags[i], s);
	}
	assert(out == end);
	return static_cast<int>(total);
}

} // namespace

extern "C" int tlv_encode(struct msgb *msg, const struct tlv_def *def, const struct tlv_decoded *tp)
{
	if (!msg || !def || !tp)
		return VELK_TLVP_ERR_INVALID_ARG;

	// The present slots found at once (present_slots), listed in ascending
	// order.
	uint64_t bits[4];
	velk::present_slots(tp, bits);
	uint8_t tags[256];
	unsigned count = 0;
	for (unsigned w = 0; w < 4; w++) {
		for (uint64_t b = bits[w]; b; b &= b - 1)
			tags[count++] = static_cast<uint8_t>(
				64 * w + static_cast<unsigned>(__builtin_ctzll(b)));
	}
	return encode_list(msg, *def, *tp, tags, count);
}

extern "C" int tlv_encode_ordered(struct msgb *msg, const struct tlv_def *def,
                                  const struct tlv_decoded *tp, const uint8_t *tag_order,
                                  unsigned int tag_count)
{
	if (!msg || !def || !tp || (!tag_order && tag_count))
		return VELK_TLVP_ERR_INVALID_ARG;
	return encode_list(msg, *def, *tp, tag_order, tag_count);
}
