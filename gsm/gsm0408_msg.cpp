// SPDX-License-Identifier: Apache-2.0
// Whole DTAP messages: the header rules (transaction identifier or skip
// indicator, its extension, the send sequence number), parse and encode,
// bare and behind the BSSAP header, and the message inside a Layer 3
// Information element; on top of the message engine of codec/msg.h.

#include <cstddef>
#include <cstdint>

#include "codec/msg.h"
#include "codec/msg_internal.h"
#include "codec/msg_parse_internal.h"
#include "core/msgb.h"
#include "gsm/gsm0408.h"
#include "gsm/gsm0408_internal.h"

namespace {

// The header's TI value that announces an extension octet.
constexpr uint8_t ti_value_ext = 7;

// The protocols with a transaction identifier: call control and those built
// like it (GCC, BCC, SMS, SM, SS, LCS); with N(SD) in the type octet: MM, CC
// and SS. Bit sets by discriminator, so that the header is read without a
// call.
constexpr unsigned ti_protocols = 1u << 0x0 | 1u << 0x1 | 1u << GSM0408_PD_CC |
                                  1u << GSM0408_PD_SMS | 1u << 0xa | 1u << 0xb | 1u << 0xc;
constexpr unsigned nsd_protocols = 1u << GSM0408_PD_MM | 1u << GSM0408_PD_CC | 1u << 0xb;

constexpr bool has_ti(uint8_t pd)
{
	return pd < 16 && (ti_protocols >> pd & 1);
}

constexpr bool has_nsd(uint8_t pd)
{
	return pd < 16 && (nsd_protocols >> pd & 1);
}

// Reads the header at BUF[0 .. LEN); on a fault, *AT is the field at fault.
int read_header(gsm0408_hdr *h, const uint8_t *buf, size_t len, size_t *at)
{
	*at = 0;
	if (len == 0)
		return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
	gsm0408_hdr r{};
	r.pd = buf[0] & 0x0f;
	r.ti = buf[0] >> 4;
	size_t i = 1;
	if (has_ti(r.pd) && (r.ti & 7) == ti_value_ext) {
		*at = 1;
		if (len < 2)
			return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
		if (!(buf[1] & 0x80))
			return VELK_TLVP_ERR_BAD_HEADER;
		r.ti_ext = buf[1] & 0x7f;
		i = 2;
	}
	*at = i;
	if (len <= i)
		return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
	const uint8_t type = buf[i];
	if (has_nsd(r.pd)) {
		r.nsd = type >> 6;
		r.type = type & 0x3f;
	} else {
		r.type = type;
	}
	r.len = static_cast<uint8_t>(i + 1);
	*h = r;
	return r.len;
}

// The DTAP message at BUF[FROM .. LEN), M->DATA being BUF; the check into
// REP when not null. Inline in each entry, so that REP is known there.
[[gnu::always_inline]] inline int parse_from(tlv_msg *m, const uint8_t *buf, size_t len,
                                             size_t from, tlv_msg_report *rep)
{
	gsm0408_hdr h;
	// The common header, two octets without a TI extension, read on the
	// spot; the rest by the rules in full.
	if (len - from >= 2 &&
	    !(has_ti(buf[from] & 0x0f) && (buf[from] >> 4 & 7) == ti_value_ext)) {
		h.pd = buf[from] & 0x0f;
		h.type = has_nsd(h.pd) ? buf[from + 1] & 0x3f : buf[from + 1];
		h.len = 2;
	} else {
		size_t at;
		const int rc = read_header(&h, buf + from, len - from, &at);
		if (rc < 0)
			return velk::msg_header_fault(m, buf, len, rc, from + at);
	}
	const velk::msg_facts *facts;
	const tlv_msg_def *mdef = velk::gsm0408_find_def(h.pd, h.type, &facts);
	const size_t ies = from + h.len;
	if (!mdef) {
		// Without a definition nothing tells where the elements lie:
		// the message is its header, and the check reports the type.
		static const tlv_def none{};
		const tlv_def *table = gsm0408_att_tlvdef(h.pd);
		const int n = velk::msg_parse(m, table ? table : &none, nullptr, nullptr, h.type,
		                              buf, ies, ies, TLV_TYPE_NONE);
		m->len = len;
		m->run_offset = len; // nothing is read behind the header
		if (rep && n >= 0)
			velk::msg_check(*m, nullptr, rep);
		return n;
	}
	if (rep)
		return velk::msg_parse_check(m, mdef->ie_table, mdef, facts, h.type, buf, len, ies,
		                             TLV_TYPE_NONE, rep);
	return velk::msg_parse(m, mdef->ie_table, mdef, facts, h.type, buf, len, ies,
	                       TLV_TYPE_NONE);
}

[[gnu::always_inline]] inline int msg_parse(tlv_msg *m, const uint8_t *buf, size_t len,
                                            tlv_msg_report *rep)
{
	if (int rc = velk::msg_precheck(m, buf, len))
		return rc;
	return parse_from(m, buf, len, 0, rep);
}

// The BSSAP DTAP header, then the message.
[[gnu::always_inline]] inline int bssap_parse(tlv_msg *m, const uint8_t *buf, size_t len,
                                              tlv_msg_report *rep)
{
	if (int rc = velk::msg_precheck(m, buf, len))
		return rc;
	if (buf[0] != GSM0408_BSSAP_DISCR_DTAP)
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_BAD_HEADER, 0);
	if (len < GSM0408_BSSAP_HDR_LEN)
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, len);
	if (buf[2] != len - GSM0408_BSSAP_HDR_LEN)
		return velk::msg_header_fault(m, buf, len, VELK_TLVP_ERR_BAD_HEADER, 2);
	return parse_from(m, buf, len, GSM0408_BSSAP_HDR_LEN, rep);
}

// The message in element IEI of OUTER.
[[gnu::always_inline]] inline int l3_parse(tlv_msg *inner, const tlv_msg *outer, uint8_t iei,
                                           tlv_msg_report *rep)
{
	if (!inner)
		return VELK_TLVP_ERR_INVALID_ARG;
	if (!outer || !outer->ies.lv[iei].val)
		return velk::msg_header_fault(inner, nullptr, 0, VELK_TLVP_ERR_INVALID_ARG, 0);
	return parse_from(inner, outer->ies.lv[iei].val, outer->ies.lv[iei].len, 0, rep);
}

// Writes the header of H with type TYPE at OUT (room for 3 octets);
// returns its length, or VELK_TLVP_ERR_INVALID_ARG for a field out of
// range.
int put_header(uint8_t *out, const gsm0408_hdr &h, uint8_t type)
{
	if (h.pd > 15 || h.ti > 15 || h.ti_ext > 127 || h.nsd > 3)
		return VELK_TLVP_ERR_INVALID_ARG;
	const bool nsd = has_nsd(h.pd);
	if ((!nsd && h.nsd) || (nsd && type > 0x3f))
		return VELK_TLVP_ERR_INVALID_ARG;
	size_t i = 0;
	out[i++] = static_cast<uint8_t>(h.ti << 4 | h.pd);
	if (has_ti(h.pd) && (h.ti & 7) == ti_value_ext)
		out[i++] = static_cast<uint8_t>(0x80 | h.ti_ext);
	out[i++] = static_cast<uint8_t>(nsd ? h.nsd << 6 | type : type);
	return static_cast<int>(i);
}

int encode(struct msgb *msg, const gsm0408_hdr *h, const tlv_msg *m, bool bssap, uint8_t dlci)
{
	if (!msg || !h || !m)
		return VELK_TLVP_ERR_INVALID_ARG;
	uint8_t hdr[GSM0408_BSSAP_HDR_LEN + 3];
	const size_t at = bssap ? GSM0408_BSSAP_HDR_LEN : 0;
	const int hlen = put_header(hdr + at, *h, m->type);
	if (hlen < 0)
		return hlen;
	const velk::msg_facts *facts;
	const tlv_msg_def *mdef = velk::gsm0408_find_def(h->pd, m->type, &facts);
	if (!mdef)
		return VELK_TLVP_ERR_UNKNOWN_MSG;
	if (bssap) {
		hdr[0] = GSM0408_BSSAP_DISCR_DTAP;
		hdr[1] = dlci;
		return velk::msg_encode_framed(msg, mdef->ie_table, mdef, m, hdr,
		                               at + static_cast<size_t>(hlen), 2);
	}
	return velk::msg_encode_framed(msg, mdef->ie_table, mdef, m, hdr,
	                               static_cast<size_t>(hlen));
}

} // namespace

extern "C" int gsm0408_has_ti(uint8_t pd)
{
	return has_ti(pd);
}

extern "C" int gsm0408_has_nsd(uint8_t pd)
{
	return has_nsd(pd);
}

extern "C" int gsm0408_hdr_read(struct gsm0408_hdr *h, const uint8_t *buf, size_t len)
{
	if (!h || (!buf && len))
		return VELK_TLVP_ERR_INVALID_ARG;
	size_t at;
	return read_header(h, buf, len, &at);
}

extern "C" int gsm0408_msg_parse(struct tlv_msg *m, const uint8_t *buf, size_t len)
{
	return msg_parse(m, buf, len, nullptr);
}

extern "C" int gsm0408_bssap_parse(struct tlv_msg *m, const uint8_t *buf, size_t len)
{
	return bssap_parse(m, buf, len, nullptr);
}

extern "C" int gsm0408_msg_parse_check(struct tlv_msg *m, const uint8_t *buf, size_t len,
                                       struct tlv_msg_report *rep)
{
	if (!rep)
		return VELK_TLVP_ERR_INVALID_ARG;
	return msg_parse(m, buf, len, rep);
}

extern "C" int gsm0408_bssap_parse_check(struct tlv_msg *m, const uint8_t *buf, size_t len,
                                         struct tlv_msg_report *rep)
{
	if (!rep)
		return VELK_TLVP_ERR_INVALID_ARG;
	return bssap_parse(m, buf, len, rep);
}

extern "C" const struct tlv_p_entry *gsm0408_find(const struct tlv_msg *m, uint16_t ident)
{
	return tlv_msg_find(m, ident);
}

extern "C" int gsm0408_msg_encode(struct msgb *msg, const struct gsm0408_hdr *h,
                                  const struct tlv_msg *m)
{
	return encode(msg, h, m, false, 0);
}

extern "C" int gsm0408_bssap_encode(struct msgb *msg, uint8_t dlci, const struct gsm0408_hdr *h,
                                    const struct tlv_msg *m)
{
	return encode(msg, h, m, true, dlci);
}

extern "C" int gsm0408_l3_parse(struct tlv_msg *inner, const struct tlv_msg *outer, uint8_t iei)
{
	// The parse itself, not its exported symbol (a call through the PLT).
	return l3_parse(inner, outer, iei, nullptr);
}

extern "C" int gsm0408_l3_parse_check(struct tlv_msg *inner, const struct tlv_msg *outer,
                                      uint8_t iei, struct tlv_msg_report *rep)
{
	if (!rep)
		return VELK_TLVP_ERR_INVALID_ARG;
	return l3_parse(inner, outer, iei, rep);
}
