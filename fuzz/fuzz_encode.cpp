// SPDX-License-Identifier: Apache-2.0
// Fuzz target for velk-encode's record reader, on arbitrary bytes.
//
// Input:
//
//   byte 0      bits 1..0 the protocol of the message reading (BSSMAP, RSL,
//               BSSGP; 3 BSSMAP behind its BSSAP header), bit 2 a bare run;
//               with bit 3 set, DTAP instead: bare (bit 0 clear) or behind
//               the BSSAP header (bit 0 set)
//   the rest    read twice: as the text of an input file of velk-encode,
//               line by line, through the session the tool runs; and as the
//               bytes of one message, whose velk-decode JSON is given to the
//               record reader
//
// Checked: the session writes one line of hex per record it encodes and one
// error naming the tool per line it refuses, and its exit status is one of
// the three; a message the reader writes from velk-decode's JSON reads back
// as a message that passes its check (but for value lengths, which the
// tool writes as given) and writes again as the same octets.

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/decode/session.h"
#include "tools/encode/encode.h"

namespace {

void require(bool ok, const char *what)
{
	if (!ok) {
		std::fprintf(stderr, "fuzz_encode: %s\n", what);
		std::abort();
	}
}

size_t count(const std::string &s, char c)
{
	size_t n = 0;
	for (char x : s)
		n += x == c;
	return n;
}

// The velk-decode JSON of BYTES read as OPT says.
nlohmann::json decode_json(const velk_decode::options &opt, const std::string &hex)
{
	velk_decode::session s(opt);
	s.line({"", 1, true}, hex);
	return nlohmann::json::parse(s.out);
}

// Whether velk-encode writes a message of check result R: it refuses a
// message that lacks a mandatory element or carries one its type does not,
// and writes the values as they are given, of a length their element does
// not allow too.
bool writable(const nlohmann::json &r)
{
	return r == "valid" || r == "bad length";
}

std::string to_hex(const uint8_t *p, size_t n)
{
	static constexpr char d[] = "0123456789abcdef";
	std::string s;
	for (size_t i = 0; i < n; i++) {
		s += d[p[i] >> 4];
		s += d[p[i] & 15];
	}
	return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 1)
		return 0;
	const uint8_t flags = data[0];
	const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);

	// As a file of records.
	velk_encode::session s;
	uint64_t line = 0;
	size_t records = 0;
	for (size_t at = 0; at <= text.size();) {
		size_t nl = text.find('\n', at);
		if (nl == std::string::npos)
			nl = text.size();
		const std::string_view l(text.data() + at, nl - at);
		s.line("fuzz", ++line, l);
		records += l.find_first_not_of(" \t\r") != std::string_view::npos;
		at = nl + 1;
	}
	require(count(s.out, '\n') + count(s.err, '\n') == records,
	        "not one output or error line per record");
	for (size_t at = 0; at < s.err.size(); at = s.err.find('\n', at) + 1)
		require(s.err.compare(at, 13, "velk-encode: ") == 0,
		        "an error without the tool's name");
	require(s.out.find_first_not_of("0123456789abcdef\n") == std::string::npos,
	        "output other than hex lines");
	require(s.status() >= 0 && s.status() <= 2, "an exit status outside 0..2");

	// As a message, through velk-decode's JSON.
	velk_decode::options opt;
	const char *const protos[] = {"bssmap", "rsl", "bssgp", "bssmap"};
	if (flags & 8) {
		// DTAP behind BSSAP is read as BSSMAP is, by its discriminator.
		opt.proto = velk_decode::find_protocol(flags & 1 ? "bssmap" : "dtap");
		if (flags & 1)
			opt.form = velk_decode::input_form::header;
	} else {
		opt.proto = velk_decode::find_protocol(protos[flags & 3]);
		if (flags & 4)
			opt.form = velk_decode::input_form::ies;
		else if ((flags & 3) == 3)
			opt.form = velk_decode::input_form::header;
	}
	opt.json = true;
	const std::string hex = to_hex(data + 1, size - 1);
	if (hex.empty() || hex.size() > 2 * 65536)
		return 0;
	const nlohmann::json j = decode_json(opt, hex);
	std::vector<uint8_t> once;
	velk_encode::fault f;
	if (!velk_encode::encode_record(j, once, &f))
		return 0;
	require(opt.form == velk_decode::input_form::ies || writable(j["check"]["result"]),
	        "a message that fails its check was written");
	const nlohmann::json again = decode_json(opt, to_hex(once.data(), once.size()));
	require(again["error"].is_null(), "a written message does not decode");
	require(opt.form == velk_decode::input_form::ies || writable(again["check"]["result"]),
	        "a written message fails its check");
	std::vector<uint8_t> twice;
	require(velk_encode::encode_record(again, twice, &f), "a written message does not write");
	require(twice == once, "a written message writes otherwise a second time");
	return 0;
}
