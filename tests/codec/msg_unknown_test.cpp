// SPDX-License-Identifier: Apache-2.0
// tlv_msg_parse_run_unknown: the layouts an undefined tag may be read in,
// the elements so read filed and reported by tlv_msg_check, the others
// refused.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "codec/msg.h"
#include "codec/tlv.h"
#include "tests/codec/codec_test_util.h"
#include "tests/codec/raw_kind.h"

namespace {

using codec_test::define;
using codec_test::flush;
using codec_test::slots_are;

TEST(MsgParseRunUnknown, LayoutsOfAnUndefinedTag)
{
	// Type octet 0x01 of a one-element message; tag 0x10 defined (TLV),
	// tag 0x20 not: here in TLV layout, which TL16V and TvLV read
	// differently.
	tlv_def def{};
	define(def, 0x10, TLV_TYPE_TLV);
	const tlv_msg_ie ies[] = {{0x10, TLV_PRES_M}};
	const tlv_msg_def mdef{0x01, "ONE", ies, 1};
	const std::vector<uint8_t> msg = {0x01, 0x10, 0x01, 0xaa, 0x20, 0x02, 0xbb, 0xcc};
	const flush in(msg);

	const struct {
		const char *label;
		unsigned unknown_as;
		int rc;
		std::vector<codec_test::slot> slots;
		std::vector<size_t> unexpected_at; // offsets of the undefined elements
	} cases[] = {
		{"NONE: an error at the undefined tag",
	         TLV_TYPE_NONE,
	         VELK_TLVP_ERR_UNKNOWN_TAG,
	         {{0x10, 3, 1}},
	         {}},
		{"TLV: stepped over and filed", TLV_TYPE_TLV, 2, {{0x10, 3, 1}, {0x20, 6, 2}}, {4}},
		{"TV: one value octet, then 0xbb undefined too",
	         TLV_TYPE_TV,
	         3,
	         {{0x10, 3, 1}, {0x20, 5, 1}, {0xbb, 7, 1}},
	         {4, 6}},
		{"TL16V: the length runs past the run",
	         TLV_TYPE_TL16V,
	         VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
	         {{0x10, 3, 1}},
	         {}},
		{"FIXED gives no length", TLV_TYPE_FIXED, VELK_TLVP_ERR_INVALID_ARG, {}, {}},
		{"SINGLE_TV gives no length",
	         TLV_TYPE_SINGLE_TV,
	         VELK_TLVP_ERR_INVALID_ARG,
	         {},
	         {}},
		{"LV is no tagged layout", TLV_TYPE_LV, VELK_TLVP_ERR_INVALID_ARG, {}, {}},
		// 15 is no kind, yet within the values the enum holds: passing it
		// is defined in C++ as in C.
		{"a value outside the kinds", 15, VELK_TLVP_ERR_INVALID_ARG, {}, {}},
		// 99 is outside even those; a C caller may still pass it.
		{"a value outside the enum's range", 99, VELK_TLVP_ERR_INVALID_ARG, {}, {}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.label);
		tlv_msg m;
		std::memset(&m, 0xa5, sizeof(m));
		EXPECT_EQ(raw_msg_parse_run_unknown(&m, &def, &mdef, 0x01, in.data(), in.len, 1,
		                                    c.unknown_as),
		          c.rc);
		EXPECT_TRUE(slots_are(m.ies, in.data(), c.slots));
		if (c.rc <= 0)
			continue;
		// The undefined elements are unexpected, in wire order.
		tlv_msg_report rep;
		EXPECT_EQ(tlv_msg_check(&m, &rep), TLV_MSG_UNEXPECTED_IE);
		ASSERT_EQ(rep.unexpected_count, c.unexpected_at.size());
		for (unsigned i = 0; i < rep.unexpected_count; i++) {
			EXPECT_EQ(rep.unexpected[i].iei, c.slots[i + 1].tag);
			EXPECT_EQ(rep.unexpected[i].offset, c.unexpected_at[i]);
		}
	}

	// Without the undefined element the run is the same either way.
	tlv_msg a, b;
	ASSERT_EQ(tlv_msg_parse_run(&a, &def, &mdef, 0x01, in.data(), 4, 1), 1);
	ASSERT_EQ(tlv_msg_parse_run_unknown(&b, &def, &mdef, 0x01, in.data(), 4, 1, TLV_TYPE_TvLV),
	          1);
	EXPECT_EQ(a.ies.lv[0x10].val, b.ies.lv[0x10].val);
	tlv_msg_report rep;
	EXPECT_EQ(tlv_msg_check(&b, &rep), TLV_MSG_VALID);
}

} // namespace
