// SPDX-License-Identifier: Apache-2.0
// velk-encode: records to messages, through the protocols' message encoders
// and value descriptions.

#include "tools/encode/encode.h"

#include <cstdio>
#include <cstring>

#include "codec/msg.h"
#include "core/msgb.h"
#include "gsm/gsm0808.h"
#include "gsm/gsm0818.h"
#include "gsm/gsm0858.h"
#include "tools/decode/fields.h"
#include "tools/decode/protocols.h"

namespace velk_encode {

namespace {

using json = nlohmann::json;

// How a protocol's message is written: the message definitions, where the
// type octet sits in the header, how long the header is for a type, and
// the encoder (HEADER is the record's header octets).
struct writer {
	const char *proto;
	const char *form; // "message" or the header option
	const tlv_msg_def *(*msg_def)(uint8_t type);
	size_t type_at;
	size_t (*header_len)(uint8_t type);
	int (*encode)(msgb *mb, tlv_msg *m, const std::vector<uint8_t> &header);
};

size_t one(uint8_t)
{
	return 1;
}
size_t two(uint8_t)
{
	return 2;
}
size_t three(uint8_t)
{
	return 3;
}

int bssmap_encode(msgb *mb, tlv_msg *m, const std::vector<uint8_t> &)
{
	return gsm0808_msg_encode(mb, m);
}

int bssap_encode(msgb *mb, tlv_msg *m, const std::vector<uint8_t> &)
{
	return gsm0808_bssap_encode(mb, m);
}

int rsl_encode(msgb *mb, tlv_msg *m, const std::vector<uint8_t> &header)
{
	return gsm0858_msg_encode(mb, m, header[0]);
}

int bssgp_encode(msgb *mb, tlv_msg *m, const std::vector<uint8_t> &header)
{
	// The fixed fields of a UNITDATA PDU are read from the header.
	m->data = header.data();
	m->len = header.size();
	return gsm0818_msg_encode(mb, m);
}

constexpr writer writers[] = {
	{"bssmap", "message", gsm0808_msg_def, 0, one, bssmap_encode},
	{"bssmap", "bssap", gsm0808_msg_def, 2, three, bssap_encode},
	{"rsl", "message", gsm0858_msg_def, 1, two, rsl_encode},
	{"bssgp", "message", gsm0818_msg_def, 0, gsm0818_msg_ies_offset, bssgp_encode},
};

bool fail(fault *f, std::string key, std::string why, bool input = false)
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
	for (size_t i = 0; i < text.size(); i += 2) {
		const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
		if (hi < 0 || lo < 0)
			return false;
		out.push_back(static_cast<uint8_t>(hi << 4 | lo));
	}
	return true;
}

// The string under KEY of J as hex octets; a fault when it is missing or
// not hex.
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

// An element of the record: its tag and value octets.
struct item {
	uint8_t iei;
	std::vector<uint8_t> value;
};

// The value octets of element J (number I of the record) of protocol P.
bool element_value(const velk_decode::protocol &p, const json &j, size_t i, item &out, fault *f)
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

	const auto fields = j.find("fields");
	if (fields == j.end() || fields->is_null())
		return hex_key(j, "value", path, out.value, f);

	const velk_value_desc *d = p.value_desc ? p.value_desc(out.iei) : nullptr;
	if (!d || !d->enc)
		return fail(f, path + "fields",
		            std::string(p.ie_name(out.iei)) + " (" + hex2(out.iei) +
		                    ") has no value coding: give its value in hex under \"value\"");
	velk_decode::value_buffer buf;
	void *s = buf.zeroed(d->size);
	velk_decode::field_fault ff;
	if (!velk_decode::fields_read(*d, *fields, s, &ff))
		return fail(f, path + "fields" + (ff.key.empty() ? "" : "." + ff.key), ff.why);
	const int n = d->enc(nullptr, 0, s);
	if (n < 0)
		return fail(f, path + "fields", velk_value_strerror(n));
	out.value.assign(static_cast<size_t>(n), 0);
	const int w = d->enc(out.value.data(), out.value.size(), s);
	if (w != n)
		return fail(f, path + "fields",
		            velk_value_strerror(w < 0 ? w : VELK_VALUE_ERR_INVALID));
	return true;
}

// Appends the octets of MB as the result.
void take(msgb *mb, std::vector<uint8_t> &out)
{
	out.assign(msgb_data(mb), msgb_data(mb) + msgb_length(mb));
}

struct msgb_owner {
	msgb *mb;
	~msgb_owner()
	{
		msgb_free(mb);
	}
};

// The message of writer W with header HEADER and elements ITEMS, checked
// against its definition.
bool encode_message(const velk_decode::protocol &p, const writer &w,
                    const std::vector<uint8_t> &header, const std::vector<item> &items, msgb *mb,
                    fault *f)
{
	if (header.size() <= w.type_at)
		return fail(f, "header", "too short for the message type", true);
	const uint8_t type = header[w.type_at];
	if (header.size() != w.header_len(type))
		return fail(f, "header",
		            std::string("a ") + p.msg_name(type) + " has a header of " +
		                    std::to_string(w.header_len(type)) + " octets");
	const tlv_msg_def *md = w.msg_def(type);
	if (!md)
		return fail(f, "header", "no message type " + hex2(type) + " in " + p.name);

	static const uint8_t none = 0;
	auto m = std::make_unique<tlv_msg>();
	std::memset(static_cast<void *>(m.get()), 0, sizeof(*m));
	m->type = type;
	m->def = md;
	const tlv_def *def = p.tlvdef();
	for (size_t i = 0; i < items.size(); i++) {
		const item &it = items[i];
		const std::string key = "elements[" + std::to_string(i) + "]";
		if (def->entry[it.iei].type == TLV_TYPE_NONE)
			return fail(f, key,
			            hex2(it.iei) + " is no element of " + std::string(p.name) +
			                    ": it cannot be written");
		if (tlv_encoded_len(def, it.iei, it.value.size()) < 0)
			return fail(f, key,
			            std::string(p.ie_name(it.iei)) + " (" + hex2(it.iei) +
			                    "): its layout cannot carry a value of " +
			                    std::to_string(it.value.size()) + " octets");
		const uint8_t *val = it.value.empty() ? &none : it.value.data();
		tlv_p_entry &slot = m->ies.lv[it.iei];
		if (!slot.val) {
			slot.len = static_cast<uint16_t>(it.value.size());
			slot.val = val;
		} else if (m->repeat_count < TLV_MSG_MAX_REPEATS) {
			m->repeat[m->repeat_count++] = {
				it.iei, static_cast<uint16_t>(it.value.size()), val, 0};
		} else
			return fail(f, key, "more repeated elements than a message holds");
		m->ie_count++;
	}

	tlv_msg_report rep;
	tlv_msg_check(m.get(), &rep);
	if (rep.missing_count)
		return fail(f, "elements",
		            std::string(md->name) + " lacks its mandatory " +
		                    p.ie_name(rep.missing[0]) + " (" + hex2(rep.missing[0]) + ")");
	if (rep.unexpected_count) {
		// The element at fault: the occurrence of the tag beyond those
		// the definition carries, the last one given.
		const uint8_t tag = rep.unexpected[0].iei;
		size_t at = 0;
		for (size_t i = 0; i < items.size(); i++)
			if (items[i].iei == tag)
				at = i;
		return fail(f, "elements[" + std::to_string(at) + "]",
		            std::string(md->name) + " does not carry " + p.ie_name(tag) + " (" +
		                    hex2(tag) + ") there");
	}
	const int rc = w.encode(mb, m.get(), header);
	if (rc < 0)
		return fail(f, "",
		            std::string("cannot encode the message: ") + velk_tlvp_strerror(rc));
	return true;
}

} // namespace

bool encode_record(const json &j, std::vector<uint8_t> &out, fault *f)
{
	fault scratch;
	if (!f)
		f = &scratch;
	if (!j.is_object())
		return fail(f, "", "expected a JSON object, as velk-decode --json writes", true);
	const auto proto = j.find("proto");
	if (proto == j.end() || !proto->is_string())
		return fail(f, "proto", "missing", true);
	const velk_decode::protocol *p = velk_decode::find_protocol(proto->get<std::string>());
	if (!p)
		return fail(f, "proto", "no such protocol", true);
	const auto form_it = j.find("form");
	if (form_it == j.end() || !form_it->is_string())
		return fail(f, "form", "missing", true);
	const std::string form = form_it->get<std::string>();
	const writer *w = nullptr;
	for (const writer &c : writers)
		if (form == c.form && std::strcmp(p->name, c.proto) == 0)
			w = &c;
	if (!w && form != "ies")
		return fail(f, "form", "not a form of " + std::string(p->name), true);

	const auto els = j.find("elements");
	if (els == j.end() || !els->is_array())
		return fail(f, "elements", "expected an array", true);
	const auto error = j.find("error");
	if (error != j.end() && !error->is_null())
		return fail(f, "error", "the message did not decode; it cannot be built again");

	std::vector<item> items(els->size());
	for (size_t i = 0; i < els->size(); i++)
		if (!element_value(*p, (*els)[i], i, items[i], f))
			return false;

	size_t room = 16;
	for (const item &it : items)
		room += it.value.size() + 4;
	msgb_owner mb{msgb_alloc(room, "velk-encode")};
	if (!mb.mb)
		return fail(f, "", "out of memory");

	if (!w) {
		// A bare run, in the order given.
		for (size_t i = 0; i < items.size(); i++) {
			const item &it = items[i];
			const int rc = tlv_encode_one(mb.mb, p->tlvdef(), it.iei, it.value.size(),
			                              it.value.data());
			if (rc < 0)
				return fail(f, "elements[" + std::to_string(i) + "]",
				            std::string(p->ie_name(it.iei)) + " (" + hex2(it.iei) +
				                    "): " + velk_tlvp_strerror(rc));
		}
		take(mb.mb, out);
		return true;
	}
	std::vector<uint8_t> header;
	if (!hex_key(j, "header", "", header, f))
		return false;
	if (!encode_message(*p, *w, header, items, mb.mb, f))
		return false;
	take(mb.mb, out);
	return true;
}

void session::line(std::string_view source, uint64_t line, std::string_view text)
{
	if (text.find_first_not_of(" \t\r") == std::string_view::npos)
		return;
	fault f;
	bool ok = false;
	json j = json::parse(text.begin(), text.end(), nullptr, false);
	if (j.is_discarded()) {
		f.input = true;
		f.why = "not JSON";
	} else
		ok = encode_record(j, bytes_, &f);
	if (ok) {
		static constexpr char digits[] = "0123456789abcdef";
		for (const uint8_t b : bytes_) {
			out += digits[b >> 4];
			out += digits[b & 15];
		}
		out += '\n';
		drain();
		return;
	}
	(f.input ? input_fault_ : failed_) = true;
	err += "velk-encode: ";
	err.append(source);
	err += ':';
	err += std::to_string(line);
	err += ": ";
	if (!f.key.empty()) {
		err += f.key;
		err += ": ";
	}
	err += f.why;
	err += "; not encoded\n";
	drain();
}

void session::lines(velk_decode::line_reader &reader, std::string_view name)
{
	std::string_view text;
	for (;;) {
		switch (reader.next(text)) {
		case velk_decode::line_status::line:
			line(name, reader.line_number(), text);
			break;
		case velk_decode::line_status::too_long:
			input_fault_ = true;
			err += "velk-encode: " + std::string(name) + ":" +
			       std::to_string(reader.line_number()) + ": line too long; skipped\n";
			drain();
			break;
		case velk_decode::line_status::read_error:
			input_error(std::string(name) + ": read error after line " +
			            std::to_string(reader.line_number()));
			return;
		case velk_decode::line_status::end:
			return;
		}
	}
}

void session::input_error(std::string_view text)
{
	input_fault_ = true;
	err += "velk-encode: ";
	err.append(text);
	err += '\n';
	drain();
}

int session::status() const
{
	if (input_fault_)
		return exit_input;
	return failed_ ? exit_failed : exit_ok;
}

void session::flush()
{
	if (sink_ && (!out.empty() || !err.empty())) {
		sink_(out, err);
		out.clear();
		err.clear();
	}
}

void session::drain()
{
	if (!err.empty() || out.size() >= 64 * 1024)
		flush();
}

} // namespace velk_encode
