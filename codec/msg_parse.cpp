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
#include "codec/msg_parse_internal.h"
#include "codec/msg_pos_internal.h"
#include "codec/tlv_internal.h"

namespace {

// parse_run behind the tests of the engine's contract: *M emptied and
// VELK_TLVP_ERR_INVALID_ARG for arguments it does not take.
template <bool FACTS, bool VERDICT>
int checked(tlv_msg *m, const tlv_def *def, const tlv_msg_def *mdef, const velk::msg_facts *facts,
            uint8_t type, const uint8_t *data, size_t len, size_t ies_offset, unsigned unknown,
            bool *conforming)
{
	if (!m)
		return VELK_TLVP_ERR_INVALID_ARG;
	if (!def || (!data && len) || ies_offset > len ||
	    (unknown != TLV_TYPE_NONE && !velk::unknown_layout(unknown))) {
		velk::clear_tables(m, offsetof(tlv_msg, repeat));
		return VELK_TLVP_ERR_INVALID_ARG;
	}
	return velk::parse_run<FACTS, VERDICT>(m, def, mdef, facts, type, data, len, ies_offset,
	                                       unknown, conforming);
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
			return checked<true, false>(m, def, mdef, facts, type, data, len,
			                            ies_offset, unknown, nullptr);
		return checked<false, false>(m, def, mdef, nullptr, type, data, len, ies_offset,
		                             unknown, nullptr);
	}
	bool conforming = false;
	const int rc = usable ? checked<true, true>(m, def, mdef, facts, type, data, len,
	                                            ies_offset, unknown, &conforming)
	                      : checked<false, false>(m, def, mdef, nullptr, type, data, len,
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
	return checked<false, false>(m, def, mdef, nullptr, type, data, len, ies_offset,
	                             TLV_TYPE_NONE, nullptr);
}

extern "C" int tlv_msg_parse_run_unknown(struct tlv_msg *m, const struct tlv_def *def,
                                         const struct tlv_msg_def *mdef, uint8_t type,
                                         const uint8_t *data, size_t len, size_t ies_offset,
                                         enum tlv_kind unknown_as)
{
	// Read through its bytes: a C caller may pass any number, and loading
	// one outside the enumerators as a tlv_kind is undefined in C++.
	return checked<false, false>(m, def, mdef, nullptr, type, data, len, ies_offset,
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

int velk::msg_start_fault(tlv_msg *m, const uint8_t *buf, size_t len)
{
	if (!buf && len)
		return msg_header_fault(m, nullptr, 0, VELK_TLVP_ERR_INVALID_ARG, 0);
	if (len == 0)
		return msg_header_fault(m, buf, len, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0);
	return 0;
}
