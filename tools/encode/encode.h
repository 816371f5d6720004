// SPDX-License-Identifier: Apache-2.0
// velk-encode: the JSON Lines velk-decode --json writes, back to messages.
// A record gives its protocol ("proto"), its form ("form": "message", "ies"
// or a header option such as "bssap"), the bytes before its elements
// ("header", hex, the type included) and its elements ("elements": each
// with "iei" and either "fields", read through the protocol's value
// description, or "value" in hex; "fields" wins where both are given; an
// element that carries a layer-3 message is written from its "l3" object,
// a DTAP record of its own, when that message decoded).
// Every other key is ignored. A message is checked against its type's
// definition (every mandatory element, nothing it does not carry) and then
// written with the protocol's encoder, its elements in the definition's
// order; a bare run ("ies") is written in the order given.
#ifndef VELK_TOOLS_ENCODE_ENCODE_H
#define VELK_TOOLS_ENCODE_ENCODE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "tools/decode/lines.h"

namespace velk_encode {

// Exit statuses, as velk-decode's.
constexpr int exit_ok = 0;     // every record was encoded
constexpr int exit_failed = 1; // some message could not be (check, value, layout)
constexpr int exit_input = 2;  // a usage or input error (not JSON, not a record, ...)

// Why a record was not encoded: the JSON key at fault ("elements[2].fields.
// lac", "header"; empty for the record as a whole), what is wrong, and
// whether the record is not one velk-decode writes (INPUT: bad JSON, a key
// missing or of the wrong type) rather than a message that cannot be built.
struct fault {
	std::string key;
	std::string why;
	bool input = false;
};

// encode_record - the bytes of the message the record J describes, in OUT
// (replaced). Returns true, or false with *F set and OUT left as it was.
bool encode_record(const nlohmann::json &j, std::vector<uint8_t> &out, fault *f);

// A run of velk-encode: lines in, hex lines out, errors and the exit status.
class session
{
      public:
	// One input line from SOURCE (a file name, "stdin"), number LINE: a
	// blank line is skipped; a record is encoded and written to OUT as
	// one line of hex; a fault is reported on ERR.
	void line(std::string_view source, uint64_t line, std::string_view text);

	// Every line of READER, from the source called NAME.
	void lines(velk_decode::line_reader &reader, std::string_view name);

	// A fault outside any line (a file that cannot be opened).
	void input_error(std::string_view text);

	int status() const;

	// What the run wrote and has not been handed to the sink yet.
	std::string out;
	std::string err;

	// As velk_decode::session's sink.
	using sink_fn = std::function<void(std::string_view out, std::string_view err)>;
	void set_sink(sink_fn sink)
	{
		sink_ = std::move(sink);
	}
	void flush();

      private:
	void drain();

	sink_fn sink_;
	std::vector<uint8_t> bytes_;
	bool failed_ = false;
	bool input_fault_ = false;
};

} // namespace velk_encode

#endif
