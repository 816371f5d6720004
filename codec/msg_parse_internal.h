/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: the message parse itself, inline, so that each
 * protocol's parse-and-check function is one function from its header
 * rules to the report, without the calls into the engine and the engine's
 * tests of arguments that the header rules have made sound already. That
 * took the parse and check of the BSSMAP set from 758 to 682 instructions a
 * message, of the LOCATION UPDATING REQUEST in its Layer 3 Information from
 * 768 to 695 (bench msg_parse_check/bssmap and complete_layer3_dtap,
 * callgrind; AMD EPYC, g++ 12.2, RelWithDebInfo).
 */
#ifndef VELK_CODEC_MSG_PARSE_INTERNAL_H
#define VELK_CODEC_MSG_PARSE_INTERNAL_H

#include <climits>
#include <cstddef>
#include <cstdint>

#include "codec/cursor_internal.h"
#include "codec/msg.h"
#include "codec/msg_internal.h"
#include "codec/msg_pos_internal.h"
#include "codec/tlv_internal.h"

namespace velk {

/*
 * parse_run - tlv_msg_parse_run_unknown of arguments known to be sound: M
 * and DEF not null, DATA not null unless LEN is 0, IES_OFFSET at most LEN,
 * UNKNOWN TLV_TYPE_NONE or a layout that gives the length; with FACTS,
 * MDEF and FACTS (usable) are not null. With FACTS, the elements at fixed
 * places are filed at once and,
 * with VERDICT too, *CONFORMING set on success: whether the message holds
 * every mandatory element and nothing else, in the definition's order and
 * within the bounds of its listings, which the parse tells by walking the
 * listings in step with the elements (take_listing).
 */
template <bool FACTS, bool VERDICT>
[[gnu::always_inline]] inline int parse_run(tlv_msg *m, const tlv_def *def, const tlv_msg_def *mdef,
                                            const msg_facts *facts, uint8_t type,
                                            const uint8_t *data, size_t len, size_t ies_offset,
                                            unsigned unknown, bool *conforming)
{
	static_assert(FACTS || !VERDICT, "the verdict needs the facts");
	// One clear empties every field and the decoded table, up to the
	// repeats: entries beyond REPEAT_COUNT are not read, and leaving them
	// out of the clear saves a sixteenth of it.
	clear_tables(m, offsetof(tlv_msg, repeat));
	m->type = type;
	m->def = mdef;
	m->ie_table = def;
	m->data = data;
	m->len = len;
	m->ies_offset = ies_offset;
	m->unknown_as = static_cast<tlv_kind>(unknown);

	size_t n = 0;
	// (set by every step before it is read; g++ 12 cannot tell)
	tlv_element el{};
	int rc;
	bool ok = true; // the verdict so far
	listing_walk walk{};
	// The positional elements first, each filed under its slot.
	size_t at = ies_offset;
	if (mdef && mdef->ies) {
		unsigned np, i = 0;
		if constexpr (FACTS) {
			np = facts->pos_count;
			// The elements at fixed places, filed without a step each
			// when the message holds them all.
			if (facts->pos_fixed && facts->pos_fixed_len <= len - at) {
				const uint8_t *base = data + at;
				for (; i < facts->pos_fixed; i++) {
					tlv_p_entry &slot = m->ies.lv[facts->pos_slot[i]];
					slot.val = base + facts->pos_at[i];
					slot.len = facts->pos_len[i];
				}
				at += facts->pos_fixed_len;
				n = i;
				if constexpr (VERDICT)
					ok = facts->pos_fixed_fit;
			}
		} else {
			np = pos_prefix(*mdef);
		}
		for (; i < np; i++) {
			rc = pos_step(*mdef, i, data, len, &at, &el);
			if (rc < 0) {
				m->run_offset = at;
				m->ie_count = static_cast<int>(n);
				m->err_offset = el.offset;
				m->err_tag = el.tag;
				return rc;
			}
			m->ies.lv[el.tag].val = el.val;
			m->ies.lv[el.tag].len = el.len;
			if constexpr (VERDICT)
				ok = ok && within_bounds(mdef->ies[i], el.len);
			n++;
		}
		if constexpr (VERDICT)
			walk = listing_walk{facts->open, facts->mandatory};
		if (mdef->ie_table)
			def = mdef->ie_table;
		m->ie_table = def;
	}
	m->run_offset = at;

	tlv_cursor cur;
	// null + 0 for an empty message without buffer
	cursor_start(&cur, def, data + at, len - at);
	cur.unknown_as = static_cast<tlv_kind>(unknown);

	while ((rc = cursor_step<false>(&cur, &el)) == 1) {
		tlv_p_entry &slot = m->ies.lv[el.tag];
		if constexpr (VERDICT)
			ok = ok && take_listing(*facts, &walk, el.tag, slot.val != nullptr, el.len);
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
	if (rc == VELK_TLVP_ERR_UNKNOWN_TAG && mdef && rest_of(*mdef)) {
		const uint8_t slot = rest_of(*mdef)->iei;
		const size_t from = at + el.offset;
		if (!m->ies.lv[slot].val && len - from <= UINT16_MAX) {
			m->ies.lv[slot].val = data + from;
			m->ies.lv[slot].len = static_cast<uint16_t>(len - from);
			if constexpr (VERDICT)
				ok = ok &&
				     take_listing(*facts, &walk, slot, false, m->ies.lv[slot].len);
			n++;
			rc = 0;
		}
	}
	// Only a run longer than INT_MAX bytes can hold more elements than the
	// result can count.
	if (n > INT_MAX) {
		clear_tables(m, offsetof(tlv_msg, repeat));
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
	// Repeats the message does not keep would not be encoded.
	if constexpr (VERDICT)
		*conforming = ok && !walk.pending && m->repeat_count <= TLV_MSG_MAX_REPEATS;
	return m->ie_count;
}

/*
 * msg_parse_check - msg_parse with a report (REP not null), for a protocol
 * whose header rules leave the arguments as parse_run takes them (DEF not
 * null, DATA not null unless LEN is 0, IES_OFFSET at most LEN): the parse
 * and, when it succeeds, the report, from the walk when the message
 * conforms, else from the full check.
 */
[[gnu::always_inline]] inline int msg_parse_check(tlv_msg *m, const tlv_def *def,
                                                  const tlv_msg_def *mdef, const msg_facts *facts,
                                                  uint8_t type, const uint8_t *data, size_t len,
                                                  size_t ies_offset, tlv_kind unknown_as,
                                                  tlv_msg_report *rep)
{
	if (!m || !def || !mdef || !facts || !facts->usable) [[unlikely]]
		return msg_parse(m, def, mdef, facts, type, data, len, ies_offset, unknown_as, rep);
	bool conforming = false;
	const int rc = parse_run<true, true>(m, def, mdef, facts, type, data, len, ies_offset,
	                                     kind_of_value(unknown_as), &conforming);
	if (rc < 0)
		return rc;
	if (conforming)
		msg_report_valid(rep);
	else
		msg_check(*m, mdef, rep);
	return rc;
}

} // namespace velk

#endif /* VELK_CODEC_MSG_PARSE_INTERNAL_H */
