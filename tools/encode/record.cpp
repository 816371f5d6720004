// SPDX-License-Identifier: Apache-2.0
// velk-encode's shared parts: faults, hex keys, one element of a record.

#include "tools/encode/record.h"

#include <cstdio>

#include "tools/decode/fields.h"

namespace velk_encode::detail {

using json = nlohmann::json;

bool fail(fault *f, std::string key, std::string why, bool input)
{
	f->key = std::move(key);
	f->why = std::move(why);
	f->input = input;
	return false;
}

std::string hex2(unsigned v)
{
	char buf[8];
	std::snprintf(buf, sizeof(buf), "0x%02x", v & 0xff);
	return buf;
}

namespace {

bool from_hex(const std::string &text, std::vector<uint8_t> &out)
{
	auto nibble = [](char c) -> int {
		if (c >= '0' && c <= '9')
			return c - '0';
		if (c >= 'a' && c <= 'f')
			return c - 'a' + 10;
		if (c >= 'A' && c <= 'F')
			return c - 'A' + 10;
		return -1;
	};
	if (text.size() % 2)
		return false;
	out.clear();
	out.reserve(text.size() / 2);
	for (size_t i = 0; i < text.size(); i += 2) {
		const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
		if (hi < 0 || lo < 0)
			return false;
		out.push_back(static_cast<uint8_t>(hi << 4 | lo));
	}
	return true;
}

// The value octets of the fields object FIELDS of element IEI (key PATH).
bool from_fields(const element_rules &rules, uint8_t iei, const json &fields,
                 const std::string &path, std::vector<uint8_t> &out, fault *f)
{
	const velk_value_desc *d = rules.desc(rules.ctx, iei);
	if (!d || !d->enc)
		return fail(f, path,
		            std::string(rules.name(rules.ctx, iei)) + " (" + hex2(iei) +
		                    ") has no value coding: give its value in hex under \"value\"");
	velk_decode::value_buffer buf;
	void *s = buf.zeroed(d->size);
	velk_decode::field_fault ff;
	if (!velk_decode::fields_read(*d, fields, s, &ff))
		return fail(f, path + (ff.key.empty() ? "" : "." + ff.key), ff.why);
	const int n = d->enc(nullptr, 0, s);
	if (n < 0)
		return fail(f, path, velk_value_strerror(n));
	out.assign(static_cast<size_t>(n), 0);
	const int w = d->enc(out.data(), out.size(), s);
	if (w != n)
		return fail(f, path, velk_value_strerror(w < 0 ? w : VELK_VALUE_ERR_INVALID));
	return true;
}

// Whether the "l3" object L of an element holds a message to write: one
// that decoded, of a type defined here. One that did not (cut, or of a
// protocol or type without a definition) shows too little to be built
// again, and the element is written from its value.
bool l3_writable(const json &l)
{
	if (!l.is_object())
		return false;
	const auto error = l.find("error");
	if (error != l.end() && !error->is_null())
		return false;
	const auto check = l.find("check");
	if (check == l.end() || !check->is_object())
		return false;
	const auto result = check->find("result");
	return result == check->end() || *result != "unknown type";
}

// The value octets of element IEI from its layer-3 message L (key PATH),
// carried as HOW says.
bool from_l3(const json &l, velk_decode::l3_carriage how, const std::string &path,
             std::vector<uint8_t> &out, fault *f)
{
	const auto proto = l.find("proto");
	const auto form = l.find("form");
	if (proto == l.end() || *proto != "dtap" || form == l.end() || *form != "message")
		return fail(f, path,
		            "expected a DTAP message (\"proto\": \"dtap\", \"form\": "
		            "\"message\")",
		            true);
	std::vector<uint8_t> msg;
	size_t rest = 0;
	if (!encode_dtap(l, false, msg, &rest, f)) {
		f->key = path + (f->key.empty() ? "" : "." + f->key);
		return false;
	}
	if (how != velk_decode::l3_carriage::pseudo_length) {
		out = std::move(msg);
		return true;
	}
	// The L2 pseudo length counts the octets of the message but for its
	// rest octets, in bits 8..3 of its octet; bits 2..1 are 01.
	const size_t counted = msg.size() - rest;
	if (counted > 63)
		return fail(f, path,
		            std::to_string(counted) +
		                    " octets before the rest octets: more than an L2 pseudo length "
		                    "counts (63)");
	out.clear();
	out.reserve(msg.size() + 1);
	out.push_back(static_cast<uint8_t>(counted << 2 | 1));
	out.insert(out.end(), msg.begin(), msg.end());
	return true;
}

} // namespace

bool hex_key(const json &j, const char *key, const std::string &path, std::vector<uint8_t> &out,
             fault *f)
{
	const auto it = j.find(key);
	if (it == j.end())
		return fail(f, path + key, "missing", true);
	if (!it->is_string() || !from_hex(it->get<std::string>(), out))
		return fail(f, path + key, "expected a string of hex digits, two per octet", true);
	return true;
}

bool read_element(const json &j, size_t i, const element_rules &rules, item &out, fault *f)
{
	const std::string path = "elements[" + std::to_string(i) + "].";
	if (!j.is_object())
		return fail(f, path.substr(0, path.size() - 1), "expected an object", true);
	const auto iei = j.find("iei");
	if (iei == j.end())
		return fail(f, path + "iei", "missing", true);
	if (!iei->is_number_unsigned() || iei->get<uint64_t>() > 255)
		return fail(f, path + "iei", "expected a tag from 0 to 255", true);
	out.iei = static_cast<uint8_t>(iei->get<unsigned>());
	out.from_fields = false;

	const velk_decode::l3_carriage how =
		rules.l3 ? rules.l3(rules.ctx, out.iei) : velk_decode::l3_carriage::none;
	const auto l3 = j.find("l3");
	if (how != velk_decode::l3_carriage::none && l3 != j.end() && l3_writable(*l3))
		return from_l3(*l3, how, path + "l3", out.value, f);

	const auto fields = j.find("fields");
	if (fields == j.end() || fields->is_null())
		return hex_key(j, "value", path, out.value, f);
	out.from_fields = true;
	return from_fields(rules, out.iei, *fields, path + "fields", out.value, f);
}

bool file_and_check(tlv_msg &m, const std::vector<item> &items, const element_rules &rules,
                    fault *f)
{
	static const uint8_t none = 0;
	for (size_t i = 0; i < items.size(); i++) {
		const item &it = items[i];
		if (it.value.size() > 0xffff)
			return fail(f, "elements[" + std::to_string(i) + "]",
			            std::string(rules.name(rules.ctx, it.iei)) + " (" +
			                    hex2(it.iei) + "): a value of " +
			                    std::to_string(it.value.size()) +
			                    " octets, more than an element holds");
		const uint8_t *val = it.value.empty() ? &none : it.value.data();
		const auto len = static_cast<uint16_t>(it.value.size());
		tlv_p_entry &slot = m.ies.lv[it.iei];
		if (!slot.val) {
			slot.len = len;
			slot.val = val;
		} else if (m.repeat_count < TLV_MSG_MAX_REPEATS) {
			m.repeat[m.repeat_count++] = {it.iei, len, val, 0};
		} else
			return fail(f, "elements[" + std::to_string(i) + "]",
			            "more repeated elements than a message holds");
		m.ie_count++;
	}

	tlv_msg_report rep;
	tlv_msg_check(&m, &rep);
	if (rep.missing_count)
		return fail(f, "elements",
		            std::string(m.def->name) + " lacks its mandatory " +
		                    rules.name(rules.ctx, rep.missing[0]) + " (" +
		                    hex2(rep.missing[0]) + ")");
	if (rep.unexpected_count) {
		// The element at fault: the occurrence of the tag beyond those
		// the definition carries, the last one given.
		const uint8_t tag = rep.unexpected[0].iei;
		size_t at = 0;
		for (size_t i = 0; i < items.size(); i++)
			if (items[i].iei == tag)
				at = i;
		return fail(f, "elements[" + std::to_string(at) + "]",
		            std::string(m.def->name) + " does not carry " +
		                    rules.name(rules.ctx, tag) + " (" + hex2(tag) + ") there");
	}
	return true;
}

} // namespace velk_encode::detail
