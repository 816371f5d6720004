// SPDX-License-Identifier: Apache-2.0
// The JSON Lines output of velk-decode, built with nlohmann-json. Keys keep
// the order they are added in (ordered_json), so each line reads the same
// way every time.

#include "tools/decode/format.h"

#include <nlohmann/json.hpp>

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

json check_object(const decoded &d)
{
	const tlv_msg_report &r = d.report;
	json missing = json::array();
	const unsigned nm =
		r.missing_count < TLV_MSG_REPORT_MAX ? r.missing_count : TLV_MSG_REPORT_MAX;
	for (unsigned i = 0; i < nm; i++)
		missing.push_back(
			{{"iei", r.missing[i]}, {"name", d.proto->ie_name(r.missing[i])}});
	json unexpected = json::array();
	const unsigned nu =
		r.unexpected_count < TLV_MSG_REPORT_MAX ? r.unexpected_count : TLV_MSG_REPORT_MAX;
	for (unsigned i = 0; i < nu; i++)
		unexpected.push_back({{"iei", r.unexpected[i].iei},
		                      {"name", d.proto->ie_name(r.unexpected[i].iei)},
		                      {"offset", r.unexpected[i].offset}});
	return {
		{"result", check_result_name(r.result)},  {"missing", std::move(missing)},
		{"missing_count", r.missing_count},       {"unexpected", std::move(unexpected)},
		{"unexpected_count", r.unexpected_count},
	};
}

} // namespace

void format_json(const decoded &d, const origin &where, std::string &out)
{
	json j;
	j["source"] = where.argument ? std::string_view("argument") : where.source;
	j["line"] = where.line;
	j["proto"] = d.proto->name;
	j["form"] = form_name(d);
	j["length"] = d.len;
	if (d.have_type) {
		j["header"] = hex(d.data, d.ies_offset);
		j["type"] = d.type;
		j["name"] = d.proto->msg_name(d.type);
	} else {
		j["header"] = nullptr;
		j["type"] = nullptr;
		j["name"] = nullptr;
	}
	json els = json::array();
	for (const element &e : d.elements)
		els.push_back({
			{"offset", e.offset},
			{"iei", e.iei},
			{"name", d.proto->ie_name(e.iei)},
			{"layout", tlv_kind_name(e.kind)},
			{"length", e.len},
			{"value", hex(e.val, e.len)},
			{"unexpected", e.unexpected},
		});
	j["elements"] = std::move(els);
	j["check"] = d.checked ? check_object(d) : json(nullptr);
	if (d.rc < 0)
		j["error"] = {
			{"offset", d.err_offset},
			{"tag", d.err_in_header ? json(nullptr) : json(d.err_tag)},
			{"name", d.err_name()},
			{"code", d.rc},
			{"text", velk_tlvp_strerror(d.rc)},
		};
	else
		j["error"] = nullptr;
	j["ok"] = d.ok();
	// A file name from the command line need not be UTF-8: bytes that are
	// not are replaced rather than failing the line.
	out += j.dump(-1, ' ', false, json::error_handler_t::replace);
	out += '\n';
}

} // namespace velk_decode
