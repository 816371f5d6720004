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
#define GSM0858_IE(iei, id, name, kind, fixed_len, min, max)                                       \
	{iei, TLV_TYPE_##kind, fixed_len, name, min, max},
#include "gsm/gsm0858_ies.def"
#undef GSM0858_IE
};

// ---------------------------------------------------------------------------
// Messages: an array of listings per message, then the rows
// ---------------------------------------------------------------------------

constexpr std::array<el_row, 256> listings = velk::named::listings(ie_rows);

// M(ID), M(ID, "role"): element GSM0858_IE_<ID>, mandatory, in the role
// given; O optional, C conditional.
#define M(id, ...) velk::named::listed(listings[GSM0858_IE_##id], TLV_PRES_M, "" __VA_ARGS__),
// The empty literal makes the role optional: O(ID) passes "", while O(ID, "role") passes ""
// "role", which the compiler joins into "role".
#define O(id, ...) velk::named::listed(listings[GSM0858_IE_##id], TLV_PRES_O, "" __VA_ARGS__),
// The comma at the end belongs to the macro, so entries in the .def file follow one another
// without separators.
#define C(id, ...) velk::named::listed(listings[GSM0858_IE_##id], TLV_PRES_C, "" __VA_ARGS__),
// Gives each message an array named els_<ID>. end_row needs no comma before it because each entry
// brings its own, and it also keeps the array from being empty when a message lists no elements.
#define GSM0858_MSG(type, id, name, group, ...) constexpr el_row els_##id[] = {__VA_ARGS__ end_row};
#include "gsm/gsm0858_msgs.def"
#undef GSM0858_MSG
#undef M
#undef O
#undef C

// Second reading of the same rows, now keeping only the header data and pointing at the els_ array
// made above. The element entries fall into the unused variadic part, so M, O and C need not be
// defined here. The group is pasted into a constant name: RLL becomes GSM0858_MDISC_RLL, and a
// misspelt group does not compile.
constexpr msg_row rows[] = {
#define GSM0858_MSG(type, id, name, group, ...) {GSM0858_MDISC_##group, type, name, els_##id},
#include "gsm/gsm0858_msgs.def"
#undef GSM0858_MSG
};

using rsl = velk::named::one_table<ie_rows, rows>;
static_assert(rsl::ie_rows_sound, "an element is listed twice, or a row has a stray kind, length "
                                  "or an empty name");
static_assert(rsl::rows_sound,
              "a message type is listed twice or has no name, or its row names "
              "an undefined element, lists one more often than a message keeps it or gives a role "
              "not in the list of roles");
// What a parse needs to tell at once whether a message conforms to its
// type, for every type.
static_assert(rsl::facts_usable, "a message type has more mandatory elements than msg_facts "
                                 "holds");

// These three are references to the tables inside rsl, not copies, so the accessors below and
// rsl::find work on the same data.
constexpr const tlv_def &table = rsl::table;
constexpr const std::array<const tlv_msg_def *, 256> &msg_by_type = rsl::by_type;
constexpr const std::array<uint8_t, 256> &group_by_type = rsl::group_of;

// The codings that stand out, and one of each common kind.
static_assert(table.entry[GSM0858_IE_L3_INFORMATION].type == TLV_TYPE_TL16V,
              "L3 Information has a two-octet length");
// With no length octet, a wrong fixed_len would shift every element after it. Counting the tag, a
// Frame Number takes 3 octets, a Request Reference 4 and SMSCB Information 24.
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

// Types lie below 0x80 (bit 7 is reserved), each group with its T bit clear.
constexpr bool groups_sound()
{
	// Group 0 is refused because group_by_type uses 0 for an undefined type. The T bit is refused
	// because callers clear it before comparing: 0x2c passes, while 0x2d could never match a
	// masked discriminator.
	for (const msg_row &r : rows)
		if (r.type >= 0x80 || (r.group & GSM0858_MDISC_T_BIT) || r.group == 0)
			return false;
	return true;
}
static_assert(groups_sound(), "a message type has bit 7 set or a group with the T bit");

// Following a null pointer is not a constant expression, so this also fails to compile if CHANNEL
// ACTIVATION loses its row.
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
	// iei is a uint8_t used directly as the index; an identifier without a row gives null here and
	// the fallback text below.
	const char *name = rsl::ie_names[iei];
	return name ? name : "unknown element";
}

extern "C" const char *gsm0858_msg_name(uint8_t type)
{
	// The name is read from the definition itself, so a type has a name exactly when
	// gsm0858_msg_def gives non-null for it.
	const tlv_msg_def *d = msg_by_type[type];
	return d ? d->name : "unknown message";
}

extern "C" const struct tlv_msg_def *gsm0858_msg_def(uint8_t type)
{
	return msg_by_type[type];
}

extern "C" uint8_t gsm0858_msg_group(uint8_t type)
{
	// A 0 here cannot be mistaken for a real group, since groups_sound refuses a row whose group
	// is 0.
	return group_by_type[type];
}

const tlv_def *velk::gsm0858_table()
{
	// The same address gsm0858_att_tlvdef returns, so pointers obtained either way compare equal.
	return &table;
}

const tlv_msg_def *velk::gsm0858_find(uint8_t type, uint8_t group, const msg_facts **facts)
{
	// An undefined type has group 0, so it fails this test for any non-zero group. CHANNEL
	// ACTIVATION passes with 0x08 and is turned away with 0x02. The caller must clear the T bit
	// first, or 0x09 would miss as well. The facts are set to null because the parser passes in an
	// uninitialised pointer.
	if (group_by_type[type] != group) {
		*facts = nullptr;
		return nullptr;
	}
	return rsl::find(type, facts);
}
