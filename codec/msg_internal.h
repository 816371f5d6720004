/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: the two halves of tlv_msg_encode_run, so that a
 * protocol's encoder can measure the element run, check the room for its
 * own header and the run together, and only then write anything.
 */
#ifndef VELK_CODEC_MSG_INTERNAL_H
#define VELK_CODEC_MSG_INTERNAL_H

#include <cstddef>
#include <cstdint>

#include "codec/encode_internal.h"
#include "codec/msg.h"
#include "codec/msg_pos_internal.h"
#include "codec/tlv.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velk {

/*
 * What a parse needs to tell at once whether a message of a type conforms
 * to its definition (every mandatory element and nothing else, in order,
 * each value within its listing's lengths: what tlv_msg_check reports as
 * valid with nothing misplaced), worked out beforehand from the definition
 * by make_facts, at compile time for a protocol's static definitions. The
 * verdict lives only as long as the parse-and-check call that found it
 * (msg_parse with a report): nothing of it is kept in the message.
 */
struct msg_facts {
	bool usable; /* false: a definition these facts cannot describe (a tag
	                listed more than twice, more than MAX_LISTINGS
	                listings) */
	static constexpr unsigned MAX_LISTINGS = 64;
	/* The listings, a bit per index: those that list their tag the
	 * second time (the repeat's); those a walk may take (all but the
	 * opening positional ones, which a parse that gets past them has
	 * filed, and the indexes beyond the definition's); and of these the
	 * mandatory ones. The parse walks the listings in step with the
	 * elements, passing over optional ones only (see take_listing). */
	uint64_t second;
	uint64_t open;
	uint64_t mandatory;
	/* the tag of each listing, 0 beyond the definition's, for a look-up
	 * of the listings of a tag 16 at a time */
	alignas(16) uint8_t tags[MAX_LISTINGS];
	/* the value lengths each listing allows: from MIN_LEN to MIN_LEN +
	 * SPAN, so that one compare of LEN - MIN_LEN tells */
	uint16_t min_len[MAX_LISTINGS];
	uint16_t span[MAX_LISTINGS];
	uint8_t count; /* the definition's listings */
	/* the positional listings opening the definition (pos_prefix) */
	uint8_t pos_count;
	/* the first POS_FIXED of them lie at fixed places (no LV before
	 * them): listing k at POS_AT[k] from the element start, the first
	 * POS_FIXED_LEN octets of the message's elements in all. Filing those
	 * without a step each took the DTAP parse and check of a LOCATION
	 * UPDATING REQUEST from 42.7 to 39.3 ns (bench msg_parse_check,
	 * RelWithDebInfo, g++ 12, one pinned core of an AMD EPYC KVM guest,
	 * minimum of 12 runs) */
	static constexpr unsigned MAX_FIXED = 16;
	uint8_t pos_fixed;
	uint8_t pos_fixed_len;
	uint8_t pos_at[MAX_FIXED];
	/* and the slot and length of each, so that the filing reads no
	 * listing: 695 instructions in place of 706 for the parse and check
	 * of the LOCATION UPDATING REQUEST (callgrind, same build, AMD EPYC) */
	uint8_t pos_slot[MAX_FIXED];
	uint8_t pos_len[MAX_FIXED];
	/* every one of those lengths is one its listing's bounds allow */
	bool pos_fixed_fit;
};

/* Does a value of LEN octets lie within the bounds of listing IE? */
constexpr bool within_bounds(const tlv_msg_ie &ie, unsigned len)
{
	return len >= ie.min_len && (!ie.max_len || len <= ie.max_len);
}

constexpr msg_facts make_facts(const tlv_msg_def &def)
{
	msg_facts f{};
	f.usable = def.ie_count <= msg_facts::MAX_LISTINGS && (def.ies || !def.ie_count);
	if (!f.usable)
		return f;
	f.count = def.ie_count;
	f.pos_count = static_cast<uint8_t>(pos_prefix(def));
	// The places of the fixed ones: V of a length and half octets, up to
	// the first LV or LV_E.
	unsigned at = 0;
	f.pos_fixed_fit = true;
	while (f.pos_fixed < f.pos_count && f.pos_fixed < msg_facts::MAX_FIXED) {
		const tlv_msg_ie &ie = def.ies[f.pos_fixed];
		if (ie.kind != TLV_TYPE_V && ie.kind != TLV_TYPE_V_LO && ie.kind != TLV_TYPE_V_HI)
			break;
		const unsigned len = ie.kind == TLV_TYPE_V ? ie.len : 1u;
		if (at + len > 255)
			break;
		f.pos_fixed_fit = f.pos_fixed_fit && within_bounds(ie, len);
		f.pos_slot[f.pos_fixed] = ie.iei;
		f.pos_len[f.pos_fixed] = static_cast<uint8_t>(len);
		f.pos_at[f.pos_fixed++] = static_cast<uint8_t>(at);
		const bool shared = ie.kind == TLV_TYPE_V_LO && f.pos_fixed < def.ie_count &&
		                    def.ies[f.pos_fixed].kind == TLV_TYPE_V_HI;
		at += ie.kind == TLV_TYPE_V ? ie.len : shared ? 0u : 1u;
	}
	f.pos_fixed_len = static_cast<uint8_t>(at);
	for (unsigned i = 0; i < def.ie_count; i++) {
		const uint64_t bit = uint64_t{1} << i;
		const tlv_msg_ie &ie = def.ies[i];
		const uint8_t tag = ie.iei;
		f.tags[i] = tag;
		f.min_len[i] = ie.min_len;
		f.span[i] = static_cast<uint16_t>((ie.max_len ? ie.max_len : 0xffff) - ie.min_len);
		if (ie.max_len && ie.max_len < ie.min_len)
			f.usable = false; // no length fits: left to the check
		unsigned before = 0;
		for (unsigned j = 0; j < i; j++)
			before += def.ies[j].iei == tag;
		if (before == 1)
			f.second |= bit;
		else if (before > 1)
			f.usable = false; // listed a third time
		if (i < f.pos_count)
			continue;
		f.open |= bit;
		if (ie.presence == TLV_PRES_M)
			f.mandatory |= bit;
	}
	return f;
}

/* listings_of - the listings of F whose tag is TAG, a bit per index (and
 * maybe bits beyond F.COUNT, which no walk has open). Sixteen listings a
 * compare: against a loop over the listings, the parse and check of the
 * BSSMAP set took 682 instructions a message in place of 816, of the
 * LOCATION UPDATING REQUEST 695 in place of 777 (bench msg_parse_check,
 * callgrind; AMD EPYC, g++ 12.2, RelWithDebInfo). */
inline uint64_t listings_of(const msg_facts &f, uint8_t tag)
{
#if defined(__SSE2__)
	const __m128i t = _mm_set1_epi8(static_cast<char>(tag));
	const auto block = [&f, t](unsigned k) {
		const __m128i v =
			_mm_load_si128(reinterpret_cast<const __m128i *>(f.tags + 16 * k));
		return uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, t)))}
		       << (16 * k);
	};
	uint64_t bits = block(0);
	if (f.count > 16) [[unlikely]]
		bits |= block(1) | block(2) | block(3);
	return bits;
#else
	uint64_t bits = 0;
	for (unsigned i = 0; i < f.count; i++)
		bits |= uint64_t{f.tags[i] == tag} << i;
	return bits;
#endif
}

/* fits - does a value of LEN octets lie within the bounds of listing I of
 * the facts F? */
inline bool fits(const msg_facts &f, unsigned i, unsigned len)
{
	return len - f.min_len[i] <= f.span[i];
}

/* The state of a walk of the listings (take_listing): the listings it may
 * still take, and of those the mandatory ones; F.OPEN and F.MANDATORY at
 * first. */
struct listing_walk {
	uint64_t open;
	uint64_t pending;
};

/*
 * take_listing - for a parse that walks the listings of the facts F in step
 * with the elements (W): the element of tag TAG, its value LEN octets, the
 * first occurrence of its tag or (AGAIN) the second, must be taken by the
 * first open listing of that tag and that occurrence, with no mandatory
 * listing passed over, and lie within that listing's bounds. Closes that
 * listing and those before it and returns true; false when there is none
 * such (the message does not conform: an element out of order, one the
 * definition does not list or not that often, a mandatory one missing
 * before it, or a bad length), W then undefined.
 *
 * The walk costs less than a pass over every listing after the parse (with
 * a bit test per element for tags not listed): the parse and check of the
 * BSSMAP set took 763 instructions a message in place of 785, of the
 * LOCATION UPDATING REQUEST 788 in place of 954, with a loop for
 * listings_of (bench msg_parse_check, callgrind; AMD EPYC, g++ 12.2,
 * RelWithDebInfo).
 */
inline bool take_listing(const msg_facts &f, listing_walk *w, uint8_t tag, bool again, unsigned len)
{
	// The second listings for a repeat, the others for a first occurrence.
	const uint64_t rank = f.second ^ (uint64_t{again} - 1);
	const uint64_t can = listings_of(f, tag) & rank & w->open;
	if (!can)
		return false;
	const uint64_t low = can & (~can + 1); // the first of them
	const unsigned i = static_cast<unsigned>(__builtin_ctzll(low));
	const bool fine = !(w->pending & (low - 1)) && fits(f, i, len);
	w->open &= ~(low | (low - 1));
	w->pending &= w->open;
	return fine;
}

/* msg_report_valid - fill *REP as the check does for a valid message with
 * nothing misplaced, and return TLV_MSG_VALID. */
inline int msg_report_valid(tlv_msg_report *rep)
{
	rep->result = TLV_MSG_VALID;
	rep->missing_count = 0;
	rep->unexpected_count = 0;
	rep->repeated_count = 0;
	rep->bad_length_count = 0;
	rep->misplaced_count = 0;
	rep->repeats_unseen = 0;
	return TLV_MSG_VALID;
}

/*
 * msg_parse - tlv_msg_parse_run_unknown, with the facts FACTS of MDEF when
 * the caller has them (null otherwise). REP, when not null, is filled when
 * the parse succeeds as msg_check(*M, MDEF, REP) would fill it (at once,
 * with a bit test per element on the way, for a message the facts find
 * conforming) and is left untouched when it fails.
 */
int msg_parse(tlv_msg *m, const tlv_def *def, const tlv_msg_def *mdef, const msg_facts *facts,
              uint8_t type, const uint8_t *data, size_t len, size_t ies_offset, tlv_kind unknown_as,
              tlv_msg_report *rep = nullptr);

/* The elements of a message in the order they are to be written, measured.
 * A definition lists at most 255 elements (ie_count is 8 bits). */
struct msg_plan {
	unsigned count;
	size_t total; /* bytes of the whole run, at most 255 * 65538 */
	enc_el el[255];
};

/*
 * msg_plan_run - the elements of M in the order of MDEF, measured with DEF
 * (see tlv_msg_encode_run for which slot or repeat each listing takes).
 * Returns 0, or VELK_TLVP_ERR_UNENCODABLE (a layout that cannot carry a
 * value; a present slot or a repeat that MDEF does not carry; more repeats
 * than M keeps), or VELK_TLVP_ERR_INVALID_ARG (an argument null).
 */
int msg_plan_run(msg_plan *plan, const tlv_def *def, const tlv_msg_def *mdef, const tlv_msg *m);

/* msg_write_run - write the PLAN.TOTAL bytes of PLAN at OUT, which has room
 * for them (the caller has taken them from its buffer). Returns OUT +
 * PLAN.TOTAL. */
uint8_t *msg_write_run(uint8_t *out, const msg_plan &plan);

/* msg_encode_framed - append the HDR_LEN bytes at HDR (a protocol's message
 * header), then the elements of M in the order of MDEF as
 * tlv_msg_encode_run writes them: all of it, or nothing on an error. LEN_AT,
 * when below HDR_LEN, is a length octet of the header (BSSAP's): it is
 * written with the number of bytes behind it, and a message with more than
 * 255 there is VELK_TLVP_ERR_UNENCODABLE. Returns the bytes appended, or an
 * error of tlv_msg_encode_run. Every protocol's encoder is this. */
constexpr size_t no_length_octet = SIZE_MAX;
int msg_encode_framed(struct msgb *msg, const tlv_def *def, const tlv_msg_def *mdef,
                      const tlv_msg *m, const uint8_t *hdr, size_t hdr_len,
                      size_t len_at = no_length_octet);

/* msg_check - tlv_msg_check of M against the definition DEF in place of
 * M.DEF (REP not null): what a protocol's check calls with the definition
 * of a message built to be encoded. */
int msg_check(const tlv_msg &m, const tlv_msg_def *def, tlv_msg_report *rep);

/* msg_header_fault - for a message whose header broke: empties *M but for
 * DATA (BUF), LEN and ERR_OFFSET (OFFSET, the header field at fault), and
 * returns RC. */
int msg_header_fault(tlv_msg *m, const uint8_t *buf, size_t len, int rc, size_t offset);

/* msg_start_fault - msg_precheck's faults: M not null, BUF null or LEN 0. */
int msg_start_fault(tlv_msg *m, const uint8_t *buf, size_t len);

/* msg_precheck - the faults every protocol's parse finds before the first
 * byte of the message BUF[0 .. LEN): VELK_TLVP_ERR_INVALID_ARG for null M
 * (M untouched) or null BUF with a non-zero LEN, VELK_TLVP_ERR_OFS_BEYOND_
 * BUFFER for an empty message (ERR_OFFSET 0), each with *M as
 * msg_header_fault leaves it; 0 when there is a byte to read. Inline, as it
 * opens every parse: 680 instructions a message in place of 695 for the
 * parse and check of the BSSMAP set (callgrind, as above, AMD EPYC). */
inline int msg_precheck(tlv_msg *m, const uint8_t *buf, size_t len)
{
	if (!m)
		return VELK_TLVP_ERR_INVALID_ARG;
	if (!buf || !len) [[unlikely]]
		return msg_start_fault(m, buf, len);
	return 0;
}

} // namespace velk

#endif /* VELK_CODEC_MSG_INTERNAL_H */
