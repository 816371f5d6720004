// SPDX-License-Identifier: Apache-2.0
// The generic walkers over value descriptions: struct to listing, struct to
// JSON, JSON to struct.

#include "tools/decode/fields.h"

#include <arpa/inet.h>

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace velk_decode {

namespace {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

// Walks tables of field descriptions over raw structs, so printing and reading a value need no
// code of its own. decode_value runs the description's decoder into a zeroed buffer, fields_human
// and fields_json read the struct back field by field, and fields_read fills a struct from JSON.
// Structs and lists recurse through their sub-description, with the base pointer moved to the
// nested struct. Whether a field applies is asked of the struct itself, so in reading JSON a field
// that decides this must stand in the description before the fields that depend on it.
constexpr char hexdigits[] = "0123456789abcdef";

const unsigned char *at(const void *s, size_t offset)
{
	return static_cast<const unsigned char *>(s) + offset;
}

unsigned char *at(void *s, size_t offset)
{
	return static_cast<unsigned char *>(s) + offset;
}

// A field without a SHOWN function applies to all values. With one, the answer depends on what S
// holds at the moment of the call.
bool applies(const velk_field &f, const void *s)
{
	return !f.shown || f.shown(s);
}

// The entries of a BYTES, LIST or IPADDR field in use, held to what the
// array holds.
size_t used(const velk_field &f, const void *s, size_t cap)
{
	// The last argument picks what is read: 1 the count, 0 the value. A count of 9 in an array of
	// 4 gives 4, so the loops and copies built on this stay inside the array.
	const uint64_t n = velk_field_get(s, &f, 1);
	return n < cap ? static_cast<size_t>(n) : cap;
}

const char *name_of(const velk_field &f, uint64_t v)
{
	// Never null, so callers can append the result to a string. read_field compares through this
	// function too, so a "?" written beside an unnamed number is accepted when read back.
	const char *n = f.name ? f.name(static_cast<unsigned>(v)) : nullptr;
	return n ? n : "?";
}

// Two lower-case digits per octet, high half first: 0a ff when SPACED, 0aff when not. The
// reservation counts the blanks too.
std::string hex_string(const unsigned char *p, size_t n, bool spaced)
{
	std::string out;
	out.reserve(3 * n);
	for (size_t i = 0; i < n; i++) {
		if (spaced && i)
			out += ' ';
		out += hexdigits[p[i] >> 4];
		out += hexdigits[p[i] & 15];
	}
	return out;
}

// The address of an IPADDR field as text, or "" when its count is neither 4
// nor 16.
std::string address(const velk_field &f, const void *s)
{
	const uint64_t n = velk_field_get(s, &f, 1);
	char buf[INET6_ADDRSTRLEN];
	// The count chooses the address family below and with it how many octets inet_ntop reads, so a
	// field too small for that count is turned away first.
	if ((n != 4 && n != 16) || f.size < n)
		return "";
	if (!inet_ntop(n == 4 ? AF_INET : AF_INET6, at(s, f.offset), buf, sizeof(buf)))
		return "";
	return buf;
}

std::string digit_string(const velk_field &f, const void *s)
{
	const char *p = reinterpret_cast<const char *>(at(s, f.offset));
	// strnlen stops at the field's size, so an array filled to its last byte without a terminator
	// is not read past its end.
	return std::string(p, strnlen(p, f.size));
}

void line_head(const velk_field &f, size_t indent, std::string &out)
{
	out.append(indent, ' ');
	out += f.key;
	out += ':';
}

// Declared ahead because the calls form a circle: human_field hands a list to human_list, which
// comes back through fields_human for each entry.
void human_list(const velk_field &f, const void *s, size_t indent, std::string &out);

void human_field(const velk_field &f, const void *s, size_t indent, std::string &out)
{
	char buf[64];
	switch (f.kind) {
	case VELK_FIELD_UINT:
		std::snprintf(buf, sizeof(buf), " %" PRIu64 "\n", velk_field_get(s, &f, 0));
		line_head(f, indent, out);
		out += buf;
		return;
	// The hex is padded to two digits per octet: the value 1 shows as "1 (0x0001)" in a field of
	// two octets and as "0x00000001" in one of four.
	case VELK_FIELD_HEX:
		// An identifier of up to 16 bits (LAC, CI) is quoted either way;
		// a longer one (TLLI, TMSI) in hex only.
		if (f.size <= 2)
			std::snprintf(buf, sizeof(buf), " %" PRIu64 " (0x%0*" PRIx64 ")\n",
			              velk_field_get(s, &f, 0), 2 * f.size,
			              velk_field_get(s, &f, 0));
		else
			std::snprintf(buf, sizeof(buf), " 0x%0*" PRIx64 "\n", 2 * f.size,
			              velk_field_get(s, &f, 0));
		line_head(f, indent, out);
		out += buf;
		return;
	case VELK_FIELD_ENUM: {
		const uint64_t v = velk_field_get(s, &f, 0);
		std::snprintf(buf, sizeof(buf), " %" PRIu64 " (", v);
		line_head(f, indent, out);
		out += buf;
		// The name is appended straight to OUT and not formatted into BUF, so a long name is not
		// cut to the buffer's size.
		out += name_of(f, v);
		out += ")\n";
		return;
	}
	case VELK_FIELD_BOOL:
		line_head(f, indent, out);
		out += velk_field_get(s, &f, 0) ? " yes\n" : " no\n";
		return;
	case VELK_FIELD_DIGITS:
		line_head(f, indent, out);
		out += ' ';
		out += digit_string(f, s);
		out += '\n';
		return;
	case VELK_FIELD_BYTES: {
		const size_t n = used(f, s, f.size);
		line_head(f, indent, out);
		out += ' ';
		out += n ? hex_string(at(s, f.offset), n, true) : "-";
		out += '\n';
		return;
	}
	case VELK_FIELD_IPADDR: {
		const std::string a = address(f, s);
		line_head(f, indent, out);
		out += ' ';
		out += a.empty() ? "(no address)" : a;
		out += '\n';
		return;
	}
	case VELK_FIELD_STRUCT:
		line_head(f, indent, out);
		out += '\n';
		if (f.sub)
			fields_human(*f.sub, at(s, f.offset), indent + 2, out);
		return;
	case VELK_FIELD_LIST:
		human_list(f, s, indent, out);
		return;
	default:
		line_head(f, indent, out);
		out += " ?\n";
		return;
	}
}

// A list as "key:" and one "- " entry per element, its fields below the
// first aligned with it:
//   cells:
//     - lac: 1
//       ci: 2
void human_list(const velk_field &f, const void *s, size_t indent, std::string &out)
{
	const size_t n = used(f, s, f.max);
	line_head(f, indent, out);
	// The count shown as empty or not is the one held to F.MAX. Without a sub-description the
	// output ends with this line, as the entries cannot be described.
	out += n ? "\n" : " (none)\n";
	if (!f.sub)
		return;
	for (size_t i = 0; i < n; i++) {
		// The entry is built apart so that its first line can be changed afterwards. With INDENT 2
		// its lines open with six blanks, and columns 4 and 5 of the first become "- ", which
		// leaves the key in line with those below it.
		std::string entry;
		fields_human(*f.sub, at(s, f.offset + i * f.elem_size), indent + 4, entry);
		// An entry none of whose fields apply comes back empty. It still gets a lone "-", so the
		// number of entries can be seen.
		if (entry.size() >= indent + 4)
			entry.replace(indent + 2, 2, "- ");
		else
			entry = std::string(indent + 2, ' ') + "-\n";
		out += entry;
	}
}

// Numbers stay numbers and octets become unspaced hex, the form hex_value reads. An address with
// an unusable count becomes null, a struct without a sub-description an empty object, and such a
// list an empty array.
ojson json_field(const velk_field &f, const void *s)
{
	switch (f.kind) {
	case VELK_FIELD_UINT:
	case VELK_FIELD_HEX:
	case VELK_FIELD_ENUM:
		return ojson(velk_field_get(s, &f, 0));
	case VELK_FIELD_BOOL:
		return ojson(velk_field_get(s, &f, 0) != 0);
	case VELK_FIELD_DIGITS:
		return ojson(digit_string(f, s));
	case VELK_FIELD_BYTES:
		return ojson(hex_string(at(s, f.offset), used(f, s, f.size), false));
	case VELK_FIELD_IPADDR: {
		const std::string a = address(f, s);
		return a.empty() ? ojson(nullptr) : ojson(a);
	}
	case VELK_FIELD_STRUCT:
		return f.sub ? fields_json(*f.sub, at(s, f.offset)) : ojson::object();
	case VELK_FIELD_LIST: {
		ojson a = ojson::array();
		const size_t n = used(f, s, f.max);
		for (size_t i = 0; f.sub && i < n; i++)
			a.push_back(fields_json(*f.sub, at(s, f.offset + i * f.elem_size)));
		return a;
	}
	default:
		return ojson(nullptr);
	}
}

// Names compared by their letters and digits, case aside.
std::string name_key(std::string_view s)
{
	// "Cipher-Mode" and "CIPHER MODE" both give "ciphermode". The casts to unsigned char are
	// needed because isalnum and tolower are undefined for negative char values.
	std::string k;
	for (const char c : s)
		if (std::isalnum(static_cast<unsigned char>(c)))
			k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return k;
}

// The largest value an integer field of SIZE octets holds.
uint64_t max_of(size_t size)
{
	// Eight octets are handled apart because shifting a 64-bit value by 64 is undefined. Two
	// octets give 65535.
	return size >= 8 ? UINT64_MAX : (uint64_t{1} << (8 * size)) - 1;
}

bool fail(field_fault *fault, std::string key, std::string why)
{
	// FAULT may be null when the caller wants no reason. The result is false in either case, so a
	// reader can report and return in one statement.
	if (fault) {
		fault->key = std::move(key);
		fault->why = std::move(why);
	}
	return false;
}

bool read_uint(const json &v, uint64_t *out)
{
	// The library keeps signed and unsigned integers apart, so both are tried, the unsigned one
	// first because it may exceed int64_t. Negative numbers and floating-point ones such as 3.0
	// are refused.
	if (v.is_number_unsigned()) {
		*out = v.get<uint64_t>();
		return true;
	}
	if (v.is_number_integer() && v.get<int64_t>() >= 0) {
		*out = static_cast<uint64_t>(v.get<int64_t>());
		return true;
	}
	return false;
}

// The value of the enum field F whose name is NAME: exact first, then with
// case and punctuation aside. Returns 1 with *OUT set, 0 for no such name,
// -1 for a name that several values share.
int enum_by_name(const velk_field &f, const std::string &name, uint64_t *out)
{
	if (!f.name)
		return 0;
	// Names may have gaps, so the whole range is tried and a null name does not end the search: 0
	// to 255 for one octet, 0 to 65535 for wider fields.
	const uint64_t last = f.size >= 2 ? 0xffff : 0xff;
	const std::string key = name_key(name);
	int exact = 0, loose = 0;
	uint64_t exact_v = 0, loose_v = 0;
	for (uint64_t v = 0; v <= last; v++) {
		const char *n = f.name(static_cast<unsigned>(v));
		if (!n)
			continue;
		if (name == n) {
			if (!exact++)
				exact_v = v;
		} else if (name_key(n) == key) {
			if (!loose++)
				loose_v = v;
		}
	}
	// An exact match wins over any number of loose ones. With "A-B" at 3 and "a b" at 7, the name
	// "A-B" gives 3, while "ab" matches both loosely and gives -1.
	if (exact) {
		*out = exact_v;
		return exact == 1 ? 1 : -1;
	}
	*out = loose_v;
	return loose == 0 ? 0 : loose == 1 ? 1 : -1;
}

bool hex_value(const std::string &text, std::vector<uint8_t> &out)
{
	if (text.size() % 2)
		return false;
	out.clear();
	for (size_t i = 0; i < text.size(); i += 2) {
		const char *hi =
			std::strchr(hexdigits, std::tolower(static_cast<unsigned char>(text[i])));
		const char *lo = std::strchr(hexdigits,
		                             std::tolower(static_cast<unsigned char>(text[i + 1])));
		// strchr also finds the terminating zero of hexdigits, so a zero character in the text
		// would pass as a digit of value 16 without its own test.
		if (!text[i] || !text[i + 1] || !hi || !lo)
			return false;
		// For "3f" the positions are 3 and 15, which make 0x3f. An empty text never gets here and
		// yields no octets, which counts as success.
		out.push_back(static_cast<uint8_t>((hi - hexdigits) << 4 | (lo - hexdigits)));
	}
	return true;
}

bool read_fields(const velk_value_desc &d, const json &j, void *s, const std::string &path,
                 field_fault *fault);

bool read_field(const velk_field &f, const json &j, void *s, const std::string &key,
                field_fault *fault)
{
	const std::string name_key_ = std::string(f.key) + "_name";
	const auto it = j.find(f.key);
	if (f.kind == VELK_FIELD_ENUM) {
		const auto nit = j.find(name_key_);
		uint64_t v = 0;
		// An enum may come as its number, its name or both. The range is checked here, ahead of
		// the name lookup, which takes a narrower unsigned.
		if (it != j.end()) {
			if (!read_uint(*it, &v))
				return fail(fault, key, "expected a number");
			if (v > max_of(f.size))
				return fail(fault, key,
				            "out of range (at most " +
				                    std::to_string(max_of(f.size)) + ")");
		}
		if (nit != j.end()) {
			if (!nit->is_string())
				return fail(fault, key + "_name", "expected a string");
			uint64_t by_name = 0;
			const int r = enum_by_name(f, nit->get<std::string>(), &by_name);
			// Without a number the name must pick out exactly one value. With one, the name is
			// only compared with that number's own name, so a name shared by several values is
			// accepted there.
			if (it == j.end()) {
				if (r == 0)
					return fail(fault, key + "_name", "no value has this name");
				if (r < 0)
					return fail(
						fault, key + "_name",
						"several values have this name; give the number");
				v = by_name;
			} else if (name_key(name_of(f, v)) != name_key(nit->get<std::string>()))
				return fail(fault, key + "_name",
				            std::string("does not name ") + std::to_string(v) +
				                    " (" + name_of(f, v) + ")");
		} else if (it == j.end())
			return fail(fault, key, "missing");
		if (velk_field_set(s, &f, 0, v) < 0)
			return fail(fault, key,
			            "out of range (at most " + std::to_string(max_of(f.size)) +
			                    ")");
		return true;
	}
	if (it == j.end())
		return fail(fault, key, "missing");
	const json &v = *it;
	switch (f.kind) {
	case VELK_FIELD_UINT:
	case VELK_FIELD_HEX: {
		uint64_t n;
		if (!read_uint(v, &n))
			return fail(fault, key, "expected a number");
		if (velk_field_set(s, &f, 0, n) < 0)
			return fail(fault, key,
			            "out of range (at most " + std::to_string(max_of(f.size)) +
			                    ")");
		return true;
	}
	case VELK_FIELD_BOOL:
		if (!v.is_boolean())
			return fail(fault, key, "expected true or false");
		velk_field_set(s, &f, 0, v.get<bool>() ? 1 : 0);
		return true;
	case VELK_FIELD_DIGITS: {
		if (!v.is_string())
			return fail(fault, key, "expected a string of digits");
		const std::string &t = v.get_ref<const std::string &>();
		// One byte is kept for the terminator: a field of 16 takes at most 15 characters.
		if (t.size() >= f.size)
			return fail(fault, key,
			            "more than " + std::to_string(f.size - 1) + " digits");
		// digit_string stops at the first zero byte, so text behind an embedded one would be
		// stored but never shown.
		if (t.find('\0') != std::string::npos)
			return fail(fault, key, "expected a string of digits");
		std::memset(at(s, f.offset), 0, f.size);
		std::memcpy(at(s, f.offset), t.data(), t.size());
		return true;
	}
	case VELK_FIELD_BYTES: {
		std::vector<uint8_t> b;
		if (!v.is_string() || !hex_value(v.get<std::string>(), b))
			return fail(fault, key, "expected a string of hex digits, two per octet");
		// The length is tested before anything is copied, and the count is stored along with it. A
		// count field too narrow for the length fails with the same message.
		if (b.size() > f.size || velk_field_set(s, &f, 1, b.size()) < 0)
			return fail(fault, key,
			            "longer than " + std::to_string(f.size) + " octets");
		// Clears the whole array, so the octets past the new count do not keep what the struct
		// held before.
		std::memset(at(s, f.offset), 0, f.size);
		if (!b.empty())
			std::memcpy(at(s, f.offset), b.data(), b.size());
		return true;
	}
	case VELK_FIELD_IPADDR: {
		if (!v.is_string())
			return fail(fault, key, "expected an IPv4 or IPv6 address");
		unsigned char a[16] = {};
		const std::string &t = v.get_ref<const std::string &>();
		size_t n;
		if (inet_pton(AF_INET, t.c_str(), a) == 1)
			n = 4;
		else if (inet_pton(AF_INET6, t.c_str(), a) == 1)
			n = 16;
		else
			return fail(fault, key, "expected an IPv4 or IPv6 address");
		// The count, 4 or 16, is what later tells address() which family the octets belong to, so
		// it has to be stored with them.
		if (f.size < n || velk_field_set(s, &f, 1, n) < 0)
			return fail(fault, key, "no room for the address");
		std::memset(at(s, f.offset), 0, f.size);
		std::memcpy(at(s, f.offset), a, n);
		return true;
	}
	case VELK_FIELD_STRUCT:
		if (!f.sub)
			return fail(fault, key, "not described");
		// The key grows into the path of the nested fields, so a fault inside is reported as
		// "outer.inner".
		return read_fields(*f.sub, v, at(s, f.offset), key + ".", fault);
	case VELK_FIELD_LIST: {
		if (!v.is_array())
			return fail(fault, key, "expected an array");
		if (v.size() > f.max)
			return fail(fault, key, "more than " + std::to_string(f.max) + " entries");
		if (!f.sub || velk_field_set(s, &f, 1, v.size()) < 0)
			return fail(fault, key, "more entries than the count holds");
		// The count is already set here, so an entry that fails leaves the struct with the full
		// count and only part of its entries read. Faults name the entry, as in "cells[1].lac".
		for (size_t i = 0; i < v.size(); i++)
			if (!read_fields(*f.sub, v[i], at(s, f.offset + i * f.elem_size),
			                 key + "[" + std::to_string(i) + "].", fault))
				return false;
		return true;
	}
	default:
		return fail(fault, key, "a field of an unknown kind");
	}
}

bool read_fields(const velk_value_desc &d, const json &j, void *s, const std::string &path,
                 field_fault *fault)
{
	// PATH ends in a dot when it is not empty. The dot is cut off so that the fault names the
	// object itself: "cells[1]." becomes "cells[1]".
	if (!j.is_object())
		return fail(fault, path.empty() ? "" : path.substr(0, path.size() - 1),
		            "expected an object");
	// Goes in the description's order, not that of the JSON, since each field stored can change
	// whether a later one applies. A field that does not apply is skipped and keeps what S held.
	for (size_t i = 0; i < d.field_count; i++) {
		const velk_field &f = d.fields[i];
		if (applies(f, s) && !read_field(f, j, s, path + f.key, fault))
			return false;
	}
	// Every key must be a field that applies to the value read.
	for (auto it = j.begin(); it != j.end(); ++it) {
		// Runs after all fields are stored, so applies() judges the finished value. The first loop
		// looks up only the keys it wants and would pass over a misspelt or unsuitable one in
		// silence.
		const std::string &k = it.key();
		const velk_field *match = nullptr;
		for (size_t i = 0; i < d.field_count && !match; i++) {
			const velk_field &f = d.fields[i];
			if (k == f.key ||
			    (f.kind == VELK_FIELD_ENUM && k == std::string(f.key) + "_name"))
				match = &f;
		}
		if (!match)
			return fail(fault, path + k, "no such field");
		if (!applies(*match, s))
			return fail(fault, path + k, "does not apply to this value");
	}
	return true;
}

} // namespace

void *value_buffer::zeroed(size_t size)
{
	// Rounds up to whole units of the strictest alignment, so any struct may be placed at the
	// start: with units of 16 bytes, a size of 20 takes two.
	const size_t n = (size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
	// The store grows but never shrinks, and holds at least one unit so that the pointer returned
	// is not null even for size 0. A later call overwrites or moves the earlier struct, so its
	// pointer must no longer be used.
	if (store_.size() < n || store_.empty())
		store_.resize(n ? n : 1);
	std::memset(static_cast<void *>(store_.data()), 0, n * sizeof(std::max_align_t));
	return store_.data();
}

int decode_value(const velk_value_desc &d, const uint8_t *val, size_t len, value_buffer &buf,
                 const void **out)
{
	void *s = buf.zeroed(d.size);
	static const uint8_t none = 0;
	// A null VAL is swapped for the address of a static octet, so the decoder always gets a
	// pointer it can form. LEN is passed unchanged and must then be 0.
	const int rc = d.dec(s, val ? val : &none, len);
	// On an error *OUT is left as it was. On success it points into BUF, so it lasts only until
	// BUF is used again or destroyed.
	if (rc < 0)
		return rc;
	*out = s;
	return 0;
}

void fields_human(const velk_value_desc &d, const void *s, size_t indent, std::string &out)
{
	for (size_t i = 0; i < d.field_count; i++)
		if (applies(d.fields[i], s))
			human_field(d.fields[i], s, indent, out);
}

ojson fields_json(const velk_value_desc &d, const void *s)
{
	// The ordered object keeps the keys in the order of the description, with the name of an enum
	// right behind its number.
	ojson o = ojson::object();
	for (size_t i = 0; i < d.field_count; i++) {
		const velk_field &f = d.fields[i];
		if (!applies(f, s))
			continue;
		o[f.key] = json_field(f, s);
		if (f.kind == VELK_FIELD_ENUM)
			o[std::string(f.key) + "_name"] = name_of(f, velk_field_get(s, &f, 0));
	}
	return o;
}

bool fields_read(const velk_value_desc &d, const nlohmann::json &j, void *s, field_fault *fault)
{
	// S must hold defined contents, such as zeros, because the SHOWN functions may look at fields
	// not read yet. When this returns false, S may already be partly written.
	return read_fields(d, j, s, "", fault);
}

} // namespace velk_decode
