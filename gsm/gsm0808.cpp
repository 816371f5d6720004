// SPDX-License-Identifier: Apache-2.0
// BSSMAP (3GPP TS 48.008): the element table, the element and message names
// and the message definitions, all built at compile time from the rows of
// gsm0808_ies.def and gsm0808_msgs.def, and checked there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "gsm/gsm0808.h"

namespace {

// ---------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------

struct ie_row {
	uint8_t iei;
	tlv_kind kind;
	uint8_t fixed_len; // value bytes of a FIXED element, 0 for other kinds
	const char *name;
};

constexpr ie_row ie_rows[] = {
#define GSM0808_IE(iei, id, name, kind, fixed_len) {iei, TLV_TYPE_##kind, fixed_len, name},
#include "gsm/gsm0808_ies.def"
#undef GSM0808_IE
};

// Each identifier once, each row of a kind the table can hold, with a
// name, and only FIXED rows with a length.
constexpr bool ie_rows_sound()
{
	for (const ie_row &a : ie_rows) {
		if (a.kind == TLV_TYPE_NONE || a.kind == TLV_TYPE_LV ||
		    (a.kind != TLV_TYPE_FIXED && a.fixed_len != 0) || !a.name || !a.name[0])
			return false;
		unsigned seen = 0;
		for (const ie_row &b : ie_rows)
			seen += b.iei == a.iei;
		if (seen != 1)
			return false;
	}
	return true;
}
static_assert(ie_rows_sound(), "an element is listed twice, or a row has a stray kind, "
                               "length or an empty name");

constexpr tlv_def build_table()
{
	tlv_def def{}; // every tag TLV_TYPE_NONE
	for (const ie_row &r : ie_rows) {
		def.entry[r.iei].type = r.kind;
		def.entry[r.iei].fixed_len = r.fixed_len;
	}
	return def;
}

constexpr tlv_def table = build_table();

// Entries that messages in common use depend on.
static_assert(table.entry[0x17].type == TLV_TYPE_TLV, "Layer 3 Information is TLV");
static_assert(table.entry[0x2c].type == TLV_TYPE_TV, "Chosen Encryption Algorithm is TV");
static_assert(table.entry[0x40].type == TLV_TYPE_TV, "Speech Version is TV");
static_assert(table.entry[0x49].type == TLV_TYPE_TL16V, "APDU is TL16V");
static_assert(table.entry[0x00].type == TLV_TYPE_NONE, "tag 0 is not defined");

constexpr std::array<const char *, 256> ie_names = [] {
	std::array<const char *, 256> a{};
	for (const ie_row &r : ie_rows)
		a[r.iei] = r.name;
	return a;
}();

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

struct msg_row {
	uint8_t type;
	const char *name;
	const char *ies; // "0x0b:M 0x07:O ...", as the .def row gives it
};

constexpr msg_row msg_rows[] = {
#define GSM0808_MSG(type, id, name, ies) {type, name, ies},
#include "gsm/gsm0808_msgs.def"
#undef GSM0808_MSG
};
constexpr size_t msg_count = std::size(msg_rows);

constexpr int hex_digit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

constexpr int presence_of(char c)
{
	return c == 'M' ? TLV_PRES_M : c == 'O' ? TLV_PRES_O : c == 'C' ? TLV_PRES_C : 0;
}

// Reads the element list S: items "[0x]hh:P" separated by single spaces,
// P one of M, O, C; the empty list has no items. Calls F(iei, presence) for
// each item and returns their number, or -1 when S is malformed. Never reads
// behind the terminating NUL.
template <typename F> constexpr int read_list(const char *s, F f)
{
	if (!s)
		return -1;
	int n = 0;
	size_t i = 0;
	if (!s[0])
		return 0;
	for (;;) {
		if (s[i] == '0' && s[i + 1] == 'x')
			i += 2;
		const int hi = hex_digit(s[i]);
		const int lo = hi < 0 ? -1 : hex_digit(s[i + 1]);
		if (lo < 0)
			return -1;
		i += 2;
		if (s[i] != ':')
			return -1;
		const int pres = presence_of(s[i + 1]);
		if (!pres)
			return -1;
		i += 2;
		f(static_cast<uint8_t>(hi * 16 + lo), static_cast<uint8_t>(pres));
		n++;
		if (!s[i])
			return n;
		if (s[i] != ' ' || !s[i + 1])
			return -1;
		i++;
	}
}

constexpr int list_length(const char *s)
{
	return read_list(s, [](uint8_t, uint8_t) {});
}

// Each message type once, with a name; each list well formed, of at most
// 255 elements, each defined in the element table and listed at most twice.
constexpr bool msg_rows_sound()
{
	for (const msg_row &a : msg_rows) {
		unsigned seen = 0;
		for (const msg_row &b : msg_rows)
			seen += b.type == a.type;
		if (seen != 1 || !a.name || !a.name[0])
			return false;
		const int n = list_length(a.ies);
		if (n < 0 || n > 255)
			return false;
		bool ok = true;
		std::array<unsigned, 256> listed{};
		read_list(a.ies, [&](uint8_t iei, uint8_t) {
			if (table.entry[iei].type == TLV_TYPE_NONE || ++listed[iei] > 2)
				ok = false;
		});
		if (!ok)
			return false;
	}
	return true;
}
static_assert(msg_rows_sound(), "a message type is listed twice, has no name, or its element "
                                "list is malformed, names an undefined element or lists one "
                                "more than twice");

constexpr size_t total_ies = [] {
	size_t n = 0;
	for (const msg_row &r : msg_rows)
		n += static_cast<size_t>(list_length(r.ies));
	return n;
}();

// The elements of every message, one message after the other.
constexpr std::array<tlv_msg_ie, total_ies> all_ies = [] {
	std::array<tlv_msg_ie, total_ies> a{};
	size_t k = 0;
	for (const msg_row &r : msg_rows)
		read_list(r.ies, [&](uint8_t iei, uint8_t pres) {
			a[k++] = tlv_msg_ie{iei, pres};
		});
	return a;
}();

constexpr std::array<tlv_msg_def, msg_count> msg_defs = [] {
	std::array<tlv_msg_def, msg_count> a{};
	size_t off = 0;
	for (size_t i = 0; i < msg_count; i++) {
		const size_t n = static_cast<size_t>(list_length(msg_rows[i].ies));
		a[i] = tlv_msg_def{msg_rows[i].type, msg_rows[i].name,
		                   n ? all_ies.data() + off : nullptr, static_cast<uint8_t>(n)};
		off += n;
	}
	return a;
}();

// Message type -> its definition.
constexpr std::array<const tlv_msg_def *, 256> msg_by_type = [] {
	std::array<const tlv_msg_def *, 256> a{};
	for (const tlv_msg_def &d : msg_defs)
		a[d.type] = &d;
	return a;
}();

static_assert(msg_by_type[GSM0808_MT_ASSIGNMENT_REQUEST]->ies[0].iei == GSM0808_IE_CHANNEL_TYPE &&
                      msg_by_type[GSM0808_MT_ASSIGNMENT_REQUEST]->ies[0].presence == TLV_PRES_M,
              "the element lists are read as written");
static_assert(msg_by_type[0x00] == nullptr, "message type 0 is not defined");

} // namespace

extern "C" const struct tlv_def *gsm0808_att_tlvdef(void)
{
	return &table;
}

extern "C" const char *gsm0808_ie_name(uint8_t iei)
{
	const char *name = ie_names[iei];
	return name ? name : "unknown element";
}

extern "C" const char *gsm0808_msg_name(uint8_t type)
{
	const tlv_msg_def *d = msg_by_type[type];
	return d ? d->name : "unknown message";
}

extern "C" const struct tlv_msg_def *gsm0808_msg_def(uint8_t type)
{
	return msg_by_type[type];
}
