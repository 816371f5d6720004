// SPDX-License-Identifier: Apache-2.0
// tlv_msg_encode_run: a message's elements in the order of its definition,
// measured first, then written in one go.

#include <cassert>
#include <climits>
#include <cstdint>
#include <cstring>

#include "codec/msg.h"
#include "codec/msg_internal.h"
#include "codec/tlv.h"
#include "core/msgb.h"

int velk::msg_plan_run(msg_plan *plan, const tlv_def *def, const tlv_msg_def *mdef,
                       const tlv_msg *m)
{
	if (!plan || !def || !mdef || !m || (!mdef->ies && mdef->ie_count))
		return VELK_TLVP_ERR_INVALID_ARG;
	// Repeats beyond those the message keeps would be lost.
	if (m->repeat_count > TLV_MSG_MAX_REPEATS)
		return VELK_TLVP_ERR_UNENCODABLE;

	plan->count = 0;
	plan->total = 0;
	uint8_t listed[256] = {};
	bool used[TLV_MSG_MAX_REPEATS] = {};
	for (unsigned i = 0; i < mdef->ie_count; i++) {
		const uint8_t tag = mdef->ies[i].iei;
		const unsigned k = listed[tag];
		if (listed[tag] < UINT8_MAX)
			listed[tag]++;

		// Listing 0 takes the slot, listing k the k-th repeat of the tag.
		uint16_t len = 0;
		const uint8_t *val = nullptr;
		if (k == 0) {
			len = m->ies.lv[tag].len;
			val = m->ies.lv[tag].val;
		} else {
			unsigned seen = 0;
			for (unsigned r = 0; r < m->repeat_count; r++) {
				if (m->repeat[r].tag != tag || ++seen != k)
					continue;
				used[r] = true;
				len = m->repeat[r].len;
				val = m->repeat[r].val;
				break;
			}
		}
		if (!val)
			continue;
		const int n = velk::plan_element(&plan->el[plan->count], *def, tag, len, val);
		if (n < 0)
			return n;
		plan->count++;
		plan->total += static_cast<size_t>(n);
	}

	// Whatever the definition does not take would be dropped silently.
	// Most slots are empty, so eight are tested at a time.
	for (unsigned base = 0; base < 256; base += 8) {
		const tlv_p_entry *s = &m->ies.lv[base];
		if (!velk::any_of_eight(s))
			continue;
		for (unsigned k = 0; k < 8; k++) {
			if (s[k].val && !listed[base + k])
				return VELK_TLVP_ERR_UNENCODABLE;
		}
	}
	for (unsigned r = 0; r < m->repeat_count; r++) {
		if (!used[r])
			return VELK_TLVP_ERR_UNENCODABLE;
	}
	return 0;
}

uint8_t *velk::msg_write_run(uint8_t *out, const msg_plan &plan)
{
	[[maybe_unused]] const uint8_t *const start = out;
	for (unsigned i = 0; i < plan.count; i++)
		out += velk::put_element(out, plan.el[i]);
	assert(static_cast<size_t>(out - start) == plan.total);
	return out;
}

int velk::msg_encode_framed(struct msgb *msg, const tlv_def *def, const tlv_msg_def *mdef,
                            const tlv_msg *m, const uint8_t *hdr, size_t hdr_len)
{
	if (!msg)
		return VELK_TLVP_ERR_INVALID_ARG;
	velk::msg_plan plan;
	if (int rc = velk::msg_plan_run(&plan, def, mdef, m))
		return rc;
	// At most 255 elements of at most 65538 bytes each, and a header of a
	// few bytes: an int holds it.
	const size_t total = hdr_len + plan.total;
	uint8_t *out = msgb_put(msg, total);
	if (!out)
		return VELK_TLVP_ERR_NO_ROOM;
	if (hdr_len)
		std::memcpy(out, hdr, hdr_len);
	velk::msg_write_run(out + hdr_len, plan);
	return static_cast<int>(total);
}

extern "C" int tlv_msg_encode_run(struct msgb *msg, const struct tlv_def *def,
                                  const struct tlv_msg_def *mdef, const struct tlv_msg *m)
{
	return velk::msg_encode_framed(msg, def, mdef, m, nullptr, 0);
}
