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
#include "tools/decode/protocols.h"
#include "tools/encode/record.h"

namespace velk_encode {

using namespace detail;

namespace {

using json = nlohmann::json;

// How a protocol's message is written: the message definitions, where the
// type octet sits in the header, how long the header is for a type, and
// the encoder (HEADER is the record's header octets).
struct writer {
	const char *proto;
	const char *form; // "message" or the header option
	const tlv_msg_def *(*msg_def)(uint8_t type);
	// Index into the record's header; encode_message needs the header to be longer than this
	// before it reads the type.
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
	// M borrows the header's octets rather than copying them, so the vector has to live until the
	// encoder returns.
	m->len = header.size();
	return gsm0818_msg_encode(mb, m);
}

// Looked up by protocol and form together. With "bssap" the type is the third octet, so type_at is
// 2 and the header has 3 octets; bssap_encode passes on none of them but the type, through M. DTAP
// has no row, since encode_record hands its messages to encode_dtap.
constexpr writer writers[] = {
	{"bssmap", "message", gsm0808_msg_def, 0, one, bssmap_encode},
	{"bssmap", "bssap", gsm0808_msg_def, 2, three, bssap_encode},
	{"rsl", "message", gsm0858_msg_def, 1, two, rsl_encode},
	{"bssgp", "message", gsm0818_msg_def, 0, gsm0818_msg_ies_offset, bssgp_encode},
};

// The value rules of a protocol whose tags name the same element in every
// message: CTX is the protocol, and the message's type for layer-3
// messages.
struct proto_ctx {
	const velk_decode::protocol *p;
	uint8_t type;
};

const velk_value_desc *proto_desc(const void *ctx, uint8_t iei)
{
	const velk_decode::protocol &p = *static_cast<const proto_ctx *>(ctx)->p;
	// On null, from_fields refuses "fields" and asks for the hex "value" instead.
	return p.value_desc ? p.value_desc(iei) : nullptr;
}

const char *proto_name(const void *ctx, uint8_t iei)
{
	return static_cast<const proto_ctx *>(ctx)->p->ie_name(iei);
}

velk_decode::l3_carriage proto_l3(const void *ctx, uint8_t iei)
{
	const proto_ctx &c = *static_cast<const proto_ctx *>(ctx);
	// The holds_l3 pointer may be null; encode_record installs this function only after testing
	// it, so it is called here without a test.
	return c.p->holds_l3(c.type, iei);
}

// The message of writer W with header HEADER and elements ITEMS, checked
// against its definition.
bool encode_message(const velk_decode::protocol &p, const writer &w,
                    const std::vector<uint8_t> &header, const std::vector<item> &items,
                    const element_rules &rules, msgb *mb, fault *f)
{
	// This has to precede the read of the type: with type_at 1, a header of one octet fails here,
	// as 1 <= 1.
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

	auto m = std::make_unique<tlv_msg>();
	// file_and_check takes a null value pointer as a free slot and counts on from repeat_count and
	// ie_count, so the message has to start as zeros.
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
	}
	// From here M holds pointers into ITEMS, which must neither change nor go away until the
	// encoder has run.
	if (!file_and_check(*m, items, rules, f))
		return false;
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
	// DTAP needs the protocol discriminator as well as the type to find a definition, and the
	// writers table has no place for it. Its "ies" form is not taken here and goes on to the bare
	// run below.
	if (p == &velk_decode::dtap_protocol() && (form == "message" || form == "bssap")) {
		std::vector<uint8_t> msg;
		if (!encode_dtap(j, form == "bssap", msg, nullptr, f))
			return false;
		out = std::move(msg);
		return true;
	}
	const writer *w = nullptr;
	for (const writer &c : writers)
		if (form == c.form && std::strcmp(p->name, c.proto) == 0)
			w = &c;
	// W stays null for "ies", which the code below takes as the sign of a bare run; another form
	// without a writer ends here.
	if (!w && form != "ies")
		return fail(f, "form", "not a form of " + std::string(p->name), true);

	const auto els = j.find("elements");
	if (els == j.end() || !els->is_array())
		return fail(f, "elements", "expected an array", true);
	const auto error = j.find("error");
	if (error != j.end() && !error->is_null())
		return fail(f, "error", "the message did not decode; it cannot be built again");

	// The header is read before the elements, whose layer-3 messages may
	// depend on the type; its faults are reported after theirs.
	std::vector<uint8_t> header;
	fault header_fault;
	// Without a writer the header is not looked for, so a bare run may leave it out. A fault goes
	// to header_fault, to be copied to F once the elements have been read.
	const bool have_header = w && hex_key(j, "header", "", header, &header_fault);
	// Type 0 fills in when the header is missing or too short. It serves only the reading of the
	// elements: such a record is refused further down, before its message is encoded.
	const proto_ctx ctx{p, have_header && header.size() > w->type_at ? header[w->type_at]
	                                                                 : uint8_t{0}};
	// Which elements carry layer 3 depends on the message type, so a bare run gets null and its
	// elements are read from "fields" or "value" even where "l3" is given.
	const element_rules rules{proto_desc, proto_name, p->holds_l3 && w ? proto_l3 : nullptr,
	                          &ctx};
	std::vector<item> items(els->size());
	for (size_t i = 0; i < els->size(); i++)
		if (!read_element((*els)[i], i, rules, items[i], f))
			return false;

	// Allows 16 octets for the header and 4 per element beside its value: two elements with values
	// of 3 and 10 octets give 16 + 7 + 14 = 37.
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
			// No message definition is consulted, so repeats and absent elements pass; a tag or
			// length the encoder refuses stops the run.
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
	if (!have_header) {
		*f = header_fault;
		return false;
	}
	if (!encode_message(*p, *w, header, items, rules, mb.mb, f))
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
	// The last argument turns exceptions off: bad JSON comes back as a discarded value.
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
	// A report reads like "velk-encode: stdin:7: elements[2].iei: missing; not encoded"; the key
	// is left out when the fault concerns the record as a whole.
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
		// A line that is too long costs only itself and reading goes on, while a read error ends
		// the source. Both count as input faults.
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
	// Input faults outrank failed messages: a run that met both leaves with 2, not 1.
	if (input_fault_)
		return exit_input;
	return failed_ ? exit_failed : exit_ok;
}

void session::flush()
{
	// Without a sink the text stays in out and err for the caller to take.
	if (sink_ && (!out.empty() || !err.empty())) {
		sink_(out, err);
		out.clear();
		err.clear();
	}
}

void session::drain()
{
	// Errors go out at once, together with the hex written before them. Hex alone waits until 64
	// KiB have gathered, so flush has to be called at the end for the remainder.
	if (!err.empty() || out.size() >= 64 * 1024)
		flush();
}

} // namespace velk_encode
