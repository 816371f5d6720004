// SPDX-License-Identifier: Apache-2.0
// tlv_msg_check: a message against its type's definition.
//
// Every occurrence of an element is set against the listings of the
// definition, on every call (nothing of an earlier parse or check is
// trusted): occurrence k of a tag (from 0) is the tag's listing k,
// when the definition lists it that often. Occurrences come from the bytes
// of a parsed message (wire order, offsets) as long as the message's slots
// and repeats are what the bytes give; else, for a message changed after its
// parse or built to be encoded, from the slots and repeats themselves, which
// is what an encoder would write.

#include <cstdint>
#include <cstring>

#include "codec/encode_internal.h"
#include "codec/msg.h"
#include "codec/msg_internal.h"
#include "codec/msg_pos_internal.h"

namespace {

constexpr tlv_msg_def no_elements = {0, "", nullptr, 0};

// The listings of a definition by tag.
struct listings {
	uint16_t count[256];  // listings of each tag (at most 255)
	uint16_t first[256];  // index of the first, none when unlisted
	uint16_t second[256]; // index of the second, none when listed once
	const tlv_msg_def *def;

	explicit listings(const tlv_msg_def &d) : def(&d)
	{
		std::memset(count, 0, sizeof(count));
		std::memset(first, 0xff, sizeof(first));
		std::memset(second, 0xff, sizeof(second));
		for (unsigned i = 0; i < d.ie_count; i++) {
			const uint8_t tag = d.ies[i].iei;
			if (count[tag] == 0)
				first[tag] = static_cast<uint16_t>(i);
			else if (count[tag] == 1)
				second[tag] = static_cast<uint16_t>(i);
			count[tag]++;
		}
	}

	// The index of listing K of TAG, K below count[TAG].
	unsigned nth(uint8_t tag, unsigned k) const
	{
		if (k == 0)
			return first[tag];
		if (k == 1)
			return second[tag];
		for (unsigned i = second[tag] + 1u;; i++)
			if (def->ies[i].iei == tag && --k == 1)
				return i;
	}
};

// Can the positional layout of IE carry a value of LEN octets? A V of a
// given length takes that many, a half octet its whole octet, an LV at most
// 255. A parse never gives another; a message built or changed by hand may,
// and its encoder refuses it.
bool layout_holds(const tlv_msg_ie &ie, uint16_t len)
{
	switch (ie.kind) {
	case TLV_TYPE_V:
		return ie.len == 0 || len == ie.len;
	case TLV_TYPE_V_HI:
	case TLV_TYPE_V_LO:
		return len == 1;
	case TLV_TYPE_LV:
		return len <= 0xff;
	default:
		return true;
	}
}

void empty(tlv_msg_report *rep)
{
	rep->missing_count = 0;
	rep->unexpected_count = 0;
	rep->repeated_count = 0;
	rep->bad_length_count = 0;
	rep->misplaced_count = 0;
	rep->repeats_unseen = 0;
}

void add(unsigned *count, tlv_msg_place *list, uint8_t tag, uint16_t len, size_t offset)
{
	if (*count < TLV_MSG_REPORT_MAX)
		list[*count] = tlv_msg_place{tag, len, offset};
	(*count)++;
}

// Sets the occurrences of a message against the listings, one at a time, in
// wire order, and fills the report's lists.
struct tally {
	const listings &ls;
	tlv_msg_report *rep;
	unsigned seen[256] = {}; // occurrences of each tag so far
	unsigned last = 0;       // the furthest tagged listing met so far
	bool wire = true;        // occurrences in wire order: their order is told

	tally(const listings &l, tlv_msg_report *r) : ls(l), rep(r)
	{
		empty(rep);
	}

	void occurrence(uint8_t tag, uint16_t len, size_t offset)
	{
		const unsigned k = seen[tag];
		if (ls.count[tag] == 0) {
			add(&rep->unexpected_count, rep->unexpected, tag, len, offset);
			return;
		}
		if (k >= ls.count[tag]) {
			orphan(tag, len, offset);
			return;
		}
		seen[tag]++;
		const unsigned i = ls.nth(tag, k);
		const tlv_msg_ie &ie = ls.def->ies[i];
		const bool positional = velk::positional_kind(ie.kind);
		if ((ie.min_len && len < ie.min_len) || (ie.max_len && len > ie.max_len) ||
		    (positional && !layout_holds(ie, len)))
			add(&rep->bad_length_count, rep->bad_length, tag, len, offset);
		// Positional elements lie where the layout puts them; a message
		// without wire order is written in the definition's.
		if (positional || !wire)
			return;
		if (i < last)
			add(&rep->misplaced_count, rep->misplaced, tag, len, offset);
		else
			last = i;
	}

	// An occurrence of a listed TAG that no listing takes: beyond the
	// listings, or a repeat whose first occurrence the message lacks. It
	// is unexpected too, as everything the definition does not take.
	void orphan(uint8_t tag, uint16_t len, size_t offset)
	{
		add(&rep->unexpected_count, rep->unexpected, tag, len, offset);
		add(&rep->repeated_count, rep->repeated, tag, len, offset);
	}

	int finish()
	{
		uint16_t rank[256] = {};
		for (unsigned i = 0; i < ls.def->ie_count; i++) {
			const uint8_t tag = ls.def->ies[i].iei;
			const unsigned k = rank[tag]++;
			if (seen[tag] <= k && ls.def->ies[i].presence == TLV_PRES_M) {
				if (rep->missing_count < TLV_MSG_REPORT_MAX)
					rep->missing[rep->missing_count] = tag;
				rep->missing_count++;
			}
		}
		if (rep->missing_count)
			rep->result = TLV_MSG_MISSING_IE;
		else if (rep->unexpected_count > rep->repeated_count)
			rep->result = TLV_MSG_UNEXPECTED_IE;
		else if (rep->repeated_count || rep->repeats_unseen)
			rep->result = TLV_MSG_REPEATED_IE;
		else if (rep->bad_length_count)
			rep->result = TLV_MSG_BAD_LENGTH;
		else
			rep->result = TLV_MSG_VALID;
		return rep->result;
	}
};

unsigned kept(const tlv_msg &m)
{
	return m.repeat_count < TLV_MSG_MAX_REPEATS ? m.repeat_count : TLV_MSG_MAX_REPEATS;
}

// The present slots of M.
unsigned present_slots(const tlv_msg &m)
{
	unsigned n = 0;
	for (unsigned base = 0; base < 256; base += 8) {
		const tlv_p_entry *s = &m.ies.lv[base];
		if (!velk::any_of_eight(s))
			continue;
		for (unsigned k = 0; k < 8; k++)
			n += s[k].val != nullptr;
	}
	return n;
}

// The occurrences of a parsed message from its bytes, in wire order. False
// when the bytes do not give its slots and repeats (the message was changed
// after its parse): the tally is then to be thrown away.
bool tally_wire(const tlv_msg &m, tally &t)
{
	tlv_msg_cursor cur;
	if (tlv_msg_cursor_init(&cur, &m) < 0)
		return false;
	unsigned slots = 0, repeats = 0;
	const unsigned keep = kept(m);
	unsigned seen[256] = {};
	tlv_element el;
	while (tlv_msg_next(&cur, &el) == 1) {
		if (seen[el.tag]++ == 0) {
			const tlv_p_entry &s = m.ies.lv[el.tag];
			if (s.val != el.val || s.len != el.len)
				return false;
			slots++;
		} else {
			if (repeats < keep) {
				const tlv_msg_repeat &r = m.repeat[repeats];
				if (r.tag != el.tag || r.val != el.val || r.len != el.len)
					return false;
			}
			repeats++;
		}
		t.occurrence(el.tag, el.len, el.offset);
	}
	return repeats == m.repeat_count && slots == present_slots(m);
}

// The occurrences of M from its slots (in order of tags) and the repeats
// it keeps.
void tally_content(const tlv_msg &m, tally &t)
{
	t.wire = false;
	for (unsigned base = 0; base < 256; base += 8) {
		const tlv_p_entry *s = &m.ies.lv[base];
		if (!velk::any_of_eight(s))
			continue;
		for (unsigned k = 0; k < 8; k++)
			if (s[k].val)
				t.occurrence(static_cast<uint8_t>(base + k), s[k].len, 0);
	}
	for (unsigned i = 0; i < kept(m); i++) {
		const tlv_msg_repeat &r = m.repeat[i];
		if (m.ies.lv[r.tag].val)
			t.occurrence(r.tag, r.len, r.offset);
		else
			t.orphan(r.tag, r.len, r.offset);
	}
	if (m.repeat_count > TLV_MSG_MAX_REPEATS)
		t.rep->repeats_unseen = m.repeat_count - TLV_MSG_MAX_REPEATS;
}

} // namespace

int velk::msg_check(const tlv_msg &m, const tlv_msg_def *def, tlv_msg_report *rep)
{
	empty(rep);
	if (!def) {
		rep->result = TLV_MSG_UNKNOWN_TYPE;
		return rep->result;
	}
	if (!def->ies)
		def = &no_elements;
	const listings ls(*def);
	{
		tally t(ls, rep);
		if (m.ie_table && tally_wire(m, t))
			return t.finish();
	}
	tally t(ls, rep); // starts the lists again
	tally_content(m, t);
	return t.finish();
}

extern "C" int tlv_msg_check(const struct tlv_msg *m, struct tlv_msg_report *rep)
{
	if (!m || !rep)
		return VELK_TLVP_ERR_INVALID_ARG;
	return velk::msg_check(*m, m->def, rep);
}

extern "C" const char *tlv_msg_result_name(int result)
{
	switch (result) {
	case TLV_MSG_VALID:
		return "valid";
	case TLV_MSG_UNKNOWN_TYPE:
		return "message type without definition";
	case TLV_MSG_MISSING_IE:
		return "mandatory element missing";
	case TLV_MSG_UNEXPECTED_IE:
		return "element the message type does not carry";
	case TLV_MSG_REPEATED_IE:
		return "element carried more often than the message type allows";
	case TLV_MSG_BAD_LENGTH:
		return "element value of a length its element does not allow";
	default:
		return "unknown result";
	}
}
