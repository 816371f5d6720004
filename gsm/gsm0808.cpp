// SPDX-License-Identifier: Apache-2.0
// BSSMAP (3GPP TS 48.008): the element table, the element and message names
// and the message definitions, all built at compile time from the rows of
// gsm0808_ies.def and gsm0808_msgs.def, and checked there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "gsm/gsm0808.h"
#include "gsm/gsm0808_internal.h"
#include "gsm/rows_internal.h"

namespace {

using velk::rows::ie_row;
using velk::rows::msg_row;

// ---------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------

constexpr ie_row ie_rows[] = {
#define GSM0808_IE(iei, id, name, kind, fixed_len, min, max)                                       \
	{iei, TLV_TYPE_##kind, fixed_len, name, min, max},
#include "gsm/gsm0808_ies.def"
#undef GSM0808_IE
};

static_assert(velk::rows::ie_rows_sound(ie_rows), "an element is listed twice, or a row has a "
                                                  "stray kind, length or an empty name");

constexpr tlv_def table = velk::rows::build_table(ie_rows);

// Entries that messages in common use depend on.
static_assert(table.entry[0x17].type == TLV_TYPE_TLV, "Layer 3 Information is TLV");
static_assert(table.entry[0x2c].type == TLV_TYPE_TV, "Chosen Encryption Algorithm is TV");
static_assert(table.entry[0x40].type == TLV_TYPE_TV, "Speech Version is TV");
static_assert(table.entry[0x49].type == TLV_TYPE_TL16V, "APDU is TL16V");
static_assert(table.entry[0x00].type == TLV_TYPE_NONE, "tag 0 is not defined");

constexpr std::array<const char *, 256> ie_names = velk::rows::build_ie_names(ie_rows);

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

constexpr msg_row msg_rows[] = {
#define GSM0808_MSG(type, id, name, ies) {type, name, ies, 0},
#include "gsm/gsm0808_msgs.def"
#undef GSM0808_MSG
};
static_assert(velk::rows::msg_rows_sound(msg_rows, table),
              "a message type is listed twice, has no name, or its element list is malformed, "
              "names an undefined element or lists one more than twice");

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

static_assert(msg_by_type[GSM0808_MT_ASSIGNMENT_REQUEST]->ies[0].iei == GSM0808_IE_CHANNEL_TYPE &&
                      msg_by_type[GSM0808_MT_ASSIGNMENT_REQUEST]->ies[0].presence == TLV_PRES_M,
              "the element lists are read as written");
static_assert(msg_by_type[0x00] == nullptr, "message type 0 is not defined");

} // namespace

extern "C" const struct tlv_def *gsm0808_att_tlvdef(void)
{
	return &table;
}

extern "C" const char *gsm0808_ie_name(uint8_t iei)
{
	const char *name = ie_names[iei];
	return name ? name : "unknown element";
}

extern "C" const char *gsm0808_msg_name(uint8_t type)
{
	const tlv_msg_def *d = msg_by_type[type];
	return d ? d->name : "unknown message";
}

extern "C" const struct tlv_msg_def *gsm0808_msg_def(uint8_t type)
{
	return msg_by_type[type];
}

const tlv_def *velk::gsm0808_table()
{
	return &table;
}

const tlv_msg_def *velk::gsm0808_find(uint8_t type, const msg_facts **facts)
{
	const tlv_msg_def *d = msg_by_type[type];
	*facts = d ? &type_facts[static_cast<size_t>(d - msg_defs.data())] : nullptr;
	return d;
}
