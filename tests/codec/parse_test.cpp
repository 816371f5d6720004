// SPDX-License-Identifier: Apache-2.0
// tlv_parse and tlv_parse2: every kind whole and cut at every length, the
// leading LV elements, single-byte elements, undefined and repeated tags.

#include <sys/mman.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/tlv.h"
#include "codec_test_util.h"

using namespace codec_test;

namespace {

constexpr uint8_t kTag = 0x23;

// One whole element of one kind. HDR counts the bytes up to the end of the
// length field (the tag alone for kinds without one): a run that ends before
// HDR gives -1, one that ends after it but inside the value gives -2.
struct kind_row {
	const char *label;
	unsigned kind;
	uint8_t fixed_len;
	bytes run;
	size_t hdr;
	uint8_t slot_tag; // the tag it is filed under, and the one defined
	size_t val_off;
	uint16_t len;
};

const std::vector<kind_row> &kind_rows()
{
	static const std::vector<kind_row> rows = {
		{"T", TLV_TYPE_T, 0, {kTag}, 1, kTag, 0, 0},
		{"TV", TLV_TYPE_TV, 0, {kTag, 0x42}, 1, kTag, 1, 1},
		{"FIXED 0", TLV_TYPE_FIXED, 0, {kTag}, 1, kTag, 1, 0},
		{"FIXED 1", TLV_TYPE_FIXED, 1, element({kTag}, 1), 1, kTag, 1, 1},
		{"FIXED 2", TLV_TYPE_FIXED, 2, element({kTag}, 2), 1, kTag, 1, 2},
		{"FIXED 255", TLV_TYPE_FIXED, 255, element({kTag}, 255), 1, kTag, 1, 255},
		{"TLV 0", TLV_TYPE_TLV, 0, {kTag, 0}, 2, kTag, 2, 0},
		{"TLV 2", TLV_TYPE_TLV, 0, element({kTag, 2}, 2), 2, kTag, 2, 2},
		{"TLV 255", TLV_TYPE_TLV, 0, element({kTag, 0xff}, 255), 2, kTag, 2, 255},
		{"TL16V 0", TLV_TYPE_TL16V, 0, {kTag, 0, 0}, 3, kTag, 3, 0},
		{"TL16V 1", TLV_TYPE_TL16V, 0, element({kTag, 0, 1}, 1), 3, kTag, 3, 1},
		{"TL16V 300", TLV_TYPE_TL16V, 0, element({kTag, 1, 0x2c}, 300), 3, kTag, 3, 300},
		{"TL16V 65535", TLV_TYPE_TL16V, 0, element({kTag, 0xff, 0xff}, 65535), 3, kTag, 3,
	         65535},
		{"TvLV 0", TLV_TYPE_TvLV, 0, {kTag, 0x80}, 2, kTag, 2, 0},
		{"TvLV 1", TLV_TYPE_TvLV, 0, element({kTag, 0x81}, 1), 2, kTag, 2, 1},
		{"TvLV 127", TLV_TYPE_TvLV, 0, element({kTag, 0xff}, 127), 2, kTag, 2, 127},
		{"TvLV 128", TLV_TYPE_TvLV, 0, element({kTag, 0x00, 0x80}, 128), 3, kTag, 3, 128},
		{"TvLV 5, two-byte form", TLV_TYPE_TvLV, 0, element({kTag, 0x00, 0x05}, 5), 3, kTag,
	         3, 5},
		{"TvLV 32767", TLV_TYPE_TvLV, 0, element({kTag, 0x7f, 0xff}, 32767), 3, kTag, 3,
	         32767},
		{"vTvLV_GAN 0", TLV_TYPE_vTvLV_GAN, 0, {kTag, 0}, 2, kTag, 2, 0},
		{"vTvLV_GAN 127", TLV_TYPE_vTvLV_GAN, 0, element({kTag, 0x7f}, 127), 2, kTag, 2,
	         127},
		{"vTvLV_GAN 80 01", TLV_TYPE_vTvLV_GAN, 0, element({kTag, 0x80, 0x01}, 1), 3, kTag,
	         3, 1},
		{"vTvLV_GAN 300", TLV_TYPE_vTvLV_GAN, 0, element({kTag, 0x81, 0x2c}, 300), 3, kTag,
	         3, 300},
		{"vTvLV_GAN 32767", TLV_TYPE_vTvLV_GAN, 0, element({kTag, 0xff, 0xff}, 32767), 3,
	         kTag, 3, 32767},
		{"SINGLE_TV", TLV_TYPE_SINGLE_TV, 0, {0x83}, 1, 0x08, 0, 1},
	};
	return rows;
}

// The result a run cut to K bytes of row R must give.
int cut_result(const kind_row &r, size_t k)
{
	if (k == 0)
		return 0;
	if (k < r.hdr)
		return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
	return VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER;
}

// Every cut length for short elements; for long ones the cuts around the
// header and at the end of the value.
std::vector<size_t> cut_lengths(size_t n)
{
	std::vector<size_t> ks;
	for (size_t k = 0; k < n; k++)
		if (n <= 600 || k < 6 || k >= n - 3 || k == n / 2)
			ks.push_back(k);
	return ks;
}

// Parses RUN with tlv_parse and with tlv_parse2 into two tables, both dirtied
// first, and checks that they agree on RC and on the slots WANT (table 0) and
// WANT2 (table 1).
void parse_both(const tlv_def &def, const bytes &run, uint8_t lead, uint8_t lead2, int rc,
                const std::vector<slot> &want, const std::vector<slot> &want2 = {})
{
	flush in(run);
	tlv_decoded dec, two[2];

	dirty(&dec);
	EXPECT_EQ(tlv_parse(&dec, &def, in.data(), in.len, lead, lead2), rc);
	EXPECT_TRUE(slots_are(dec, in.data(), want));

	dirty(two, 2);
	EXPECT_EQ(tlv_parse2(two, 2, &def, in.data(), in.len, lead, lead2), rc);
	EXPECT_TRUE(slots_are(two[0], in.data(), want));
	EXPECT_TRUE(slots_are(two[1], in.data(), want2));
}

TEST(Parse, EveryKindWholeAndCut)
{
	for (const kind_row &r : kind_rows()) {
		SCOPED_TRACE(r.label);
		tlv_def def{};
		define(def, r.slot_tag, r.kind, r.fixed_len);
		define(def, 0x24, TLV_TYPE_TV);
		const size_t n = r.run.size();
		const slot mine{r.slot_tag, r.val_off, r.len};

		// Whole: one element, its value in place.
		parse_both(def, r.run, 0, 0, 1, {mine});
		flush whole(r.run);
		tlv_decoded dec;
		ASSERT_EQ(tlv_parse(&dec, &def, whole.data(), n, 0, 0), 1);
		if (r.kind != TLV_TYPE_T && r.kind != TLV_TYPE_SINGLE_TV) {
			EXPECT_EQ(0,
			          memcmp(dec.lv[r.slot_tag].val, r.run.data() + r.val_off, r.len));
		}

		// Followed by another element: the walk lands exactly on it.
		bytes two = r.run;
		two.insert(two.end(), {0x24, 0x99});
		parse_both(def, two, 0, 0, 2, {mine, {0x24, n + 1, 1}});

		// Cut: the exact code, and no slot left filled or stale. Behind a
		// complete element the cut one fails the same way, and the
		// complete one stays filed.
		for (size_t k : cut_lengths(n)) {
			SCOPED_TRACE("cut to " + std::to_string(k));
			const bytes cut(r.run.begin(), r.run.begin() + k);
			parse_both(def, cut, 0, 0, cut_result(r, k), {});

			bytes behind = {0x24, 0x99};
			behind.insert(behind.end(), cut.begin(), cut.end());
			parse_both(def, behind, 0, 0, k ? cut_result(r, k) : 1, {{0x24, 1, 1}});
		}
	}
}

// A run together with the definitions and lead tags it is parsed with.
struct run_row {
	const char *label;
	std::vector<std::pair<uint8_t, unsigned>> defs; // tag, kind
	bytes run;
	uint8_t lead, lead2;
	int rc;
	std::vector<slot> slots;
	std::vector<slot> slots2 = {}; // second table, where a tag repeats
};

void parse_rows(const std::vector<run_row> &rows)
{
	for (const run_row &r : rows) {
		SCOPED_TRACE(r.label);
		tlv_def def{};
		for (auto [tag, kind] : r.defs)
			define(def, tag, kind);
		parse_both(def, r.run, r.lead, r.lead2, r.rc, r.slots, r.slots2);
	}
}

TEST(Parse, LeadingLvElements)
{
	const std::vector<std::pair<uint8_t, unsigned>> d = {{0x23, TLV_TYPE_TLV},
	                                                     {0x10, TLV_TYPE_TLV}};
	bytes lv255 = element({0xff}, 255);
	parse_rows({
		{"one, alone", d, {0x02, 0xaa, 0xbb}, 0x10, 0, 1, {{0x10, 1, 2}}},
		{"one of length 0", d, {0x00}, 0x10, 0, 1, {{0x10, 1, 0}}},
		{"one of length 255", d, lv255, 0x10, 0, 1, {{0x10, 1, 255}}},
		{"one, then a TLV",
	         d,
	         {0x01, 0xaa, 0x23, 0x01, 0xbb},
	         0x10,
	         0,
	         2,
	         {{0x10, 1, 1}, {0x23, 4, 1}}},
		{"two, then a TLV",
	         d,
	         {0x01, 0xaa, 0x02, 0xbb, 0xcc, 0x23, 0x00},
	         0x10,
	         0x11,
	         3,
	         {{0x10, 1, 1}, {0x11, 3, 2}, {0x23, 7, 0}}},
		{"second tag ignored without the first",
	         d,
	         {0x23, 0x01, 0xaa},
	         0,
	         0x11,
	         1,
	         {{0x23, 2, 1}}},
		{"first occurrence is the leading one",
	         d,
	         {0x01, 0xaa, 0x10, 0x01, 0xbb},
	         0x10,
	         0,
	         2,
	         {{0x10, 1, 1}},
	         {{0x10, 4, 1}}},
		{"both under one tag",
	         d,
	         {0x01, 0xaa, 0x01, 0xbb},
	         0x10,
	         0x10,
	         2,
	         {{0x10, 1, 1}},
	         {{0x10, 3, 1}}},
		{"length byte missing", d, {}, 0x10, 0, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, {}},
		{"value cut", d, {0x02, 0xaa}, 0x10, 0, VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER, {}},
		{"value cut before any byte",
	         d,
	         {0x01},
	         0x10,
	         0,
	         VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
	         {}},
		{"second length byte missing",
	         d,
	         {0x01, 0xaa},
	         0x10,
	         0x11,
	         VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	         {{0x10, 1, 1}}},
		{"second value cut",
	         d,
	         {0x01, 0xaa, 0x02, 0xbb},
	         0x10,
	         0x11,
	         VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
	         {{0x10, 1, 1}}},
		{"element behind them cut",
	         d,
	         {0x00, 0x23, 0x02, 0xbb},
	         0x10,
	         0,
	         VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
	         {{0x10, 1, 0}}},
	});
}

TEST(Parse, SingleTvPrecedence)
{
	parse_rows({
		{"byte without entry, upper bits SINGLE_TV",
	         {{0x08, TLV_TYPE_SINGLE_TV}},
	         {0x83},
	         0,
	         0,
	         1,
	         {{0x08, 0, 1}}},
		{"byte with an entry of its own wins",
	         {{0x08, TLV_TYPE_SINGLE_TV}, {0x83, TLV_TYPE_TV}},
	         {0x83, 0x42},
	         0,
	         0,
	         1,
	         {{0x83, 1, 1}}},
		{"own entry SINGLE_TV defers to the upper bits",
	         {{0x08, TLV_TYPE_SINGLE_TV}, {0x85, TLV_TYPE_SINGLE_TV}},
	         {0x85},
	         0,
	         0,
	         1,
	         {{0x08, 0, 1}}},
		{"own entry SINGLE_TV, upper bits undefined",
	         {{0x08, TLV_TYPE_SINGLE_TV}},
	         {0x08},
	         0,
	         0,
	         VELK_TLVP_ERR_UNKNOWN_TAG,
	         {}},
		{"upper bits undefined",
	         {{0x08, TLV_TYPE_SINGLE_TV}},
	         {0x93},
	         0,
	         0,
	         VELK_TLVP_ERR_UNKNOWN_TAG,
	         {}},
		{"tag 0 under itself",
	         {{0x00, TLV_TYPE_SINGLE_TV}},
	         {0x00, 0x0f},
	         0,
	         0,
	         2,
	         {{0x00, 0, 1}},
	         {{0x00, 1, 1}}},
		{"kind out of range reads as undefined",
	         {{0x08, TLV_TYPE_SINGLE_TV}, {0x83, 99}},
	         {0x83},
	         0,
	         0,
	         1,
	         {{0x08, 0, 1}}},
		{"a run of them, repeats counted",
	         {{0x08, TLV_TYPE_SINGLE_TV}, {0x09, TLV_TYPE_SINGLE_TV}},
	         {0x81, 0x92, 0x8f},
	         0,
	         0,
	         3,
	         {{0x08, 0, 1}, {0x09, 1, 1}},
	         {{0x08, 2, 1}}},
	});
}

TEST(Parse, UndefinedTagStopsTheParse)
{
	const std::vector<std::pair<uint8_t, unsigned>> d = {{0x23, TLV_TYPE_TLV},
	                                                     {0x24, TLV_TYPE_TV}};
	parse_rows({
		{"first byte", d, {0x99, 0x00}, 0, 0, VELK_TLVP_ERR_UNKNOWN_TAG, {}},
		{"behind two elements",
	         d,
	         {0x23, 0x01, 0xaa, 0x24, 0x01, 0x99, 0x23, 0x00},
	         0,
	         0,
	         VELK_TLVP_ERR_UNKNOWN_TAG,
	         {{0x23, 2, 1}, {0x24, 4, 1}}},
		{"tag 0", d, {0x24, 0x01, 0x00}, 0, 0, VELK_TLVP_ERR_UNKNOWN_TAG, {{0x24, 1, 1}}},
		{"kind out of range",
	         {{0x23, 1000}},
	         {0x23, 0x00},
	         0,
	         0,
	         VELK_TLVP_ERR_UNKNOWN_TAG,
	         {}},
		{"empty table, empty run", {}, {}, 0, 0, 0, {}},
	});
}

// Occurrence n of a tag goes to table n - 1, the rest are only counted; a
// different tag keeps its own count.
TEST(Parse, RepeatedTag)
{
	tlv_def def{};
	define(def, 0x1a, TLV_TYPE_TLV);
	define(def, 0x24, TLV_TYPE_TV);
	const bytes run = {0x1a, 0x01, 0xf1, 0x24, 0xa1, 0x1a, 0x01, 0xf2, 0x1a,
	                   0x00, 0x24, 0xa2, 0x1a, 0x01, 0xf4, 0x1a, 0x01, 0xf5};
	flush in(run);
	const std::vector<slot> first = {{0x1a, 2, 1}, {0x24, 4, 1}};

	tlv_decoded one;
	dirty(&one);
	EXPECT_EQ(tlv_parse(&one, &def, in.data(), in.len, 0, 0), 7);
	EXPECT_TRUE(slots_are(one, in.data(), first));

	tlv_decoded dec[4];
	for (int count = 1; count <= 4; count++) {
		SCOPED_TRACE("tables: " + std::to_string(count));
		dirty(dec, 4);
		EXPECT_EQ(tlv_parse2(dec, count, &def, in.data(), in.len, 0, 0), 7);
		const std::vector<slot> want[4] = {
			first, {{0x1a, 7, 1}, {0x24, 11, 1}}, {{0x1a, 10, 0}}, {{0x1a, 14, 1}}};
		for (int t = 0; t < count; t++)
			EXPECT_TRUE(slots_are(dec[t], in.data(), want[t])) << "table " << t;
		for (int t = count; t < 4; t++)
			EXPECT_EQ(dec[t].lv[0x1a].val, &stale_byte) << "table " << t << " touched";
	}
}

// Occurrence n in table n - 1 for any number of tables, fewer or more than
// the occurrences.
TEST(Parse, RepeatedTagManyTables)
{
	tlv_def def{};
	define(def, 0x24, TLV_TYPE_TV);
	bytes run;
	for (uint8_t i = 0; i < 12; i++)
		run.insert(run.end(), {0x24, i});
	flush in(run);
	tlv_decoded dec[16];
	for (int count = 2; count <= 16; count++) {
		SCOPED_TRACE("tables: " + std::to_string(count));
		dirty(dec, 16);
		ASSERT_EQ(tlv_parse2(dec, count, &def, in.data(), in.len, 0, 0), 12);
		for (int t = 0; t < count; t++) {
			const auto want = t < 12 ? std::vector<slot>{{0x24, 2 * size_t(t) + 1, 1}}
			                         : std::vector<slot>{};
			EXPECT_TRUE(slots_are(dec[t], in.data(), want)) << "table " << t;
		}
		if (count < 16) {
			EXPECT_EQ(dec[count].lv[0x24].val, &stale_byte) << "table behind the last";
		}
	}
}

// The tables are emptied whole, wherever they start (a caller's table need
// only be 8-byte aligned, and the clear works in wider blocks), and not one
// byte beside them is written.
TEST(Parse, EmptiesTablesAtEveryAlignment)
{
	constexpr size_t guard = 64, most = 4;
	constexpr uint8_t fill = 0xa5;
	struct alignas(64) area {
		uint8_t bytes[guard + 64 + most * sizeof(tlv_decoded) + guard];
	};
	const auto mem = std::make_unique<area>();
	tlv_def def{};
	define(def, 0x23, TLV_TYPE_TV);
	const uint8_t run[] = {0x23, 0x01};

	for (size_t count = 1; count <= most; count++) {
		for (size_t at = guard; at < guard + 64; at += alignof(tlv_decoded)) {
			SCOPED_TRACE("tables: " + std::to_string(count) +
			             ", offset from a cache line: " + std::to_string(at - guard));
			uint8_t *const b = mem->bytes;
			const size_t n = count * sizeof(tlv_decoded);
			std::memset(b, fill, sizeof(mem->bytes));
			auto *dec = reinterpret_cast<tlv_decoded *>(b + at);
			const int k = static_cast<int>(count);
			const int rc = k == 1 ? tlv_parse(dec, &def, run, sizeof(run), 0, 0)
			                      : tlv_parse2(dec, k, &def, run, sizeof(run), 0, 0);
			ASSERT_EQ(rc, 1);
			EXPECT_EQ(dec[0].lv[0x23].val, run + 1);
			// Every byte of the slot back to zero, its padding too (an
			// assignment of {} need not write the padding).
			std::memset(&dec[0].lv[0x23], 0, sizeof(dec[0].lv[0x23]));

			size_t set = 0, outside = 0;
			for (size_t k = 0; k < sizeof(mem->bytes); k++) {
				if (k >= at && k < at + n)
					set += b[k] != 0;
				else
					outside += b[k] != fill;
			}
			EXPECT_EQ(set, 0u) << "bytes of the tables left set";
			EXPECT_EQ(outside, 0u) << "bytes beside the tables written";
		}
	}
}

TEST(Parse, InvalidArguments)
{
	tlv_def def{};
	define(def, 0x23, TLV_TYPE_TV);
	const uint8_t run[] = {0x23, 0x01};
	tlv_decoded dec[2];

	EXPECT_EQ(tlv_parse(nullptr, &def, run, 2, 0, 0), VELK_TLVP_ERR_INVALID_ARG);
	dirty(dec);
	EXPECT_EQ(tlv_parse(dec, nullptr, run, 2, 0, 0), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_TRUE(slots_are(dec[0], run, {})) << "emptied all the same";
	dirty(dec);
	EXPECT_EQ(tlv_parse(dec, &def, nullptr, 2, 0, 0), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_TRUE(slots_are(dec[0], run, {}));
	dirty(dec);
	EXPECT_EQ(tlv_parse(dec, &def, nullptr, 0, 0, 0), 0);
	EXPECT_TRUE(slots_are(dec[0], run, {}));
	EXPECT_EQ(tlv_parse(dec, &def, nullptr, 0, 0x10, 0), VELK_TLVP_ERR_OFS_BEYOND_BUFFER);

	EXPECT_EQ(tlv_parse2(nullptr, 1, &def, run, 2, 0, 0), VELK_TLVP_ERR_INVALID_ARG);
	dirty(dec, 2);
	EXPECT_EQ(tlv_parse2(dec, 0, &def, run, 2, 0, 0), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(tlv_parse2(dec, -1, &def, run, 2, 0, 0), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(dec[0].lv[0x23].val, &stale_byte) << "no table to empty";
	EXPECT_EQ(tlv_parse2(dec, 2, nullptr, run, 2, 0, 0), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_TRUE(slots_are(dec[0], run, {}));
	EXPECT_TRUE(slots_are(dec[1], run, {}));
}

// The count of elements is an int: a run of exactly INT_MAX elements is
// counted, one of INT_MAX + 1 is refused. The run is a reserved, zero-filled
// mapping a little over 2 GiB, never written, in which every byte is a T
// element of tag 0.
TEST(Parse, ElementCountAtIntMax)
{
	if (sizeof(size_t) < 8)
		GTEST_SKIP() << "needs a 64-bit address space";
	const size_t n = static_cast<size_t>(INT_MAX) + 1;
	void *map = mmap(nullptr, n, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
	if (map == MAP_FAILED)
		GTEST_SKIP() << "cannot reserve " << n << " bytes";
	const auto *base = static_cast<const uint8_t *>(map);
	tlv_def def{};
	define(def, 0x00, TLV_TYPE_T);
	tlv_decoded dec;
	EXPECT_EQ(tlv_parse(&dec, &def, base, n - 1, 0, 0), INT_MAX);
	EXPECT_TRUE(slots_are(dec, base, {{0x00, 0, 0}}));
	EXPECT_EQ(tlv_parse(&dec, &def, base, n, 0, 0), VELK_TLVP_ERR_INVALID_ARG);
	munmap(map, n);
}

} // namespace
