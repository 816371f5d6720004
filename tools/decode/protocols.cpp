// SPDX-License-Identifier: Apache-2.0
// The protocol table of velk-decode.

#include "tools/decode/protocols.h"

#include "tools/decode/dtap.h"

#include "gsm/gsm0408.h"
#include "gsm/gsm0808.h"
#include "gsm/gsm0808_values.h"
#include "gsm/gsm0818.h"
#include "gsm/gsm0818_values.h"
#include "gsm/gsm0858.h"
#include "gsm/gsm0858_values.h"

namespace velk_decode {

namespace {

// Maps each protocol to the functions and tables that read it, so that decoding code works through
// one protocol row instead of branching on names. The rows point at small callbacks that name a
// header field by its offset or add detail to a fault, and at header forms for messages wrapped in
// BSSAP. From the BSSMAP form, a routing callback leads to the DTAP row when the first byte says
// so. Row order matters: other code takes the first row as the default, and dtap_protocol() picks
// its row by index.
const char *bssmap_field(size_t offset)
{
	return offset == 0 ? "message type" : "header";
}

// Offsets count from the BSSAP header, whose two octets push the message type to 2; bssmap_field
// has it at 0.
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

// Gives two digits for every value, high nibble first: 0x0a becomes "0x0a", not "0xa".
void hex_octet(uint8_t v, std::string &out)
{
	static constexpr char digits[] = "0123456789abcdef";
	out += "0x";
	out += digits[v >> 4];
	out += digits[v & 15];
}

void bssap_note(const uint8_t *data, size_t len, size_t offset, int rc, std::string &out)
{
	if (rc != VELK_TLVP_ERR_BAD_HEADER)
		return;
	if (offset == 0) {
		out += "discriminator ";
		hex_octet(data[0], out);
		out += ", BSSMAP's is 0x00";
	} else if (offset == 1 && len >= 2) {
		// The length octet counts what follows the two header octets: 6 bytes with data[1] = 5
		// give "expected length 4 ..., found 5". The len >= 2 test keeps the subtraction from
		// wrapping and data[1] within the message.
		out += "expected length " + std::to_string(len - 2) +
		       " (the bytes that follow), found " + std::to_string(data[1]);
	}
}

// The message groups of RSL by their discriminator (T bit clear), or null.
const char *rsl_group_name(uint8_t discriminator)
{
	switch (discriminator) {
	case GSM0858_MDISC_RLL:
		return "radio link layer management";
	case GSM0858_MDISC_DCHAN:
		return "dedicated channel management";
	case GSM0858_MDISC_CCHAN:
		return "common channel management";
	case GSM0858_MDISC_TRX:
		return "TRX management";
	case GSM0858_MDISC_LOC:
		return "location services";
	default:
		return nullptr;
	}
}

void rsl_header_note(const uint8_t *data, size_t, size_t offset, int rc, std::string &out)
{
	if (rc != VELK_TLVP_ERR_BAD_HEADER || offset != 0)
		return;
	out += "discriminator ";
	hex_octet(data[0], out);
	out += " names no message group";
}

// An RSL type is defined in one group: said of a type under the
// discriminator of another.
void rsl_type_note(const uint8_t *data, size_t len, uint8_t type, std::string &out)
{
	// Group 0 stands for a type that no group defines, and then nothing is appended. The length
	// test covers the read of data[0] below.
	const uint8_t group = gsm0858_msg_group(type);
	if (!group || len < 1)
		return;
	out += gsm0858_msg_name(type);
	out += " (";
	hex_octet(type, out);
	out += ") is a message of ";
	// Appending a null pointer to a string is undefined, so rsl_group_name needs a case for each
	// nonzero group that gsm0858_msg_group can return.
	out += rsl_group_name(group);
	out += " (discriminator ";
	hex_octet(group, out);
	out += ')';
	// The group names are matched with the T bit clear, so it is masked off first. An unknown
	// discriminator gives null, and the note then ends after the defining group.
	const char *here = rsl_group_name(static_cast<uint8_t>(data[0] & ~GSM0858_MDISC_T_BIT));
	if (here) {
		out += ", not of ";
		out += here;
	}
}

const char *rsl_field(size_t offset)
{
	return offset == 0 ? "message discriminator" : offset == 1 ? "message type" : "header";
}

const char *bssgp_field(size_t offset)
{
	// Only the first octet of a field matches; an offset inside the TLLI reads as "header".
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

// The TLLI and QoS Profile of a UNITDATA PDU, coded as those elements'
// values.
std::span<const header_value> bssgp_header_values(uint8_t type)
{
	// Static storage is required: the returned span points into this array after the function has
	// ended.
	static constexpr header_value unitdata[] = {
		{GSM0818_UNITDATA_TLLI_OFFSET, 4, GSM0818_IE_TLLI},
		{GSM0818_UNITDATA_QOS_OFFSET, 3, GSM0818_IE_QOS_PROFILE},
	};
	// The type is recognised by where its elements begin, so any type with that same offset gets
	// these two fields.
	if (gsm0818_msg_ies_offset(type) == GSM0818_UNITDATA_IES_OFFSET)
		return unitdata;
	return {};
}

// Every BSSGP element carries its length: elements of a later release are
// stepped over and listed, and the check reports them.
int bssgp_parse(tlv_msg *m, const uint8_t *buf, size_t len, tlv_msg_report *rep)
{
	return gsm0818_msg_parse_check(m, buf, len, GSM0818_OPT_STEP_UNKNOWN, rep);
}

// BSSAP carries DTAP (discriminator 0x01) beside BSSMAP.
const protocol *bssap_route(const uint8_t *data, size_t len)
{
	// LEN is tested first, as an empty message has no discriminator. Null keeps the message with
	// the current protocol.
	return len && data[0] == GSM0408_BSSAP_DISCR_DTAP ? &dtap_protocol() : nullptr;
}

constexpr header_form bssap = {
	"bssap",
	"the line starts with the BSSAP header: BSSMAP (discriminator 0x00, length) or DTAP "
	"(0x01, DLCI, length)",
	gsm0808_bssap_parse_check,
	bssap_field,
	bssap_note,
	bssap_route,
};

// Shares the option name with the form above, so --bssap works for either protocol. The route
// member is left at its null default: this form never redirects.
constexpr header_form bssap_dtap = {
	"bssap",
	"the line starts with the BSSAP header: BSSMAP (discriminator 0x00, length) or DTAP "
	"(0x01, DLCI, length)",
	gsm0408_bssap_parse_check,
	dtap::bssap_field,
	dtap::bssap_note,
};

// Rows are filled by position, so each nullptr holds a member's place; a member added in the
// middle of struct protocol must be added here in every row. Trailing members left out take their
// null defaults.
constexpr protocol table[] = {
	{
		"bssmap",
		"BSSMAP, A interface, 3GPP TS 48.008",
		gsm0808_msg_parse_check,
		bssmap_field,
		&bssap,
		gsm0808_ie_name,
		gsm0808_msg_name,
		gsm0808_att_tlvdef,
		TLV_TYPE_NONE,
		nullptr,
		nullptr,
		gsm0808_value_desc,
		nullptr,
		nullptr,
		nullptr,
		nullptr,
		dtap::bssmap_holds_l3,
	},
	{
		"rsl",
		"Abis RSL, BSC to BTS, 3GPP TS 48.058",
		gsm0858_msg_parse_check,
		rsl_field,
		nullptr,
		gsm0858_ie_name,
		gsm0858_msg_name,
		gsm0858_att_tlvdef,
		TLV_TYPE_NONE,
		rsl_header_note,
		rsl_type_note,
		gsm0858_value_desc,
		nullptr,
		nullptr,
		nullptr,
		nullptr,
		dtap::rsl_holds_l3,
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
		nullptr,
		nullptr,
		gsm0818_value_desc,
		nullptr,
		nullptr,
		nullptr,
		nullptr,
		nullptr,
		bssgp_header_values,
	},
	{
		"dtap",
		"DTAP layer 3: MM and CC (3GPP TS 24.008), RR (44.018), SMS CP (24.011)",
		gsm0408_msg_parse_check,
		dtap::field,
		&bssap_dtap,
		dtap::ie_name,
		dtap::msg_name,
		dtap::tlvdef,
		TLV_TYPE_NONE,
		nullptr,
		nullptr,
		nullptr,
		dtap::group_of,
		dtap::msg_name_of,
		dtap::ie_name_of,
		dtap::value_desc_of,
		nullptr,
	},
};

} // namespace

const protocol &dtap_protocol()
{
	// The index must follow the dtap row if rows are added before it.
	return table[3];
}

std::span<const protocol> protocols()
{
	return table;
}

const protocol *find_protocol(std::string_view name)
{
	// The comparison is exact and case-sensitive: "rsl" is found, "RSL" gives null.
	for (const protocol &p : table)
		if (name == p.name)
			return &p;
	return nullptr;
}

} // namespace velk_decode
