// SPDX-License-Identifier: Apache-2.0
// Fuzz target for whole BSSMAP messages: gsm0808_msg_parse,
// gsm0808_bssap_parse, tlv_msg_check, gsm0808_msg_encode,
// gsm0808_bssap_encode.
//
// Input: byte 0, bit 0: the message carries the BSSAP header; the rest is
// the message. It is parsed whole and, when short, cut at every length.
//
// The parse is held to a walk of the cursor over the same bytes; the check
// to a model that counts the occurrences of each tag against the type's
// definition; the encode must succeed exactly when nothing is unexpected,
// give bytes that parse back to the same elements and check the same way,
// and give the input itself when its elements came in the definition's
// order. An encode into a buffer one byte short refuses and writes nothing.

#include <vector>

#include "codec/msg.h"
#include "core/msgb.h"
#include "fuzz/harness.h"

namespace {

tlv_msg m, back;

struct Occurrence {
	uint8_t tag;
	size_t offset; // from the message start
	uint16_t len;
	const uint8_t *val;
};

// The elements of the run of M as the cursor reads them, up to the end or
// the first error.
std::vector<Occurrence> walk(const tlv_msg &msg)
{
	std::vector<Occurrence> occ;
	tlv_cursor cur;
	VELK_ASSERT(tlv_cursor_init(&cur, gsm0808_att_tlvdef(), msg.data + msg.ies_offset,
	                            msg.len - msg.ies_offset, 0, 0) == 0);
	tlv_element el;
	while (tlv_next(&cur, &el) == 1)
		occ.push_back({el.tag, msg.ies_offset + el.offset, el.len, el.val});
	return occ;
}

// The bytes occurrence O takes in the message at BUF: a T element (its
// value pointer at its tag) one, any other its header and value.
size_t gross(const uint8_t *buf, const Occurrence &o)
{
	const size_t hdr = static_cast<size_t>(o.val - (buf + o.offset));
	return hdr ? hdr + o.len : 1;
}

bool same_value(const uint8_t *a, uint16_t alen, const uint8_t *b, uint16_t blen)
{
	return alen == blen && (alen == 0 || std::memcmp(a, b, alen) == 0);
}

// The elements of two parses hold the same values in the same order of
// occurrence.
void expect_same_elements(const tlv_msg &a, const tlv_msg &b)
{
	VELK_ASSERT(a.type == b.type && a.def == b.def && a.ie_count == b.ie_count &&
	            a.repeat_count == b.repeat_count);
	for (unsigned t = 0; t < 256; t++) {
		const tlv_p_entry &x = a.ies.lv[t], &y = b.ies.lv[t];
		VELK_ASSERT(!x.val == !y.val);
		if (x.val)
			VELK_ASSERT(same_value(x.val, x.len, y.val, y.len));
	}
	const unsigned kept =
		a.repeat_count < TLV_MSG_MAX_REPEATS ? a.repeat_count : TLV_MSG_MAX_REPEATS;
	for (unsigned i = 0; i < kept; i++) {
		VELK_ASSERT(a.repeat[i].tag == b.repeat[i].tag);
		VELK_ASSERT(same_value(a.repeat[i].val, a.repeat[i].len, b.repeat[i].val,
		                       b.repeat[i].len));
	}
}

int parse(tlv_msg *msg, bool bssap, const uint8_t *buf, size_t len)
{
	return bssap ? gsm0808_bssap_parse(msg, buf, len) : gsm0808_msg_parse(msg, buf, len);
}

int encode(struct msgb *out, bool bssap, const tlv_msg *msg)
{
	return bssap ? gsm0808_bssap_encode(out, msg) : gsm0808_msg_encode(out, msg);
}

void check(bool bssap, const uint8_t *src, size_t len)
{
	const fuzz::ExactBuf copy(src, len);
	const uint8_t *buf = copy.data();
	std::memset(&m, 0x5a, sizeof(m));
	const int rc = parse(&m, bssap, buf, len);
	VELK_ASSERT(rc >= 0 || rc == VELK_TLVP_ERR_OFS_BEYOND_BUFFER ||
	            rc == VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER || rc == VELK_TLVP_ERR_UNKNOWN_TAG ||
	            rc == VELK_TLVP_ERR_BAD_HEADER);
	VELK_ASSERT(m.data == buf && m.len == len);
	const size_t hdr = bssap ? 3 : 1;

	tlv_msg_report rep;
	std::memset(&rep, 0x5a, sizeof(rep));
	const int res = tlv_msg_check(&m, &rep);
	VELK_ASSERT(res == rep.result && res >= TLV_MSG_VALID && res <= TLV_MSG_UNEXPECTED_IE);

	if (len < hdr || (bssap && (buf[0] != 0 || buf[1] != len - 2))) {
		// The header broke: nothing else was read.
		VELK_ASSERT(rc < 0 && m.err_offset < hdr && !m.def && m.ie_count == 0);
		VELK_ASSERT(res == TLV_MSG_UNKNOWN_TYPE);
		return;
	}
	VELK_ASSERT(m.type == buf[hdr - 1] && m.ies_offset == hdr);
	VELK_ASSERT(m.def == gsm0808_msg_def(m.type));

	// The parse against the cursor's walk.
	const std::vector<Occurrence> occ = walk(m);
	VELK_ASSERT(m.ie_count == static_cast<int>(occ.size()));
	if (rc < 0) {
		// The element that broke starts where the last whole one ends.
		const size_t end = occ.empty() ? hdr : occ.back().offset + gross(buf, occ.back());
		VELK_ASSERT(m.err_offset == end && m.err_offset < len);
		VELK_ASSERT(m.err_tag == buf[m.err_offset]);
	} else {
		VELK_ASSERT(rc == m.ie_count);
	}
	unsigned repeats = 0;
	for (const Occurrence &o : occ)
		fuzz::touch(o.val, o.len);
	{
		bool seen[256] = {};
		for (const Occurrence &o : occ) {
			if (!seen[o.tag]) {
				seen[o.tag] = true;
				VELK_ASSERT(m.ies.lv[o.tag].val == o.val &&
				            m.ies.lv[o.tag].len == o.len);
				continue;
			}
			if (repeats < TLV_MSG_MAX_REPEATS) {
				const tlv_msg_repeat &r = m.repeat[repeats];
				VELK_ASSERT(r.tag == o.tag && r.val == o.val && r.len == o.len &&
				            r.offset == o.offset);
			}
			repeats++;
		}
		VELK_ASSERT(m.repeat_count == repeats);
		for (unsigned t = 0; t < 256; t++)
			VELK_ASSERT(seen[t] == (m.ies.lv[t].val != nullptr));
	}

	const tlv_msg_def *d = m.def;
	if (!d) {
		VELK_ASSERT(res == TLV_MSG_UNKNOWN_TYPE && rep.missing_count == 0 &&
		            rep.unexpected_count == 0);
		struct msgb *out = msgb_alloc(len + 8, "fuzz");
		VELK_ASSERT(encode(out, bssap, &m) == VELK_TLVP_ERR_UNKNOWN_MSG);
		VELK_ASSERT(msgb_length(out) == 0);
		msgb_free(out);
		return;
	}

	// The check against a count of occurrences.
	uint8_t listed[256] = {};
	std::vector<uint8_t> missing;
	unsigned count[256] = {};
	for (const Occurrence &o : occ)
		count[o.tag]++;
	for (unsigned i = 0; i < d->ie_count; i++) {
		const uint8_t t = d->ies[i].iei;
		if (count[t] <= listed[t] && d->ies[i].presence == TLV_PRES_M)
			missing.push_back(t);
		listed[t]++;
	}
	std::vector<Occurrence> unexpected;
	// Whether the elements come in the definition's order: occurrence k
	// of a tag takes listing k of it, and the listings taken rise.
	bool in_order = true;
	{
		unsigned seen[256] = {};
		int last = -1;
		for (const Occurrence &o : occ) {
			if (++seen[o.tag] > listed[o.tag]) {
				unexpected.push_back(o);
				in_order = false;
				continue;
			}
			int at = -1;
			unsigned k = 0;
			for (unsigned i = 0; i < d->ie_count; i++) {
				if (d->ies[i].iei == o.tag && ++k == seen[o.tag]) {
					at = static_cast<int>(i);
					break;
				}
			}
			if (at <= last)
				in_order = false;
			last = at;
		}
	}
	VELK_ASSERT(rep.missing_count == missing.size());
	for (unsigned i = 0; i < missing.size() && i < TLV_MSG_REPORT_MAX; i++)
		VELK_ASSERT(rep.missing[i] == missing[i]);
	VELK_ASSERT(rep.unexpected_count == unexpected.size());
	for (unsigned i = 0; i < unexpected.size() && i < TLV_MSG_REPORT_MAX; i++)
		VELK_ASSERT(rep.unexpected[i].iei == unexpected[i].tag &&
		            rep.unexpected[i].offset == unexpected[i].offset);
	VELK_ASSERT(res == (!missing.empty()      ? TLV_MSG_MISSING_IE
	                    : !unexpected.empty() ? TLV_MSG_UNEXPECTED_IE
	                                          : TLV_MSG_VALID));

	// The engine's own parse knows no facts; its check works everything
	// out, and must come to the same report.
	if (rc >= 0)
		VELK_ASSERT(m.conforms == (res == TLV_MSG_VALID));
	VELK_ASSERT(tlv_msg_parse_run(&back, gsm0808_att_tlvdef(), d, m.type, buf, len, hdr) == rc);
	VELK_ASSERT(back.conforms == 0);
	tlv_msg_report rep_plain;
	VELK_ASSERT(tlv_msg_check(&back, &rep_plain) == res);
	VELK_ASSERT(rep_plain.missing_count == rep.missing_count &&
	            rep_plain.unexpected_count == rep.unexpected_count);
	for (unsigned i = 0; i < rep.missing_count && i < TLV_MSG_REPORT_MAX; i++)
		VELK_ASSERT(rep_plain.missing[i] == rep.missing[i]);
	for (unsigned i = 0; i < rep.unexpected_count && i < TLV_MSG_REPORT_MAX; i++)
		VELK_ASSERT(rep_plain.unexpected[i].iei == rep.unexpected[i].iei &&
		            rep_plain.unexpected[i].offset == rep.unexpected[i].offset);

	// Encode: refused exactly when something would be lost.
	for (bool framed : {false, true}) {
		struct msgb *out = msgb_alloc(len + 300, "fuzz");
		const int n = encode(out, framed, &m);
		if (!unexpected.empty()) {
			VELK_ASSERT(n == VELK_TLVP_ERR_UNENCODABLE && msgb_length(out) == 0);
			msgb_free(out);
			continue;
		}
		size_t body = 0; // the bytes of the run as encoded
		for (const Occurrence &o : occ)
			body += gross(buf, o);
		if (framed && body + 1 > 255) {
			VELK_ASSERT(n == VELK_TLVP_ERR_UNENCODABLE && msgb_length(out) == 0);
			msgb_free(out);
			continue;
		}
		VELK_ASSERT(n > 0 && static_cast<size_t>(n) == msgb_length(out));
		VELK_ASSERT(static_cast<size_t>(n) == body + (framed ? 3 : 1));
		const uint8_t *enc = msgb_data(out);
		if (in_order && framed == bssap && rc >= 0)
			VELK_ASSERT(static_cast<size_t>(n) == len &&
			            std::memcmp(enc, buf, len) == 0);

		// Parsed back: the same elements, the same check.
		const fuzz::ExactBuf again(enc, static_cast<size_t>(n));
		VELK_ASSERT(parse(&back, framed, again.data(), again.size()) == m.ie_count);
		if (in_order)
			expect_same_elements(m, back);
		tlv_msg_report rep2;
		VELK_ASSERT(tlv_msg_check(&back, &rep2) == res);

		// One byte short: refused, nothing written.
		struct msgb *short_out = msgb_alloc(static_cast<size_t>(n) - 1, "fuzz");
		std::memset(msgb_data(short_out), 0x5a, static_cast<size_t>(n) - 1);
		VELK_ASSERT(encode(short_out, framed, &m) == VELK_TLVP_ERR_NO_ROOM);
		VELK_ASSERT(msgb_length(short_out) == 0);
		for (size_t i = 0; i + 1 < static_cast<size_t>(n); i++)
			VELK_ASSERT(msgb_data(short_out)[i] == 0x5a);
		msgb_free(short_out);
		msgb_free(out);
	}
}

void check_invalid(const uint8_t *src, size_t len)
{
	const fuzz::ExactBuf copy(src, len);
	tlv_msg_report rep;
	VELK_ASSERT(gsm0808_msg_parse(nullptr, copy.data(), len) == VELK_TLVP_ERR_INVALID_ARG);
	VELK_ASSERT(gsm0808_bssap_parse(nullptr, copy.data(), len) == VELK_TLVP_ERR_INVALID_ARG);
	if (len) {
		VELK_ASSERT(gsm0808_msg_parse(&m, nullptr, len) == VELK_TLVP_ERR_INVALID_ARG);
		VELK_ASSERT(gsm0808_bssap_parse(&m, nullptr, len) == VELK_TLVP_ERR_INVALID_ARG);
	}
	VELK_ASSERT(tlv_msg_check(nullptr, &rep) == VELK_TLVP_ERR_INVALID_ARG);
	VELK_ASSERT(tlv_msg_check(&m, nullptr) == VELK_TLVP_ERR_INVALID_ARG);
	VELK_ASSERT(gsm0808_msg_encode(nullptr, &m) == VELK_TLVP_ERR_INVALID_ARG);
	VELK_ASSERT(gsm0808_bssap_encode(nullptr, &m) == VELK_TLVP_ERR_INVALID_ARG);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	fuzz::Reader in(data, size);
	const bool bssap = in.byte() & 1;
	size_t len;
	const uint8_t *msg = in.rest(&len);

	check(bssap, msg, len);
	check_invalid(msg, len);
	if (len <= 64) {
		for (size_t cut = 0; cut < len; cut++)
			check(bssap, msg, cut);
	}
	return 0;
}
