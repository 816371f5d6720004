// SPDX-License-Identifier: Apache-2.0
// Decoder: the protocol's parse function decides validity, type and fault;
// the wire-order cursor lists the elements, since the parsed message files
// them by tag.

#include "tools/decode/decode.h"

#include <cstring>
#include <memory>

namespace velk_decode {

namespace {

// Reads the run DATA[FROM .. LEN) with the cursor, table DEF and undefined
// tags read as UNKNOWN_AS, into OUT.ELEMENTS. Returns the cursor's last
// result: 0 at the end, an error code at a fault, with *ERR (offset from
// DATA) and *TAG set.
int walk(const tlv_def *def, tlv_kind unknown_as, const uint8_t *data, size_t len, size_t from,
         decoded &out, size_t *err, uint8_t *tag)
{
	tlv_cursor cur;
	if (tlv_cursor_init(&cur, def, data + from, len - from, 0, 0) < 0)
		return VELK_TLVP_ERR_INVALID_ARG;
	cur.unknown_as = unknown_as;
	tlv_element el;
	int rc;
	while ((rc = tlv_next(&cur, &el)) == 1)
		out.elements.push_back({from + el.offset, el.tag, el.kind, el.len, el.val,
		                        el.unknown != 0, false});
	if (rc < 0) {
		*err = from + el.offset;
		*tag = el.tag;
	}
	return rc;
}

// Reads the elements of the parsed message M with the message cursor into
// OUT.ELEMENTS; returns as walk does.
int walk_message(const tlv_msg &m, decoded &out, size_t *err, uint8_t *tag)
{
	tlv_msg_cursor cur;
	if (tlv_msg_cursor_init(&cur, &m) < 0)
		return VELK_TLVP_ERR_INVALID_ARG;
	tlv_element el;
	int rc;
	while ((rc = tlv_msg_next(&cur, &el)) == 1)
		out.elements.push_back(
			{el.offset, el.tag, el.kind, el.len, el.val, el.unknown != 0, false});
	if (rc < 0) {
		*err = el.offset;
		*tag = el.tag;
	}
	return rc;
}

// Decodes the value of element E with P's value layer into OUT's store,
// when the layer covers it.
void decode_value(const protocol &p, decoded &out, element &e)
{
	constexpr size_t unit = sizeof(std::max_align_t);
	const velk_value_desc *d =
		p.value_desc_of ? p.value_desc_of(out.group, out.type, e.iei) : p.value_desc(e.iei);
	if (!d || !d->dec)
		return;
	e.desc = d;
	e.value_at = out.value_store.size();
	out.value_store.resize(e.value_at + (d->size + unit - 1) / unit + 1);
	void *s = out.value_store.data() + e.value_at;
	std::memset(s, 0, d->size);
	static const uint8_t none = 0;
	const uint8_t *val = e.val ? e.val : &none;
	// A half octet (and, in DTAP, a one-octet tagged element) is
	// decoded from its four bits alone.
	uint8_t half;
	if ((e.kind == TLV_TYPE_V_HI || e.kind == TLV_TYPE_V_LO ||
	     (e.kind == TLV_TYPE_SINGLE_TV && p.value_desc_of)) &&
	    e.len == 1) {
		half = e.kind == TLV_TYPE_V_HI ? val[0] >> 4 : val[0] & 0x0f;
		val = &half;
	}
	e.value_rc = d->dec(s, val, e.len);
	if (e.value_rc < 0) {
		out.value_faults++;
		out.value_store.resize(e.value_at);
	}
}

// Decodes the value of every element of OUT, and of the header fields coded
// as element values, that P's value layer covers into OUT.VALUE_STORE.
void decode_values(const protocol &p, decoded &out)
{
	out.header_fields.clear();
	if (p.header_values && out.have_type && out.form == input_form::message)
		for (const header_value &h : p.header_values(out.type))
			if (h.offset + h.len <= out.ies_offset && out.ies_offset <= out.len)
				out.header_fields.push_back({h.offset, h.iei, TLV_TYPE_FIXED,
				                             static_cast<uint16_t>(h.len),
				                             out.data + h.offset, false, false});
	for (element &e : out.header_fields)
		decode_value(p, out, e);
	for (element &e : out.elements)
		decode_value(p, out, e);
}

} // namespace

namespace {

bool passes(const decoded &d, bool strict)
{
	if (d.rc < 0 || d.value_faults || !d.l2_ok())
		return false;
	for (const decoded &i : d.inner)
		if (!passes(i, strict))
			return false;
	return d.form == input_form::ies || (d.checked && d.report.result == TLV_MSG_VALID &&
	                                     !(strict && d.report.misplaced_count));
}

// Marks the elements at the offsets of a report list.
void mark(decoded &out, const tlv_msg_place *list, unsigned count, bool element::*flag)
{
	for (unsigned i = 0; i < listed(count); i++)
		for (element &e : out.elements)
			if (e.offset == list[i].offset)
				e.*flag = true;
}

// Gives each element the listing of DEF it fills: the Nth occurrence of a
// tag fills the tag's Nth listing.
void find_listings(const tlv_msg_def &def, decoded &out)
{
	unsigned seen[256] = {};
	for (element &e : out.elements) {
		unsigned n = seen[e.iei]++;
		for (unsigned i = 0; i < def.ie_count && !e.listing; i++)
			if (def.ies[i].iei == e.iei && n-- == 0)
				e.listing = &def.ies[i];
	}
}

} // namespace

const element *decoded::element_at(size_t offset) const
{
	for (const element &e : elements)
		if (e.offset == offset)
			return &e;
	return nullptr;
}

bool decoded::ok() const
{
	return passes(*this, strict);
}

const char *decoded::err_name() const
{
	if (!err_in_header)
		return ie_name(err_tag);
	if (form == input_form::header)
		return proto->header->field_name(err_offset);
	return proto->field_name(err_offset);
}

const char *decoded::type_name() const
{
	if (!type_known)
		return "unknown message";
	return proto->msg_name_of ? proto->msg_name_of(group, type) : proto->msg_name(type);
}

const char *decoded::ie_name(uint8_t iei) const
{
	return proto->ie_name_of ? proto->ie_name_of(group, type, iei) : proto->ie_name(iei);
}

namespace {

// The message (or run) and its elements, as decode does them but for the
// values.
void decode_run(const protocol &p, input_form form, const uint8_t *data, size_t len, decoded &out,
                tlv_msg &m)
{
	out.proto = &p;
	out.form = form;
	out.data = data;
	out.len = len;
	out.type = 0;
	out.have_type = false;
	out.type_known = false;
	out.def = nullptr;
	out.ies_offset = 0;
	out.note.clear();
	out.elements.clear();
	out.rc = 0;
	out.err_offset = 0;
	out.err_tag = 0;
	out.err_in_header = false;
	out.checked = false;
	out.l2_octet = -1;
	out.l2_expected = -1;

	if (form == input_form::ies) {
		const int rc = walk(p.tlvdef(), p.unknown_as, data, len, 0, out, &out.err_offset,
		                    &out.err_tag);
		out.rc = rc < 0 ? rc : static_cast<int>(out.elements.size());
		return;
	}

	const parse_fn parse = form == input_form::header ? p.header->parse : p.parse;
	std::memset(static_cast<void *>(&m), 0, sizeof(m));
	// The check comes with the parse (its report is read below, once the
	// walk agrees with the parse).
	out.rc = parse(&m, data, len, &out.report);
	// The parse reached the element run when it set the message up over
	// these bytes with a run behind a header of at least the type octet.
	const bool in_run = m.data == data && m.ies_offset > 0 && m.ies_offset <= len &&
	                    out.rc != VELK_TLVP_ERR_BAD_HEADER &&
	                    (out.rc >= 0 || m.err_offset >= m.ies_offset);
	if (!in_run) {
		out.err_in_header = out.rc < 0;
		out.err_offset = m.err_offset;
		out.err_tag = 0;
		const header_note_fn note =
			form == input_form::header ? p.header->header_note : p.header_note;
		if (out.err_in_header && note && out.err_offset < len)
			note(data, len, out.err_offset, out.rc, out.note);
		return;
	}
	out.type = m.type;
	out.have_type = true;
	out.type_known = m.def != nullptr;
	out.def = m.def;
	out.ies_offset = m.ies_offset;
	out.group = p.group_of ? p.group_of(m, form == input_form::header) : 0;

	// The message cursor reads the elements as the parse read them:
	// positional ones, the tagged run with its table and layout for
	// undefined tags, rest octets.
	size_t err = 0;
	uint8_t tag = 0;
	const int walked = walk_message(m, out, &err, &tag);
	if (out.rc < 0) {
		out.err_offset = m.err_offset;
		out.err_tag = m.err_tag;
		// Only what parsed before the fault is listed.
		while (!out.elements.empty() && out.elements.back().offset >= out.err_offset)
			out.elements.pop_back();
		if (m.def)
			find_listings(*m.def, out);
		return;
	}
	if (walked < 0) {
		// The cursor and the parse read the same bytes with the same
		// table, so this does not happen; if it did, the walk's fault
		// is the one to show.
		out.rc = walked;
		out.err_offset = err;
		out.err_tag = tag;
		return;
	}

	out.checked = true;
	if (out.report.result == TLV_MSG_UNKNOWN_TYPE && p.type_note)
		p.type_note(data, out.ies_offset, out.type, out.note);
	const tlv_msg_report &r = out.report;
	mark(out, r.unexpected, r.unexpected_count, &element::unexpected);
	mark(out, r.repeated, r.repeated_count, &element::repeated);
	mark(out, r.bad_length, r.bad_length_count, &element::bad_length);
	mark(out, r.misplaced, r.misplaced_count, &element::misplaced);
	if (m.def)
		find_listings(*m.def, out);
}

// Notes the L2 pseudo length octet OCTET before the layer-3 message IN, and
// the count it must give: every octet of the message but its rest octets.
void pseudo_length(uint8_t octet, decoded &in)
{
	in.l2_octet = octet;
	in.l2_expected = -1;
	if (in.rc < 0 || !in.def)
		return;
	size_t rest = 0;
	for (const element &e : in.elements)
		if (e.listing && e.listing->kind == TLV_TYPE_V && e.listing->len == 0)
			rest += e.len;
	in.l2_expected = static_cast<int>(in.len - rest);
}

// Decodes, in place, the layer-3 message of every element that carries one.
void decode_inner(const protocol &p, decoded &out, bool values)
{
	out.inner.clear();
	if (!p.holds_l3 || out.form == input_form::ies)
		return;
	std::unique_ptr<tlv_msg> scratch;
	for (element &e : out.elements) {
		const l3_carriage how = p.holds_l3(out.type, e.iei);
		// An empty value has no room for the L2 pseudo length octet.
		if (how == l3_carriage::none || e.unknown ||
		    (how == l3_carriage::pseudo_length && e.len == 0))
			continue;
		if (!scratch)
			scratch = std::make_unique<tlv_msg>();
		e.l3 = static_cast<int>(out.inner.size());
		out.inner.emplace_back();
		decoded &in = out.inner.back();
		const size_t skip = how == l3_carriage::pseudo_length ? 1 : 0;
		decode(dtap_protocol(), input_form::message, e.val + skip, e.len - skip, in,
		       *scratch, values);
		if (skip)
			pseudo_length(e.val[0], in);
	}
}

} // namespace

void decode(const protocol &p_in, input_form form, const uint8_t *data, size_t len, decoded &out,
            tlv_msg &m, bool values)
{
	// A header may carry another protocol than the one asked for.
	const protocol *routed = form == input_form::header && p_in.header && p_in.header->route
	                                 ? p_in.header->route(data, len)
	                                 : nullptr;
	const protocol &p = routed ? *routed : p_in;
	decode_run(p, form, data, len, out, m);
	decode_inner(p, out, values);
	out.value_faults = 0;
	out.value_store.clear();
	out.header_fields.clear();
	if (values && (p.value_desc || p.value_desc_of))
		decode_values(p, out);
}

} // namespace velk_decode
