// SPDX-License-Identifier: Apache-2.0
// The line reader of velk-decode: lines and their numbers whatever the size
// of the reads, over-long lines skipped, the end and read errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/decode/lines.h"

using namespace velk_decode;

namespace {

// Everything the reader yields, one entry per call: "L<n>:<text>" for a line,
// "T<n>" for an over-long one, "E" at the end, "R" for a read error.
std::vector<std::string> read_all(const std::string &input, size_t chunk, size_t max_line,
                                  long fail_after = -1)
{
	size_t pos = 0;
	line_reader r(
		[&](char *buf, size_t cap) -> long {
			if (fail_after >= 0 && pos >= static_cast<size_t>(fail_after))
				return -5;
			const size_t n = std::min({cap, chunk, input.size() - pos});
			input.copy(buf, n, pos);
			pos += n;
			return static_cast<long>(n);
		},
		max_line);
	std::vector<std::string> got;
	std::string_view line;
	for (int guard = 0; guard < 1000000; guard++) {
		const line_status st = r.next(line);
		const std::string n = std::to_string(r.line_number());
		if (st == line_status::line)
			got.push_back("L" + n + ":" + std::string(line));
		else if (st == line_status::too_long)
			got.push_back("T" + n);
		else {
			got.push_back(st == line_status::end ? "E" : "R");
			if (st == line_status::read_error) {
				EXPECT_EQ(r.error(), -5);
			}
			// Further calls stay at the end.
			EXPECT_EQ(r.next(line), st);
			break;
		}
		EXPECT_TRUE(st == line_status::line || line.empty());
	}
	return got;
}

struct lines_case {
	const char *name;
	std::string input;
	size_t max_line;
	std::vector<std::string> want;
};

TEST(Lines, SplitsWhateverTheReadSize)
{
	const std::string long8 = "12345678";
	const std::vector<lines_case> cases = {
		{"empty", "", 8, {"E"}},
		{"one line", "ab\n", 8, {"L1:ab", "E"}},
		{"last line without newline", "ab\ncd", 8, {"L1:ab", "L2:cd", "E"}},
		{"blank lines kept", "\n\nx\n", 8, {"L1:", "L2:", "L3:x", "E"}},
		{"carriage return kept", "ab\r\n", 8, {"L1:ab\r", "E"}},
		{"nul bytes are bytes",
	         std::string("a\0b\n", 4),
	         8,
	         {"L1:" + std::string("a\0b", 3), "E"}},
		{"line at the limit", long8 + "\n", 8, {"L1:" + long8, "E"}},
		{"line over the limit", long8 + "9\nok\n", 8, {"T1", "L2:ok", "E"}},
		{"over the limit at the end", "ok\n" + long8 + long8, 8, {"L1:ok", "T2", "E"}},
		{"several over the limit",
	         long8 + long8 + long8 + "\n" + long8 + "x\nz",
	         8,
	         {"T1", "T2", "L3:z", "E"}},
	};
	for (const lines_case &c : cases)
		for (size_t chunk : {size_t{1}, size_t{3}, size_t{1} << 20}) {
			SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(chunk));
			EXPECT_EQ(read_all(c.input, chunk, c.max_line), c.want);
		}
}

TEST(Lines, ReadErrorEndsTheInput)
{
	// The bytes before the error that complete a line are returned; a
	// partial line is not.
	EXPECT_EQ(read_all("ab\ncd\nef", 1, 8, 7),
	          (std::vector<std::string>{"L1:ab", "L2:cd", "R"}));
	EXPECT_EQ(read_all("ab", 4, 8, 0), (std::vector<std::string>{"R"}));
}

TEST(Lines, LongInputKeepsCounting)
{
	std::string input;
	for (int i = 0; i < 50000; i++)
		input += "0102\n";
	// Reads that end inside lines, and lines that span the reader's buffer
	// refills.
	const auto got = read_all(input, 4093, 64);
	ASSERT_EQ(got.size(), 50001u);
	EXPECT_EQ(got[49999], "L50000:0102");
	EXPECT_EQ(got[50000], "E");
}

} // namespace
