// SPDX-License-Identifier: Apache-2.0
// A run of velk-decode: hex to bytes to decoded message to output.

#include "tools/decode/session.h"

#include <cstring>

#include "tools/decode/hex.h"

namespace velk_decode {

namespace {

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

} // namespace

session::session(const options &opt) : opt_(opt), msg_(std::make_unique<tlv_msg>())
{
	if (!opt_.proto)
		opt_.proto = &protocols()[0];
}

void session::line(const origin &where, std::string_view text)
{
	const hex_result hr = parse_hex(text, bytes_);
	if (hr.status == hex_status::blank) {
		// A blank line of a file is skipped; an argument was given to be
		// decoded, so an empty one is a mistake (an unset variable, say).
		if (where.argument) {
			input_fault_ = true;
			err += "velk-decode: ";
			where_text(where, err);
			err += ": no hex bytes in the argument\n";
			drain();
		}
		return;
	}
	if (hr.status != hex_status::ok) {
		input_fault_ = true;
		err += "velk-decode: ";
		where_text(where, err);
		if (hr.column) {
			err += ", column ";
			err += std::to_string(hr.column);
		}
		err += ": ";
		err += hr.message;
		err += "; line skipped\n";
		drain();
		return;
	}
	decode(*opt_.proto, opt_.form, bytes_.data(), bytes_.size(), dec_, *msg_);
	messages_++;
	if (!dec_.ok())
		failed_ = true;
	if (opt_.json)
		format_json(dec_, where, out);
	else {
		if (messages_ > 1)
			out += '\n';
		format_human(dec_, where, opt_.full, out);
	}
	drain();
}

void session::lines(line_reader &reader, std::string_view name)
{
	std::string_view text;
	for (;;) {
		switch (reader.next(text)) {
		case line_status::line:
			line({name, reader.line_number(), false}, text);
			break;
		case line_status::too_long:
			input_fault_ = true;
			err += "velk-decode: ";
			where_text({name, reader.line_number(), false}, err);
			err += ": line longer than " + std::to_string(max_line_chars) +
			       " characters; line skipped\n";
			drain();
			break;
		case line_status::read_error: {
			std::string msg = std::string(name) + ": read error after line " +
			                  std::to_string(reader.line_number());
			if (reader.error() < -1)
				msg += std::string(": ") +
				       std::strerror(static_cast<int>(-reader.error()));
			input_error(msg);
			return;
		}
		case line_status::end:
			return;
		}
	}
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
	if (!err.empty() || out.size() >= 64 * 1024)
		flush();
}

int session::status() const
{
	if (input_fault_)
		return exit_input;
	return failed_ ? exit_failed : exit_ok;
}

} // namespace velk_decode
