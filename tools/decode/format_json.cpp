// SPDX-License-Identifier: Apache-2.0
// The JSON Lines output of velk-decode, built with nlohmann-json. Keys keep
// the order they are added in (ordered_json), so each line reads the same
// way every time.

#include "tools/decode/format.h"

#include <nlohmann/json.hpp>

#include "tools/decode/fields.h"

namespace velk_decode {

namespace {

using json = nlohmann::ordered_json;

std::string hex(const uint8_t *p, size_t n)
{
	static constexpr char digits[] = "0123456789abcdef";
	std::string s(2 * n, '0');
	for (size_t i = 0; i < n; i++) {
		s[2 * i] = digits[p[i] >> 4];
		s[2 * i + 1] = digits[p[i] & 15];
	}
	return s;
}

// Objects are built key by key, each key appended behind the others without
// the search for an equal key that emplace makes (the keys of each object
// here are distinct by construction), and without nlohmann's initializer
// lists, which copy every value once more: 100,000 messages of
// bench_decode as JSON took 1.50 s with initializer lists, 0.72 s built this
// way (g++ 12, -O2, one core, medians of 5; most of what is left is
// nlohmann's value tree and serializer).
json object(size_t keys)
{
	json o(json::value_t::object);
	o.get_ref<json::object_t &>().reserve(keys);
	return o;
}

template <typename V> void put(json &o, const char *key, V &&value)
{
	o.get_ref<json::object_t &>().emplace_back(key, json(std::forward<V>(value)));
}

// [{iei, name, offset}] for the places of a report list; with LENGTHS also
// the value's length and the bounds of the listing the element fills
// (min_len, max_len; 0 where the listing gives none).
json places(const decoded &d, const tlv_msg_place *list, unsigned count, bool lengths)
{
	json a = json::array();
	for (unsigned i = 0; i < listed(count); i++) {
		json p = object(lengths ? 6 : 3);
		put(p, "iei", list[i].iei);
		put(p, "name", d.ie_name(list[i].iei));
		put(p, "offset", list[i].offset);
		if (lengths) {
			const element *e = d.element_at(list[i].offset);
			const tlv_msg_ie *l = e ? e->listing : nullptr;
			put(p, "length", list[i].len);
			put(p, "min_len", l ? l->min_len : 0);
			put(p, "max_len", l ? l->max_len : 0);
		}
		a.push_back(std::move(p));
	}
	return a;
}

json check_object(const decoded &d)
{
	const tlv_msg_report &r = d.report;
	json missing = json::array();
	for (unsigned i = 0; i < listed(r.missing_count); i++) {
		json m = object(2);
		put(m, "iei", r.missing[i]);
		put(m, "name", d.ie_name(r.missing[i]));
		missing.push_back(std::move(m));
	}
	json c = object(11);
	put(c, "result", check_result_name(r.result));
	put(c, "missing", std::move(missing));
	put(c, "missing_count", r.missing_count);
	put(c, "unexpected", places(d, r.unexpected, r.unexpected_count, false));
	put(c, "unexpected_count", r.unexpected_count);
	put(c, "repeated", places(d, r.repeated, r.repeated_count, false));
	put(c, "repeated_count", r.repeated_count);
	put(c, "bad_length", places(d, r.bad_length, r.bad_length_count, true));
	put(c, "bad_length_count", r.bad_length_count);
	put(c, "misplaced", places(d, r.misplaced, r.misplaced_count, false));
	put(c, "misplaced_count", r.misplaced_count);
	return c;
}

json error_object(const decoded &d)
{
	json e = object(5);
	put(e, "offset", d.err_offset);
	put(e, "tag", d.err_in_header ? json(nullptr) : json(d.err_tag));
	put(e, "name", d.err_name());
	put(e, "code", d.rc);
	if (d.note.empty())
		put(e, "text", velk_tlvp_strerror(d.rc));
	else
		put(e, "text", std::string(velk_tlvp_strerror(d.rc)) + ": " + d.note);
	return e;
}

// Appends J and a '\n'. A file name from the command line need not be
// UTF-8: bytes that are not are replaced rather than failing the line.
void dump(const json &j, std::string &out)
{
	out += j.dump(-1, ' ', false, json::error_handler_t::replace);
	out += '\n';
}

} // namespace

namespace {

json message_object(const decoded &d, const origin *where);

// An element (or a header field coded as one) with its fields.
json element_object(const decoded &d, const element &e)
{
	json o = object(10);
	put(o, "offset", e.offset);
	put(o, "iei", e.iei);
	put(o, "name", d.ie_name(e.iei));
	put(o, "role", e.listing && e.listing->role ? json(e.listing->role) : json(nullptr));
	put(o, "layout", tlv_kind_name(e.kind));
	put(o, "length", e.len);
	put(o, "value", hex(e.val, e.len));
	put(o, "unexpected", e.unexpected);
	if (e.desc && e.value_rc == 0)
		put(o, "fields", fields_json(*e.desc, d.value(e)));
	else
		put(o, "fields", nullptr);
	if (e.desc && e.value_rc < 0) {
		json err = object(2);
		put(err, "code", e.value_rc);
		put(err, "text", velk_value_strerror(e.value_rc));
		put(o, "fields_error", std::move(err));
	} else
		put(o, "fields_error", nullptr);
	if (e.l3 >= 0)
		put(o, "l3", message_object(d.inner[static_cast<size_t>(e.l3)], nullptr));
	return o;
}

} // namespace

void format_json(const decoded &d, const origin &where, std::string &out)
{
	json j = message_object(d, &where);
	dump(j, out);
}

namespace {

// The keys of a message (WHERE null: without source and line, for the
// layer-3 message inside an element).
json message_object(const decoded &d, const origin *where)
{
	json j = object(12);
	if (where) {
		put(j, "source", where->argument ? std::string_view("argument") : where->source);
		put(j, "line", where->line);
	}
	put(j, "proto", d.proto->name);
	put(j, "form", form_name(*d.proto, d.form));
	put(j, "length", d.len);
	if (d.l2_octet >= 0) {
		// Only a message read behind an L2 pseudo length has the key.
		json l2 = object(4);
		put(l2, "length", d.l2_length());
		put(l2, "octet", d.l2_octet);
		put(l2, "expected", d.l2_expected >= 0 ? json(d.l2_expected) : json(nullptr));
		put(l2, "ok", d.l2_ok());
		put(j, "l2_pseudo_length", std::move(l2));
	}
	if (d.have_type) {
		put(j, "header", hex(d.data, d.ies_offset));
		put(j, "type", d.type);
		put(j, "name", d.type_name());
	} else {
		put(j, "header", nullptr);
		put(j, "type", nullptr);
		put(j, "name", nullptr);
	}
	json hfs = json::array();
	for (const element &e : d.header_fields)
		hfs.push_back(element_object(d, e));
	put(j, "header_fields", std::move(hfs));
	json els = json::array();
	els.get_ref<json::array_t &>().reserve(d.elements.size());
	for (const element &e : d.elements)
		els.push_back(element_object(d, e));
	put(j, "elements", std::move(els));
	put(j, "check", d.checked ? check_object(d) : json(nullptr));
	put(j, "error", d.rc < 0 ? error_object(d) : json(nullptr));
	put(j, "ok", d.ok());
	return j;
}

} // namespace

void format_json_input(const protocol &p, input_form form, const origin &where, size_t column,
                       std::string_view text, std::string &out)
{
	json e = object(3);
	put(e, "line", where.line);
	put(e, "column", column ? json(column) : json(nullptr));
	put(e, "text", text);
	json j = object(12);
	put(j, "source", where.argument ? std::string_view("argument") : where.source);
	put(j, "line", where.line);
	put(j, "proto", p.name);
	put(j, "form", form_name(p, form));
	put(j, "length", nullptr);
	put(j, "header", nullptr);
	put(j, "type", nullptr);
	put(j, "name", nullptr);
	put(j, "header_fields", json::array());
	put(j, "elements", json::array());
	put(j, "check", nullptr);
	put(j, "error", std::move(e));
	put(j, "ok", false);
	dump(j, out);
}

} // namespace velk_decode
