// SPDX-License-Identifier: Apache-2.0
// A run of velk-decode: the options, the lines read so far, what they
// printed and the exit status they add up to. The program, its tests, the
// fuzz target and the benchmark all drive one of these.
#ifndef VELK_TOOLS_DECODE_SESSION_H
#define VELK_TOOLS_DECODE_SESSION_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/decode/decode.h"
#include "tools/decode/format.h"
#include "tools/decode/lines.h"
#include "tools/decode/stats.h"

namespace velk_decode {

// Exit statuses.
constexpr int exit_ok = 0;     // every message parsed and passed its check
constexpr int exit_failed = 1; // some message did not
constexpr int exit_input = 2;  // a usage or input error (bad hex, unreadable file, ...)

// The longest input line read, in characters: room for a message of
// max_message_bytes bytes written with separators and 0x prefixes.
constexpr size_t max_line_chars = 16 * 64 * 1024;

struct options {
	const protocol *proto = nullptr; // null: the default protocol
	input_form form = input_form::message;
	bool json = false;
	bool full = false;
	bool strict = false;      // elements out of the definition's order fail a message
	bool values = true;       // decode the fields of covered values (off: --raw)
	bool dumps = true;        // join the lines of a hex dump (dump.h) into one message
	bool flush_each = false;  // hand the output to the sink after each message
	stats *summary = nullptr; // when set, every message is counted in it
};

class session
{
      public:
	explicit session(const options &opt);

	// One line of input: blank and comment lines are skipped (an argument
	// without hex bytes is reported), bad hex is reported on ERR, a message
	// is decoded and printed on OUT.
	void line(const origin &where, std::string_view text);

	// Every line of READER, from the source called NAME (shown in messages;
	// "stdin" for standard input). Reports an over-long line or a read
	// error on ERR and goes on with the next line or source. The lines of a
	// hex dump (dump.h) are one message, decoded when the dump ends: at a
	// blank line, a line that is not of the dump, or the end of READER.
	void lines(line_reader &reader, std::string_view name);

	// An input fault outside any line (a file that cannot be opened, ...):
	// reported on ERR as "velk-decode: TEXT".
	void input_error(std::string_view text);

	// The exit status so far: exit_input if any input error, else
	// exit_failed if any message failed, else exit_ok.
	int status() const;

	// Messages decoded, and how many of them passed.
	uint64_t messages() const
	{
		return messages_;
	}

	// Input lines that held no message (bad hex, over-long, an empty
	// argument); with --json each gave a record.
	uint64_t bad_lines() const
	{
		return bad_lines_;
	}

	// What the run printed and has not been handed to the sink yet.
	std::string out;
	std::string err;

	// Where the output goes: SINK receives OUT and ERR (either may be
	// empty) whenever ERR holds a message or OUT has grown past a few
	// kilobytes, and on flush(); both are cleared after. Without a sink
	// the output stays in OUT and ERR.
	using sink_fn = std::function<void(std::string_view out, std::string_view err)>;
	void set_sink(sink_fn sink)
	{
		sink_ = std::move(sink);
	}
	void flush();

      private:
	// Reports a line that holds no message: on ERR, with the line and a
	// caret under COLUMN when COLUMN is not 0; with --json, also as a
	// record on OUT.
	void bad_line(const origin &where, size_t column, std::string_view why,
	              std::string_view text);
	void drain();
	void message(const origin &where);
	// The hex dump being read: dump_line_in reads a line of it (false: the
	// line is not of a dump and was left alone), dump_end decodes it.
	bool dump_line_in(const origin &where, std::string_view text);
	void dump_end();

	sink_fn sink_;
	options opt_;
	std::vector<uint8_t> bytes_;
	struct dump_state {
		bool open = false;
		bool repeat = false; // a '*' line: the last line repeats
		uint64_t next = 0;   // the offset the next line must have
		std::string source;
		uint64_t line = 0; // of the dump's first line
		std::vector<uint8_t> bytes, last;
	} dump_;
	decoded dec_;
	std::unique_ptr<tlv_msg> msg_;
	uint64_t messages_ = 0;
	uint64_t bad_lines_ = 0;
	bool failed_ = false;
	bool input_fault_ = false;
};

} // namespace velk_decode

#endif
