// SPDX-License-Identifier: Apache-2.0
// tlv_msg_check and the message engine with definitions of the test's own:
// the lists of the report at their bound, the repeats a message keeps,
// value lengths and order, a hostile unknown-tag layout, the encoder's
// listings of one tag, and the element count at INT_MAX.

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/mman.h>

#include <gtest/gtest.h>

#include "codec/msg.h"
#include "codec/tlv.h"
#include "core/msgb.h"
#include "tests/codec/codec_test_util.h"

namespace {

using codec_test::bytes;
using codec_test::define;
using codec_test::flush;

// Tags 0x01 to 0xff TLV, 0x00 undefined.
tlv_def tlv_table()
{
	tlv_def def{};
	for (unsigned t = 1; t < 256; t++)
		define(def, static_cast<uint8_t>(t), TLV_TYPE_TLV);
	return def;
}

// Type octet 0x01, then a TLV element of one value octet for each tag.
bytes message(const std::vector<uint8_t> &tags, uint8_t len = 1)
{
	bytes b = {0x01};
	for (uint8_t t : tags) {
		b.push_back(t);
		b.push_back(len);
		b.insert(b.end(), len, 0x33);
	}
	return b;
}

std::vector<uint8_t> range(unsigned from, unsigned n)
{
	std::vector<uint8_t> v;
	for (unsigned i = 0; i < n; i++)
		v.push_back(static_cast<uint8_t>(from + i));
	return v;
}

TEST(MsgCheck, ResultNames)
{
	const struct {
		int result;
		const char *name;
	} rows[] = {
		{TLV_MSG_VALID, "valid"},
		{TLV_MSG_UNKNOWN_TYPE, "message type without definition"},
		{TLV_MSG_MISSING_IE, "mandatory element missing"},
		{TLV_MSG_UNEXPECTED_IE, "element the message type does not carry"},
		{TLV_MSG_REPEATED_IE, "element carried more often than the message type allows"},
		{TLV_MSG_BAD_LENGTH, "element value of a length its element does not allow"},
		{-1, "unknown result"},
		{6, "unknown result"},
	};
	for (const auto &r : rows)
		EXPECT_STREQ(tlv_msg_result_name(r.result), r.name) << r.result;
}

// Every list of the report filled past its bound: 40 entries counted, 32
// kept, and nothing written beside them (the report lies in an exactly
// sized heap block, so a write behind the last list is an overflow
// AddressSanitizer reports; one behind another list changes the count
// after it).
TEST(MsgCheck, ReportListsAtTheirBound)
{
	const tlv_def table = tlv_table();
	std::vector<tlv_msg_ie> forty_m, forty_short, one, forty_one;
	for (uint8_t t : range(1, 40)) {
		forty_m.push_back({t, TLV_PRES_M});
		tlv_msg_ie ie{t, TLV_PRES_O};
		ie.min_len = 2;
		forty_short.push_back(ie);
	}
	one.push_back({0x01, TLV_PRES_O});
	for (uint8_t t : range(1, 41))
		forty_one.push_back({t, TLV_PRES_O});
	std::vector<uint8_t> last_first = {41};
	for (uint8_t t : range(1, 40))
		last_first.push_back(t);

	const struct {
		const char *label;
		const std::vector<tlv_msg_ie> &ies;
		bytes msg;
		int result;
		unsigned tlv_msg_report::*count;
	} rows[] = {
		{"40 mandatory elements absent", forty_m, message({}), TLV_MSG_MISSING_IE,
	         &tlv_msg_report::missing_count},
		{"40 elements the type does not carry", one, message(range(2, 40)),
	         TLV_MSG_UNEXPECTED_IE, &tlv_msg_report::unexpected_count},
		{"41 of an element listed once", one, message(std::vector<uint8_t>(41, 0x01)),
	         TLV_MSG_REPEATED_IE, &tlv_msg_report::repeated_count},
		{"40 values too short", forty_short, message(range(1, 40)), TLV_MSG_BAD_LENGTH,
	         &tlv_msg_report::bad_length_count},
		{"40 elements behind the last one", forty_one, message(last_first), TLV_MSG_VALID,
	         &tlv_msg_report::misplaced_count},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.label);
		const tlv_msg_def mdef{0x01, "T", r.ies.data(), static_cast<uint8_t>(r.ies.size())};
		const flush in(r.msg);
		auto m = std::make_unique<tlv_msg>();
		ASSERT_GE(tlv_msg_parse_run(m.get(), &table, &mdef, 0x01, in.data(), in.len, 1), 0);
		auto rep = std::make_unique<tlv_msg_report>();
		std::memset(rep.get(), 0, sizeof(*rep));
		EXPECT_EQ(tlv_msg_check(m.get(), rep.get()), r.result);
		EXPECT_EQ(rep.get()->*r.count, 40u);
		unsigned others = 0;
		for (auto c : {&tlv_msg_report::missing_count, &tlv_msg_report::unexpected_count,
		               &tlv_msg_report::repeated_count, &tlv_msg_report::bad_length_count,
		               &tlv_msg_report::misplaced_count, &tlv_msg_report::repeats_unseen})
			// a repeated element is unexpected too
			others += c == r.count || (r.count == &tlv_msg_report::repeated_count &&
			                           c == &tlv_msg_report::unexpected_count)
			                  ? 0
			                  : rep.get()->*c;
		EXPECT_EQ(others, 0u);
		// The kept entries are the first 32 in wire (or definition) order.
		if (r.count == &tlv_msg_report::missing_count) {
			EXPECT_EQ(rep->missing[31], 32);
		} else if (r.count == &tlv_msg_report::unexpected_count) {
			EXPECT_EQ(rep->unexpected[31].iei, 33);
			EXPECT_EQ(rep->unexpected[31].offset, 1u + 31 * 3);
		} else if (r.count == &tlv_msg_report::repeated_count) {
			EXPECT_EQ(rep->repeated[31].offset, 1u + 32 * 3);
		} else if (r.count == &tlv_msg_report::bad_length_count) {
			EXPECT_EQ(rep->bad_length[31].iei, 32);
			EXPECT_EQ(rep->bad_length[31].len, 1);
		} else {
			EXPECT_EQ(rep->misplaced[31].iei, 32);
		}
	}
}

// A parse keeps TLV_MSG_MAX_REPEATS repeats and counts the rest, in a
// message of an exactly sized heap block; the check sees them all from the
// bytes, with a mandatory element missing beside them.
TEST(MsgCheck, RepeatsBeyondThoseKept)
{
	const tlv_def table = tlv_table();
	const tlv_msg_ie ies[] = {{0x01, TLV_PRES_O}, {0x02, TLV_PRES_M}};
	const tlv_msg_def mdef{0x01, "T", ies, 2};
	const flush in(message(std::vector<uint8_t>(11, 0x01)));
	auto m = std::make_unique<tlv_msg>();
	ASSERT_EQ(tlv_msg_parse_run(m.get(), &table, &mdef, 0x01, in.data(), in.len, 1), 11);
	EXPECT_EQ(m->repeat_count, 10u);
	EXPECT_EQ(m->repeat[TLV_MSG_MAX_REPEATS - 1].offset, 1u + TLV_MSG_MAX_REPEATS * 3);
	tlv_msg_report rep;
	EXPECT_EQ(tlv_msg_check(m.get(), &rep), TLV_MSG_MISSING_IE);
	EXPECT_EQ(rep.missing_count, 1u);
	EXPECT_EQ(rep.missing[0], 0x02);
	ASSERT_EQ(rep.repeated_count, 10u);
	EXPECT_EQ(rep.repeated[9].offset, 1u + 10 * 3); // beyond those kept
	EXPECT_EQ(rep.repeats_unseen, 0u);

	// Built with more repeats than it keeps: they cannot be seen, nor
	// encoded.
	const uint8_t v[] = {0x33};
	tlv_msg b{};
	b.type = 0x01;
	b.def = &mdef;
	b.ies.lv[0x02] = {1, v};
	b.ies.lv[0x01] = {1, v};
	b.repeat_count = TLV_MSG_MAX_REPEATS + 1;
	for (auto &r : b.repeat)
		r = {0x01, 1, v, 0};
	EXPECT_EQ(tlv_msg_check(&b, &rep), TLV_MSG_REPEATED_IE);
	EXPECT_EQ(rep.repeats_unseen, 1u);
	EXPECT_EQ(rep.repeated_count, 8u);
	msgb *out = msgb_alloc(256, "t");
	EXPECT_EQ(tlv_msg_encode_run(out, &table, &mdef, &b), VELK_TLVP_ERR_UNENCODABLE);
	msgb_free(out);
}

// Counts that would wrap in eight bits: 256 occurrences of an element the
// type carries once are one taken and 255 repeated, nothing missing.
TEST(MsgCheck, CountsPastEightBits)
{
	const tlv_def table = tlv_table();
	const tlv_msg_ie ies[] = {{0x04, TLV_PRES_M}};
	const tlv_msg_def mdef{0x01, "T", ies, 1};
	const flush in(message(std::vector<uint8_t>(256, 0x04)));
	tlv_msg m;
	ASSERT_EQ(tlv_msg_parse_run(&m, &table, &mdef, 0x01, in.data(), in.len, 1), 256);
	tlv_msg_report rep;
	EXPECT_EQ(tlv_msg_check(&m, &rep), TLV_MSG_REPEATED_IE);
	EXPECT_EQ(rep.missing_count, 0u);
	EXPECT_EQ(rep.unexpected_count, 255u);
	EXPECT_EQ(rep.repeated_count, 255u);
}

// A caller may store any number as the unknown-tag layout; the check reads
// it as the parse does, as a number: no load of an invalid enum value
// (UndefinedBehaviorSanitizer), and a layout that gives no length reads
// undefined tags as the error they are.
TEST(MsgCheck, UnknownLayoutOutsideTheEnum)
{
	tlv_def table{};
	define(table, 0x10, TLV_TYPE_TLV);
	const tlv_msg_ie ies[] = {{0x10, TLV_PRES_M}};
	const tlv_msg_def mdef{0x01, "T", ies, 1};
	const flush in(bytes{0x01, 0x10, 0x01, 0xaa, 0x20, 0x01, 0xbb});
	tlv_msg m;
	ASSERT_EQ(tlv_msg_parse_run_unknown(&m, &table, &mdef, 0x01, in.data(), in.len, 1,
	                                    TLV_TYPE_TLV),
	          2);
	tlv_msg_report rep;
	EXPECT_EQ(tlv_msg_check(&m, &rep), TLV_MSG_UNEXPECTED_IE);
	const unsigned hostile = 1000;
	std::memcpy(&m.unknown_as, &hostile, sizeof(hostile));
	// The bytes no longer give the slot of 0x20: it is checked as held.
	EXPECT_EQ(tlv_msg_check(&m, &rep), TLV_MSG_UNEXPECTED_IE);
	ASSERT_EQ(rep.unexpected_count, 1u);
	EXPECT_EQ(rep.unexpected[0].iei, 0x20);
	EXPECT_EQ(rep.unexpected[0].offset, 0u);
}

// Value lengths and order against the listings: the bounds are those of
// the listing, the order that of the definition.
TEST(MsgCheck, LengthsAndOrder)
{
	const tlv_def table = tlv_table();
	tlv_msg_ie ies[] = {{0x01, TLV_PRES_M}, {0x02, TLV_PRES_O}, {0x01, TLV_PRES_O}};
	ies[0].min_len = 1;
	ies[0].max_len = 2;
	ies[2].min_len = 3; // the second listing of 0x01 has bounds of its own
	const tlv_msg_def mdef{0x01, "T", ies, 3};
	const struct {
		const char *label;
		bytes msg;
		int result;
		std::vector<size_t> bad, misplaced;
	} rows[] = {
		{"in order, within bounds",
	         {0x01, 0x01, 0x01, 0xa, 0x02, 0x00, 0x01, 0x03, 1, 2, 3},
	         TLV_MSG_VALID,
	         {},
	         {}},
		{"first too long", {0x01, 0x01, 0x03, 1, 2, 3}, TLV_MSG_BAD_LENGTH, {1}, {}},
		{"second too short",
	         {0x01, 0x01, 0x01, 0xa, 0x01, 0x01, 0xb},
	         TLV_MSG_BAD_LENGTH,
	         {4},
	         {}},
		{"0x02 behind the second 0x01",
	         {0x01, 0x01, 0x01, 0xa, 0x01, 0x03, 1, 2, 3, 0x02, 0x00},
	         TLV_MSG_VALID,
	         {},
	         {9}},
		{"0x02 first", {0x01, 0x02, 0x00, 0x01, 0x01, 0x0a}, TLV_MSG_VALID, {}, {3}},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.label);
		const flush in(r.msg);
		tlv_msg m;
		ASSERT_GE(tlv_msg_parse_run(&m, &table, &mdef, 0x01, in.data(), in.len, 1), 0);
		tlv_msg_report rep;
		EXPECT_EQ(tlv_msg_check(&m, &rep), r.result);
		std::vector<size_t> bad, misplaced;
		for (unsigned i = 0; i < rep.bad_length_count; i++)
			bad.push_back(rep.bad_length[i].offset);
		for (unsigned i = 0; i < rep.misplaced_count; i++)
			misplaced.push_back(rep.misplaced[i].offset);
		EXPECT_EQ(bad, r.bad);
		EXPECT_EQ(misplaced, r.misplaced);
	}
}

// tlv_msg_encode_run takes listing k of a tag from the k-th repeat of it,
// whatever the order of the repeats of other tags, up to the last listing
// of a tag listed nine times and of tag 0xff.
TEST(MsgEncodeRun, ListingsOfOneTag)
{
	const tlv_def table = tlv_table();
	const uint8_t v[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
	const auto encode = [&](const tlv_msg_def &mdef, const tlv_msg &m, bytes *out) {
		msgb *b = msgb_alloc(512, "t");
		const int rc = tlv_msg_encode_run(b, &table, &mdef, &m);
		out->assign(msgb_data(b), msgb_data(b) + msgb_length(b));
		msgb_free(b);
		return rc;
	};
	bytes out;
	{
		SCOPED_TRACE("a tag listed nine times");
		std::vector<tlv_msg_ie> ies(9, tlv_msg_ie{0x04, TLV_PRES_O});
		const tlv_msg_def mdef{0x01, "T", ies.data(), 9};
		tlv_msg m{};
		m.ies.lv[0x04] = {1, &v[0]};
		for (unsigned i = 0; i < 8; i++)
			m.repeat[i] = {0x04, 1, &v[i + 1], 0};
		m.repeat_count = 8;
		ASSERT_EQ(encode(mdef, m, &out), 27);
		for (unsigned i = 0; i < 9; i++)
			EXPECT_EQ(out[i * 3 + 2], i);
		tlv_msg_report rep;
		m.def = &mdef;
		EXPECT_EQ(tlv_msg_check(&m, &rep), TLV_MSG_VALID);
	}
	{
		SCOPED_TRACE("two doubled tags, their repeats in reverse order");
		const tlv_msg_ie ies[] = {{0x0a, TLV_PRES_M},
		                          {0x0b, TLV_PRES_M},
		                          {0x0a, TLV_PRES_M},
		                          {0x0b, TLV_PRES_M}};
		const tlv_msg_def mdef{0x01, "T", ies, 4};
		tlv_msg m{};
		m.ies.lv[0x0a] = {1, &v[1]};
		m.ies.lv[0x0b] = {1, &v[2]};
		m.repeat[0] = {0x0b, 1, &v[4], 0};
		m.repeat[1] = {0x0a, 1, &v[3], 0};
		m.repeat_count = 2;
		ASSERT_EQ(encode(mdef, m, &out), 12);
		EXPECT_EQ(out, (bytes{0x0a, 1, 1, 0x0b, 1, 2, 0x0a, 1, 3, 0x0b, 1, 4}));
	}
	{
		SCOPED_TRACE("tag 0xff listed twice");
		const tlv_msg_ie ies[] = {{0xff, TLV_PRES_M}, {0xff, TLV_PRES_O}};
		const tlv_msg_def mdef{0x01, "T", ies, 2};
		tlv_msg m{};
		m.ies.lv[0xff] = {1, &v[5]};
		m.repeat[0] = {0xff, 1, &v[6], 0};
		m.repeat_count = 1;
		ASSERT_EQ(encode(mdef, m, &out), 6);
		EXPECT_EQ(out, (bytes{0xff, 1, 5, 0xff, 1, 6}));
		m.repeat[1] = {0xff, 1, &v[7], 0};
		m.repeat_count = 2; // one more than listed
		EXPECT_EQ(encode(mdef, m, &out), VELK_TLVP_ERR_UNENCODABLE);
		EXPECT_TRUE(out.empty());
	}
}

// The count of elements is an int: a run of INT_MAX + 1 elements is
// refused, and the message left empty but for what the caller gave. The
// run is a reserved, zero-filled mapping a little over 2 GiB, never
// written, in which every byte is a T element of tag 0.
TEST(MsgParseRun, ElementCountAtIntMax)
{
	if (sizeof(size_t) < 8)
		GTEST_SKIP() << "needs a 64-bit address space";
	const size_t n = static_cast<size_t>(INT_MAX) + 2;
	void *map = mmap(nullptr, n, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
	if (map == MAP_FAILED)
		GTEST_SKIP() << "cannot reserve " << n << " bytes";
	const auto *base = static_cast<const uint8_t *>(map);
	tlv_def def{};
	define(def, 0x00, TLV_TYPE_T);
	auto m = std::make_unique<tlv_msg>();
	EXPECT_EQ(tlv_msg_parse_run(m.get(), &def, nullptr, 0x07, base, n - 1, 1), INT_MAX);
	EXPECT_EQ(m->ie_count, INT_MAX);
	EXPECT_EQ(m->repeat_count, static_cast<unsigned>(INT_MAX) - 1);
	EXPECT_EQ(tlv_msg_parse_run(m.get(), &def, nullptr, 0x07, base, n, 1),
	          VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(m->type, 0x07);
	EXPECT_EQ(m->data, base);
	EXPECT_EQ(m->len, n);
	EXPECT_EQ(m->ie_count, 0);
	EXPECT_EQ(m->repeat_count, 0u);
	EXPECT_EQ(m->ies.lv[0].val, nullptr);
	EXPECT_EQ(m->ie_table, nullptr);
	munmap(map, n);
}

} // namespace
