/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: the protocol template for messages written as
 * named rows. A protocol's .def file gives each message as a row of element
 * macros, each naming the element's identity, presence and layout:
 *
 *   V(LOCATION_AREA_IDENTIFICATION, 5) LV(MOBILE_IDENTITY)
 *   TLV(O, 0x33, MOBILE_STATION_CLASSMARK_3) TV1(O, 0xc, ...)
 *
 * which the protocol's .cpp expands into an array of el_row per message
 * (closed by end_row), and the rows of all messages into msg_row. From
 * those, at compile time, this template builds what a protocol needs: the
 * message definitions (struct tlv_msg_def, their element lists in one
 * array), the element table of each group of messages (a protocol
 * discriminator, say) and of each message whose elements a group's table
 * cannot read, a lookup by group and type, and the facts of each type
 * (velk::msg_facts). The *_sound functions are for static_assert: a row
 * that breaks a rule stops the build.
 *
 * Positional elements are filed under slots from POS_SLOT_BASE up, one per
 * positional listing of a message, in order; no tagged element may use
 * them. Everything here is constexpr and produces no symbol.
 */
#ifndef VELK_GSM_NAMED_ROWS_INTERNAL_H
#define VELK_GSM_NAMED_ROWS_INTERNAL_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "codec/msg.h"
#include "codec/msg_internal.h"
#include "codec/tlv.h"

namespace velk::named {

/* The slot of positional listing k of a message: POS_SLOT_BASE + k. */
constexpr unsigned POS_SLOT_BASE = 0xe0;
/* The most positional listings a message may have. */
constexpr unsigned MAX_POSITIONAL = 0x100 - POS_SLOT_BASE;

/* One element of a message row. KIND is the layout: a tagged kind (T, TV,
 * FIXED, TLV, TL16V, SINGLE_TV) with its IEI, or a positional one (V,
 * V_HI, V_LO, LV, LV_E; V of LEN 0: the rest octets). LEN: the value
 * octets of V and FIXED. END closes a row. MIN_LEN, MAX_LEN: the value
 * lengths the listing allows (tlv_msg_ie). */
struct el_row {
	uint8_t kind;
	uint8_t iei;
	uint8_t presence;
	uint8_t len;
	uint16_t ident;
	bool end;
	uint16_t min_len, max_len; // the value lengths allowed, 0 and 0: any
};

constexpr el_row end_row{0, 0, 0, 0, 0, true, 0, 0};

/* A message: its group (0 to 15), type, name and elements. */
struct msg_row {
	uint8_t group;
	uint8_t type;
	const char *name;
	const el_row *els;
};

constexpr bool positional(unsigned k)
{
	return k == TLV_TYPE_V || k == TLV_TYPE_V_HI || k == TLV_TYPE_V_LO || k == TLV_TYPE_LV ||
	       k == TLV_TYPE_LV_E;
}

constexpr bool tagged(unsigned k)
{
	return k == TLV_TYPE_T || k == TLV_TYPE_TV || k == TLV_TYPE_FIXED || k == TLV_TYPE_TLV ||
	       k == TLV_TYPE_TL16V || k == TLV_TYPE_SINGLE_TV;
}

constexpr size_t row_length(const el_row *els)
{
	size_t n = 0;
	while (!els[n].end)
		n++;
	return n;
}

template <size_t N> constexpr size_t total_ies(const msg_row (&rows)[N])
{
	size_t n = 0;
	for (const msg_row &r : rows)
		n += row_length(r.els);
	return n;
}

/* Writes the table entry of tagged element E into T; false when T already
 * reads one of E's bytes otherwise. */
constexpr bool enter(tlv_def &t, const el_row &e)
{
	const auto same = [&](unsigned b) {
		return t.entry[b].type == e.kind &&
		       t.entry[b].fixed_len == (e.kind == TLV_TYPE_FIXED ? e.len : 0);
	};
	const unsigned k = t.entry[e.iei].type;
	if (k != TLV_TYPE_NONE && !same(e.iei))
		return false;
	if (e.kind == TLV_TYPE_SINGLE_TV) {
		// Its bytes must not have entries of another kind, which would win.
		for (unsigned b = e.iei << 4; b < (e.iei << 4) + 16u; b++)
			if (t.entry[b].type != TLV_TYPE_NONE && b != e.iei)
				return false;
	} else if (e.iei >= 0x10 && t.entry[e.iei >> 4].type == TLV_TYPE_SINGLE_TV) {
		// A byte of a SINGLE_TV element already entered.
		return false;
	}
	t.entry[e.iei].type = static_cast<tlv_kind>(e.kind);
	t.entry[e.iei].fixed_len = e.kind == TLV_TYPE_FIXED ? e.len : 0;
	return true;
}

/* Enters every tagged element of ELS into T; false on the first conflict. */
constexpr bool enter_all(tlv_def &t, const el_row *els)
{
	for (size_t i = 0; !els[i].end; i++)
		if (tagged(els[i].kind) && !enter(t, els[i]))
			return false;
	return true;
}

/* The table of message ELS alone. */
constexpr tlv_def own_table(const el_row *els)
{
	tlv_def t{};
	enter_all(t, els);
	return t;
}

/* Does table T read every tagged element of ELS as ELS gives it? */
constexpr bool reads(const tlv_def &t, const el_row *els)
{
	tlv_def probe = t;
	return enter_all(probe, els) && [&] {
		for (unsigned b = 0; b < 256; b++)
			if (probe.entry[b].type != t.entry[b].type ||
			    probe.entry[b].fixed_len != t.entry[b].fixed_len)
				return false;
		return true;
	}();
}

/* The groups the rows use, as a bit set. */
template <size_t N> constexpr unsigned group_set(const msg_row (&rows)[N])
{
	unsigned s = 0;
	for (const msg_row &r : rows)
		s |= 1u << r.group;
	return s;
}

constexpr size_t popcount(unsigned s)
{
	size_t n = 0;
	for (; s; s &= s - 1)
		n++;
	return n;
}

/* The index of group G among the groups of set S. */
constexpr size_t group_index(unsigned s, unsigned g)
{
	return popcount(s & ((1u << g) - 1));
}

/* The table of each group: the tagged elements of its messages, each
 * entered unless it conflicts with one entered before (its message then
 * gets a table of its own). */
template <size_t NG, size_t N>
constexpr std::array<tlv_def, NG> build_group_tables(const msg_row (&rows)[N])
{
	std::array<tlv_def, NG> a{};
	const unsigned s = group_set(rows);
	for (const msg_row &r : rows) {
		tlv_def &t = a[group_index(s, r.group)];
		tlv_def probe = t;
		if (enter_all(probe, r.els))
			t = probe;
	}
	return a;
}

/* Does row I need its own table (its group's table reads it otherwise)? */
template <size_t NG, size_t N>
constexpr bool needs_own(const msg_row (&rows)[N], const std::array<tlv_def, NG> &groups, size_t i)
{
	return !reads(groups[group_index(group_set(rows), rows[i].group)], rows[i].els);
}

template <size_t NG, size_t N>
constexpr size_t own_count(const msg_row (&rows)[N], const std::array<tlv_def, NG> &groups)
{
	size_t n = 0;
	for (size_t i = 0; i < N; i++)
		n += needs_own(rows, groups, i);
	return n;
}

template <size_t NO, size_t NG, size_t N>
constexpr std::array<tlv_def, NO> build_own_tables(const msg_row (&rows)[N],
                                                   const std::array<tlv_def, NG> &groups)
{
	std::array<tlv_def, NO> a{};
	size_t k = 0;
	for (size_t i = 0; i < N; i++)
		if (needs_own(rows, groups, i))
			a[k++] = own_table(rows[i].els);
	return a;
}

/* The element lists of every message, one after the other, positional
 * elements under their slots. */
template <size_t TOTAL, size_t N>
constexpr std::array<tlv_msg_ie, TOTAL> build_all_ies(const msg_row (&rows)[N])
{
	std::array<tlv_msg_ie, TOTAL> a{};
	size_t k = 0;
	for (const msg_row &r : rows) {
		unsigned npos = 0;
		for (size_t i = 0; !r.els[i].end; i++) {
			const el_row &e = r.els[i];
			tlv_msg_ie ie{};
			ie.presence = e.presence;
			ie.ident = e.ident;
			ie.min_len = e.min_len;
			ie.max_len = e.max_len;
			if (positional(e.kind)) {
				ie.iei = static_cast<uint8_t>(POS_SLOT_BASE + npos++);
				ie.kind = e.kind;
				ie.len = e.len;
			} else {
				ie.iei = e.iei;
			}
			a[k++] = ie;
		}
	}
	return a;
}

/* The definitions, each with its elements from ALL and its table: its own
 * (from OWN, in row order) or its group's. */
template <size_t N, size_t NG, size_t NO>
constexpr std::array<tlv_msg_def, N> build_defs(const msg_row (&rows)[N], const tlv_msg_ie *all,
                                                const std::array<tlv_def, NG> &groups,
                                                const std::array<tlv_def, NO> &own)
{
	std::array<tlv_msg_def, N> a{};
	size_t off = 0, k = 0;
	const unsigned s = group_set(rows);
	for (size_t i = 0; i < N; i++) {
		const size_t n = row_length(rows[i].els);
		const tlv_def *t = needs_own(rows, groups, i)
		                           ? &own[k++]
		                           : &groups[group_index(s, rows[i].group)];
		a[i] = tlv_msg_def{rows[i].type, rows[i].name, n ? all + off : nullptr,
		                   static_cast<uint8_t>(n), t};
		off += n;
	}
	return a;
}

/* Group and type -> index of the definition + 1, 0 for none. */
template <size_t NG, size_t N>
constexpr std::array<std::array<uint8_t, 256>, NG> build_lookup(const msg_row (&rows)[N])
{
	std::array<std::array<uint8_t, 256>, NG> a{};
	const unsigned s = group_set(rows);
	for (size_t i = 0; i < N; i++)
		a[group_index(s, rows[i].group)][rows[i].type] = static_cast<uint8_t>(i + 1);
	return a;
}

/* Per group: the identity of each tagged IEI as its group's messages use
 * it first (for names of elements a message does not list). */
template <size_t NG, size_t N>
constexpr std::array<std::array<uint16_t, 256>, NG> build_group_idents(const msg_row (&rows)[N])
{
	std::array<std::array<uint16_t, 256>, NG> a{};
	const unsigned s = group_set(rows);
	for (const msg_row &r : rows)
		for (size_t i = 0; !r.els[i].end; i++) {
			const el_row &e = r.els[i];
			uint16_t &id = a[group_index(s, r.group)][e.iei];
			if (tagged(e.kind) && !id)
				id = e.ident;
		}
	return a;
}

template <size_t N>
constexpr std::array<msg_facts, N> build_facts(const std::array<tlv_msg_def, N> &defs)
{
	std::array<msg_facts, N> a{};
	for (size_t i = 0; i < N; i++)
		a[i] = make_facts(defs[i]);
	return a;
}

/*
 * Each (group, type) once with a name and fewer than 256 messages; in each
 * row: the positional elements first (the rest octets only last), at most
 * MAX_POSITIONAL, each V of a length but the rest, a V_HI never behind a
 * V_HI; tagged elements of a tagged kind, a SINGLE_TV IEI of 0 to 15, each
 * listed at most twice, with an identity; a message's own table reading
 * all its elements.
 */
template <size_t N> constexpr bool rows_sound(const msg_row (&rows)[N])
{
	if (N > 255)
		return false;
	for (size_t i = 0; i < N; i++) {
		const msg_row &r = rows[i];
		if (r.group > 15 || !r.name || !r.name[0])
			return false;
		for (size_t j = 0; j < N; j++)
			if (j != i && rows[j].group == r.group && rows[j].type == r.type)
				return false;
		const size_t n = row_length(r.els);
		if (n > 255)
			return false;
		bool in_run = false;
		unsigned npos = 0;
		std::array<unsigned, 256> listed{};
		for (size_t k = 0; k < n; k++) {
			const el_row &e = r.els[k];
			if (!e.ident || !e.presence)
				return false;
			if (positional(e.kind)) {
				const bool rest = e.kind == TLV_TYPE_V && e.len == 0;
				if ((in_run && !rest) || (rest && k + 1 != n) ||
				    ++npos > MAX_POSITIONAL)
					return false;
				if (e.kind == TLV_TYPE_V_HI && k &&
				    r.els[k - 1].kind == TLV_TYPE_V_HI)
					return false;
				continue;
			}
			if (!tagged(e.kind) || (e.kind == TLV_TYPE_SINGLE_TV && e.iei > 15) ||
			    (e.kind == TLV_TYPE_FIXED && e.len == 0) || e.iei >= POS_SLOT_BASE ||
			    ++listed[e.iei] > 2)
				return false;
			in_run = true;
		}
		tlv_def t{};
		if (!enter_all(t, r.els))
			return false;
	}
	return true;
}

template <size_t N> constexpr bool facts_usable(const std::array<msg_facts, N> &facts)
{
	for (const msg_facts &f : facts)
		if (!f.usable)
			return false;
	return true;
}

} // namespace velk::named

#endif /* VELK_GSM_NAMED_ROWS_INTERNAL_H */
