// SPDX-License-Identifier: Apache-2.0
// Whole BSSMAP messages: a realistic message of each family through parse,
// check and encode (bare and behind the BSSAP header); a table of faults
// with the result and offset each gives; every message type of the
// definitions built, encoded, parsed and encoded again; the encoder's
// refusals.

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/msg.h"
#include "codec/tlv.h"
#include "core/msgb.h"
#include "gsm/gsm0808.h"
#include "tests/gsm/msg_test_util.h"

namespace {

using bytes = std::vector<uint8_t>;

// Lets unique_ptr hand the buffer back through msgb_free, so that a test left early by a failed
// ASSERT still releases it. unique_ptr does not call the deleter for a null pointer.
struct msgb_deleter {
	void operator()(msgb *m) const
	{
		msgb_free(m);
	}
};
using msgb_ptr = std::unique_ptr<msgb, msgb_deleter>;

// A copy in a heap block of exactly its size, so that AddressSanitizer sees
// a read of the byte behind it.
struct flush {
	std::unique_ptr<uint8_t[]> mem;
	size_t len;
	// N may be smaller than the vector, which is how the cut test gets a truncated message in a
	// block of its own; it must not be larger, as N bytes are copied. For N = 0 one byte is still
	// allocated but LEN stays 0, and the copy is skipped because the data pointer of an empty
	// vector may be null.
	explicit flush(const bytes &b, size_t n) : mem(new uint8_t[n ? n : 1]), len(n)
	{
		if (n)
			std::memcpy(mem.get(), b.data(), n);
	}
	explicit flush(const bytes &b) : flush(b, b.size())
	{
	}
};

// Copies the octets out, so the result stays usable after the msgb is freed.
bytes contents(const msgb *m)
{
	return bytes(msgb_data(m), msgb_data(m) + msgb_length(m));
}

// Encodes M (bare or with the BSSAP header) into a fresh buffer.
int encode(const tlv_msg &m, bytes *out, bool bssap = false, size_t room = 4096)
{
	// ROOM is the whole space the encoder gets. The buffer is released on return, so OUT is filled
	// with a copy first, on failure as well: after a refusal that wrote nothing, OUT is empty and
	// holds nothing of an earlier call.
	msgb_ptr b(msgb_alloc(room, "test"));
	const int rc = bssap ? gsm0808_bssap_encode(b.get(), &m) : gsm0808_msg_encode(b.get(), &m);
	*out = contents(b.get());
	return rc;
}

// Puts the discriminator 0x00 and one length octet in front of MSG: 20 04 01 09 becomes 00 04 20
// 04 01 09. The cast keeps only the low eight bits of the size, so callers must stay within 255
// octets; round_trip tests for that before it calls this.
bytes bssap(const bytes &msg)
{
	bytes b{0x00, static_cast<uint8_t>(msg.size())};
	b.insert(b.end(), msg.begin(), msg.end());
	return b;
}

// ---------------------------------------------------------------------------
// One realistic message per family
// ---------------------------------------------------------------------------

struct family_row {
	const char *label;
	uint8_t type;
	bytes msg;
	// What the parse returns: the number of elements on the wire, with a doubled element counted
	// twice. The HANDOVER REQUEST row therefore says 7, although its two Cell Identifiers share
	// one identifier.
	int elements;
};

const std::vector<family_row> &families()
{
	// Two things hold for these rows. The elements stand in definition order, because the encoder
	// writes them in that order and the result is compared with the input octet for octet. The
	// handover row stays second, because DoubledElements picks it by index 1. The static is built
	// on the first call and shared by the tests that use it.
	static const std::vector<family_row> rows = {
		{"assignment: ASSIGNMENT REQUEST, speech over AoIP",
	         GSM0808_MT_ASSIGNMENT_REQUEST,
	         {0x01, 0x0b, 0x04, 0x01, 0x0b, 0xa1, 0x25, 0x06, 0x01, 0x00,
	          0x7c, 0x06, 0xc0, 0xa8, 0x64, 0x0a, 0x0f, 0xa0, 0x7d, 0x02,
	          0x9f, 0x20, 0x7f, 0x00, 0x00, 0x00, 0x2a, 0x8a, 0x00},
	         6},
		{"handover: HANDOVER REQUEST, serving and target cell",
	         GSM0808_MT_HANDOVER_REQUEST,
	         {0x10, 0x0b, 0x03, 0x01, 0x08, 0x01, 0x0a, 0x01, 0x01, 0x12, 0x03,
	          0x33, 0x19, 0xa2, 0x05, 0x05, 0x01, 0x00, 0x01, 0x00, 0x02, 0x05,
	          0x05, 0x01, 0x00, 0x01, 0x00, 0x03, 0x04, 0x01, 0x58, 0x40, 0x01},
	         7},
		{"clear: CLEAR COMMAND", GSM0808_MT_CLEAR_COMMAND, {0x20, 0x04, 0x01, 0x09}, 1},
		{"paging: PAGING by IMSI and TMSI",
	         GSM0808_MT_PAGING,
	         {0x52, 0x08, 0x08, 0x29, 0x26, 0x24, 0x32, 0x11, 0x32, 0x54, 0xf6, 0x09,
	          0x04, 0x12, 0x34, 0x56, 0x78, 0x1a, 0x03, 0x05, 0x00, 0x01, 0x24, 0x00},
	         4},
		{"cipher mode: CIPHER MODE COMMAND, A5/1",
	         GSM0808_MT_CIPHER_MODE_COMMAND,
	         {0x53, 0x0a, 0x09, 0x02, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x23,
	          0x01},
	         2},
		{"reset: RESET", GSM0808_MT_RESET, {0x30, 0x04, 0x01, 0x20, 0x81, 0x01}, 2},
		{"complete layer 3: COMPLETE LAYER 3 INFORMATION, location updating",
	         GSM0808_MT_COMPLETE_LAYER_3_INFORMATION,
	         {0x57, 0x05, 0x08, 0x00, 0x00, 0xf1, 0x10, 0x00, 0x01, 0x00, 0x02,
	          0x17, 0x0f, 0x05, 0x08, 0x70, 0x00, 0xf1, 0x10, 0x00, 0x01, 0x57,
	          0x05, 0xf4, 0x12, 0x34, 0x56, 0x78, 0x7d, 0x02, 0x9f, 0x20},
	         3},
		{"LCLS: LCLS-CONNECT-CONTROL",
	         GSM0808_MT_LCLS_CONNECT_CONTROL,
	         {0x74, 0x8a, 0x00, 0x8b, 0x01},
	         2},
	};
	return rows;
}

TEST(Gsm0808Msg, FamiliesRoundTrip)
{
	for (const family_row &r : families()) {
		SCOPED_TRACE(r.label);
		// The same body goes through both entry points. Behind the header the discriminator, the
		// length and the type take three octets before the first element; bare, the type alone
		// takes one.
		for (bool with_header : {false, true}) {
			const bytes wire = with_header ? bssap(r.msg) : r.msg;
			const flush in(wire);
			tlv_msg m;
			const int rc = with_header ? gsm0808_bssap_parse(&m, in.mem.get(), in.len)
			                           : gsm0808_msg_parse(&m, in.mem.get(), in.len);
			// The count has to match before anything else is read from the message, hence an
			// ASSERT here and EXPECT for what follows.
			ASSERT_EQ(rc, r.elements);
			EXPECT_EQ(m.type, r.type);
			EXPECT_EQ(m.def, gsm0808_msg_def(r.type));
			EXPECT_EQ(m.ies_offset, with_header ? 3u : 1u);
			EXPECT_EQ(m.ie_count, r.elements);

			// Nothing missing and nothing unexpected also covers the handover row: its second Cell
			// Identifier has to be matched with the second listing of that element and not be
			// counted as surplus.
			tlv_msg_report rep;
			EXPECT_EQ(tlv_msg_check(&m, &rep), TLV_MSG_VALID);
			EXPECT_EQ(rep.missing_count, 0u);
			EXPECT_EQ(rep.unexpected_count, 0u);

			bytes out;
			// The encoder returns the number of octets it wrote, with the two header octets
			// included when there is a header.
			EXPECT_EQ(encode(m, &out, with_header), static_cast<int>(wire.size()));
			EXPECT_EQ(out, wire);
		}
	}
}

// The doubled elements reach the caller in wire order: the first in the
// table, the second as a repeat with its offset.
TEST(Gsm0808Msg, DoubledElements)
{
	// By octet: the serving cell has its identifier at 14, its length at 15 and its value from 16
	// to 20; the target cell has its identifier at 21, its length at 22 and its value from 23.
	const family_row &ho = families()[1];
	const flush in(ho.msg);
	tlv_msg m;
	ASSERT_EQ(gsm0808_msg_parse(&m, in.mem.get(), in.len), ho.elements);
	const uint8_t *serving = TLVP_VAL(&m.ies, GSM0808_IE_CELL_IDENTIFIER);
	ASSERT_EQ(serving, in.mem.get() + 16);
	ASSERT_EQ(m.repeat_count, 1u);
	EXPECT_EQ(m.repeat[0].tag, GSM0808_IE_CELL_IDENTIFIER);
	// A repeat's offset points at its identifier and counts from the start of the message, type
	// octet included, while its value pointer is two octets further on, behind the identifier and
	// the length.
	EXPECT_EQ(m.repeat[0].offset, 21u);
	EXPECT_EQ(m.repeat[0].val, in.mem.get() + 23);
	EXPECT_EQ(m.repeat[0].len, 5u);
	// The two values differ in their fifth octet only, so this is the octet that shows which cell
	// landed in the table and which among the repeats.
	EXPECT_EQ(serving[4], 0x02);
	EXPECT_EQ(m.repeat[0].val[4], 0x03);
}

// ---------------------------------------------------------------------------
// Faults
// ---------------------------------------------------------------------------

struct fault_row {
	const char *label;
	bool with_header;
	bytes wire;
	// Decides which of the other fields count. When negative, only the error offset and tag are
	// compared; otherwise only the expected check result and the lists are, and the error fields
	// are ignored.
	int parse_rc;
	// Counted from the first octet of the wire, so the BSSAP header is included where the row has
	// one.
	size_t err_offset; // after a failed parse
	uint8_t err_tag;
	int check;                                          // for a parsed message
	bytes missing;                                      // in definition order
	// Identifier and offset of the identifier. Elements the type does not carry stand here, and so
	// do surplus repeats of those it does carry.
	std::vector<std::pair<uint8_t, size_t>> unexpected; // in wire order
	// The default lets rows without surplus repeats leave this out.
	std::vector<std::pair<uint8_t, size_t>> repeated = {};
};

const std::vector<fault_row> &faults()
{
	// Some offsets traced. In 00 07 30 04 01 20 04 01 20 the second Cause starts at 6, header
	// included, and is listed both as unexpected and as repeated. In 22 15 01 1b 15 02 the
	// elements start at 1, 3 and 4; RR Cause comes twice but is not listed as repeated, since the
	// type does not carry it at all. In 00 04 20 04 05 09 the Cause claims five octets where one
	// is left, and the error points at its identifier, offset 3.
	static const std::vector<fault_row> rows = {
		{"missing mandatory Cause",
	         false,
	         {0x20, 0x07, 0x02, 0x03, 0x01},
	         1,
	         0,
	         0,
	         TLV_MSG_MISSING_IE,
	         {GSM0808_IE_CAUSE},
	         {}},
		{"HANDOVER REQUEST with one Cell Identifier only",
	         false,
	         {0x10, 0x0b, 0x03, 0x01, 0x08, 0x01, 0x0a, 0x01, 0x01, 0x05, 0x03, 0x05, 0x00,
	          0x01},
	         3,
	         0,
	         0,
	         TLV_MSG_MISSING_IE,
	         {GSM0808_IE_CELL_IDENTIFIER},
	         {}},
		{"element the type does not carry",
	         false,
	         {0x20, 0x04, 0x01, 0x09, 0x08, 0x01, 0xff},
	         2,
	         0,
	         0,
	         TLV_MSG_UNEXPECTED_IE,
	         {},
	         {{GSM0808_IE_IMSI, 4}}},
		{"element twice where the type carries it once",
	         true,
	         {0x00, 0x07, 0x30, 0x04, 0x01, 0x20, 0x04, 0x01, 0x20},
	         2,
	         0,
	         0,
	         TLV_MSG_REPEATED_IE,
	         {},
	         {{GSM0808_IE_CAUSE, 6}},
	         {{GSM0808_IE_CAUSE, 6}}},
		{"missing wins over unexpected; both listed",
	         false,
	         {0x22, 0x15, 0x01, 0x1b, 0x15, 0x02},
	         3,
	         0,
	         0,
	         TLV_MSG_MISSING_IE,
	         {GSM0808_IE_CAUSE},
	         {{GSM0808_IE_RR_CAUSE, 1},
	          {GSM0808_IE_RESPONSE_REQUEST, 3},
	          {GSM0808_IE_RR_CAUSE, 4}}},
		{"unknown message type",
	         false,
	         {0xff, 0x04, 0x01, 0x09},
	         1,
	         0,
	         0,
	         TLV_MSG_UNKNOWN_TYPE,
	         {},
	         {}},
		{"message without elements", false, {0x21}, 0, 0, 0, TLV_MSG_VALID, {}, {}},
		{"undefined element identifier",
	         false,
	         {0x20, 0x04, 0x01, 0x09, 0x02, 0x00},
	         VELK_TLVP_ERR_UNKNOWN_TAG,
	         4,
	         0x02,
	         TLV_MSG_VALID,
	         {},
	         {}},
		{"value longer than the message",
	         true,
	         {0x00, 0x04, 0x20, 0x04, 0x05, 0x09},
	         VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
	         3,
	         GSM0808_IE_CAUSE,
	         TLV_MSG_VALID,
	         {},
	         {}},
		{"empty message",
	         false,
	         {},
	         VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	         0,
	         0,
	         TLV_MSG_UNKNOWN_TYPE,
	         {},
	         {}},
		{"BSSAP: not BSSMAP",
	         true,
	         {0x01, 0x02, 0x21, 0x00},
	         VELK_TLVP_ERR_BAD_HEADER,
	         0,
	         0,
	         TLV_MSG_UNKNOWN_TYPE,
	         {},
	         {}},
		{"BSSAP: length disagrees",
	         true,
	         {0x00, 0x02, 0x21},
	         VELK_TLVP_ERR_BAD_HEADER,
	         1,
	         0,
	         TLV_MSG_UNKNOWN_TYPE,
	         {},
	         {}},
		{"BSSAP: length octet missing",
	         true,
	         {0x00},
	         VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	         1,
	         0,
	         TLV_MSG_UNKNOWN_TYPE,
	         {},
	         {}},
		{"BSSAP: no type octet",
	         true,
	         {0x00, 0x00},
	         VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	         2,
	         0,
	         TLV_MSG_UNKNOWN_TYPE,
	         {},
	         {}},
	};
	return rows;
}

TEST(Gsm0808Msg, Faults)
{
	for (const fault_row &r : faults()) {
		SCOPED_TRACE(r.label);
		const flush in(r.wire);
		tlv_msg m;
		// Filled with a pattern instead of zeros, so that a field the parse forgets to set shows
		// up as 0x5a bytes and does not pass by chance as a zero or a null pointer.
		std::memset(&m, 0x5a, sizeof(m));
		const int rc = r.with_header ? gsm0808_bssap_parse(&m, in.mem.get(), in.len)
		                             : gsm0808_msg_parse(&m, in.mem.get(), in.len);
		ASSERT_EQ(rc, r.parse_rc);
		if (rc < 0) {
			EXPECT_EQ(m.err_offset, r.err_offset);
			EXPECT_EQ(m.err_tag, r.err_tag);
			// A failed parse leaves nothing to check, so the row ends here.
			continue;
		}
		// The parse of the BSSMAP functions and the engine's own, after
		// which the check works it all out; the parse and check in one
		// call, which knows the type's facts, reports the same.
		tlv_msg plain;
		// Offset of the first element, which the engine's parse must be told because it knows
		// nothing of the header or the type octet. The type and its definition are taken from the
		// first parse for the same reason.
		const size_t hdr = r.with_header ? 3 : 1;
		ASSERT_EQ(tlv_msg_parse_run(&plain, gsm0808_att_tlvdef(), gsm0808_msg_def(m.type),
		                            m.type, in.mem.get(), in.len, hdr),
		          r.parse_rc);
		EXPECT_TRUE(
			r.with_header
				? gsm_test::parse_check_agrees(gsm0808_bssap_parse,
		                                               gsm0808_bssap_parse_check, r.wire)
				: gsm_test::parse_check_agrees(gsm0808_msg_parse,
		                                               gsm0808_msg_parse_check, r.wire));
		// Both messages must give the same report, so the verdict cannot hang on anything that
		// only the BSSMAP parse would have noted in the message.
		for (const tlv_msg *p : {&m, &plain}) {
			tlv_msg_report rep;
			// The same pattern as above: counts and result must be written by the check even when
			// they are zero.
			std::memset(&rep, 0x5a, sizeof(rep));
			EXPECT_EQ(tlv_msg_check(p, &rep), r.check);
			EXPECT_EQ(rep.result, r.check);
			// Compared as a sequence, so the order of the missing identifiers counts as well as
			// their number.
			EXPECT_EQ(bytes(rep.missing, rep.missing + rep.missing_count), r.missing);
			// The counts are asserted before the loop, because the loop indexes the expected list
			// by the reported count.
			ASSERT_EQ(rep.unexpected_count, r.unexpected.size());
			for (unsigned i = 0; i < rep.unexpected_count; i++) {
				EXPECT_EQ(rep.unexpected[i].iei, r.unexpected[i].first) << i;
				EXPECT_EQ(rep.unexpected[i].offset, r.unexpected[i].second) << i;
			}
			ASSERT_EQ(rep.repeated_count, r.repeated.size());
			for (unsigned i = 0; i < rep.repeated_count; i++) {
				EXPECT_EQ(rep.repeated[i].iei, r.repeated[i].first) << i;
				EXPECT_EQ(rep.repeated[i].offset, r.repeated[i].second) << i;
			}
		}
	}
}

// Each family's message cut at every length: at an element boundary a
// shorter message parses; inside an element the parse fails at the
// element's offset, with -1 inside its header and -2 inside its value.
TEST(Gsm0808Msg, CutAtEveryLength)
{
	for (const family_row &r : families()) {
		SCOPED_TRACE(r.label);
		const tlv_def *def = gsm0808_att_tlvdef();
		// The element boundaries of the whole message.
		struct span {
			// START and END are offsets in the whole message, END being one behind the last octet;
			// HDR is the size of the identifier with its length octets, if it has them.
			size_t start, hdr, end;
		};
		std::vector<span> spans;
		tlv_cursor cur;
		// The cursor runs over the octets behind the type, so its positions are one short of
		// message offsets and get 1 added below. For 20 04 01 09 it finds one element at 0 with a
		// two-octet header and stops at 3, which gives the span 1, 2, 4.
		ASSERT_EQ(tlv_cursor_init(&cur, def, r.msg.data() + 1, r.msg.size() - 1, 0, 0), 0);
		tlv_element el;
		while (tlv_next(&cur, &el) == 1)
			spans.push_back({1 + el.offset, el.hdr_len, 1 + cur.pos});
		// Proves that the walk reached the end of the message and did not stop early on an error;
		// the expectations below are only as good as these spans.
		ASSERT_EQ(spans.size(), static_cast<size_t>(r.elements));

		for (size_t cut = 0; cut < r.msg.size(); cut++) {
			// The copy holds just the octets before the cut, so a parse that trusts a length octet
			// too far reads outside the block, where the sanitizer reports it.
			const flush in(r.msg, cut);
			tlv_msg m;
			const int rc = gsm0808_msg_parse(&m, in.mem.get(), cut);
			// Without a type octet there is no message at all, so this case is set apart from a
			// cut inside an element.
			if (cut == 0) {
				EXPECT_EQ(rc, VELK_TLVP_ERR_OFS_BEYOND_BUFFER);
				EXPECT_EQ(m.err_offset, 0u);
				continue;
			}
			// Elements that end at or before the cut are whole. The spans do not overlap, so at
			// most one has the cut strictly inside it; a cut right at a start leaves INSIDE null.
			int whole = 0;
			const span *inside = nullptr;
			for (const span &s : spans) {
				if (s.end <= cut)
					whole++;
				else if (s.start < cut)
					inside = &s;
			}
			if (!inside) {
				// This includes a cut at 1, where only the type octet is left and the parse
				// returns 0 elements.
				EXPECT_EQ(rc, whole) << "cut " << cut;
				continue;
			}
			// For 20 04 01 09 with the element at 1 and a header of two: cut 2 leaves one octet of
			// it, less than the header, so the length is missing; cut 3 leaves two, the header is
			// complete and the value is what runs past the end.
			EXPECT_EQ(rc, cut - inside->start < inside->hdr
			                      ? VELK_TLVP_ERR_OFS_BEYOND_BUFFER
			                      : VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER)
				<< "cut " << cut;
			EXPECT_EQ(m.err_offset, inside->start) << "cut " << cut;
			EXPECT_EQ(m.err_tag, r.msg[inside->start]) << "cut " << cut;
			// The elements read before the failure remain counted in the message, although the
			// return value is an error.
			EXPECT_EQ(m.ie_count, whole) << "cut " << cut;
		}
	}
}

// ---------------------------------------------------------------------------
// Every message type of the definitions
// ---------------------------------------------------------------------------

// A value of a realistic length for element IEI, its bytes marked with SEED.
bytes value_for(const tlv_msg_ie &ie, unsigned seed)
{
	const uint8_t iei = ie.iei;
	// The kind comes from the protocol's table by identifier, the length limits from the message's
	// own listing, so the same element can get different lengths in different messages.
	const tlv_def_entry &e = gsm0808_att_tlvdef()->entry[iei];
	size_t n = 0;
	switch (e.type) {
	case TLV_TYPE_T:
		n = 0;
		break;
	case TLV_TYPE_TV:
		n = 1;
		break;
	case TLV_TYPE_FIXED:
		n = e.fixed_len;
		break;
	case TLV_TYPE_TLV:
		// Varies the length from 3 to 7 octets, so that a length mixed up between neighbouring
		// elements changes the result. The two-octet-length kind below gets 20 to 26.
		n = 3 + seed % 5;
		break;
	case TLV_TYPE_TL16V:
		n = 20 + seed % 7;
		break;
	default:
		// Only records the failure and goes on with an empty value, so the other types of the run
		// are still tried.
		ADD_FAILURE() << "element " << unsigned(iei) << " of kind " << e.type;
	}
	// within the lengths the listing allows
	if (ie.min_len && n < ie.min_len)
		n = ie.min_len;
	// A limit of zero means that there is none. The Cause of a CLEAR COMMAND may have one or two
	// octets, so the three or more chosen above come down to two.
	if (ie.max_len && n > ie.max_len)
		n = ie.max_len;
	bytes v(n);
	for (size_t i = 0; i < n; i++)
		v[i] = static_cast<uint8_t>(seed * 16 + i);
	return v;
}

// The wire bytes of element IEI with value V.
bytes element_bytes(uint8_t iei, const bytes &v)
{
	// Written without the encoder's help, so that the encoder is compared with something
	// independent of it.
	bytes b{iei};
	switch (gsm0808_att_tlvdef()->entry[iei].type) {
	case TLV_TYPE_TLV:
		b.push_back(static_cast<uint8_t>(v.size()));
		break;
	case TLV_TYPE_TL16V:
		// The high octet goes first: a value of 20 octets gets the length 00 14.
		b.push_back(static_cast<uint8_t>(v.size() >> 8));
		b.push_back(static_cast<uint8_t>(v.size()));
		break;
	default:
		// The other kinds have no length on the wire; the value, empty for a tag-only element,
		// follows the identifier directly.
		break;
	}
	b.insert(b.end(), v.begin(), v.end());
	return b;
}

// Builds the message of type D with the listings INCLUDED, encodes it, and
// holds it to: the bytes laid out by hand in definition order; a parse that
// gives the same slots and repeats and a check that says VALID; the same
// bytes encoded again from the parse.
void round_trip(const tlv_msg_def &d, const std::vector<bool> &included)
{
	// Owns the octets that the message points to. It gets its full size before the loop, so that
	// no later growth moves a value whose address has already been handed out.
	std::vector<bytes> values(d.ie_count);
	tlv_msg m{};
	m.type = d.type;
	bytes want{d.type};
	// Occurrences so far by identifier, which decides between the table slot and the list of
	// repeats.
	unsigned seen[256] = {};
	for (unsigned i = 0; i < d.ie_count; i++) {
		const uint8_t iei = d.ies[i].iei;
		if (!included[i])
			continue;
		// Seeded with the listing's position plus one, so two listings of the same element get
		// different values.
		values[i] = value_for(d.ies[i], i + 1);
		// A slot counts as present when its pointer is not null, even at length zero. A tag-only
		// element has no octets to point at, so it borrows the address of the type; with length
		// zero nothing is read from there.
		const uint8_t *val = values[i].empty() ? &d.type : values[i].data(); // never null
		if (seen[iei]++ == 0) {
			m.ies.lv[iei].val = val;
			m.ies.lv[iei].len = static_cast<uint16_t>(values[i].size());
		} else {
			// Repeats are added in listing order, which is the order in which the encoder has to
			// place them and the parse has to return them.
			tlv_msg_repeat &r = m.repeat[m.repeat_count++];
			r.tag = iei;
			r.val = val;
			r.len = static_cast<uint16_t>(values[i].size());
		}
		const bytes e = element_bytes(iei, values[i]);
		want.insert(want.end(), e.begin(), e.end());
	}

	bytes out;
	ASSERT_EQ(encode(m, &out), static_cast<int>(want.size()));
	ASSERT_EQ(out, want);

	// The parsed message points into this copy, so the copy must live until the last encode below.
	const flush in(out);
	tlv_msg p;
	unsigned count = 0;
	for (bool b : included)
		count += b;
	ASSERT_EQ(gsm0808_msg_parse(&p, in.mem.get(), in.len), static_cast<int>(count));
	EXPECT_EQ(p.repeat_count, m.repeat_count);
	for (unsigned t = 0; t < 256; t++) {
		// Presence is compared first and by pointer, because a tag-only element has length zero
		// just like an absent one. The pointers themselves differ, one side lying in the parsed
		// copy and the other in VALUES, so the contents are compared separately.
		ASSERT_EQ(p.ies.lv[t].val != nullptr, m.ies.lv[t].val != nullptr) << "tag " << t;
		ASSERT_EQ(p.ies.lv[t].len, m.ies.lv[t].len) << "tag " << t;
		if (p.ies.lv[t].len) {
			EXPECT_EQ(0,
			          std::memcmp(p.ies.lv[t].val, m.ies.lv[t].val, p.ies.lv[t].len));
		}
	}
	tlv_msg_report rep;
	// Leaving out an optional listing is no fault; only a mandatory one that is not included turns
	// the expected verdict into a missing element.
	bool all_mandatory = true;
	for (unsigned i = 0; i < d.ie_count; i++)
		all_mandatory &= included[i] || d.ies[i].presence != TLV_PRES_M;
	EXPECT_EQ(tlv_msg_check(&p, &rep), all_mandatory ? TLV_MSG_VALID : TLV_MSG_MISSING_IE);

	bytes again;
	EXPECT_EQ(encode(p, &again), static_cast<int>(want.size()));
	// This also covers the octets of the repeats, of which only the number was compared above.
	EXPECT_EQ(again, want);
	bytes framed;
	// The BSSAP length is a single octet, so a longer message has no framed form to compare with.
	// BssapBodyAtItsBound tests the limit itself.
	if (want.size() <= 255) {
		EXPECT_EQ(encode(p, &framed, true), static_cast<int>(want.size() + 2));
		EXPECT_EQ(framed, bssap(want));
	}
}

TEST(Gsm0808Msg, EveryTypeRoundTrips)
{
	unsigned types = 0;
	// Counts in an unsigned and not in a uint8_t, which would wrap from 255 to 0 and never end the
	// loop.
	for (unsigned t = 0; t < 256; t++) {
		const tlv_msg_def *d = gsm0808_msg_def(static_cast<uint8_t>(t));
		if (!d)
			continue;
		types++;
		SCOPED_TRACE(d->name);
		std::vector<bool> mandatory(d->ie_count);
		for (unsigned i = 0; i < d->ie_count; i++)
			mandatory[i] = d->ies[i].presence == TLV_PRES_M;
		{
			SCOPED_TRACE("mandatory elements only");
			// The smallest message that still checks as valid; the runs below each add something
			// to it.
			round_trip(*d, mandatory);
		}
		for (unsigned i = 0; i < d->ie_count; i++) {
			if (mandatory[i])
				continue;
			// A later listing of a doubled element needs the earlier one:
			// alone it would be read as the earlier one.
			bool earlier_absent = false;
			for (unsigned j = 0; j < i; j++)
				earlier_absent |= d->ies[j].iei == d->ies[i].iei && !mandatory[j];
			// Only an optional earlier listing stands in the way; a mandatory one is in the
			// message anyway. The listings skipped here still get their turn in the run with every
			// element.
			if (earlier_absent)
				continue;
			std::vector<bool> with = mandatory;
			with[i] = true;
			SCOPED_TRACE("with element " + std::to_string(i));
			round_trip(*d, with);
		}
		SCOPED_TRACE("every element");
		round_trip(*d, std::vector<bool>(d->ie_count, true));
	}
	// Keeps the test from passing on nothing, should the lookup return null for most types.
	EXPECT_GT(types, 80u);
}

// ---------------------------------------------------------------------------
// Refusals
// ---------------------------------------------------------------------------

TEST(Gsm0808Msg, EncodeRefusals)
{
	// The messages below are copied into the rows, but the copies still point at these arrays,
	// which therefore have to outlive the loops.
	const uint8_t cause[] = {0x09};
	const uint8_t imsi[] = {0x29, 0x26, 0x24};
	tlv_msg clear{};
	clear.type = GSM0808_MT_CLEAR_COMMAND;
	clear.ies.lv[GSM0808_IE_CAUSE] = {1, cause};

	struct refusal {
		const char *label;
		tlv_msg m;
		size_t room;
		bool bssap;
		int rc;
	};
	std::vector<refusal> rows;
	// The message needs four octets bare and six behind the header, so 3 and 5 are each one short.
	// The successful encode into exactly 4 at the end of the test marks the other side of that
	// limit.
	rows.push_back({"no room for the last byte", clear, 3, false, VELK_TLVP_ERR_NO_ROOM});
	rows.push_back({"no room for the header", clear, 5, true, VELK_TLVP_ERR_NO_ROOM});
	tlv_msg unknown = clear;
	unknown.type = 0xff;
	rows.push_back({"unknown type", unknown, 64, false, VELK_TLVP_ERR_UNKNOWN_MSG});
	tlv_msg extra = clear;
	extra.ies.lv[GSM0808_IE_IMSI] = {3, imsi};
	rows.push_back(
		{"element the type does not carry", extra, 64, false, VELK_TLVP_ERR_UNENCODABLE});
	// A parsed message that checked valid, then had a slot added: the
	// encoder finds the slot all the same.
	static const uint8_t parsed_clear[] = {0x20, 0x04, 0x01, 0x09};
	tlv_msg changed;
	tlv_msg_report valid;
	EXPECT_EQ(gsm0808_msg_parse_check(&changed, parsed_clear, sizeof(parsed_clear), &valid), 1);
	EXPECT_EQ(valid.result, TLV_MSG_VALID);
	// The parse and the check have both accepted this message, so a verdict remembered from then
	// would let the new slot slip through.
	changed.ies.lv[GSM0808_IE_IMSI] = {3, imsi};
	rows.push_back({"element added to a parsed message", changed, 64, false,
	                VELK_TLVP_ERR_UNENCODABLE});
	tlv_msg twice = clear;
	twice.repeat[0] = {GSM0808_IE_CAUSE, 1, cause, 0};
	twice.repeat_count = 1;
	rows.push_back(
		{"a repeat the type does not carry", twice, 64, false, VELK_TLVP_ERR_UNENCODABLE});
	tlv_msg lost = clear;
	// One more repeat than the array can hold: the message says that something was there but has
	// no octets for it, so encoding it would silently drop an element.
	lost.repeat_count = TLV_MSG_MAX_REPEATS + 1;
	rows.push_back(
		{"repeats the message did not keep", lost, 64, false, VELK_TLVP_ERR_UNENCODABLE});
	tlv_msg bad_len = clear;
	// One length octet reaches 255 at most. The array behind the pointer holds a single octet, so
	// the refusal has to come from the length before the value is read. The room of 4096 rules out
	// lack of space as the reason.
	bad_len.ies.lv[GSM0808_IE_CAUSE].len = 300;
	rows.push_back({"value too long for TLV", bad_len, 4096, false, VELK_TLVP_ERR_UNENCODABLE});
	static uint8_t big[300];
	tlv_msg long_l3{};
	long_l3.type = GSM0808_MT_COMPLETE_LAYER_3_INFORMATION;
	long_l3.ies.lv[GSM0808_IE_CELL_IDENTIFIER] = {3, imsi};
	// The APDU has a two-octet length, so 300 is fine for the element itself. It is the whole
	// body, 1 + 5 + 303 = 309 octets, that does not fit the one-octet BSSAP length; encoded bare,
	// the same message succeeds below.
	long_l3.ies.lv[GSM0808_IE_APDU] = {300, big};
	rows.push_back({"BSSAP length above 255", long_l3, 4096, true, VELK_TLVP_ERR_UNENCODABLE});

	for (const refusal &r : rows) {
		SCOPED_TRACE(r.label);
		msgb_ptr b(msgb_alloc(r.room, "refusal"));
		ASSERT_TRUE(b);
		// Marks the whole room, so that octets written before a refusal show even if the encoder
		// takes the length back afterwards.
		std::memset(msgb_data(b.get()), 0x5a, r.room);
		const int rc = r.bssap ? gsm0808_bssap_encode(b.get(), &r.m)
		                       : gsm0808_msg_encode(b.get(), &r.m);
		EXPECT_EQ(rc, r.rc);
		// A refusal must leave the buffer as it was, neither longer nor with changed octets, so
		// the caller can go on using it.
		EXPECT_EQ(msgb_length(b.get()), 0u);
		for (size_t i = 0; i < r.room; i++)
			ASSERT_EQ(msgb_data(b.get())[i], 0x5a) << "byte " << i << " written";
	}
	// A built message is checked from its slots (no offsets): by the
	// protocol's check, which finds its definition from the type, or by
	// the engine's once it has its definition. What the encoder refuses,
	// the check does not take for valid.
	tlv_msg_report rep;
	EXPECT_EQ(tlv_msg_check(&clear, &rep), TLV_MSG_UNKNOWN_TYPE);
	struct built_row {
		const char *label;
		tlv_msg m;
		int check;
		// Selects the counter of the report that the row is about. Null in rows that name no
		// single place; the list is then not looked at either.
		unsigned tlv_msg_report::*count;
		// Points into the local report above, so the checks in the loop have to fill that very
		// object.
		tlv_msg_place (*list)[TLV_MSG_REPORT_MAX];
		uint8_t iei;
	};
	const built_row built[] = {
		{"sound", clear, TLV_MSG_VALID, nullptr, nullptr, 0},
		{"element the type does not carry", extra, TLV_MSG_UNEXPECTED_IE,
	         &tlv_msg_report::unexpected_count, &rep.unexpected, GSM0808_IE_IMSI},
		{"a repeat the type does not carry", twice, TLV_MSG_REPEATED_IE,
	         &tlv_msg_report::repeated_count, &rep.repeated, GSM0808_IE_CAUSE},
		{"repeats the message did not keep", lost, TLV_MSG_REPEATED_IE, nullptr, nullptr,
	         0},
		{"value longer than its element allows", bad_len, TLV_MSG_BAD_LENGTH,
	         &tlv_msg_report::bad_length_count, &rep.bad_length, GSM0808_IE_CAUSE},
		{"no elements", tlv_msg{}, TLV_MSG_MISSING_IE, nullptr, nullptr, 0},
	};
	// Taken by value, because the loop sets the type and later the definition, and the rows are
	// const.
	for (built_row b : built) {
		SCOPED_TRACE(b.label);
		// Needed for the row without elements, whose message is all zero and so has no type of its
		// own yet.
		b.m.type = GSM0808_MT_CLEAR_COMMAND;
		EXPECT_EQ(gsm0808_msg_check(&b.m, &rep), b.check);
		if (b.count) {
			ASSERT_EQ(rep.*b.count, 1u);
			EXPECT_EQ((*b.list)[0].iei, b.iei);
		}
		// Counts the repeats that the message claims but has no entry for: one more than the
		// maximum gives 1, which only the row with the lost repeat reaches.
		EXPECT_EQ(rep.repeats_unseen, b.m.repeat_count > TLV_MSG_MAX_REPEATS ? 1u : 0u);
		b.m.def = gsm0808_msg_def(GSM0808_MT_CLEAR_COMMAND);
		EXPECT_EQ(tlv_msg_check(&b.m, &rep), b.check);
	}

	// The same messages in enough room, where they are sound.
	bytes out;
	EXPECT_EQ(encode(clear, &out, false, 4), 4);
	EXPECT_EQ(out, (bytes{0x20, 0x04, 0x01, 0x09}));
	EXPECT_EQ(encode(long_l3, &out), 1 + 5 + 303);
}

// ---------------------------------------------------------------------------
// The check: lengths, order, repeats, changed and built messages, roles
// ---------------------------------------------------------------------------

using place = std::pair<uint8_t, size_t>; // identifier, offset

std::vector<place> places(const tlv_msg_place *list, unsigned count)
{
	std::vector<place> out;
	// Stops at the size of the report's array, should the count be higher than the number of
	// entries kept.
	for (unsigned i = 0; i < count && i < TLV_MSG_REPORT_MAX; i++)
		out.emplace_back(list[i].iei, list[i].offset);
	return out;
}

// Parsed messages the standard forbids, or only frowns upon (order), with
// what the check lists of them; the parse never finds them conforming.
TEST(Gsm0808Msg, CheckLengthsOrderRepeats)
{
	const struct {
		const char *label;
		bytes msg;
		int check;
		// Expected places by kind of finding. Misplaced elements alone leave the result valid; bad
		// lengths change it, but a repeat takes precedence over them, as the last row shows.
		std::vector<place> bad_length, misplaced, repeated;
	} rows[] = {
		{"Channel Type of one octet (three at least)",
	         {0x01, 0x0b, 0x01, 0x01},
	         TLV_MSG_BAD_LENGTH,
	         {{GSM0808_IE_CHANNEL_TYPE, 1}},
	         {},
	         {}},
		{"empty Cause",
	         {0x20, 0x04, 0x00},
	         TLV_MSG_BAD_LENGTH,
	         {{GSM0808_IE_CAUSE, 1}},
	         {},
	         {}},
		{"Cause of three octets",
	         {0x20, 0x04, 0x03, 0x80, 0x01, 0x02},
	         TLV_MSG_BAD_LENGTH,
	         {{GSM0808_IE_CAUSE, 1}},
	         {},
	         {}},
		{"two-octet Cause", {0x20, 0x04, 0x02, 0x80, 0x01}, TLV_MSG_VALID, {}, {}, {}},
		{"Layer 3 Header Information behind the Cause: valid, out of order",
	         {0x20, 0x04, 0x01, 0x09, 0x07, 0x02, 0x03, 0x01},
	         TLV_MSG_VALID,
	         {},
	         {{GSM0808_IE_LAYER_3_HEADER_INFORMATION, 4}},
	         {}},
		{"third Cell Identifier of a HANDOVER REQUEST: repeated, not unexpected",
	         {0x10, 0x0b, 0x03, 0x01, 0x08, 0x01, 0x0a, 0x01, 0x01, 0x05, 0x03, 0x05,
	          0x00, 0x01, 0x05, 0x03, 0x05, 0x00, 0x02, 0x05, 0x03, 0x05, 0x00, 0x03},
	         TLV_MSG_REPEATED_IE,
	         {},
	         {},
	         {{GSM0808_IE_CELL_IDENTIFIER, 19}}},
		{"lengths lose to a repeat",
	         {0x20, 0x04, 0x00, 0x04, 0x01, 0x09},
	         TLV_MSG_REPEATED_IE,
	         {{GSM0808_IE_CAUSE, 1}},
	         {},
	         {{GSM0808_IE_CAUSE, 3}}},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.label);
		const flush in(r.msg);
		tlv_msg m;
		// None of these faults stops the parse, which only needs identifiers and lengths to add
		// up. Judging the content is left to the check.
		ASSERT_GE(gsm0808_msg_parse(&m, in.mem.get(), in.len), 0);
		EXPECT_TRUE(gsm_test::parse_check_agrees(gsm0808_msg_parse, gsm0808_msg_parse_check,
		                                         r.msg));
		tlv_msg_report rep;
		std::memset(&rep, 0x5a, sizeof(rep));
		EXPECT_EQ(gsm0808_msg_check(&m, &rep), r.check);
		EXPECT_EQ(rep.missing_count, 0u);
		// a repeated element is beyond the definition as well
		EXPECT_EQ(places(rep.unexpected, rep.unexpected_count), r.repeated);
		EXPECT_EQ(places(rep.bad_length, rep.bad_length_count), r.bad_length);
		EXPECT_EQ(places(rep.misplaced, rep.misplaced_count), r.misplaced);
		EXPECT_EQ(places(rep.repeated, rep.repeated_count), r.repeated);
		if (rep.bad_length_count) {
			// The report also gives the length it objected to. The elements concerned here have
			// one length octet right behind the identifier, so it must equal the octet at offset +
			// 1.
			EXPECT_EQ(rep.bad_length[0].len, in.mem[r.bad_length[0].second + 1]);
		}
	}
}

// An empty value ends where the element behind it starts, so its value
// starts where a T element's does (at the tag): the order still tells
// which came first, either way round.
TEST(Gsm0808Msg, EmptyValueRightBeforeATagOnlyElement)
{
	// In both rows the empty element has its identifier at 6 and its length at 7, so its value
	// would begin at 8, exactly where the tag-only element sits. In the first row that is the
	// defined order and nothing is listed; in the second the element at 8 belongs before the one
	// at 6 and is reported.
	const struct {
		const char *label;
		bytes msg;
		std::vector<place> misplaced;
	} rows[] = {
		{"COMPLETE LAYER 3 INFORMATION: empty Layer 3 Information, then Redirect Attempt "
	         "Flag, in order",
	         {0x57, 0x05, 0x03, 0x05, 0x00, 0x01, 0x17, 0x00, 0x85},
	         {}},
		{"ASSIGNMENT REQUEST: empty Global Call Reference, then the Talker Flag listed "
	         "before it",
	         {0x01, 0x0b, 0x03, 0x01, 0x08, 0x01, 0x89, 0x00, 0x35},
	         {{GSM0808_IE_TALKER_FLAG, 8}}},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.label);
		const flush in(r.msg);
		tlv_msg m;
		ASSERT_EQ(gsm0808_msg_parse(&m, in.mem.get(), in.len), 3);
		tlv_msg_report rep;
		EXPECT_EQ(gsm0808_msg_check(&m, &rep), TLV_MSG_VALID);
		EXPECT_EQ(places(rep.misplaced, rep.misplaced_count), r.misplaced);
		// The parse's own order test, by value pointers, comes to the
		// same.
		EXPECT_TRUE(gsm_test::parse_check_agrees(gsm0808_msg_parse, gsm0808_msg_parse_check,
		                                         r.msg));
	}
}

// A parsed message that the parse and check found valid, changed
// afterwards, is checked and encoded on what it now holds, as a message
// built from scratch with the same content: an added slot, a dropped one, a
// repeat, a changed value. Nothing of the first verdict is trusted.
TEST(Gsm0808Msg, CheckSeesChangesAfterTheParse)
{
	const bytes wire = {0x20, 0x04, 0x01, 0x09};
	const flush in(wire);
	const uint8_t op[] = {0x00, 0xf1, 0x10}, cause[] = {0x09};
	// Each change gets the message, then the three octets of OP, then the one octet of CAUSE. The
	// encode column is the octet count or the refusal: without the Cause the type alone remains, 1
	// octet, and a three-octet Cause gives 1 + 2 + 3 = 6. So the encoder refuses neither a missing
	// mandatory element nor a length outside the listing; those are for the check to find.
	const struct {
		const char *label;
		void (*change)(tlv_msg *, const uint8_t *, const uint8_t *);
		int check;
		int encode;
	} rows[] = {
		{"as parsed", [](tlv_msg *, const uint8_t *, const uint8_t *) {}, TLV_MSG_VALID, 4},
		{"a slot the type does not carry",
	         [](tlv_msg *m, const uint8_t *v, const uint8_t *) {
			 m->ies.lv[GSM0808_IE_PS_REGISTERED_OPERATOR] = {3, v};
		 },
	         TLV_MSG_UNEXPECTED_IE, VELK_TLVP_ERR_UNENCODABLE},
		{"the mandatory slot emptied",
	         [](tlv_msg *m, const uint8_t *, const uint8_t *) {
			 // A null pointer is what marks the slot as absent.
			 m->ies.lv[GSM0808_IE_CAUSE] = {0, nullptr};
		 },
	         TLV_MSG_MISSING_IE, 1},
		{"a repeat of the Cause",
	         [](tlv_msg *m, const uint8_t *, const uint8_t *c) {
			 m->repeat[0] = {GSM0808_IE_CAUSE, 1, c, 0};
			 m->repeat_count = 1;
		 },
	         TLV_MSG_REPEATED_IE, VELK_TLVP_ERR_UNENCODABLE},
		{"a longer Cause",
	         [](tlv_msg *m, const uint8_t *v, const uint8_t *) {
			 m->ies.lv[GSM0808_IE_CAUSE] = {3, v};
		 },
	         TLV_MSG_BAD_LENGTH, 6},
		{"the bytes pointed elsewhere",
	         [](tlv_msg *m, const uint8_t *, const uint8_t *) {
			 // Static, because the message keeps pointing at it after the lambda has returned. The
			 // slots still point into the first message, and the expected results show that these
			 // count, not the new data pointer.
			 static const uint8_t other[] = {0x20, 0x04, 0x01, 0x0a, 0x04, 0x01, 0x0b};
			 m->data = other;
			 m->len = sizeof(other);
		 },
	         TLV_MSG_VALID, 4},
		{"the definition of another type",
	         [](tlv_msg *m, const uint8_t *, const uint8_t *) {
			 // The check goes by the definition held in the message, to which a Cause is then
			 // foreign, while the encode still yields the four octets of the CLEAR COMMAND.
			 m->def = gsm0808_msg_def(GSM0808_MT_CLEAR_COMPLETE);
		 },
	         TLV_MSG_UNEXPECTED_IE, 4},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.label);
		tlv_msg m;
		tlv_msg_report rep;
		// Parsed anew for each row, so that one change does not carry over into the next.
		ASSERT_EQ(gsm0808_msg_parse_check(&m, in.mem.get(), in.len, &rep), 1);
		ASSERT_EQ(rep.result, TLV_MSG_VALID);
		r.change(&m, op, cause);
		EXPECT_EQ(gsm0808_msg_check(&m, &rep), r.check);
		EXPECT_EQ(tlv_msg_check(&m, &rep), r.check);
		bytes out;
		EXPECT_EQ(encode(m, &out), r.encode);

		// The same content in a message built to be encoded.
		tlv_msg built = gsm_test::built_like(m);
		tlv_msg_report brep;
		EXPECT_EQ(gsm0808_msg_check(&built, &brep), r.check);
		EXPECT_TRUE(gsm_test::same_report(rep, brep, false));
		bytes bout;
		EXPECT_EQ(encode(built, &bout), r.encode);
		// Compared for refused rows too, where both outputs have to be empty.
		EXPECT_EQ(bout, out);
	}
}

// The BSSAP length octet holds a body of 255 octets, not one more.
TEST(Gsm0808Msg, BssapBodyAtItsBound)
{
	static uint8_t apdu[247];
	const uint8_t cell[] = {0x05, 0x00, 0x01};
	// N is the size of the whole APDU element, with its identifier and two length octets. With 246
	// the body is 1 + 5 + 3 + 246 = 255 octets, and the two header octets make 257. With 247 the
	// body is 256, which one length octet cannot express.
	for (const auto &[n, rc] : {std::pair<uint16_t, int>{246, 257},
	                            std::pair<uint16_t, int>{247, VELK_TLVP_ERR_UNENCODABLE}}) {
		SCOPED_TRACE(n);
		tlv_msg m{};
		m.type = GSM0808_MT_COMPLETE_LAYER_3_INFORMATION;
		m.ies.lv[GSM0808_IE_CELL_IDENTIFIER] = {3, cell};
		m.ies.lv[GSM0808_IE_LAYER_3_INFORMATION] = {1, cell};
		m.ies.lv[GSM0808_IE_APDU] = {static_cast<uint16_t>(n - 3), apdu};
		bytes out;
		ASSERT_EQ(encode(m, &out, true), rc);
		if (rc > 0) {
			EXPECT_EQ(out[0], 0x00);
			EXPECT_EQ(out[1], 0xff);
			EXPECT_EQ(out.size(), 257u);
		}
		// Bare there is no such limit, so both sizes encode, to 255 and 256 octets.
		EXPECT_EQ(encode(m, &out), 1 + 5 + 3 + 3 + n - 3);
	}
}

// A HANDOVER REQUEST built with its target cell as the repeat of the
// serving one checks valid and encodes both in place; with the serving
// cell absent, the target repeat would come back as the serving cell, so
// the encoder refuses it and the check says so.
TEST(Gsm0808Msg, BuiltHandoverRequestTargetAsRepeat)
{
	const uint8_t ct[] = {0x01, 0x08, 0x01}, enc[] = {0x01}, cm2[] = {0x57, 0x19, 0x82};
	const uint8_t serving[] = {0x05, 0x00, 0x01}, target[] = {0x05, 0x00, 0x02};
	tlv_msg m{};
	m.type = GSM0808_MT_HANDOVER_REQUEST;
	m.ies.lv[GSM0808_IE_CHANNEL_TYPE] = {3, ct};
	m.ies.lv[GSM0808_IE_ENCRYPTION_INFORMATION] = {1, enc};
	m.ies.lv[GSM0808_IE_CLASSMARK_INFORMATION_TYPE_2] = {3, cm2};
	// The serving cell goes into the slot and the target cell into the repeat, the same split that
	// a parse produces. The two differ in their last octet.
	m.ies.lv[GSM0808_IE_CELL_IDENTIFIER] = {3, serving};
	m.repeat[0] = {GSM0808_IE_CELL_IDENTIFIER, 3, target, 0};
	m.repeat_count = 1;
	tlv_msg_report rep;
	EXPECT_EQ(gsm0808_msg_check(&m, &rep), TLV_MSG_VALID);
	bytes out;
	const bytes want = {0x10, 0x0b, 0x03, 0x01, 0x08, 0x01, 0x0a, 0x01, 0x01, 0x12, 0x03, 0x57,
	                    0x19, 0x82, 0x05, 0x03, 0x05, 0x00, 0x01, 0x05, 0x03, 0x05, 0x00, 0x02};
	ASSERT_EQ(encode(m, &out), static_cast<int>(want.size()));
	EXPECT_EQ(out, want);
	const flush in(out);
	tlv_msg p;
	ASSERT_EQ(gsm0808_msg_parse_check(&p, in.mem.get(), in.len, &rep), 5);
	EXPECT_EQ(rep.result, TLV_MSG_VALID);
	ASSERT_EQ(p.repeat_count, 1u);
	// Reads the last octet of the target cell, showing that the two cells were not swapped on the
	// way through the encoder and the parse.
	EXPECT_EQ(p.repeat[0].val[2], 0x02);

	// Clears the slot but leaves the repeat in place, so the message now has a second occurrence
	// without a first.
	m.ies.lv[GSM0808_IE_CELL_IDENTIFIER] = {0, nullptr};
	EXPECT_EQ(encode(m, &out), VELK_TLVP_ERR_UNENCODABLE);
	EXPECT_EQ(gsm0808_msg_check(&m, &rep), TLV_MSG_MISSING_IE);
	// The orphaned repeat fills neither listing: the identifier is reported missing twice, once
	// for each cell, and the repeat itself is listed as repeated.
	EXPECT_EQ(bytes(rep.missing, rep.missing + rep.missing_count),
	          (bytes{GSM0808_IE_CELL_IDENTIFIER, GSM0808_IE_CELL_IDENTIFIER}));
	ASSERT_EQ(rep.repeated_count, 1u);
	EXPECT_EQ(rep.repeated[0].iei, GSM0808_IE_CELL_IDENTIFIER);
}

// The definition names the role of a doubled element's listings and of an
// element whose kind the message means.
TEST(Gsm0808Msg, Roles)
{
	// Collects the roles in definition order, one entry for each listing of the identifier, with
	// an empty string where the listing has no role. The comparisons thus also fix how often an
	// element is listed. A type without a definition gives an empty list.
	const auto roles = [](uint8_t type, uint8_t iei) {
		std::vector<std::string> out;
		const tlv_msg_def *d = gsm0808_msg_def(type);
		for (unsigned i = 0; d && i < d->ie_count; i++)
			if (d->ies[i].iei == iei)
				out.push_back(d->ies[i].role ? d->ies[i].role : "");
		return out;
	};
	using v = std::vector<std::string>;
	EXPECT_EQ(roles(GSM0808_MT_HANDOVER_REQUEST, GSM0808_IE_CELL_IDENTIFIER),
	          (v{"serving", "target"}));
	EXPECT_EQ(roles(GSM0808_MT_HANDOVER_REQUEST, GSM0808_IE_SPEECH_VERSION), (v{"used"}));
	EXPECT_EQ(roles(GSM0808_MT_HANDOVER_REQUIRED, GSM0808_IE_CELL_IDENTIFIER_LIST),
	          (v{"preferred"}));
	EXPECT_EQ(roles(GSM0808_MT_ASSIGNMENT_COMPLETE, GSM0808_IE_SPEECH_VERSION), (v{"chosen"}));
	EXPECT_EQ(roles(GSM0808_MT_CONNECTIONLESS_INFORMATION, GSM0808_IE_NETWORK_ELEMENT_IDENTITY),
	          (v{"source", "target"}));
	EXPECT_EQ(roles(GSM0808_MT_UPLINK_REJECT_COMMAND, GSM0808_IE_TALKER_PRIORITY),
	          (v{"current", "rejected"}));
	EXPECT_EQ(roles(GSM0808_MT_CLEAR_COMMAND, GSM0808_IE_CAUSE), (v{""}));

	EXPECT_EQ(roles(GSM0808_MT_ASSIGNMENT_REQUEST, GSM0808_IE_SPEECH_CODEC_LIST),
	          (v{"msc-preferred"}));
	EXPECT_EQ(roles(GSM0808_MT_COMPLETE_LAYER_3_INFORMATION, GSM0808_IE_SPEECH_CODEC_LIST),
	          (v{"bss-supported"}));
	EXPECT_EQ(roles(GSM0808_MT_INTERNAL_HANDOVER_REQUIRED, GSM0808_IE_CELL_IDENTIFIER),
	          (v{"target"}));
}

TEST(Gsm0808Msg, NullArguments)
{
	// A complete message in itself, a type that parses without elements, so a refusal can only
	// come from the argument under test.
	const uint8_t b[] = {0x21};
	tlv_msg m{};
	tlv_msg_report rep;
	msgb_ptr buf(msgb_alloc(16, "null"));
	EXPECT_EQ(gsm0808_msg_parse(nullptr, b, 1), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(gsm0808_msg_parse(&m, nullptr, 1), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(gsm0808_bssap_parse(nullptr, b, 1), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(gsm0808_bssap_parse(&m, nullptr, 1), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(gsm0808_msg_encode(nullptr, &m), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(gsm0808_msg_encode(buf.get(), nullptr), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(gsm0808_bssap_encode(nullptr, &m), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(gsm0808_bssap_encode(buf.get(), nullptr), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(tlv_msg_check(nullptr, &rep), VELK_TLVP_ERR_INVALID_ARG);
	// The message has no definition, which by itself would give the unknown-type result, so this
	// also shows that the null report is noticed first.
	EXPECT_EQ(tlv_msg_check(&m, nullptr), VELK_TLVP_ERR_INVALID_ARG);
	const tlv_def *def = gsm0808_att_tlvdef();
	const tlv_msg_def *d = gsm0808_msg_def(0x21);
	EXPECT_EQ(tlv_msg_parse_run(nullptr, def, d, 0x21, b, 1, 1), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(tlv_msg_parse_run(&m, nullptr, d, 0x21, b, 1, 1), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(tlv_msg_parse_run(&m, def, d, 0x21, nullptr, 1, 1), VELK_TLVP_ERR_INVALID_ARG);
	// Not a null pointer but an impossible offset: the elements would start at 2 in a message of
	// one octet.
	EXPECT_EQ(tlv_msg_parse_run(&m, def, d, 0x21, b, 1, 2), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(tlv_msg_encode_run(nullptr, def, d, &m), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(tlv_msg_encode_run(buf.get(), nullptr, d, &m), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(tlv_msg_encode_run(buf.get(), def, nullptr, &m), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(tlv_msg_encode_run(buf.get(), def, d, nullptr), VELK_TLVP_ERR_INVALID_ARG);
	// None of the refused encodes may have added anything to the one real buffer they shared.
	EXPECT_EQ(msgb_length(buf.get()), 0u);
}

} // namespace
