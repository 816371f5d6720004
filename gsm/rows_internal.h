/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: what every protocol file of gsm/ builds its tables
 * with, at compile time, from the rows of its .def files.
 *
 *   element rows  {identifier, kind, fixed_len, name}
 *                 -> the definition table (struct tlv_def) and a name per
 *                    identifier
 *   message rows  {type, name, "0x0b:M 0x07:O ...", group}
 *                 -> the message definitions (struct tlv_msg_def, their
 *                    element lists in one array), a lookup by type, and
 *                    the facts of each type (velk::msg_facts) with which a
 *                    parse tells at once whether a message conforms
 *
 * The *_sound functions are meant for static_assert: a row that breaks a
 * rule stops the build instead of giving a table that reads messages wrong.
 * Everything here is constexpr and produces no symbol.
 */
#ifndef VELK_GSM_ROWS_INTERNAL_H
#define VELK_GSM_ROWS_INTERNAL_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "codec/msg.h"
#include "codec/msg_internal.h"
#include "codec/tlv.h"

namespace velk::rows {

struct ie_row {
	uint8_t iei;
	tlv_kind kind;
	uint8_t fixed_len; // value bytes of a FIXED element, 0 for other kinds
	const char *name;
	// the value lengths the standard allows: for T, TV and FIXED those of
	// the layout, for the others 0 and the layout's largest where no bound
	// is given
	unsigned min_len, max_len;
};

// The largest value a layout carries.
constexpr unsigned layout_max(tlv_kind k)
{
	switch (k) {
	case TLV_TYPE_TLV:
		return 0xff;
	case TLV_TYPE_TvLV:
		return 0x7fff;
	case TLV_TYPE_TL16V:
	case TLV_TYPE_vTvLV_GAN:
		return 0xffff;
	default:
		return 0;
	}
}

// Are the bounds of R sound: those of its layout for a layout of one
// length, within the layout's range and in order for the others?
constexpr bool bounds_sound(const ie_row &r)
{
	switch (r.kind) {
	case TLV_TYPE_T:
		return r.min_len == 0 && r.max_len == 0;
	case TLV_TYPE_TV:
	case TLV_TYPE_SINGLE_TV:
		return r.min_len == 1 && r.max_len == 1;
	case TLV_TYPE_FIXED:
		return r.min_len == r.fixed_len && r.max_len == r.fixed_len;
	default:
		return r.min_len <= r.max_len && r.max_len <= layout_max(r.kind) && r.max_len > 0;
	}
}

struct msg_row {
	uint8_t type;
	const char *name;
	const char *ies; // "0x0b:M 0x07:O ...", as the .def row gives it
	uint8_t group;   // a protocol's own use (the RSL discriminator), else 0
};

// Each identifier once, each row of a kind the table can hold, with a name,
// only FIXED rows with a length, and sound value bounds.
template <size_t N> constexpr bool ie_rows_sound(const ie_row (&rows)[N])
{
	for (const ie_row &a : rows) {
		if (a.kind == TLV_TYPE_NONE || a.kind == TLV_TYPE_LV ||
		    (a.kind != TLV_TYPE_FIXED && a.fixed_len != 0) || !a.name || !a.name[0] ||
		    !bounds_sound(a))
			return false;
		unsigned seen = 0;
		for (const ie_row &b : rows)
			seen += b.iei == a.iei;
		if (seen != 1)
			return false;
	}
	return true;
}

template <size_t N> constexpr tlv_def build_table(const ie_row (&rows)[N])
{
	tlv_def def{}; // every tag TLV_TYPE_NONE
	for (const ie_row &r : rows) {
		def.entry[r.iei].type = r.kind;
		def.entry[r.iei].fixed_len = r.fixed_len;
	}
	return def;
}

// Identifier -> name, null where no row defines the identifier.
template <size_t N> constexpr std::array<const char *, 256> build_ie_names(const ie_row (&rows)[N])
{
	std::array<const char *, 256> a{};
	for (const ie_row &r : rows)
		a[r.iei] = r.name;
	return a;
}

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

// The roles an element may have in a message (tlv_msg_ie.role): which of
// two occurrences of a tag it is, or which of the element's kinds the
// message means (the Speech Version used, or the one chosen).
inline constexpr const char *role_names[] = {
	"serving", "target", "source",        "destination",   "current", "rejected",
	"initial", "old",    "new",           "used",          "chosen",  "preferred",
	"pft",     "t10",    "msc-preferred", "bss-supported",
};

// The role named by the N characters at S, or null when there is none.
constexpr const char *role_of(const char *s, size_t n)
{
	for (const char *r : role_names) {
		size_t i = 0;
		while (i < n && r[i] && r[i] == s[i])
			i++;
		if (i == n && !r[i])
			return r;
	}
	return nullptr;
}

// Reads the element list S: items "[0x]hh:P[/role]" separated by single
// spaces, P one of M, O, C, role one of role_names; the empty list has no
// items. Calls F(iei, presence, role) for each item (role null when the
// item names none) and returns their number, or -1 when S is malformed.
// Never reads behind the terminating NUL.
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
		const char *role = nullptr;
		if (s[i] == '/') {
			const size_t from = ++i;
			while (s[i] && s[i] != ' ')
				i++;
			role = role_of(s + from, i - from);
			if (!role)
				return -1;
		}
		f(static_cast<uint8_t>(hi * 16 + lo), static_cast<uint8_t>(pres), role);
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
	return read_list(s, [](uint8_t, uint8_t, const char *) {});
}

// Each message type once, with a name; each list well formed, of at most
// 255 elements, each defined in TABLE and listed at most twice.
template <size_t N> constexpr bool msg_rows_sound(const msg_row (&rows)[N], const tlv_def &table)
{
	for (const msg_row &a : rows) {
		unsigned seen = 0;
		for (const msg_row &b : rows)
			seen += b.type == a.type;
		if (seen != 1 || !a.name || !a.name[0])
			return false;
		const int n = list_length(a.ies);
		if (n < 0 || n > 255)
			return false;
		bool ok = true;
		std::array<unsigned, 256> listed{};
		read_list(a.ies, [&](uint8_t iei, uint8_t, const char *) {
			if (table.entry[iei].type == TLV_TYPE_NONE || ++listed[iei] > 2)
				ok = false;
		});
		if (!ok)
			return false;
	}
	return true;
}

// The number of elements all the lists of ROWS give together.
template <size_t N> constexpr size_t total_ies(const msg_row (&rows)[N])
{
	size_t n = 0;
	for (const msg_row &r : rows)
		n += static_cast<size_t>(list_length(r.ies));
	return n;
}

// The elements of every message, one message after the other
// (TOTAL = total_ies(ROWS)), each with the value bounds of its element row
// in IES (none for a layout of one length, which bounds its value itself).
template <size_t TOTAL, size_t N, size_t NI>
constexpr std::array<tlv_msg_ie, TOTAL> build_all_ies(const msg_row (&rows)[N],
                                                      const ie_row (&ies)[NI])
{
	std::array<tlv_msg_ie, TOTAL> a{};
	size_t k = 0;
	for (const msg_row &r : rows)
		read_list(r.ies, [&](uint8_t iei, uint8_t pres, const char *role) {
			tlv_msg_ie e{};
			e.iei = iei;
			e.presence = pres;
			e.role = role;
			for (const ie_row &row : ies) {
				if (row.iei != iei || !layout_max(row.kind) ||
				    (row.min_len == 0 && row.max_len == layout_max(row.kind)))
					continue;
				e.min_len = static_cast<uint16_t>(row.min_len);
				e.max_len = static_cast<uint16_t>(row.max_len);
			}
			a[k++] = e;
		});
	return a;
}

// The definition of each row, its elements taken from ALL (what
// build_all_ies gave for the same rows).
template <size_t N>
constexpr std::array<tlv_msg_def, N> build_msg_defs(const msg_row (&rows)[N], const tlv_msg_ie *all)
{
	std::array<tlv_msg_def, N> a{};
	size_t off = 0;
	for (size_t i = 0; i < N; i++) {
		const size_t n = static_cast<size_t>(list_length(rows[i].ies));
		a[i] = tlv_msg_def{rows[i].type, rows[i].name, n ? all + off : nullptr,
		                   static_cast<uint8_t>(n)};
		off += n;
	}
	return a;
}

// Message type -> its definition, null for a type without one.
template <size_t N>
constexpr std::array<const tlv_msg_def *, 256> build_by_type(const std::array<tlv_msg_def, N> &defs)
{
	std::array<const tlv_msg_def *, 256> a{};
	for (const tlv_msg_def &d : defs)
		a[d.type] = &d;
	return a;
}

// The facts of each definition (see velk::msg_facts), in the order of DEFS.
template <size_t N>
constexpr std::array<msg_facts, N> build_facts(const std::array<tlv_msg_def, N> &defs)
{
	std::array<msg_facts, N> a{};
	for (size_t i = 0; i < N; i++)
		a[i] = make_facts(defs[i]);
	return a;
}

// Every definition is one the facts can describe.
template <size_t N> constexpr bool facts_usable(const std::array<msg_facts, N> &facts)
{
	for (const msg_facts &f : facts) {
		if (!f.usable)
			return false;
	}
	return true;
}

} // namespace velk::rows

#endif /* VELK_GSM_ROWS_INTERNAL_H */
