// SPDX-License-Identifier: Apache-2.0
// The protocol table of velk-decode.

#include "tools/decode/protocols.h"

#include "gsm/gsm0808.h"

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
