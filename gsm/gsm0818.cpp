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
#include "gsm/rows_internal.h"

namespace {

using velk::rows::ie_row;
using velk::rows::msg_row;

// ---------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------

constexpr ie_row ie_rows[] = {
#define GSM0818_IE(iei, id, name, kind, fixed_len, min, max)                                       \
	{iei, TLV_TYPE_##kind, fixed_len, name, min, max},
#include "gsm/gsm0818_ies.def"
#undef GSM0818_IE
};
static_assert(velk::rows::ie_rows_sound(ie_rows), "an element is listed twice, or a row has a "
                                                  "stray kind, length or an empty name");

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

constexpr tlv_def table = velk::rows::build_table(ie_rows);
constexpr std::array<const char *, 256> ie_names = velk::rows::build_ie_names(ie_rows);

static_assert(table.entry[GSM0818_IE_ALIGNMENT_OCTETS].type == TLV_TYPE_TvLV &&
                      table.entry[GSM0818_IE_LLC_PDU].type == TLV_TYPE_TvLV &&
                      table.entry[GSM0818_IE_TIMING_ADVANCE_REQUEST].type == TLV_TYPE_TvLV,
              "identifier 0, LLC-PDU and the last element are TvLV");
static_assert(table.entry[0x2a].type == TLV_TYPE_NONE && table.entry[0x39].type == TLV_TYPE_NONE &&
                      table.entry[0x50].type == TLV_TYPE_NONE &&
                      table.entry[0xa3].type == TLV_TYPE_NONE,
              "unallocated identifiers are not defined");

// ---------------------------------------------------------------------------
// PDUs
// ---------------------------------------------------------------------------

constexpr msg_row msg_rows[] = {
#define GSM0818_PDU(type, id, name, ies) {type, name, ies, 0},
#include "gsm/gsm0818_msgs.def"
#undef GSM0818_PDU
};
static_assert(velk::rows::msg_rows_sound(msg_rows, table),
              "a PDU type is listed twice, has no name, or its element list is malformed, names "
              "an undefined element or lists one more than twice");

constexpr std::array<tlv_msg_ie, velk::rows::total_ies(msg_rows)> all_ies =
	velk::rows::build_all_ies<velk::rows::total_ies(msg_rows)>(msg_rows, ie_rows);
constexpr std::array<tlv_msg_def, std::size(msg_rows)> msg_defs =
	velk::rows::build_msg_defs(msg_rows, all_ies.data());
constexpr std::array<const tlv_msg_def *, 256> msg_by_type = velk::rows::build_by_type(msg_defs);

// What a parse needs to tell at once whether a message conforms to its
// type, for every type.
constexpr std::array<velk::msg_facts, std::size(msg_rows)> type_facts =
	velk::rows::build_facts(msg_defs);
static_assert(velk::rows::facts_usable(type_facts), "a message type has more mandatory elements "
                                                    "than msg_facts holds");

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
	const tlv_msg_def *d = msg_by_type[type];
	*facts = d ? &type_facts[static_cast<size_t>(d - msg_defs.data())] : nullptr;
	return d;
}
