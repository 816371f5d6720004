// SPDX-License-Identifier: Apache-2.0
// The generic field walkers of velk-decode and velk-encode, over value
// descriptions made for the test: every field kind shown in the listing and
// in JSON, read back from JSON into the same struct, and each fault of a
// fields object named by its key; and a value decoder's verdict carried
// through a whole decode into the output and the exit status.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/decode/fields.h"
#include "tools/decode/session.h"

using namespace velk_decode;
using json = nlohmann::json;

namespace {

// A struct with a field of every kind; the PLMN of a cell only applies to
// its discriminator 0.
struct t_cell {
	uint8_t disc;
	// Six digits and the terminating NUL fit; an unused tail stays zero when the struct is set
	// from an initializer list.
	char plmn[7];
	uint16_t lac;
	uint16_t ci;
};

// A count that belongs to a field lies in its own octet in front of it: nbytes for bytes, ncells
// for cells, addr_len for addr. The tables below tie each pair together by offset.
struct t_value {
	uint8_t cause;
	uint8_t flag;
	uint32_t tlli;
	uint64_t big;
	char digits[16];
	uint8_t nbytes;
	uint8_t bytes[4];
	struct t_cell serving;
	uint8_t ncells;
	struct t_cell cells[3];
	uint8_t addr_len;
	uint8_t addr[16];
};

// Values 11 and 12 share one name on purpose: a name read back must pick a single value, and
// "Reserved" cannot, which ReadFaults checks.
const char *cause_name(unsigned v)
{
	switch (v) {
	case 9:
		return "Call control";
	case 10:
		return "O and M intervention";
	case 11:
		return "Reserved";
	case 12:
		return "Reserved";
	default:
		return "unknown";
	}
}

const char *disc_name(unsigned v)
{
	return v == 0 ? "CGI" : v == 1 ? "LAC and CI" : "other";
}

// Receives the struct that directly holds the field, here one t_cell and not the t_value around
// it, so each cell of a list is judged by its own discriminator.
int plmn_shown(const void *s)
{
	return static_cast<const t_cell *>(s)->disc == 0;
}

// S is looked up where the macro is used, so the alias has to be declared before the table, not
// before the macro. The null pointer is never followed, because sizeof does not evaluate its
// operand.
#define F(key, kind, member)                                                                       \
	{                                                                                          \
		key, kind, sizeof(((S *)0)->member), offsetof(S, member), 0, 0, 0, 0, nullptr,     \
			nullptr, nullptr                                                           \
	}

using S = t_cell;
// Table order is output order. The first two entries are written out because F leaves the name
// function and the applies function null.
const velk_field cell_fields[] = {
	{"discriminator", VELK_FIELD_ENUM, 1, offsetof(S, disc), 0, 0, 0, 0, disc_name, nullptr,
         nullptr},
	{"plmn", VELK_FIELD_DIGITS, 7, offsetof(S, plmn), 0, 0, 0, 0, nullptr, nullptr, plmn_shown},
	F("lac", VELK_FIELD_UINT, lac),
	F("ci", VELK_FIELD_HEX, ci),
};
// The 4 must follow the number of entries in cell_fields. Cells only occur nested in a t_value, so
// they carry no decoder or encoder.
const velk_value_desc cell_desc = {"t_cell", sizeof(t_cell), cell_fields, 4, nullptr, nullptr};

// The encoded form is simply the memory image of t_value, so a single length is right; a shorter
// or longer input gets its own error code.
int copy_dec(void *out, const uint8_t *val, size_t len)
{
	if (len != sizeof(t_value))
		return len < sizeof(t_value) ? VELK_VALUE_ERR_TOO_SHORT : VELK_VALUE_ERR_TOO_LONG;
	std::memcpy(out, val, len);
	return 0;
}

// A null buffer asks for the size needed. With a buffer, the room is tested before the copy, so a
// failing call writes nothing.
int copy_enc(uint8_t *buf, size_t room, const void *in)
{
	if (!buf)
		return sizeof(t_value);
	if (room < sizeof(t_value))
		return VELK_VALUE_ERR_NO_ROOM;
	std::memcpy(buf, in, sizeof(t_value));
	return sizeof(t_value);
}

#undef F
// Defined a second time because S already names t_cell in this scope and cannot be given another
// type.
#define F(key, kind, member)                                                                       \
	{                                                                                          \
		key, kind, sizeof(((V *)0)->member), offsetof(V, member), 0, 0, 0, 0, nullptr,     \
			nullptr, nullptr                                                           \
	}
using V = t_value;
// After the size and offset come the offset and width of the count, then the element size and the
// largest number of elements. For cells that is the octet ncells, sizeof(t_cell) and 3; fields
// without a count leave these at 0.
const velk_field value_fields[] = {
	{"cause", VELK_FIELD_ENUM, 1, offsetof(V, cause), 0, 0, 0, 0, cause_name, nullptr, nullptr},
	F("flag", VELK_FIELD_BOOL, flag),
	F("tlli", VELK_FIELD_HEX, tlli),
	F("big", VELK_FIELD_UINT, big),
	F("digits", VELK_FIELD_DIGITS, digits),
	{"bytes", VELK_FIELD_BYTES, 4, offsetof(V, bytes), offsetof(V, nbytes), 1, 0, 0, nullptr,
         nullptr, nullptr},
	{"serving", VELK_FIELD_STRUCT, sizeof(t_cell), offsetof(V, serving), 0, 0, 0, 0, nullptr,
         &cell_desc, nullptr},
	{"cells", VELK_FIELD_LIST, sizeof(t_cell) * 3, offsetof(V, cells), offsetof(V, ncells), 1,
         sizeof(t_cell), 3, nullptr, &cell_desc, nullptr},
	{"address", VELK_FIELD_IPADDR, 16, offsetof(V, addr), offsetof(V, addr_len), 1, 0, 0,
         nullptr, nullptr, nullptr},
};
#undef F
const velk_value_desc value_desc = {"t_value", sizeof(t_value), value_fields,
                                    9,         copy_dec,        copy_enc};

// The expected texts of the tests spell out these values, so a change here has to be carried into
// them.
t_value sample()
{
	// Zeroed first, because the third cell and the second address octet are never set below; the
	// latter gives the 0 in 192.0.2.1.
	t_value v{};
	v.cause = 9;
	v.flag = 1;
	// The top bit is set, so a walker that went through a signed 32-bit number would show it as
	// negative.
	v.tlli = 0xc0001234;
	// 1099511627776, which does not fit in 32 bits.
	v.big = 1ull << 40;
	// Fifteen digits and the NUL fill the array exactly.
	std::strcpy(v.digits, "001010123456789");
	v.nbytes = 2;
	v.bytes[0] = 0xab;
	v.bytes[1] = 0x01;
	v.serving = {0, "26202", 1, 2};
	v.ncells = 2;
	// Discriminator 1 hides the PLMN, so it is left empty: a hidden value would not reach the JSON
	// and could not come back.
	v.cells[0] = {1, "", 10, 20};
	v.cells[1] = {0, "001001", 30, 40};
	v.addr_len = 4;
	v.addr[0] = 192;
	v.addr[2] = 2;
	v.addr[3] = 1;
	return v;
}

TEST(Fields, Listing)
{
	const t_value v = sample();
	std::string out;
	// The 4 is the indent of the outermost fields; nested structs and list items go two columns
	// deeper. A two-octet hex field shows decimal and padded hex, as in 2 (0x0002), a four-octet
	// one hex alone.
	fields_human(value_desc, &v, 4, out);
	EXPECT_EQ(out, "    cause: 9 (Call control)\n"
	               "    flag: yes\n"
	               "    tlli: 0xc0001234\n"
	               "    big: 1099511627776\n"
	               "    digits: 001010123456789\n"
	               "    bytes: ab 01\n"
	               "    serving:\n"
	               "      discriminator: 0 (CGI)\n"
	               "      plmn: 26202\n"
	               "      lac: 1\n"
	               "      ci: 2 (0x0002)\n"
	               "    cells:\n"
	               "      - discriminator: 1 (LAC and CI)\n"
	               "        lac: 10\n"
	               "        ci: 20 (0x0014)\n"
	               "      - discriminator: 0 (CGI)\n"
	               "        plmn: 001001\n"
	               "        lac: 30\n"
	               "        ci: 40 (0x0028)\n"
	               "    address: 192.0.2.1\n");

	t_value empty{};
	// Emptied so that the searches below can only match the second listing.
	out.clear();
	fields_human(value_desc, &empty, 0, out);
	EXPECT_NE(out.find("bytes: -\n"), std::string::npos) << out;
	EXPECT_NE(out.find("cells: (none)\n"), std::string::npos) << out;
	EXPECT_NE(out.find("address: (no address)\n"), std::string::npos) << out;
	EXPECT_NE(out.find("cause: 0 (unknown)\n"), std::string::npos) << out;
}

TEST(Fields, JsonAndBack)
{
	const t_value v = sample();
	// The ordered type keeps the keys in table order, which lets the whole text be compared.
	const nlohmann::ordered_json j = fields_json(value_desc, &v);
	EXPECT_EQ(
		j.dump(),
		R"({"cause":9,"cause_name":"Call control","flag":true,"tlli":3221230132,)"
		R"("big":1099511627776,"digits":"001010123456789","bytes":"ab01",)"
		R"("serving":{"discriminator":0,"discriminator_name":"CGI","plmn":"26202","lac":1,"ci":2},)"
		R"("cells":[{"discriminator":1,"discriminator_name":"LAC and CI","lac":10,"ci":20},)"
		R"({"discriminator":0,"discriminator_name":"CGI","plmn":"001001","lac":30,"ci":40}],)"
		R"("address":"192.0.2.1"})");

	// Read back, through text as velk-encode reads it, into the same
	// struct; an IPv6 address and an empty list and string likewise.
	t_value v6 = v;
	v6.addr_len = 16;
	const uint8_t a6[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
	std::memcpy(v6.addr, a6, 16);
	// Only the first ncells entries are written to JSON. Whatever stayed in the arrays beyond the
	// counts would be missing from the struct read back and fail the memcmp, so they are cleared
	// too.
	v6.ncells = 0;
	std::memset(v6.cells, 0, sizeof(v6.cells));
	std::memset(v6.digits, 0, sizeof(v6.digits));
	v6.nbytes = 0;
	std::memset(v6.bytes, 0, sizeof(v6.bytes));
	for (const t_value &in : {v, v6}) {
		// Plain json sorts its keys, so the reader is also shown to cope with keys out of table
		// order.
		const json text = json::parse(fields_json(value_desc, &in).dump());
		// Must start zeroed: the comparison covers the bytes that no field sets, such as the
		// unused cells.
		t_value back{};
		field_fault fault;
		ASSERT_TRUE(fields_read(value_desc, text, &back, &fault))
			<< fault.key << ": " << fault.why;
		EXPECT_EQ(std::memcmp(&back, &in, sizeof(in)), 0) << text.dump();
	}
	EXPECT_EQ(fields_json(value_desc, &v6)["address"], "2001:db8::1");

	// An enum given by its name alone, exact or with case and punctuation
	// aside.
	for (const char *name : {"O and M intervention", "o-and-m INTERVENTION"}) {
		json text = json::parse(fields_json(value_desc, &v).dump());
		// With the number gone, the name alone has to decide the value.
		text.erase("cause");
		text["cause_name"] = name;
		t_value back{};
		ASSERT_TRUE(fields_read(value_desc, text, &back, nullptr)) << name;
		EXPECT_EQ(back.cause, 10);
	}
}

TEST(Fields, ReadFaults)
{
	const t_value v = sample();
	const json good = json::parse(fields_json(value_desc, &v).dump());
	struct {
		// In a merge patch null removes a key, objects are merged and arrays are replaced whole.
		// So {"serving":{"lac":70000}} keeps the other members of serving, while a "cells" patch
		// drops both sample cells.
		const char *patch; // a JSON merge patch applied to GOOD
		const char *key;
		const char *why;
	} cases[] = {
		{R"({"flag":null})", "flag", "missing"},
		{R"({"cause":null,"cause_name":null})", "cause", "missing"},
		{R"({"cause":"9"})", "cause", "expected a number"},
		{R"({"cause":-1})", "cause", "expected a number"},
		{R"({"cause":256})", "cause", "out of range"},
		{R"({"cause":1.5})", "cause", "expected a number"},
		{R"({"cause_name":"Radio interface failure"})", "cause_name", "does not name 9"},
		{R"({"cause":null,"cause_name":"no such cause"})", "cause_name", "no value has"},
		{R"({"cause":null,"cause_name":"Reserved"})", "cause_name", "several values"},
		{R"({"flag":1})", "flag", "expected true or false"},
		{R"({"tlli":4294967296})", "tlli", "out of range"},
		{R"({"digits":"0010101234567890"})", "digits", "more than 15 digits"},
		{R"({"digits":5})", "digits", "expected a string"},
		{R"({"bytes":"abc"})", "bytes", "hex digits"},
		{R"({"bytes":"zz"})", "bytes", "hex digits"},
		{R"({"bytes":"0102030405"})", "bytes", "longer than 4"},
		{R"({"serving":{"lac":70000}})", "serving.lac", "out of range"},
		{R"({"serving":{"discriminator":1,"discriminator_name":null}})", "serving.plmn",
	         "does not apply"},
		{R"({"serving":5})", "serving", "expected an object"},
		{R"({"cells":{}})", "cells", "expected an array"},
		{R"({"cells":[{},{},{},{}]})", "cells", "more than 3"},
		{R"({"cells":[{"discriminator":1,"lac":1}]})", "cells[0].ci", "missing"},
		{R"({"cells":[7]})", "cells[0]", "expected an object"},
		{R"({"address":"192.0.2"})", "address", "IPv4 or IPv6"},
		{R"({"extra":1})", "extra", "no such field"},
	};
	for (const auto &c : cases) {
		json j = good;
		j.merge_patch(json::parse(c.patch));
		t_value back{};
		field_fault fault;
		EXPECT_FALSE(fields_read(value_desc, j, &back, &fault)) << c.patch;
		// The key is compared whole, including paths such as cells[0].ci; the reason only has to
		// contain the given words.
		EXPECT_EQ(fault.key, c.key) << c.patch;
		EXPECT_NE(fault.why.find(c.why), std::string::npos) << c.patch << ": " << fault.why;
	}
	t_value back{};
	field_fault fault;
	EXPECT_FALSE(fields_read(value_desc, json::array(), &back, &fault));
	EXPECT_EQ(fault.why, "expected an object");
}

// A one-octet cause whose 0x7f is reserved, as a protocol's value layer
// would give it.
struct t_cause {
	uint8_t cause;
};

// The length is settled before val[0] is read, and out is written only on success.
int cause_dec(void *out, const uint8_t *val, size_t len)
{
	if (len < 1)
		return VELK_VALUE_ERR_TOO_SHORT;
	if (len > 1)
		return VELK_VALUE_ERR_TOO_LONG;
	if (val[0] == 0x7f)
		return VELK_VALUE_ERR_RESERVED;
	static_cast<t_cause *>(out)->cause = val[0];
	return 0;
}

const velk_field t_cause_fields[] = {
	{"cause", VELK_FIELD_ENUM, 1, 0, 0, 0, 0, 0, cause_name, nullptr, nullptr},
};
const velk_value_desc t_cause_desc = {"t_cause", 1, t_cause_fields, 1, cause_dec, nullptr};

// Only element 0x04 has a description; for others null is returned.
const velk_value_desc *lookup(uint8_t iei)
{
	return iei == 0x04 ? &t_cause_desc : nullptr;
}

TEST(Fields, ThroughTheDecoder)
{
	// A copy, so that setting value_desc leaves the entry in protocols() as it was.
	protocol p = protocols()[0]; // BSSMAP, with the test's value layer
	p.value_desc = lookup;
	struct {
		// In 20 04 01 09, 20 is the message type, 04 the element, 01 its length and 09 the cause.
		const char *hex;
		bool raw;
		int status;
		const char *listing; // in the listing
		const char *fields;  // the cause element's "fields" and "fields_error"
	} cases[] = {
		// CLEAR COMMAND, Cause: call control
		{"20 04 01 09", false, exit_ok,
	         "\n          cause: 9 (Call control)\n  check: OK\n",
	         R"("fields":{"cause":9,"cause_name":"Call control"},"fields_error":null)"},
		// a reserved cause: the message is still checked, and fails
		{"20 04 01 7f", false, exit_failed,
	         "\n          value error: reserved or spare value\n  check: OK\n"
	         "  values: 1 element value does not decode\n",
	         R"("fields":null,"fields_error":{"code":-22,"text":"reserved or spare value"})"},
		{"20 04 02 09 00", false, exit_failed, "value error: value too long\n",
	         R"("fields_error":{"code":-21,"text":"value too long"})"},
		// --raw: hex only, and nothing to fault
		{"20 04 01 7f", true, exit_ok, "7f\n  check: OK\n",
	         R"("fields":null,"fields_error":null)"},
	};
	for (const auto &c : cases) {
		for (bool as_json : {false, true}) {
			// Options and session are new for each run, so no status or output carries over from
			// the case before.
			options opt;
			opt.proto = &p;
			opt.json = as_json;
			opt.values = !c.raw;
			session s(opt);
			s.line({"", 1, true}, c.hex);
			EXPECT_EQ(s.status(), c.status) << c.hex;
			// A value that does not decode is reported in the normal output, not as an error text.
			EXPECT_EQ(s.err, "");
			const char *want = as_json ? c.fields : c.listing;
			EXPECT_NE(s.out.find(want), std::string::npos) << c.hex << "\n" << s.out;
			if (as_json) {
				EXPECT_EQ(json::parse(s.out)["ok"], c.status == exit_ok) << s.out;
			}
		}
	}
}

} // namespace
