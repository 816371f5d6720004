// SPDX-License-Identifier: Apache-2.0
// Whole BSSMAP messages: parse (with or without the BSSAP header) and
// encode, on top of the message engine of codec/msg.h.

#include <cstddef>
#include <cstdint>

#include "codec/msg.h"
#include "codec/msg_internal.h"
#include "codec/msg_parse_internal.h"
#include "core/msgb.h"
#include "gsm/gsm0808.h"
#include "gsm/gsm0808_internal.h"

namespace {

// Parses and encodes whole BSSMAP messages by handing them to the generic message engine along
// with the gsm0808 table and the definition found for the type octet. The parse entries share one
// path: a precheck, the two-octet BSSAP header when there is one, then parse_from. The encode
// entries share encode. The _check parse entries insist on a report, because a null report is what
// selects plain parsing further down. Nothing is kept between calls.
constexpr uint8_t bssap_discr_bssmap = 0x00;

// The type octet at BUF[TYPE_AT < LEN], then the elements; the check into
// REP when not null. Inline in each entry, so that REP is known there.
[[gnu::always_inline]] inline int parse_from(tlv_msg *m, const uint8_t *buf, size_t len,
                                             size_t type_at, tlv_msg_report *rep)
{
	const uint8_t type = buf[type_at];
	const velk::msg_facts *facts;
	// A type without a definition is not refused here: a null mdef goes on to the engine, whereas
	// encode stops on it.
	const tlv_msg_def *mdef = velk::gsm0808_find(type, &facts);
	if (rep)
		return velk::msg_parse_check(m, velk::gsm0808_table(), mdef, facts, type, buf, len,
		                             type_at + 1, TLV_TYPE_NONE, rep);
	return velk::msg_parse(m, velk::gsm0808_table(), mdef, facts, type, buf, len, type_at + 1,
	                       TLV_TYPE_NONE);
}

[[gnu::always_inline]] inline int msg_parse(tlv_msg *m, const uint8_t *buf, size_t len,
                                            tlv_msg_report *rep)
{
	// parse_from reads its type octet without a length check, so this must come first.
	if (int rc = velk::msg_precheck(m, buf, len))
		return rc;
	return parse_from(m, buf, len, 0, rep);
}

// The BSSAP header, then the message.
[[gnu::always_inline]] inline int bssap_parse(tlv_msg *m, const uint8_t *buf, size_t len,
                                              tlv_msg_report *rep)
{
	if (int rc = velk::msg_precheck(m, buf, len))
		return rc;
	if (buf[0] != bssap_discr_bssmap)
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_BAD_HEADER, 0);
	// Keeps the next test from reading buf[1] in a one-octet buffer.
	if (len == 1)
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 1);
	// The length octet must count exactly what follows the header: with len 5 it must be 3. Both
	// missing and trailing octets are refused.
	if (buf[1] != len - 2)
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_BAD_HEADER, 1);
	// Reached only when the length octet is 0: the header agrees with itself, but the type octet
	// at offset 2 is absent.
	if (len == 2)
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 2);
	return parse_from(m, buf, len, 2, rep);
}

// The BSSAP header (discriminator, length) when BSSAP, the type octet, then
// the elements of M.
int encode(struct msgb *msg, const tlv_msg *m, bool bssap)
{
	if (!msg || !m)
		return VELK_TLVP_ERR_INVALID_ARG;
	const velk::msg_facts *facts;
	const tlv_msg_def *mdef = velk::gsm0808_find(m->type, &facts);
	if (!mdef)
		return VELK_TLVP_ERR_UNKNOWN_MSG;
	// One array serves both forms: BSSAP passes all three octets, the bare message only the type
	// at hdr + 2.
	const uint8_t hdr[] = {bssap_discr_bssmap, 0, m->type};
	return bssap ? velk::msg_encode_framed(msg, velk::gsm0808_table(), mdef, m, hdr, 3, 1)
	             : velk::msg_encode_framed(msg, velk::gsm0808_table(), mdef, m, hdr + 2, 1);
}

} // namespace

extern "C" int gsm0808_msg_parse(struct tlv_msg *m, const uint8_t *buf, size_t len)
{
	return msg_parse(m, buf, len, nullptr);
}

extern "C" int gsm0808_bssap_parse(struct tlv_msg *m, const uint8_t *buf, size_t len)
{
	return bssap_parse(m, buf, len, nullptr);
}

extern "C" int gsm0808_msg_parse_check(struct tlv_msg *m, const uint8_t *buf, size_t len,
                                       struct tlv_msg_report *rep)
{
	if (!rep)
		return VELK_TLVP_ERR_INVALID_ARG;
	return msg_parse(m, buf, len, rep);
}

extern "C" int gsm0808_bssap_parse_check(struct tlv_msg *m, const uint8_t *buf, size_t len,
                                         struct tlv_msg_report *rep)
{
	if (!rep)
		return VELK_TLVP_ERR_INVALID_ARG;
	return bssap_parse(m, buf, len, rep);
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
	// The type is looked up only when the message has neither a definition nor an element table.
	// With a table alone, def stays null.
	const tlv_msg_def *def = m->def || m->ie_table ? m->def : gsm0808_msg_def(m->type);
	return velk::msg_check(*m, def, rep);
}
