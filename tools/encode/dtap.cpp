// SPDX-License-Identifier: Apache-2.0
// velk-encode's DTAP: the header read from the record's hex (protocol
// discriminator, skip indicator or transaction identifier with its
// extension, the type with N(SD)), the positional elements in their slots,
// half octets from their fields placed in their half, and the message
// written by the library's DTAP encoder, bare or behind the BSSAP header.

#include <cstring>
#include <memory>

#include "gsm/gsm0408.h"
#include "gsm/gsm0408_values.h"
#include "tools/encode/record.h"

namespace velk_encode::detail {

namespace {

using json = nlohmann::json;

// The message being written: its protocol, type and definition.
struct dtap_ctx {
	uint8_t pd;
	uint8_t type;
	const tlv_msg_def *md;
};

const velk_value_desc *dtap_desc(const void *ctx, uint8_t iei)
{
	const auto &c = *static_cast<const dtap_ctx *>(ctx);
	return gsm0408_value_desc_in(c.pd, c.type, iei);
}

const char *dtap_name(const void *ctx, uint8_t iei)
{
	const auto &c = *static_cast<const dtap_ctx *>(ctx);
	return gsm0408_ie_name(c.pd, c.type, iei);
}

// The positional listing of MD filed under slot IEI, or null.
const tlv_msg_ie *positional(const tlv_msg_def &md, uint8_t iei)
{
	for (unsigned i = 0; i < md.ie_count; i++)
		if (md.ies[i].kind != 0 && md.ies[i].iei == iei)
			return &md.ies[i];
	return nullptr;
}

// Why element IT cannot be written in message C, or empty: a tag
// the message's table does not define and no positional slot of its own, a
// value its layout cannot carry. A half octet given by its fields is moved
// into its half here.
std::string layout_fault(const dtap_ctx &c, const tlv_def &table, item &it)
{
	const std::string name =
		std::string(gsm0408_ie_name(c.pd, c.type, it.iei)) + " (" + hex2(it.iei) + ")";
	const size_t n = it.value.size();
	const tlv_msg_ie *pos = positional(*c.md, it.iei);
	const unsigned kind = pos ? unsigned{pos->kind} : unsigned{table.entry[it.iei].type};
	if (kind == TLV_TYPE_NONE)
		return hex2(it.iei) + " is no element of " + c.md->name + ": it cannot be written";
	const bool half =
		kind == TLV_TYPE_V_HI || kind == TLV_TYPE_V_LO || kind == TLV_TYPE_SINGLE_TV;
	if (half && it.from_fields) {
		// The value coding gives the four bits alone.
		if (n != 1 || it.value[0] > 0x0f)
			return name + ": its fields do not give a half octet";
		if (kind == TLV_TYPE_V_HI)
			it.value[0] = static_cast<uint8_t>(it.value[0] << 4);
	}
	bool fits;
	if (!pos)
		fits = tlv_encoded_len(&table, it.iei, n) >= 0;
	else if (kind == TLV_TYPE_V)
		fits = pos->len == 0 ? n >= 1 : n == pos->len;
	else if (half)
		fits = n == 1;
	else
		fits = n <= (kind == TLV_TYPE_LV ? 0xffu : 0xffffu);
	if (!fits)
		return name + ": its layout cannot carry a value of " + std::to_string(n) +
		       " octets";
	return {};
}

} // namespace

bool encode_dtap(const json &j, bool bssap, std::vector<uint8_t> &out, size_t *rest, fault *f)
{
	const auto els = j.find("elements");
	if (els == j.end() || !els->is_array())
		return fail(f, "elements", "expected an array", true);
	const auto error = j.find("error");
	if (error != j.end() && !error->is_null())
		return fail(f, "error", "the message did not decode; it cannot be built again");

	// The header: BSSAP's three octets (the length is worked out anew),
	// then DTAP's own.
	std::vector<uint8_t> header;
	if (!hex_key(j, "header", "", header, f))
		return false;
	const size_t at = bssap ? GSM0408_BSSAP_HDR_LEN : 0;
	if (bssap && (header.size() < at || header[0] != GSM0408_BSSAP_DISCR_DTAP))
		return fail(f, "header",
		            "expected the BSSAP header of DTAP: 01, the DLCI, the length", true);
	gsm0408_hdr h;
	const int hlen = gsm0408_hdr_read(&h, header.data() + at, header.size() - at);
	if (hlen == VELK_TLVP_ERR_BAD_HEADER)
		return fail(f, "header", "the TI extension octet lacks its bit 8");
	if (hlen < 0)
		return fail(f, "header", "too short for the message type", true);
	if (header.size() != at + static_cast<size_t>(hlen))
		return fail(f, "header",
		            "the DTAP header of protocol discriminator " + std::to_string(h.pd) +
		                    " with this first octet has " + std::to_string(hlen) +
		                    " octets" + (bssap ? " behind the BSSAP header" : ""));
	const tlv_msg_def *md = gsm0408_msg_def(h.pd, h.type);
	if (!md)
		return fail(f, "header",
		            "no message type " + hex2(h.type) + " of protocol discriminator " +
		                    std::to_string(h.pd) + " in dtap");
	const tlv_def *table = md->ie_table ? md->ie_table : gsm0408_att_tlvdef(h.pd);

	const dtap_ctx ctx{h.pd, h.type, md};
	const element_rules rules{dtap_desc, dtap_name, nullptr, &ctx};
	std::vector<item> items(els->size());
	for (size_t i = 0; i < els->size(); i++) {
		if (!read_element((*els)[i], i, rules, items[i], f))
			return false;
		const std::string why = layout_fault(ctx, *table, items[i]);
		if (!why.empty())
			return fail(f, "elements[" + std::to_string(i) + "]", why);
	}

	auto m = std::make_unique<tlv_msg>();
	std::memset(static_cast<void *>(m.get()), 0, sizeof(*m));
	m->type = h.type;
	m->def = md;
	if (!file_and_check(*m, items, rules, f))
		return false;

	size_t room = 16;
	for (const item &it : items)
		room += it.value.size() + 4;
	msgb_owner mb{msgb_alloc(room, "velk-encode")};
	if (!mb.mb)
		return fail(f, "", "out of memory");
	const int rc = bssap ? gsm0408_bssap_encode(mb.mb, header[1], &h, m.get())
	                     : gsm0408_msg_encode(mb.mb, &h, m.get());
	if (rc < 0)
		return fail(f, "",
		            std::string("cannot encode the message: ") + velk_tlvp_strerror(rc));
	take(mb.mb, out);
	if (rest) {
		*rest = 0;
		for (unsigned i = 0; i < md->ie_count; i++)
			if (md->ies[i].kind == TLV_TYPE_V && md->ies[i].len == 0)
				*rest = m->ies.lv[md->ies[i].iei].val
				                ? m->ies.lv[md->ies[i].iei].len
				                : 0;
	}
	return true;
}

} // namespace velk_encode::detail
