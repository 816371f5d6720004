// SPDX-License-Identifier: Apache-2.0
// Abis RSL: a few identifiers of each layout and the names; messages of each
// group through parse, check and encode (L3 Information in its two-octet
// length, fixed-length elements, the T bit); the header faults and the
// element faults with the offset each gives, an undefined element among
// them; the encoder's refusals.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/msg.h"
#include "codec/tlv.h"
#include "core/msgb.h"
#include "gsm/gsm0858.h"
#include "tests/gsm/msg_test_util.h"

namespace {

using codec_test::flush;
using codec_test::slot;
using codec_test::slots_are;
using gsm_test::bytes;
using gsm_test::cat;
using gsm_test::encode_into;
using gsm_test::with_value;

// Each row pairs an identifier with the layout and name expected for it. The table is indexed
// directly by the octet, so the unused identifiers are probed up to 0xff, the last index a uint8_t
// can reach.
TEST(Gsm0858, TableLayoutsAndNames)
{
	const tlv_def *def = gsm0858_att_tlvdef();
	ASSERT_NE(def, nullptr);
	// Addresses are compared, not contents: a second call must give the same table, so a pointer
	// taken once stays equal to one fetched later.
	EXPECT_EQ(def, gsm0858_att_tlvdef());
	const struct {
		uint8_t iei;
		tlv_kind kind;
		// Non-zero only for TLV_TYPE_FIXED rows, where the value length comes from the table
		// because the message carries no length octet.
		uint8_t fixed_len;
		const char *name;
	} rows[] = {
		{GSM0858_IE_CHANNEL_NUMBER, TLV_TYPE_TV, 0, "Channel Number"},
		{GSM0858_IE_TFO_STATUS, TLV_TYPE_TV, 0, "TFO Status"},
		{GSM0858_IE_CHANNEL_MODE, TLV_TYPE_TLV, 0, "Channel Mode"},
		{GSM0858_IE_TFO_TRANSPARENT_CONTAINER, TLV_TYPE_TLV, 0,
	         "TFO Transparent Container"},
		{GSM0858_IE_L3_INFORMATION, TLV_TYPE_TL16V, 0, "L3 Information"},
		{GSM0858_IE_FRAME_NUMBER, TLV_TYPE_FIXED, 2, "Frame Number"},
		{GSM0858_IE_REQUEST_REFERENCE, TLV_TYPE_FIXED, 3, "Request Reference"},
		{GSM0858_IE_SMSCB_INFORMATION, TLV_TYPE_FIXED, 23, "SMSCB Information"},
		{0x00, TLV_TYPE_NONE, 0, "unknown element"},
		{0x1d, TLV_TYPE_NONE, 0, "unknown element"}, // reserved
		{0x23, TLV_TYPE_NONE, 0, "unknown element"}, // reserved
		{0x3e, TLV_TYPE_NONE, 0, "unknown element"}, // first for future use
		{0xe0, TLV_TYPE_NONE, 0, "unknown element"}, // proprietary extensions
		{0xff, TLV_TYPE_NONE, 0, "unknown element"},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.name);
		// The cast matters only for the failure text: a uint8_t would be streamed as a character,
		// not as a number.
		EXPECT_EQ(def->entry[r.iei].type, r.kind) << unsigned(r.iei);
		EXPECT_EQ(def->entry[r.iei].fixed_len, r.fixed_len) << unsigned(r.iei);
		EXPECT_STREQ(gsm0858_ie_name(r.iei), r.name);
	}

	const struct {
		uint8_t type;
		const char *name;
		// 0 marks a type that no group defines. It is both the expected result of
		// gsm0858_msg_group and the switch below between a definition and a null one.
		uint8_t group;
	} msgs[] = {
		{GSM0858_MT_DATA_REQUEST, "DATA REQUEST", GSM0858_MDISC_RLL},
		{GSM0858_MT_CHANNEL_ACTIVATION, "CHANNEL ACTIVATION", GSM0858_MDISC_DCHAN},
		{GSM0858_MT_PAGING_COMMAND, "PAGING COMMAND", GSM0858_MDISC_CCHAN},
		{GSM0858_MT_ERROR_REPORT, "ERROR REPORT", GSM0858_MDISC_TRX},
		{GSM0858_MT_LOCATION_INFORMATION, "LOCATION INFORMATION", GSM0858_MDISC_LOC},
		{0x00, "unknown message", 0},
		{0x18, "unknown message", 0},
		{0x81, "unknown message", 0}, // bit 7 is reserved
	};
	for (const auto &r : msgs) {
		SCOPED_TRACE(r.name);
		EXPECT_STREQ(gsm0858_msg_name(r.type), r.name);
		EXPECT_EQ(gsm0858_msg_group(r.type), r.group);
		const tlv_msg_def *d = gsm0858_msg_def(r.type);
		if (r.group) {
			// ASSERT rather than EXPECT, since the next line dereferences d.
			ASSERT_NE(d, nullptr);
			EXPECT_EQ(d->type, r.type);
			// Repeated lookups must return the same address; ParseCheckEncode relies on this when
			// it compares m.def with a fresh lookup.
			EXPECT_EQ(d, gsm0858_msg_def(r.type));
		} else {
			EXPECT_EQ(d, nullptr);
		}
	}
}

// ---------------------------------------------------------------------------
// Messages through parse, check and encode
// ---------------------------------------------------------------------------

struct msg_case {
	const char *label;
	bytes msg;
	// Return value expected from parse: the number of elements read, which equals the number of
	// slots in each row.
	int elements;
	// Each slot is the identifier, the offset of the value and its length. In DATA INDICATION the
	// L3 Information identifier sits at offset 6 and its length 00 03 at 7 and 8, so the slot is
	// {0x0b, 9, 3}.
	std::vector<slot> slots; // offsets from the message start
	int check;
	// Identifiers the check must report as absent, compared as a whole list; empty for a valid
	// message.
	std::vector<uint8_t> missing;
};

// 0x012c is 300, more than a single length octet can express, so both octets of the length have to
// be read and written correctly.
const bytes long_l3 = with_value({GSM0858_IE_L3_INFORMATION, 0x01, 0x2c}, 300);

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<msg_case> &msg_cases()
{
	static const std::vector<msg_case> cases = {
		{"CHANNEL ACTIVATION, TV, TLV and TV elements in the definition's order",
	         {0x08, 0x21, 0x01, 0x0a, 0x03, 0x00, 0x06, 0x04, 0x00, 0x01, 0x08, 0x01, 0x07,
	          0x01, 0x00, 0x04, 0x00, 0x0d, 0x05, 0x18, 0x02, 0x36, 0x02, 0x20, 0xa0},
	         8,
	         {{0x01, 3, 1},
	          {0x03, 5, 1},
	          {0x06, 8, 4},
	          {0x07, 14, 1},
	          {0x04, 16, 1},
	          {0x0d, 18, 1},
	          {0x18, 20, 1},
	          {0x36, 23, 2}},
	         TLV_MSG_VALID,
	         {}},
		{"CHANNEL ACTIVATION without its Channel Mode",
	         {0x08, 0x21, 0x01, 0x0a, 0x03, 0x00, 0x04, 0x00},
	         3,
	         {{0x01, 3, 1}, {0x03, 5, 1}, {0x04, 7, 1}},
	         TLV_MSG_MISSING_IE,
	         {GSM0858_IE_CHANNEL_MODE}},
		{"DATA INDICATION, L3 Information with its two-octet length",
	         {0x02, 0x02, 0x01, 0x41, 0x02, 0x00, 0x0b, 0x00, 0x03, 0x05, 0x08, 0x12},
	         3,
	         {{0x01, 3, 1}, {0x02, 5, 1}, {0x0b, 9, 3}},
	         TLV_MSG_VALID,
	         {}},
		{"DATA REQUEST, L3 Information of 300 octets",
	         cat({0x02, 0x01, 0x01, 0x41, 0x02, 0x00}, long_l3),
	         3,
	         {{0x01, 3, 1}, {0x02, 5, 1}, {0x0b, 9, 300}},
	         TLV_MSG_VALID,
	         {}},
		{"ESTABLISH INDICATION without its optional L3 Information, T bit set",
	         {0x03, 0x06, 0x01, 0x41, 0x02, 0x00},
	         2,
	         {{0x01, 3, 1}, {0x02, 5, 1}},
	         TLV_MSG_VALID,
	         {}},
		{"PAGING COMMAND by TMSI, with Channel Needed",
	         {0x0c, 0x15, 0x01, 0x90, 0x0e, 0x05, 0x0c, 0x05, 0xf4, 0x12, 0x34, 0x56, 0x78,
	          0x28, 0x01},
	         4,
	         {{0x01, 3, 1}, {0x0e, 5, 1}, {0x0c, 8, 5}, {0x28, 14, 1}},
	         TLV_MSG_VALID,
	         {}},
		{"CHANNEL ACTIVATION ACKNOWLEDGE, Frame Number of two octets, no length",
	         {0x08, 0x22, 0x01, 0x0a, 0x08, 0x12, 0x34},
	         2,
	         {{0x01, 3, 1}, {0x08, 5, 2}},
	         TLV_MSG_VALID,
	         {}},
		{"SMS BROADCAST REQUEST, SMSCB Information of 23 octets, no length",
	         with_value({0x0c, 0x17, 0x01, 0x90, 0x24}, 23),
	         2,
	         {{0x01, 3, 1}, {0x24, 5, 23}},
	         TLV_MSG_VALID,
	         {}},
		{"LOCATION INFORMATION under the location services octet 0x2c (T bit set)",
	         {0x2d, 0x41, 0x3c, 0x02, 0x01, 0x02},
	         1,
	         {{0x3c, 4, 2}},
	         TLV_MSG_VALID,
	         {}},
		{"TFO MODIFICATION REQUEST with its TFO Transparent Container",
	         {0x08, 0x3f, 0x01, 0x08, 0x37, 0x00, 0x38, 0x02, 0x00, 0x00, 0x3d, 0x01, 0x00},
	         4,
	         {{0x01, 3, 1}, {0x37, 5, 1}, {0x38, 8, 2}, {0x3d, 12, 1}},
	         TLV_MSG_VALID,
	         {}},
		{"SACCH FILLING (TRX management), Starting Time",
	         {0x10, 0x1a, 0x1e, 0x05, 0x17, 0x00, 0x10},
	         2,
	         {{0x1e, 3, 1}, {0x17, 5, 2}},
	         TLV_MSG_VALID,
	         {}},
	};
	return cases;
}

TEST(Gsm0858Msg, ParseCheckEncode)
{
	for (const msg_case &c : msg_cases()) {
		SCOPED_TRACE(c.label);
		const flush in(c.msg);
		tlv_msg m;
		// Parsing must succeed before the lines below read m. A failure here ends the whole test,
		// not just this case.
		ASSERT_EQ(gsm0858_msg_parse(&m, in.data(), in.len), c.elements);
		// The parsed message refers to the caller's buffer and does not own a copy, so in has to
		// outlive every use of m, the encode at the end included.
		EXPECT_EQ(m.data, in.data());
		EXPECT_EQ(m.len, in.len);
		EXPECT_EQ(m.data[0], c.msg[0]); // the discriminator, T bit and all
		EXPECT_EQ(m.type, c.msg[1]);
		EXPECT_EQ(m.ies_offset, size_t{GSM0858_HDR_LEN});
		// The definition is chosen during the parse, which is why the plain tlv_msg_check further
		// down can be called without looking one up.
		EXPECT_EQ(m.def, gsm0858_msg_def(m.type));
		EXPECT_TRUE(slots_are(m.ies, in.data(), c.slots));

		// Parse and check in one call report what the full check does.
		EXPECT_TRUE(gsm_test::parse_check_agrees(gsm0858_msg_parse, gsm0858_msg_parse_check,
		                                         c.msg));
		tlv_msg_report rep;
		EXPECT_EQ(tlv_msg_check(&m, &rep), c.check);
		// Only the first missing_count entries of the report are meaningful, so just that range is
		// turned into a list.
		EXPECT_EQ(bytes(rep.missing, rep.missing + rep.missing_count), c.missing);
		EXPECT_EQ(rep.unexpected_count, 0u);

		EXPECT_TRUE(gsm_test::every_cut_stays_inside(gsm0858_msg_parse, c.msg));

		bytes out;
		// Passing the message's own first octet keeps the T bit, such as 0x03 in ESTABLISH
		// INDICATION. Slots are found by identifier and hold no arrival order, so the encoder has
		// to take the order from the definition: CHANNEL ACTIVATION expects 0x06 and 0x07 before
		// 0x04. The case lacking its Channel Mode is expected to encode too, so completeness is a
		// matter for the check and not for the encoder.
		const int rc = encode_into(
			[&](msgb *b) { return gsm0858_msg_encode(b, &m, m.data[0]); }, &out);
		EXPECT_EQ(rc, static_cast<int>(c.msg.size()));
		EXPECT_EQ(out, c.msg);
	}
}

// A message built slot by slot, encoded under its group's discriminator.
TEST(Gsm0858Msg, EncodeBuiltMessage)
{
	// The slots below store pointers to these locals, so they must stay in scope as long as m is
	// encoded or checked.
	const uint8_t chan = 0x90, group = 0x05, tmsi[] = {0xf4, 0x12, 0x34, 0x56, 0x78};
	// Zeroed, so there is no definition and no source buffer; the type and the slots are all the
	// encoder has to work from.
	tlv_msg m{};
	m.type = GSM0858_MT_PAGING_COMMAND;
	// The slots are filled in the reverse of the wire order. The expected octets have 0x0e before
	// 0x0c, which is neither the fill order nor ascending identifiers but the order of the
	// definition.
	m.ies.lv[GSM0858_IE_MS_IDENTITY] = {sizeof(tmsi), tmsi};
	m.ies.lv[GSM0858_IE_PAGING_GROUP] = {1, &group};
	m.ies.lv[GSM0858_IE_CHANNEL_NUMBER] = {1, &chan};
	const bytes want = {0x0c, 0x15, 0x01, 0x90, 0x0e, 0x05, 0x0c,
	                    0x05, 0xf4, 0x12, 0x34, 0x56, 0x78};

	bytes out;
	EXPECT_EQ(encode_into([&](msgb *b) { return gsm0858_msg_encode(b, &m, 0); }, &out),
	          static_cast<int>(want.size()));
	EXPECT_EQ(out, want);
	// Checked without a definition of the caller's: the type's is found.
	tlv_msg_report rep;
	EXPECT_EQ(gsm0858_msg_check(&m, &rep), TLV_MSG_VALID);
	// Only the length is cleared while the value pointer stays, so the element counts as present
	// but too short, not as missing.
	m.ies.lv[GSM0858_IE_MS_IDENTITY].len = 0; // one octet at least
	EXPECT_EQ(gsm0858_msg_check(&m, &rep), TLV_MSG_BAD_LENGTH);
	// Restored because the same m is encoded again below.
	m.ies.lv[GSM0858_IE_MS_IDENTITY].len = sizeof(tmsi);
	// With the T bit.
	EXPECT_EQ(encode_into([&](msgb *b) { return gsm0858_msg_encode(b, &m, 0x0d); }, &out),
	          static_cast<int>(want.size()));
	// The T bit turns 0x0c into 0x0d; everything after the first octet must stay the same.
	EXPECT_EQ(out, cat({0x0d}, bytes(want.begin() + 1, want.end())));

	// Refusals append nothing.
	struct {
		const char *label;
		uint8_t type;
		uint8_t discriminator;
		// Space offered to the encoder. 4096 is ample, so those rows can fail only for their own
		// reason; the last row offers 12 bytes for a message of 13.
		size_t room;
		int rc;
	} refusals[] = {
		{"discriminator of another group", GSM0858_MT_PAGING_COMMAND, GSM0858_MDISC_DCHAN,
	         4096, VELK_TLVP_ERR_BAD_HEADER},
		{"discriminator of no group", GSM0858_MT_PAGING_COMMAND, 0x7e, 4096,
	         VELK_TLVP_ERR_BAD_HEADER},
		{"type not defined", 0x18, 0, 4096, VELK_TLVP_ERR_UNKNOWN_MSG},
		{"one byte too little room", GSM0858_MT_PAGING_COMMAND, 0, want.size() - 1,
	         VELK_TLVP_ERR_NO_ROOM},
	};
	for (const auto &r : refusals) {
		SCOPED_TRACE(r.label);
		// Only the type changes from row to row; the elements set above stay in place.
		m.type = r.type;
		EXPECT_EQ(
			encode_into(
				[&](msgb *b) { return gsm0858_msg_encode(b, &m, r.discriminator); },
				&out, r.room),
			r.rc);
		EXPECT_TRUE(out.empty());
	}
	EXPECT_EQ(gsm0858_msg_encode(nullptr, &m, 0), VELK_TLVP_ERR_INVALID_ARG);
}

// ---------------------------------------------------------------------------
// Faults
// ---------------------------------------------------------------------------

TEST(Gsm0858Msg, HeaderAndElementFaults)
{
	const struct {
		const char *label;
		bytes msg;
		int rc;
		// For an element fault this is the offset of the identifier, not of the octet where the
		// data ran out: L3 Information cut inside its length gives 6, although the missing octet
		// would be at 8.
		size_t err_offset;
		// 0 when the fault lies in the header, before an element was reached.
		uint8_t err_tag;
		// Elements read before the fault stay available in their slots.
		std::vector<slot> kept;
	} cases[] = {
		{"empty", {}, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0, 0, {}},
		{"discriminator alone", {0x08}, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 1, 0, {}},
		{"discriminator 0", {0x00, 0x21, 0x01, 0x0a}, VELK_TLVP_ERR_BAD_HEADER, 0, 0, {}},
		{"discriminator of no group", {0x04, 0x21}, VELK_TLVP_ERR_BAD_HEADER, 0, 0, {}},
		{"proprietary discriminator", {0x7e, 0x00}, VELK_TLVP_ERR_BAD_HEADER, 0, 0, {}},
		{"bad discriminator alone", {0x20}, VELK_TLVP_ERR_BAD_HEADER, 0, 0, {}},
		{"location services group code as the octet",
	         {0x16, 0x41, 0x3c, 0x01, 0x00},
	         VELK_TLVP_ERR_BAD_HEADER,
	         0,
	         0,
	         {}},
		{"element of a later release: no length to step over",
	         {0x08, 0x2e, 0x01, 0x0a, 0x3e, 0x01, 0x00},
	         VELK_TLVP_ERR_UNKNOWN_TAG,
	         4,
	         0x3e,
	         {{0x01, 3, 1}}},
		{"reserved identifier",
	         {0x08, 0x2e, 0x01, 0x0a, 0x1d, 0x00},
	         VELK_TLVP_ERR_UNKNOWN_TAG,
	         4,
	         0x1d,
	         {{0x01, 3, 1}}},
		{"Frame Number cut",
	         {0x08, 0x22, 0x01, 0x0a, 0x08, 0x12},
	         VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
	         4,
	         0x08,
	         {{0x01, 3, 1}}},
		{"L3 Information cut inside its length",
	         {0x02, 0x02, 0x01, 0x41, 0x02, 0x00, 0x0b, 0x00},
	         VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	         6,
	         0x0b,
	         {{0x01, 3, 1}, {0x02, 5, 1}}},
		{"L3 Information cut inside its value",
	         {0x02, 0x02, 0x01, 0x41, 0x02, 0x00, 0x0b, 0x00, 0x05, 0x01},
	         VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
	         6,
	         0x0b,
	         {{0x01, 3, 1}, {0x02, 5, 1}}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.label);
		const flush in(c.msg);
		tlv_msg m;
		// Filled with a non-zero pattern so that a field the parser fails to set shows up. The
		// error offset, error tag, data pointer and slots must be written even when the header is
		// refused.
		std::memset(&m, 0xa5, sizeof(m));
		// The discriminator is judged before the header length: 0x20 alone is a bad header at
		// offset 0, while a valid 0x08 alone runs out of data at offset 1.
		EXPECT_EQ(gsm0858_msg_parse(&m, in.data(), in.len), c.rc);
		EXPECT_EQ(m.err_offset, c.err_offset);
		EXPECT_EQ(m.err_tag, c.err_tag);
		EXPECT_EQ(m.data, in.data());
		EXPECT_TRUE(slots_are(m.ies, in.data(), c.kept));
	}

	tlv_msg m;
	const uint8_t one = 0x08;
	EXPECT_EQ(gsm0858_msg_parse(nullptr, &one, 1), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(gsm0858_msg_parse(&m, nullptr, 1), VELK_TLVP_ERR_INVALID_ARG);
}

// A type is defined in its own group only: under another discriminator, or
// undefined in every group, its elements are still read but the type is
// unknown to the check.
TEST(Gsm0858Msg, TypeOutsideItsGroup)
{
	const struct {
		const char *label;
		bytes msg;
	} cases[] = {
		{"CHANNEL ACTIVATION under the RLL discriminator", {0x02, 0x21, 0x01, 0x0a}},
		{"type 0x18, defined in no group", {0x0c, 0x18, 0x01, 0x0a}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.label);
		const flush in(c.msg);
		tlv_msg m;
		// Element layouts come from one table shared by the messages, so the Channel Number can be
		// read although no definition of the type applies.
		ASSERT_EQ(gsm0858_msg_parse(&m, in.data(), in.len), 1);
		EXPECT_EQ(m.def, nullptr);
		EXPECT_TRUE(slots_are(m.ies, in.data(), {{0x01, 3, 1}}));
		tlv_msg_report rep;
		EXPECT_EQ(tlv_msg_check(&m, &rep), TLV_MSG_UNKNOWN_TYPE);
		// A parsed message keeps the definition its header gave: none.
		EXPECT_EQ(gsm0858_msg_check(&m, &rep), TLV_MSG_UNKNOWN_TYPE);
	}
}

} // namespace
