// SPDX-License-Identifier: Apache-2.0
// Whole RSL messages: parse and encode behind the two-octet header
// (discriminator, message type), on top of the message engine of
// codec/msg.h.

#include <cstddef>
#include <cstdint>

#include "codec/msg.h"
#include "codec/msg_internal.h"
#include "codec/msg_parse_internal.h"
#include "gsm/gsm0858.h"
#include "gsm/gsm0858_internal.h"

namespace {

// One of the discriminators of the standard, whatever its T bit.
bool known_discriminator(uint8_t d)
{
	switch (d & ~GSM0858_MDISC_T_BIT) {
	case GSM0858_MDISC_RLL:
	case GSM0858_MDISC_DCHAN:
	case GSM0858_MDISC_CCHAN:
	case GSM0858_MDISC_TRX:
	case GSM0858_MDISC_LOC:
		return true;
	default:
		return false;
	}
}

// The header, then the elements; the check into REP when not null.
// Inline in each entry, so that REP is known there.
[[gnu::always_inline]] inline int parse(tlv_msg *m, const uint8_t *buf, size_t len,
                                        tlv_msg_report *rep)
{
	if (int rc = velk::msg_precheck(m, buf, len))
		return rc;
	if (!known_discriminator(buf[0]))
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_BAD_HEADER, 0);
	if (len == 1)
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 1);
	const uint8_t type = buf[1];
	// A type is defined in one group only: under another discriminator it
	// is a type that group does not define.
	const velk::msg_facts *facts;
	const tlv_msg_def *mdef = velk::gsm0858_find(type, buf[0] & ~GSM0858_MDISC_T_BIT, &facts);
	if (rep)
		return velk::msg_parse_check(m, velk::gsm0858_table(), mdef, facts, type, buf, len,
		                             GSM0858_HDR_LEN, TLV_TYPE_NONE, rep);
	return velk::msg_parse(m, velk::gsm0858_table(), mdef, facts, type, buf, len,
	                       GSM0858_HDR_LEN, TLV_TYPE_NONE);
}

} // namespace

extern "C" int gsm0858_msg_parse(struct tlv_msg *m, const uint8_t *buf, size_t len)
{
	return parse(m, buf, len, nullptr);
}

extern "C" int gsm0858_msg_parse_check(struct tlv_msg *m, const uint8_t *buf, size_t len,
                                       struct tlv_msg_report *rep)
{
	if (!rep)
		return VELK_TLVP_ERR_INVALID_ARG;
	return parse(m, buf, len, rep);
}

extern "C" int gsm0858_msg_encode(struct msgb *msg, const struct tlv_msg *m, uint8_t discriminator)
{
	if (!msg || !m)
		return VELK_TLVP_ERR_INVALID_ARG;
	const tlv_msg_def *mdef = gsm0858_msg_def(m->type);
	if (!mdef)
		return VELK_TLVP_ERR_UNKNOWN_MSG;
	const uint8_t group = gsm0858_msg_group(m->type);
	if (!discriminator)
		discriminator = group;
	else if ((discriminator & ~GSM0858_MDISC_T_BIT) != group)
		return VELK_TLVP_ERR_BAD_HEADER;
	const uint8_t hdr[GSM0858_HDR_LEN] = {discriminator, m->type};
	return velk::msg_encode_framed(msg, velk::gsm0858_table(), mdef, m, hdr, sizeof(hdr));
}

extern "C" int gsm0858_msg_check(const struct tlv_msg *m, struct tlv_msg_report *rep)
{
	if (!m || !rep)
		return VELK_TLVP_ERR_INVALID_ARG;
	const tlv_msg_def *def = m->def || m->ie_table ? m->def : gsm0858_msg_def(m->type);
	return velk::msg_check(*m, def, rep);
}
