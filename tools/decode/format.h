// SPDX-License-Identifier: Apache-2.0
// The two outputs of velk-decode: an annotated listing for people and JSON
// Lines for programs. Both append to a string.
#ifndef VELK_TOOLS_DECODE_FORMAT_H
#define VELK_TOOLS_DECODE_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/decode/decode.h"

namespace velk_decode {

// Where a message came from: a file name ("stdin" for standard input) and a
// line, or the number of a command-line argument (ARGUMENT set).
struct origin {
	std::string_view source;
	uint64_t line;
	bool argument;
};

// Values longer than this are cut in the listing unless FULL is set.
constexpr size_t value_bytes_shown = 16;

// format_human - append the listing of D to OUT: a line naming the message,
// a line per element, then the check or the fault.
void format_human(const decoded &d, const origin &where, bool full, std::string &out);

// format_json - append D to OUT as one JSON object and a '\n'. The keys are
// listed in the README and in velk-decode --help.
void format_json(const decoded &d, const origin &where, std::string &out);

// format_json_input - append to OUT the record of an input line that holds
// no message (bad hex, an over-long line, an empty argument), as one JSON
// object and a '\n': the keys of format_json, "ok" false, "length" null, no
// elements, and "error" {line, column (from 1; null when the fault has no
// column), text}. P and FORM are those the line was to be read with.
void format_json_input(const protocol &p, input_form form, const origin &where, size_t column,
                       std::string_view text, std::string &out);

// The name of a check result ("valid", "missing element", ...).
const char *check_result_name(int result);

// The form's name as JSON gives it: "message", "ies", or the header option.
const char *form_name(const protocol &p, input_form form);

} // namespace velk_decode

#endif
