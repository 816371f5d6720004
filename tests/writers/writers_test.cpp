// SPDX-License-Identifier: Apache-2.0
// The inline element writers and gross-length rules: the exact bytes of each
// layout, the returned position, and that nothing outside the element is
// touched.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "codec/tlv.h"

namespace {

using Bytes = std::vector<uint8_t>;

// value(n): n bytes 0x01, 0x02, ... (mod 256, never 0 so a zero fill shows).
Bytes value(size_t n)
{
	Bytes v(n);
	// The run repeats every 255 bytes, not 256: index 254 gives 0xff and index 255 gives 0x01
	// again, so value(256) ends in 0x01.
	for (size_t i = 0; i < n; i++)
		v[i] = static_cast<uint8_t>(i % 255 + 1);
	return v;
}

// Takes head by value, so the caller's vector stays as it was and a braced header such as {0x23,
// 0x05} can be passed directly.
Bytes cat(Bytes head, const Bytes &tail)
{
	head.insert(head.end(), tail.begin(), tail.end());
	return head;
}

// One row of the table that cases() builds and the first test walks. The size of expect sets both
// the buffer size and the end position the writer must return, so a row needs no separate length.
struct WriterCase {
	const char *name;
	// Writes one element at the given position, returns the writer's result.
	std::function<uint8_t *(uint8_t *)> write;
	Bytes expect;
};

// These live at namespace scope so that the captureless lambdas in cases() can name them. The
// lengths sit at the edges of the length fields: 127/128 for the TvLV switch, 255/256 for one
// byte.
const Bytes v3 = value(3), v5 = value(5), v127 = value(127), v128 = value(128), v255 = value(255),
	    v256 = value(256), v300 = value(300);
const uint16_t words[3] = {0x1122, 0x3344, 0x5566};

std::vector<WriterCase> cases()
{
	// The expected bytes are read from the memory of words, so the tlv16_put row holds on little-
	// and big-endian hosts alike.
	Bytes w(reinterpret_cast<const uint8_t *>(words),
	        reinterpret_cast<const uint8_t *>(words) + 6);
	// The tlv16_put length counts 16-bit words: 3 is followed by 6 value bytes. In tvlv_put, bit 7
	// marks the one-byte length: 127 becomes 0x80 | 127 = 0xff, while 128 takes two bytes, 00 80.
	// A null source with a nonzero length must give zeros.
	return {
		{"lv_put len 0", [](uint8_t *p) { return lv_put(p, 0, nullptr); }, {0x00}},
		{"lv_put len 3", [](uint8_t *p) { return lv_put(p, 3, v3.data()); },
	         cat({0x03}, v3)},
		{"lv_put len 255", [](uint8_t *p) { return lv_put(p, 255, v255.data()); },
	         cat({0xff}, v255)},
		{"tlv_put len 0 null source",
	         [](uint8_t *p) { return tlv_put(p, 0x23, 0, nullptr); },
	         {0x23, 0x00}},
		{"tlv_put len 5 null source",
	         [](uint8_t *p) { return tlv_put(p, 0x23, 5, nullptr); },
	         {0x23, 0x05, 0, 0, 0, 0, 0}},
		{"tlv_put len 5", [](uint8_t *p) { return tlv_put(p, 0x23, 5, v5.data()); },
	         cat({0x23, 0x05}, v5)},
		{"tlv16_put len 3", [](uint8_t *p) { return tlv16_put(p, 0x23, 3, words); },
	         cat({0x23, 0x03}, w)},
		{"tlv16_put len 0",
	         [](uint8_t *p) { return tlv16_put(p, 0x23, 0, nullptr); },
	         {0x23, 0x00}},
		{"tl16v_put len 0",
	         [](uint8_t *p) { return tl16v_put(p, 0x23, 0, nullptr); },
	         {0x23, 0x00, 0x00}},
		{"tl16v_put len 300",
	         [](uint8_t *p) { return tl16v_put(p, 0x23, 300, v300.data()); },
	         cat({0x23, 0x01, 0x2c}, v300)},
		{"t16lv_put tag 0x2342",
	         [](uint8_t *p) { return t16lv_put(p, 0x2342, 3, v3.data()); },
	         cat({0x23, 0x42, 0x03}, v3)},
		{"tvlv_put len 0",
	         [](uint8_t *p) { return tvlv_put(p, 0x23, 0, nullptr); },
	         {0x23, 0x80}},
		{"tvlv_put len 5 null source",
	         [](uint8_t *p) { return tvlv_put(p, 0x23, 5, nullptr); },
	         {0x23, 0x85, 0, 0, 0, 0, 0}},
		{"tvlv_put len 127", [](uint8_t *p) { return tvlv_put(p, 0x23, 127, v127.data()); },
	         cat({0x23, 0xff}, v127)},
		{"tvlv_put len 128", [](uint8_t *p) { return tvlv_put(p, 0x23, 128, v128.data()); },
	         cat({0x23, 0x00, 0x80}, v128)},
		{"tvlv_put len 256", [](uint8_t *p) { return tvlv_put(p, 0x23, 256, v256.data()); },
	         cat({0x23, 0x01, 0x00}, v256)},
		{"tvlv_put len 127 null source",
	         [](uint8_t *p) { return tvlv_put(p, 0x23, 127, nullptr); },
	         cat({0x23, 0xff}, Bytes(127, 0))},
		{"tvlv_put len 128 null source",
	         [](uint8_t *p) { return tvlv_put(p, 0x23, 128, nullptr); },
	         cat({0x23, 0x00, 0x80}, Bytes(128, 0))},
		{"tvlv_put len 32767 null source",
	         [](uint8_t *p) { return tvlv_put(p, 0x23, 32767, nullptr); },
	         cat({0x23, 0x7f, 0xff}, Bytes(32767, 0))},
		{"tv_fixed_put len 0",
	         [](uint8_t *p) { return tv_fixed_put(p, 0x23, 0, nullptr); },
	         {0x23}},
		{"tv_fixed_put len 5",
	         [](uint8_t *p) { return tv_fixed_put(p, 0x23, 5, v5.data()); }, cat({0x23}, v5)},
	};
}

TEST(Writers, BytesResultAndNothingOutsideTheElement)
{
	constexpr size_t kGuard = 16;
	for (const auto &c : cases()) {
		SCOPED_TRACE(c.name);
		// Guard, element, guard, all 0xee. Since 0xee is not zero, a stray zero fill shows in the
		// guards as well.
		Bytes buf(kGuard + c.expect.size() + kGuard, 0xee);
		uint8_t *start = buf.data() + kGuard;
		uint8_t *end = c.write(start);
		// This has to be an ASSERT: the next line builds a range from start to end, which is only
		// valid once end is known to be right.
		ASSERT_EQ(end, start + c.expect.size());
		EXPECT_EQ(Bytes(start, end), c.expect);
		EXPECT_EQ(Bytes(buf.begin(), buf.begin() + kGuard), Bytes(kGuard, 0xee));
		EXPECT_EQ(Bytes(buf.end() - kGuard, buf.end()), Bytes(kGuard, 0xee));
	}
}

TEST(Writers, ChainedCallsLayElementsBackToBack)
{
	uint8_t buf[32];
	uint8_t *p = buf;
	p = tlv_put(p, 0x1a, 3, v3.data());
	p = tv_fixed_put(p, 0x1b, 3, v3.data());
	p = lv_put(p, 3, v3.data());
	// 5 + 4 + 4 = 13 bytes, with no gap between the elements.
	const Bytes expect = cat(cat(cat({0x1a, 0x03}, v3), cat({0x1b}, v3)), cat({0x03}, v3));
	EXPECT_EQ(Bytes(buf, p), expect);
}

TEST(Writers, TvlvRefusesLengthsTheTwoFormsCannotCarry)
{
	// 32767 is the largest two-byte length whose high byte keeps bit 7
	// clear; from 32768 on, nothing is written and the result is null.
	Bytes src = value(65535);
	// Tag, two length bytes and 32767 value bytes make 32770, plus one spare byte.
	Bytes buf(32767 + 3 + 1, 0xee);
	EXPECT_EQ(tvlv_put(buf.data(), 0x23, 32767, src.data()), buf.data() + 32770);
	EXPECT_EQ(buf[1], 0x7f);
	EXPECT_EQ(buf[2], 0xff);

	for (uint16_t len : {uint16_t(32768), uint16_t(40000), uint16_t(65535)}) {
		// Room for the largest element, so that only the refusal keeps
		// the bytes as they were.
		Bytes out(65535 + 3, 0xee);
		EXPECT_EQ(tvlv_put(out.data(), 0x23, len, src.data()), nullptr) << len;
		EXPECT_EQ(out, Bytes(65535 + 3, 0xee)) << len;
	}
}

TEST(GrossLength, Rules)
{
	struct {
		unsigned x;
		unsigned lv, tlv, tlv16, tl16v, t16lv;
	} rows[] = {
		{0, 1, 2, 2, 3, 3},
		{15, 16, 17, 32, 18, 18},
		{255, 256, 257, 512, 258, 258},
		{299, 300, 301, 600, 302, 302},
	};
	// In the tlv16 column x counts words, so the rule is 2 + 2x: 15 gives 32 and 299 gives 600.
	for (const auto &r : rows) {
		// No 8- or 16-bit wrap-around in the macro forms.
		EXPECT_EQ(LV_GROSS_LEN(r.x), r.lv);
		EXPECT_EQ(TLV_GROSS_LEN(r.x), r.tlv);
		EXPECT_EQ(TLV16_GROSS_LEN(r.x), r.tlv16);
		EXPECT_EQ(TL16V_GROSS_LEN(r.x), r.tl16v);
		EXPECT_EQ(T16LV_GROSS_LEN(r.x), r.t16lv);
	}
	// A uint8_t argument must be widened before the header is added; 8-bit arithmetic would turn
	// 255 + 2 into 1.
	uint8_t u8 = 255;
	EXPECT_EQ(TLV_GROSS_LEN(u8), 257);

	// The header grows from 2 to 3 bytes between 127 and 128, so the result jumps from 129 to 131.
	EXPECT_EQ(TVLV_GROSS_LEN(0), 2);
	EXPECT_EQ(TVLV_GROSS_LEN(127), 129);
	EXPECT_EQ(TVLV_GROSS_LEN(128), 131);
	EXPECT_EQ(TVLV_GROSS_LEN(256), 259);
	EXPECT_EQ(TVLV_GROSS_LEN(32767), 32770);
	// The result is 16-bit, as the header says: exact up to 65532, then
	// wrapping, for lengths no TvLV element carries.
	static_assert(sizeof(TVLV_GROSS_LEN(0)) == 2, "16-bit result");
	EXPECT_EQ(TVLV_GROSS_LEN(65532), 65535u);
	// 65533 + 3 is 65536, which is 0 in 16 bits; 65535 + 3 leaves 2.
	EXPECT_EQ(TVLV_GROSS_LEN(65533), 0u);
	EXPECT_EQ(TVLV_GROSS_LEN(65535), 2u);
}

} // namespace
