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
	bool usable;         /* false: a definition these facts cannot
	                         describe (a tag listed more than twice, more
	                         than MAX_MANDATORY mandatory listings) */
	uint64_t carried[4]; /* tags listed at least once, a bit per tag */
	uint64_t doubled[4]; /* tags listed twice */
	uint64_t second[4];  /* listings (by index) that list their tag the
	                        second time: the repeat's */
	static constexpr unsigned MAX_MANDATORY = 32;
	/* the positional listings opening the definition (pos_prefix): a
	 * parse that gets past them has filed every one, so they are not
	 * among the mandatory listings below */
	uint8_t pos_count;
	/* the first POS_FIXED of them lie at fixed places (no LV before
	 * them): listing k at POS_AT[k] from the element start, the first
	 * POS_FIXED_LEN octets of the message's elements in all. Filing those
	 * without a step each took the DTAP parse and check of a LOCATION
	 * UPDATING REQUEST from 42.7 to 39.3 ns (bench msg_parse_check,
	 * RelWithDebInfo, g++ 12, one pinned core, minimum of 12 runs) */
	static constexpr unsigned MAX_FIXED = 16;
	uint8_t pos_fixed;
	uint8_t pos_fixed_len;
	uint8_t pos_at[MAX_FIXED];
	uint8_t mandatory_count;
	struct {
		uint8_t tag;
		uint8_t rank; /* 0: its first listing, 1: its second */
	} mandatory[MAX_MANDATORY];
};

constexpr bool bit_set(const uint64_t *bits, uint8_t tag)
{
	return (bits[tag >> 6] >> (tag & 63)) & 1;
}

constexpr msg_facts make_facts(const tlv_msg_def &def)
{
	msg_facts f{};
	f.usable = true;
	f.pos_count = static_cast<uint8_t>(pos_prefix(def));
	// The places of the fixed ones: V of a length and half octets, up to
	// the first LV or LV_E.
	unsigned at = 0;
	while (f.pos_fixed < f.pos_count && f.pos_fixed < msg_facts::MAX_FIXED) {
		const tlv_msg_ie &ie = def.ies[f.pos_fixed];
		if (ie.kind != TLV_TYPE_V && ie.kind != TLV_TYPE_V_LO && ie.kind != TLV_TYPE_V_HI)
			break;
		if (at + (ie.kind == TLV_TYPE_V ? ie.len : 1u) > 255)
			break;
		f.pos_at[f.pos_fixed++] = static_cast<uint8_t>(at);
		const bool shared = ie.kind == TLV_TYPE_V_LO && f.pos_fixed < def.ie_count &&
		                    def.ies[f.pos_fixed].kind == TLV_TYPE_V_HI;
		at += ie.kind == TLV_TYPE_V ? ie.len : shared ? 0u : 1u;
	}
	f.pos_fixed_len = static_cast<uint8_t>(at);
	for (unsigned i = 0; i < def.ie_count; i++) {
		const uint8_t tag = def.ies[i].iei;
		const uint64_t bit = uint64_t{1} << (tag & 63);
		unsigned rank = 0;
		if (f.carried[tag >> 6] & bit) {
			rank = 1;
			f.second[i >> 6] |= uint64_t{1} << (i & 63);
			if (f.doubled[tag >> 6] & bit)
				f.usable = false; // listed a third time
			f.doubled[tag >> 6] |= bit;
		}
		f.carried[tag >> 6] |= bit;
		if (def.ies[i].presence == TLV_PRES_M && i >= f.pos_count) {
			if (f.mandatory_count == msg_facts::MAX_MANDATORY) {
				f.usable = false;
				continue;
			}
			f.mandatory[f.mandatory_count].tag = tag;
			f.mandatory[f.mandatory_count].rank = static_cast<uint8_t>(rank);
			f.mandatory_count++;
		}
	}
	return f;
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

/* msg_report_valid - fill *REP as the check does for a valid message with
 * nothing misplaced, and return TLV_MSG_VALID. */
int msg_report_valid(tlv_msg_report *rep);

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

/* msg_precheck - the faults every protocol's parse finds before the first
 * byte of the message BUF[0 .. LEN): VELK_TLVP_ERR_INVALID_ARG for null M
 * (M untouched) or null BUF with a non-zero LEN, VELK_TLVP_ERR_OFS_BEYOND_
 * BUFFER for an empty message (ERR_OFFSET 0), each with *M as
 * msg_header_fault leaves it; 0 when there is a byte to read. */
int msg_precheck(tlv_msg *m, const uint8_t *buf, size_t len);

/* msg_header_fault - for a message whose header broke: empties *M but for
 * DATA (BUF), LEN and ERR_OFFSET (OFFSET, the header field at fault), and
 * returns RC. */
int msg_header_fault(tlv_msg *m, const uint8_t *buf, size_t len, int rc, size_t offset);

} // namespace velk

#endif /* VELK_CODEC_MSG_INTERNAL_H */
