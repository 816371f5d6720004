// SPDX-License-Identifier: Apache-2.0
// The encoders: measure every element, check the room once, then write.

#include <cassert>
#include <climits>
#include <cstdint>
#include <cstring>

#include "codec/encode_internal.h"
#include "codec/tlv.h"
#include "core/msgb.h"

using velk::any_of_eight;
using velk::enc_el;
using velk::plan_element;
using velk::put_element;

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

	// One scan over the slots plans the present ones; most slots are
	// absent, so eight are tested with one branch. At most 256 elements of
	// at most 65538 bytes: the sum fits an int.
	enc_el plan[256];
	unsigned count = 0;
	size_t total = 0;
	for (unsigned base = 0; base < 256; base += 8) {
		const tlv_p_entry *s = &tp->lv[base];
		if (!any_of_eight(s))
			continue;
		for (unsigned k = 0; k < 8; k++) {
			if (!s[k].val)
				continue;
			const auto t = static_cast<uint8_t>(base + k);
			const int n = plan_element(&plan[count], *def, t, s[k].len, s[k].val);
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

	// The first elements are planned as they are measured; a list may name
	// a tag any number of times, and the elements past the plan's room are
	// worked out again when they are written. The sum is checked as it
	// grows; each step adds at most 65538, which cannot wrap a size_t that
	// holds INT_MAX.
	constexpr unsigned room = 256;
	enc_el plan[room];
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
