// SPDX-License-Identifier: Apache-2.0
// Whole BSSGP PDUs: parse and encode behind the PDU type octet and, for
// DL-UNITDATA and UL-UNITDATA, the TLLI and QoS Profile fields, on top of
// the message engine of codec/msg.h.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codec/msg.h"
#include "codec/msg_internal.h"
#include "codec/msg_parse_internal.h"
#include "gsm/gsm0818.h"
#include "gsm/gsm0818_internal.h"

namespace {

// The PDU with OPTS; the check into REP when not null. Inline in each
// entry, so that REP is known there.
[[gnu::always_inline]] inline int parse(tlv_msg *m, const uint8_t *buf, size_t len, unsigned opts,
                                        tlv_msg_report *rep)
{
	// A null M skips this test and is left to msg_precheck. For a given M, a set bit other than
	// GSM0818_OPT_STEP_UNKNOWN is refused before BUF is read: OPTS 0x3 leaves 0x2 after the mask
	// and fails, 0x1 leaves 0.
	if (m && (opts & ~GSM0818_OPT_STEP_UNKNOWN))
		return velk::msg_header_fault(m, nullptr, 0, VELK_TLVP_ERR_INVALID_ARG, 0);
	if (int rc = velk::msg_precheck(m, buf, len))
		return rc;
	// Reading the type octet relies on msg_precheck having returned an error for an empty PDU.
	const uint8_t type = buf[0];
	const size_t ies_offset = gsm0818_msg_ies_offset(type);
	// With LEN at least 1 this can hold only for the two UNITDATA types, whose elements start at
	// 8. The offset reported is that of the field that is cut: LEN 3 ends inside the TLLI and
	// gives 1, LEN 5 has the whole TLLI but no QoS Profile and gives 5.
	if (len < ies_offset) {
		const size_t cut = len < GSM0818_UNITDATA_QOS_OFFSET ? GSM0818_UNITDATA_TLLI_OFFSET
		                                                     : GSM0818_UNITDATA_QOS_OFFSET;
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, cut);
	}
	const tlv_kind unknown_as =
		(opts & GSM0818_OPT_STEP_UNKNOWN) ? TLV_TYPE_TvLV : TLV_TYPE_NONE;
	const velk::msg_facts *facts;
	// A null definition is no error here: it is passed on, so that the elements of an undefined
	// type are still read.
	const tlv_msg_def *mdef = velk::gsm0818_find(type, &facts);
	if (rep)
		return velk::msg_parse_check(m, velk::gsm0818_table(), mdef, facts, type, buf, len,
		                             ies_offset, unknown_as, rep);
	return velk::msg_parse(m, velk::gsm0818_table(), mdef, facts, type, buf, len, ies_offset,
	                       unknown_as);
}

} // namespace

extern "C" int gsm0818_msg_parse_opt(struct tlv_msg *m, const uint8_t *buf, size_t len,
                                     unsigned opts)
{
	return parse(m, buf, len, opts, nullptr);
}

extern "C" int gsm0818_msg_parse_check(struct tlv_msg *m, const uint8_t *buf, size_t len,
                                       unsigned opts, struct tlv_msg_report *rep)
{
	// Refused here because parse takes a null REP to mean that no check is wanted, and would
	// return a result with no verdict.
	if (!rep)
		return VELK_TLVP_ERR_INVALID_ARG;
	return parse(m, buf, len, opts, rep);
}

extern "C" int gsm0818_msg_parse(struct tlv_msg *m, const uint8_t *buf, size_t len)
{
	return gsm0818_msg_parse_opt(m, buf, len, 0);
}

extern "C" int gsm0818_unitdata_encode(struct msgb *msg, const struct tlv_msg *m, uint32_t tlli,
                                       const uint8_t *qos)
{
	// The offset doubles as the type test, since only DL-UNITDATA and UL-UNITDATA have their
	// elements at 8.
	if (!msg || !m || !qos || gsm0818_msg_ies_offset(m->type) != GSM0818_UNITDATA_IES_OFFSET)
		return VELK_TLVP_ERR_INVALID_ARG;
	const velk::msg_facts *facts;
	const tlv_msg_def *mdef = velk::gsm0818_find(m->type, &facts);
	if (!mdef)
		return VELK_TLVP_ERR_UNKNOWN_MSG;
	// The shifts put the TLLI high octet first whatever the byte order of the host: 0x12345678
	// becomes 12 34 56 78.
	const uint8_t hdr[GSM0818_UNITDATA_IES_OFFSET] = {
		m->type,
		static_cast<uint8_t>(tlli >> 24),
		static_cast<uint8_t>(tlli >> 16),
		static_cast<uint8_t>(tlli >> 8),
		static_cast<uint8_t>(tlli),
		qos[0],
		qos[1],
		qos[2],
	};
	return velk::msg_encode_framed(msg, velk::gsm0818_table(), mdef, m, hdr, sizeof(hdr));
}

extern "C" int gsm0818_msg_encode(struct msgb *msg, const struct tlv_msg *m)
{
	if (!msg || !m)
		return VELK_TLVP_ERR_INVALID_ARG;
	const velk::msg_facts *facts;
	const tlv_msg_def *mdef = velk::gsm0818_find(m->type, &facts);
	if (!mdef)
		return VELK_TLVP_ERR_UNKNOWN_MSG;
	// The type octet and, for UNITDATA, the fixed fields the caller gives
	// in M->DATA[1 .. 8).
	const size_t hdr_len = gsm0818_msg_ies_offset(m->type);
	// M->DATA matters only for the two UNITDATA types; for the others it may be null, as nothing
	// is read from it.
	if (hdr_len > 1 && (!m->data || m->len < hdr_len))
		return VELK_TLVP_ERR_INVALID_ARG;
	uint8_t hdr[GSM0818_UNITDATA_IES_OFFSET];
	hdr[0] = m->type;
	// Copies the 7 octets behind the type. Octet 0 comes from M->TYPE and not from M->DATA[0].
	if (hdr_len > 1)
		std::memcpy(hdr + 1, m->data + 1, hdr_len - 1);
	return velk::msg_encode_framed(msg, velk::gsm0818_table(), mdef, m, hdr, hdr_len);
}

extern "C" int gsm0818_msg_check(const struct tlv_msg *m, struct tlv_msg_report *rep)
{
	if (!m || !rep)
		return VELK_TLVP_ERR_INVALID_ARG;
	// A parsed PDU of an undefined type has M->IE_TABLE set and a null DEF, and that null is kept.
	// Only a PDU with neither set is looked up by its type.
	const tlv_msg_def *def = m->def || m->ie_table ? m->def : gsm0818_msg_def(m->type);
	return velk::msg_check(*m, def, rep);
}
