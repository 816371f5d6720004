// SPDX-License-Identifier: Apache-2.0
// The JSON Lines output of velk-decode read back with nlohmann-json: every
// line is one object with the documented keys in their order, and what it
// says agrees with the bytes it was decoded from.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/decode/hex.h"
#include "tools/decode/session.h"

using namespace velk_decode;
using json = nlohmann::json;

namespace {

std::vector<std::string> file_lines(const std::string &path)
{
	std::ifstream in(path);
	EXPECT_TRUE(in) << path;
	std::vector<std::string> lines;
	for (std::string l; std::getline(in, l);)
		lines.push_back(l);
	return lines;
}

std::string hex_of(const std::vector<uint8_t> &b, size_t from, size_t to)
{
	static const char d[] = "0123456789abcdef";
	std::string s;
	for (size_t i = from; i < to; i++) {
		s += d[b[i] >> 4];
		s += d[b[i] & 15];
	}
	return s;
}

void expect_keys(const json &o, const std::vector<std::string> &keys)
{
	ASSERT_TRUE(o.is_object());
	std::vector<std::string> got;
	for (auto it = o.begin(); it != o.end(); ++it)
		got.push_back(it.key());
	// nlohmann::json sorts keys; the order on the line is checked on the
	// text below.
	std::vector<std::string> want = keys;
	std::sort(want.begin(), want.end());
	EXPECT_EQ(got, want);
}

// Checks one output line against the message bytes it came from.
void check_line(const std::string &text, const std::vector<uint8_t> &bytes, input_form form)
{
	SCOPED_TRACE(text);
	const json j = json::parse(text); // throws, failing the test, on bad JSON
	const std::vector<std::string> top = {
		"source", "line",          "proto",    "form",  "length", "header", "type",
		"name",   "header_fields", "elements", "check", "error",  "ok"};
	expect_keys(j, top);
	// The keys stand on the line in the documented order.
	size_t at = 0;
	for (const std::string &k : top) {
		const size_t p = text.find("\"" + k + "\":", at);
		ASSERT_NE(p, std::string::npos) << k;
		at = p;
	}

	EXPECT_EQ(j["proto"], "bssmap");
	EXPECT_EQ(j["length"], bytes.size());
	EXPECT_EQ(j["form"], form == input_form::ies      ? "ies"
	                     : form == input_form::header ? "bssap"
	                                                  : "message");
	if (!j["type"].is_null()) {
		EXPECT_TRUE(j["name"].is_string());
		const std::string header = j["header"];
		ASSERT_GE(header.size(), 2u);
		EXPECT_EQ(header, hex_of(bytes, 0, header.size() / 2));
		// The type octet ends the header here (BSSMAP).
		EXPECT_EQ(j["type"], bytes[header.size() / 2 - 1]);
	} else {
		EXPECT_TRUE(j["name"].is_null());
		EXPECT_TRUE(j["header"].is_null());
	}

	// Elements: in wire order, each ending where the next begins (or at
	// the fault, or the end), its value the last bytes of its span.
	const json &els = j["elements"];
	ASSERT_TRUE(els.is_array());
	size_t end = j["error"].is_null() ? bytes.size() : size_t(j["error"]["offset"]);
	for (size_t i = 0; i < els.size(); i++) {
		const json &e = els[i];
		expect_keys(e, {"offset", "iei", "name", "role", "layout", "length", "value",
		                "unexpected", "fields", "fields_error"});
		EXPECT_TRUE(e["role"].is_null() || e["role"].is_string());
		// Fields when the value decoded, its error when it did not.
		EXPECT_TRUE(e["fields"].is_null() || e["fields"].is_object());
		EXPECT_TRUE(e["fields_error"].is_null() || e["fields"].is_null());
		const size_t off = e["offset"];
		const size_t next = i + 1 < els.size() ? size_t(els[i + 1]["offset"]) : end;
		ASSERT_LT(off, next);
		const std::string value = e["value"];
		EXPECT_EQ(value.size(), 2 * size_t(e["length"]));
		const std::string span = hex_of(bytes, off, next);
		ASSERT_GE(span.size(), value.size());
		EXPECT_EQ(span.substr(span.size() - value.size()), value);
		if (e["layout"] != "SINGLE_TV") {
			EXPECT_EQ(e["iei"], bytes[off]);
		}
	}

	bool value_fault = false;
	for (const json &e : els)
		value_fault |= !e["fields_error"].is_null();
	if (!j["error"].is_null()) {
		expect_keys(j["error"], {"offset", "tag", "name", "code", "text"});
		EXPECT_LT(int(j["error"]["code"]), 0);
		EXPECT_TRUE(j["check"].is_null());
		EXPECT_FALSE(j["ok"]);
	} else if (form == input_form::ies) {
		EXPECT_TRUE(j["check"].is_null());
		EXPECT_EQ(j["ok"], !value_fault);
	} else {
		const json &c = j["check"];
		expect_keys(c, {"result", "missing", "missing_count", "unexpected",
		                "unexpected_count", "repeated", "repeated_count", "bad_length",
		                "bad_length_count", "misplaced", "misplaced_count"});
		EXPECT_EQ(c["missing"].size(), c["missing_count"]);
		// Without --strict the order does not decide.
		EXPECT_EQ(j["ok"], c["result"] == "valid" && !value_fault);
		// Each element a list names is one of the elements, at its offset;
		// an unexpected one is marked so.
		for (const char *list : {"unexpected", "repeated", "bad_length", "misplaced"}) {
			EXPECT_EQ(c[list].size(), c[std::string(list) + "_count"]) << list;
			for (const json &u : c[list]) {
				bool found = false;
				for (const json &e : els)
					found |= e["offset"] == u["offset"] &&
					         e["iei"] == u["iei"] &&
					         (list != std::string("unexpected") ||
					          e["unexpected"]) &&
					         (list != std::string("bad_length") ||
					          e["length"] == u["length"]);
				EXPECT_TRUE(found) << list << " " << u.dump();
			}
		}
	}
}

struct golden_input {
	const char *file;
	input_form form;
};

TEST(Json, GoldenInputsReadBack)
{
	const golden_input inputs[] = {
		{"assignment_request", input_form::message},
		{"handover_request", input_form::message},
		{"clear_command", input_form::message},
		{"paging", input_form::message},
		{"malformed", input_form::message},
		{"findings", input_form::message},
		{"bssap", input_form::header},
		{"ies", input_form::ies},
	};
	for (const golden_input &in : inputs) {
		SCOPED_TRACE(in.file);
		options opt;
		opt.json = true;
		opt.form = in.form;
		session s(opt);
		std::vector<std::vector<uint8_t>> messages;
		const auto lines =
			file_lines(std::string(VELK_GOLDEN_DIR) + "/" + in.file + ".hex");
		for (size_t i = 0; i < lines.size(); i++) {
			std::vector<uint8_t> b;
			if (parse_hex(lines[i], b).status == hex_status::ok)
				messages.push_back(b);
			s.line({in.file, i + 1, false}, lines[i]);
		}
		EXPECT_EQ(s.err, "");
		std::istringstream out(s.out);
		size_t n = 0;
		for (std::string line; std::getline(out, line); n++) {
			ASSERT_LT(n, messages.size());
			check_line(line, messages[n], in.form);
		}
		EXPECT_EQ(n, messages.size());
		EXPECT_GT(n, 0u);
	}
}

TEST(Json, OddBytesStayValidJson)
{
	// Names of sources that are not UTF-8, and messages of every fault,
	// still give parseable lines.
	options opt;
	opt.json = true;
	session s(opt);
	const std::string source = "trace\xff\xfe.hex";
	const char *msgs[] = {"", "00", "ff ff ff", "01 fe", "20 04", "20 04 01 09 1b 1b"};
	for (const char *m : msgs)
		s.line({source, 1, false}, m);
	std::istringstream out(s.out);
	size_t n = 0;
	for (std::string line; std::getline(out, line); n++) {
		const json j = json::parse(line);
		EXPECT_TRUE(j["source"].is_string());
	}
	EXPECT_EQ(n, 5u); // the empty line is blank
}

TEST(Json, LinesWithoutMessageAreRecordsInTheirPlace)
{
	// Every line that is not a message gives a record with the keys of a
	// message record, in the same order, between the messages around it.
	options opt;
	opt.json = true;
	session s(opt);
	s.line({"t.hex", 1, false}, "20 04 01 09");
	s.line({"t.hex", 2, false}, "\t20 zz");
	s.line({"t.hex", 3, false}, "# a comment is no record");
	s.line({"t.hex", 4, false}, "20 0b3");
	s.line({"", 1, true}, " ");
	std::istringstream out(s.out);
	std::vector<json> lines;
	for (std::string l; std::getline(out, l);)
		lines.push_back(json::parse(l));
	ASSERT_EQ(lines.size(), 4u);
	std::vector<std::string> keys;
	for (auto it = lines[0].begin(); it != lines[0].end(); ++it)
		keys.push_back(it.key());
	struct want {
		uint64_t line;
		json column;
		const char *text;
	};
	const want w[] = {{2, 5, "'z' is not a hex digit"},
	                  {4, 4, "odd number of hex digits in \"0b3\""},
	                  {1, nullptr, "no hex bytes in the argument"}};
	for (size_t i = 0; i < 3; i++) {
		const json &j = lines[i + 1];
		SCOPED_TRACE(j.dump());
		expect_keys(j, keys);
		EXPECT_EQ(j["line"], w[i].line);
		EXPECT_EQ(j["ok"], false);
		EXPECT_TRUE(j["length"].is_null() && j["type"].is_null() && j["check"].is_null());
		EXPECT_EQ(j["elements"], json::array());
		EXPECT_EQ(
			j["error"],
			json({{"line", w[i].line}, {"column", w[i].column}, {"text", w[i].text}}));
	}
	EXPECT_EQ(lines[3]["source"], "argument");
	EXPECT_EQ(s.status(), exit_input);
}

} // namespace
