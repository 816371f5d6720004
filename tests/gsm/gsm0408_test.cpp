// SPDX-License-Identifier: Apache-2.0
// DTAP: names and definitions from the rows, the header rules, positional
// elements at their places, per-message element tables, every message
// built, encoded, parsed and checked, the BSSAP DTAP header, and the
// message inside a Layer 3 Information element.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/msg.h"
#include "core/msgb.h"
#include "gsm/gsm0408.h"
#include "gsm/gsm0808.h"
#include "tests/codec/codec_test_util.h"
#include "tests/gsm/msg_test_util.h"

namespace {

using codec_test::bytes;
using codec_test::flush;
using gsm_test::cat;
using gsm_test::encode_into;

// A LOCATION UPDATING REQUEST: normal updating with CKSN 7, LAI 262-02
// LAC 0x0001, classmark 1, IMSI 262020000000001, classmark 2 for UMTS.
const bytes lur = {0x05, 0x08, 0x70, 0x62, 0xf2, 0x20, 0x00, 0x01, 0x33, 0x08, 0x29, 0x26,
                   0x20, 0x00, 0x00, 0x00, 0x00, 0x10, 0x33, 0x03, 0x57, 0x58, 0xa6};

// The slot of the element of identity IDENT in M's definition.
tlv_p_entry *slot_of(tlv_msg *m, uint16_t ident)
{
	return &m->ies.lv[gsm0408_find(m, ident) - m->ies.lv];
}

std::unique_ptr<tlv_msg> parsed(const bytes &b, int *rc)
{
	auto m = std::make_unique<tlv_msg>();
	*rc = gsm0408_msg_parse(m.get(), b.data(), b.size());
	return m;
}

TEST(Gsm0408, NamesAndDefinitions)
{
	const struct {
		uint8_t pd, type;
		const char *name;
		unsigned ies;
	} cases[] = {
		{GSM0408_PD_MM, GSM0408_MM_LOCATION_UPDATING_REQUEST, "LOCATION UPDATING REQUEST",
	         10},
		{GSM0408_PD_MM, GSM0408_MM_CM_SERVICE_ACCEPT, "CM SERVICE ACCEPT", 0},
		{GSM0408_PD_CC, GSM0408_CC_SETUP, "SETUP", 33},
		{GSM0408_PD_CC, GSM0408_CC_STATUS, "STATUS", 3},
		{GSM0408_PD_RR, GSM0408_RR_PAGING_RESPONSE, "PAGING RESPONSE", 4},
		{GSM0408_PD_RR, GSM0408_RR_IMMEDIATE_ASSIGNMENT, "IMMEDIATE ASSIGNMENT", 8},
		{GSM0408_PD_SMS, GSM0408_SMS_CP_DATA, "CP-DATA", 1},
	};
	for (const auto &c : cases) {
		const tlv_msg_def *d = gsm0408_msg_def(c.pd, c.type);
		ASSERT_NE(d, nullptr) << c.name;
		EXPECT_STREQ(gsm0408_msg_name(c.pd, c.type), c.name);
		EXPECT_EQ(d->ie_count, c.ies) << c.name;
		EXPECT_NE(d->ie_table, nullptr) << c.name;
	}
	// The same type octet in another protocol, a type not defined, a
	// protocol without definitions.
	EXPECT_STREQ(gsm0408_msg_name(GSM0408_PD_CC, 0x08), "CALL CONFIRMED");
	EXPECT_STREQ(gsm0408_msg_name(GSM0408_PD_MM, 0x3f), "unknown message");
	EXPECT_STREQ(gsm0408_msg_name(0x8, 0x01), "unknown message");
	EXPECT_STREQ(gsm0408_msg_name(0x35, 0x01), "unknown message");
	EXPECT_EQ(gsm0408_att_tlvdef(0x8), nullptr);
	EXPECT_NE(gsm0408_att_tlvdef(GSM0408_PD_MM), nullptr);

	EXPECT_STREQ(gsm0408_ei_name(GSM0408_EI_MOBILE_IDENTITY), "Mobile Identity");
	EXPECT_STREQ(gsm0408_ei_name(0), "unknown element");
	EXPECT_STREQ(gsm0408_ei_name(GSM0408_EI_COUNT), "unknown element");
	// An IEI names different elements in different messages; a slot names
	// the positional element filed there.
	EXPECT_STREQ(gsm0408_ie_name(GSM0408_PD_MM, GSM0408_MM_LOCATION_UPDATING_REQUEST, 0x0c),
	             "MS Network Feature Support");
	EXPECT_STREQ(gsm0408_ie_name(GSM0408_PD_MM, GSM0408_MM_CM_SERVICE_REQUEST, 0x0c),
	             "Additional Update Parameters");
	const tlv_msg_def *d = gsm0408_msg_def(GSM0408_PD_MM, GSM0408_MM_LOCATION_UPDATING_REQUEST);
	EXPECT_STREQ(gsm0408_ie_name(GSM0408_PD_MM, d->type, d->ies[2].iei),
	             "Location Area Identification");
	EXPECT_STREQ(gsm0408_ie_name(GSM0408_PD_RR, GSM0408_RR_CIPHERING_MODE_COMPLETE, 0x17),
	             "Mobile Identity");
	EXPECT_STREQ(gsm0408_ie_name(GSM0408_PD_RR, GSM0408_RR_HANDOVER_COMMAND, 0x17),
	             "Channel Mode");
	EXPECT_STREQ(gsm0408_ie_name(0x8, 0x01, 0x17), "unknown element");
}

TEST(Gsm0408, LocationUpdatingRequestElementsInPlace)
{
	const flush in(lur);
	tlv_msg m;
	ASSERT_EQ(gsm0408_msg_parse(&m, in.data(), lur.size()), 6);
	EXPECT_EQ(m.type, GSM0408_MM_LOCATION_UPDATING_REQUEST);
	EXPECT_EQ(m.ies_offset, 2u);
	EXPECT_EQ(m.run_offset, 18u);
	const struct {
		uint16_t ident;
		size_t offset, len;
	} want[] = {
		{GSM0408_EI_LOCATION_UPDATING_TYPE, 2, 1},
		{GSM0408_EI_CIPHERING_KEY_SEQUENCE_NUMBER, 2, 1},
		{GSM0408_EI_LOCATION_AREA_IDENTIFICATION, 3, 5},
		{GSM0408_EI_MOBILE_STATION_CLASSMARK_1, 8, 1},
		{GSM0408_EI_MOBILE_IDENTITY, 10, 8},
		{GSM0408_EI_MOBILE_STATION_CLASSMARK_2, 20, 3}, // for UMTS
	};
	for (const auto &w : want) {
		const tlv_p_entry *e = gsm0408_find(&m, w.ident);
		ASSERT_NE(e, nullptr) << gsm0408_ei_name(w.ident);
		ASSERT_NE(e->val, nullptr) << gsm0408_ei_name(w.ident);
		EXPECT_EQ(static_cast<size_t>(e->val - in.data()), w.offset)
			<< gsm0408_ei_name(w.ident);
		EXPECT_EQ(e->len, w.len) << gsm0408_ei_name(w.ident);
	}
	// The two halves of octet 2.
	EXPECT_EQ(gsm0408_find(&m, GSM0408_EI_LOCATION_UPDATING_TYPE)->val[0] & 0x0f, 0);
	EXPECT_EQ(gsm0408_find(&m, GSM0408_EI_CIPHERING_KEY_SEQUENCE_NUMBER)->val[0] >> 4, 7);
	EXPECT_EQ(gsm0408_find(&m, GSM0408_EI_DEVICE_PROPERTIES)->val, nullptr);
	EXPECT_EQ(gsm0408_find(&m, GSM0408_EI_CAUSE), nullptr);
	tlv_msg_report rep;
	EXPECT_EQ(tlv_msg_check(&m, &rep), TLV_MSG_VALID);

	const gsm0408_hdr h{GSM0408_PD_MM, 0, 0, 0, 0, 0};
	bytes out;
	ASSERT_EQ(encode_into([&](msgb *b) { return gsm0408_msg_encode(b, &h, &m); }, &out),
	          static_cast<int>(lur.size()));
	EXPECT_EQ(out, lur);
	EXPECT_TRUE(gsm_test::every_cut_stays_inside(gsm0408_msg_parse, lur));
}

TEST(Gsm0408, HeaderRules)
{
	const struct {
		const char *label;
		bytes msg;
		int rc; // of gsm0408_hdr_read
		gsm0408_hdr h;
	} cases[] = {
		{"MM, N(SD) 1 in the type octet", {0x05, 0x61}, 2, {5, 0, 0, 1, 0x21, 2}},
		{"MM, skip indicator kept", {0x35, 0x21}, 2, {5, 3, 0, 0, 0x21, 2}},
		{"CC, TI flag and value 2, N(SD) 2", {0xa3, 0x85}, 2, {3, 0xa, 0, 2, 0x05, 2}},
		{"CC, TI value 7: the extension octet",
	         {0x73, 0x85, 0x05},
	         3,
	         {3, 7, 5, 0, 0x05, 3}},
		{"RR, every bit of the type octet", {0x06, 0xbf}, 2, {6, 0, 0, 0, 0xbf, 2}},
		{"SMS CP, TI 8", {0x89, 0x04}, 2, {9, 8, 0, 0, 0x04, 2}},
		{"MM, value 7 is no TI", {0x75, 0x21}, 2, {5, 7, 0, 0, 0x21, 2}},
		{"empty", {}, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, {}},
		{"type cut", {0x05}, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, {}},
		{"extension cut", {0x73}, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, {}},
		{"type behind the extension cut",
	         {0x73, 0x85},
	         VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	         {}},
		{"extension without bit 8", {0x73, 0x05, 0x05}, VELK_TLVP_ERR_BAD_HEADER, {}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.label);
		gsm0408_hdr h{0xee, 0xee, 0xee, 0xee, 0xee, 0xee};
		ASSERT_EQ(gsm0408_hdr_read(&h, c.msg.data(), c.msg.size()), c.rc);
		if (c.rc < 0) {
			EXPECT_EQ(h.pd, 0xee); // untouched
			continue;
		}
		EXPECT_EQ(h.pd, c.h.pd);
		EXPECT_EQ(h.ti, c.h.ti);
		EXPECT_EQ(h.ti_ext, c.h.ti_ext);
		EXPECT_EQ(h.nsd, c.h.nsd);
		EXPECT_EQ(h.type, c.h.type);
		EXPECT_EQ(h.len, c.h.len);
		// Written back from the fields, for a defined message.
		tlv_msg m{};
		m.type = h.type;
		if (!gsm0408_msg_def(h.pd, h.type))
			continue;
		bytes out;
		EXPECT_EQ(encode_into([&](msgb *b) { return gsm0408_msg_encode(b, &h, &m); }, &out),
		          c.rc);
		EXPECT_EQ(out, c.msg);
	}
	EXPECT_EQ(gsm0408_hdr_read(nullptr, lur.data(), lur.size()), VELK_TLVP_ERR_INVALID_ARG);

	// Header fields out of range append nothing.
	tlv_msg m{};
	m.type = GSM0408_MM_CM_SERVICE_ACCEPT;
	const gsm0408_hdr bad[] = {
		{GSM0408_PD_MM, 16, 0, 0, 0, 0},
		{GSM0408_PD_MM, 0, 0, 4, 0, 0},
		{GSM0408_PD_RR, 0, 0, 1, 0, 0},
		{GSM0408_PD_CC, 7, 128, 0, 0, 0},
	};
	for (const gsm0408_hdr &h : bad) {
		bytes out;
		m.type = h.pd == GSM0408_PD_RR ? GSM0408_RR_RR_STATUS : 0x0f;
		EXPECT_EQ(encode_into([&](msgb *b) { return gsm0408_msg_encode(b, &h, &m); }, &out),
		          VELK_TLVP_ERR_INVALID_ARG);
		EXPECT_TRUE(out.empty());
	}
	const gsm0408_hdr mm{GSM0408_PD_MM, 0, 0, 0, 0, 0};
	m.type = 0x3f;
	bytes out;
	EXPECT_EQ(encode_into([&](msgb *b) { return gsm0408_msg_encode(b, &mm, &m); }, &out),
	          VELK_TLVP_ERR_UNKNOWN_MSG);
}

TEST(Gsm0408, ParseFaultsAndUnknownMessages)
{
	const struct {
		const char *label;
		bytes msg;
		int rc;
		size_t err_offset;
	} cases[] = {
		{"empty", {}, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0},
		{"type cut", {0x05}, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 1},
		{"LAI cut", {0x05, 0x08, 0x70, 0x62, 0xf2}, VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER, 3},
		{"Mobile Identity cut", cat(bytes(lur.begin(), lur.begin() + 9), {0x08, 0x29}),
	         VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER, 9},
		{"no positional element at all", {0x05, 0x08}, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 2},
		{"a tag the message's table does not read",
	         cat(bytes(lur.begin(), lur.begin() + 18), {0x99}), VELK_TLVP_ERR_UNKNOWN_TAG, 18},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.label);
		const flush in(c.msg);
		tlv_msg m;
		EXPECT_EQ(gsm0408_msg_parse(&m, in.data(), c.msg.size()), c.rc);
		EXPECT_EQ(m.err_offset, c.err_offset);
		EXPECT_TRUE(gsm_test::parse_check_agrees(gsm0408_msg_parse, gsm0408_msg_parse_check,
		                                         c.msg));
	}
	// Messages without a definition: the header is read, nothing else.
	for (const bytes &b : {bytes{0x08, 0x01, 0x02, 0x03}, bytes{0x05, 0x3f, 0x99}}) {
		EXPECT_TRUE(gsm_test::parse_check_agrees(gsm0408_msg_parse, gsm0408_msg_parse_check,
		                                         b));
		tlv_msg m;
		EXPECT_EQ(gsm0408_msg_parse(&m, b.data(), b.size()), 0);
		EXPECT_EQ(m.def, nullptr);
		EXPECT_EQ(m.len, b.size());
		tlv_msg_report rep;
		EXPECT_EQ(tlv_msg_check(&m, &rep), TLV_MSG_UNKNOWN_TYPE);
		tlv_msg_cursor cur;
		tlv_element el;
		ASSERT_EQ(tlv_msg_cursor_init(&cur, &m), 0);
		EXPECT_EQ(tlv_msg_next(&cur, &el), 0);
	}
	tlv_msg m;
	EXPECT_EQ(gsm0408_msg_parse(nullptr, lur.data(), lur.size()), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(gsm0408_msg_parse(&m, nullptr, 3), VELK_TLVP_ERR_INVALID_ARG);
	// Without a report to fill, the parse-and-check functions touch nothing.
	std::memset(&m, 0x5a, sizeof(m));
	EXPECT_EQ(gsm0408_msg_parse_check(&m, lur.data(), lur.size(), nullptr),
	          VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(gsm0408_bssap_parse_check(&m, lur.data(), lur.size(), nullptr),
	          VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(m.type, 0x5a);
	EXPECT_EQ(m.ie_count, 0x5a5a5a5a);
}

// A LOCATION UPDATING REQUEST that the parse and check found valid, changed
// afterwards, is checked and encoded as a message built with the same
// content: positional and tagged slots added, emptied or resized, a repeat.
TEST(Gsm0408, ChangedAfterItsCheck)
{
	const flush in(lur);
	static const uint8_t v[8] = {0x29, 0x26, 0x20, 0x00, 0x00, 0x00, 0x00, 0x10};
	const struct {
		const char *label;
		void (*change)(tlv_msg *);
		int check;
		int encode; // bytes, or the error
	} rows[] = {
		{"as parsed", [](tlv_msg *) {}, TLV_MSG_VALID, 23},
		{"a slot the message does not list",
	         [](tlv_msg *m) {
			 m->ies.lv[0x99] = {1, v};
		 },
	         TLV_MSG_UNEXPECTED_IE, VELK_TLVP_ERR_UNENCODABLE},
		{"the Mobile Identity emptied",
	         [](tlv_msg *m) {
			 *slot_of(m, GSM0408_EI_MOBILE_IDENTITY) = {0, nullptr};
		 },
	         TLV_MSG_MISSING_IE, VELK_TLVP_ERR_UNENCODABLE},
		{"the Mobile Identity shortened",
	         [](tlv_msg *m) {
			 *slot_of(m, GSM0408_EI_MOBILE_IDENTITY) = {5, v};
		 },
	         TLV_MSG_VALID, 20},
		{"the LAI a byte short",
	         [](tlv_msg *m) { slot_of(m, GSM0408_EI_LOCATION_AREA_IDENTIFICATION)->len = 4; },
	         TLV_MSG_BAD_LENGTH, VELK_TLVP_ERR_UNENCODABLE},
		{"the CKSN half octet given two octets",
	         [](tlv_msg *m) {
			 *slot_of(m, GSM0408_EI_CIPHERING_KEY_SEQUENCE_NUMBER) = {2, v};
		 },
	         TLV_MSG_BAD_LENGTH, VELK_TLVP_ERR_UNENCODABLE},
		{"the optional classmark 2 dropped",
	         [](tlv_msg *m) {
			 *slot_of(m, GSM0408_EI_MOBILE_STATION_CLASSMARK_2) = {0, nullptr};
		 },
	         TLV_MSG_VALID, 18},
		{"a repeat of the classmark 2",
	         [](tlv_msg *m) {
			 const auto tag = static_cast<uint8_t>(
				 slot_of(m, GSM0408_EI_MOBILE_STATION_CLASSMARK_2) - m->ies.lv);
			 m->repeat[0] = {tag, 3, v, 0};
			 m->repeat_count = 1;
		 },
	         TLV_MSG_REPEATED_IE, VELK_TLVP_ERR_UNENCODABLE},
	};
	const gsm0408_hdr h{GSM0408_PD_MM, 0, 0, 0, 0, 0};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.label);
		tlv_msg m;
		tlv_msg_report rep;
		ASSERT_EQ(gsm0408_msg_parse_check(&m, in.data(), lur.size(), &rep), 6);
		ASSERT_EQ(rep.result, TLV_MSG_VALID);
		r.change(&m);
		EXPECT_EQ(tlv_msg_check(&m, &rep), r.check);
		bytes out;
		EXPECT_EQ(encode_into([&](msgb *b) { return gsm0408_msg_encode(b, &h, &m); }, &out),
		          r.encode);

		tlv_msg built = gsm_test::built_like(m);
		tlv_msg_report brep;
		EXPECT_EQ(tlv_msg_check(&built, &brep), r.check);
		EXPECT_TRUE(gsm_test::same_report(rep, brep, false));
		bytes bout;
		EXPECT_EQ(encode_into([&](msgb *b) { return gsm0408_msg_encode(b, &h, &built); },
		                      &bout),
		          r.encode);
		EXPECT_EQ(bout, out);
	}
}

TEST(Gsm0408, ValuesOfAWrongLength)
{
	// CM SERVICE REQUEST: a classmark 2 of two octets (three are its
	// length) and a Mobile Identity of ten (nine at most), each reported
	// with its place; then a Progress Indicator of one octet in PROGRESS.
	const bytes csr = {0x05, 0x24, 0x11, 0x02, 0x57, 0x58, 0x0a, 0x29, 0x26,
	                   0x20, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00};
	int rc;
	auto m = parsed(csr, &rc);
	ASSERT_EQ(rc, 4);
	tlv_msg_report rep;
	EXPECT_EQ(tlv_msg_check(m.get(), &rep), TLV_MSG_BAD_LENGTH);
	ASSERT_EQ(rep.bad_length_count, 2u);
	const tlv_msg_def *d = m->def;
	EXPECT_EQ(rep.bad_length[0].iei, d->ies[2].iei);
	EXPECT_EQ(rep.bad_length[0].len, 2);
	EXPECT_EQ(rep.bad_length[0].offset, 3u);
	EXPECT_EQ(rep.bad_length[1].iei, d->ies[3].iei);
	EXPECT_EQ(rep.bad_length[1].len, 10);
	EXPECT_EQ(rep.bad_length[1].offset, 6u);
	EXPECT_TRUE(gsm_test::parse_check_agrees(gsm0408_msg_parse, gsm0408_msg_parse_check, csr));

	const bytes progress = {0x03, 0x03, 0x01, 0x88};
	m = parsed(progress, &rc);
	ASSERT_EQ(rc, 1);
	EXPECT_EQ(tlv_msg_check(m.get(), &rep), TLV_MSG_BAD_LENGTH);
	ASSERT_EQ(rep.bad_length_count, 1u);
	EXPECT_EQ(rep.bad_length[0].offset, 2u);
}

TEST(Gsm0408, PerMessageTables)
{
	// 0x8- is Priority Level in SETUP, 0x08 is Cause in RELEASE: the same
	// protocol reads the two with different tables.
	const bytes setup = {0x03, 0x05, 0x04, 0x01, 0xa0, 0x82, 0x5e, 0x02, 0x81, 0x21};
	const bytes release = {0x83, 0x2d, 0x08, 0x02, 0xe0, 0x90};
	int rc;
	auto s = parsed(setup, &rc);
	ASSERT_EQ(rc, 3);
	ASSERT_NE(gsm0408_find(s.get(), GSM0408_EI_PRIORITY_LEVEL)->val, nullptr);
	EXPECT_EQ(gsm0408_find(s.get(), GSM0408_EI_PRIORITY_LEVEL)->val[0] & 0x0f, 2);
	tlv_msg_report rep;
	EXPECT_EQ(tlv_msg_check(s.get(), &rep), TLV_MSG_VALID);
	auto r = parsed(release, &rc);
	ASSERT_EQ(rc, 1);
	EXPECT_EQ(gsm0408_find(r.get(), GSM0408_EI_CAUSE)->len, 2);
	EXPECT_NE(s->ie_table, r->ie_table);

	// CALL PROCEEDING carries two Bearer Capabilities: the second is a
	// repeat, and a third is one more than the type carries.
	const bytes cp = {0x83, 0x02, 0x04, 0x01, 0xa0, 0x04, 0x01, 0xa1, 0x04, 0x01, 0xa2};
	auto c = parsed(cp, &rc);
	ASSERT_EQ(rc, 3);
	EXPECT_EQ(c->repeat_count, 2u);
	ASSERT_EQ(tlv_msg_check(c.get(), &rep), TLV_MSG_REPEATED_IE);
	ASSERT_EQ(rep.unexpected_count, 1u);
	ASSERT_EQ(rep.repeated_count, 1u);
	EXPECT_EQ(rep.repeated[0].offset, 8u);
	EXPECT_EQ(rep.unexpected[0].offset, 8u);
}

// SETUP carries a Repeat Indicator before each of its three pairs (Bearer
// Capability, Low and High Layer Compatibility): all three are listed, a
// fourth is one more than the type carries. The k-th Repeat Indicator on
// the wire fills the k-th listing, so one before a later pair without the
// Bearer Capability pair is taken for an earlier listing: out of order.
TEST(Gsm0408, SetupRepeatIndicators)
{
	const bytes bc = {0xd1, 0x04, 0x01, 0xa0, 0x04, 0x01, 0xa1};
	const bytes llc = {0xd3, 0x7c, 0x01, 0x88, 0x7c, 0x01, 0x89};
	const bytes hlc = {0xd2, 0x7d, 0x02, 0x91, 0x81, 0x7d, 0x02, 0x91, 0x82};
	const bytes head = {0x03, 0x05};
	const struct {
		const char *label;
		bytes msg;
		int elements;
		unsigned repeats;
		int result;
		unsigned repeated;  // offset of the one repeated element, 0 for none
		unsigned misplaced; // entries
		bool same_bytes;    // encodes back to MSG
	} rows[] = {
		{"all three pairs", cat(cat(cat(head, bc), llc), hlc), 9, 5, TLV_MSG_VALID, 0, 0,
	         true},
		{"the Bearer Capability pair alone", cat(head, bc), 3, 1, TLV_MSG_VALID, 0, 0,
	         true},
		{"the Low and High Layer pairs", cat(cat(head, llc), hlc), 6, 3, TLV_MSG_VALID, 0,
	         1, false},
		{"a fourth Repeat Indicator", cat(cat(cat(cat(head, bc), llc), hlc), {0xd1}), 10, 6,
	         TLV_MSG_REPEATED_IE, 25, 0, false},
	};
	const gsm0408_hdr h{GSM0408_PD_CC, 0, 0, 0, 0, 0};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.label);
		const flush in(r.msg);
		tlv_msg m;
		tlv_msg_report rep;
		ASSERT_EQ(gsm0408_msg_parse_check(&m, in.data(), r.msg.size(), &rep), r.elements);
		EXPECT_EQ(m.repeat_count, r.repeats);
		EXPECT_EQ(rep.result, r.result);
		EXPECT_EQ(rep.misplaced_count, r.misplaced);
		ASSERT_EQ(rep.repeated_count, r.repeated ? 1u : 0u);
		if (r.repeated) {
			EXPECT_EQ(rep.repeated[0].offset, r.repeated);
			EXPECT_EQ(rep.unexpected_count, 1u);
		}
		EXPECT_TRUE(gsm_test::parse_check_agrees(gsm0408_msg_parse, gsm0408_msg_parse_check,
		                                         r.msg));

		// Encoded from the parse, and from the same slots and repeats in
		// a message built by hand, which is checked on them with the same
		// result.
		tlv_msg built = gsm_test::built_like(m);
		tlv_msg_report brep;
		EXPECT_EQ(tlv_msg_check(&built, &brep), r.result);
		// Without wire order nothing is out of order, though the slots'
		// tags (Bearer Capability 0x04, Repeat Indicator 0x0d) run against
		// the definition's.
		EXPECT_EQ(brep.misplaced_count, 0u);
		bytes out, bout;
		const int n =
			encode_into([&](msgb *b) { return gsm0408_msg_encode(b, &h, &m); }, &out);
		EXPECT_EQ(encode_into([&](msgb *b) { return gsm0408_msg_encode(b, &h, &built); },
		                      &bout),
		          n);
		EXPECT_EQ(bout, out);
		if (r.result != TLV_MSG_VALID) {
			// A repeat no listing takes would be lost.
			EXPECT_EQ(n, VELK_TLVP_ERR_UNENCODABLE);
			continue;
		}
		ASSERT_EQ(n, static_cast<int>(r.msg.size()));
		EXPECT_EQ(out == r.msg, r.same_bytes);
		// Written in the definition's order, the message reads back the
		// same and conforms.
		const flush again(out);
		tlv_msg p;
		ASSERT_EQ(gsm0408_msg_parse_check(&p, again.data(), out.size(), &rep), r.elements);
		EXPECT_EQ(rep.result, TLV_MSG_VALID);
		EXPECT_EQ(rep.misplaced_count, 0u);
	}
}

TEST(Gsm0408, RestOctets)
{
	// IMMEDIATE ASSIGNMENT: page mode and dedicated mode, channel
	// description, request reference, timing advance, an empty mobile
	// allocation, then the rest octets.
	const bytes head = {0x06, 0x3f, 0x00, 0x52, 0x0b, 0x9d, 0x23, 0x45, 0x67, 0x01, 0x00};
	const bytes rest = {0x2b, 0x2b, 0x2b};
	int rc;
	const bytes whole = cat(head, rest);
	auto m = parsed(whole, &rc);
	ASSERT_EQ(rc, 7);
	const tlv_p_entry *e = gsm0408_find(m.get(), GSM0408_EI_IA_REST_OCTETS);
	ASSERT_NE(e->val, nullptr);
	EXPECT_EQ(e->len, 3);
	tlv_msg_report rep;
	EXPECT_EQ(tlv_msg_check(m.get(), &rep), TLV_MSG_VALID);
	const gsm0408_hdr h{GSM0408_PD_RR, 0, 0, 0, 0, 0};
	bytes out;
	ASSERT_EQ(encode_into([&](msgb *b) { return gsm0408_msg_encode(b, &h, m.get()); }, &out),
	          14);
	EXPECT_EQ(out, whole);
	// With a Starting Time before them, and without any.
	const bytes timed = cat(cat(head, {0x7c, 0x12, 0x34}), rest);
	m = parsed(timed, &rc);
	EXPECT_EQ(rc, 8);
	m = parsed(head, &rc);
	EXPECT_EQ(rc, 6);
	EXPECT_EQ(gsm0408_find(m.get(), GSM0408_EI_IA_REST_OCTETS)->val, nullptr);
	EXPECT_EQ(tlv_msg_check(m.get(), &rep), TLV_MSG_VALID);
}

// A value for listing I of D of the length its layout takes, within the
// lengths the listing allows.
bytes value_for(const tlv_msg_def &d, unsigned i)
{
	const tlv_msg_ie &ie = d.ies[i];
	const uint8_t b = static_cast<uint8_t>(0x11 * (i % 15 + 1));
	// Two octets, or what the listing's lengths allow.
	const size_t n = ie.max_len && ie.max_len < 2 ? ie.max_len
	                 : ie.min_len > 2             ? ie.min_len
	                                              : 2;
	switch (ie.kind) {
	case TLV_TYPE_V:
		if (ie.len)
			return bytes(ie.len, b);
		{
			// The rest octets open with an octet no table defines.
			bytes rest(n, b);
			rest[0] = 0x2b;
			return rest;
		}
	case TLV_TYPE_V_LO:
	case TLV_TYPE_V_HI:
		return {b};
	case TLV_TYPE_LV:
	case TLV_TYPE_LV_E:
		return bytes(n, b);
	default:
		break;
	}
	const tlv_def_entry &e = d.ie_table->entry[ie.iei];
	switch (e.type) {
	case TLV_TYPE_T:
		return {};
	case TLV_TYPE_TV:
	case TLV_TYPE_SINGLE_TV:
		return {b};
	case TLV_TYPE_FIXED:
		return bytes(e.fixed_len, b);
	default:
		return bytes(n, b);
	}
}

// Every message with its mandatory elements, with each optional one, and
// with all: encoded, parsed back to the same bytes, checked.
TEST(Gsm0408, EveryMessageRoundTrips)
{
	unsigned messages = 0;
	for (uint8_t pd : {GSM0408_PD_MM, GSM0408_PD_CC, GSM0408_PD_RR, GSM0408_PD_SMS}) {
		for (unsigned t = 0; t < 256; t++) {
			const tlv_msg_def *d = gsm0408_msg_def(pd, static_cast<uint8_t>(t));
			if (!d)
				continue;
			messages++;
			std::vector<std::vector<bool>> sets;
			std::vector<bool> mandatory(d->ie_count);
			for (unsigned i = 0; i < d->ie_count; i++)
				mandatory[i] = d->ies[i].presence == TLV_PRES_M;
			sets.push_back(mandatory);
			for (unsigned i = 0; i < d->ie_count; i++) {
				if (mandatory[i])
					continue;
				std::vector<bool> one = mandatory;
				one[i] = true;
				sets.push_back(one);
			}
			sets.emplace_back(d->ie_count, true);
			for (const auto &set : sets) {
				SCOPED_TRACE(std::string(d->name));
				std::vector<bytes> values(d->ie_count);
				auto m = std::make_unique<tlv_msg>();
				m->type = d->type;
				unsigned count = 0;
				for (unsigned i = 0; i < d->ie_count; i++) {
					if (!set[i])
						continue;
					values[i] = value_for(*d, i);
					const uint8_t *val =
						values[i].empty() ? &d->type : values[i].data();
					const auto len = static_cast<uint16_t>(values[i].size());
					tlv_p_entry &slot = m->ies.lv[d->ies[i].iei];
					if (!slot.val)
						slot = {len, val};
					else
						m->repeat[m->repeat_count++] = {d->ies[i].iei, len,
						                                val, 0};
					count++;
				}
				const gsm0408_hdr h{pd, 0, 0, 0, 0, 0};
				bytes out;
				ASSERT_GT(encode_into(
						  [&](msgb *b) {
							  return gsm0408_msg_encode(b, &h, m.get());
						  },
						  &out),
				          0);
				const flush in(out);
				tlv_msg p;
				ASSERT_EQ(gsm0408_msg_parse(&p, in.data(), out.size()),
				          static_cast<int>(count));
				tlv_msg_report rep;
				EXPECT_EQ(tlv_msg_check(&p, &rep), TLV_MSG_VALID);
				bytes again;
				EXPECT_EQ(encode_into(
						  [&](msgb *b) {
							  return gsm0408_msg_encode(b, &h, &p);
						  },
						  &again),
				          static_cast<int>(out.size()));
				EXPECT_EQ(again, out);
				// The message cursor walks exactly the elements parsed.
				tlv_msg_cursor cur;
				tlv_element el;
				ASSERT_EQ(tlv_msg_cursor_init(&cur, &p), 0);
				unsigned walked = 0;
				while (tlv_msg_next(&cur, &el) == 1)
					walked++;
				EXPECT_EQ(walked, count);
			}
		}
	}
	EXPECT_EQ(messages, 22u + 35u + 32u + 3u); // MM, CC, RR, SMS
}

TEST(Gsm0408, BssapDtap)
{
	const bytes framed = cat({0x01, 0x80, static_cast<uint8_t>(lur.size())}, lur);
	const flush in(framed);
	EXPECT_TRUE(gsm_test::parse_check_agrees(gsm0408_bssap_parse, gsm0408_bssap_parse_check,
	                                         framed));
	tlv_msg m;
	ASSERT_EQ(gsm0408_bssap_parse(&m, in.data(), framed.size()), 6);
	EXPECT_EQ(m.data, in.data());
	EXPECT_EQ(m.ies_offset, 5u);
	tlv_msg_report rep;
	EXPECT_EQ(tlv_msg_check(&m, &rep), TLV_MSG_VALID);
	const gsm0408_hdr h{GSM0408_PD_MM, 0, 0, 0, 0, 0};
	bytes out;
	ASSERT_EQ(encode_into([&](msgb *b) { return gsm0408_bssap_encode(b, 0x80, &h, &m); }, &out),
	          static_cast<int>(framed.size()));
	EXPECT_EQ(out, framed);

	const struct {
		const char *label;
		bytes msg;
		int rc;
		size_t err_offset;
	} faults[] = {
		{"empty", {}, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0},
		{"BSSMAP discriminator", {0x00, 0x02, 0x05, 0x08}, VELK_TLVP_ERR_BAD_HEADER, 0},
		{"cut in the header", {0x01, 0x80}, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 2},
		{"length too long", {0x01, 0x80, 0x03, 0x05, 0x21}, VELK_TLVP_ERR_BAD_HEADER, 2},
		{"no DTAP behind it", {0x01, 0x80, 0x00}, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 3},
	};
	for (const auto &f : faults) {
		SCOPED_TRACE(f.label);
		const flush fin(f.msg);
		EXPECT_EQ(gsm0408_bssap_parse(&m, fin.data(), f.msg.size()), f.rc);
		EXPECT_EQ(m.err_offset, f.err_offset);
		EXPECT_TRUE(gsm_test::parse_check_agrees(gsm0408_bssap_parse,
		                                         gsm0408_bssap_parse_check, f.msg));
	}
	// The BSSMAP parse refuses DTAP, as before.
	EXPECT_EQ(gsm0808_bssap_parse(&m, in.data(), framed.size()), VELK_TLVP_ERR_BAD_HEADER);
}

TEST(Gsm0408, Layer3InformationInOneCall)
{
	// COMPLETE LAYER 3 INFORMATION: Cell Identifier, then the LOCATION
	// UPDATING REQUEST in Layer 3 Information.
	const bytes cl3 = cat(cat({0x57, 0x05, 0x08, 0x00, 0x62, 0xf2, 0x20, 0x00, 0x01, 0x00, 0x02,
	                           0x17, static_cast<uint8_t>(lur.size())},
	                          lur),
	                      {});
	const flush in(cl3);
	tlv_msg outer, inner;
	ASSERT_EQ(gsm0808_msg_parse(&outer, in.data(), cl3.size()), 2);
	ASSERT_EQ(gsm0408_l3_parse(&inner, &outer, GSM0808_IE_LAYER_3_INFORMATION), 6);
	EXPECT_EQ(inner.data, outer.ies.lv[GSM0808_IE_LAYER_3_INFORMATION].val);
	EXPECT_EQ(inner.type, GSM0408_MM_LOCATION_UPDATING_REQUEST);
	EXPECT_EQ(gsm0408_find(&inner, GSM0408_EI_MOBILE_IDENTITY)->len, 8);
	// An element the outer message lacks.
	EXPECT_EQ(gsm0408_l3_parse(&inner, &outer, GSM0808_IE_CAUSE), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(inner.ie_count, 0);
	EXPECT_EQ(gsm0408_l3_parse(nullptr, &outer, GSM0808_IE_CAUSE), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(gsm0408_l3_parse(&inner, nullptr, GSM0808_IE_CAUSE), VELK_TLVP_ERR_INVALID_ARG);

	// Parsed and checked in one call: valid; the report untouched when the
	// element is absent, and no report to fill touches nothing.
	tlv_msg_report rep;
	ASSERT_EQ(gsm0408_l3_parse_check(&inner, &outer, GSM0808_IE_LAYER_3_INFORMATION, &rep), 6);
	EXPECT_EQ(rep.result, TLV_MSG_VALID);
	EXPECT_EQ(rep.missing_count + rep.unexpected_count + rep.misplaced_count, 0u);
	rep.result = -1;
	EXPECT_EQ(gsm0408_l3_parse_check(&inner, &outer, GSM0808_IE_CAUSE, &rep),
	          VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(rep.result, -1);
	inner.ie_count = 77;
	EXPECT_EQ(gsm0408_l3_parse_check(&inner, &outer, GSM0808_IE_LAYER_3_INFORMATION, nullptr),
	          VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(inner.ie_count, 77);
}

TEST(Gsm0408, CommonChannelMessages)
{
	// Each message as it follows its L2 pseudo length on the air: the
	// number of elements, one element's place and length, the check.
	const struct {
		const char *what;
		bytes msg;
		int elements;
		uint16_t ident;
		size_t offset, len;
		int check;
	} cases[] = {
		// SI 3: cell 0x0001, LAI 262-02 lac 1, then the control channel
		// description, cell options, cell selection, RACH control and
		// four rest octets.
		{"system information 3",
	         {0x06, 0x1b, 0x00, 0x01, 0x62, 0xf2, 0x20, 0x00, 0x01, 0x49, 0x03,
	          0x00, 0x28, 0x65, 0x04, 0x00, 0x00, 0x00, 0x80, 0x00, 0x2b, 0x2b},
	         7,
	         GSM0408_EI_SI_3_REST_OCTETS,
	         18,
	         4,
	         TLV_MSG_VALID},
		// SI 4 with a CBCH Channel Description, no rest octets.
		{"system information 4, CBCH",
	         {0x06, 0x1c, 0x62, 0xf2, 0x20, 0x00, 0x01, 0x65, 0x04, 0x00, 0x00, 0x00, 0x64,
	          0x64, 0x20, 0x7c},
	         4,
	         GSM0408_EI_CHANNEL_DESCRIPTION,
	         13,
	         3,
	         TLV_MSG_VALID},
		// SI 1 with two rest octets where the table has one.
		{"system information 1, long rest",
	         cat(bytes(18, 0x00), {0x00, 0x00, 0x00, 0x2b, 0x2b}), 3,
	         GSM0408_EI_SI_1_REST_OCTETS, 21, 2, TLV_MSG_BAD_LENGTH},
		// IMMEDIATE ASSIGNMENT REJECT: four request references with their
		// wait indications, then three rest octets; the first of each.
		{"immediate assignment reject",
	         {0x06, 0x3a, 0x00, 0x23, 0x45, 0x67, 0x0a, 0x24, 0x45, 0x67, 0x0a,
	          0x25, 0x45, 0x67, 0x0a, 0x26, 0x45, 0x67, 0x0a, 0x2b, 0x2b, 0x2b},
	         11,
	         GSM0408_EI_WAIT_INDICATION,
	         6,
	         1,
	         TLV_MSG_VALID},
		// IMMEDIATE ASSIGNMENT EXTENDED with a Starting Time.
		{"immediate assignment extended",
	         {0x06, 0x39, 0x00, 0x0a, 0x20, 0x7c, 0x23, 0x45, 0x67, 0x01, 0x0a,
	          0x40, 0x7c, 0x24, 0x45, 0x67, 0x02, 0x00, 0x7c, 0x12, 0x34, 0x2b},
	         11,
	         GSM0408_EI_STARTING_TIME,
	         19,
	         2,
	         TLV_MSG_VALID},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		bytes msg = c.msg;
		if (msg[0] == 0x00)
			msg[0] = 0x06, msg[1] = GSM0408_RR_SYSTEM_INFORMATION_TYPE_1;
		int rc;
		auto m = parsed(msg, &rc);
		ASSERT_EQ(rc, c.elements);
		const tlv_p_entry *e = gsm0408_find(m.get(), c.ident);
		ASSERT_NE(e, nullptr);
		ASSERT_NE(e->val, nullptr);
		EXPECT_EQ(static_cast<size_t>(e->val - m->data), c.offset);
		EXPECT_EQ(e->len, c.len);
		tlv_msg_report rep;
		EXPECT_EQ(tlv_msg_check(m.get(), &rep), c.check);
	}
	EXPECT_STREQ(gsm0408_msg_name(GSM0408_PD_RR, 0x00), "SYSTEM INFORMATION TYPE 13");
	EXPECT_STREQ(gsm0408_msg_name(GSM0408_PD_RR, 0x3a), "IMMEDIATE ASSIGNMENT REJECT");
}

} // namespace
