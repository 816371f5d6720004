// SPDX-License-Identifier: Apache-2.0
// Fuzz target for velk-decode's library: the line reader, hex parser,
// decoder and both outputs, on arbitrary bytes.
//
// Input:
//
//   byte 0      flags: bits 1..0 the form of every line (0 and 3 message,
//               1 behind the transport header, 2 bare run), bit 2 JSON,
//               bit 3 values in full, bits 7..4 the size of the reader's
//               reads (0: all at once, else 1 to 15 bytes)
//   byte 1      the reader's line limit in units of 16 characters (0: the
//               tool's own limit)
//   the rest    read twice: as the text of an input file, line by line,
//               through the session the tool runs; and as the bytes of one
//               message, decoded in each form, in a block of exactly its
//               size, and printed both ways
//
// Checked: every JSON line is JSON; the session prints one JSON line per
// message and per line without one; each error names the tool; the elements lie inside the
// message, in wire order; the exit status is one of the three.

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/harness.h"
#include "tools/decode/decode.h"
#include "tools/decode/format.h"
#include "tools/decode/session.h"

using namespace velk_decode;

namespace {

void require(bool ok, const char *what)
{
	if (!ok) {
		std::fprintf(stderr, "fuzz_decode: %s\n", what);
		std::abort();
	}
}

// Every line of OUT is a JSON object; returns how many there are.
size_t json_lines(const std::string &out)
{
	size_t n = 0, at = 0;
	while (at < out.size()) {
		const size_t nl = out.find('\n', at);
		require(nl != std::string::npos, "JSON output without its final newline");
		require(nlohmann::json::accept(out.substr(at, nl - at)), "a JSON line is not JSON");
		n++;
		at = nl + 1;
	}
	return n;
}

void check_elements(const decoded &d)
{
	size_t end = 0;
	for (const element &e : d.elements) {
		require(e.offset >= end && e.offset < d.len, "an element outside the message");
		require(e.len == 0 ||
		                (e.val >= d.data + e.offset && e.val + e.len <= d.data + d.len),
		        "a value outside the message");
		end = e.offset + 1;
	}
	if (d.rc < 0)
		require(d.err_offset <= d.len, "a fault beyond the message");
}

input_form form_of(unsigned bits)
{
	switch (bits & 3u) {
	case 1:
		return input_form::header;
	case 2:
		return input_form::ies;
	default:
		return input_form::message;
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	fuzz::Reader in(data, size);
	const uint8_t flags = in.byte();
	const uint8_t limit = in.byte();
	size_t len;
	const uint8_t *rest = in.rest(&len);
	const fuzz::ExactBuf buf(rest, len);

	// As an input file, through the session.
	options opt;
	opt.form = form_of(flags);
	opt.json = flags & 4;
	opt.full = flags & 8;
	session s(opt);
	const size_t chunk = flags >> 4;
	size_t pos = 0;
	line_reader reader(
		[&](char *out, size_t cap) -> long {
			size_t n = len - pos;
			if (chunk && n > chunk)
				n = chunk;
			if (n > cap)
				n = cap;
			std::memcpy(out, buf.data() + pos, n);
			pos += n;
			return static_cast<long>(n);
		},
		limit ? size_t{limit} * 16 : max_line_chars);
	s.lines(reader, "fuzz");
	require(pos == len, "the reader stopped before the end of the input");
	if (opt.json)
		require(json_lines(s.out) == s.messages() + s.bad_lines(),
		        "not one JSON line per message and per line without one");
	for (size_t at = 0; at < s.err.size();) {
		// A fault names the tool; the lines below it show the input.
		require(s.err.compare(at, 13, "velk-decode: ") == 0 ||
		                (at > 0 && s.err.compare(at, 2, "  ") == 0),
		        "an error line without the tool's name");
		const size_t nl = s.err.find('\n', at);
		require(nl != std::string::npos, "an error without its newline");
		at = nl + 1;
	}
	const int st = s.status();
	require(st == exit_ok || st == exit_failed || st == exit_input,
	        "an exit status out of range");

	// As the bytes of one message, in each form.
	const protocol &p = protocols()[0];
	static tlv_msg m;
	decoded d;
	for (input_form f : {input_form::message, input_form::header, input_form::ies}) {
		decode(p, f, buf.data(), buf.size(), d, m);
		check_elements(d);
		std::string out;
		format_human(d, {"fuzz", 1, false}, opt.full, out);
		out.clear();
		format_json(d, {"fuzz", 1, false}, out);
		require(json_lines(out) == 1, "one message did not give one JSON line");
	}
	return 0;
}
