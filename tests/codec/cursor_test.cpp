// SPDX-License-Identifier: Apache-2.0
// The wire-order cursor: each kind, leading LV elements, SINGLE_TV
// precedence, undefined tags with and without unknown_as, every error with
// the element it stops at, and agreement with tlv_parse on every run of the
// table cut at every length.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/tlv.h"
#include "codec_test_util.h"
#include "raw_kind.h"

using namespace codec_test;

namespace {

// What tlv_next must report for one element: tag, kind, offset, header and
// value length, unknown flag. The value pointer is RUN + OFFSET + HDR (the
// element byte itself for T and SINGLE_TV).
struct want_el {
	uint8_t tag;
	// Held as a plain number because rows also name kinds that are no enumerator; the test casts
	// it to tlv_kind only to compare.
	unsigned kind;
	size_t offset;
	// Zero marks the kinds T and SINGLE_TV, whose value pointer is the element byte itself; the
	// position check in ElementsAndFaults relies on that.
	uint8_t hdr;
	uint16_t len;
	// 1 when the tag has no usable entry and was read with the layout in unknown_as, else 0.
	uint8_t unknown;
};

// One run with its definitions and the full outcome of reading it: els in wire order, then rc,
// repeated on every further call. Rows whose unknown_as is TLV_TYPE_NONE are also cut at every
// length and compared with tlv_parse.
struct cursor_row {
	const char *label;
	std::vector<std::pair<uint8_t, std::pair<unsigned, uint8_t>>>
		defs; // tag -> kind, fixed_len
	// Tags under which leading LV elements are reported, as the run itself holds only their length
	// and value; 0 means none. With 0x10 and 0x11, the run 2, a0, a1, 0 gives tag 0x10 at offset 0
	// with two bytes and tag 0x11 at offset 3 with none.
	uint8_t lead1, lead2;
	unsigned unknown_as;
	bytes run;
	std::vector<want_el> els; // the elements before the end or the error
	int rc;                   // 0 at the end of the run, else the error
	// Only tag, kind, offset and unknown are compared from here; for header length, length and
	// value the test expects zeros and a null pointer in every fault.
	want_el fault;            // with an error: the element it stops at
};

// Starts from a zeroed table, so tags the row does not list stay undefined. Kinds go in through
// define, which copies the raw number and so can store one that lies outside the enum.
tlv_def make_def(const cursor_row &r)
{
	tlv_def def{};
	for (const auto &d : r.defs)
		define(def, d.first, d.second.first, d.second.second);
	return def;
}

const std::vector<cursor_row> &rows()
{
	using K = std::pair<unsigned, uint8_t>;
	// Offsets count from the start of the run, so inserting a byte moves every later one. The
	// first row shows the two variable length forms: for TvLV, 06 81 05 has the top bit set and
	// one length byte (header 2, length 1), while 06 00 01 06 has two (header 3, length 1).
	// vTvLV_GAN turns the bit round: 07 01 08 has one length byte, 07 80 01 09 has two. The last
	// byte, 8c, is a SINGLE_TV whose tag 0x08 is its high half.
	static const std::vector<cursor_row> r = {
		{"every kind, in a row",
	         {{0x01, K{TLV_TYPE_T, 0}},
	          {0x02, K{TLV_TYPE_TV, 0}},
	          {0x03, K{TLV_TYPE_FIXED, 3}},
	          {0x04, K{TLV_TYPE_TLV, 0}},
	          {0x05, K{TLV_TYPE_TL16V, 0}},
	          {0x06, K{TLV_TYPE_TvLV, 0}},
	          {0x07, K{TLV_TYPE_vTvLV_GAN, 0}},
	          {0x08, K{TLV_TYPE_SINGLE_TV, 0}}},
	         0,
	         0,
	         TLV_TYPE_NONE,
	         {0x01, 0x02, 0xaa, 0x03, 1, 2, 3, 0x04, 2, 9, 9,    0x05, 0, 1, 7,
	          0x06, 0x81, 5,    0x06, 0, 1, 6, 0x07, 1, 8, 0x07, 0x80, 1, 9, 0x8c},
	         {{0x01, TLV_TYPE_T, 0, 0, 0, 0},
	          {0x02, TLV_TYPE_TV, 1, 1, 1, 0},
	          {0x03, TLV_TYPE_FIXED, 3, 1, 3, 0},
	          {0x04, TLV_TYPE_TLV, 7, 2, 2, 0},
	          {0x05, TLV_TYPE_TL16V, 11, 3, 1, 0},
	          {0x06, TLV_TYPE_TvLV, 15, 2, 1, 0},
	          {0x06, TLV_TYPE_TvLV, 18, 3, 1, 0},
	          {0x07, TLV_TYPE_vTvLV_GAN, 22, 2, 1, 0},
	          {0x07, TLV_TYPE_vTvLV_GAN, 25, 3, 1, 0},
	          {0x08, TLV_TYPE_SINGLE_TV, 29, 0, 1, 0}},
	         0,
	         {}},
		{"two leading LV elements, then TLV",
	         {{0x04, K{TLV_TYPE_TLV, 0}}},
	         0x10,
	         0x11,
	         TLV_TYPE_NONE,
	         {2, 0xa0, 0xa1, 0, 0x04, 1, 0x42},
	         {{0x10, TLV_TYPE_LV, 0, 1, 2, 0},
	          {0x11, TLV_TYPE_LV, 3, 1, 0, 0},
	          {0x04, TLV_TYPE_TLV, 4, 2, 1, 0}},
	         0,
	         {}},
		{"second lead tag without a first is ignored",
	         {{0x02, K{TLV_TYPE_TV, 0}}},
	         0,
	         0x11,
	         TLV_TYPE_NONE,
	         {0x02, 0x05},
	         {{0x02, TLV_TYPE_TV, 0, 1, 1, 0}},
	         0,
	         {}},
		{"leading LV element longer than the run",
	         {},
	         0x10,
	         0,
	         TLV_TYPE_NONE,
	         {5, 1, 2},
	         {},
	         VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
	         {0x10, TLV_TYPE_LV, 0, 0, 0, 0}},
		{"second leading LV element missing",
	         {},
	         0x10,
	         0x11,
	         TLV_TYPE_NONE,
	         {1, 7},
	         {{0x10, TLV_TYPE_LV, 0, 1, 1, 0}},
	         VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	         {0x11, TLV_TYPE_LV, 2, 0, 0, 0}},
		{"an own entry of another kind wins over SINGLE_TV",
	         {{0x08, K{TLV_TYPE_SINGLE_TV, 0}}, {0x85, K{TLV_TYPE_TV, 0}}},
	         0,
	         0,
	         TLV_TYPE_NONE,
	         {0x83, 0x85, 0x01, 0x8f},
	         {{0x08, TLV_TYPE_SINGLE_TV, 0, 0, 1, 0},
	          {0x85, TLV_TYPE_TV, 1, 1, 1, 0},
	          {0x08, TLV_TYPE_SINGLE_TV, 3, 0, 1, 0}},
	         0,
	         {}},
		{"undefined tag, no unknown_as",
	         {{0x04, K{TLV_TYPE_TLV, 0}}},
	         0,
	         0,
	         TLV_TYPE_NONE,
	         {0x04, 0, 0x99, 1, 2},
	         {{0x04, TLV_TYPE_TLV, 0, 2, 0, 0}},
	         VELK_TLVP_ERR_UNKNOWN_TAG,
	         {0x99, TLV_TYPE_NONE, 2, 0, 0, 0}},
		{"a kind outside the enum is undefined",
	         {{0x04, K{12, 0}}},
	         0,
	         0,
	         TLV_TYPE_NONE,
	         {0x04, 0},
	         {},
	         VELK_TLVP_ERR_UNKNOWN_TAG,
	         {0x04, TLV_TYPE_NONE, 0, 0, 0, 0}},
		{"undefined tags read as TvLV",
	         {{0x04, K{TLV_TYPE_TLV, 0}}, {0x08, K{TLV_TYPE_SINGLE_TV, 0}}},
	         0,
	         0,
	         TLV_TYPE_TvLV,
	         {0x99, 0x81, 7, 0x04, 0, 0x98, 0, 1, 5, 0x85},
	         {{0x99, TLV_TYPE_TvLV, 0, 2, 1, 1},
	          {0x04, TLV_TYPE_TLV, 3, 2, 0, 0},
	          {0x98, TLV_TYPE_TvLV, 5, 3, 1, 1},
	          {0x08, TLV_TYPE_SINGLE_TV, 9, 0, 1, 0}},
	         0,
	         {}},
		{"undefined tag read as TLV, cut",
	         {},
	         0,
	         0,
	         TLV_TYPE_TLV,
	         {0x99, 3, 1},
	         {},
	         VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
	         {0x99, TLV_TYPE_TLV, 0, 0, 0, 1}},
		{"unknown_as SINGLE_TV is no layout: undefined stays an error",
	         {},
	         0,
	         0,
	         TLV_TYPE_SINGLE_TV,
	         {0x99},
	         {},
	         VELK_TLVP_ERR_UNKNOWN_TAG,
	         {0x99, TLV_TYPE_NONE, 0, 0, 0, 0}},
		{"TLV length byte missing",
	         {{0x04, K{TLV_TYPE_TLV, 0}}},
	         0,
	         0,
	         TLV_TYPE_NONE,
	         {0x04, 1, 5, 0x04},
	         {{0x04, TLV_TYPE_TLV, 0, 2, 1, 0}},
	         VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	         {0x04, TLV_TYPE_TLV, 3, 0, 0, 0}},
		{"TL16V value one byte short",
	         {{0x05, K{TLV_TYPE_TL16V, 0}}},
	         0,
	         0,
	         TLV_TYPE_NONE,
	         {0x05, 0, 2, 1},
	         {},
	         VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
	         {0x05, TLV_TYPE_TL16V, 0, 0, 0, 0}},
		{"TvLV second length byte missing",
	         {{0x06, K{TLV_TYPE_TvLV, 0}}},
	         0,
	         0,
	         TLV_TYPE_NONE,
	         {0x06, 0x01},
	         {},
	         VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	         {0x06, TLV_TYPE_TvLV, 0, 0, 0, 0}},
		{"FIXED beyond the run, TV at the very end",
	         {{0x03, K{TLV_TYPE_FIXED, 255}}, {0x02, K{TLV_TYPE_TV, 0}}},
	         0,
	         0,
	         TLV_TYPE_NONE,
	         {0x02, 1, 0x02},
	         {{0x02, TLV_TYPE_TV, 0, 1, 1, 0}},
	         VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
	         {0x02, TLV_TYPE_TV, 2, 0, 0, 0}},
		{"repeated tags: all yielded",
	         {{0x04, K{TLV_TYPE_TLV, 0}}},
	         0,
	         0,
	         TLV_TYPE_NONE,
	         {0x04, 1, 1, 0x04, 1, 2},
	         {{0x04, TLV_TYPE_TLV, 0, 2, 1, 0}, {0x04, TLV_TYPE_TLV, 3, 2, 1, 0}},
	         0,
	         {}},
	};
	return r;
}

// Reads the whole run of R cut to CUT bytes with the cursor and with
// tlv_parse: same result code, same count, same first occurrences.
::testing::AssertionResult agrees(const cursor_row &r, const tlv_def &def, size_t cut)
{
	// Cursor and parser must read this same copy: the tables compared below hold pointers into it,
	// which would differ between two copies.
	const flush run(r.run.data(), cut);
	tlv_cursor cur;
	if (tlv_cursor_init(&cur, &def, run.data(), cut, r.lead1, r.lead2) != 0)
		return ::testing::AssertionFailure() << "init failed";
	// Has to start zeroed: a null val marks a tag not seen yet, and the final comparison takes in
	// the slots that are never filled.
	tlv_decoded mine{};
	int n = 0, rc;
	tlv_element el;
	while ((rc = tlv_next(&cur, &el)) == 1) {
		// An element without value bytes still has a non-null val, so an empty first occurrence
		// also keeps later ones out.
		if (!mine.lv[el.tag].val) {
			mine.lv[el.tag].val = el.val;
			mine.lv[el.tag].len = el.len;
		}
		// Counts repeats too, as tlv_parse does: 04 01 01 04 01 02 gives 2, though only one slot
		// is filled.
		n++;
	}
	tlv_decoded dec;
	const int prc = tlv_parse(&dec, &def, run.data(), cut, r.lead1, r.lead2);
	// At the end of the run tlv_parse returns the number of elements, but after a fault the bare
	// error code, however many elements came before it.
	if (prc != (rc == 0 ? n : rc))
		return ::testing::AssertionFailure() << "cut " << cut << ": tlv_parse " << prc
		                                     << ", cursor " << rc << " after " << n;
	// Runs after errors too, so a failed parse must keep the elements before the fault and leave
	// the rest empty. With 04 01 01 04 the first element stays in its slot although the second
	// lacks its length byte. As dec is not initialised here, tlv_parse itself must clear it.
	if (std::memcmp(&mine, &dec, sizeof(dec)) != 0)
		return ::testing::AssertionFailure()
		       << "cut " << cut << ": first occurrences differ";
	return ::testing::AssertionSuccess();
}

// The inline functions of the header and the calls into the library
// behind them: both pairs must read every run alike.
using init_fn = int (*)(tlv_cursor *, const tlv_def *, const uint8_t *, size_t, uint8_t, uint8_t);
using next_fn = int (*)(tlv_cursor *, tlv_element *);
struct cursor_api {
	const char *name;
	init_fn init;
	next_fn next;
};
// The same signatures let one test body drive both pairs, so a change made to only one of them
// shows up under its name in the trace.
const cursor_api apis[] = {{"inline", tlv_cursor_init, tlv_next},
                           {"call", tlv_cursor_init_call, tlv_next_call}};

TEST(Cursor, ElementsAndFaults)
{
	for (const cursor_api &api : apis)
		for (const cursor_row &r : rows()) {
			SCOPED_TRACE(std::string(api.name) + ": " + r.label);
			const tlv_def def = make_def(r);
			const flush run(r.run);
			tlv_cursor cur;
			ASSERT_EQ(api.init(&cur, &def, run.data(), run.len, r.lead1, r.lead2), 0);
			// Comes after init, which has to set a default of its own: agrees never assigns this
			// field and still expects undefined tags to be errors.
			cur.unknown_as = static_cast<tlv_kind>(r.unknown_as);
			tlv_element el;
			for (const want_el &w : r.els) {
				ASSERT_EQ(api.next(&cur, &el), 1) << "element at " << w.offset;
				EXPECT_EQ(el.tag, w.tag);
				EXPECT_EQ(el.kind, static_cast<tlv_kind>(w.kind));
				EXPECT_EQ(el.offset, w.offset);
				EXPECT_EQ(el.hdr_len, w.hdr);
				EXPECT_EQ(el.len, w.len);
				EXPECT_EQ(el.unknown, w.unknown);
				EXPECT_EQ(el.val, run.data() + w.offset + w.hdr);
				// With a header the next element starts behind header and value. Without one the
				// element is a single byte whatever len says: T has length 0 and SINGLE_TV length
				// 1, yet both advance by one.
				EXPECT_EQ(cur.pos, w.offset + (w.hdr ? w.hdr + w.len : 1u));
			}
			// The end, or the fault: the cursor stays, and says so again.
			for (int again = 0; again < 2; again++) {
				// The pattern makes any write visible: at the end of the run el must stay as it
				// was, while a fault must overwrite the fields checked below.
				memset(&el, 0x5a, sizeof(el));
				const tlv_element before = el;
				ASSERT_EQ(api.next(&cur, &el), r.rc);
				if (r.rc == 0) {
					EXPECT_EQ(0, std::memcmp(&el, &before, sizeof(el)))
						<< "touched at the end";
					EXPECT_EQ(cur.pos, run.len);
					continue;
				}
				EXPECT_EQ(el.tag, r.fault.tag);
				EXPECT_EQ(el.kind, static_cast<tlv_kind>(r.fault.kind));
				EXPECT_EQ(el.offset, r.fault.offset);
				// The cursor stays on the first byte of the faulty element, not behind the header
				// it could read, which is why the second call reports the same fault.
				EXPECT_EQ(cur.pos, r.fault.offset);
				EXPECT_EQ(el.hdr_len, 0);
				EXPECT_EQ(el.len, 0);
				EXPECT_EQ(el.val, nullptr);
				EXPECT_EQ(el.unknown, r.fault.unknown);
			}
			// Without unknown_as, the cursor and tlv_parse agree on the run
			// cut at every length.
			if (r.unknown_as == TLV_TYPE_NONE) {
				// Both ends count: cut 0 is the empty run, and the last cut is the whole one.
				for (size_t cut = 0; cut <= r.run.size(); cut++)
					EXPECT_TRUE(agrees(r, def, cut));
			}
		}
}

TEST(Cursor, BadArguments)
{
	for (const cursor_api &api : apis) {
		SCOPED_TRACE(api.name);
		const tlv_def def{};
		const uint8_t b[] = {1, 2};
		tlv_cursor cur;
		tlv_element el;
		EXPECT_EQ(api.init(nullptr, &def, b, 2, 0, 0), VELK_TLVP_ERR_INVALID_ARG);
		for (int which = 0; which < 2; which++) {
			// Filled with garbage so that the empty run seen after a failed init can only come
			// from init itself.
			memset(&cur, 0x5a, sizeof(cur));
			// The lead tag makes the check stricter: if it stayed pending on the empty run,
			// tlv_next would report a missing length byte instead of 0.
			const int rc = which ? api.init(&cur, nullptr, b, 2, 0x10, 0)
			                     : api.init(&cur, &def, nullptr, 2, 0x10, 0);
			EXPECT_EQ(rc, VELK_TLVP_ERR_INVALID_ARG);
			EXPECT_EQ(api.next(&cur, &el), 0) << "a failed init leaves an empty run";
		}
		// A null buffer is refused only together with a length; with length 0 it is a valid empty
		// run.
		ASSERT_EQ(api.init(&cur, &def, nullptr, 0, 0, 0), 0);
		EXPECT_EQ(api.next(&cur, &el), 0);
		EXPECT_EQ(api.next(nullptr, &el), VELK_TLVP_ERR_INVALID_ARG);
		// The cursor is already at its end here, so the argument check has to come before the end
		// check, or this would return 0.
		EXPECT_EQ(api.next(&cur, nullptr), VELK_TLVP_ERR_INVALID_ARG);
	}
}

TEST(Cursor, KindNames)
{
	// Keyed by raw number so that values without an enumerator can be listed; those must give "?"
	// and not a null pointer or a read outside a name table.
	const std::pair<unsigned, const char *> names[] = {
		{TLV_TYPE_NONE, "NONE"},
		{TLV_TYPE_FIXED, "FIXED"},
		{TLV_TYPE_T, "T"},
		{TLV_TYPE_TV, "TV"},
		{TLV_TYPE_TLV, "TLV"},
		{TLV_TYPE_TL16V, "TL16V"},
		{TLV_TYPE_TvLV, "TvLV"},
		{TLV_TYPE_SINGLE_TV, "SINGLE_TV"},
		{TLV_TYPE_vTvLV_GAN, "vTvLV_GAN"},
		{TLV_TYPE_LV, "LV"},
		{TLV_TYPE_V, "V"},
		{TLV_TYPE_V_HI, "V_HI"},
		{TLV_TYPE_V_LO, "V_LO"},
		{TLV_TYPE_LV_E, "LV_E"},
		{14, "?"},
		{0xffffffffu, "?"},
	};
	for (const auto &n : names)
		EXPECT_STREQ(raw_kind_name(n.first), n.second) << n.first;
}

} // namespace
