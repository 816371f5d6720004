// SPDX-License-Identifier: Apache-2.0
// A run of velk-decode: hex to bytes to decoded message to output.

#include "tools/decode/session.h"

#include <cstring>

#include "tools/decode/dump.h"
#include "tools/decode/hex.h"

namespace velk_decode {

namespace {

// Turns input lines into decoded messages and collects their output and exit status. With dumps
// enabled, lines() first offers each line to dump_line_in(); a line it does not take is parsed as
// hex on its own, and both paths end in message(). Faults pass through bad_line() or
// input_error(), which mark the run as having bad input. Text gathers in two strings until flush()
// hands them to the sink. An open dump has to be ended before a later line is decoded, so that
// results keep the input's order.
void where_text(const origin &where, std::string &out)
{
	if (where.argument) {
		out += "argument ";
		out += std::to_string(where.line);
	} else {
		out.append(where.source);
		out += ':';
		out += std::to_string(where.line);
	}
}

// The line TEXT under a fault message, with a caret under COLUMN (from 1):
//   01 0g
//       ^
// A long line is shown around the column. Tabs become spaces and other
// bytes that are not printable ASCII become '?', so that the caret stays
// under its column on any terminal.
void caret_excerpt(std::string_view text, size_t column, std::string &out)
{
	constexpr size_t width = 72;
	constexpr size_t before = 36;
	if (!text.empty() && text.back() == '\r')
		text.remove_suffix(1);
	// COLUMN counts from 1 and must not be 0 here. One beyond the text is clamped to its end,
	// which puts the caret just after the last character.
	const size_t at = column - 1 < text.size() ? column - 1 : text.size();
	// The window slides back near the end of the line to stay full. For 200 characters and column
	// 190, at is 189 and from is first 153; only 47 characters remain there, so from becomes 128.
	size_t from = at > before ? at - before : 0;
	if (text.size() - from < width && text.size() > width)
		from = text.size() - width;
	const size_t to = text.size() - from > width ? from + width : text.size();
	out += "  ";
	if (from > 0)
		out += "...";
	for (size_t i = from; i < to; i++) {
		const unsigned char c = static_cast<unsigned char>(text[i]);
		out += c == '\t' ? ' ' : c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
	}
	if (to < text.size())
		out += "...";
	out += "\n  ";
	// The 3 makes up for the leading "...": with at 189 and from 128 the caret is padded by 64.
	out.append((from > 0 ? 3 : 0) + at - from, ' ');
	out += "^\n";
}

} // namespace

session::session(const options &opt) : opt_(opt), msg_(std::make_unique<tlv_msg>())
{
	// Later code dereferences opt_.proto without a test, so the default is filled in here.
	if (!opt_.proto)
		opt_.proto = &protocols()[0];
}

void session::line(const origin &where, std::string_view text)
{
	const hex_result hr = parse_hex(text, bytes_);
	if (hr.status == hex_status::blank) {
		// A blank line of a file is skipped; an argument was given to be
		// decoded, so an empty one is a mistake (an unset variable, say).
		if (where.argument)
			bad_line(where, 0, "no hex bytes in the argument", {});
		return;
	}
	if (hr.status != hex_status::ok) {
		bad_line(where, hr.column, hr.message, text);
		return;
	}
	message(where);
}

// Decodes and prints BYTES_, from WHERE.
void session::message(const origin &where)
{
	decode(*opt_.proto, opt_.form, bytes_.data(), bytes_.size(), dec_, *msg_, opt_.values);
	// The strict setting has to be on the outer message and the inner ones before ok() and the
	// formatters look at them.
	dec_.strict = opt_.strict;
	for (decoded &i : dec_.inner)
		i.strict = opt_.strict;
	messages_++;
	if (!dec_.ok())
		failed_ = true;
	// A summary replaces the printed message, but the message has already counted towards
	// messages_ and the exit status.
	if (opt_.summary) {
		opt_.summary->add(dec_);
		return;
	}
	if (opt_.json)
		format_json(dec_, where, out);
	else {
		if (messages_ > 1)
			out += '\n';
		format_human(dec_, where, opt_.full, out);
	}
	if (opt_.flush_each)
		flush();
	else
		drain();
}

bool session::dump_line_in(const origin &where, std::string_view text)
{
	const dump_line d = read_dump_line(text);
	dump_state &st = dump_;
	switch (d.kind) {
	case dump_line::none:
		return false;
	case dump_line::repeat:
		if (!st.open)
			return false;
		st.repeat = true;
		return true;
	case dump_line::offset_only:
	case dump_line::bytes:
		break;
	}
	// Bytes at offset 0 start a new dump even while one is open; any other line must carry exactly
	// the expected offset or follow a repeat mark.
	const bool starts = d.kind == dump_line::bytes && d.offset == 0;
	bool continues = st.open && d.offset == st.next;
	// Fills the gap left by a '*'. With a 16-byte last line, next at 0x10 and this line at 0x40,
	// the gap of 0x30 takes three copies. The gap must be a whole number of lines, and the empty()
	// test prevents a division by zero.
	if (st.open && st.repeat && !st.last.empty() && d.offset > st.next &&
	    (d.offset - st.next) % st.last.size() == 0 && d.offset - st.next <= max_message_bytes) {
		// The last line again, up to this offset.
		while (st.next < d.offset && st.bytes.size() <= max_message_bytes) {
			st.bytes.insert(st.bytes.end(), st.last.begin(), st.last.end());
			st.next += st.last.size();
		}
		continues = true;
	}
	st.repeat = false;
	if (!starts && !continues)
		return false;
	// A bare offset at the expected position closes the dump and decodes it.
	if (d.kind == dump_line::offset_only) {
		dump_end();
		return true;
	}
	// The earlier dump is decoded first, since its source, line and bytes are overwritten below.
	if (starts && st.open)
		dump_end();
	// Parsed into st.last rather than straight into st.bytes, so that a following '*' has the line
	// to repeat and a bad line adds nothing.
	const hex_result hr = parse_hex(text.substr(d.hex_from, d.hex_to - d.hex_from), st.last);
	if (hr.status != hex_status::ok && hr.status != hex_status::blank) {
		// The dump is given up: its lines before are not decoded.
		st.open = false;
		st.bytes.clear();
		// The parser saw only the hex part, so its column is shifted to the whole line: column 3
		// with hex_from 10 becomes 13. Column 0 stays 0, meaning no caret.
		bad_line(where, hr.column ? hr.column + d.hex_from : 0, hr.message, text);
		return true;
	}
	if (starts) {
		st.open = true;
		st.source.assign(where.source);
		st.line = where.line;
		st.bytes.clear();
		st.next = 0;
	}
	if (st.bytes.size() + st.last.size() > max_message_bytes) {
		st.open = false;
		st.bytes.clear();
		// Reported at the dump's first line, not at the line that went over the limit.
		bad_line({st.source, st.line, false}, 0,
		         "the dump holds more than " + std::to_string(max_message_bytes) + " bytes",
		         {});
		return true;
	}
	st.bytes.insert(st.bytes.end(), st.last.begin(), st.last.end());
	st.next += st.last.size();
	return true;
}

void session::dump_end()
{
	if (!dump_.open)
		return;
	// Closing first makes a second call do nothing, so lines() can call this whether or not a dump
	// is open.
	dump_.open = false;
	dump_.repeat = false;
	// The swap moves the bytes without copying; the clear then drops the previous message's bytes
	// that came back.
	bytes_.swap(dump_.bytes);
	dump_.bytes.clear();
	if (!bytes_.empty())
		message({dump_.source, dump_.line, false});
}

void session::lines(line_reader &reader, std::string_view name)
{
	std::string_view text;
	for (;;) {
		switch (reader.next(text)) {
		case line_status::line: {
			const origin where{name, reader.line_number(), false};
			if (opt_.dumps && dump_line_in(where, text))
				break;
			dump_end();
			line(where, text);
			break;
		}
		case line_status::too_long:
			dump_end();
			bad_line({name, reader.line_number(), false}, 0,
			         "line longer than " + std::to_string(max_line_chars) +
			                 " characters",
			         {});
			break;
		case line_status::read_error: {
			std::string msg = std::string(name) + ": read error after line " +
			                  std::to_string(reader.line_number());
			// A source returns -1 when the cause is unknown, so only lower values are turned into
			// errno text: -5 gives strerror(5).
			if (reader.error() < -1)
				msg += std::string(": ") +
				       std::strerror(static_cast<int>(-reader.error()));
			// What was read of a dump before the error is still decoded, ahead of the error
			// report.
			dump_end();
			input_error(msg);
			return;
		}
		case line_status::end:
			dump_end();
			return;
		}
	}
}

void session::bad_line(const origin &where, size_t column, std::string_view why,
                       std::string_view text)
{
	input_fault_ = true;
	bad_lines_++;
	err += "velk-decode: ";
	where_text(where, err);
	if (column) {
		err += ", column ";
		err += std::to_string(column);
	}
	err += ": ";
	err.append(why);
	if (column || !where.argument) // not said of an empty argument
		err += "; line skipped";
	err += '\n';
	if (column)
		caret_excerpt(text, column, err);
	if (opt_.json)
		format_json_input(*opt_.proto, opt_.form, where, column, why, out);
	drain();
}

void session::input_error(std::string_view text)
{
	input_fault_ = true;
	err += "velk-decode: ";
	err.append(text);
	err += '\n';
	drain();
}

void session::flush()
{
	if (sink_ && (!out.empty() || !err.empty())) {
		sink_(out, err);
		out.clear();
		err.clear();
	}
}

void session::drain()
{
	// Errors go out at once, together with the output before them; plain output waits until 65536
	// bytes have gathered.
	if (!err.empty() || out.size() >= 64 * 1024)
		flush();
}

int session::status() const
{
	// Bad input outranks a failed message. Both flags are only ever set, so a later good message
	// cannot lower the status.
	if (input_fault_)
		return exit_input;
	return failed_ ? exit_failed : exit_ok;
}

} // namespace velk_decode
