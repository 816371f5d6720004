// SPDX-License-Identifier: Apache-2.0
// BSSGP (3GPP TS 48.018): the element table, the element and PDU names and
// the PDU definitions, all built at compile time from the rows of
// gsm0818_ies.def and gsm0818_msgs.def, and checked there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "gsm/gsm0818.h"
#include "gsm/gsm0818_internal.h"
#include "gsm/named_rows_internal.h"

namespace {

using velk::named::el_row;
using velk::named::end_row;
using velk::named::ie_row;
using velk::named::msg_row;

// ---------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------

constexpr ie_row ie_rows[] = {
#define GSM0818_IE(iei, id, name, kind, fixed_len, min, max)                                       \
	{iei, TLV_TYPE_##kind, fixed_len, name, min, max},
#include "gsm/gsm0818_ies.def"
#undef GSM0818_IE
};

// ---------------------------------------------------------------------------
// PDUs: an array of listings per PDU, then the rows
// ---------------------------------------------------------------------------

constexpr std::array<el_row, 256> listings = velk::named::listings(ie_rows);

// M(ID), M(ID, "role"): element GSM0818_IE_<ID>, mandatory, in the role
// given; O optional, C conditional.
#define M(id, ...) velk::named::listed(listings[GSM0818_IE_##id], TLV_PRES_M, "" __VA_ARGS__),
#define O(id, ...) velk::named::listed(listings[GSM0818_IE_##id], TLV_PRES_O, "" __VA_ARGS__),
#define C(id, ...) velk::named::listed(listings[GSM0818_IE_##id], TLV_PRES_C, "" __VA_ARGS__),
#define GSM0818_PDU(type, id, name, ...) constexpr el_row els_##id[] = {__VA_ARGS__ end_row};
#include "gsm/gsm0818_msgs.def"
#undef GSM0818_PDU
#undef M
#undef O
#undef C

constexpr msg_row rows[] = {
#define GSM0818_PDU(type, id, name, ...) {0, type, name, els_##id},
#include "gsm/gsm0818_msgs.def"
#undef GSM0818_PDU
};

using bssgp = velk::named::one_table<ie_rows, rows>;
static_assert(bssgp::ie_rows_sound, "an element is listed twice, or a row has a stray kind, "
                                    "length or an empty name");
static_assert(bssgp::rows_sound,
              "a PDU type is listed twice or has no name, or its row names an "
              "undefined element, lists one more often than a message keeps it or gives a role "
              "not in the list of roles");
// What a parse needs to tell at once whether a PDU conforms to its type,
// for every type.
static_assert(bssgp::facts_usable, "a PDU type has more mandatory elements than msg_facts holds");

// Every BSSGP element carries its length: that is what lets a receiver step
// over the elements it does not know.
constexpr bool all_tvlv()
{
	for (const ie_row &r : ie_rows)
		if (r.kind != TLV_TYPE_TvLV)
			return false;
	return true;
}
static_assert(all_tvlv(), "a BSSGP element is not TvLV");

constexpr const tlv_def &table = bssgp::table;
constexpr const std::array<const char *, 256> &ie_names = bssgp::ie_names;
constexpr const std::array<const tlv_msg_def *, 256> &msg_by_type = bssgp::by_type;

static_assert(table.entry[GSM0818_IE_ALIGNMENT_OCTETS].type == TLV_TYPE_TvLV &&
                      table.entry[GSM0818_IE_LLC_PDU].type == TLV_TYPE_TvLV &&
                      table.entry[GSM0818_IE_TIMING_ADVANCE_REQUEST].type == TLV_TYPE_TvLV,
              "identifier 0, LLC-PDU and the last element are TvLV");
static_assert(table.entry[0x2a].type == TLV_TYPE_NONE && table.entry[0x39].type == TLV_TYPE_NONE &&
                      table.entry[0x50].type == TLV_TYPE_NONE &&
                      table.entry[0xa3].type == TLV_TYPE_NONE,
              "unallocated identifiers are not defined");

static_assert(msg_by_type[GSM0818_PDU_DL_UNITDATA]->ies[0].iei == GSM0818_IE_PDU_LIFETIME &&
                      msg_by_type[GSM0818_PDU_BVC_RESET]->ies[0].iei == GSM0818_IE_BVCI &&
                      msg_by_type[GSM0818_PDU_BVC_RESET]->ies[1].presence == TLV_PRES_M,
              "the element lists are read as written");
static_assert(msg_by_type[0x03] == nullptr && msg_by_type[0xff] == nullptr,
              "PTM-UNITDATA and 0xff are not defined");

} // namespace

extern "C" const struct tlv_def *gsm0818_att_tlvdef(void)
{
	return &table;
}

extern "C" const char *gsm0818_ie_name(uint8_t iei)
{
	const char *name = ie_names[iei];
	return name ? name : "unknown element";
}

extern "C" int gsm0818_ie_known(uint8_t iei)
{
	return ie_names[iei] != nullptr;
}

extern "C" const char *gsm0818_msg_name(uint8_t type)
{
	const tlv_msg_def *d = msg_by_type[type];
	return d ? d->name : "unknown message";
}

extern "C" const struct tlv_msg_def *gsm0818_msg_def(uint8_t type)
{
	return msg_by_type[type];
}

extern "C" size_t gsm0818_msg_ies_offset(uint8_t type)
{
	return type == GSM0818_PDU_DL_UNITDATA || type == GSM0818_PDU_UL_UNITDATA
	               ? GSM0818_UNITDATA_IES_OFFSET
	               : 1;
}

const tlv_def *velk::gsm0818_table()
{
	return &table;
}

const tlv_msg_def *velk::gsm0818_find(uint8_t type, const msg_facts **facts)
{
	return bssgp::find(type, facts);
}
