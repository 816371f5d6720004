// SPDX-License-Identifier: Apache-2.0
// Whole BSSMAP messages: parse (with or without the BSSAP header) and
// encode, on top of the message engine of codec/msg.h.

#include <cstddef>
#include <cstdint>

#include "codec/msg.h"
#include "codec/msg_internal.h"
#include "core/msgb.h"
#include "gsm/gsm0808.h"
#include "gsm/gsm0808_internal.h"

namespace {

constexpr uint8_t bssap_discr_bssmap = 0x00;

// The type octet at BUF[TYPE_AT], then the elements.
int parse_from(tlv_msg *m, const uint8_t *buf, size_t len, size_t type_at)
{
	const uint8_t type = buf[type_at];
	const velk::msg_facts *facts;
	const tlv_msg_def *mdef = velk::gsm0808_find(type, &facts);
	return velk::msg_parse(m, velk::gsm0808_table(), mdef, facts, type, buf, len, type_at + 1,
	                       TLV_TYPE_NONE);
}

// HDR bytes of header (the BSSAP header and the type octet), then the
// elements of M.
int encode(struct msgb *msg, const tlv_msg *m, bool bssap)
{
	if (!msg || !m)
		return VELK_TLVP_ERR_INVALID_ARG;
	const velk::msg_facts *facts;
	const tlv_msg_def *mdef = velk::gsm0808_find(m->type, &facts);
	if (!mdef)
		return VELK_TLVP_ERR_UNKNOWN_MSG;
	const tlv_def *def = velk::gsm0808_table();
	velk::msg_plan plan;
	if (int rc = velk::msg_plan_run(&plan, def, mdef, m))
		return rc;
	const size_t body = 1 + plan.total; // type octet and elements
	if (bssap && body > 0xff)
		return VELK_TLVP_ERR_UNENCODABLE;
	const size_t total = body + (bssap ? 2 : 0);
	uint8_t *out = msgb_put(msg, total);
	if (!out)
		return VELK_TLVP_ERR_NO_ROOM;
	if (bssap) {
		*out++ = bssap_discr_bssmap;
		*out++ = static_cast<uint8_t>(body);
	}
	*out++ = m->type;
	velk::msg_write_run(out, plan);
	// At most 3 + 255 * 65538 bytes.
	return static_cast<int>(total);
}

// The faults both parsers find before the first byte: 0 when there is one
// to read.
int precheck(tlv_msg *m, const uint8_t *buf, size_t len)
{
	if (!m)
		return VELK_TLVP_ERR_INVALID_ARG;
	if (!buf && len)
		return velk::msg_header_fault(m, nullptr, 0, VELK_TLVP_ERR_INVALID_ARG, 0);
	if (len == 0)
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0);
	return 0;
}

} // namespace

extern "C" int gsm0808_msg_parse(struct tlv_msg *m, const uint8_t *buf, size_t len)
{
	if (int rc = precheck(m, buf, len))
		return rc;
	return parse_from(m, buf, len, 0);
}

extern "C" int gsm0808_bssap_parse(struct tlv_msg *m, const uint8_t *buf, size_t len)
{
	if (int rc = precheck(m, buf, len))
		return rc;
	if (buf[0] != bssap_discr_bssmap)
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_BAD_HEADER, 0);
	if (len == 1)
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 1);
	if (buf[1] != len - 2)
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_BAD_HEADER, 1);
	if (len == 2)
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 2);
	return parse_from(m, buf, len, 2);
}

extern "C" int gsm0808_msg_encode(struct msgb *msg, const struct tlv_msg *m)
{
	return encode(msg, m, false);
}

extern "C" int gsm0808_bssap_encode(struct msgb *msg, const struct tlv_msg *m)
{
	return encode(msg, m, true);
}

extern "C" int gsm0808_msg_check(const struct tlv_msg *m, struct tlv_msg_report *rep)
{
	if (!m || !rep)
		return VELK_TLVP_ERR_INVALID_ARG;
	const tlv_msg_def *def = m->def || m->ie_table ? m->def : gsm0808_msg_def(m->type);
	return velk::msg_check(*m, def, rep);
}
