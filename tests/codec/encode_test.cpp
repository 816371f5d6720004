// SPDX-License-Identifier: Apache-2.0
// The encoders: every kind in its layout at the length boundaries, nothing
// appended on short room or an unencodable slot, list order, and the round
// trip back through the parser.

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/msg.h"
#include "codec/tlv.h"
#include "codec_test_util.h"
#include "core/msgb.h"

using namespace codec_test;

namespace {

struct msgb_deleter {
	void operator()(struct msgb *m) const
	{
		msgb_free(m);
	}
};
using msgb_ptr = std::unique_ptr<struct msgb, msgb_deleter>;

// A message buffer with room for ROOM bytes behind one byte already held,
// so that appending behind existing data is what is tested.
msgb_ptr buffer(size_t room)
{
	msgb_ptr m(msgb_alloc(1 + room, "encode test"));
	*msgb_put(m.get(), 1) = 0xee;
	return m;
}

// The bytes appended behind the held byte.
bytes appended(const struct msgb *m)
{
	return bytes(msgb_data(m) + 1, msgb_data(m) + msgb_length(m));
}

// LEN value bytes of a pattern, as the value of the element under test.
const uint8_t *value_bytes()
{
	static const bytes v = element({}, 70000);
	return v.data();
}

// One element: its definition, the length of its value, the result of the
// encode and, on success, the header written before the value bytes.
struct enc_row {
	const char *label;
	unsigned kind;
	uint8_t fixed_len;
	uint8_t tag;
	size_t len;
	int rc;
	bytes head;
};

const std::vector<enc_row> &enc_rows()
{
	constexpr int U = VELK_TLVP_ERR_UNENCODABLE;
	static const std::vector<enc_row> rows = {
		{"T", TLV_TYPE_T, 0, 0x23, 0, 1, {0x23}},
		{"T with a value", TLV_TYPE_T, 0, 0x23, 1, U, {}},
		{"TV", TLV_TYPE_TV, 0, 0x23, 1, 2, {0x23}},
		{"TV without value", TLV_TYPE_TV, 0, 0x23, 0, U, {}},
		{"TV of 2", TLV_TYPE_TV, 0, 0x23, 2, U, {}},
		{"FIXED 0", TLV_TYPE_FIXED, 0, 0x23, 0, 1, {0x23}},
		{"FIXED 3", TLV_TYPE_FIXED, 3, 0x23, 3, 4, {0x23}},
		{"FIXED 255", TLV_TYPE_FIXED, 255, 0x23, 255, 256, {0x23}},
		{"FIXED 3 given 2", TLV_TYPE_FIXED, 3, 0x23, 2, U, {}},
		{"FIXED 3 given 4", TLV_TYPE_FIXED, 3, 0x23, 4, U, {}},
		{"TLV 0", TLV_TYPE_TLV, 0, 0x23, 0, 2, {0x23, 0x00}},
		{"TLV 255", TLV_TYPE_TLV, 0, 0x23, 255, 257, {0x23, 0xff}},
		{"TLV 256", TLV_TYPE_TLV, 0, 0x23, 256, U, {}},
		{"TL16V 0", TLV_TYPE_TL16V, 0, 0x23, 0, 3, {0x23, 0x00, 0x00}},
		{"TL16V 256", TLV_TYPE_TL16V, 0, 0x23, 256, 259, {0x23, 0x01, 0x00}},
		{"TL16V 65535", TLV_TYPE_TL16V, 0, 0x23, 65535, 65538, {0x23, 0xff, 0xff}},
		{"TL16V 65536", TLV_TYPE_TL16V, 0, 0x23, 65536, U, {}},
		{"TvLV 0", TLV_TYPE_TvLV, 0, 0x23, 0, 2, {0x23, 0x80}},
		{"TvLV 127", TLV_TYPE_TvLV, 0, 0x23, 127, 129, {0x23, 0xff}},
		{"TvLV 128", TLV_TYPE_TvLV, 0, 0x23, 128, 131, {0x23, 0x00, 0x80}},
		{"TvLV 32767", TLV_TYPE_TvLV, 0, 0x23, 32767, 32770, {0x23, 0x7f, 0xff}},
		{"TvLV 32768", TLV_TYPE_TvLV, 0, 0x23, 32768, U, {}},
		{"vTvLV_GAN 0", TLV_TYPE_vTvLV_GAN, 0, 0x23, 0, 2, {0x23, 0x00}},
		{"vTvLV_GAN 127", TLV_TYPE_vTvLV_GAN, 0, 0x23, 127, 129, {0x23, 0x7f}},
		{"vTvLV_GAN 128", TLV_TYPE_vTvLV_GAN, 0, 0x23, 128, 131, {0x23, 0x80, 0x80}},
		{"vTvLV_GAN 32767", TLV_TYPE_vTvLV_GAN, 0, 0x23, 32767, 32770, {0x23, 0xff, 0xff}},
		{"vTvLV_GAN 32768", TLV_TYPE_vTvLV_GAN, 0, 0x23, 32768, U, {}},
		// The value pattern starts with 0x03: only its lower four bits go out.
		{"SINGLE_TV", TLV_TYPE_SINGLE_TV, 0, 0x08, 1, 1, {0x83}},
		{"SINGLE_TV tag 15", TLV_TYPE_SINGLE_TV, 0, 0x0f, 1, 1, {0xf3}},
		{"SINGLE_TV tag 16", TLV_TYPE_SINGLE_TV, 0, 0x10, 1, U, {}},
		{"SINGLE_TV without value", TLV_TYPE_SINGLE_TV, 0, 0x08, 0, U, {}},
		{"undefined tag", TLV_TYPE_NONE, 0, 0x23, 1, U, {}},
		{"kind out of range", 42, 0, 0x23, 1, U, {}},
	};
	return rows;
}

// The bytes row R must append.
bytes expected(const enc_row &r)
{
	bytes b = r.head;
	if (r.kind != TLV_TYPE_SINGLE_TV)
		b.insert(b.end(), value_bytes(), value_bytes() + r.len);
	return b;
}

TEST(Encode, EveryKindOneElement)
{
	for (const enc_row &r : enc_rows()) {
		SCOPED_TRACE(r.label);
		tlv_def def{};
		define(def, r.tag, r.kind, r.fixed_len);
		const uint8_t *val = value_bytes();
		tlv_decoded tp{};
		tp.lv[r.tag] = {static_cast<uint16_t>(r.len), val};

		EXPECT_EQ(tlv_encoded_len(&def, r.tag, r.len), r.rc);
		if (r.rc < 0) {
			// Nothing appended, by either encoder, with room to spare.
			msgb_ptr m = buffer(70000);
			EXPECT_EQ(tlv_encode_one(m.get(), &def, r.tag, r.len, val), r.rc);
			if (r.len <= 0xffff) {
				EXPECT_EQ(tlv_encode(m.get(), &def, &tp), r.rc);
				EXPECT_EQ(tlv_encode_ordered(m.get(), &def, &tp, &r.tag, 1), r.rc);
			}
			EXPECT_EQ(msgb_length(m.get()), 1u);
			continue;
		}

		const bytes want = expected(r);
		ASSERT_EQ(want.size(), static_cast<size_t>(r.rc));
		const size_t n = want.size();

		// Exact room: every byte written, behind what was held.
		msgb_ptr one = buffer(n), all = buffer(n), ord = buffer(n);
		EXPECT_EQ(tlv_encode_one(one.get(), &def, r.tag, r.len, val), r.rc);
		EXPECT_EQ(tlv_encode(all.get(), &def, &tp), r.rc);
		EXPECT_EQ(tlv_encode_ordered(ord.get(), &def, &tp, &r.tag, 1), r.rc);
		EXPECT_EQ(appended(one.get()), want);
		EXPECT_EQ(appended(all.get()), want);
		EXPECT_EQ(appended(ord.get()), want);
		EXPECT_EQ(msgb_data(one.get())[0], 0xee);

		// One byte too little: nothing appended.
		msgb_ptr shrt = buffer(n - 1);
		EXPECT_EQ(tlv_encode_one(shrt.get(), &def, r.tag, r.len, val),
		          VELK_TLVP_ERR_NO_ROOM);
		EXPECT_EQ(tlv_encode(shrt.get(), &def, &tp), VELK_TLVP_ERR_NO_ROOM);
		EXPECT_EQ(tlv_encode_ordered(shrt.get(), &def, &tp, &r.tag, 1),
		          VELK_TLVP_ERR_NO_ROOM);
		EXPECT_EQ(msgb_length(shrt.get()), 1u);

		// And back: the parser files the same value.
		flush out(want);
		tlv_decoded dec;
		dirty(&dec);
		ASSERT_EQ(tlv_parse(&dec, &def, out.data(), out.len, 0, 0), 1);
		const tlv_p_entry &s = dec.lv[r.tag];
		ASSERT_NE(s.val, nullptr);
		EXPECT_EQ(s.len, r.len);
		if (r.kind == TLV_TYPE_SINGLE_TV) {
			EXPECT_EQ(s.val[0] & 0x0f, val[0] & 0x0f);
		} else if (r.kind != TLV_TYPE_T) {
			EXPECT_EQ(0, memcmp(s.val, val, r.len));
		}
	}
}

// Every value length from 0 to 40 (short values are copied in words of
// several sizes, longer ones by memcpy), the value at the end of an exactly
// sized block and the element filling the buffer's room exactly, so that a
// read or a write of one byte beyond shows under AddressSanitizer.
TEST(Encode, EveryShortValueLength)
{
	tlv_def def{};
	define(def, 0x23, TLV_TYPE_TLV);
	for (size_t len = 0; len <= 40; len++) {
		SCOPED_TRACE("value length " + std::to_string(len));
		const bytes want = element({0x23, static_cast<uint8_t>(len)}, len);
		const flush val(want.data() + 2, len);
		tlv_decoded tp{};
		tp.lv[0x23] = {static_cast<uint16_t>(len), len ? val.data() : want.data()};
		const uint8_t order = 0x23;

		msgb_ptr one = buffer(want.size()), all = buffer(want.size()),
			 ord = buffer(want.size());
		EXPECT_EQ(tlv_encode_one(one.get(), &def, 0x23, len, tp.lv[0x23].val),
		          static_cast<int>(want.size()));
		EXPECT_EQ(tlv_encode(all.get(), &def, &tp), static_cast<int>(want.size()));
		EXPECT_EQ(tlv_encode_ordered(ord.get(), &def, &tp, &order, 1),
		          static_cast<int>(want.size()));
		EXPECT_EQ(appended(one.get()), want);
		EXPECT_EQ(appended(all.get()), want);
		EXPECT_EQ(appended(ord.get()), want);
	}
}

// A table with one tag of every kind, for the whole-table encoders.
struct every_kind {
	tlv_def def{};
	tlv_decoded tp{};
	bytes v = element({}, 300);

	every_kind()
	{
		define(def, 0x05, TLV_TYPE_SINGLE_TV);
		define(def, 0x20, TLV_TYPE_T);
		define(def, 0x21, TLV_TYPE_TV);
		define(def, 0x22, TLV_TYPE_FIXED, 3);
		define(def, 0x30, TLV_TYPE_TLV);
		define(def, 0x31, TLV_TYPE_TL16V);
		define(def, 0x40, TLV_TYPE_TvLV);
		define(def, 0x41, TLV_TYPE_vTvLV_GAN);
		define(def, 0x42, TLV_TYPE_TvLV);
		define(def, 0x43, TLV_TYPE_vTvLV_GAN);
		const uint8_t *p = v.data();
		tp.lv[0x05] = {1, p};
		tp.lv[0x20] = {0, p};
		tp.lv[0x21] = {1, p};
		tp.lv[0x22] = {3, p};
		tp.lv[0x30] = {2, p};
		tp.lv[0x31] = {300, p};
		tp.lv[0x40] = {1, p};
		tp.lv[0x41] = {2, p};
		tp.lv[0x42] = {200, p};
		tp.lv[0x43] = {129, p};
	}

	// The element of TAG as the encoders write it.
	bytes elem(uint8_t tag) const
	{
		const bytes heads[] = {{0x53},
		                       {0x20},
		                       {0x21},
		                       {0x22},
		                       {0x30, 0x02},
		                       {0x31, 0x01, 0x2c},
		                       {0x40, 0x81},
		                       {0x41, 0x02},
		                       {0x42, 0x00, 0xc8},
		                       {0x43, 0x80, 0x81}};
		const uint8_t tags[] = {0x05, 0x20, 0x21, 0x22, 0x30, 0x31, 0x40, 0x41, 0x42, 0x43};
		for (size_t i = 0; i < sizeof(tags); i++) {
			if (tags[i] != tag)
				continue;
			bytes b = heads[i];
			if (tag != 0x05)
				b.insert(b.end(), v.begin(), v.begin() + tp.lv[tag].len);
			return b;
		}
		return {};
	}

	bytes all() const
	{
		bytes b;
		for (uint8_t t : {0x05, 0x20, 0x21, 0x22, 0x30, 0x31, 0x40, 0x41, 0x42, 0x43}) {
			bytes e = elem(t);
			b.insert(b.end(), e.begin(), e.end());
		}
		return b;
	}
};

TEST(Encode, WholeTableAscendingAndBack)
{
	every_kind k;
	const tlv_decoded before = k.tp;
	const bytes want = k.all();

	msgb_ptr m = buffer(want.size());
	ASSERT_EQ(tlv_encode(m.get(), &k.def, &k.tp), static_cast<int>(want.size()));
	EXPECT_EQ(appended(m.get()), want);
	EXPECT_EQ(0, memcmp(&before, &k.tp, sizeof(before))) << "table changed";

	// Parsed back, every slot holds the same value (by content).
	flush out(want);
	tlv_decoded dec;
	dirty(&dec);
	ASSERT_EQ(tlv_parse(&dec, &k.def, out.data(), out.len, 0, 0), 10);
	for (unsigned t = 0; t < 256; t++) {
		SCOPED_TRACE("tag " + std::to_string(t));
		const tlv_p_entry &a = k.tp.lv[t], &b = dec.lv[t];
		ASSERT_EQ(a.val == nullptr, b.val == nullptr);
		if (!a.val)
			continue;
		EXPECT_EQ(a.len, b.len);
		if (t == 0x05) {
			EXPECT_EQ(b.val[0], 0x53);
		} else if (t != 0x20) {
			EXPECT_EQ(0, memcmp(a.val, b.val, a.len));
		}
	}

	// Encoding the parsed table gives the same bytes again.
	msgb_ptr again = buffer(want.size());
	EXPECT_EQ(tlv_encode(again.get(), &k.def, &dec), static_cast<int>(want.size()));
	EXPECT_EQ(appended(again.get()), want);
}

TEST(Encode, ListOrder)
{
	every_kind k;
	// Absent tags are skipped, a repeated one is written each time.
	const uint8_t order[] = {0x43, 0x20, 0x99, 0x05, 0x31, 0x20};
	bytes want;
	for (uint8_t t : order) {
		bytes e = k.elem(t);
		want.insert(want.end(), e.begin(), e.end());
	}
	msgb_ptr m = buffer(want.size());
	EXPECT_EQ(tlv_encode_ordered(m.get(), &k.def, &k.tp, order, sizeof(order)),
	          static_cast<int>(want.size()));
	EXPECT_EQ(appended(m.get()), want);

	msgb_ptr e = buffer(0);
	EXPECT_EQ(tlv_encode_ordered(e.get(), &k.def, &k.tp, order, 0), 0);
	EXPECT_EQ(tlv_encode_ordered(e.get(), &k.def, &k.tp, nullptr, 0), 0);
	const uint8_t absent[] = {0x99, 0x00};
	EXPECT_EQ(tlv_encode_ordered(e.get(), &k.def, &k.tp, absent, 2), 0);
	tlv_decoded none{};
	EXPECT_EQ(tlv_encode(e.get(), &k.def, &none), 0);
	EXPECT_EQ(msgb_length(e.get()), 1u);
}

// A list longer than the encoder plans at once (256 tags): the present tags
// past the plan are written in list order too, each time they are listed,
// with the absent ones skipped on both sides of the bound.
TEST(Encode, ListLongerThanThePlan)
{
	every_kind k;
	const uint8_t present[] = {0x43, 0x20, 0x05, 0x31};
	for (unsigned len : {255u, 256u, 257u, 300u, 513u}) {
		SCOPED_TRACE(len);
		std::vector<uint8_t> order;
		bytes want;
		for (unsigned i = 0; i < len; i++) {
			// every seventh an absent tag
			const uint8_t t = i % 7 == 6 ? 0x99 : present[i % 4];
			order.push_back(t);
			if (t == 0x99)
				continue;
			const bytes e = k.elem(t);
			want.insert(want.end(), e.begin(), e.end());
		}
		msgb_ptr m = buffer(want.size());
		EXPECT_EQ(tlv_encode_ordered(m.get(), &k.def, &k.tp, order.data(),
		                             static_cast<unsigned>(order.size())),
		          static_cast<int>(want.size()));
		EXPECT_EQ(appended(m.get()), want);
	}
}

// One bad slot among good ones, or room short by one byte for the whole
// table: the encoders append nothing at all.
TEST(Encode, FailureAppendsNothing)
{
	// Every tag of the table, and the undefined 0x99, in another order.
	const uint8_t order[] = {0x20, 0x30, 0x22, 0x99, 0x31, 0x41, 0x05, 0x21, 0x40, 0x42, 0x43};
	const int want = static_cast<int>(every_kind().all().size());
	struct {
		const char *label;
		void (*spoil)(every_kind &);
		size_t room_less;
		int rc;
	} cases[] = {
		{"room short by one", [](every_kind &) {}, 1, VELK_TLVP_ERR_NO_ROOM},
		{"FIXED slot of the wrong length", [](every_kind &k) { k.tp.lv[0x22].len = 2; }, 0,
	         VELK_TLVP_ERR_UNENCODABLE},
		{"slot of an undefined tag",
	         [](every_kind &k) {
			 k.tp.lv[0x99] = {1, k.v.data()};
		 },
	         0, VELK_TLVP_ERR_UNENCODABLE},
		{"TLV slot of 256", [](every_kind &k) { k.tp.lv[0x30].len = 256; }, 0,
	         VELK_TLVP_ERR_UNENCODABLE},
		{"TvLV slot of 32768", [](every_kind &k) { k.tp.lv[0x41].len = 32768; }, 0,
	         VELK_TLVP_ERR_UNENCODABLE},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.label);
		every_kind k;
		c.spoil(k);
		msgb_ptr m = buffer(static_cast<size_t>(want) - c.room_less);
		EXPECT_EQ(tlv_encode(m.get(), &k.def, &k.tp), c.rc);
		EXPECT_EQ(tlv_encode_ordered(m.get(), &k.def, &k.tp, order, sizeof(order)), c.rc);
		EXPECT_EQ(msgb_length(m.get()), 1u);
	}
}

// Outputs that end before, at and past the half kilobyte the encoders lay
// out on the stack before they append, with elements behind that mark: in
// exact room every byte comes out in order; with one byte too little, or an
// element behind the mark that cannot be encoded, nothing is appended and
// nothing is written in the room behind the held byte either.
TEST(Encode, OutputsAroundHalfAKilobyte)
{
	tlv_def def{};
	for (uint8_t t : {0x30, 0x31, 0x32})
		define(def, t, TLV_TYPE_TLV);
	define(def, 0x33, TLV_TYPE_FIXED, 3);
	const bytes v = element({}, 255);
	// Ascending, so that both encoders write the same bytes.
	const uint8_t order[] = {0x30, 0x31, 0x32, 0x33};
	for (unsigned a = 236; a <= 255; a++) {
		SCOPED_TRACE("two values of " + std::to_string(a));
		tlv_decoded tp{};
		tp.lv[0x30] = {static_cast<uint16_t>(a), v.data()};
		tp.lv[0x31] = {static_cast<uint16_t>(a), v.data()};
		tp.lv[0x32] = {20, v.data()};
		tp.lv[0x33] = {3, v.data()};
		bytes want;
		for (uint8_t t : order) {
			const size_t len = tp.lv[t].len;
			want.push_back(t);
			if (t != 0x33) // TLV: the length byte
				want.push_back(static_cast<uint8_t>(len));
			want.insert(want.end(), v.begin(), v.begin() + static_cast<ptrdiff_t>(len));
		}
		const int n = static_cast<int>(want.size());

		msgb_ptr all = buffer(want.size()), ord = buffer(want.size());
		EXPECT_EQ(tlv_encode(all.get(), &def, &tp), n);
		EXPECT_EQ(tlv_encode_ordered(ord.get(), &def, &tp, order, sizeof(order)), n);
		EXPECT_EQ(appended(all.get()), want);
		EXPECT_EQ(appended(ord.get()), want);

		// The room behind the held byte filled with a pattern first.
		const auto untouched = [](size_t room, auto &&encode, int rc) {
			msgb_ptr m(msgb_alloc(1 + room, "encode test"));
			std::memset(msgb_put(m.get(), 1 + room), 0x5a, 1 + room);
			msgb_reset(m.get());
			*msgb_put(m.get(), 1) = 0xee;
			EXPECT_EQ(encode(m.get()), rc);
			EXPECT_EQ(msgb_length(m.get()), 1u);
			EXPECT_EQ(bytes(msgb_data(m.get()) + 1, msgb_data(m.get()) + 1 + room),
			          bytes(room, 0x5a));
		};
		const size_t shrt = want.size() - 1;
		untouched(
			shrt, [&](msgb *m) { return tlv_encode(m, &def, &tp); },
			VELK_TLVP_ERR_NO_ROOM);
		untouched(
			shrt, [&](msgb *m) { return tlv_encode_ordered(m, &def, &tp, order, 4); },
			VELK_TLVP_ERR_NO_ROOM);
		tp.lv[0x33].len = 2;
		untouched(
			want.size(), [&](msgb *m) { return tlv_encode(m, &def, &tp); },
			VELK_TLVP_ERR_UNENCODABLE);
		untouched(
			want.size(),
			[&](msgb *m) { return tlv_encode_ordered(m, &def, &tp, order, 4); },
			VELK_TLVP_ERR_UNENCODABLE);
	}
}

TEST(Encode, ResultTooLargeForAnInt)
{
	// 32769 copies of a 65538-byte element come to more than INT_MAX bytes.
	tlv_def def{};
	define(def, 0x31, TLV_TYPE_TL16V);
	const bytes v(65535, 0x5a);
	tlv_decoded tp{};
	tp.lv[0x31] = {65535, v.data()};
	const std::vector<uint8_t> order(32769, 0x31);
	ASSERT_GT(32769.0 * 65538, static_cast<double>(INT_MAX));

	msgb_ptr m = buffer(16);
	EXPECT_EQ(tlv_encode_ordered(m.get(), &def, &tp, order.data(),
	                             static_cast<unsigned>(order.size())),
	          VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(msgb_length(m.get()), 1u);
	// One copy fewer than the limit is only short of room.
	EXPECT_EQ(tlv_encode_ordered(m.get(), &def, &tp, order.data(), 32767),
	          VELK_TLVP_ERR_NO_ROOM);
}

// A SINGLE_TV element is the byte tag << 4 | value. When the table gives
// that byte an entry of its own of another kind, the parser reads the byte
// as that element, so the encoders refuse the value as unencodable; where
// the byte has no entry of its own (none, SINGLE_TV, a kind out of range)
// it reads back as written. Tag 9, value 5: the byte 0x95. The message
// encoder, given a definition that lists the tag, answers the same.
TEST(Encode, SingleTvByteThatReadsAsAnotherElement)
{
	constexpr int U = VELK_TLVP_ERR_UNENCODABLE;
	const struct {
		const char *label;
		unsigned own_kind; // the entry of the byte 0x95
		int rc;
	} cases[] = {
		{"no entry of its own", TLV_TYPE_NONE, 1},
		{"own entry SINGLE_TV", TLV_TYPE_SINGLE_TV, 1},
		{"own entry out of range", 99, 1},
		{"own entry TV", TLV_TYPE_TV, U},
		{"own entry T", TLV_TYPE_T, U},
		{"own entry FIXED", TLV_TYPE_FIXED, U},
		{"own entry TLV", TLV_TYPE_TLV, U},
		{"own entry TL16V", TLV_TYPE_TL16V, U},
		{"own entry TvLV", TLV_TYPE_TvLV, U},
		{"own entry vTvLV_GAN", TLV_TYPE_vTvLV_GAN, U},
	};
	const uint8_t val = 0x05, other = 0x04, tag = 0x09;
	for (const auto &c : cases) {
		SCOPED_TRACE(c.label);
		tlv_def def{};
		define(def, tag, TLV_TYPE_SINGLE_TV);
		define(def, 0x95, c.own_kind);
		tlv_decoded tp{};
		tp.lv[tag] = {1, &val};

		const tlv_msg_ie ies[] = {{tag, TLV_PRES_M}};
		const tlv_msg_def mdef{0x01, "test", ies, 1};
		tlv_msg msg{};
		msg.ies = tp;

		msgb_ptr one = buffer(4), all = buffer(4), ord = buffer(4), run = buffer(4);
		EXPECT_EQ(tlv_encode_one(one.get(), &def, tag, 1, &val), c.rc);
		EXPECT_EQ(tlv_encode(all.get(), &def, &tp), c.rc);
		EXPECT_EQ(tlv_encode_ordered(ord.get(), &def, &tp, &tag, 1), c.rc);
		EXPECT_EQ(tlv_msg_encode_run(run.get(), &def, &mdef, &msg), c.rc);
		if (c.rc < 0) {
			for (const msgb_ptr *m : {&one, &all, &ord, &run})
				EXPECT_EQ(msgb_length(m->get()), 1u);
		} else {
			for (const msgb_ptr *m : {&one, &all, &ord, &run})
				EXPECT_EQ(appended(m->get()), bytes{0x95});
			tlv_decoded dec;
			ASSERT_EQ(tlv_parse(&dec, &def, msgb_data(one.get()) + 1, 1, 0, 0), 1);
			EXPECT_EQ(dec.lv[tag].len, 1);
		}
		// Another value of the same tag makes another byte, which has no
		// entry of its own.
		msgb_ptr m = buffer(4);
		EXPECT_EQ(tlv_encode_one(m.get(), &def, tag, 1, &other), 1);
		EXPECT_EQ(appended(m.get()), bytes{0x94});
	}
}

// An ordered encode of exactly INT_MAX bytes can still be counted: it fails
// only for want of room. One byte more is too much for the result.
TEST(Encode, OrderedTotalAtIntMax)
{
	tlv_def def{};
	define(def, 0x31, TLV_TYPE_TL16V);
	define(def, 0x32, TLV_TYPE_T);
	const bytes v(65535, 0x5a);
	tlv_decoded tp{};
	tp.lv[0x31] = {65535, v.data()};
	tp.lv[0x32] = {0, &stale_byte};
	// 32767 elements of 65538 bytes and one T element of one byte.
	std::vector<uint8_t> order(32767, 0x31);
	order.push_back(0x32);
	ASSERT_EQ(32767ull * 65538 + 1, static_cast<unsigned long long>(INT_MAX));

	msgb_ptr m = buffer(16);
	const auto count = static_cast<unsigned>(order.size());
	EXPECT_EQ(tlv_encode_ordered(m.get(), &def, &tp, order.data(), count),
	          VELK_TLVP_ERR_NO_ROOM);
	order.push_back(0x32);
	EXPECT_EQ(tlv_encode_ordered(m.get(), &def, &tp, order.data(), count + 1),
	          VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(msgb_length(m.get()), 1u);
}

TEST(Encode, InvalidArguments)
{
	tlv_def def{};
	define(def, 0x23, TLV_TYPE_TLV);
	tlv_decoded tp{};
	const uint8_t v = 1, order = 0x23;
	msgb_ptr m = buffer(16);
	constexpr int E = VELK_TLVP_ERR_INVALID_ARG;

	EXPECT_EQ(tlv_encoded_len(nullptr, 0x23, 0), E);
	EXPECT_EQ(tlv_encode_one(nullptr, &def, 0x23, 1, &v), E);
	EXPECT_EQ(tlv_encode_one(m.get(), nullptr, 0x23, 1, &v), E);
	EXPECT_EQ(tlv_encode_one(m.get(), &def, 0x23, 1, nullptr), E);
	EXPECT_EQ(tlv_encode(nullptr, &def, &tp), E);
	EXPECT_EQ(tlv_encode(m.get(), nullptr, &tp), E);
	EXPECT_EQ(tlv_encode(m.get(), &def, nullptr), E);
	EXPECT_EQ(tlv_encode_ordered(nullptr, &def, &tp, &order, 1), E);
	EXPECT_EQ(tlv_encode_ordered(m.get(), nullptr, &tp, &order, 1), E);
	EXPECT_EQ(tlv_encode_ordered(m.get(), &def, nullptr, &order, 1), E);
	EXPECT_EQ(tlv_encode_ordered(m.get(), &def, &tp, nullptr, 1), E);
	EXPECT_EQ(msgb_length(m.get()), 1u);

	// A value of length 0 needs no bytes behind it.
	EXPECT_EQ(tlv_encode_one(m.get(), &def, 0x23, 0, nullptr), 2);
	EXPECT_EQ(appended(m.get()), (bytes{0x23, 0x00}));
}

} // namespace
