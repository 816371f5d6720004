// SPDX-License-Identifier: Apache-2.0
// tlv_msg_parse_run and tlv_msg_parse_run_unknown: one walk of the cursor
// over a message's element run, first occurrences filed in the decoded
// table, later ones kept in order; with a protocol's facts of the type and
// a report to fill, the conformity of the message told on the way.

#include <climits>
#include <cstddef>
#include <cstdint>

#include "codec/cursor_internal.h"
#include "codec/msg.h"
#include "codec/msg_internal.h"
#include "codec/msg_pos_internal.h"
#include "codec/tlv_internal.h"

namespace {

// Does the tagged element A lie before B (of tag B_TAG) on
// the wire, both parsed from the same bytes? Values lie in wire order, so
// the earlier value starts first, with one tie: an empty value (its start
// is its element's end) right before a T or single-octet TV, whose value
// starts at its own first octet. The single-octet TV is the one with a
// value byte; of an empty value and a T, the T is the one whose octet is
// its tag (the two cannot share a tag, which has one layout).
bool wire_before(const tlv_p_entry &a, const tlv_p_entry &b, uint8_t b_tag)
{
	if (a.val != b.val)
		return a.val < b.val;
	if (b.len)
		return true;
	if (a.len)
		return false;
	return *b.val == b_tag;
}

// Are the elements of M, parsed whole with every element of a listed tag
// and at most one repeat of a doubled tag, each within the value lengths
// its listing allows, and the tagged ones in the definition's order? F
// tells which listings are second ones, taken by the repeat.
bool in_order_and_bounds(const tlv_msg &m, const velk::msg_facts &f)
{
	const tlv_msg_def &def = *m.def;
	tlv_p_entry last{};
	for (unsigned i = 0; i < def.ie_count; i++) {
		const tlv_msg_ie &ie = def.ies[i];
		tlv_p_entry occ = m.ies.lv[ie.iei];
		// A repeat comes only after a first occurrence, which the slot
		// holds: an empty slot leaves both listings of its tag empty.
		if (!occ.val)
			continue;
		if (velk::bit_set(f.second, static_cast<uint8_t>(i))) { // the repeat
			occ = tlv_p_entry{};
			for (unsigned r = 0; r < m.repeat_count; r++)
				if (m.repeat[r].tag == ie.iei)
					occ = tlv_p_entry{m.repeat[r].len, m.repeat[r].val};
			if (!occ.val)
				continue;
		}
		if (occ.len < ie.min_len || (ie.max_len && occ.len > ie.max_len))
			return false;
		if (velk::positional_kind(ie.kind))
			continue;
		if (last.val && !wire_before(last, occ, ie.iei))
			return false;
		last = occ;
	}
	return true;
}

// Does the message M, parsed whole, conform to the definition the facts F
// describe? Every element was of a listed tag (the walk counted those that
// were not); each repeat must be of a doubled tag, and the only repeat of
// it; every mandatory listing must be there, every value within its
// lengths and the elements in order.
bool conforms(const tlv_msg &m, const velk::msg_facts &f)
{
	if (m.repeat_count > TLV_MSG_MAX_REPEATS)
		return false;
	uint64_t again[4] = {};
	for (unsigned i = 0; i < m.repeat_count; i++) {
		const uint8_t tag = m.repeat[i].tag;
		if (!velk::bit_set(f.doubled, tag) || velk::bit_set(again, tag))
			return false;
		again[tag >> 6] |= uint64_t{1} << (tag & 63);
	}
	for (unsigned i = 0; i < f.mandatory_count; i++) {
		const uint8_t tag = f.mandatory[i].tag;
		if (f.mandatory[i].rank == 0 ? !m.ies.lv[tag].val : !velk::bit_set(again, tag))
			return false;
	}
	return in_order_and_bounds(m, f);
}

// The parse; with FACTS, the elements at fixed places filed at once and,
// with VERDICT too, *CONFORMING set on success (see conforms).
template <bool FACTS, bool VERDICT>
int parse(tlv_msg *m, const tlv_def *def, const tlv_msg_def *mdef, const velk::msg_facts *facts,
          uint8_t type, const uint8_t *data, size_t len, size_t ies_offset, unsigned unknown,
          bool *conforming)
{
	static_assert(FACTS || !VERDICT, "the verdict needs the facts");
	if (!m)
		return VELK_TLVP_ERR_INVALID_ARG;
	// One clear empties every field and the decoded table, up to the
	// repeats: entries beyond REPEAT_COUNT are not read, and leaving them
	// out of the clear saves a sixteenth of it.
	velk::clear_tables(m, offsetof(tlv_msg, repeat));
	if (!def || (!data && len) || ies_offset > len ||
	    (unknown != TLV_TYPE_NONE && !velk::unknown_layout(unknown)))
		return VELK_TLVP_ERR_INVALID_ARG;
	m->type = type;
	m->def = mdef;
	m->ie_table = def;
	m->data = data;
	m->len = len;
	m->ies_offset = ies_offset;
	m->unknown_as = static_cast<tlv_kind>(unknown);

	size_t n = 0;
	tlv_element el;
	int rc;
	// The positional elements first, each filed under its slot.
	size_t at = ies_offset;
	if (mdef && mdef->ies) {
		unsigned np, i = 0;
		if constexpr (FACTS) {
			np = facts->pos_count;
			// The elements at fixed places, filed without a step each
			// when the message holds them all.
			if (facts->pos_fixed && facts->pos_fixed_len <= len - at) {
				for (; i < facts->pos_fixed; i++) {
					const tlv_msg_ie &ie = mdef->ies[i];
					tlv_p_entry &slot = m->ies.lv[ie.iei];
					slot.val = data + at + facts->pos_at[i];
					slot.len = ie.kind == TLV_TYPE_V ? ie.len : 1;
				}
				at += facts->pos_fixed_len;
				n = i;
			}
		} else {
			np = velk::pos_prefix(*mdef);
		}
		for (; i < np; i++) {
			rc = velk::pos_step(*mdef, i, data, len, &at, &el);
			if (rc < 0) {
				m->run_offset = at;
				m->ie_count = static_cast<int>(n);
				m->err_offset = el.offset;
				m->err_tag = el.tag;
				return rc;
			}
			m->ies.lv[el.tag].val = el.val;
			m->ies.lv[el.tag].len = el.len;
			n++;
		}
		if (mdef->ie_table)
			def = mdef->ie_table;
		m->ie_table = def;
	}
	m->run_offset = at;

	tlv_cursor cur;
	// null + 0 for an empty message without buffer
	velk::cursor_start(&cur, def, data + at, len - at);
	cur.unknown_as = static_cast<tlv_kind>(unknown);

	size_t unlisted = 0; // elements of tags the definition does not list
	while ((rc = velk::cursor_step<false>(&cur, &el)) == 1) {
		if constexpr (VERDICT)
			unlisted += !velk::bit_set(facts->carried, el.tag);
		tlv_p_entry &slot = m->ies.lv[el.tag];
		// A filed slot's val is never null (see tlv_p_entry), so the slot
		// tells whether the tag was met before.
		if (!slot.val) {
			slot.val = el.val;
			slot.len = el.len;
		} else {
			if (m->repeat_count < TLV_MSG_MAX_REPEATS) {
				tlv_msg_repeat &r = m->repeat[m->repeat_count];
				r.tag = el.tag;
				r.len = el.len;
				r.val = el.val;
				r.offset = at + el.offset;
			}
			// At most one repeat per byte of the run: no wrap.
			if (m->repeat_count < UINT_MAX)
				m->repeat_count++;
		}
		n++;
	}
	// Rest octets: what the table cannot read, from where it stops.
	if (rc == VELK_TLVP_ERR_UNKNOWN_TAG && mdef && velk::rest_of(*mdef)) {
		const uint8_t slot = velk::rest_of(*mdef)->iei;
		const size_t from = at + el.offset;
		if (!m->ies.lv[slot].val && len - from <= UINT16_MAX) {
			m->ies.lv[slot].val = data + from;
			m->ies.lv[slot].len = static_cast<uint16_t>(len - from);
			n++;
			rc = 0;
		}
	}
	// Only a run longer than INT_MAX bytes can hold more elements than the
	// result can count.
	if (n > INT_MAX) {
		velk::clear_tables(m, offsetof(tlv_msg, repeat));
		m->type = type;
		m->data = data;
		m->len = len;
		m->ies_offset = ies_offset;
		m->run_offset = ies_offset;
		return VELK_TLVP_ERR_INVALID_ARG;
	}
	m->ie_count = static_cast<int>(n);
	if (rc < 0) {
		m->err_offset = at + el.offset;
		m->err_tag = el.tag;
		return rc;
	}
	if constexpr (VERDICT)
		*conforming = unlisted == 0 && conforms(*m, *facts);
	return m->ie_count;
}

} // namespace

int velk::msg_parse(tlv_msg *m, const tlv_def *def, const tlv_msg_def *mdef, const msg_facts *facts,
                    uint8_t type, const uint8_t *data, size_t len, size_t ies_offset,
                    tlv_kind unknown_as, tlv_msg_report *rep)
{
	const unsigned unknown = velk::kind_of_value(unknown_as);
	const bool usable = facts && mdef && facts->usable;
	if (!rep) {
		if (usable)
			return parse<true, false>(m, def, mdef, facts, type, data, len, ies_offset,
			                          unknown, nullptr);
		return parse<false, false>(m, def, mdef, nullptr, type, data, len, ies_offset,
		                           unknown, nullptr);
	}
	bool conforming = false;
	const int rc = usable ? parse<true, true>(m, def, mdef, facts, type, data, len, ies_offset,
	                                          unknown, &conforming)
	                      : parse<false, false>(m, def, mdef, nullptr, type, data, len,
	                                            ies_offset, unknown, nullptr);
	if (rc < 0)
		return rc;
	if (conforming)
		msg_report_valid(rep);
	else
		msg_check(*m, mdef, rep);
	return rc;
}

extern "C" int tlv_msg_parse_run(struct tlv_msg *m, const struct tlv_def *def,
                                 const struct tlv_msg_def *mdef, uint8_t type, const uint8_t *data,
                                 size_t len, size_t ies_offset)
{
	return parse<false, false>(m, def, mdef, nullptr, type, data, len, ies_offset,
	                           TLV_TYPE_NONE, nullptr);
}

extern "C" int tlv_msg_parse_run_unknown(struct tlv_msg *m, const struct tlv_def *def,
                                         const struct tlv_msg_def *mdef, uint8_t type,
                                         const uint8_t *data, size_t len, size_t ies_offset,
                                         enum tlv_kind unknown_as)
{
	// Read through its bytes: a C caller may pass any number, and loading
	// one outside the enumerators as a tlv_kind is undefined in C++.
	return parse<false, false>(m, def, mdef, nullptr, type, data, len, ies_offset,
	                           velk::kind_of_value(unknown_as), nullptr);
}

int velk::msg_header_fault(tlv_msg *m, const uint8_t *buf, size_t len, int rc, size_t offset)
{
	velk::clear_tables(m, sizeof(*m));
	m->data = buf;
	m->len = len;
	m->err_offset = offset;
	return rc;
}

int velk::msg_precheck(tlv_msg *m, const uint8_t *buf, size_t len)
{
	if (!m)
		return VELK_TLVP_ERR_INVALID_ARG;
	if (!buf && len)
		return msg_header_fault(m, nullptr, 0, VELK_TLVP_ERR_INVALID_ARG, 0);
	if (len == 0)
		return msg_header_fault(m, buf, len, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0);
	return 0;
}
