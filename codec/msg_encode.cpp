// SPDX-License-Identifier: Apache-2.0
// tlv_msg_encode_run: a message's elements in the order of its definition,
// measured first, then written in one go.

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
		const int n = tlv_encoded_len(def, tag, len);
		if (n < 0)
			return n;
		plan->el[plan->count].tag = tag;
		plan->el[plan->count].len = len;
		plan->el[plan->count].val = val;
		plan->count++;
		plan->total += static_cast<size_t>(n);
	}

	// Whatever the definition does not take would be dropped silently.
	// Most slots are empty, so eight are tested at a time, the test
	// written out: slot by slot, this scan was most of the time of a
	// BSSMAP encode (g++ 12.2 -O2, msg_encode/bssmap of bench/: 339 ns a
	// message slot by slot, 191 ns with the eight-slot test, against 88 ns
	// for its floor).
	for (unsigned base = 0; base < 256; base += 8) {
		const tlv_p_entry *s = &m->ies.lv[base];
		const auto v = [s](unsigned k) { return reinterpret_cast<uintptr_t>(s[k].val); };
		if ((((v(0) | v(1)) | (v(2) | v(3))) | ((v(4) | v(5)) | (v(6) | v(7)))) == 0)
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

void velk::msg_write_run(struct msgb *msg, const tlv_def *def, const msg_plan &plan)
{
	// Each element fits: the room for all of them was checked.
	for (unsigned i = 0; i < plan.count; i++)
		tlv_encode_one(msg, def, plan.el[i].tag, plan.el[i].len, plan.el[i].val);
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
	if (total > msgb_tailroom(msg))
		return VELK_TLVP_ERR_NO_ROOM;
	if (hdr_len)
		std::memcpy(msgb_put(msg, hdr_len), hdr, hdr_len);
	velk::msg_write_run(msg, def, plan);
	return static_cast<int>(total);
}

extern "C" int tlv_msg_encode_run(struct msgb *msg, const struct tlv_def *def,
                                  const struct tlv_msg_def *mdef, const struct tlv_msg *m)
{
	return velk::msg_encode_framed(msg, def, mdef, m, nullptr, 0);
}
