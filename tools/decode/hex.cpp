// SPDX-License-Identifier: Apache-2.0
// Hex parser: a single pass over the line, digits paired within each group.

#include "tools/decode/hex.h"

#include <cstdio>

namespace velk_decode {

namespace {

int digit(unsigned char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

bool separator(unsigned char c)
{
	return c == ' ' || c == '\t' || c == ':' || c == ',';
}

// How a character is shown in a message: itself when printable, else as
// \xNN, so that a control byte or a byte of a multibyte character does not
// mangle the terminal.
std::string shown(unsigned char c)
{
	char buf[8];
	if (c >= 0x20 && c < 0x7f)
		std::snprintf(buf, sizeof(buf), "'%c'", c);
	else
		std::snprintf(buf, sizeof(buf), "\\x%02x", c);
	return buf;
}

hex_result fault(hex_status st, size_t index, std::string msg)
{
	return {st, index + 1, std::move(msg)};
}

} // namespace

hex_result parse_hex(std::string_view line, std::vector<uint8_t> &bytes)
{
	bytes.clear();
	size_t n = line.size();
	if (n && line[n - 1] == '\r')
		n--;
	size_t i = 0;
	while (i < n) {
		const unsigned char c = static_cast<unsigned char>(line[i]);
		if (c == '#')
			break;
		if (separator(c)) {
			i++;
			continue;
		}
		// A group: an optional 0x prefix, then digits up to a separator,
		// a comment or the end of the line.
		const size_t group = i;
		if (c == '0' && i + 1 < n && (line[i + 1] == 'x' || line[i + 1] == 'X'))
			i += 2;
		const size_t first = i;
		int high = -1;
		for (; i < n; i++) {
			const unsigned char d = static_cast<unsigned char>(line[i]);
			if (separator(d) || d == '#')
				break;
			const int v = digit(d);
			if (v < 0)
				return fault(hex_status::bad_char, i,
				             shown(d) + " is not a hex digit");
			if (high < 0) {
				high = v;
				continue;
			}
			if (bytes.size() == max_message_bytes)
				return fault(hex_status::too_long, i - 1,
				             "the line holds more than " +
				                     std::to_string(max_message_bytes) + " bytes");
			bytes.push_back(static_cast<uint8_t>(high << 4 | v));
			high = -1;
		}
		if (i == first)
			return fault(hex_status::bad_char, group, "0x prefix without hex digits");
		if (high >= 0) {
			// A long group is shown by its start.
			const size_t shown_len = i - group > 20 ? 20 : i - group;
			return fault(hex_status::odd_count, group,
			             "odd number of hex digits in \"" +
			                     std::string(line.substr(group, shown_len)) +
			                     (shown_len < i - group ? "...\"" : "\""));
		}
	}
	if (bytes.empty())
		return {hex_status::blank, 0, {}};
	return {hex_status::ok, 0, {}};
}

} // namespace velk_decode
