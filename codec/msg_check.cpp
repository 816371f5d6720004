// SPDX-License-Identifier: Apache-2.0
// tlv_msg_check: a parsed message against its type's definition.
//
// The missing elements come from the slots and the repeats alone. Whether
// anything is unexpected is settled without a walk as long as the message
// keeps all its repeats: the occurrences the definition accounts for are
// counted, and when they make up every element the parse read, nothing else
// is in the message. Only when they fall short is the run walked again, to
// find the elements beyond the definition in wire order with their offsets.

#include <cstdint>
#include <cstring>

#include "codec/cursor_internal.h"
#include "codec/msg.h"

namespace {

// Can the element run of M be walked again? It can when M was parsed: the
// parse leaves the bytes and the element table.
bool can_walk(const tlv_msg &m)
{
	return m.data && m.ie_table && m.ies_offset <= m.len;
}

// Walks the element run of M from its start, calling F(element) for each
// element up to the end or the first error (where the parse stopped too).
template <typename F> void walk(const tlv_msg &m, F f)
{
	tlv_cursor cur;
	cur.def = m.ie_table;
	cur.buf = m.data + m.ies_offset;
	cur.len = m.len - m.ies_offset;
	cur.pos = 0;
	cur.lead[0] = cur.lead[1] = 0;
	cur.lead_pos = 0;
	cur.unknown_as = m.unknown_as; // as the parse read the run
	tlv_element el;
	while (velk::cursor_step(&cur, &el) == 1)
		f(el);
}

// The repeats of TAG that M keeps.
unsigned kept_repeats(const tlv_msg &m, uint8_t tag)
{
	const unsigned kept =
		m.repeat_count < TLV_MSG_MAX_REPEATS ? m.repeat_count : TLV_MSG_MAX_REPEATS;
	unsigned n = 0;
	for (unsigned i = 0; i < kept; i++)
		n += m.repeat[i].tag == tag;
	return n;
}

void add_missing(tlv_msg_report *rep, uint8_t tag)
{
	if (rep->missing_count < TLV_MSG_REPORT_MAX)
		rep->missing[rep->missing_count] = tag;
	rep->missing_count++;
}

void add_unexpected(tlv_msg_report *rep, uint8_t tag, size_t offset)
{
	if (rep->unexpected_count < TLV_MSG_REPORT_MAX) {
		rep->unexpected[rep->unexpected_count].iei = tag;
		rep->unexpected[rep->unexpected_count].offset = offset;
	}
	rep->unexpected_count++;
}

} // namespace

extern "C" int tlv_msg_check(const struct tlv_msg *m, struct tlv_msg_report *rep)
{
	if (!m || !rep)
		return VELK_TLVP_ERR_INVALID_ARG;
	std::memset(rep, 0, sizeof(*rep));
	const tlv_msg_def *def = m->def;
	if (!def) {
		rep->result = TLV_MSG_UNKNOWN_TYPE;
		return rep->result;
	}

	const bool walkable = can_walk(*m);
	const bool all_kept = m->repeat_count <= TLV_MSG_MAX_REPEATS;

	// With repeats lost, only the bytes tell how often each tag occurs.
	uint8_t occurs[256];
	const bool counted = !all_kept && walkable;
	if (counted) {
		std::memset(occurs, 0, sizeof(occurs));
		walk(*m, [&](const tlv_element &el) {
			if (occurs[el.tag] < UINT8_MAX)
				occurs[el.tag]++;
		});
	}

	// Listing k of a tag (from 0) is there when the tag occurs k + 1
	// times. LISTED ends as the number of listings of each tag.
	uint8_t listed[256] = {};
	size_t accounted = 0;
	if (def->ies) {
		for (unsigned i = 0; i < def->ie_count; i++) {
			const uint8_t tag = def->ies[i].iei;
			const unsigned k = listed[tag];
			if (listed[tag] < UINT8_MAX)
				listed[tag]++;
			bool there;
			if (counted)
				there = occurs[tag] > k;
			else if (k == 0)
				there = m->ies.lv[tag].val != nullptr;
			else
				there = kept_repeats(*m, tag) >= k;
			if (there)
				accounted++;
			else if (def->ies[i].presence == TLV_PRES_M)
				add_missing(rep, tag);
		}
	}

	const bool complete_count = all_kept && walkable && m->ie_count >= 0 &&
	                            accounted == static_cast<size_t>(m->ie_count);
	if (!complete_count) {
		uint8_t seen[256] = {};
		if (walkable) {
			walk(*m, [&](const tlv_element &el) {
				if (seen[el.tag] < UINT8_MAX)
					seen[el.tag]++;
				if (seen[el.tag] > listed[el.tag])
					add_unexpected(rep, el.tag, m->ies_offset + el.offset);
			});
		} else {
			// A message built to be encoded: its slots in order of tags
			// (no offsets), then the repeats it keeps.
			for (unsigned t = 0; t < 256; t++) {
				if (!m->ies.lv[t].val)
					continue;
				seen[t] = 1;
				if (!listed[t])
					add_unexpected(rep, static_cast<uint8_t>(t), 0);
			}
			const unsigned kept = all_kept ? m->repeat_count
			                               : static_cast<unsigned>(TLV_MSG_MAX_REPEATS);
			for (unsigned i = 0; i < kept; i++) {
				const tlv_msg_repeat &r = m->repeat[i];
				if (seen[r.tag] < UINT8_MAX)
					seen[r.tag]++;
				if (seen[r.tag] > listed[r.tag])
					add_unexpected(rep, r.tag, r.offset);
			}
		}
	}

	if (rep->missing_count)
		rep->result = TLV_MSG_MISSING_IE;
	else if (rep->unexpected_count)
		rep->result = TLV_MSG_UNEXPECTED_IE;
	else
		rep->result = TLV_MSG_VALID;
	return rep->result;
}
