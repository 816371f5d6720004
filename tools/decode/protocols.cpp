// SPDX-License-Identifier: Apache-2.0
// The protocol table of velk-decode.

#include "tools/decode/protocols.h"

#include "gsm/gsm0808.h"
#include "gsm/gsm0818.h"
#include "gsm/gsm0858.h"

namespace velk_decode {

namespace {

const char *bssmap_field(size_t offset)
{
	return offset == 0 ? "message type" : "header";
}

const char *bssap_field(size_t offset)
{
	switch (offset) {
	case 0:
		return "BSSAP discriminator";
	case 1:
		return "BSSAP length";
	case 2:
		return "message type";
	default:
		return "header";
	}
}

const char *rsl_field(size_t offset)
{
	return offset == 0 ? "message discriminator" : offset == 1 ? "message type" : "header";
}

const char *bssgp_field(size_t offset)
{
	switch (offset) {
	case 0:
		return "PDU type";
	case GSM0818_UNITDATA_TLLI_OFFSET:
		return "TLLI";
	case GSM0818_UNITDATA_QOS_OFFSET:
		return "QoS Profile";
	default:
		return "header";
	}
}

// Every BSSGP element carries its length: elements of a later release are
// stepped over and listed, and the check reports them.
int bssgp_parse(tlv_msg *m, const uint8_t *buf, size_t len)
{
	return gsm0818_msg_parse_opt(m, buf, len, GSM0818_OPT_STEP_UNKNOWN);
}

constexpr header_form bssap = {
	"bssap",
	"BSSMAP: the line starts with the BSSAP header (discriminator 0x00, length)",
	gsm0808_bssap_parse,
	bssap_field,
};

constexpr protocol table[] = {
	{
		"bssmap",
		"BSSMAP, A interface, 3GPP TS 48.008",
		gsm0808_msg_parse,
		bssmap_field,
		&bssap,
		gsm0808_ie_name,
		gsm0808_msg_name,
		gsm0808_att_tlvdef,
		TLV_TYPE_NONE,
	},
	{
		"rsl",
		"Abis RSL, BSC to BTS, 3GPP TS 48.058",
		gsm0858_msg_parse,
		rsl_field,
		nullptr,
		gsm0858_ie_name,
		gsm0858_msg_name,
		gsm0858_att_tlvdef,
		TLV_TYPE_NONE,
	},
	{
		"bssgp",
		"BSSGP, Gb interface, 3GPP TS 48.018",
		bssgp_parse,
		bssgp_field,
		nullptr,
		gsm0818_ie_name,
		gsm0818_msg_name,
		gsm0818_att_tlvdef,
		TLV_TYPE_TvLV,
	},
};

} // namespace

std::span<const protocol> protocols()
{
	return table;
}

const protocol *find_protocol(std::string_view name)
{
	for (const protocol &p : table)
		if (name == p.name)
			return &p;
	return nullptr;
}

} // namespace velk_decode
