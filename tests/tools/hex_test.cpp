// SPDX-License-Identifier: Apache-2.0
// The hex parser of velk-decode: what a line may hold, and where a bad one
// goes wrong.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/decode/hex.h"

using namespace velk_decode;

namespace {

std::string as_hex(const std::vector<uint8_t> &b)
{
	std::string s;
	char buf[3];
	for (uint8_t v : b) {
		snprintf(buf, sizeof(buf), "%02x", v);
		s += buf;
	}
	return s;
}

struct hex_case {
	std::string line;
	hex_status status;
	std::string bytes;   // for ok: the bytes; else what was read before the fault
	size_t column;       // of the fault
	std::string message; // of the fault
};

TEST(Hex, Table)
{
	const std::vector<hex_case> cases = {
		{"01 0b 03", hex_status::ok, "010b03", 0, ""},
		{"010B03", hex_status::ok, "010b03", 0, ""},
		{"01:0b:03", hex_status::ok, "010b03", 0, ""},
		{"0x01 0X0b,0x03", hex_status::ok, "010b03", 0, ""},
		{"0x010b 03", hex_status::ok, "010b03", 0, ""},
		{"\t01  0b\t03 \r", hex_status::ok, "010b03", 0, ""},
		{"AF FA 0A", hex_status::ok, "affa0a", 0, ""}, // the ends of each digit range
		{"af fa 90", hex_status::ok, "affa90", 0, ""},
		{"01 0b # a comment: 0x zz", hex_status::ok, "010b", 0, ""},
		{"01#no blank before the comment", hex_status::ok, "01", 0, ""},
		{"", hex_status::blank, "", 0, ""},
		{" \t:,\r", hex_status::blank, "", 0, ""},
		{"# only a comment", hex_status::blank, "", 0, ""},
		{"01 0g", hex_status::bad_char, "01", 5, "'g' is not a hex digit"},
		{"01 -02", hex_status::bad_char, "01", 4, "'-' is not a hex digit"},
		{"0x", hex_status::bad_char, "", 1, "0x prefix without hex digits"},
		{"01 0x:02", hex_status::bad_char, "01", 4, "0x prefix without hex digits"},
		{"x01", hex_status::bad_char, "", 1, "'x' is not a hex digit"},
		{"00x1", hex_status::bad_char, "00", 3, "'x' is not a hex digit"},
		{"1~", hex_status::bad_char, "", 2, "'~' is not a hex digit"}, // last one shown
		{"01\x7f", hex_status::bad_char, "01", 3, "\\x7f is not a hex digit"},
		{"01 \xe2\x80\x8b", hex_status::bad_char, "01", 4, "\\xe2 is not a hex digit"},
		{"01\r02", hex_status::bad_char, "01", 3, "\\x0d is not a hex digit"},
		{"01 0b3", hex_status::odd_count, "010b", 4, "odd number of hex digits in \"0b3\""},
		{"0x1", hex_status::odd_count, "", 1, "odd number of hex digits in \"0x1\""},
		{"1 2", hex_status::odd_count, "", 1, "odd number of hex digits in \"1\""},
		{"120", hex_status::odd_count, "12", 1, "odd number of hex digits in \"120\""},
		{"01 " + std::string(41, 'a'), hex_status::odd_count, "01" + std::string(40, 'a'),
	         4, "odd number of hex digits in \"" + std::string(20, 'a') + "...\""},
	};
	std::vector<uint8_t> bytes{0xee}; // emptied by every call
	for (const hex_case &c : cases) {
		SCOPED_TRACE("line \"" + c.line + "\"");
		const hex_result r = parse_hex(c.line, bytes);
		EXPECT_EQ(r.status, c.status);
		EXPECT_EQ(as_hex(bytes), c.bytes);
		EXPECT_EQ(r.column, c.column);
		EXPECT_EQ(r.message, c.message);
	}
}

TEST(Hex, ReadsNothingBeyondTheView)
{
	// A view of the single character "0" whose next byte in memory is an
	// 'x': the prefix test must not look past the view. The copy sits
	// flush against the end of its heap block, for AddressSanitizer.
	const std::string text = "0x12";
	std::vector<uint8_t> bytes;
	const hex_result r = parse_hex(std::string_view(text.data(), 1), bytes);
	EXPECT_EQ(r.status, hex_status::odd_count);
	EXPECT_EQ(r.column, 1u);
	EXPECT_EQ(r.message, "odd number of hex digits in \"0\"");

	const std::unique_ptr<char[]> one(new char[1]{'0'});
	EXPECT_EQ(parse_hex(std::string_view(one.get(), 1), bytes).status, hex_status::odd_count);
}

TEST(Hex, SixtyFourKibibytesAtMost)
{
	std::vector<uint8_t> bytes;
	std::string line;
	for (size_t i = 0; i < max_message_bytes; i++)
		line += "5a";
	EXPECT_EQ(parse_hex(line, bytes).status, hex_status::ok);
	EXPECT_EQ(bytes.size(), max_message_bytes);

	// One byte more: the fault is at the first digit of that byte.
	const hex_result r = parse_hex(line + " 5a", bytes);
	EXPECT_EQ(r.status, hex_status::too_long);
	EXPECT_EQ(r.column, line.size() + 2);
	EXPECT_EQ(r.message, "the line holds more than 65536 bytes");
}

} // namespace
