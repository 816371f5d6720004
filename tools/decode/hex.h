// SPDX-License-Identifier: Apache-2.0
// The hex parser of velk-decode: one input line to the bytes of a message.
#ifndef VELK_TOOLS_DECODE_HEX_H
#define VELK_TOOLS_DECODE_HEX_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velk_decode {

// The most bytes one line may hold: 64 KiB.
constexpr size_t max_message_bytes = 64 * 1024;

enum class hex_status {
	ok,        // BYTES holds the message
	blank,     // nothing but blanks and a comment: no message on the line
	bad_char,  // a character that is neither a hex digit nor a separator
	odd_count, // a group of hex digits of odd length
	too_long,  // more than max_message_bytes bytes
};

struct hex_result {
	hex_status status;
	size_t column;       // 1-based column of the fault (bad_char, odd_count)
	std::string message; // the fault in words, empty for ok and blank
};

// parse_hex - read LINE as hex into BYTES (emptied first). Hex digits in
// either case; groups of digits are separated by blanks (space, tab), colons
// or commas, and a group may carry a 0x or 0X prefix; each group has an even
// number of digits. '#' starts a comment that runs to the end of the line; a
// '\r' at the end of the line is ignored. On a fault BYTES holds what was
// read before it.
hex_result parse_hex(std::string_view line, std::vector<uint8_t> &bytes);

} // namespace velk_decode

#endif
