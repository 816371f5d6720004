// SPDX-License-Identifier: Apache-2.0
// tlv_msg_parse_run and tlv_msg_parse_run_unknown: one walk of the cursor over a message's element run,
// first occurrences filed in the decoded table, later ones kept in order.

#include <climits>
#include <cstdint>

#include "codec/cursor_internal.h"
#include "codec/msg.h"
#include "codec/msg_internal.h"
#include "codec/tlv_internal.h"

namespace {

int parse_run(tlv_msg *m, const tlv_def *def, const tlv_msg_def *mdef, uint8_t type,
              const uint8_t *data, size_t len, size_t ies_offset, unsigned unknown)
{
	if (!m)
		return VELK_TLVP_ERR_INVALID_ARG;
	// One clear empties the decoded table, the repeats and every field.
	velk::clear_tables(m, sizeof(*m));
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

	tlv_cursor cur;
	cur.def = def;
	cur.buf = data + ies_offset; // null + 0 for an empty message without buffer
	cur.len = len - ies_offset;
	cur.pos = 0;
	cur.lead[0] = cur.lead[1] = 0;
	cur.lead_pos = 0;
	cur.unknown_as = static_cast<tlv_kind>(unknown);

	size_t n = 0;
	tlv_element el;
	int rc;
	while ((rc = velk::cursor_step(&cur, &el)) == 1) {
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
				r.offset = ies_offset + el.offset;
			}
			// At most one repeat per byte of the run: no wrap.
			if (m->repeat_count < UINT_MAX)
				m->repeat_count++;
		}
		n++;
	}
	// Only a run longer than INT_MAX bytes can hold more elements than the
	// result can count.
	if (n > INT_MAX)
		return VELK_TLVP_ERR_INVALID_ARG;
	m->ie_count = static_cast<int>(n);
	if (rc < 0) {
		m->err_offset = ies_offset + el.offset;
		m->err_tag = el.tag;
		return rc;
	}
	return m->ie_count;
}

} // namespace

extern "C" int tlv_msg_parse_run(struct tlv_msg *m, const struct tlv_def *def,
                                 const struct tlv_msg_def *mdef, uint8_t type, const uint8_t *data,
                                 size_t len, size_t ies_offset)
{
	return parse_run(m, def, mdef, type, data, len, ies_offset, TLV_TYPE_NONE);
}

extern "C" int tlv_msg_parse_run_unknown(struct tlv_msg *m, const struct tlv_def *def,
                                         const struct tlv_msg_def *mdef, uint8_t type,
                                         const uint8_t *data, size_t len, size_t ies_offset,
                                         enum tlv_kind unknown_as)
{
	// Read through its bytes: a C caller may pass any number, and loading
	// one outside the enumerators as a tlv_kind is undefined in C++.
	return parse_run(m, def, mdef, type, data, len, ies_offset,
	                 velk::kind_of_value(unknown_as));
}

int velk::msg_header_fault(tlv_msg *m, const uint8_t *buf, size_t len, int rc, size_t offset)
{
	velk::clear_tables(m, sizeof(*m));
	m->data = buf;
	m->len = len;
	m->err_offset = offset;
	return rc;
}
