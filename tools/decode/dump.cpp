// SPDX-License-Identifier: Apache-2.0
// Hex dump lines: the offset column and the gutter found by their shape,
// the gutter confirmed by comparing it with the bytes it stands beside.

#include "tools/decode/dump.h"

#include <vector>

#include "tools/decode/hex.h"

namespace velk_decode {

namespace {

bool hex_digit(char c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool blank(char c)
{
	return c == ' ' || c == '\t';
}

// Whether GUTTER is how a dump shows BYTES: each printable ASCII byte as
// itself, every other as '.'; blanks at its end may have been cut off.
bool gutter_matches(const std::vector<uint8_t> &bytes, std::string_view gutter)
{
	if (gutter.size() > bytes.size() || bytes.empty())
		return false;
	for (size_t i = 0; i < bytes.size(); i++) {
		const uint8_t b = bytes[i];
		const char shown = b >= 0x20 && b < 0x7f ? static_cast<char>(b) : '.';
		if (i >= gutter.size()) {
			if (shown != ' ')
				return false;
		} else if (gutter[i] != shown) {
			return false;
		}
	}
	return true;
}

} // namespace

dump_line read_dump_line(std::string_view line)
{
	dump_line d{dump_line::none, 0, 0, 0};
	size_t n = line.size();
	while (n && (line[n - 1] == '\r' || blank(line[n - 1])))
		n--;
	size_t i = 0;
	while (i < n && blank(line[i]))
		i++;
	if (n - i == 1 && line[i] == '*') {
		d.kind = dump_line::repeat;
		return d;
	}
	const size_t start = i;
	uint64_t offset = 0;
	while (i < n && hex_digit(line[i])) {
		const char c = line[i];
		const unsigned v = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
		if (offset >> 60)
			return d; // longer than any offset
		offset = offset << 4 | v;
		i++;
	}
	const size_t digits = i - start;
	if (digits < 4)
		return d;
	d.offset = offset;
	if (i == n) {
		d.kind = dump_line::offset_only;
		return d;
	}
	bool colon = false;
	if (line[i] == ':') {
		colon = true;
		i++;
	}
	const size_t gap_from = i;
	while (i < n && blank(line[i]))
		i++;
	const size_t gap = i - gap_from;
	if (gap == 0 || !(colon || gap >= 2 || digits >= 6))
		return d;
	if (i == n) {
		d.kind = dump_line::offset_only;
		return d;
	}
	d.kind = dump_line::bytes;
	d.hex_from = i;
	d.hex_to = n;
	// The gutter: the text behind a run of two or more blanks, when it
	// shows the bytes before it (between bars for hexdump -C, between '>'
	// and '<' for od -z); the runs tried from the right. Blanks at the end
	// of the run may be the gutter's own (a byte 0x20 first).
	std::vector<uint8_t> bytes;
	for (size_t j = n; j > i + 1; j--) {
		if (!blank(line[j - 1]) || !blank(line[j - 2]))
			continue;
		size_t run = j - 2;
		while (run > i && blank(line[run - 1]))
			run--;
		if (parse_hex(line.substr(i, run - i), bytes).status == hex_status::ok) {
			for (size_t g = run + 2; g <= j; g++) {
				std::string_view gutter = line.substr(g, n - g);
				if (gutter.size() >= 2 &&
				    ((gutter.front() == '|' && gutter.back() == '|') ||
				     (gutter.front() == '>' && gutter.back() == '<')))
					gutter = gutter.substr(1, gutter.size() - 2);
				if (gutter_matches(bytes, gutter)) {
					d.hex_to = run;
					return d;
				}
			}
		}
		j = run + 1;
	}
	return d;
}

} // namespace velk_decode
