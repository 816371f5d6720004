// SPDX-License-Identifier: Apache-2.0
// tlv_msg_check: a parsed message against its type's definition.
//
// A message whose parse found it conforming (tlv_msg.conforms, from facts
// its protocol worked out for the type at compile time) is valid at once.
// Otherwise the missing elements come from the slots and the repeats alone,
// in one pass over the definition. Whether anything is unexpected is
// settled without a walk as long as the message keeps all its repeats: the
// occurrences the definition accounts for are counted, and when they make
// up every element the parse read, nothing else is in the message. Only
// when they fall short is the run walked again, to find the elements beyond
// the definition in wire order with their offsets.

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

// Walks the elements of M from its start, calling F(element) for each
// element up to the end or the first error (where the parse stopped too);
// offsets are from the message start.
template <typename F> void walk(const tlv_msg &m, F f)
{
	tlv_msg_cursor cur;
	if (tlv_msg_cursor_init(&cur, &m) < 0)
		return;
	tlv_element el;
	while (tlv_msg_next(&cur, &el) == 1)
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

// The listed tags of DEF: how many times each is listed.
void count_listings(const tlv_msg_def &def, uint8_t *listed)
{
	std::memset(listed, 0, 256);
	for (unsigned i = 0; i < def.ie_count; i++) {
		const uint8_t tag = def.ies[i].iei;
		if (listed[tag] < UINT8_MAX)
			listed[tag]++;
	}
}

// The mandatory listings of DEF that M lacks, and the number of elements of
// M the definition accounts for (each listing at most one occurrence).
// Listing k of a tag (from 0) is there when the tag occurs k + 1 times:
// the slot for k = 0, the k-th kept repeat of the tag for k > 0.
//
// A listing whose slot is empty is absent whatever its rank (without a
// first occurrence there are no repeats), so ranks are only worked out for
// the listings found present, against the present ones before.
size_t missing_from_slots(const tlv_msg &m, const tlv_msg_def &def, tlv_msg_report *rep)
{
	uint8_t present[255]; // tags of the present listings so far
	unsigned npresent = 0;
	size_t accounted = 0;
	for (unsigned i = 0; i < def.ie_count; i++) {
		const uint8_t tag = def.ies[i].iei;
		bool there = m.ies.lv[tag].val != nullptr;
		if (there) {
			unsigned k = 0;
			for (unsigned j = 0; j < npresent; j++)
				k += present[j] == tag;
			if (k)
				there = kept_repeats(m, tag) >= k;
			if (there)
				present[npresent++] = tag;
		}
		if (there)
			accounted++;
		else if (def.ies[i].presence == TLV_PRES_M)
			add_missing(rep, tag);
	}
	return accounted;
}

// The same from the occurrences of each tag counted on the wire, for a
// message whose repeats were not all kept.
void missing_from_counts(const tlv_msg_def &def, const uint8_t *occurs, tlv_msg_report *rep)
{
	uint8_t rank[256] = {};
	for (unsigned i = 0; i < def.ie_count; i++) {
		const uint8_t tag = def.ies[i].iei;
		const unsigned k = rank[tag];
		if (rank[tag] < UINT8_MAX)
			rank[tag]++;
		if (occurs[tag] <= k && def.ies[i].presence == TLV_PRES_M)
			add_missing(rep, tag);
	}
}

} // namespace

extern "C" int tlv_msg_check(const struct tlv_msg *m, struct tlv_msg_report *rep)
{
	if (!m || !rep)
		return VELK_TLVP_ERR_INVALID_ARG;
	// The lists are written up to their counts only.
	rep->missing_count = 0;
	rep->unexpected_count = 0;
	const tlv_msg_def *def = m->def;
	if (!def) {
		rep->result = TLV_MSG_UNKNOWN_TYPE;
		return rep->result;
	}
	// The parse found the message conforming: nothing is missing, nothing
	// unexpected.
	if (m->conforms == 1) {
		rep->result = TLV_MSG_VALID;
		return rep->result;
	}
	static const tlv_msg_def no_elements = {0, "", nullptr, 0};
	if (!def->ies)
		def = &no_elements;

	const bool walkable = can_walk(*m);
	const bool all_kept = m->repeat_count <= TLV_MSG_MAX_REPEATS;
	bool settled = false;
	if (all_kept || !walkable) {
		const size_t accounted = missing_from_slots(*m, *def, rep);
		// Every element the parse read is one the definition takes:
		// nothing is unexpected.
		settled = all_kept && walkable && m->ie_count >= 0 &&
		          accounted == static_cast<size_t>(m->ie_count);
	} else {
		// With repeats lost, only the bytes tell how often each tag
		// occurs.
		uint8_t occurs[256] = {};
		walk(*m, [&](const tlv_element &el) {
			if (occurs[el.tag] < UINT8_MAX)
				occurs[el.tag]++;
		});
		missing_from_counts(*def, occurs, rep);
	}

	if (!settled) {
		uint8_t listed[256];
		count_listings(*def, listed);
		uint8_t seen[256] = {};
		if (walkable) {
			walk(*m, [&](const tlv_element &el) {
				if (seen[el.tag] < UINT8_MAX)
					seen[el.tag]++;
				if (seen[el.tag] > listed[el.tag])
					add_unexpected(rep, el.tag, el.offset);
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
