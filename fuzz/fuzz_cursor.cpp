// SPDX-License-Identifier: Apache-2.0
// Fuzz target for the wire-order cursor: tlv_cursor_init, tlv_next.
//
// Input: the scenario of harness.h (table, lead tags), then
//
//   byte        unknown_as (mod 16: kinds outside enum tlv_kind too)
//   the rest    the run
//
// The run is read whole and, when short, cut at every length. Without
// unknown_as the cursor must agree with tlv_parse on the same bytes and
// table: the same result code, the number of elements it yields before its
// end, the first occurrence of each tag as tlv_parse files it; every element
// must lie inside the run, in order, each starting where the one before
// ended, with the header and value lengths its kind gives. With unknown_as,
// the run is cut into pieces at the undefined tags: each piece is what the
// cursor without unknown_as reads (so again what tlv_parse reads), and each
// undefined element is read in the layout unknown_as gives, as the model of
// harness.h reads a one-entry table of that layout.

#include <vector>

#include "fuzz/harness.h"

namespace {

tlv_decoded dec, mine;

bool usable(unsigned k)
{
	return k == TLV_TYPE_T || k == TLV_TYPE_TV || k == TLV_TYPE_TLV || k == TLV_TYPE_TL16V ||
	       k == TLV_TYPE_TvLV || k == TLV_TYPE_vTvLV_GAN;
}

bool same_element(const tlv_element &a, const tlv_element &b)
{
	return a.tag == b.tag && a.kind == b.kind && a.offset == b.offset &&
	       a.hdr_len == b.hdr_len && a.len == b.len && a.val == b.val && a.unknown == b.unknown;
}

// What a cursor without unknown_as read over a piece of the run.
struct Walk {
	std::vector<tlv_element> els;
	int rc;            // 0 at the end, else the error
	tlv_element fault; // with an error: the element it stopped at
};

// Reads BUF[0 .. LEN) with the cursor, checking each element on its own,
// then holds the whole walk to tlv_parse on the same bytes.
Walk walk_none(const fuzz::Scenario &s, const uint8_t *buf, size_t len, uint8_t lead1,
               uint8_t lead2)
{
	Walk w;
	tlv_cursor cur;
	VELK_ASSERT(tlv_cursor_init(&cur, &s.def, buf, len, lead1, lead2) == 0);
	VELK_ASSERT(cur.unknown_as == TLV_TYPE_NONE);
	const uint8_t leads[2] = {lead1, static_cast<uint8_t>(lead1 ? lead2 : 0)};
	tlv_element el;
	size_t pos = 0;
	for (;;) {
		std::memset(&el, 0x5a, sizeof(el));
		const tlv_element before = el;
		const int rc = tlv_next(&cur, &el);
		if (rc == 0) {
			VELK_ASSERT(std::memcmp(&el, &before, sizeof(el)) == 0);
			VELK_ASSERT(pos == len && cur.pos == len);
			VELK_ASSERT(tlv_next(&cur, &el) == 0);
			w.rc = 0;
			break;
		}
		if (rc < 0) {
			VELK_ASSERT(fuzz::parse_rc_documented(rc));
			VELK_ASSERT(cur.pos == pos && el.offset == pos);
			VELK_ASSERT(el.hdr_len == 0 && el.len == 0 && !el.val && !el.unknown);
			const size_t nlead = w.els.size();
			if (nlead < 2 && leads[nlead]) {
				VELK_ASSERT(el.tag == leads[nlead] && el.kind == TLV_TYPE_LV);
			} else {
				VELK_ASSERT(el.tag == buf[pos]);
				if (rc == VELK_TLVP_ERR_UNKNOWN_TAG)
					VELK_ASSERT(el.kind == TLV_TYPE_NONE);
				else
					VELK_ASSERT(fuzz::kind_num(s.def.entry[el.tag]) ==
					            static_cast<unsigned>(el.kind));
			}
			// The cursor stays at the fault and says so again.
			tlv_element again;
			VELK_ASSERT(tlv_next(&cur, &again) == rc && same_element(el, again));
			VELK_ASSERT(cur.pos == pos);
			w.rc = rc;
			w.fault = el;
			break;
		}
		VELK_ASSERT(rc == 1);
		VELK_ASSERT(el.offset == pos && !el.unknown);
		const size_t gross = el.hdr_len ? el.hdr_len + size_t{el.len} : 1;
		VELK_ASSERT(gross <= len - pos && cur.pos == pos + gross);
		const uint8_t *expect_val = buf + pos + el.hdr_len;
		VELK_ASSERT(el.val == expect_val);
		fuzz::touch(el.val, el.len);
		const size_t nlead = w.els.size();
		if (nlead < 2 && leads[nlead]) {
			VELK_ASSERT(el.tag == leads[nlead] && el.kind == TLV_TYPE_LV);
			VELK_ASSERT(el.hdr_len == 1 && el.len == buf[pos]);
		} else if (el.kind == TLV_TYPE_SINGLE_TV) {
			VELK_ASSERT(el.tag == buf[pos] >> 4 && el.hdr_len == 0 && el.len == 1);
		} else {
			VELK_ASSERT(el.tag == buf[pos]);
			VELK_ASSERT(fuzz::kind_num(s.def.entry[el.tag]) ==
			            static_cast<unsigned>(el.kind));
			if (el.kind == TLV_TYPE_T)
				VELK_ASSERT(el.hdr_len == 0 && el.len == 0);
		}
		w.els.push_back(el);
		pos = cur.pos;
	}

	// tlv_parse on the same bytes: the same result, the same first
	// occurrences.
	fuzz::dirty(&dec, 1, 0);
	const int prc = tlv_parse(&dec, &s.def, buf, len, lead1, lead2);
	const int want = w.rc ? w.rc : static_cast<int>(w.els.size());
	if (prc != want)
		velk_panic("tlv_parse gives %d, the cursor %d after %zu elements\n", prc, w.rc,
		           w.els.size());
	std::memset(&mine, 0, sizeof(mine));
	for (const tlv_element &e : w.els) {
		if (!mine.lv[e.tag].val) {
			mine.lv[e.tag].val = e.val;
			mine.lv[e.tag].len = e.len;
		}
	}
	fuzz::expect_same_tables(&dec, &mine, 1, "tlv_parse and the cursor file differently");
	return w;
}

// Reads BUF[0 .. LEN) with unknown_as UA and holds it to the pieces that a
// cursor without it reads, joined by the undefined elements.
void walk_unknown(const fuzz::Scenario &s, const uint8_t *buf, size_t len, unsigned ua)
{
	tlv_cursor cur;
	VELK_ASSERT(tlv_cursor_init(&cur, &s.def, buf, len, s.lead1, s.lead2) == 0);
	std::memcpy(&cur.unknown_as, &ua, sizeof(ua));
	size_t base = 0;
	bool first = true;
	tlv_element el;
	for (;;) {
		const Walk w = walk_none(s, buf + base, len - base, first ? s.lead1 : 0,
		                         first ? s.lead2 : 0);
		for (tlv_element want : w.els) {
			want.offset += base;
			VELK_ASSERT(tlv_next(&cur, &el) == 1 && same_element(el, want));
		}
		if (w.rc != VELK_TLVP_ERR_UNKNOWN_TAG) {
			const int rc = tlv_next(&cur, &el);
			VELK_ASSERT(rc == w.rc);
			if (rc) {
				tlv_element want = w.fault;
				want.offset += base;
				VELK_ASSERT(same_element(el, want));
			}
			return;
		}
		const size_t at = base + w.fault.offset;
		const int rc = tlv_next(&cur, &el);
		VELK_ASSERT(el.offset == at && el.tag == buf[at]);
		if (!usable(ua)) {
			VELK_ASSERT(rc == VELK_TLVP_ERR_UNKNOWN_TAG && el.kind == TLV_TYPE_NONE &&
			            !el.unknown);
			return;
		}
		// The undefined element, as a table that defines only its tag in
		// the layout UA reads it.
		static tlv_def one;
		std::memset(&one, 0, sizeof(one));
		fuzz::set_kind(one.entry[buf[at]], ua);
		const fuzz::Element e = fuzz::model_element(one, buf + at, len - at);
		VELK_ASSERT(el.unknown == 1 && static_cast<unsigned>(el.kind) == ua);
		if (e.rc) {
			VELK_ASSERT(rc == e.rc && cur.pos == at && !el.val && el.len == 0);
			return;
		}
		VELK_ASSERT(rc == 1 && el.len == e.len && el.val == buf + at + e.voff &&
		            el.hdr_len == e.voff && cur.pos == at + e.gross);
		fuzz::touch(el.val, el.len);
		base = at + e.gross;
		first = false;
	}
}

void check(const fuzz::Scenario &s, const uint8_t *src, size_t len, unsigned ua)
{
	const fuzz::ExactBuf copy(src, len);
	walk_none(s, copy.data(), len, s.lead1, s.lead2);
	if (ua != TLV_TYPE_NONE)
		walk_unknown(s, copy.data(), len, ua);
}

// Calls the cursor cannot serve.
void check_invalid(const fuzz::Scenario &s, const uint8_t *src, size_t len)
{
	const fuzz::ExactBuf copy(src, len);
	tlv_cursor cur;
	tlv_element el;
	VELK_ASSERT(tlv_cursor_init(nullptr, &s.def, copy.data(), len, s.lead1, s.lead2) ==
	            VELK_TLVP_ERR_INVALID_ARG);
	VELK_ASSERT(tlv_cursor_init(&cur, nullptr, copy.data(), len, s.lead1, s.lead2) ==
	            VELK_TLVP_ERR_INVALID_ARG);
	VELK_ASSERT(tlv_next(&cur, &el) == 0);
	if (len) {
		VELK_ASSERT(tlv_cursor_init(&cur, &s.def, nullptr, len, s.lead1, s.lead2) ==
		            VELK_TLVP_ERR_INVALID_ARG);
		VELK_ASSERT(tlv_next(&cur, &el) == 0);
	}
	VELK_ASSERT(tlv_cursor_init(&cur, &s.def, copy.data(), len, s.lead1, s.lead2) == 0);
	VELK_ASSERT(tlv_next(nullptr, &el) == VELK_TLVP_ERR_INVALID_ARG);
	VELK_ASSERT(tlv_next(&cur, nullptr) == VELK_TLVP_ERR_INVALID_ARG);
	VELK_ASSERT(cur.pos == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	fuzz::Reader in(data, size);
	const fuzz::Scenario s = fuzz::read_scenario(in);
	const unsigned ua = in.byte() % 16u;
	size_t len;
	const uint8_t *run = in.rest(&len);

	check(s, run, len, ua);
	check_invalid(s, run, len);
	if (len <= 64) {
		for (size_t cut = 0; cut < len; cut++)
			check(s, run, cut, ua);
	}
	const char *name = tlv_kind_name(static_cast<tlv_kind>(ua));
	VELK_ASSERT(name && name[0]);
	return 0;
}
