// SPDX-License-Identifier: Apache-2.0
// Fuzz target for whole messages of every protocol: BSSMAP
// (gsm0808_msg_parse, gsm0808_bssap_parse, gsm0808_msg_encode,
// gsm0808_bssap_encode), Abis RSL (gsm0858_msg_parse, gsm0858_msg_encode,
// gsm0858_msg_def, gsm0858_msg_group) and BSSGP (gsm0818_msg_parse,
// gsm0818_msg_parse_opt, gsm0818_msg_encode, gsm0818_msg_ies_offset,
// gsm0818_ie_known), DTAP (gsm0408_msg_parse, gsm0408_bssap_parse,
// gsm0408_msg_encode, gsm0408_bssap_encode, and gsm0408_l3_parse on the
// Layer 3 Information of every BSSMAP and RSL message), and tlv_msg_check
// on each; every parse also in its parse-and-check form (gsm0808_msg_parse_
// check and the others), which must give the parse's message and the full
// check's report, and leave nothing behind that a later check or encode of
// the changed message would trust.
//
// Input: byte 0 modulo 7 picks the way the message is read (see READS:
// 0 BSSMAP, 1 BSSMAP behind the BSSAP header, 2 RSL, 3 BSSGP, 4 BSSGP
// stepping over unknown elements; 5 DTAP, 6 DTAP behind the BSSAP header,
// see check_dtap); the rest is the message. It is parsed whole and, when
// short, cut at every length.
//
// The header is held to a model of each protocol's header: the faults it
// reports and where, the type and where the elements start. The parse is
// held to a walk of the cursor over the same bytes, with the same table
// and unknown-tag layout; the check to a model that counts the occurrences
// of each tag against the type's definition; each encode of the protocol
// must succeed exactly when nothing is unexpected and its header can be
// written, give bytes that parse back to the same elements and check the
// same way, and give the input itself when its elements came in the
// definition's order in the encoder's layouts under the same header. An
// encode into a buffer one byte short refuses and writes nothing.

#include <cstring>
#include <iterator>
#include <vector>

#include "codec/msg.h"
#include "core/msgb.h"
#include "fuzz/harness.h"
#include "gsm/gsm0408.h"
#include "gsm/gsm0818.h"
#include "gsm/gsm0858.h"

namespace {

tlv_msg m, back;

// What a protocol's header model makes of a message: a fault (RC and the
// offset of the field at fault), or the type, the start of the elements
// and the definition the parse must find.
struct Head {
	int rc; // 0, or the error of a broken header
	size_t err_offset;
	uint8_t type;
	size_t ies_offset;
	const tlv_msg_def *def;
};

Head fault(int rc, size_t at)
{
	return {rc, at, 0, 0, nullptr};
}

Head head_bssmap(const uint8_t *buf, size_t len)
{
	if (len == 0)
		return fault(VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0);
	return {0, 0, buf[0], 1, gsm0808_msg_def(buf[0])};
}

Head head_bssap(const uint8_t *buf, size_t len)
{
	if (len == 0)
		return fault(VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0);
	if (buf[0] != 0)
		return fault(VELK_TLVP_ERR_BAD_HEADER, 0);
	if (len == 1)
		return fault(VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 1);
	if (buf[1] != len - 2)
		return fault(VELK_TLVP_ERR_BAD_HEADER, 1);
	if (len == 2)
		return fault(VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 2);
	return {0, 0, buf[2], 3, gsm0808_msg_def(buf[2])};
}

bool rsl_discriminator(uint8_t d)
{
	switch (d & ~GSM0858_MDISC_T_BIT) {
	case GSM0858_MDISC_RLL:
	case GSM0858_MDISC_DCHAN:
	case GSM0858_MDISC_CCHAN:
	case GSM0858_MDISC_TRX:
	case GSM0858_MDISC_LOC:
		return true;
	default:
		return false;
	}
}

Head head_rsl(const uint8_t *buf, size_t len)
{
	if (len == 0)
		return fault(VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0);
	if (!rsl_discriminator(buf[0]))
		return fault(VELK_TLVP_ERR_BAD_HEADER, 0);
	if (len == 1)
		return fault(VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 1);
	const uint8_t type = buf[1];
	const uint8_t group = gsm0858_msg_group(type);
	const tlv_msg_def *def = gsm0858_msg_def(type);
	// A type is defined in one group, whose discriminator is a known one.
	VELK_ASSERT((group != 0) == (def != nullptr));
	VELK_ASSERT(!def || (def->type == type && rsl_discriminator(group) &&
	                     !(group & GSM0858_MDISC_T_BIT)));
	return {0, 0, type, GSM0858_HDR_LEN,
	        group == (buf[0] & ~GSM0858_MDISC_T_BIT) ? def : nullptr};
}

size_t bssgp_ies_offset(uint8_t type)
{
	return type == GSM0818_PDU_DL_UNITDATA || type == GSM0818_PDU_UL_UNITDATA
	               ? GSM0818_UNITDATA_IES_OFFSET
	               : 1;
}

Head head_bssgp(const uint8_t *buf, size_t len)
{
	if (len == 0)
		return fault(VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0);
	const uint8_t type = buf[0];
	VELK_ASSERT(gsm0818_msg_ies_offset(type) == bssgp_ies_offset(type));
	const size_t ies = bssgp_ies_offset(type);
	if (len < ies)
		return fault(VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
		             len < GSM0818_UNITDATA_QOS_OFFSET ? GSM0818_UNITDATA_TLLI_OFFSET
		                                               : GSM0818_UNITDATA_QOS_OFFSET);
	return {0, 0, type, ies, gsm0818_msg_def(type)};
}

int parse_bssmap(tlv_msg *msg, const uint8_t *buf, size_t len)
{
	return gsm0808_msg_parse(msg, buf, len);
}

int parse_bssap(tlv_msg *msg, const uint8_t *buf, size_t len)
{
	return gsm0808_bssap_parse(msg, buf, len);
}

int parse_bssgp_step(tlv_msg *msg, const uint8_t *buf, size_t len)
{
	return gsm0818_msg_parse_opt(msg, buf, len, GSM0818_OPT_STEP_UNKNOWN);
}

int parse_check_bssgp(tlv_msg *msg, const uint8_t *buf, size_t len, tlv_msg_report *rep)
{
	return gsm0818_msg_parse_check(msg, buf, len, 0, rep);
}

int parse_check_bssgp_step(tlv_msg *msg, const uint8_t *buf, size_t len, tlv_msg_report *rep)
{
	return gsm0818_msg_parse_check(msg, buf, len, GSM0818_OPT_STEP_UNKNOWN, rep);
}

using parse_check_fn = int (*)(tlv_msg *msg, const uint8_t *buf, size_t len, tlv_msg_report *rep);

// The encodings a protocol offers, each with the header it must write for
// the message M (whose element run takes BODY bytes as encoded) or the
// error it must give before any element: 0 and HDR filled, or the error.
// Each is read back with the parse of its Read.
struct Encoding {
	int (*encode)(struct msgb *out, const tlv_msg *msg);
	int (*header)(const tlv_msg &msg, size_t body, std::vector<uint8_t> &hdr);
	int (*parse)(tlv_msg *msg, const uint8_t *buf, size_t len);
};

int header_bssmap(const tlv_msg &msg, size_t, std::vector<uint8_t> &hdr)
{
	hdr = {msg.type};
	return 0;
}

int header_bssap(const tlv_msg &msg, size_t body, std::vector<uint8_t> &hdr)
{
	if (1 + body > 0xff)
		return VELK_TLVP_ERR_UNENCODABLE; // the length octet cannot hold it
	hdr = {0, static_cast<uint8_t>(1 + body), msg.type};
	return 0;
}

// RSL: the discriminator of the type's group, the one the message came
// with, and one of another group (refused).
int encode_rsl_group(struct msgb *out, const tlv_msg *msg)
{
	return gsm0858_msg_encode(out, msg, 0);
}

int header_rsl_group(const tlv_msg &msg, size_t, std::vector<uint8_t> &hdr)
{
	hdr = {gsm0858_msg_group(msg.type), msg.type};
	return 0;
}

// The discriminator MSG came with (0 for no message, so that the null
// arguments reach the encoder).
uint8_t kept_discriminator(const tlv_msg *msg)
{
	return msg && msg->data && msg->len ? msg->data[0] : 0;
}

int encode_rsl_kept(struct msgb *out, const tlv_msg *msg)
{
	return gsm0858_msg_encode(out, msg, kept_discriminator(msg));
}

int header_rsl_kept(const tlv_msg &msg, size_t, std::vector<uint8_t> &hdr)
{
	if ((msg.data[0] & ~GSM0858_MDISC_T_BIT) != gsm0858_msg_group(msg.type))
		return VELK_TLVP_ERR_BAD_HEADER;
	hdr = {msg.data[0], msg.type};
	return 0;
}

int encode_rsl_other(struct msgb *out, const tlv_msg *msg)
{
	const uint8_t g = msg && gsm0858_msg_group(msg->type) == GSM0858_MDISC_TRX
	                          ? GSM0858_MDISC_RLL
	                          : GSM0858_MDISC_TRX;
	return gsm0858_msg_encode(
		out, msg,
		static_cast<uint8_t>(g | (kept_discriminator(msg) & GSM0858_MDISC_T_BIT)));
}

int header_rsl_other(const tlv_msg &, size_t, std::vector<uint8_t> &)
{
	return VELK_TLVP_ERR_BAD_HEADER;
}

int header_bssgp(const tlv_msg &msg, size_t, std::vector<uint8_t> &hdr)
{
	const size_t n = bssgp_ies_offset(msg.type);
	hdr.assign(msg.data, msg.data + n); // the fixed fields as parsed
	hdr[0] = msg.type;
	return 0;
}

const Encoding enc_bssmap[] = {
	{gsm0808_msg_encode, header_bssmap, parse_bssmap},
	{gsm0808_bssap_encode, header_bssap, parse_bssap},
};
const Encoding enc_rsl[] = {
	{encode_rsl_group, header_rsl_group, gsm0858_msg_parse},
	{encode_rsl_kept, header_rsl_kept, gsm0858_msg_parse},
	{encode_rsl_other, header_rsl_other, gsm0858_msg_parse},
};
const Encoding enc_bssgp[] = {{gsm0818_msg_encode, header_bssgp, gsm0818_msg_parse}};
const Encoding enc_bssgp_step[] = {{gsm0818_msg_encode, header_bssgp, parse_bssgp_step}};

// One way of reading a message: its parse, the same parse with the check,
// header model, element table, layout of unknown tags, the definition its
// encoder takes for a type, and its encodings.
struct Read {
	int (*parse)(tlv_msg *msg, const uint8_t *buf, size_t len);
	parse_check_fn parse_check;
	Head (*head)(const uint8_t *buf, size_t len);
	const tlv_def *(*table)();
	tlv_kind unknown_as;
	const tlv_msg_def *(*encode_def)(uint8_t type);
	const Encoding *enc;
	size_t enc_count;
};

template <size_t N> constexpr size_t count(const Encoding (&)[N])
{
	return N;
}

const Read reads[] = {
	{parse_bssmap, gsm0808_msg_parse_check, head_bssmap, gsm0808_att_tlvdef, TLV_TYPE_NONE,
         gsm0808_msg_def, enc_bssmap, count(enc_bssmap)},
	{parse_bssap, gsm0808_bssap_parse_check, head_bssap, gsm0808_att_tlvdef, TLV_TYPE_NONE,
         gsm0808_msg_def, enc_bssmap, count(enc_bssmap)},
	{gsm0858_msg_parse, gsm0858_msg_parse_check, head_rsl, gsm0858_att_tlvdef, TLV_TYPE_NONE,
         gsm0858_msg_def, enc_rsl, count(enc_rsl)},
	{gsm0818_msg_parse, parse_check_bssgp, head_bssgp, gsm0818_att_tlvdef, TLV_TYPE_NONE,
         gsm0818_msg_def, enc_bssgp, count(enc_bssgp)},
	{parse_bssgp_step, parse_check_bssgp_step, head_bssgp, gsm0818_att_tlvdef, TLV_TYPE_TvLV,
         gsm0818_msg_def, enc_bssgp_step, count(enc_bssgp_step)},
};

struct Occurrence {
	uint8_t tag;
	size_t offset; // from the message start
	uint16_t len;
	const uint8_t *val;
	bool unknown; // an undefined tag, read in the unknown-tag layout
};

// The elements of the run of MSG as the cursor reads them with TABLE and
// the unknown-tag layout of the parse, up to the end or the first error.
std::vector<Occurrence> walk(const tlv_msg &msg, const tlv_def *table)
{
	std::vector<Occurrence> occ;
	tlv_cursor cur;
	VELK_ASSERT(tlv_cursor_init(&cur, table, msg.data + msg.ies_offset,
	                            msg.len - msg.ies_offset, 0, 0) == 0);
	cur.unknown_as = msg.unknown_as;
	tlv_element el;
	while (tlv_next(&cur, &el) == 1)
		occ.push_back(
			{el.tag, msg.ies_offset + el.offset, el.len, el.val, el.unknown != 0});
	return occ;
}

// The bytes occurrence O takes in the message at BUF: a T element (its
// value pointer at its tag) one, any other its header and value.
size_t gross(const uint8_t *buf, const Occurrence &o)
{
	const size_t hdr = static_cast<size_t>(o.val - (buf + o.offset));
	return hdr ? hdr + o.len : 1;
}

// The bytes the encoders give occurrence O in the layout TABLE gives its
// tag: the shortest form of a length that has two.
size_t encoded_gross(const tlv_def *table, const Occurrence &o)
{
	switch (fuzz::kind_num(table->entry[o.tag])) {
	case TLV_TYPE_T:
	case TLV_TYPE_SINGLE_TV:
		return 1;
	case TLV_TYPE_TV:
	case TLV_TYPE_FIXED:
		return 1 + o.len;
	case TLV_TYPE_TLV:
		return 2 + o.len;
	case TLV_TYPE_TL16V:
		return 3 + o.len;
	default: // TvLV and vTvLV_GAN
		return (o.len <= 0x7f ? 2 : 3) + o.len;
	}
}

bool same_value(const uint8_t *a, uint16_t alen, const uint8_t *b, uint16_t blen)
{
	return alen == blen && (alen == 0 || std::memcmp(a, b, alen) == 0);
}

// The elements of two parses hold the same values in the same order of
// occurrence.
void expect_same_elements(const tlv_msg &a, const tlv_msg &b)
{
	VELK_ASSERT(a.type == b.type && a.ie_count == b.ie_count &&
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

// What the check must find for the occurrences OCC against definition D:
// the mandatory listings left absent, the occurrences D does not take (of
// tags it does not list, or beyond the listings of their tag: those also
// listed as repeated), the values outside their
// listing's lengths, the tagged elements met after one listed later
// (occurrence k of a tag takes listing k of it), and whether the elements
// come in D's order, each taken by a listing.
struct Expected {
	std::vector<uint8_t> missing;
	std::vector<Occurrence> unexpected, repeated, bad_length, misplaced;
	bool in_order = true;
};

Expected expect(const tlv_msg_def *d, const std::vector<Occurrence> &occ)
{
	Expected e;
	uint8_t listed[256] = {};
	unsigned count[256] = {};
	for (const Occurrence &o : occ)
		count[o.tag]++;
	for (unsigned i = 0; i < d->ie_count; i++) {
		const uint8_t t = d->ies[i].iei;
		if (count[t] <= listed[t] && d->ies[i].presence == TLV_PRES_M)
			e.missing.push_back(t);
		listed[t]++;
	}
	unsigned seen[256] = {};
	int last = -1;
	for (const Occurrence &o : occ) {
		if (!listed[o.tag]) {
			e.unexpected.push_back(o);
			continue;
		}
		if (++seen[o.tag] > listed[o.tag]) {
			e.unexpected.push_back(o); // beyond the definition, as any
			e.repeated.push_back(o);
			continue;
		}
		unsigned at = 0;
		unsigned k = 0;
		for (unsigned i = 0; i < d->ie_count; i++) {
			if (d->ies[i].iei == o.tag && ++k == seen[o.tag]) {
				at = i;
				break;
			}
		}
		const tlv_msg_ie &ie = d->ies[at];
		if ((ie.min_len && o.len < ie.min_len) || (ie.max_len && o.len > ie.max_len))
			e.bad_length.push_back(o);
		if (ie.kind) // a positional element lies where its layout puts it
			continue;
		if (static_cast<int>(at) < last)
			e.misplaced.push_back(o);
		else
			last = static_cast<int>(at);
	}
	e.in_order = e.unexpected.empty() && e.repeated.empty() && e.misplaced.empty();
	return e;
}

int result_of(const Expected &e)
{
	return !e.missing.empty()                        ? TLV_MSG_MISSING_IE
	       : e.unexpected.size() > e.repeated.size() ? TLV_MSG_UNEXPECTED_IE
	       : !e.repeated.empty()                     ? TLV_MSG_REPEATED_IE
	       : !e.bad_length.empty()                   ? TLV_MSG_BAD_LENGTH
	                                                 : TLV_MSG_VALID;
}

// The list LIST of COUNT entries holds the occurrences WANT.
void expect_places(const tlv_msg_place *list, unsigned count, const std::vector<Occurrence> &want)
{
	VELK_ASSERT(count == want.size());
	for (unsigned i = 0; i < want.size() && i < TLV_MSG_REPORT_MAX; i++)
		VELK_ASSERT(list[i].iei == want[i].tag && list[i].offset == want[i].offset &&
		            list[i].len == want[i].len);
}

void same_places(const tlv_msg_place *a, unsigned na, const tlv_msg_place *b, unsigned nb)
{
	VELK_ASSERT(na == nb);
	for (unsigned i = 0; i < na && i < TLV_MSG_REPORT_MAX; i++)
		VELK_ASSERT(a[i].iei == b[i].iei && a[i].offset == b[i].offset &&
		            a[i].len == b[i].len);
}

void expect_same_report(const tlv_msg_report &a, const tlv_msg_report &b)
{
	VELK_ASSERT(a.result == b.result && a.missing_count == b.missing_count);
	for (unsigned i = 0; i < a.missing_count && i < TLV_MSG_REPORT_MAX; i++)
		VELK_ASSERT(a.missing[i] == b.missing[i]);
	same_places(a.unexpected, a.unexpected_count, b.unexpected, b.unexpected_count);
	same_places(a.repeated, a.repeated_count, b.repeated, b.repeated_count);
	same_places(a.bad_length, a.bad_length_count, b.bad_length, b.bad_length_count);
	same_places(a.misplaced, a.misplaced_count, b.misplaced, b.misplaced_count);
}

// The parse-and-check call PARSE_CHECK on BUF[0 .. LEN) into OUT against
// the parse into M (result RC) and the full check of M (REP): the same
// result and message, and the same report when the parse succeeds, the
// report untouched when it fails. Nothing of the verdict stays in OUT: a
// slot added afterwards is seen by the check and the encoder.
void expect_parse_check(parse_check_fn parse_check, tlv_msg &out, const uint8_t *buf, size_t len,
                        const tlv_msg &m, int rc, const tlv_msg_report &rep)
{
	tlv_msg_report pc;
	std::memset(&pc, 0x5a, sizeof(pc));
	VELK_ASSERT(parse_check(&out, buf, len, &pc) == rc);
	VELK_ASSERT(out.def == m.def && out.type == m.type && out.ie_count == m.ie_count &&
	            out.repeat_count == m.repeat_count && out.err_offset == m.err_offset);
	for (unsigned t = 0; t < 256; t++)
		VELK_ASSERT(out.ies.lv[t].val == m.ies.lv[t].val &&
		            out.ies.lv[t].len == m.ies.lv[t].len);
	if (rc < 0) {
		const unsigned char *p = reinterpret_cast<const unsigned char *>(&pc);
		for (size_t i = 0; i < sizeof(pc); i++)
			VELK_ASSERT(p[i] == 0x5a);
		return;
	}
	expect_same_report(pc, rep);
	VELK_ASSERT(parse_check(&out, buf, len, nullptr) == VELK_TLVP_ERR_INVALID_ARG);
	if (!m.def || pc.result != TLV_MSG_VALID)
		return;
	// The first tag the definition does not list, put in a valid message.
	const auto listed = [&m](unsigned tag) {
		for (unsigned i = 0; i < m.def->ie_count; i++)
			if (m.def->ies[i].iei == tag)
				return true;
		return false;
	};
	unsigned stray = 0;
	while (stray < 256 && listed(stray))
		stray++;
	if (stray == 256)
		return;
	static const uint8_t one = 1;
	out.ies.lv[stray] = {1, &one};
	tlv_msg_report after;
	VELK_ASSERT(tlv_msg_check(&out, &after) == TLV_MSG_UNEXPECTED_IE);
	struct msgb *enc = msgb_alloc(len + 300, "fuzz");
	VELK_ASSERT(tlv_msg_encode_run(enc, out.ie_table, m.def, &out) ==
	            VELK_TLVP_ERR_UNENCODABLE);
	VELK_ASSERT(msgb_length(enc) == 0);
	msgb_free(enc);
}

// Every encoding of M, whose run held the occurrences OCC, against the
// definition ED the encoder takes for its type.
void check_encodings(const Read &r, const tlv_msg_def *ed, const std::vector<Occurrence> &occ,
                     const uint8_t *buf, size_t len, int rc)
{
	const tlv_def *table = r.table();
	if (!ed) {
		for (size_t i = 0; i < r.enc_count; i++) {
			struct msgb *out = msgb_alloc(len + 8, "fuzz");
			VELK_ASSERT(r.enc[i].encode(out, &m) == VELK_TLVP_ERR_UNKNOWN_MSG);
			VELK_ASSERT(msgb_length(out) == 0);
			msgb_free(out);
		}
		return;
	}
	const Expected e = expect(ed, occ);
	size_t body = 0;          // the bytes of the run as encoded
	bool canonical = rc >= 0; // the input is whole and in the encoder's layouts
	for (const Occurrence &o : occ) {
		body += encoded_gross(table, o);
		canonical = canonical && encoded_gross(table, o) == gross(buf, o);
	}
	for (size_t i = 0; i < r.enc_count; i++) {
		const Encoding &enc = r.enc[i];
		struct msgb *out = msgb_alloc(len + 300, "fuzz");
		const int n = enc.encode(out, &m);
		std::vector<uint8_t> hdr;
		int want = enc.header(m, body, hdr);
		if (want != VELK_TLVP_ERR_BAD_HEADER &&
		    (!e.unexpected.empty() || !e.repeated.empty()))
			want = VELK_TLVP_ERR_UNENCODABLE; // it would be lost
		if (want) {
			VELK_ASSERT(n == want && msgb_length(out) == 0);
			msgb_free(out);
			continue;
		}
		VELK_ASSERT(n > 0 && static_cast<size_t>(n) == msgb_length(out));
		VELK_ASSERT(static_cast<size_t>(n) == hdr.size() + body);
		const uint8_t *got = msgb_data(out);
		VELK_ASSERT(std::memcmp(got, hdr.data(), hdr.size()) == 0);
		if (e.in_order && canonical && hdr.size() == m.ies_offset &&
		    std::memcmp(hdr.data(), buf, hdr.size()) == 0)
			VELK_ASSERT(static_cast<size_t>(n) == len &&
			            std::memcmp(got, buf, len) == 0);

		// Parsed back: the same elements, checked against ED.
		const fuzz::ExactBuf again(got, static_cast<size_t>(n));
		VELK_ASSERT(enc.parse(&back, again.data(), again.size()) == m.ie_count);
		VELK_ASSERT(back.def == ed);
		if (e.in_order)
			expect_same_elements(m, back);
		tlv_msg_report rep2;
		VELK_ASSERT(tlv_msg_check(&back, &rep2) == result_of(e));
		VELK_ASSERT(rep2.missing_count == e.missing.size() && rep2.unexpected_count == 0 &&
		            rep2.repeated_count == 0 && rep2.misplaced_count == 0 &&
		            rep2.bad_length_count == e.bad_length.size());

		// One byte short: refused, nothing written.
		struct msgb *short_out = msgb_alloc(static_cast<size_t>(n) - 1, "fuzz");
		std::memset(msgb_data(short_out), 0x5a, static_cast<size_t>(n) - 1);
		VELK_ASSERT(enc.encode(short_out, &m) == VELK_TLVP_ERR_NO_ROOM);
		VELK_ASSERT(msgb_length(short_out) == 0);
		for (size_t k = 0; k + 1 < static_cast<size_t>(n); k++)
			VELK_ASSERT(msgb_data(short_out)[k] == 0x5a);
		msgb_free(short_out);
		msgb_free(out);
	}
}

void check_nested(const tlv_msg &outer, uint8_t iei);

void check(const Read &r, const uint8_t *src, size_t len)
{
	const fuzz::ExactBuf copy(src, len);
	const uint8_t *buf = copy.data();
	const tlv_def *table = r.table();
	std::memset(&m, 0x5a, sizeof(m));
	const int rc = r.parse(&m, buf, len);
	VELK_ASSERT(rc >= 0 || rc == VELK_TLVP_ERR_OFS_BEYOND_BUFFER ||
	            rc == VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER || rc == VELK_TLVP_ERR_UNKNOWN_TAG ||
	            rc == VELK_TLVP_ERR_BAD_HEADER);
	VELK_ASSERT(m.data == buf && m.len == len);

	tlv_msg_report rep;
	std::memset(&rep, 0x5a, sizeof(rep));
	const int res = tlv_msg_check(&m, &rep);
	VELK_ASSERT(res == rep.result && res >= TLV_MSG_VALID && res <= TLV_MSG_BAD_LENGTH);

	const Head h = r.head(buf, len);
	if (h.rc) {
		// The header broke: the field at fault reported, nothing read.
		VELK_ASSERT(rc == h.rc && m.err_offset == h.err_offset && m.err_tag == 0);
		VELK_ASSERT(!m.def && m.type == 0 && m.ies_offset == 0 && m.ie_count == 0 &&
		            m.repeat_count == 0);
		for (unsigned t = 0; t < 256; t++)
			VELK_ASSERT(!m.ies.lv[t].val && m.ies.lv[t].len == 0);
		VELK_ASSERT(res == TLV_MSG_UNKNOWN_TYPE);
		return;
	}
	VELK_ASSERT(rc != VELK_TLVP_ERR_BAD_HEADER);
	VELK_ASSERT(m.type == h.type && m.ies_offset == h.ies_offset && m.def == h.def);
	VELK_ASSERT(m.ie_table == table && m.unknown_as == r.unknown_as);

	// The parse against the cursor's walk.
	const std::vector<Occurrence> occ = walk(m, table);
	VELK_ASSERT(m.ie_count == static_cast<int>(occ.size()));
	if (rc < 0) {
		// The element that broke starts where the last whole one ends.
		const size_t end =
			occ.empty() ? h.ies_offset : occ.back().offset + gross(buf, occ.back());
		VELK_ASSERT(m.err_offset == end && m.err_offset < len);
		VELK_ASSERT(m.err_tag == buf[m.err_offset]);
	} else {
		VELK_ASSERT(rc == m.ie_count);
	}
	unsigned repeats = 0;
	bool seen[256] = {};
	for (const Occurrence &o : occ) {
		fuzz::touch(o.val, o.len);
		if (table == gsm0818_att_tlvdef())
			VELK_ASSERT(gsm0818_ie_known(o.tag) == !o.unknown);
		else
			VELK_ASSERT(!o.unknown);
		if (!seen[o.tag]) {
			seen[o.tag] = true;
			VELK_ASSERT(m.ies.lv[o.tag].val == o.val && m.ies.lv[o.tag].len == o.len);
			continue;
		}
		if (repeats < TLV_MSG_MAX_REPEATS) {
			const tlv_msg_repeat &rp = m.repeat[repeats];
			VELK_ASSERT(rp.tag == o.tag && rp.val == o.val && rp.len == o.len &&
			            rp.offset == o.offset);
		}
		repeats++;
	}
	VELK_ASSERT(m.repeat_count == repeats);
	for (unsigned t = 0; t < 256; t++)
		VELK_ASSERT(seen[t] == (m.ies.lv[t].val != nullptr));

	// The check against a count of occurrences.
	const tlv_msg_def *d = m.def;
	if (!d) {
		VELK_ASSERT(res == TLV_MSG_UNKNOWN_TYPE && rep.missing_count == 0 &&
		            rep.unexpected_count == 0);
	} else {
		const Expected e = expect(d, occ);
		VELK_ASSERT(rep.missing_count == e.missing.size());
		for (unsigned i = 0; i < e.missing.size() && i < TLV_MSG_REPORT_MAX; i++)
			VELK_ASSERT(rep.missing[i] == e.missing[i]);
		expect_places(rep.unexpected, rep.unexpected_count, e.unexpected);
		expect_places(rep.repeated, rep.repeated_count, e.repeated);
		expect_places(rep.bad_length, rep.bad_length_count, e.bad_length);
		expect_places(rep.misplaced, rep.misplaced_count, e.misplaced);
		VELK_ASSERT(res == result_of(e));
	}

	expect_parse_check(r.parse_check, back, buf, len, m, rc, rep);

	// The engine's own parse knows no facts; its check works everything
	// out, and must come to the same report.
	const int plain =
		r.unknown_as == TLV_TYPE_NONE
			? tlv_msg_parse_run(&back, table, d, m.type, buf, len, h.ies_offset)
			: tlv_msg_parse_run_unknown(&back, table, d, m.type, buf, len, h.ies_offset,
	                                            r.unknown_as);
	VELK_ASSERT(plain == rc);
	tlv_msg_report rep_plain;
	VELK_ASSERT(tlv_msg_check(&back, &rep_plain) == res);
	expect_same_report(rep_plain, rep);

	// Encode: refused exactly when something would be lost or the header
	// cannot be written.
	check_encodings(r, r.encode_def(m.type), occ, buf, len, rc);

	// The layer-3 message a BSSMAP or RSL message carries.
	if (table == gsm0808_att_tlvdef())
		check_nested(m, GSM0808_IE_LAYER_3_INFORMATION);
	else if (table == gsm0858_att_tlvdef())
		check_nested(m, GSM0858_IE_L3_INFORMATION);
}

// Null arguments, options outside the documented ones and a UNITDATA PDU
// without its fixed fields.
void check_invalid(const uint8_t *src, size_t len)
{
	const fuzz::ExactBuf copy(src, len);
	const uint8_t *buf = copy.data();
	for (const Read &r : reads) {
		VELK_ASSERT(r.parse(nullptr, buf, len) == VELK_TLVP_ERR_INVALID_ARG);
		if (len)
			VELK_ASSERT(r.parse(&m, nullptr, len) == VELK_TLVP_ERR_INVALID_ARG);
		struct msgb *out = msgb_alloc(64, "fuzz");
		for (size_t i = 0; i < r.enc_count; i++) {
			VELK_ASSERT(r.enc[i].encode(nullptr, &m) == VELK_TLVP_ERR_INVALID_ARG);
			VELK_ASSERT(r.enc[i].encode(out, nullptr) == VELK_TLVP_ERR_INVALID_ARG);
		}
		VELK_ASSERT(msgb_length(out) == 0);
		msgb_free(out);
	}
	VELK_ASSERT(gsm0808_msg_encode(nullptr, &m) == VELK_TLVP_ERR_INVALID_ARG);
	VELK_ASSERT(gsm0858_msg_encode(nullptr, &m, 0) == VELK_TLVP_ERR_INVALID_ARG);
	for (unsigned opts : {2u, 0x80000000u, ~0u}) {
		std::memset(&m, 0x5a, sizeof(m));
		VELK_ASSERT(gsm0818_msg_parse_opt(&m, buf, len, opts) == VELK_TLVP_ERR_INVALID_ARG);
		VELK_ASSERT(!m.def && m.ie_count == 0);
	}
	tlv_msg_report rep;
	VELK_ASSERT(tlv_msg_check(nullptr, &rep) == VELK_TLVP_ERR_INVALID_ARG);
	VELK_ASSERT(tlv_msg_check(&m, nullptr) == VELK_TLVP_ERR_INVALID_ARG);

	// A UNITDATA PDU built to be encoded needs its 8 octets of fixed fields.
	for (uint8_t type : {uint8_t{GSM0818_PDU_DL_UNITDATA}, uint8_t{GSM0818_PDU_UL_UNITDATA}}) {
		tlv_msg built{};
		built.type = type;
		built.data = buf;
		built.len =
			len < GSM0818_UNITDATA_IES_OFFSET ? len : GSM0818_UNITDATA_IES_OFFSET - 1;
		struct msgb *out = msgb_alloc(64, "fuzz");
		VELK_ASSERT(gsm0818_msg_encode(out, &built) == VELK_TLVP_ERR_INVALID_ARG);
		built.data = nullptr;
		built.len = GSM0818_UNITDATA_IES_OFFSET;
		VELK_ASSERT(gsm0818_msg_encode(out, &built) == VELK_TLVP_ERR_INVALID_ARG);
		VELK_ASSERT(msgb_length(out) == 0);
		msgb_free(out);
	}
	// Known elements are the ones the table defines.
	for (unsigned t = 0; t < 256; t++)
		VELK_ASSERT(gsm0818_ie_known(static_cast<uint8_t>(t)) ==
		            (fuzz::kind_num(gsm0818_att_tlvdef()->entry[t]) != TLV_TYPE_NONE));
}

// ---------------------------------------------------------------------------
// DTAP: positional elements, a table per message, the header rules
// ---------------------------------------------------------------------------

tlv_msg dm, dback;

// The DTAP header as the rules have it: its length, or the fault and the
// field at fault.
struct DtapHead {
	int rc;
	size_t at; // the field at fault, or the header's length
	uint8_t pd, type;
};

DtapHead dtap_head(const uint8_t *buf, size_t len)
{
	if (len == 0)
		return {VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0, 0, 0};
	const uint8_t pd = buf[0] & 0x0f;
	size_t i = 1;
	if (gsm0408_has_ti(pd) && (buf[0] >> 4 & 7) == 7) {
		if (len < 2)
			return {VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 1, 0, 0};
		if (!(buf[1] & 0x80))
			return {VELK_TLVP_ERR_BAD_HEADER, 1, 0, 0};
		i = 2;
	}
	if (len <= i)
		return {VELK_TLVP_ERR_OFS_BEYOND_BUFFER, i, 0, 0};
	const uint8_t type = gsm0408_has_nsd(pd) ? buf[i] & 0x3f : buf[i];
	return {0, i + 1, pd, type};
}

// The parsed DTAP message MSG (its bytes DTAP[0 .. DLEN) within MSG.DATA,
// RC its parse's result) against the header rules, its message cursor, the
// check and the encoder.
void check_dtap_msg(const tlv_msg &msg, int rc, const uint8_t *dtap, size_t dlen, size_t base,
                    bool bssap)
{
	const DtapHead h = dtap_head(dtap, dlen);
	tlv_msg_report rep;
	const int res = tlv_msg_check(&msg, &rep);
	VELK_ASSERT(res == rep.result && res >= TLV_MSG_VALID && res <= TLV_MSG_BAD_LENGTH);
	if (h.rc) {
		VELK_ASSERT(rc == h.rc && msg.err_offset == base + h.at && !msg.def &&
		            msg.ie_count == 0 && res == TLV_MSG_UNKNOWN_TYPE);
		return;
	}
	const tlv_msg_def *d = gsm0408_msg_def(h.pd, h.type);
	VELK_ASSERT(msg.type == h.type && msg.def == d && msg.ies_offset == base + h.at);
	if (!d) {
		// Nothing read behind the header.
		VELK_ASSERT(rc == 0 && msg.ie_count == 0 && res == TLV_MSG_UNKNOWN_TYPE);
		return;
	}
	VELK_ASSERT(msg.ie_table == d->ie_table);

	// The cursor: every element inside the message, in wire order, each
	// first occurrence in its slot; it stops where the parse stopped.
	tlv_msg_cursor cur;
	VELK_ASSERT(tlv_msg_cursor_init(&cur, &msg) == 0);
	tlv_element el;
	int step;
	int n = 0;
	size_t last = 0;
	bool seen[256] = {};
	unsigned repeats = 0;
	while ((step = tlv_msg_next(&cur, &el)) == 1) {
		VELK_ASSERT(el.offset >= last && el.offset < msg.len);
		VELK_ASSERT(el.val >= msg.data && el.val + el.len <= msg.data + msg.len);
		fuzz::touch(el.val, el.len);
		last = el.offset;
		if (!seen[el.tag]) {
			seen[el.tag] = true;
			VELK_ASSERT(msg.ies.lv[el.tag].val == el.val &&
			            msg.ies.lv[el.tag].len == el.len);
		} else {
			repeats++;
		}
		n++;
	}
	VELK_ASSERT(n == msg.ie_count && msg.repeat_count == repeats);
	if (rc < 0) {
		VELK_ASSERT(step == rc && el.offset == msg.err_offset);
		return;
	}
	VELK_ASSERT(step == 0 && rc == n);

	// Encoded with the header read: refused exactly when an element would
	// be lost; else it parses back to the same elements and check, and
	// encodes again to the same bytes.
	gsm0408_hdr hdr;
	VELK_ASSERT(gsm0408_hdr_read(&hdr, dtap, dlen) == static_cast<int>(h.at));
	struct msgb *out = msgb_alloc(dlen + 300, "fuzz");
	const int e = bssap ? gsm0408_bssap_encode(out, 0x80, &hdr, &msg)
	                    : gsm0408_msg_encode(out, &hdr, &msg);
	if (rep.unexpected_count) {
		VELK_ASSERT(e == VELK_TLVP_ERR_UNENCODABLE && msgb_length(out) == 0);
		msgb_free(out);
		return;
	}
	if (e == VELK_TLVP_ERR_UNENCODABLE && bssap) {
		VELK_ASSERT(msgb_length(out) == 0); // more than the length octet holds
		msgb_free(out);
		return;
	}
	VELK_ASSERT(e > 0 && static_cast<size_t>(e) == msgb_length(out));
	const fuzz::ExactBuf again(msgb_data(out), msgb_length(out));
	const int rc2 = bssap ? gsm0408_bssap_parse(&dback, again.data(), again.size())
	                      : gsm0408_msg_parse(&dback, again.data(), again.size());
	VELK_ASSERT(rc2 == rc && dback.def == d && dback.repeat_count == msg.repeat_count);
	tlv_msg_report rep2;
	VELK_ASSERT(tlv_msg_check(&dback, &rep2) == res);
	struct msgb *out2 = msgb_alloc(dlen + 300, "fuzz");
	const int e2 = bssap ? gsm0408_bssap_encode(out2, 0x80, &hdr, &dback)
	                     : gsm0408_msg_encode(out2, &hdr, &dback);
	VELK_ASSERT(e2 == e && std::memcmp(msgb_data(out2), msgb_data(out), msgb_length(out)) == 0);
	msgb_free(out2);
	msgb_free(out);
}

void check_dtap(const uint8_t *src, size_t len, bool bssap)
{
	const fuzz::ExactBuf copy(src, len);
	const uint8_t *buf = copy.data();
	std::memset(&dm, 0x5a, sizeof(dm));
	const int rc =
		bssap ? gsm0408_bssap_parse(&dm, buf, len) : gsm0408_msg_parse(&dm, buf, len);
	{
		tlv_msg_report rep;
		tlv_msg_check(&dm, &rep);
		expect_parse_check(bssap ? gsm0408_bssap_parse_check : gsm0408_msg_parse_check,
		                   dback, buf, len, dm, rc, rep);
	}
	VELK_ASSERT(rc >= 0 || rc == VELK_TLVP_ERR_OFS_BEYOND_BUFFER ||
	            rc == VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER || rc == VELK_TLVP_ERR_UNKNOWN_TAG ||
	            rc == VELK_TLVP_ERR_BAD_HEADER);
	VELK_ASSERT(dm.data == buf && dm.len == len);
	if (bssap) {
		// The BSSAP header: discriminator 0x01, DLCI, the length of the rest.
		const bool whole = len >= GSM0408_BSSAP_HDR_LEN && buf[0] == 0x01 &&
		                   buf[2] == len - GSM0408_BSSAP_HDR_LEN;
		if (!whole) {
			VELK_ASSERT(rc < 0 && !dm.def && dm.ie_count == 0);
			return;
		}
		check_dtap_msg(dm, rc, buf + GSM0408_BSSAP_HDR_LEN, len - GSM0408_BSSAP_HDR_LEN,
		               GSM0408_BSSAP_HDR_LEN, true);
		return;
	}
	check_dtap_msg(dm, rc, buf, len, 0, false);
}

// The DTAP message in the element IEI of the parsed message M, read in one
// call, as the same bytes read alone.
void check_nested(const tlv_msg &outer, uint8_t iei)
{
	const tlv_p_entry &e = outer.ies.lv[iei];
	const int rc = gsm0408_l3_parse(&dm, &outer, iei);
	{
		tlv_msg_report rep, pc;
		tlv_msg_check(&dm, &rep);
		std::memset(&pc, 0x5a, sizeof(pc));
		VELK_ASSERT(gsm0408_l3_parse_check(&dback, &outer, iei, &pc) == rc);
		if (rc >= 0)
			expect_same_report(pc, rep);
	}
	if (!e.val) {
		VELK_ASSERT(rc == VELK_TLVP_ERR_INVALID_ARG && dm.ie_count == 0);
		return;
	}
	VELK_ASSERT(dm.data == e.val && dm.len == e.len);
	check_dtap_msg(dm, rc, e.val, e.len, 0, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	fuzz::Reader in(data, size);
	const unsigned way = in.byte() % 7u;
	size_t len;
	const uint8_t *msg = in.rest(&len);
	if (way >= std::size(reads)) {
		const bool bssap = way == 6;
		check_dtap(msg, len, bssap);
		if (len <= 64) {
			for (size_t cut = 0; cut < len; cut++)
				check_dtap(msg, cut, bssap);
		}
		return 0;
	}
	const Read &r = reads[way];

	check(r, msg, len);
	check_invalid(msg, len);
	if (len <= 64) {
		for (size_t cut = 0; cut < len; cut++)
			check(r, msg, cut);
	}
	return 0;
}
