// SPDX-License-Identifier: Apache-2.0
// Hex dumps: the lines as tshark -x, hexdump -C, xxd and od print them,
// each dump read into the same message as its plain hex, and the lines
// that only look like a dump read as plain hex.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/decode/dump.h"
#include "tools/decode/session.h"

using namespace velk_decode;

namespace {

// ASSIGNMENT REQUEST, 40 bytes, as plain hex and as each tool dumps it.
const char *const plain = "01 0b 03 01 08 01 01 00 21 0a 09 03 01 23 45 67 89 ab cd ef 7c 06 "
			  "c0 a8 64 0a 0f a0 7d 05 80 82 83 57 ff 7f 00 00 00 01\n";

const char *const hexdump_c =
	"00000000  01 0b 03 01 08 01 01 00  21 0a 09 03 01 23 45 67  |........!....#Eg|\n"
	"00000010  89 ab cd ef 7c 06 c0 a8  64 0a 0f a0 7d 05 80 82  |....|...d...}...|\n"
	"00000020  83 57 ff 7f 00 00 00 01                           |.W......|\n"
	"00000028\n";
const char *const xxd = "00000000: 010b 0301 0801 0100 210a 0903 0123 4567  ........!....#Eg\n"
			"00000010: 89ab cdef 7c06 c0a8 640a 0fa0 7d05 8082  ....|...d...}...\n"
			"00000020: 8357 ff7f 0000 0001                      .W......\n";
const char *const od = "000000 01 0b 03 01 08 01 01 00 21 0a 09 03 01 23 45 67\n"
		       "000010 89 ab cd ef 7c 06 c0 a8 64 0a 0f a0 7d 05 80 82\n"
		       "000020 83 57 ff 7f 00 00 00 01\n"
		       "000028\n";
const char *const od_z =
	"000000 01 0b 03 01 08 01 01 00 21 0a 09 03 01 23 45 67  >........!....#Eg<\n"
	"000010 89 ab cd ef 7c 06 c0 a8 64 0a 0f a0 7d 05 80 82  >....|...d...}...<\n"
	"000020 83 57 ff 7f 00 00 00 01                          >.W......<\n"
	"000028\n";
const char *const tshark_x =
	"0000  01 0b 03 01 08 01 01 00 21 0a 09 03 01 23 45 67   ........!....#Eg\n"
	"0010  89 ab cd ef 7c 06 c0 a8 64 0a 0f a0 7d 05 80 82   ....|...d...}...\n"
	"0020  83 57 ff 7f 00 00 00 01                           .W......\n"
	"\n";

// The messages a session makes of TEXT, as (line, length, name) in JSON.
std::vector<std::string> decoded_lines(const std::string &text)
{
	options opt;
	opt.json = true;
	session s(opt);
	size_t at = 0;
	line_reader reader(
		[&](char *buf, size_t cap) -> long {
			const size_t n = std::min(cap, text.size() - at);
			std::copy(text.begin() + static_cast<long>(at),
		                  text.begin() + static_cast<long>(at + n), buf);
			at += n;
			return static_cast<long>(n);
		},
		max_line_chars);
	s.lines(reader, "t");
	EXPECT_TRUE(s.err.empty()) << s.err;
	std::vector<std::string> out;
	size_t from = 0;
	while (from < s.out.size()) {
		const size_t nl = s.out.find('\n', from);
		std::string line = s.out.substr(from, nl - from);
		// The decode without where it came from.
		out.push_back(line.substr(line.find("\"proto\"")));
		from = nl + 1;
	}
	return out;
}

} // namespace

TEST(HexDump, EveryToolsDumpReadsAsItsPlainHex)
{
	const std::vector<std::string> want = decoded_lines(plain);
	ASSERT_EQ(want.size(), 1u);
	for (const char *dump : {hexdump_c, xxd, od, od_z, tshark_x}) {
		EXPECT_EQ(decoded_lines(dump), want) << dump;
		// Two dumps in a row, the second started by its offset 0.
		EXPECT_EQ(decoded_lines(std::string(dump) + dump),
		          std::vector<std::string>(2, want[0]))
			<< dump;
	}
	// The offset and gutter dropped in any case of hex digits.
	EXPECT_EQ(decoded_lines("0000  20 04 01 09    ...\n"), decoded_lines("20 04 01 09\n"));
}

TEST(HexDump, LineShapes)
{
	using k = dump_line;
	struct row {
		const char *line;
		dump_line::kind_t kind;
		uint64_t offset;
		const char *hex; // the hex part, for bytes
	};
	const row rows[] = {
		{"0010  89 ab cd   ...", k::bytes, 0x10, "89 ab cd"},
		{"00000010  89 ab 7c  |..||", k::bytes, 0x10, "89 ab 7c"},
		{"00000010: 89ab 7c7c  ..||", k::bytes, 0x10, "89ab 7c7c"},
		{"000010 89 ab", k::bytes, 0x10, "89 ab"},
		// a gutter that starts with a blank (the byte 0x20)
		{"0000  20 52 45   RE", k::bytes, 0, "20 52 45"},
		// a gutter that does not show the bytes is not a gutter
		{"0000  20 52 45   ab", k::bytes, 0, "20 52 45   ab"},
		{"00000028", k::offset_only, 0x28, nullptr},
		{"*", k::repeat, 0, nullptr},
		// plain hex: short groups, one blank behind four digits
		{"01 0b 03", k::none, 0, nullptr},
		{"0000 0102", k::none, 0, nullptr},
		{"010b 0301 0801", k::none, 0, nullptr},
	};
	for (const row &r : rows) {
		const dump_line d = read_dump_line(r.line);
		EXPECT_EQ(d.kind, r.kind) << r.line;
		if (r.kind != k::none) {
			EXPECT_EQ(d.offset, r.offset) << r.line;
		}
		if (r.hex) {
			EXPECT_EQ(std::string(r.line).substr(d.hex_from, d.hex_to - d.hex_from),
			          r.hex)
				<< r.line;
		}
	}
}

TEST(HexDump, RulesOfJoining)
{
	const std::vector<std::string> clear = decoded_lines("20 04 01 09\n");
	// A line of a dump's shape whose offset neither starts a dump nor
	// continues one is plain hex.
	EXPECT_EQ(decoded_lines("000000 20 04 01 09\n"), clear);
	EXPECT_EQ(decoded_lines("0000  20 04\n0002  01 09\n"), clear);
	// A blank line ends a dump; so does a plain hex line, which is read
	// on its own.
	EXPECT_EQ(decoded_lines("0000  20 04 01 09\n\n20 04 01 09\n"),
	          std::vector<std::string>(2, clear[0]));
	EXPECT_EQ(decoded_lines("0000  20 04 01 09\n20 04 01 09\n"),
	          std::vector<std::string>(2, clear[0]));
	// An offset that does not continue the dump ends it: the line is read
	// as plain hex (here: the two bytes of its offset, then its own).
	const std::vector<std::string> two = decoded_lines("0000  20 04 01 09\n0008  20 04\n");
	ASSERT_EQ(two.size(), 2u);
	EXPECT_EQ(two[0], clear[0]);
	// hexdump's '*': the line before repeats up to the next offset.
	const std::vector<std::string> repeated = decoded_lines(
		"00000000  00 00 00 00  |....|\n*\n0000000c  00 00  |..|\n0000000e\n");
	ASSERT_EQ(repeated.size(), 1u);
	EXPECT_NE(repeated[0].find("\"length\":14"), std::string::npos) << repeated[0];
}

TEST(HexDump, BadHexInADumpIsReportedAtItsColumn)
{
	options opt;
	session s(opt);
	std::string text = "0000  20 04 0g 09   ....\n";
	size_t at = 0;
	line_reader reader(
		[&](char *buf, size_t cap) -> long {
			const size_t n = std::min(cap, text.size() - at);
			std::copy(text.begin() + static_cast<long>(at),
		                  text.begin() + static_cast<long>(at + n), buf);
			at += n;
			return static_cast<long>(n);
		},
		max_line_chars);
	s.lines(reader, "t");
	EXPECT_NE(s.err.find("t:1, column 14: 'g' is not a hex digit"), std::string::npos) << s.err;
	EXPECT_TRUE(s.out.empty());
	EXPECT_EQ(s.status(), exit_input);
}
