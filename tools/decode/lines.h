// SPDX-License-Identifier: Apache-2.0
// The line reader of velk-decode: splits a byte stream into lines of bounded
// length, whatever the stream holds.
#ifndef VELK_TOOLS_DECODE_LINES_H
#define VELK_TOOLS_DECODE_LINES_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace velk_decode {

// What line_reader::next found.
enum class line_status {
	line,       // a line (without its '\n'; a '\r' before it is kept)
	too_long,   // a line longer than the limit; its bytes were skipped
	end,        // end of the input
	read_error, // the source reported an error; nothing more is read
};

// A source of bytes: fills BUF with up to CAP bytes and returns how many, 0
// at the end of the input, or a negative value on a read error (-errno when
// the cause is known, else -1).
using read_fn = std::function<long(char *buf, size_t cap)>;

class line_reader
{
      public:
	// Lines of up to MAX_LINE bytes are returned; longer ones are reported
	// as too_long and skipped up to their '\n'.
	line_reader(read_fn source, size_t max_line);

	// The next line in LINE, which stays valid until the next call. A last
	// line without '\n' is returned as a line. LINE is left empty unless
	// the result is line_status::line.
	line_status next(std::string_view &line);

	// The number of the line last returned (or skipped), from 1.
	uint64_t line_number() const
	{
		return number_;
	}

	// After line_status::read_error: what the source returned.
	long error() const
	{
		return error_code_;
	}

      private:
	bool fill(); // reads more bytes behind the kept ones; false at end/error

	read_fn source_;
	size_t max_line_;
	std::vector<char> buf_;
	size_t start_ = 0; // first unreturned byte in buf_
	size_t end_ = 0;   // one past the last byte read
	size_t scan_ = 0;  // bytes from start_ already searched for '\n'
	uint64_t number_ = 0;
	bool eof_ = false;
	bool error_ = false;
	long error_code_ = 0;
};

} // namespace velk_decode

#endif
