// SPDX-License-Identifier: Apache-2.0
// Abis RSL (3GPP TS 48.058): the element table, the element and message
// names, the message definitions and groups, all built at compile time from
// the rows of gsm0858_ies.def and gsm0858_msgs.def, and checked there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "gsm/gsm0858.h"
#include "gsm/gsm0858_internal.h"
#include "gsm/rows_internal.h"

namespace {

using velk::rows::ie_row;
using velk::rows::msg_row;

// ---------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------

constexpr ie_row ie_rows[] = {
#define GSM0858_IE(iei, id, name, kind, fixed_len, min, max)                                       \
	{iei, TLV_TYPE_##kind, fixed_len, name, min, max},
#include "gsm/gsm0858_ies.def"
#undef GSM0858_IE
};
static_assert(velk::rows::ie_rows_sound(ie_rows), "an element is listed twice, or a row has a "
                                                  "stray kind, length or an empty name");

constexpr tlv_def table = velk::rows::build_table(ie_rows);
constexpr std::array<const char *, 256> ie_names = velk::rows::build_ie_names(ie_rows);

// The codings that stand out, and one of each common kind.
static_assert(table.entry[GSM0858_IE_L3_INFORMATION].type == TLV_TYPE_TL16V,
              "L3 Information has a two-octet length");
static_assert(table.entry[GSM0858_IE_FRAME_NUMBER].type == TLV_TYPE_FIXED &&
                      table.entry[GSM0858_IE_FRAME_NUMBER].fixed_len == 2 &&
                      table.entry[GSM0858_IE_REQUEST_REFERENCE].fixed_len == 3 &&
                      table.entry[GSM0858_IE_SMSCB_INFORMATION].fixed_len == 23,
              "fixed-length elements have no length octet");
static_assert(table.entry[GSM0858_IE_CHANNEL_NUMBER].type == TLV_TYPE_TV &&
                      table.entry[GSM0858_IE_CHANNEL_MODE].type == TLV_TYPE_TLV,
              "Channel Number is TV, Channel Mode TLV");
static_assert(table.entry[0x1d].type == TLV_TYPE_NONE && table.entry[0x23].type == TLV_TYPE_NONE &&
                      table.entry[0x00].type == TLV_TYPE_NONE &&
                      table.entry[0x3e].type == TLV_TYPE_NONE,
              "reserved identifiers are not defined");

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

constexpr msg_row msg_rows[] = {
#define GSM0858_MSG(type, id, name, group, ies) {type, name, ies, GSM0858_MDISC_##group},
#include "gsm/gsm0858_msgs.def"
#undef GSM0858_MSG
};
static_assert(velk::rows::msg_rows_sound(msg_rows, table),
              "a message type is listed twice, has no name, or its element list is malformed, "
              "names an undefined element or lists one more than twice");

// Types lie below 0x80 (bit 7 is reserved), each group with its T bit clear.
constexpr bool groups_sound()
{
	for (const msg_row &r : msg_rows)
		if (r.type >= 0x80 || (r.group & GSM0858_MDISC_T_BIT) || r.group == 0)
			return false;
	return true;
}
static_assert(groups_sound(), "a message type has bit 7 set or a group with the T bit");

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

constexpr std::array<uint8_t, 256> group_by_type = [] {
	std::array<uint8_t, 256> a{};
	for (const msg_row &r : msg_rows)
		a[r.type] = r.group;
	return a;
}();

static_assert(msg_by_type[GSM0858_MT_CHANNEL_ACTIVATION]->ies[0].iei == GSM0858_IE_CHANNEL_NUMBER &&
                      msg_by_type[GSM0858_MT_CHANNEL_ACTIVATION]->ies[2].iei ==
                              GSM0858_IE_CHANNEL_MODE &&
                      msg_by_type[GSM0858_MT_CHANNEL_ACTIVATION]->ies[2].presence == TLV_PRES_M,
              "the element lists are read as written");
static_assert(group_by_type[GSM0858_MT_DATA_INDICATION] == GSM0858_MDISC_RLL &&
                      group_by_type[GSM0858_MT_CHANNEL_ACTIVATION] == GSM0858_MDISC_DCHAN &&
                      group_by_type[GSM0858_MT_PAGING_COMMAND] == GSM0858_MDISC_CCHAN &&
                      group_by_type[GSM0858_MT_SACCH_FILLING] == GSM0858_MDISC_TRX &&
                      group_by_type[GSM0858_MT_LOCATION_INFORMATION] == GSM0858_MDISC_LOC,
              "each group holds its messages");
static_assert(msg_by_type[0x00] == nullptr && group_by_type[0x00] == 0,
              "message type 0 is not defined");

} // namespace

extern "C" const struct tlv_def *gsm0858_att_tlvdef(void)
{
	return &table;
}

extern "C" const char *gsm0858_ie_name(uint8_t iei)
{
	const char *name = ie_names[iei];
	return name ? name : "unknown element";
}

extern "C" const char *gsm0858_msg_name(uint8_t type)
{
	const tlv_msg_def *d = msg_by_type[type];
	return d ? d->name : "unknown message";
}

extern "C" const struct tlv_msg_def *gsm0858_msg_def(uint8_t type)
{
	return msg_by_type[type];
}

extern "C" uint8_t gsm0858_msg_group(uint8_t type)
{
	return group_by_type[type];
}

const tlv_def *velk::gsm0858_table()
{
	return &table;
}

const tlv_msg_def *velk::gsm0858_find(uint8_t type, uint8_t group, const msg_facts **facts)
{
	const tlv_msg_def *d = group_by_type[type] == group ? msg_by_type[type] : nullptr;
	*facts = d ? &type_facts[static_cast<size_t>(d - msg_defs.data())] : nullptr;
	return d;
}
