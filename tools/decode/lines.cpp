// SPDX-License-Identifier: Apache-2.0
// Line reader: one buffer, grown up to the line limit plus a read; a line is
// returned as a view into it, so nothing is copied for lines that fit.

#include "tools/decode/lines.h"

#include <cstring>

namespace velk_decode {

namespace {
constexpr size_t chunk = 64 * 1024;
}

line_reader::line_reader(read_fn source, size_t max_line)
    : source_(std::move(source)), max_line_(max_line)
{
}

bool line_reader::fill()
{
	if (eof_ || error_)
		return false;
	if (start_ > 0) {
		// Keep the unreturned bytes at the front, so a line always lies
		// in one piece.
		std::memmove(buf_.data(), buf_.data() + start_, end_ - start_);
		end_ -= start_;
		start_ = 0;
	}
	// The buffer grows as a line needs it, up to the limit and one read.
	const size_t most = max_line_ + 1 + chunk;
	if (buf_.size() - end_ < chunk && buf_.size() < most) {
		const size_t want = end_ + chunk > 2 * buf_.size() ? end_ + chunk : 2 * buf_.size();
		buf_.resize(want < most ? want : most);
	}
	const size_t room = buf_.size() - end_;
	if (room == 0)
		return false;
	long got = source_(buf_.data() + end_, room < chunk ? room : chunk);
	if (got < 0 || static_cast<size_t>(got) > room) {
		error_ = true;
		error_code_ = got < 0 ? got : -1;
		return false;
	}
	if (got == 0) {
		eof_ = true;
		return false;
	}
	end_ += static_cast<size_t>(got);
	return true;
}

line_status line_reader::next(std::string_view &line)
{
	line = {};
	bool skipping = false; // inside a line that is over the limit
	for (;;) {
		const char *base = buf_.data() + start_;
		const size_t avail = end_ - start_;
		const void *nl =
			avail > scan_ ? std::memchr(base + scan_, '\n', avail - scan_) : nullptr;
		if (nl) {
			const size_t n = static_cast<size_t>(static_cast<const char *>(nl) - base);
			start_ += n + 1;
			scan_ = 0;
			number_++;
			if (skipping || n > max_line_)
				return line_status::too_long;
			line = std::string_view(base, n);
			return line_status::line;
		}
		scan_ = avail;
		if (avail > max_line_) {
			// No '\n' within the limit: drop what is there and go on
			// dropping up to the end of the line.
			skipping = true;
			start_ = end_;
			scan_ = 0;
		}
		if (!fill()) {
			if (error_)
				return line_status::read_error;
			if (skipping) {
				number_++;
				start_ = end_;
				return line_status::too_long;
			}
			if (end_ > start_) {
				// A last line without '\n'.
				line = std::string_view(buf_.data() + start_, end_ - start_);
				start_ = end_;
				scan_ = 0;
				number_++;
				return line_status::line;
			}
			return line_status::end;
		}
	}
}

} // namespace velk_decode
