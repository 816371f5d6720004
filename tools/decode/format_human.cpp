// SPDX-License-Identifier: Apache-2.0
// The listing of velk-decode.

#include "tools/decode/format.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "tools/decode/fields.h"

namespace velk_decode {

namespace {

constexpr char digits[] = "0123456789abcdef";

void hex_bytes(const uint8_t *p, size_t n, std::string &out)
{
	for (size_t i = 0; i < n; i++) {
		if (i)
			out += ' ';
		out += digits[p[i] >> 4];
		out += digits[p[i] & 15];
	}
}

// Appends printf-formatted text.
void add(std::string &out, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void add(std::string &out, const char *fmt, ...)
{
	char buf[256];
	va_list ap;
	va_start(ap, fmt);
	const int n = std::vsnprintf(buf, sizeof(buf), fmt, ap);
	va_end(ap);
	if (n > 0)
		out.append(buf, static_cast<size_t>(n) < sizeof(buf) ? static_cast<size_t>(n)
		                                                     : sizeof(buf) - 1);
}

// N right-aligned in WIDTH columns.
void number(std::string &out, size_t n, size_t width)
{
	char buf[24];
	const auto r = std::to_chars(buf, buf + sizeof(buf), n);
	const size_t len = static_cast<size_t>(r.ptr - buf);
	if (len < width)
		out.append(width - len, ' ');
	out.append(buf, len);
}

// S left-aligned in WIDTH columns (longer text is kept whole).
void text(std::string &out, const char *s, size_t width)
{
	const size_t len = std::strlen(s);
	out.append(s, len);
	if (len < width)
		out.append(width - len, ' ');
}

void where_prefix(const origin &where, std::string &out)
{
	if (where.argument)
		out += "arg ";
	else {
		out.append(where.source);
		out += ':';
	}
	number(out, where.line, 0);
	out += ": ";
}

void title(const decoded &d, const origin &where, std::string &out)
{
	where_prefix(where, out);
	if (d.form == input_form::ies)
		out += "element run";
	else if (d.have_type) {
		out += d.type_name();
		out += " (0x";
		out += digits[d.type >> 4];
		out += digits[d.type & 15];
		out += ')';
	} else
		out += "message";
	out += ", ";
	number(out, d.len, 0);
	out += d.len == 1 ? " byte" : " bytes";
	if (d.have_type && d.ies_offset > 1) {
		out += ", header ";
		hex_bytes(d.data, d.ies_offset, out);
	}
	out += '\n';
}

// The column heads above the element lines, aligned with element_line.
const std::string &column_heads()
{
	static const std::string heads = [] {
		std::string h;
		add(h, "  %6s  %-4s  %-30s  %-9s  %5s  %s\n", "offset", "iei", "name", "layout",
		    "len", "value");
		return h;
	}();
	return heads;
}

// The element lines, and the title, are most of the output, so they are put
// together without printf: the listing of bench_decode's 100,000 messages
// took 320 ms with printf, 122 ms without (g++ 12, -O2, one core, medians
// of 5).
void element_line(const decoded &d, const element &e, bool full, std::string &out)
{
	out += "  ";
	number(out, e.offset, 6);
	out += "  0x";
	out += digits[e.iei >> 4];
	out += digits[e.iei & 15];
	out += "  ";
	if (e.listing && e.listing->role) {
		// The role beside the name: "Cell Identifier (serving)".
		std::string name = d.ie_name(e.iei);
		name += " (";
		name += e.listing->role;
		name += ')';
		text(out, name.c_str(), 30);
	} else
		text(out, d.ie_name(e.iei), 30);
	out += "  ";
	text(out, tlv_kind_name(e.kind), 9);
	out += "  ";
	number(out, e.len, 5);
	out += "  ";
	if (e.len == 0)
		out += '-';
	else if (full || e.len <= value_bytes_shown)
		hex_bytes(e.val, e.len, out);
	else {
		hex_bytes(e.val, value_bytes_shown, out);
		out += " ...";
	}
	if (e.unknown)
		out += "  (undefined tag)";
	if (e.unexpected && !e.repeated) // a repeat is unexpected too
		out += "  (unexpected)";
	if (e.repeated)
		out += "  (once too often)";
	if (e.bad_length)
		out += "  (bad length)";
	if (e.misplaced)
		out += "  (out of order)";
	out += '\n';
}

// The fields of E's value below its line, or the decoder's error.
void value_lines(const decoded &d, const element &e, std::string &out)
{
	constexpr size_t indent = 10;
	if (e.value_rc < 0) {
		out.append(indent, ' ');
		out += "value error: ";
		out += velk_value_strerror(e.value_rc);
		out += '\n';
		return;
	}
	fields_human(*e.desc, d.value(e), indent, out);
}

// The bytes around the fault, the first bad byte marked with a caret below:
//   bytes 1..14: 0b 03 01 08 01 01 00 21 0a 09 03 01 23 45
//                                        ^^
void fault_window(const decoded &d, std::string &out)
{
	constexpr size_t around = 8;
	const size_t at = d.err_offset < d.len ? d.err_offset : d.len;
	const size_t from = at > around ? at - around : 0;
	const size_t to = d.len - at > around ? at + around + 1 : d.len;
	if (d.len == 0) {
		out += "  (no bytes)\n";
		return;
	}
	std::string line = "  ";
	add(line, "bytes %zu..%zu:", from, to - 1);
	size_t caret = 0;
	for (size_t i = from; i < to; i++) {
		line += ' ';
		if (i == at)
			caret = line.size();
		line += digits[d.data[i] >> 4];
		line += digits[d.data[i] & 15];
	}
	if (at == d.len)
		caret = line.size() + 1;
	out += line;
	out += '\n';
	out.append(caret, ' ');
	out += at == d.len ? "^ the message ends here\n" : "^^\n";
}

// "Name (0xNN) at offset N" for the element at P, "Name (role, 0xNN) ..."
// for one whose listing names its role.
void place(const decoded &d, const tlv_msg_place &p, std::string &out)
{
	const element *e = d.element_at(p.offset);
	const char *role = e && e->listing ? e->listing->role : nullptr;
	add(out, "%s (%s%s0x%02x) at offset %zu", d.ie_name(p.iei), role ? role : "",
	    role ? ", " : "", p.iei, p.offset);
}

// "LABEL: Name (0xNN) at offset N, ..." for the places of a report list,
// with ", and N more" for those the report counts only. With
// SKIP_REPEATED, elements the check also finds carried once too often are
// left to that list (of those it counts only, as many as the repeats it
// counts beyond the ones seen here).
void place_list(const decoded &d, const char *label, const tlv_msg_place *list, unsigned count,
                bool skip_repeated, std::string &out)
{
	const unsigned n = listed(count);
	unsigned skipped = 0;
	bool first = true;
	for (unsigned i = 0; i < n; i++) {
		const element *e = d.element_at(list[i].offset);
		if (skip_repeated && e && e->repeated) {
			skipped++;
			continue;
		}
		if (first)
			add(out, "    %s:", label);
		out += first ? " " : ", ";
		first = false;
		place(d, list[i], out);
	}
	unsigned more = count - n;
	if (skip_repeated && d.report.repeated_count > skipped)
		more -= std::min(more, d.report.repeated_count - skipped);
	if (more && first)
		add(out, "    %s: %u more", label, more);
	else if (more)
		add(out, ", and %u more", more);
	if (!first || more)
		out += '\n';
}

// The lengths a listing allows: "3 to 10", "at least 3", "at most 2", "2".
void length_bounds(const tlv_msg_ie &l, std::string &out)
{
	if (l.max_len == 0)
		add(out, "at least %u", l.min_len);
	else if (l.min_len == 0)
		add(out, "at most %u", l.max_len);
	else if (l.min_len == l.max_len)
		add(out, "%u", l.min_len);
	else
		add(out, "%u to %u", l.min_len, l.max_len);
}

void bad_length_list(const decoded &d, std::string &out)
{
	const tlv_msg_report &r = d.report;
	if (!r.bad_length_count)
		return;
	out += "    bad length:";
	const unsigned n = listed(r.bad_length_count);
	for (unsigned i = 0; i < n; i++) {
		const tlv_msg_place &p = r.bad_length[i];
		out += i ? ", " : " ";
		place(d, p, out);
		add(out, ", %u byte%s", p.len, p.len == 1 ? "" : "s");
		// The bounds of the listing the element fills.
		const element *e = d.element_at(p.offset);
		if (e && e->listing) {
			out += " (";
			length_bounds(*e->listing, out);
			out += " allowed)";
		}
	}
	if (r.bad_length_count > n)
		add(out, ", and %u more", r.bad_length_count - n);
	out += '\n';
}

void check_lines(const decoded &d, std::string &out)
{
	const tlv_msg_report &r = d.report;
	if (r.result != TLV_MSG_VALID) {
		out += "  check: FAIL, ";
		// A type of another part of the protocol says where it belongs.
		out += r.result == TLV_MSG_UNKNOWN_TYPE && !d.note.empty()
		               ? d.note.c_str()
		               : tlv_msg_result_name(r.result);
		out += '\n';
	} else if (!r.misplaced_count)
		out += "  check: OK\n";
	else if (d.strict)
		out += "  check: FAIL, elements out of the standard's order (--strict)\n";
	else
		out += "  check: OK, but elements out of the standard's order\n";
	if (r.missing_count) {
		out += "    missing:";
		const unsigned n = listed(r.missing_count);
		for (unsigned i = 0; i < n; i++)
			add(out, "%s %s (0x%02x)", i ? "," : "", d.ie_name(r.missing[i]),
			    r.missing[i]);
		if (r.missing_count > n)
			add(out, ", and %u more", r.missing_count - n);
		out += '\n';
	}
	place_list(d, "unexpected", r.unexpected, r.unexpected_count, true, out);
	place_list(d, "carried more often than allowed", r.repeated, r.repeated_count, false, out);
	bad_length_list(d, out);
	place_list(d, "out of order", r.misplaced, r.misplaced_count, false, out);
}

} // namespace

const char *check_result_name(int result)
{
	switch (result) {
	case TLV_MSG_VALID:
		return "valid";
	case TLV_MSG_UNKNOWN_TYPE:
		return "unknown type";
	case TLV_MSG_MISSING_IE:
		return "missing element";
	case TLV_MSG_UNEXPECTED_IE:
		return "unexpected element";
	case TLV_MSG_REPEATED_IE:
		return "repeated element";
	case TLV_MSG_BAD_LENGTH:
		return "bad length";
	default:
		return "?";
	}
}

const char *form_name(const protocol &p, input_form form)
{
	switch (form) {
	case input_form::ies:
		return "ies";
	case input_form::header:
		return p.header->option;
	default:
		return "message";
	}
}

namespace {

void body(const decoded &d, bool full, std::string &out);

// The layer-3 message INNER that an element carries, below the element's
// lines: its title and body indented.
void inner_lines(const decoded &inner, bool full, std::string &out)
{
	std::string s = "l3: ";
	if (inner.have_type) {
		s += inner.proto->name;
		s += ' ';
		s += inner.type_name();
		s += " (0x";
		s += digits[inner.type >> 4];
		s += digits[inner.type & 15];
		s += ')';
	} else
		s += "message";
	s += ", ";
	number(s, inner.len, 0);
	s += inner.len == 1 ? " byte" : " bytes";
	if (inner.have_type) {
		s += ", header ";
		hex_bytes(inner.data, inner.ies_offset, s);
	}
	if (inner.l2_octet >= 0) {
		s += ", L2 pseudo length ";
		number(s, static_cast<size_t>(inner.l2_length()), 0);
		if ((inner.l2_octet & 3) != 1)
			s += " (FAIL: bits 2..1 not 01)";
		else if (!inner.l2_ok())
			add(s, " (FAIL: the message has %d octets before its rest octets)",
			    inner.l2_expected);
	}
	s += '\n';
	body(inner, full, s);
	constexpr size_t indent = 10;
	size_t from = 0;
	while (from < s.size()) {
		const size_t nl = s.find('\n', from);
		const size_t to = nl == std::string::npos ? s.size() : nl + 1;
		out.append(indent, ' ');
		out.append(s, from, to - from);
		from = to;
	}
}

void body(const decoded &d, bool full, std::string &out)
{
	if (!d.elements.empty() || !d.header_fields.empty())
		out += column_heads();
	// Header fields coded as element values, with their fields.
	for (const element &e : d.header_fields) {
		element_line(d, e, full, out);
		if (e.desc)
			value_lines(d, e, out);
	}
	for (const element &e : d.elements) {
		element_line(d, e, full, out);
		if (e.desc)
			value_lines(d, e, out);
		if (e.l3 >= 0)
			inner_lines(d.inner[static_cast<size_t>(e.l3)], full, out);
	}
	if (d.rc < 0) {
		if (d.err_in_header)
			add(out, "  error at offset %zu (%s): %s%s%s\n", d.err_offset, d.err_name(),
			    velk_tlvp_strerror(d.rc), d.note.empty() ? "" : ": ", d.note.c_str());
		else
			add(out, "  error at offset %zu (tag 0x%02x, %s): %s\n", d.err_offset,
			    d.err_tag, d.err_name(), velk_tlvp_strerror(d.rc));
		fault_window(d, out);
	} else if (d.checked) {
		check_lines(d, out);
	} else if (d.elements.empty()) {
		out += "  (no elements)\n";
	}
	if (d.value_faults)
		add(out, "  values: %u %s not decode\n", d.value_faults,
		    d.value_faults == 1 ? "element value does" : "element values do");
}

} // namespace

void format_human(const decoded &d, const origin &where, bool full, std::string &out)
{
	title(d, where, out);
	body(d, full, out);
}

} // namespace velk_decode
