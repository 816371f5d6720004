// SPDX-License-Identifier: Apache-2.0
// tlv_msg_cursor_init and tlv_msg_next: the elements of a parsed message in
// wire order, read with the steps the parse read them with; tlv_msg_find.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codec/cursor_internal.h"
#include "codec/msg.h"
#include "codec/msg_pos_internal.h"

extern "C" int tlv_msg_cursor_init(struct tlv_msg_cursor *cur, const struct tlv_msg *m)
{
	if (!cur)
		return VELK_TLVP_ERR_INVALID_ARG;
	cur->m = m;
	cur->next = 0;
	cur->phase = 2;
	cur->at = 0;
	velk::cursor_start(&cur->run, nullptr, nullptr, 0);
	if (!m || !m->ie_table || (!m->data && m->len) || m->ies_offset > m->len ||
	    m->run_offset > m->len)
		return VELK_TLVP_ERR_INVALID_ARG;
	velk::cursor_start(&cur->run, m->ie_table, m->data, m->len);
	// Copied as bytes: a caller may have stored any number there, and
	// loading one outside the enumerators as a tlv_kind is undefined; the
	// cursor reads it as the parse does.
	std::memcpy(&cur->run.unknown_as, &m->unknown_as, sizeof(cur->run.unknown_as));
	cur->run.pos = m->run_offset;
	cur->at = m->ies_offset;
	cur->phase = 0;
	return 0;
}

extern "C" int tlv_msg_next(struct tlv_msg_cursor *cur, struct tlv_element *el)
{
	if (!cur || !el)
		return VELK_TLVP_ERR_INVALID_ARG;
	const tlv_msg *m = cur->m;
	if (cur->phase == 0) {
		const unsigned np = m->def ? velk::pos_prefix(*m->def) : 0;
		if (cur->next < np) {
			const int rc =
				velk::pos_step(*m->def, cur->next, m->data, m->len, &cur->at, el);
			if (rc == 1)
				cur->next++;
			return rc;
		}
		cur->phase = 1;
	}
	if (cur->phase == 1) {
		const int rc = tlv_next_call(&cur->run, el);
		if (rc != VELK_TLVP_ERR_UNKNOWN_TAG || !m->def || !velk::rest_of(*m->def))
			return rc;
		// The rest octets, as the parse files them.
		const size_t from = el->offset;
		if (m->len - from > UINT16_MAX)
			return rc;
		velk::cursor_found(el, velk::rest_of(*m->def)->iei, TLV_TYPE_V, from, 0,
		                   m->len - from, m->data + from, 0);
		cur->phase = 2;
		return 1;
	}
	return 0;
}

extern "C" const struct tlv_p_entry *tlv_msg_find(const struct tlv_msg *m, uint16_t ident)
{
	if (!m || !m->def || !m->def->ies || ident == 0)
		return nullptr;
	for (unsigned i = 0; i < m->def->ie_count; i++)
		if (m->def->ies[i].ident == ident)
			return &m->ies.lv[m->def->ies[i].iei];
	return nullptr;
}
