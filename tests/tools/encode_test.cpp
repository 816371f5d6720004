// SPDX-License-Identifier: Apache-2.0
// velk-encode's record reader: the JSON velk-decode writes gives the message
// back, over the test corpora (velk-decode's golden inputs and the message
// fuzz target's seeds), byte for byte for every message whose elements come
// in the standard's order, and in that order for the others; a record at
// fault is refused with the key at fault and the right exit status.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "gsm/gsm0408.h"
#include "gsm/gsm0808.h"
#include "gsm/gsm0818.h"
#include "gsm/gsm0858.h"
#include "tools/decode/hex.h"
#include "tools/decode/session.h"
#include "tools/encode/encode.h"

using json = nlohmann::json;
using bytes = std::vector<uint8_t>;

namespace {

struct reading {
	const char *proto;
	velk_decode::input_form form;
};

// The JSON velk-decode writes for BYTES.
json decode_json(const reading &r, const bytes &b)
{
	velk_decode::options opt;
	opt.proto = velk_decode::find_protocol(r.proto);
	opt.form = r.form;
	opt.json = true;
	velk_decode::session s(opt);
	std::string hex;
	for (uint8_t x : b) {
		static const char d[] = "0123456789abcdef";
		hex += d[x >> 4];
		hex += d[x & 15];
	}
	s.line({"", 1, true}, hex);
	EXPECT_EQ(s.err, "");
	return json::parse(s.out);
}

// The protocol discriminator of the DTAP record J, from its header.
uint8_t dtap_pd(const json &j)
{
	const std::string h = j["header"];
	const size_t at = j["form"] == "bssap" ? 6 : 0;
	return static_cast<uint8_t>(std::stoul(h.substr(at + 1, 1), nullptr, 16));
}

const tlv_msg_def *definition(const json &j)
{
	const std::string p = j["proto"];
	const uint8_t type = j["type"];
	return p == "bssmap" ? gsm0808_msg_def(type)
	       : p == "rsl"  ? gsm0858_msg_def(type)
	       : p == "dtap" ? gsm0408_msg_def(dtap_pd(j), type)
	                     : gsm0818_msg_def(type);
}

// Whether the elements of J come in the order of their definition.
bool in_standard_order(const json &j)
{
	const tlv_msg_def *md = definition(j);
	if (!md)
		return false;
	unsigned at = 0;
	for (const json &e : j["elements"]) {
		while (at < md->ie_count && md->ies[at].iei != e["iei"])
			at++;
		if (at == md->ie_count)
			return false;
		at++;
	}
	return true;
}

// Whether each element of J takes the octets the encoder writes for it (the
// one-octet length form of a TvLV element of up to 127 octets, say).
bool shortest_forms(const json &j)
{
	// DTAP gives each element one layout only.
	if (j["proto"] == "dtap")
		return true;
	const tlv_def *def = velk_decode::find_protocol(j["proto"].get<std::string>())->tlvdef();
	const json &els = j["elements"];
	for (size_t i = 0; i < els.size(); i++) {
		const size_t end =
			i + 1 < els.size() ? size_t(els[i + 1]["offset"]) : size_t(j["length"]);
		if (tlv_encoded_len(def, els[i]["iei"], els[i]["length"]) !=
		    int(end - size_t(els[i]["offset"])))
			return false;
	}
	return true;
}

// The elements of J as (tag, value hex), sorted.
std::vector<std::pair<unsigned, std::string>> element_set(const json &j)
{
	std::vector<std::pair<unsigned, std::string>> out;
	for (const json &e : j["elements"])
		out.emplace_back(e["iei"], e["value"]);
	std::sort(out.begin(), out.end());
	return out;
}

// Decodes B, encodes the JSON and holds the result to B; returns whether
// the message came back byte for byte.
bool round_trip(const reading &r, const bytes &b, const std::string &what)
{
	SCOPED_TRACE(what);
	const json j = decode_json(r, b);
	bytes back;
	velk_encode::fault f;
	const bool ok = velk_encode::encode_record(j, back, &f);
	const bool whole = j["error"].is_null();
	// The tool writes values as given, of a length their element does not
	// allow too; it refuses what the definition forbids.
	const bool valid =
		whole && (r.form == velk_decode::input_form::ies ||
	                  j["check"]["result"] == "valid" || j["check"]["result"] == "bad length");
	if (!valid) {
		// Refused, as a message that cannot be built, not as bad input.
		EXPECT_FALSE(ok) << j.dump();
		EXPECT_FALSE(f.input) << f.key << ": " << f.why;
		return false;
	}
	EXPECT_TRUE(ok) << f.key << ": " << f.why << "\n" << j.dump();
	if (!ok)
		return false;
	if (shortest_forms(j) && (r.form == velk_decode::input_form::ies || in_standard_order(j))) {
		EXPECT_EQ(back, b) << j.dump();
		return back == b;
	}
	// Out of order or in a longer form: the same elements, now in the
	// standard's order and the shortest forms.
	const json again = decode_json(r, back);
	EXPECT_TRUE(in_standard_order(again)) << again.dump();
	EXPECT_TRUE(shortest_forms(again)) << again.dump();
	EXPECT_EQ(element_set(again), element_set(j));
	EXPECT_EQ(again["header"], j["header"]);
	return false;
}

std::vector<std::string> lines_of(const std::filesystem::path &p)
{
	std::ifstream in(p);
	std::vector<std::string> out;
	for (std::string l; std::getline(in, l);)
		out.push_back(l);
	return out;
}

TEST(Encode, GoldenInputsComeBack)
{
	const struct {
		const char *file;
		reading r;
	} files[] = {
		{"assignment_request", {"bssmap", velk_decode::input_form::message}},
		{"handover_request", {"bssmap", velk_decode::input_form::message}},
		{"clear_command", {"bssmap", velk_decode::input_form::message}},
		{"paging", {"bssmap", velk_decode::input_form::message}},
		{"malformed", {"bssmap", velk_decode::input_form::message}},
		{"bssap", {"bssmap", velk_decode::input_form::header}},
		{"ies", {"bssmap", velk_decode::input_form::ies}},
		{"rsl", {"rsl", velk_decode::input_form::message}},
		{"bssgp", {"bssgp", velk_decode::input_form::message}},
		{"dtap", {"dtap", velk_decode::input_form::message}},
		{"dtap_bssap", {"bssmap", velk_decode::input_form::header}},
	};
	unsigned same = 0;
	for (const auto &f : files) {
		const auto lines = lines_of(std::filesystem::path(VELK_GOLDEN_DIR) /
		                            (std::string(f.file) + ".hex"));
		ASSERT_FALSE(lines.empty()) << f.file;
		for (size_t i = 0; i < lines.size(); i++) {
			bytes b;
			if (velk_decode::parse_hex(lines[i], b).status !=
			    velk_decode::hex_status::ok)
				continue;
			same += round_trip(f.r, b,
			                   std::string(f.file) + ":" + std::to_string(i + 1));
		}
	}
	EXPECT_GE(same, 22u); // the well-formed messages of the corpus
}

TEST(Encode, FuzzSeedsComeBack)
{
	// The first byte of a seed of the message target picks the reading.
	const reading readings[] = {
		{"bssmap", velk_decode::input_form::message},
		{"bssmap", velk_decode::input_form::header},
		{"rsl", velk_decode::input_form::message},
		{"bssgp", velk_decode::input_form::message},
		{"bssgp", velk_decode::input_form::message},
		{"dtap", velk_decode::input_form::message},
		{"bssmap", velk_decode::input_form::header}, // DTAP behind BSSAP
	};
	unsigned seeds = 0, same = 0;
	for (const auto &e : std::filesystem::directory_iterator(VELK_MSG_CORPUS_DIR)) {
		std::ifstream in(e.path(), std::ios::binary);
		const bytes all((std::istreambuf_iterator<char>(in)),
		                std::istreambuf_iterator<char>());
		if (all.size() < 2)
			continue;
		seeds++;
		same += round_trip(readings[all[0] % 7], bytes(all.begin() + 1, all.end()),
		                   e.path().filename().string());
	}
	EXPECT_GE(seeds, 10u);
	EXPECT_GE(same, seeds / 2);
}

// A record of CLEAR COMMAND (Cause: call control) to take apart.
json clear_command()
{
	return decode_json({"bssmap", velk_decode::input_form::message}, {0x20, 0x04, 0x01, 0x09});
}

TEST(Encode, RecordFaults)
{
	struct {
		const char *patch; // JSON merge patch on the CLEAR COMMAND record
		const char *key;
		const char *why;
		bool input;
	} cases[] = {
		{R"({"proto":null})", "proto", "missing", true},
		{R"({"proto":"isup"})", "proto", "no such protocol", true},
		{R"({"form":"bssgp"})", "form", "not a form of bssmap", true},
		{R"({"elements":{}})", "elements", "expected an array", true},
		{R"({"header":"2"})", "header", "hex digits", true},
		{R"({"header":"7f"})", "header", "no message type 0x7f", false},
		{R"({"header":"2000"})", "header", "header of 1 octets", false},
		{R"({"elements":[]})", "elements", "lacks its mandatory Cause (0x04)", false},
		{R"({"elements":[{"value":"09"}]})", "elements[0].iei", "missing", true},
		{R"({"elements":[{"iei":300,"value":"09"}]})", "elements[0].iei", "0 to 255", true},
		{R"({"elements":[{"iei":4}]})", "elements[0].value", "missing", true},
		{R"({"elements":[{"iei":4,"value":"0g"}]})", "elements[0].value", "hex", true},
		{R"({"elements":[{"iei":4,"value":"09"},{"iei":8,"value":"0910"}]})", "elements[1]",
	         "CLEAR COMMAND does not carry IMSI (0x08)", false},
		{R"({"elements":[{"iei":4,"value":"09"},{"iei":4,"value":"09"}]})", "elements[1]",
	         "does not carry Cause", false},
		{R"({"elements":[{"iei":4,"value":"09"},{"iei":2,"value":""}]})", "elements[1]",
	         "0x02 is no element of bssmap", false},
		{R"({"elements":[{"iei":4,"value":"09"},{"iei":5,"value":"0000000000"}]})",
	         "elements[1]", "does not carry Cell Identifier", false},
		// Classmark Information Type 3 has no value coding
		{R"({"elements":[{"iei":4,"value":"09"},{"iei":19,"fields":{}}]})",
	         "elements[1].fields", "no value coding", false},
		{R"({"error":{"offset":1}})", "error", "did not decode", false},
	};
	for (const auto &c : cases) {
		json j = clear_command();
		j.merge_patch(json::parse(c.patch));
		bytes out = {1, 2, 3};
		velk_encode::fault f;
		EXPECT_FALSE(velk_encode::encode_record(j, out, &f)) << c.patch;
		EXPECT_EQ(f.key, c.key) << c.patch;
		EXPECT_NE(f.why.find(c.why), std::string::npos) << c.patch << ": " << f.why;
		EXPECT_EQ(f.input, c.input) << c.patch;
		EXPECT_EQ(out, (bytes{1, 2, 3})) << c.patch;
	}
}

// DTAP records as velk-decode writes them: a LOCATION UPDATING REQUEST
// (N(SD) 1; half octets, V, LV, a tagged element), a CC SETUP, a COMPLETE
// LAYER 3 INFORMATION carrying a LOCATION UPDATING REQUEST, a CM SERVICE
// REQUEST behind the BSSAP header.
const reading dtap_bare{"dtap", velk_decode::input_form::message};
const reading bssap{"bssmap", velk_decode::input_form::header};
const bytes lu_request = {0x05, 0x48, 0x70, 0x62, 0xf2, 0x20, 0x00, 0x01, 0x33, 0x08, 0x29, 0x26,
                          0x20, 0x00, 0x00, 0x00, 0x00, 0x10, 0x33, 0x03, 0x57, 0x58, 0xa6};
const bytes cc_setup = {0x23, 0x45, 0x04, 0x01, 0xa0, 0x5e, 0x04, 0x81, 0x21, 0x43, 0xf5};
const bytes complete_l3 = {0x00, 0x1c, 0x57, 0x05, 0x08, 0x00, 0x62, 0xf2, 0x20, 0x00,
                           0x01, 0x00, 0x02, 0x17, 0x0f, 0x05, 0x08, 0x70, 0x62, 0xf2,
                           0x20, 0x00, 0x01, 0x33, 0x05, 0xf4, 0x12, 0x34, 0x56, 0x78};
const bytes cm_service = {0x01, 0x80, 0x10, 0x05, 0x24, 0x11, 0x03, 0x57, 0x58, 0xa6,
                          0x08, 0x29, 0x26, 0x20, 0x00, 0x00, 0x00, 0x00, 0x10};

bytes from_hex(const std::string &h)
{
	bytes b;
	EXPECT_EQ(velk_decode::parse_hex(h, b).status, velk_decode::hex_status::ok) << h;
	return b;
}

TEST(EncodeDtap, EditedRecords)
{
	// Each edit reaches the octets: a half octet's field into its half,
	// the header's rules as given, an edited nested message into its
	// element with the lengths around it worked out anew.
	const struct {
		const char *what;
		const reading &r;
		const bytes &in;
		void (*edit)(json &);
		const char *want;
	} cases[] = {
		{"CKSN, the high half", dtap_bare, lu_request,
	         [](json &j) { j["elements"][1]["fields"]["cksn"] = 3; },
	         "0548 30 62f2200001 33 082926200000000010 33035758a6"},
		{"updating type, the low half", dtap_bare, lu_request,
	         [](json &j) {
			 j["elements"][0]["fields"]["type"] = 2;
			 j["elements"][0]["fields"].erase("type_name");
		 },
	         "0548 72 62f2200001 33 082926200000000010 33035758a6"},
		{"N(SD) 3", dtap_bare, lu_request, [](json &j) { j["header"] = "05c8"; },
	         "05c8 70 62f2200001 33 082926200000000010 33035758a6"},
		{"TI flag set", dtap_bare, cc_setup, [](json &j) { j["header"] = "a345"; },
	         "a345 0401a0 5e04812143f5"},
		{"TI extended", dtap_bare, cc_setup, [](json &j) { j["header"] = "738545"; },
	         "738545 0401a0 5e04812143f5"},
		{"called number", dtap_bare, cc_setup,
	         [](json &j) { j["elements"][1]["fields"]["digits"] = "123"; },
	         "2345 0401a0 5e038121f3"},
		{"nested identity, longer", bssap, complete_l3,
	         [](json &j) {
			 j["elements"][1]["l3"]["elements"][4]["fields"] =
				 json::parse(R"({"type":1,"odd":true,"digits":"262020000000001"})");
		 },
	         "001f 57 05080062f22000010002 1712 0508 70 62f2200001 33 082926200000000010"},
		{"nested, over its value", bssap, complete_l3,
	         [](json &j) { j["elements"][1]["value"] = "00"; },
	         "001c 57 05080062f22000010002 170f 0508 70 62f2200001 33 05f412345678"},
		{"BSSAP length anew, DLCI kept", bssap, cm_service,
	         [](json &j) {
			 j["elements"][3]["fields"] = nullptr;
			 j["elements"][3]["value"] = "f412345678";
		 },
	         "01800d 0524 11 035758a6 05f412345678"},
	};
	for (const auto &c : cases) {
		json j = decode_json(c.r, c.in);
		c.edit(j);
		bytes out;
		velk_encode::fault f;
		EXPECT_TRUE(velk_encode::encode_record(j, out, &f))
			<< c.what << ": " << f.key << ": " << f.why;
		std::string want = c.want;
		want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
		EXPECT_EQ(out, from_hex(want)) << c.what;
	}
}

TEST(EncodeDtap, RecordFaults)
{
	const struct {
		const reading &r;
		const bytes &in;
		void (*edit)(json &);
		const char *key;
		const char *why;
		bool input;
	} cases[] = {
		{dtap_bare, lu_request, [](json &j) { j["header"] = "05"; }, "header", "too short",
	         true},
		{dtap_bare, lu_request, [](json &j) { j["header"] = "054800"; }, "header",
	         "has 2 octets", false},
		{dtap_bare, lu_request, [](json &j) { j["header"] = "7305"; }, "header",
	         "TI extension octet lacks its bit 8", false},
		{dtap_bare, lu_request, [](json &j) { j["header"] = "053f"; }, "header",
	         "no message type 0x3f of protocol discriminator 5", false},
		{dtap_bare, lu_request, [](json &j) { j["elements"].erase(4); }, "elements",
	         "lacks its mandatory Mobile Identity (0xe4)", false},
		{dtap_bare, lu_request,
	         [](json &j) {
			 j["elements"][2]["fields"] = nullptr;
			 j["elements"][2]["value"] = "62f220";
		 },
	         "elements[2]", "cannot carry a value of 3 octets", false},
		{dtap_bare, lu_request,
	         [](json &j) {
			 j["elements"].push_back({{"iei", 0x99u}, {"value", "00"}});
		 },
	         "elements[6]", "0x99 is no element of LOCATION UPDATING REQUEST", false},
		{dtap_bare, lu_request, [](json &j) { j["elements"].push_back(j["elements"][5]); },
	         "elements[6]", "does not carry Mobile Station Classmark 2 (0x33)", false},
		{dtap_bare, lu_request, [](json &j) { j["elements"][1]["fields"]["cksn"] = 20; },
	         "elements[1].fields", "out of range", false},
		{bssap, cm_service, [](json &j) { j["header"] = "0080100524"; }, "header",
	         "BSSAP header of DTAP", true},
		// The fault inside a nested message, keyed from the record.
		{bssap, complete_l3,
	         [](json &j) { j["elements"][1]["l3"]["elements"][4]["fields"]["tmsi"] = -1; },
	         "elements[1].l3.elements[4].fields.tmsi", "", false},
		{bssap, complete_l3, [](json &j) { j["elements"][1]["l3"]["proto"] = "rsl"; },
	         "elements[1].l3", "expected a DTAP message", true},
	};
	for (const auto &c : cases) {
		json j = decode_json(c.r, c.in);
		c.edit(j);
		bytes out = {1, 2, 3};
		velk_encode::fault f;
		EXPECT_FALSE(velk_encode::encode_record(j, out, &f)) << j.dump();
		EXPECT_EQ(f.key, c.key) << f.why;
		EXPECT_NE(f.why.find(c.why), std::string::npos) << c.key << ": " << f.why;
		EXPECT_EQ(f.input, c.input) << c.key << ": " << f.why;
		EXPECT_EQ(out, (bytes{1, 2, 3})) << c.key;
	}
}

TEST(EncodeDtap, PseudoLength)
{
	// A message behind an L2 pseudo length is written with the octet
	// worked out anew: the octets but for the rest octets, in bits 8..3,
	// bits 2..1 01. One of a type without a definition is written from its
	// value as it was.
	const reading rsl{"rsl", velk_decode::input_form::message};
	std::string padding; // the IA Rest Octets: 11 octets of padding
	for (int i = 0; i < 11; i++)
		padding += "2b";
	const std::string ia = "063f0052039d2345670100" + padding;
	const struct {
		const char *what;
		std::string in;
		void (*edit)(json &);
		std::string want; // empty: as IN
	} cases[] = {
		{"as it came", "0c1601902b172d" + ia, nullptr, ""},
		{"a count one too many", "0c1601902b1731" + ia, nullptr, "0c1601902b172d" + ia},
		{"bits 2..1 00", "0c1601902b172c" + ia, nullptr, "0c1601902b172d" + ia},
		{"a longer Mobile Allocation", "0c1601902b172d" + ia,
	         [](json &j) {
			 json &ma = j["elements"][1]["l3"]["elements"][5];
			 ma["fields"] = nullptr;
			 ma["value"] = "0102";
		 },
	         "0c1601902b1935063f0052039d23456701020102" + padding},
		{"SACCH FILLING of SYSTEM INFORMATION 5",
	         "101a1e050b001349061d" + std::string(32, '0'), nullptr, ""},
	};
	for (const auto &c : cases) {
		json j = decode_json(rsl, from_hex(c.in));
		if (c.edit)
			c.edit(j);
		bytes out;
		velk_encode::fault f;
		EXPECT_TRUE(velk_encode::encode_record(j, out, &f))
			<< c.what << ": " << f.key << ": " << f.why;
		EXPECT_EQ(out, from_hex(c.want.empty() ? c.in : c.want)) << c.what;
	}

	// More octets before the rest octets than the octet counts.
	json j = decode_json(rsl, from_hex("0c1601902b172d" + ia));
	json &ma = j["elements"][1]["l3"]["elements"][5];
	ma["fields"] = nullptr;
	ma["value"] = std::string(2 * 53, '0');
	bytes out;
	velk_encode::fault f;
	EXPECT_FALSE(velk_encode::encode_record(j, out, &f));
	EXPECT_EQ(f.key, "elements[1].l3");
	EXPECT_NE(f.why.find("64 octets before the rest octets"), std::string::npos) << f.why;
	ma["value"] = std::string(2 * 52, '0'); // 63: the most it counts
	EXPECT_TRUE(velk_encode::encode_record(j, out, &f)) << f.why;
	EXPECT_EQ(out[6], 63 << 2 | 1);
}

TEST(Encode, Session)
{
	// Lines in, hex lines out; faults named by source, line and key; the
	// exit status the worst of them.
	velk_encode::session s;
	const std::string rec = clear_command().dump();
	s.line("t.jsonl", 1, rec);
	s.line("t.jsonl", 2, "   ");
	EXPECT_EQ(s.out, "20040109\n");
	EXPECT_EQ(s.status(), velk_encode::exit_ok);
	json bad = clear_command();
	bad["elements"] = json::array();
	s.line("t.jsonl", 3, bad.dump());
	EXPECT_EQ(s.err, "velk-encode: t.jsonl:3: elements: CLEAR COMMAND lacks its mandatory "
	                 "Cause (0x04); not encoded\n");
	EXPECT_EQ(s.status(), velk_encode::exit_failed);
	s.err.clear();
	s.line("t.jsonl", 4, "{\"proto\":");
	EXPECT_EQ(s.err, "velk-encode: t.jsonl:4: not JSON; not encoded\n");
	EXPECT_EQ(s.status(), velk_encode::exit_input);
	EXPECT_EQ(s.out, "20040109\n");
}

} // namespace
