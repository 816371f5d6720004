// SPDX-License-Identifier: Apache-2.0
// tlv_msg_encode_run: a message's elements in the order of its definition,
// measured first, then written in one go.

#include <cassert>
#include <climits>
#include <cstdint>
#include <cstring>

#include "codec/msg.h"
#include "codec/msg_internal.h"
#include "codec/msg_pos_internal.h"
#include "codec/tlv.h"
#include "core/msgb.h"

namespace {

// Plans the positional listing I of MDEF, whose value M gives in the slot
// LEN, VAL (VAL not null). For the V_LO of a shared octet, plans the octet
// with the V_HI behind it and moves *I onto that listing. Returns the bytes
// planned or VELK_TLVP_ERR_UNENCODABLE.
int plan_positional(velk::enc_el *el, const tlv_msg_def &mdef, unsigned *i, const tlv_msg &m,
                    uint16_t len, const uint8_t *val)
{
	const tlv_msg_ie &ie = mdef.ies[*i];
	// Every element is written with at least one octet in its header, so
	// a bare value lends its first octet to it.
	const auto plan = [el](uint32_t head, unsigned hlen, const uint8_t *v, size_t vlen) {
		*el = velk::enc_el{v, head, static_cast<uint16_t>(vlen),
		                   static_cast<uint8_t>(hlen)};
		return static_cast<int>(hlen + vlen);
	};
	switch (ie.kind) {
	case TLV_TYPE_V:
		if (ie.len == 0) // the rest octets: any length
			return len ? plan(val[0], 1, val + 1, len - 1u) : 0;
		if (len != ie.len)
			return VELK_TLVP_ERR_UNENCODABLE;
		return plan(val[0], 1, val + 1, len - 1u);
	case TLV_TYPE_V_HI:
		if (len != 1)
			return VELK_TLVP_ERR_UNENCODABLE;
		return plan(val[0] & 0xf0u, 1, nullptr, 0);
	case TLV_TYPE_V_LO: {
		if (len != 1)
			return VELK_TLVP_ERR_UNENCODABLE;
		uint32_t b = val[0] & 0x0fu;
		if (*i + 1 < mdef.ie_count && mdef.ies[*i + 1].kind == TLV_TYPE_V_HI) {
			const tlv_p_entry &hi = m.ies.lv[mdef.ies[*i + 1].iei];
			if (!hi.val || hi.len != 1)
				return VELK_TLVP_ERR_UNENCODABLE;
			b |= hi.val[0] & 0xf0u;
			++*i;
		}
		return plan(b, 1, nullptr, 0);
	}
	case TLV_TYPE_LV:
		if (len > 0xff)
			return VELK_TLVP_ERR_UNENCODABLE;
		return plan(len, 1, val, len);
	default: // TLV_TYPE_LV_E
		return plan(static_cast<uint32_t>(len >> 8) | static_cast<uint32_t>(len & 0xff)
		                                                      << 8,
		            2, val, len);
	}
}

} // namespace

int velk::msg_plan_run(msg_plan *plan, const tlv_def *def, const tlv_msg_def *mdef,
                       const tlv_msg *m)
{
	if (!plan || !def || !mdef || !m || (!mdef->ies && mdef->ie_count))
		return VELK_TLVP_ERR_INVALID_ARG;
	if (mdef->ie_table)
		def = mdef->ie_table;
	// Repeats beyond those the message keeps would be lost.
	if (m->repeat_count > TLV_MSG_MAX_REPEATS)
		return VELK_TLVP_ERR_UNENCODABLE;

	plan->count = 0;
	plan->total = 0;
	// The tags listed so far, once and twice: a bit a tag, so that no
	// table of 256 counts is emptied per message (bench/README.md:
	// msg_encode).
	uint64_t once[4] = {}, twice[4] = {};
	const auto note = [&](unsigned i) -> unsigned {
		const uint8_t tag = mdef->ies[i].iei;
		const uint64_t bit = uint64_t{1} << (tag & 63);
		uint64_t &o = once[tag >> 6], &t = twice[tag >> 6];
		if (!(o & bit)) {
			o |= bit;
			return 0;
		}
		if (!(t & bit)) {
			t |= bit;
			return 1;
		}
		unsigned k = 0; // listed three times or more: counted
		for (unsigned j = 0; j < i; j++)
			k += mdef->ies[j].iei == tag;
		return k;
	};
	bool used[TLV_MSG_MAX_REPEATS] = {};
	for (unsigned i = 0; i < mdef->ie_count; i++) {
		const uint8_t tag = mdef->ies[i].iei;
		const unsigned k = note(i);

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
		const bool positional = velk::positional_kind(mdef->ies[i].kind);
		if (!val) {
			// A positional element the message lacks cannot be skipped:
			// what follows would be read in its place. Only the rest
			// octets may be absent.
			if (positional && !velk::rest_listing(mdef->ies[i]))
				return VELK_TLVP_ERR_UNENCODABLE;
			continue;
		}
		const unsigned at = i;
		const int n =
			positional
				? plan_positional(&plan->el[plan->count], *mdef, &i, *m, len, val)
				: velk::plan_element(&plan->el[plan->count], *def, tag, len, val);
		if (i != at) // the V_HI planned with its octet is listed too
			note(i);
		if (n == 0)
			continue;
		if (n < 0)
			return n;
		plan->count++;
		plan->total += static_cast<size_t>(n);
	}

	// Whatever the definition does not take would be dropped silently: the
	// 256 slots are scanned for it on every call, as a slot a caller added
	// after a parse is found no other way.
	uint64_t bits[4];
	velk::present_slots(&m->ies, bits);
	for (unsigned w = 0; w < 4; w++) {
		if (bits[w] & ~once[w])
			return VELK_TLVP_ERR_UNENCODABLE;
	}
	// A repeat without its first occurrence would be read back as it.
	for (unsigned r = 0; r < m->repeat_count; r++) {
		if (!used[r] || !m->ies.lv[m->repeat[r].tag].val)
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
                            const tlv_msg *m, const uint8_t *hdr, size_t hdr_len, size_t len_at)
{
	if (!msg)
		return VELK_TLVP_ERR_INVALID_ARG;
	velk::msg_plan plan;
	if (int rc = velk::msg_plan_run(&plan, def, mdef, m))
		return rc;
	// At most 255 elements of at most 65538 bytes each, and a header of a
	// few bytes: an int holds it.
	const size_t total = hdr_len + plan.total;
	const size_t behind = len_at < hdr_len ? total - len_at - 1 : 0;
	if (behind > 0xff)
		return VELK_TLVP_ERR_UNENCODABLE;
	uint8_t *out = msgb_put(msg, total);
	if (!out)
		return VELK_TLVP_ERR_NO_ROOM;
	if (hdr_len)
		std::memcpy(out, hdr, hdr_len);
	if (len_at < hdr_len)
		out[len_at] = static_cast<uint8_t>(behind);
	velk::msg_write_run(out + hdr_len, plan);
	return static_cast<int>(total);
}

extern "C" int tlv_msg_encode_run(struct msgb *msg, const struct tlv_def *def,
                                  const struct tlv_msg_def *mdef, const struct tlv_msg *m)
{
	return velk::msg_encode_framed(msg, def, mdef, m, nullptr, 0);
}
