// SPDX-License-Identifier: Apache-2.0
// SCCP: every message type read from one table of layouts (the fixed part,
// the mandatory variable parameters reached through pointers, and whether an
// optional part follows), so each type is its row.

#include "tools/capture/layers.h"

namespace velk_capture {

namespace {

// A field of the fixed part.
enum field : uint8_t {
	f_end, // no more fields
	f_dlr, // destination local reference, 3
	f_slr, // source local reference, 3
	f_class,
	f_one, // any other one-byte field
	f_two, // any other two-byte field
};

// A mandatory variable parameter.
enum var : uint8_t { v_called, v_calling, v_data };

struct layout {
	uint8_t type;
	const char *name;
	field fixed[6];
	uint8_t nvar;
	var vars[3];
	bool optional; // a pointer to an optional part follows the others
	bool wide;     // two-byte pointers, and a two-byte length of the data
		       // (both least significant octet first)
};

constexpr layout layouts[] = {
	{0x01, "CR", {f_slr, f_class}, 1, {v_called}, true, false},
	{0x02, "CC", {f_dlr, f_slr, f_class}, 0, {}, true, false},
	{0x03, "CREF", {f_dlr, f_one}, 0, {}, true, false},
	{0x04, "RLSD", {f_dlr, f_slr, f_one}, 0, {}, true, false},
	{0x05, "RLC", {f_dlr, f_slr}, 0, {}, false, false},
	{0x06, "DT1", {f_dlr, f_one}, 1, {v_data}, false, false},
	{0x07, "DT2", {f_dlr, f_two}, 1, {v_data}, false, false},
	{0x08, "AK", {f_dlr, f_one, f_one}, 0, {}, false, false},
	{0x09, "UDT", {f_class}, 3, {v_called, v_calling, v_data}, false, false},
	{0x0a, "UDTS", {f_one}, 3, {v_called, v_calling, v_data}, false, false},
	{0x0b, "ED", {f_dlr}, 1, {v_data}, false, false},
	{0x0c, "EA", {f_dlr}, 0, {}, false, false},
	{0x0d, "RSR", {f_dlr, f_slr, f_one}, 0, {}, false, false},
	{0x0e, "RSC", {f_dlr, f_slr}, 0, {}, false, false},
	{0x0f, "ERR", {f_dlr, f_one}, 0, {}, false, false},
	{0x10, "IT", {f_dlr, f_slr, f_class, f_two, f_one}, 0, {}, false, false},
	{0x11, "XUDT", {f_class, f_one}, 3, {v_called, v_calling, v_data}, true, false},
	{0x12, "XUDTS", {f_one, f_one}, 3, {v_called, v_calling, v_data}, true, false},
	{0x13, "LUDT", {f_class, f_one}, 3, {v_called, v_calling, v_data}, true, true},
	{0x14, "LUDTS", {f_one, f_one}, 3, {v_called, v_calling, v_data}, true, true},
};

const layout *find_layout(uint8_t type)
{
	if (type >= 1 && type <= sizeof(layouts) / sizeof(layouts[0]))
		return &layouts[type - 1];
	return nullptr;
}

// The SSN of a party address (length byte excluded), or -1: ITU addresses,
// with a two-byte point code when the indicator says so.
int address_ssn(const uint8_t *a, size_t n)
{
	if (n < 1 || !(a[0] & 0x02))
		return -1;
	const size_t at = (a[0] & 0x01) ? 3 : 1;
	return at < n ? a[at] : -1;
}

enum : uint8_t {
	opt_end = 0x00,
	opt_called = 0x03,
	opt_calling = 0x04,
	opt_data = 0x0f,
};

// The parameters of the optional part, P[AT .. N).
verdict optional_part(const uint8_t *p, size_t n, size_t at, sccp_out &out)
{
	while (at < n) {
		const uint8_t tag = p[at];
		if (tag == opt_end)
			return ok;
		if (n - at < 2)
			return cut("SCCP optional parameter");
		const size_t len = p[at + 1];
		if (len > n - at - 2)
			return cut("SCCP optional parameter");
		const uint8_t *v = p + at + 2;
		if (tag == opt_called)
			out.called_ssn = address_ssn(v, len);
		else if (tag == opt_calling)
			out.calling_ssn = address_ssn(v, len);
		else if (tag == opt_data) {
			out.have_data = true;
			out.p = v;
			out.n = len;
		}
		at += 2 + len;
	}
	// The end-of-optional-parameters octet is missing; what is there read.
	return ok;
}

} // namespace

const char *sccp_type_name(uint8_t type)
{
	const layout *l = find_layout(type);
	return l ? l->name : "?";
}

verdict sccp(const uint8_t *p, size_t n, sccp_out &out)
{
	if (n < 1)
		return cut("SCCP message type");
	const layout *l = find_layout(p[0]);
	if (!l)
		return bad("SCCP message type unknown");
	sccp_out o{};
	o.type = p[0];
	o.called_ssn = -1;
	o.calling_ssn = -1;
	o.proto_class = -1;
	size_t at = 1;
	for (const field f : l->fixed) {
		if (f == f_end)
			break;
		const size_t size = f == f_dlr || f == f_slr ? 3 : f == f_two ? 2 : 1;
		if (n - at < size)
			return cut("SCCP fixed part");
		if (f == f_dlr) {
			o.have_dlr = true;
			o.dlr = be24(p + at);
		} else if (f == f_slr) {
			o.have_slr = true;
			o.slr = be24(p + at);
		} else if (f == f_class) {
			o.proto_class = p[at] & 0x0f;
		}
		at += size;
	}
	// Each pointer counts from its own first byte to the parameter's
	// length.
	const size_t pw = l->wide ? 2 : 1;
	for (unsigned i = 0; i < l->nvar; i++) {
		if (n - at < pw)
			return cut("SCCP pointer");
		const size_t ptr = l->wide ? le16(p + at) : p[at];
		if (ptr == 0)
			return bad("SCCP mandatory pointer is 0");
		if (ptr > n - at)
			return cut("SCCP pointer beyond the message");
		const size_t par = at + ptr;
		const size_t lw = l->wide && l->vars[i] == v_data ? 2 : 1;
		if (n - par < lw)
			return cut("SCCP parameter length");
		const size_t len = lw == 2 ? le16(p + par) : p[par];
		if (len > n - par - lw)
			return cut("SCCP parameter");
		const uint8_t *v = p + par + lw;
		switch (l->vars[i]) {
		case v_called:
			o.called_ssn = address_ssn(v, len);
			break;
		case v_calling:
			o.calling_ssn = address_ssn(v, len);
			break;
		case v_data:
			o.have_data = true;
			o.p = v;
			o.n = len;
			break;
		}
		at += pw;
	}
	if (l->optional) {
		if (n - at < pw)
			return cut("SCCP optional pointer");
		const size_t ptr = l->wide ? le16(p + at) : p[at];
		if (ptr != 0) {
			if (ptr > n - at)
				return cut("SCCP optional pointer beyond the message");
			const verdict v = optional_part(p, n, at + ptr, o);
			if (v.s != st::ok)
				return v;
		}
	}
	out = o;
	return ok;
}

} // namespace velk_capture
