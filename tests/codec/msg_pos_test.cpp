// SPDX-License-Identifier: Apache-2.0
// Positional elements of a message definition: read before the tagged run
// in list order, filed under their slots, walked by the message cursor, the
// rest octets behind the run, written back first and in order; and a
// definition's own element table.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "codec/msg.h"
#include "codec/tlv.h"
#include "core/msgb.h"
#include "tests/codec/codec_test_util.h"

namespace {

using codec_test::bytes;
using codec_test::define;
using codec_test::flush;
using codec_test::slot;
using codec_test::slots_are;

// A type octet, then: V of 2 octets (slot 0xf0), a shared octet of V_LO
// (0xf1) and V_HI (0xf2), an LV (0xf3), an LV_E (0xf4), tagged TLV 0x10 and
// TV 0x20 (both optional), rest octets (0xf5).
struct fixture {
	tlv_def table{};
	std::vector<tlv_msg_ie> ies;
	tlv_msg_def def{};
	fixture()
	{
		define(table, 0x10, TLV_TYPE_TLV);
		define(table, 0x20, TLV_TYPE_TV);
		ies = {
			{0xf0, TLV_PRES_M, TLV_TYPE_V, 2, 1},
			{0xf1, TLV_PRES_M, TLV_TYPE_V_LO, 0, 2},
			{0xf2, TLV_PRES_M, TLV_TYPE_V_HI, 0, 3},
			{0xf3, TLV_PRES_M, TLV_TYPE_LV, 0, 4},
			{0xf4, TLV_PRES_M, TLV_TYPE_LV_E, 0, 5},
			{0x10, TLV_PRES_O, 0, 0, 6},
			{0x20, TLV_PRES_O, 0, 0, 7},
			{0xf5, TLV_PRES_O, TLV_TYPE_V, 0, 8},
		};
		def = tlv_msg_def{0x01, "POS", ies.data(), static_cast<uint8_t>(ies.size())};
	}
	int parse(tlv_msg *m, const bytes &b) const
	{
		return tlv_msg_parse_run(m, &table, &def, 0x01, b.data(), b.size(), 1);
	}
};

// type | V aa bb | 0x5c | LV 02 11 22 | LV_E 00 01 33 | 10 01 44 | 20 55 | 2b 2b
const bytes whole = {0x01, 0xaa, 0xbb, 0x5c, 0x02, 0x11, 0x22, 0x00, 0x01,
                     0x33, 0x10, 0x01, 0x44, 0x20, 0x55, 0x2b, 0x2b};

TEST(MsgPositional, ReadFiledWalkedAndWrittenBack)
{
	const fixture f;
	const flush in(whole);
	auto m = std::make_unique<tlv_msg>();
	ASSERT_EQ(tlv_msg_parse_run(m.get(), &f.table, &f.def, 0x01, in.data(), whole.size(), 1),
	          8);
	EXPECT_EQ(m->ies_offset, 1u);
	EXPECT_EQ(m->run_offset, 10u);
	EXPECT_TRUE(slots_are(m->ies, in.data(),
	                      {{0xf0, 1, 2},
	                       {0xf1, 3, 1},
	                       {0xf2, 3, 1},
	                       {0xf3, 5, 2},
	                       {0xf4, 9, 1},
	                       {0x10, 12, 1},
	                       {0x20, 14, 1},
	                       {0xf5, 15, 2}}));
	tlv_msg_report rep;
	EXPECT_EQ(tlv_msg_check(m.get(), &rep), TLV_MSG_VALID);

	// The cursor gives every element in wire order, offsets from the
	// message start, each in its layout.
	struct seen {
		uint8_t tag;
		unsigned kind;
		size_t offset;
		uint16_t len;
	};
	const std::vector<seen> want = {
		{0xf0, TLV_TYPE_V, 1, 2},    {0xf1, TLV_TYPE_V_LO, 3, 1},
		{0xf2, TLV_TYPE_V_HI, 3, 1}, {0xf3, TLV_TYPE_LV, 4, 2},
		{0xf4, TLV_TYPE_LV_E, 7, 1}, {0x10, TLV_TYPE_TLV, 10, 1},
		{0x20, TLV_TYPE_TV, 13, 1},  {0xf5, TLV_TYPE_V, 15, 2},
	};
	tlv_msg_cursor cur;
	ASSERT_EQ(tlv_msg_cursor_init(&cur, m.get()), 0);
	tlv_element el;
	for (const seen &w : want) {
		ASSERT_EQ(tlv_msg_next(&cur, &el), 1) << unsigned(w.tag);
		EXPECT_EQ(el.tag, w.tag);
		EXPECT_EQ(static_cast<unsigned>(el.kind), w.kind) << unsigned(w.tag);
		EXPECT_EQ(el.offset, w.offset) << unsigned(w.tag);
		EXPECT_EQ(el.len, w.len) << unsigned(w.tag);
		EXPECT_EQ(el.val, m->ies.lv[w.tag].val) << unsigned(w.tag);
	}
	EXPECT_EQ(tlv_msg_next(&cur, &el), 0);
	EXPECT_EQ(tlv_msg_next(&cur, &el), 0);

	// Found by identity through the definition.
	EXPECT_EQ(tlv_msg_find(m.get(), 4), &m->ies.lv[0xf3]);
	EXPECT_EQ(tlv_msg_find(m.get(), 0), nullptr);
	EXPECT_EQ(tlv_msg_find(m.get(), 99), nullptr);

	// Written back: the positional elements first, in order, the halves
	// in one octet, the rest octets last.
	struct msgb *out = msgb_alloc(64, "t");
	ASSERT_EQ(tlv_msg_encode_run(out, &f.table, &f.def, m.get()), 16);
	EXPECT_EQ(bytes(msgb_data(out), msgb_data(out) + msgb_length(out)),
	          bytes(whole.begin() + 1, whole.end()));
	msgb_free(out);
}

TEST(MsgPositional, CutShortAtEachElement)
{
	const fixture f;
	// Each cut of the whole message: the result, and the offset and slot
	// of the element that broke.
	const struct {
		size_t len;
		int rc;
		size_t err_offset;
		uint8_t err_tag;
	} cases[] = {
		{1, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 1, 0xf0},
		{2, VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER, 1, 0xf0},
		{3, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 3, 0xf1},
		{4, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 4, 0xf3},
		{6, VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER, 4, 0xf3},
		{7, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 7, 0xf4},
		{8, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 7, 0xf4},
		{9, VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER, 7, 0xf4},
		{12, VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER, 10, 0x10},
	};
	for (const auto &c : cases) {
		const flush in(whole.data(), c.len);
		auto m = std::make_unique<tlv_msg>();
		EXPECT_EQ(tlv_msg_parse_run(m.get(), &f.table, &f.def, 0x01, in.data(), c.len, 1),
		          c.rc)
			<< c.len;
		EXPECT_EQ(m->err_offset, c.err_offset) << c.len;
		EXPECT_EQ(m->err_tag, c.err_tag) << c.len;
		// The cursor stops at the same element with the same error.
		tlv_msg_cursor cur;
		ASSERT_EQ(tlv_msg_cursor_init(&cur, m.get()), 0);
		tlv_element el;
		int rc;
		while ((rc = tlv_msg_next(&cur, &el)) == 1) {
		}
		EXPECT_EQ(rc, c.rc) << c.len;
		EXPECT_EQ(el.offset, c.err_offset) << c.len;
	}
	// Cut inside the tagged run before the rest: the rest octets start
	// where the run stops, and the message is whole without them.
	auto m = std::make_unique<tlv_msg>();
	const bytes no_rest(whole.begin(), whole.begin() + 15);
	EXPECT_EQ(f.parse(m.get(), no_rest), 7);
	EXPECT_EQ(m->ies.lv[0xf5].val, nullptr);
	tlv_msg_report rep;
	EXPECT_EQ(tlv_msg_check(m.get(), &rep), TLV_MSG_VALID);
}

TEST(MsgPositional, EncodeRules)
{
	const fixture f;
	const uint8_t v2[] = {0xaa, 0xbb}, lo[] = {0xf3}, hi[] = {0x7f}, one[] = {0x11};
	const auto built = [&] {
		auto m = std::make_unique<tlv_msg>();
		m->type = 0x01;
		m->ies.lv[0xf0] = {2, v2};
		m->ies.lv[0xf1] = {1, lo};
		m->ies.lv[0xf2] = {1, hi};
		m->ies.lv[0xf3] = {1, one};
		m->ies.lv[0xf4] = {0, one};
		return m;
	};
	const auto encode = [&](const tlv_msg &m, bytes *got) {
		struct msgb *out = msgb_alloc(64, "t");
		const int rc = tlv_msg_encode_run(out, &f.table, &f.def, &m);
		*got = bytes(msgb_data(out), msgb_data(out) + msgb_length(out));
		msgb_free(out);
		return rc;
	};
	bytes got;
	{
		// Each half taken from its place in its own octet.
		auto m = built();
		ASSERT_EQ(encode(*m, &got), 7);
		EXPECT_EQ(got, (bytes{0xaa, 0xbb, 0x73, 0x01, 0x11, 0x00, 0x00}));
	}
	// What cannot be written: nothing is appended.
	const struct {
		const char *label;
		uint8_t slot;
		tlv_p_entry entry;
	} bad[] = {
		{"V of another length", 0xf0, {1, v2}},
		{"positional element absent", 0xf3, {0, nullptr}},
		{"half of two octets", 0xf1, {2, v2}},
		{"the other half absent", 0xf2, {0, nullptr}},
	};
	for (const auto &c : bad) {
		auto m = built();
		m->ies.lv[c.slot] = c.entry;
		EXPECT_EQ(encode(*m, &got), VELK_TLVP_ERR_UNENCODABLE) << c.label;
		EXPECT_TRUE(got.empty()) << c.label;
	}
}

TEST(MsgPositional, DefinitionTableWins)
{
	// The protocol's table reads 0x10 as TLV; the definition's own table
	// reads it as TV, and the encoder writes it so.
	fixture f;
	tlv_def own{};
	define(own, 0x10, TLV_TYPE_TV);
	const tlv_msg_ie ies[] = {{0x10, TLV_PRES_M}};
	const tlv_msg_def def{0x02, "OWN", ies, 1, &own};
	const bytes b = {0x02, 0x10, 0x05};
	auto m = std::make_unique<tlv_msg>();
	ASSERT_EQ(tlv_msg_parse_run(m.get(), &f.table, &def, 0x02, b.data(), b.size(), 1), 1);
	EXPECT_EQ(m->ie_table, &own);
	EXPECT_EQ(m->ies.lv[0x10].len, 1);
	tlv_msg_report rep;
	EXPECT_EQ(tlv_msg_check(m.get(), &rep), TLV_MSG_VALID);
	struct msgb *out = msgb_alloc(8, "t");
	EXPECT_EQ(tlv_msg_encode_run(out, &f.table, &def, m.get()), 2);
	msgb_free(out);
	// An undefined type has no definition: the protocol's table reads it.
	ASSERT_EQ(tlv_msg_parse_run(m.get(), &f.table, nullptr, 0x02, b.data(), b.size(), 1),
	          VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER);
	EXPECT_EQ(m->ie_table, &f.table);
}

TEST(MsgPositional, CursorArguments)
{
	tlv_msg_cursor cur;
	tlv_element el;
	EXPECT_EQ(tlv_msg_cursor_init(nullptr, nullptr), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(tlv_msg_cursor_init(&cur, nullptr), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(tlv_msg_next(&cur, &el), 0);
	// A message built to be encoded has no bytes to walk.
	auto m = std::make_unique<tlv_msg>();
	EXPECT_EQ(tlv_msg_cursor_init(&cur, m.get()), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(tlv_msg_next(&cur, &el), 0);
	EXPECT_EQ(tlv_msg_next(&cur, nullptr), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(tlv_msg_next(nullptr, &el), VELK_TLVP_ERR_INVALID_ARG);
}

} // namespace
