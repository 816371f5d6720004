/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: the protocol template every protocol of gsm/
 * builds its tables with, at compile time, from the rows of its .def files.
 * A message is a row of element macros, each naming an element, its
 * presence and, where it matters, its role in the message; the protocol's
 * .cpp expands each row into an array of el_row (closed by end_row), and
 * the rows of all messages into msg_row.
 *
 * Two forms share the element lists (one tlv_msg_ie array for all
 * messages), the facts of each message (velk::msg_facts) and the checks:
 *
 *   one_table<IE_ROWS, ROWS>   a protocol whose every message reads one
 *                              element table (BSSMAP, RSL, BSSGP): the
 *                              table and the element names come from its
 *                              element rows (ie_row), each listing takes
 *                              its element's kind and value bounds from
 *                              there, and a message type stands for one
 *                              definition whatever its group
 *   grouped<ROWS>              a protocol of positional and tagged elements
 *                              under several discriminators (DTAP): each
 *                              listing gives its own layout, each group of
 *                              messages gets a table, each message whose
 *                              elements its group's table cannot read a
 *                              table of its own, and a message is found by
 *                              group and type
 *
 * Positional elements are filed under slots from POS_SLOT_BASE up, one per
 * positional listing of a message, in order; no tagged element may use
 * them. The *_sound members are for static_assert: a row that breaks a
 * rule stops the build instead of giving a table that reads messages
 * wrong. Everything here is constexpr and produces no symbol of its own.
 */
#ifndef VELK_GSM_NAMED_ROWS_INTERNAL_H
#define VELK_GSM_NAMED_ROWS_INTERNAL_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "codec/msg.h"
#include "codec/msg_internal.h"
#include "codec/tlv.h"

namespace velk::named {

/* The slot of positional listing k of a message: POS_SLOT_BASE + k. */
constexpr unsigned POS_SLOT_BASE = 0xe0;
/* The most positional listings a message may have. */
constexpr unsigned MAX_POSITIONAL = 0x100 - POS_SLOT_BASE;
/* The most times a message may list one tagged element: its first
 * occurrence and every repeat a parsed message keeps, so that the encoder
 * finds a value for each listing. */
constexpr unsigned MAX_LISTINGS = TLV_MSG_MAX_REPEATS + 1;

// ---------------------------------------------------------------------------
// Element rows (one_table)
// ---------------------------------------------------------------------------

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

/* The largest value a layout carries, 0 for a layout of one length. */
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

/* Are the bounds of R sound: those of its layout for a layout of one
 * length, within the layout's range and in order for the others? */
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

/* Each identifier once, each row of a kind the table can hold, with a name,
 * only FIXED rows with a length, and sound value bounds. */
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

// ---------------------------------------------------------------------------
// Message rows
// ---------------------------------------------------------------------------

/* One element of a message row. KIND is the layout: a tagged kind (T, TV,
 * FIXED, TLV, TL16V, TvLV, SINGLE_TV) with its IEI, or a positional one (V,
 * V_HI, V_LO, LV, LV_E; V of LEN 0: the rest octets). LEN: the value
 * octets of V and FIXED. IDENT: the element's identity where the protocol
 * gives one (tlv_msg_ie.ident), else 0. END closes a row. MIN_LEN,
 * MAX_LEN: the value lengths the listing allows (tlv_msg_ie), 0 and 0 for
 * any. ROLE: what the element is in the message (one of role_names), or
 * null. */
struct el_row {
	uint8_t kind;
	uint8_t iei;
	uint8_t presence;
	uint8_t len;
	uint16_t ident;
	bool end;
	uint16_t min_len, max_len;
	const char *role;
};

constexpr el_row end_row{0, 0, 0, 0, 0, true, 0, 0, nullptr};

/* A message: its group (a discriminator, or 0 where the protocol has
 * none), type, name and elements. */
struct msg_row {
	uint8_t group;
	uint8_t type;
	const char *name;
	const el_row *els;
};

// The roles an element may have in a message (tlv_msg_ie.role): which of
// two occurrences of a tag it is, or which of the element's kinds the
// message means (the Speech Version used, or the one chosen).
inline constexpr const char *role_names[] = {
	"serving", "target", "source",        "destination",   "current", "rejected",
	"initial", "old",    "new",           "used",          "chosen",  "preferred",
	"pft",     "t10",    "msc-preferred", "bss-supported",
};

/* The entry of role_names that reads as S, or null when there is none. */
constexpr const char *known_role(const char *s)
{
	for (const char *r : role_names) {
		size_t i = 0;
		while (r[i] && r[i] == s[i])
			i++;
		if (!r[i] && !s[i])
			return r;
	}
	return nullptr;
}

/* The listing of each identifier of ROWS (its kind, fixed length and value
 * bounds; none for a layout of one length, which bounds its value itself,
 * nor where the row gives the layout's own), TLV_TYPE_NONE where no row
 * defines the identifier. A row's element macro completes one with
 * `listed`. */
template <size_t N> constexpr std::array<el_row, 256> listings(const ie_row (&rows)[N])
{
	std::array<el_row, 256> a{};
	for (const ie_row &r : rows) {
		el_row &e = a[r.iei];
		e.kind = static_cast<uint8_t>(r.kind);
		e.iei = r.iei;
		e.len = r.kind == TLV_TYPE_FIXED ? r.fixed_len : 0;
		if (layout_max(r.kind) && !(r.min_len == 0 && r.max_len == layout_max(r.kind))) {
			e.min_len = static_cast<uint16_t>(r.min_len);
			e.max_len = static_cast<uint16_t>(r.max_len);
		}
	}
	return a;
}

/* LISTING with presence P and role ROLE ("" for none). */
constexpr el_row listed(el_row listing, uint8_t p, const char *role)
{
	listing.presence = p;
	listing.role = role[0] ? role : nullptr;
	return listing;
}

constexpr bool positional(unsigned k)
{
	return k == TLV_TYPE_V || k == TLV_TYPE_V_HI || k == TLV_TYPE_V_LO || k == TLV_TYPE_LV ||
	       k == TLV_TYPE_LV_E;
}

constexpr bool tagged(unsigned k)
{
	return k == TLV_TYPE_T || k == TLV_TYPE_TV || k == TLV_TYPE_FIXED || k == TLV_TYPE_TLV ||
	       k == TLV_TYPE_TL16V || k == TLV_TYPE_TvLV || k == TLV_TYPE_SINGLE_TV;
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

/*
 * Each (group, type) once with a name and fewer than 256 messages; in each
 * row: the positional elements first (the rest octets only last), at most
 * MAX_POSITIONAL, each V of a length but the rest, a V_HI never behind a
 * V_HI; tagged elements of a tagged kind, a SINGLE_TV IEI of 0 to 15, each
 * listed at most MAX_LISTINGS times; every element with a presence and a role that is
 * none or one of role_names; a message's own table reading all its
 * elements.
 */
template <size_t N> constexpr bool rows_sound(const msg_row (&rows)[N])
{
	if (N > 255)
		return false;
	for (size_t i = 0; i < N; i++) {
		const msg_row &r = rows[i];
		if (!r.name || !r.name[0])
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
			if (!e.presence || (e.role && !known_role(e.role)))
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
			    ++listed[e.iei] > MAX_LISTINGS)
				return false;
			in_run = true;
		}
		tlv_def t{};
		if (!enter_all(t, r.els))
			return false;
	}
	return true;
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
			ie.role = e.role ? known_role(e.role) : nullptr;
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

/* The definitions, each with its elements from ALL and the table TABLE_OF
 * gives for its row index (null: the protocol's one table). */
template <size_t N, typename F>
constexpr std::array<tlv_msg_def, N> build_defs(const msg_row (&rows)[N], const tlv_msg_ie *all,
                                                F table_of)
{
	std::array<tlv_msg_def, N> a{};
	size_t off = 0;
	for (size_t i = 0; i < N; i++) {
		const size_t n = row_length(rows[i].els);
		a[i] = tlv_msg_def{rows[i].type, rows[i].name, n ? all + off : nullptr,
		                   static_cast<uint8_t>(n), table_of(i)};
		off += n;
	}
	return a;
}

/* The facts of each row's definition (see velk::msg_facts), in row order.
 * They are worked out on element lists of their own, made here: the facts
 * hold no pointer, and make_facts tests a definition's list for null,
 * which g++ cannot decide at compile time for a list inside a template's
 * object when null checks are kept (-fsanitize=undefined). */
template <size_t TOTAL, size_t N>
constexpr std::array<msg_facts, N> build_facts(const msg_row (&rows)[N])
{
	const std::array<tlv_msg_ie, TOTAL> all = build_all_ies<TOTAL>(rows);
	const std::array<tlv_msg_def, N> defs =
		build_defs(rows, all.data(), [](size_t) -> const tlv_def * { return nullptr; });
	std::array<msg_facts, N> a{};
	for (size_t i = 0; i < N; i++)
		a[i] = make_facts(defs[i]);
	return a;
}

/* The most times ELS lists one tagged element. */
constexpr unsigned most_listings(const el_row *els)
{
	std::array<unsigned, 256> n{};
	unsigned most = 0;
	for (size_t i = 0; !els[i].end; i++)
		if (tagged(els[i].kind) && ++n[els[i].iei] > most)
			most = n[els[i].iei];
	return most;
}

/* Every definition of ROWS is one its FACTS describe, but for those that
 * list an element more than twice: the facts leave those out on purpose,
 * and their messages take the full check. */
template <size_t N>
constexpr bool facts_usable(const msg_row (&rows)[N], const std::array<msg_facts, N> &facts)
{
	for (size_t i = 0; i < N; i++)
		if (!facts[i].usable && most_listings(rows[i].els) <= 2)
			return false;
	return true;
}

// ---------------------------------------------------------------------------
// One table for every message
// ---------------------------------------------------------------------------

/* Each message type once, whatever its group. */
template <size_t N> constexpr bool types_once(const msg_row (&rows)[N])
{
	for (size_t i = 0; i < N; i++)
		for (size_t j = i + 1; j < N; j++)
			if (rows[i].type == rows[j].type)
				return false;
	return true;
}

/* The protocol of element rows IE_ROWS and message rows ROWS, whose every
 * message reads TABLE (the definitions' ie_table is null). */
template <const auto &IE_ROWS, const auto &ROWS> struct one_table {
	static constexpr size_t count = std::size(ROWS);
	static constexpr bool ie_rows_sound = named::ie_rows_sound(IE_ROWS);
	static constexpr bool rows_sound = named::rows_sound(ROWS) && types_once(ROWS);

	static constexpr tlv_def table = [] {
		tlv_def t{}; // every tag TLV_TYPE_NONE
		for (const ie_row &r : IE_ROWS) {
			t.entry[r.iei].type = r.kind;
			t.entry[r.iei].fixed_len = r.fixed_len;
		}
		return t;
	}();
	/* Identifier -> name, null where no row defines the identifier. */
	static constexpr std::array<const char *, 256> ie_names = [] {
		std::array<const char *, 256> a{};
		for (const ie_row &r : IE_ROWS)
			a[r.iei] = r.name;
		return a;
	}();

	static constexpr size_t total = total_ies(ROWS);
	static constexpr std::array<tlv_msg_ie, total> all_ies = build_all_ies<total>(ROWS);
	static constexpr std::array<tlv_msg_def, count> defs =
		build_defs(ROWS, all_ies.data(), [](size_t) -> const tlv_def * { return nullptr; });
	static constexpr std::array<msg_facts, count> facts = build_facts<total>(ROWS);
	static constexpr bool facts_usable = named::facts_usable(ROWS, facts);

	/* Message type -> its definition, null for a type without one. */
	static constexpr std::array<const tlv_msg_def *, 256> by_type = [] {
		std::array<const tlv_msg_def *, 256> a{};
		for (const tlv_msg_def &d : defs)
			a[d.type] = &d;
		return a;
	}();
	/* Message type -> its group, 0 for a type without a definition. */
	static constexpr std::array<uint8_t, 256> group_of = [] {
		std::array<uint8_t, 256> a{};
		for (const msg_row &r : ROWS)
			a[r.type] = r.group;
		return a;
	}();

	/* The definition of TYPE, null for none; *F its facts, or null. */
	static const tlv_msg_def *find(uint8_t type, const msg_facts **f)
	{
		const tlv_msg_def *d = by_type[type];
		*f = d ? &facts[static_cast<size_t>(d - defs.data())] : nullptr;
		return d;
	}
};

// ---------------------------------------------------------------------------
// A table per group, and per message that needs one
// ---------------------------------------------------------------------------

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

/* The table of message ELS alone. */
constexpr tlv_def own_table(const el_row *els)
{
	tlv_def t{};
	enter_all(t, els);
	return t;
}

/* Does ELS end with rest octets? */
constexpr bool has_rest(const el_row *els)
{
	const size_t n = row_length(els);
	return n && els[n - 1].kind == TLV_TYPE_V && els[n - 1].len == 0;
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

/* Groups of 0 to 15 (a bit each in group_set) and an identity for every
 * element. */
template <size_t N> constexpr bool grouped_rows_sound(const msg_row (&rows)[N])
{
	for (const msg_row &r : rows) {
		if (r.group > 15)
			return false;
		for (size_t k = 0; !r.els[k].end; k++)
			if (!r.els[k].ident)
				return false;
	}
	return true;
}

/* The protocol of message rows ROWS under groups 0 to 15. */
template <const auto &ROWS> struct grouped {
	static constexpr size_t count = std::size(ROWS);
	static constexpr bool rows_sound = named::rows_sound(ROWS) && grouped_rows_sound(ROWS);

	static constexpr unsigned groups = group_set(ROWS);
	static constexpr size_t group_count = popcount(groups);

	/* The table of each group: the tagged elements of its messages, each
	 * entered unless it conflicts with one entered before (its message
	 * then gets a table of its own). */
	static constexpr std::array<tlv_def, group_count> group_tables = [] {
		std::array<tlv_def, group_count> a{};
		for (const msg_row &r : ROWS) {
			tlv_def &t = a[group_index(groups, r.group)];
			tlv_def probe = t;
			if (enter_all(probe, r.els))
				t = probe;
		}
		return a;
	}();

	/* Whether each row needs its own table (its group's table reads it
	 * otherwise). A row with rest octets always does: they start at the
	 * first octet that is none of the row's own tags, and an IEI of
	 * another message of the group must not be read in their place. */
	static constexpr std::array<bool, count> needs_own = [] {
		std::array<bool, count> a{};
		for (size_t i = 0; i < count; i++)
			a[i] = has_rest(ROWS[i].els) ||
			       !reads(group_tables[group_index(groups, ROWS[i].group)],
			              ROWS[i].els);
		return a;
	}();
	static constexpr size_t own_count = [] {
		size_t n = 0;
		for (bool own : needs_own)
			n += own;
		return n;
	}();
	static constexpr std::array<tlv_def, own_count> own_tables = [] {
		std::array<tlv_def, own_count> a{};
		size_t k = 0;
		for (size_t i = 0; i < count; i++)
			if (needs_own[i])
				a[k++] = own_table(ROWS[i].els);
		return a;
	}();

	static constexpr size_t total = total_ies(ROWS);
	static constexpr std::array<tlv_msg_ie, total> all_ies = build_all_ies<total>(ROWS);
	/* Each definition with its own table (from own_tables, in row order)
	 * or its group's. */
	static constexpr std::array<tlv_msg_def, count> defs = [] {
		size_t k = 0;
		return build_defs(ROWS, all_ies.data(), [&](size_t i) {
			return needs_own[i] ? &own_tables[k++]
			                    : &group_tables[group_index(groups, ROWS[i].group)];
		});
	}();
	static constexpr std::array<msg_facts, count> facts = build_facts<total>(ROWS);
	static constexpr bool facts_usable = named::facts_usable(ROWS, facts);

	/* Group index and type -> index of the definition + 1, 0 for none. */
	static constexpr std::array<std::array<uint8_t, 256>, group_count> lookup = [] {
		std::array<std::array<uint8_t, 256>, group_count> a{};
		for (size_t i = 0; i < count; i++)
			a[group_index(groups, ROWS[i].group)][ROWS[i].type] =
				static_cast<uint8_t>(i + 1);
		return a;
	}();

	/* Per group index: the identity of each tagged IEI as its group's
	 * messages use it first (for names of elements a message does not
	 * list). */
	static constexpr std::array<std::array<uint16_t, 256>, group_count> group_idents = [] {
		std::array<std::array<uint16_t, 256>, group_count> a{};
		for (const msg_row &r : ROWS)
			for (size_t i = 0; !r.els[i].end; i++) {
				const el_row &e = r.els[i];
				uint16_t &id = a[group_index(groups, r.group)][e.iei];
				if (tagged(e.kind) && !id)
					id = e.ident;
			}
		return a;
	}();

	/* Group -> its index among the groups, worked out beforehand (a parse
	 * looks it up once per message). */
	static constexpr std::array<uint8_t, 16> index_of = [] {
		std::array<uint8_t, 16> a{};
		for (unsigned g = 0; g < 16; g++)
			a[g] = static_cast<uint8_t>(group_index(groups, g));
		return a;
	}();

	static bool known(uint8_t group)
	{
		return group < 16 && ((groups >> group) & 1);
	}

	/* The definition of TYPE in GROUP, null for none; *F its facts, or
	 * null. */
	static const tlv_msg_def *find(uint8_t group, uint8_t type, const msg_facts **f)
	{
		*f = nullptr;
		if (!known(group))
			return nullptr;
		const unsigned i = lookup[index_of[group]][type];
		if (!i)
			return nullptr;
		*f = &facts[i - 1];
		return &defs[i - 1];
	}
};

} // namespace velk::named

#endif /* VELK_GSM_NAMED_ROWS_INTERNAL_H */
