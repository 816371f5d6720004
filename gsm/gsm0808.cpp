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
#define GSM0808_IE(iei, id, name, kind, fixed_len, min, max)                                       \
	{iei, TLV_TYPE_##kind, fixed_len, name, min, max},
#include "gsm/gsm0808_ies.def"
#undef GSM0808_IE
};

// ---------------------------------------------------------------------------
// Messages: an array of listings per message, then the rows
// ---------------------------------------------------------------------------

constexpr std::array<el_row, 256> listings = velk::named::listings(ie_rows);

// M(ID), M(ID, "role"): element GSM0808_IE_<ID>, mandatory, in the role
// given; O optional, C conditional.
#define M(id, ...) velk::named::listed(listings[GSM0808_IE_##id], TLV_PRES_M, "" __VA_ARGS__),
#define O(id, ...) velk::named::listed(listings[GSM0808_IE_##id], TLV_PRES_O, "" __VA_ARGS__),
#define C(id, ...) velk::named::listed(listings[GSM0808_IE_##id], TLV_PRES_C, "" __VA_ARGS__),
#define GSM0808_MSG(type, id, name, ...) constexpr el_row els_##id[] = {__VA_ARGS__ end_row};
#include "gsm/gsm0808_msgs.def"
#undef GSM0808_MSG
#undef M
#undef O
#undef C

constexpr msg_row rows[] = {
#define GSM0808_MSG(type, id, name, ...) {0, type, name, els_##id},
#include "gsm/gsm0808_msgs.def"
#undef GSM0808_MSG
};

using bssmap = velk::named::one_table<ie_rows, rows>;
static_assert(bssmap::ie_rows_sound, "an element is listed twice, or a row has a stray kind, "
                                     "length or an empty name");
static_assert(bssmap::rows_sound,
              "a message type is listed twice or has no name, or its row "
              "names an undefined element, lists one more often than a message keeps it or "
              "gives a role not in the list of roles");
// What a parse needs to tell at once whether a message conforms to its
// type, for every type.
static_assert(bssmap::facts_usable, "a message type has more mandatory elements than msg_facts "
                                    "holds");

constexpr const tlv_def &table = bssmap::table;
constexpr const std::array<const tlv_msg_def *, 256> &msg_by_type = bssmap::by_type;

// Entries that messages in common use depend on.
static_assert(table.entry[0x17].type == TLV_TYPE_TLV, "Layer 3 Information is TLV");
static_assert(table.entry[0x2c].type == TLV_TYPE_TV, "Chosen Encryption Algorithm is TV");
static_assert(table.entry[0x40].type == TLV_TYPE_TV, "Speech Version is TV");
static_assert(table.entry[0x49].type == TLV_TYPE_TL16V, "APDU is TL16V");
static_assert(table.entry[0x00].type == TLV_TYPE_NONE, "tag 0 is not defined");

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
	const char *name = bssmap::ie_names[iei];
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
	return bssmap::find(type, facts);
}
