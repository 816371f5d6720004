// SPDX-License-Identifier: Apache-2.0
// The build-time guards of the protocol template: each check rejects the
// fault it is there for, and the listings take what the element rows give.
// Everything here is decided by the compiler; the test passes when this
// file builds.

#include <array>

#include <gtest/gtest.h>

#include "gsm/named_rows_internal.h"

namespace {

using velk::named::el_row;
using velk::named::end_row;
using velk::named::ie_row;
using velk::named::listed;
using velk::named::msg_row;

constexpr ie_row ies[] = {
	{0x01, TLV_TYPE_TV, 0, "One", 1, 1},
	{0x02, TLV_TYPE_TLV, 0, "Two", 0, 0xff}, // the layout's own bounds
	{0x03, TLV_TYPE_TLV, 0, "Three", 2, 8},  // bounds of its own
	{0x04, TLV_TYPE_FIXED, 3, "Four", 3, 3},
};
constexpr std::array<el_row, 256> l = velk::named::listings(ies);

constexpr el_row good_els[] = {
	listed(l[0x01], TLV_PRES_M, ""), listed(l[0x03], TLV_PRES_O, "serving"),
	listed(l[0x03], TLV_PRES_O, "target"), listed(l[0x04], TLV_PRES_C, ""), end_row};
constexpr el_row other_els[] = {listed(l[0x02], TLV_PRES_M, ""), end_row};
constexpr msg_row good[] = {{0, 0x10, "GOOD", good_els}, {0, 0x11, "OTHER", other_els}};

using proto = velk::named::one_table<ies, good>;
static_assert(proto::ie_rows_sound && proto::rows_sound && proto::facts_usable);

// What the listings take from the element rows.
static_assert(proto::defs[0].ie_count == 4 && proto::defs[0].ie_table == nullptr);
static_assert(proto::all_ies[1].min_len == 2 && proto::all_ies[1].max_len == 8,
              "an element's own bounds go with each listing");
static_assert(proto::all_ies[4].min_len == 0 && proto::all_ies[4].max_len == 0,
              "the layout's own bounds are none");
static_assert(proto::all_ies[0].min_len == 0 && proto::all_ies[3].len == 0,
              "a layout of one length takes no bounds and no length in its listing");
static_assert(proto::all_ies[1].role == velk::named::role_names[0] &&
                      proto::all_ies[2].role == velk::named::role_names[1] &&
                      proto::all_ies[0].role == nullptr,
              "a role is the entry of the list of roles");
static_assert(proto::table.entry[0x04].type == TLV_TYPE_FIXED &&
              proto::table.entry[0x04].fixed_len == 3 &&
              proto::table.entry[0x05].type == TLV_TYPE_NONE);
static_assert(proto::by_type[0x11] == &proto::defs[1] && proto::by_type[0x12] == nullptr);

// An element may be listed as often as a parsed message keeps its
// occurrences, and no more; the facts leave a message that lists one more
// than twice to the full check, which is no fault of its rows.
template <unsigned N> constexpr std::array<el_row, N + 1> listed_times()
{
	std::array<el_row, N + 1> a{};
	a[0] = listed(l[0x01], TLV_PRES_M, "");
	for (unsigned k = 1; k < N; k++)
		a[k] = listed(l[0x01], TLV_PRES_O, "");
	a[N] = end_row;
	return a;
}
constexpr auto three_els = listed_times<3>();
constexpr auto most_els = listed_times<velk::named::MAX_LISTINGS>();
constexpr auto too_many_els = listed_times<velk::named::MAX_LISTINGS + 1>();
constexpr msg_row listed_thrice[] = {{0, 0x10, "A", three_els.data()}};
constexpr msg_row listed_most[] = {{0, 0x10, "A", most_els.data()}};
constexpr msg_row listed_too_often[] = {{0, 0x10, "A", too_many_els.data()}};
using thrice = velk::named::one_table<ies, listed_thrice>;
static_assert(thrice::rows_sound && thrice::facts_usable && !thrice::facts[0].usable &&
                      thrice::defs[0].ie_count == 3,
              "an element listed three times");
static_assert(velk::named::one_table<ies, listed_most>::rows_sound &&
                      !velk::named::one_table<ies, listed_too_often>::rows_sound,
              "an element listed once for each repeat a message keeps, and once more");
// The facts still find a message with more listings than they hold: a
// fault of its rows when no element is listed more than twice.
template <unsigned N> constexpr std::array<el_row, N + 1> pairs_of_listings()
{
	std::array<el_row, N + 1> a{};
	for (unsigned k = 0; k < N; k++)
		a[k] = {TLV_TYPE_TV, static_cast<uint8_t>(0x10 + k / 2),
		        TLV_PRES_O,  0,
		        0,           false,
		        0,           0,
		        nullptr};
	a[N] = end_row;
	return a;
}
constexpr auto crowded_els = pairs_of_listings<velk::msg_facts::MAX_LISTINGS + 2>();
constexpr msg_row crowded[] = {{0, 0x10, "A", crowded_els.data()}};
static_assert(velk::named::one_table<ies, crowded>::rows_sound &&
                      !velk::named::one_table<ies, crowded>::facts_usable,
              "more listings than the facts hold");

// Rows the checks must reject, one fault each.
constexpr el_row undefined_els[] = {listed(l[0x09], TLV_PRES_M, ""), end_row};
constexpr el_row role_els[] = {listed(l[0x01], TLV_PRES_M, "sideways"), end_row};
constexpr el_row no_presence_els[] = {listed(l[0x01], 0, ""), end_row};

constexpr msg_row twice[] = {{0, 0x10, "A", other_els}, {0, 0x10, "B", other_els}};
constexpr msg_row twice_in_groups[] = {{2, 0x10, "A", other_els}, {8, 0x10, "B", other_els}};
constexpr msg_row undefined[] = {{0, 0x10, "A", undefined_els}};
constexpr msg_row bad_role[] = {{0, 0x10, "A", role_els}};
constexpr msg_row no_presence[] = {{0, 0x10, "A", no_presence_els}};
constexpr msg_row no_name[] = {{0, 0x10, "", other_els}};

static_assert(!velk::named::one_table<ies, twice>::rows_sound, "a type listed twice");
static_assert(!velk::named::one_table<ies, twice_in_groups>::rows_sound,
              "a type listed twice under two groups of one table");
static_assert(!velk::named::one_table<ies, undefined>::rows_sound, "an undefined element");
static_assert(!velk::named::one_table<ies, bad_role>::rows_sound, "a role not in the list");
static_assert(!velk::named::one_table<ies, no_presence>::rows_sound, "a listing without presence");
static_assert(!velk::named::one_table<ies, no_name>::rows_sound, "a message without a name");

constexpr ie_row ies_twice[] = {{0x01, TLV_TYPE_TV, 0, "One", 1, 1},
                                {0x01, TLV_TYPE_TV, 0, "Again", 1, 1}};
constexpr ie_row ies_bounds[] = {{0x01, TLV_TYPE_TLV, 0, "One", 9, 8}};
constexpr ie_row ies_tv_bounds[] = {{0x01, TLV_TYPE_TV, 0, "One", 0, 2}};
constexpr ie_row ies_stray_len[] = {{0x01, TLV_TYPE_TLV, 4, "One", 0, 0xff}};
constexpr ie_row ies_lv[] = {{0x01, TLV_TYPE_LV, 0, "One", 0, 0xff}};
constexpr ie_row ies_no_name[] = {{0x01, TLV_TYPE_TV, 0, "", 1, 1}};
static_assert(!velk::named::ie_rows_sound(ies_twice) && !velk::named::ie_rows_sound(ies_bounds) &&
                      !velk::named::ie_rows_sound(ies_tv_bounds) &&
                      !velk::named::ie_rows_sound(ies_stray_len) &&
                      !velk::named::ie_rows_sound(ies_lv) &&
                      !velk::named::ie_rows_sound(ies_no_name),
              "an identifier twice, bounds out of order or not the layout's, a stray length, a "
              "kind without a tag, an empty name");

// The grouped form also wants an identity for each element and groups of
// 0 to 15.
constexpr el_row with_ident[] = {{TLV_TYPE_TLV, 0x17, TLV_PRES_O, 0, 7, false, 0, 0, nullptr},
                                 end_row};
constexpr el_row without_ident[] = {{TLV_TYPE_TLV, 0x17, TLV_PRES_O, 0, 0, false, 0, 0, nullptr},
                                    end_row};
constexpr msg_row grouped_good[] = {{5, 0x01, "A", with_ident}, {6, 0x01, "A", with_ident}};
constexpr msg_row grouped_no_ident[] = {{5, 0x01, "A", without_ident}};
constexpr msg_row grouped_high[] = {{16, 0x01, "A", with_ident}};
static_assert(velk::named::grouped<grouped_good>::rows_sound,
              "one type under two groups is two messages");
static_assert(!velk::named::grouped<grouped_no_ident>::rows_sound, "an element without identity");
static_assert(!velk::named::grouped<grouped_high>::rows_sound, "a group above 15");

} // namespace

// The guards above are all static; this test names the file in the suite's
// list and checks that the one value read at run time is the one built.
TEST(NamedRows, FindGivesTheFactsOfItsDefinition)
{
	const velk::msg_facts *f = nullptr;
	EXPECT_EQ(proto::find(0x10, &f), &proto::defs[0]);
	EXPECT_EQ(f, &proto::facts[0]);
	EXPECT_EQ(proto::find(0x12, &f), nullptr);
	EXPECT_EQ(f, nullptr);
	EXPECT_STREQ(proto::ie_names[0x03], "Three");
}
