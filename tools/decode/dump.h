// SPDX-License-Identifier: Apache-2.0
// Hex dumps as tools print them: a line that opens with an offset column
// and may end with an ASCII gutter, as `tshark -x`, `hexdump -C`, `xxd` and
// `od -A x -t x1` write them. This reads one line; the session joins the
// lines of one dump into one message.
//
// The rule: the first word of the line is an offset of 4 or more hex
// digits, followed by a ':' (xxd), by two or more blanks (tshark,
// hexdump), or of 6 or more digits (od). What follows is the bytes, then
// perhaps the gutter: from a '|' (hexdump -C) or a '>' (od -z) on, or the
// text behind the last run of two or more blanks when it is what the bytes
// before it show (printable ASCII as itself, any other byte as '.'). A line
// of the offset alone ends a dump (hexdump and od print the total length
// so); a '*' alone says the line before repeats up to the next offset
// (hexdump).
//
// A line of that shape is still only part of a dump when its offset is 0
// (a dump starts) or the one the dump in progress has reached; any other
// line is read as plain hex, so "0000 0102" and "00000000 0102" (one
// blank) are plain hex lines.
#ifndef VELK_TOOLS_DECODE_DUMP_H
#define VELK_TOOLS_DECODE_DUMP_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velk_decode {

struct dump_line {
	enum kind_t {
		none,        // not of a dump's shape: a plain hex line
		bytes,       // offset, then bytes in TEXT[hex_from .. hex_to)
		offset_only, // the offset alone: the end of a dump
		repeat,      // "*": the line before repeats
	} kind;
	uint64_t offset;
	size_t hex_from, hex_to;
};

// read_dump_line - how LINE reads by the rule above. For bytes, the
// columns of the hex part (the offset and the gutter left out); the hex
// itself is not checked here.
dump_line read_dump_line(std::string_view line);

} // namespace velk_decode

#endif
