// SPDX-License-Identifier: Apache-2.0
// BSSGP: a few identifiers of the table and the names; PDUs through parse,
// check and encode (UNITDATA with its fixed fields and an LLC-PDU in the
// two-octet length form, a doubled element); elements of a later release
// stepped over and reported on request, an error otherwise; the header
// faults; the encoder's refusals.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/msg.h"
#include "codec/tlv.h"
#include "core/msgb.h"
#include "gsm/gsm0818.h"
#include "tests/gsm/msg_test_util.h"

namespace {

using codec_test::flush;
using codec_test::slot;
using codec_test::slots_are;
using gsm_test::bytes;
using gsm_test::cat;
using gsm_test::encode_into;
using gsm_test::with_value;

// TLLI (current) and QoS Profile of the UNITDATA PDUs below.
const bytes tlli_qos = {0xc0, 0x00, 0x00, 0x01, 0x00, 0x00, 0x21};

// Each row is checked three ways against one table: the kind stored for the identifier, its name,
// and whether it counts as known. The PDU rows then do the same for message types, tying name,
// element offset and definition together.
TEST(Gsm0818, TableAndNames)
{
	const tlv_def *def = gsm0818_att_tlvdef();
	ASSERT_NE(def, nullptr);
	// A second call must give back the same pointer, so the table is not built anew for the
	// caller.
	EXPECT_EQ(def, gsm0818_att_tlvdef());
	const struct {
		uint8_t iei;
		tlv_kind kind;
		const char *name;
	} rows[] = {
		{GSM0818_IE_ALIGNMENT_OCTETS, TLV_TYPE_TvLV, "Alignment Octets"},
		{GSM0818_IE_LLC_PDU, TLV_TYPE_TvLV, "LLC-PDU"},
		{GSM0818_IE_BVCI, TLV_TYPE_TvLV, "BVCI"},
		{GSM0818_IE_AGGREGATE_BSS_QOS_PROFILE, TLV_TYPE_TvLV, "Aggregate BSS QoS Profile"},
		{GSM0818_IE_TIMING_ADVANCE_REQUEST, TLV_TYPE_TvLV, "Timing Advance Request"},
		{0x2a, TLV_TYPE_NONE, "unknown element"},
		{0x39, TLV_TYPE_NONE, "unknown element"},
		{0x50, TLV_TYPE_NONE, "unknown element"},
		{0xa3, TLV_TYPE_NONE, "unknown element"},
		{0xff, TLV_TYPE_NONE, "unknown element"},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.name);
		// The raw identifier octet indexes the table directly. The cast to unsigned makes a
		// failure print a number; a uint8_t would be streamed as a character.
		EXPECT_EQ(def->entry[r.iei].type, r.kind) << unsigned(r.iei);
		EXPECT_STREQ(gsm0818_ie_name(r.iei), r.name);
		// The expected answer is derived from the kind: an identifier is known exactly when its
		// table entry is something other than TLV_TYPE_NONE.
		EXPECT_EQ(gsm0818_ie_known(r.iei), r.kind != TLV_TYPE_NONE);
	}

	const struct {
		uint8_t type;
		const char *name;
		// Where the elements begin. The UNITDATA types have 8: one type octet, four of TLLI and
		// three of QoS Profile. The other rows have 1, unknown types included, as there only the
		// type octet comes first.
		size_t ies_offset;
	} pdus[] = {
		{GSM0818_PDU_DL_UNITDATA, "DL-UNITDATA", 8},
		{GSM0818_PDU_UL_UNITDATA, "UL-UNITDATA", 8},
		{GSM0818_PDU_PAGING_PS, "PAGING-PS", 1},
		{GSM0818_PDU_BVC_RESET, "BVC-RESET", 1},
		{GSM0818_PDU_MBMS_SESSION_UPDATE_RESPONSE, "MBMS-SESSION-UPDATE-RESPONSE", 1},
		{0x03, "unknown message", 1},
		{0xff, "unknown message", 1},
	};
	for (const auto &p : pdus) {
		SCOPED_TRACE(p.name);
		EXPECT_STREQ(gsm0818_msg_name(p.type), p.name);
		EXPECT_EQ(gsm0818_msg_ies_offset(p.type), p.ies_offset);
		const tlv_msg_def *d = gsm0818_msg_def(p.type);
		// The name doubles as the switch: a row called "unknown message" must have no definition.
		// The assertion in the other branch stops the test before a null definition is
		// dereferenced.
		if (std::string(p.name) != "unknown message") {
			ASSERT_NE(d, nullptr);
			EXPECT_EQ(d->type, p.type);
		} else {
			EXPECT_EQ(d, nullptr);
		}
	}
}

// ---------------------------------------------------------------------------
// PDUs through parse, check and encode
// ---------------------------------------------------------------------------

struct pdu_case {
	const char *label;
	// The whole PDU, type octet first. The encoder has to reproduce it exactly, so lengths here
	// are in the shortest form.
	bytes pdu;
	// What the parser returns. Repeats count too: FLUSH-LL has 3 elements but fills only 2 slots,
	// since its second BVCI is a repeat.
	int elements;
	// Identifier, offset of the value, length of the value. The offset is that of the value, not
	// of the element: a BVCI whose identifier is at 1 has its length octet at 2 and its slot at 3.
	std::vector<slot> slots; // offsets from the PDU start
	unsigned repeats;
	int check;
	// Mandatory elements the check must report, in the order it reports them; left empty when the
	// PDU is valid.
	std::vector<uint8_t> missing;
};

const std::vector<pdu_case> &pdu_cases()
{
	// First case traced: the elements start at 8, so 16 82 puts the lifetime value at 10. The high
	// bit of 0x82 marks a one-octet length, and the low seven bits say 2. The LLC-PDU identifier
	// follows at 12; 01 2c has the high bit clear, so both octets form the length, 0x012c = 300,
	// and the value starts at 15. In the second case 0e 80 is a length of zero: the element is
	// present with an empty slot at 20, which is not the same as being absent.
	static const std::vector<pdu_case> cases = {
		{"DL-UNITDATA, LLC-PDU of 300 octets in the two-octet length form",
	         cat(cat({GSM0818_PDU_DL_UNITDATA}, tlli_qos),
	             with_value({0x16, 0x82, 0x00, 0xc8, 0x0e, 0x01, 0x2c}, 300)),
	         2,
	         {{0x16, 10, 2}, {0x0e, 15, 300}},
	         0,
	         TLV_MSG_VALID,
	         {}},
		{"UL-UNITDATA, Cell Identifier and an empty LLC-PDU",
	         cat(cat({GSM0818_PDU_UL_UNITDATA}, tlli_qos),
	             cat(with_value({0x08, 0x88}, 8), {0x0e, 0x80})),
	         2,
	         {{0x08, 10, 8}, {0x0e, 20, 0}},
	         0,
	         TLV_MSG_VALID,
	         {}},
		{"DL-UNITDATA of its fixed fields alone",
	         cat({GSM0818_PDU_DL_UNITDATA}, tlli_qos),
	         0,
	         {},
	         0,
	         TLV_MSG_MISSING_IE,
	         {GSM0818_IE_PDU_LIFETIME, GSM0818_IE_LLC_PDU}},
		{"BVC-RESET of a PTP BVC, with its Cell Identifier",
	         with_value({GSM0818_PDU_BVC_RESET, 0x04, 0x82, 0x00, 0x02, 0x07, 0x81, 0x08, 0x08,
	                     0x88},
	                    8),
	         3,
	         {{0x04, 3, 2}, {0x07, 7, 1}, {0x08, 10, 8}},
	         0,
	         TLV_MSG_VALID,
	         {}},
		{"BVC-RESET without its Cause",
	         {GSM0818_PDU_BVC_RESET, 0x04, 0x82, 0x00, 0x00},
	         1,
	         {{0x04, 3, 2}},
	         0,
	         TLV_MSG_MISSING_IE,
	         {GSM0818_IE_CAUSE}},
		{"PAGING-PS by Routeing Area, with QoS Profile as an element and P-TMSI",
	         cat(cat(with_value({GSM0818_PDU_PAGING_PS, 0x0d, 0x88}, 8),
	                 with_value({0x0a, 0x82, 0x00, 0x00, 0x1b, 0x86}, 6)),
	             {0x18, 0x83, 0x00, 0x00, 0x21, 0x20, 0x84, 0xc0, 0x00, 0x00, 0x01}),
	         5,
	         {{0x0d, 3, 8}, {0x0a, 13, 2}, {0x1b, 17, 6}, {0x18, 25, 3}, {0x20, 30, 4}},
	         0,
	         TLV_MSG_VALID,
	         {}},
		{"FLOW-CONTROL-PFC with its Flow Control Granularity",
	         {GSM0818_PDU_FLOW_CONTROL_PFC, 0x1f, 0x84, 0xc0, 0x00, 0x00, 0x01, 0x1e, 0x81,
	          0x00, 0x52, 0x81, 0x00, 0x7e, 0x81, 0x01},
	         4,
	         {{0x1f, 3, 4}, {0x1e, 9, 1}, {0x52, 12, 1}, {0x7e, 15, 1}},
	         0,
	         TLV_MSG_VALID,
	         {}},
		{"FLUSH-LL, BVCI (old) and BVCI (new)",
	         {GSM0818_PDU_FLUSH_LL, 0x1f, 0x84, 0xc0, 0x00, 0x00, 0x01, 0x04, 0x82, 0x00, 0x01,
	          0x04, 0x82, 0x00, 0x02},
	         3,
	         {{0x1f, 3, 4}, {0x04, 9, 2}},
	         1,
	         TLV_MSG_VALID,
	         {}},
	};
	return cases;
}

TEST(Gsm0818Msg, ParseCheckEncode)
{
	for (const pdu_case &c : pdu_cases()) {
		SCOPED_TRACE(c.label);
		// The parsed message keeps pointers into this buffer, so the buffer has to outlive m and
		// stay unchanged until the encoding below is done.
		const flush in(c.pdu);
		tlv_msg m;
		// An assertion rather than an expectation: m is not initialised here, and what follows
		// reads the fields that the parser has filled in.
		ASSERT_EQ(gsm0818_msg_parse(&m, in.data(), in.len), c.elements);
		EXPECT_EQ(m.data, in.data());
		EXPECT_EQ(m.type, c.pdu[0]);
		EXPECT_EQ(m.ies_offset, gsm0818_msg_ies_offset(m.type));
		EXPECT_EQ(m.def, gsm0818_msg_def(m.type));
		EXPECT_TRUE(slots_are(m.ies, in.data(), c.slots));
		EXPECT_EQ(m.repeat_count, c.repeats);

		// Parse and check in one call report what the full check does.
		const auto parse_check = [](tlv_msg *p, const uint8_t *buf, size_t len,
		                            tlv_msg_report *r) {
			// Options are fixed at 0, which makes an unknown element an error just as
			// gsm0818_msg_parse does. The lambda also gives the call the option-free signature the
			// helper is passed.
			return gsm0818_msg_parse_check(p, buf, len, 0, r);
		};
		EXPECT_TRUE(gsm_test::parse_check_agrees(gsm0818_msg_parse, parse_check, c.pdu));
		tlv_msg_report rep;
		EXPECT_EQ(tlv_msg_check(&m, &rep), c.check);
		// Compared as whole sequences, so a wrong count, a wrong identifier or a different order
		// fails alike.
		EXPECT_EQ(bytes(rep.missing, rep.missing + rep.missing_count), c.missing);
		EXPECT_EQ(rep.unexpected_count, 0u);

		EXPECT_TRUE(gsm_test::every_cut_stays_inside(gsm0818_msg_parse, c.pdu));

		bytes out;
		// On success the encoder's result is the number of octets written, hence the comparison
		// with the PDU size.
		EXPECT_EQ(encode_into([&](msgb *b) { return gsm0818_msg_encode(b, &m); }, &out),
		          static_cast<int>(c.pdu.size()));
		// Equality octet for octet also covers the repeated BVCI of FLUSH-LL: both values must
		// come out, the old one before the new one.
		EXPECT_EQ(out, c.pdu);
	}
}

// A receiver takes the two-octet length form for a short value too; the
// encoder writes the one-octet form up to 127.
TEST(Gsm0818Msg, ShortValueInTheLongForm)
{
	// Both lengths have the high bit clear and so take two octets. The lifetime identifier is at
	// 8, its length at 9 and 10, its value at 11; the LLC-PDU identifier is at 13 and its value at
	// 16.
	const bytes pdu = cat(cat({GSM0818_PDU_DL_UNITDATA}, tlli_qos),
	                      with_value({0x16, 0x00, 0x02, 0x00, 0xc8, 0x0e, 0x00, 0x05}, 5));
	const flush in(pdu);
	tlv_msg m;
	ASSERT_EQ(gsm0818_msg_parse(&m, in.data(), in.len), 2);
	EXPECT_TRUE(slots_are(m.ies, in.data(), {{0x16, 11, 2}, {0x0e, 16, 5}}));
	bytes out;
	// Each of the two elements loses one length octet when written again, so 21 octets become 19.
	// Parsing and encoding therefore keep the values but not always the octets.
	ASSERT_EQ(encode_into([&](msgb *b) { return gsm0818_msg_encode(b, &m); }, &out),
	          static_cast<int>(pdu.size() - 2));
	EXPECT_EQ(out, cat(cat({GSM0818_PDU_DL_UNITDATA}, tlli_qos),
	                   with_value({0x16, 0x82, 0x00, 0xc8, 0x0e, 0x85}, 5)));
}

// ---------------------------------------------------------------------------
// Elements the table does not know
// ---------------------------------------------------------------------------

// BVC-RESET with two elements of a later release (one-octet and two-octet
// length form) and a known element that BVC-RESET does not carry.
const bytes later_release = {GSM0818_PDU_BVC_RESET,
                             0x04,
                             0x82,
                             0x00,
                             0x00, // BVCI at 1
                             0xa3,
                             0x81,
                             0xff, // unknown at 5
                             0x07,
                             0x81,
                             0x08, // Cause at 8
                             0xf0,
                             0x00,
                             0x02,
                             0xaa,
                             0xbb, // unknown at 11
                             0x0e,
                             0x80}; // LLC-PDU at 16

TEST(Gsm0818Msg, UnknownElementIsAnErrorByDefault)
{
	const flush in(later_release);
	tlv_msg m;
	// The parser stops at the first identifier the table lacks. The error offset is that of the
	// identifier itself, 5, counted from the start of the PDU.
	EXPECT_EQ(gsm0818_msg_parse(&m, in.data(), in.len), VELK_TLVP_ERR_UNKNOWN_TAG);
	EXPECT_EQ(m.err_offset, 5u);
	EXPECT_EQ(m.err_tag, 0xa3);
	// What was read before the fault stays filed: the BVCI is there, while the Cause behind the
	// unknown element was never reached.
	EXPECT_TRUE(slots_are(m.ies, in.data(), {{0x04, 3, 2}}));
	EXPECT_EQ(gsm0818_msg_parse_opt(&m, in.data(), in.len, 0), VELK_TLVP_ERR_UNKNOWN_TAG);
}

TEST(Gsm0818Msg, UnknownElementsSteppedOverAndReported)
{
	const flush in(later_release);
	tlv_msg m;
	// Five elements: three known and two unknown. Stepping over works because an unknown element
	// is taken to have the same length coding as the others: a3 81 covers one octet, f0 00 02
	// covers two.
	ASSERT_EQ(gsm0818_msg_parse_opt(&m, in.data(), in.len, GSM0818_OPT_STEP_UNKNOWN), 5);
	// Filed like every element: nothing is dropped.
	EXPECT_TRUE(slots_are(
		m.ies, in.data(),
		{{0x04, 3, 2}, {0xa3, 7, 1}, {0x07, 10, 1}, {0xf0, 14, 2}, {0x0e, 18, 0}}));

	tlv_msg_report rep;
	EXPECT_EQ(tlv_msg_check(&m, &rep), TLV_MSG_UNEXPECTED_IE);
	EXPECT_EQ(rep.missing_count, 0u);
	// The loop below reads three entries, so a smaller count must end the test here.
	ASSERT_EQ(rep.unexpected_count, 3u);
	// Report offsets name the identifier, not the value: 0xa3 is reported at 5 while its slot is
	// at 7, and 0xf0 at 11 while its slot is at 14. The known flag separates an element foreign to
	// the table from the LLC-PDU, which the table has but BVC-RESET does not carry.
	const struct {
		uint8_t iei;
		size_t offset;
		int known;
	} want[] = {{0xa3, 5, 0}, {0xf0, 11, 0}, {0x0e, 16, 1}};
	for (unsigned i = 0; i < 3; i++) {
		EXPECT_EQ(rep.unexpected[i].iei, want[i].iei) << i;
		EXPECT_EQ(rep.unexpected[i].offset, want[i].offset) << i;
		EXPECT_EQ(gsm0818_ie_known(rep.unexpected[i].iei), want[i].known) << i;
	}

	// Encoding it again would lose them: refused.
	bytes out;
	EXPECT_EQ(encode_into([&](msgb *b) { return gsm0818_msg_encode(b, &m); }, &out),
	          VELK_TLVP_ERR_UNENCODABLE);
	// The BVCI and Cause could have been written, yet the refusal leaves no partial PDU behind.
	EXPECT_TRUE(out.empty());
}

TEST(Gsm0818Msg, UnknownElementRepeatedOrCut)
{
	const struct {
		const char *label;
		bytes pdu;
		// The element count on success or a negative error; the loop branches on its sign.
		int rc;
		// Read only when the parse fails, so the 0 of the first case is never compared.
		size_t err_offset;
		std::vector<std::pair<uint8_t, size_t>> unexpected;
	} cases[] = {
		{"twice: both reported, the second kept as a repeat",
	         {GSM0818_PDU_BVC_RESET, 0x04, 0x82, 0x00, 0x00, 0x07, 0x81, 0x08, 0xa3, 0x81, 0x01,
	          0xa3, 0x81, 0x02},
	         4,
	         0,
	         {{0xa3, 8}, {0xa3, 11}}},
		{"value cut",
	         {GSM0818_PDU_BVC_RESET, 0x04, 0x82, 0x00, 0x00, 0xa3, 0x85, 0x01},
	         VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
	         5,
	         {}},
		{"length cut",
	         {GSM0818_PDU_BVC_RESET, 0x04, 0x82, 0x00, 0x00, 0xa3, 0x00},
	         VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	         5,
	         {}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.label);
		const flush in(c.pdu);
		tlv_msg m;
		// The two cuts differ in the error. With a3 85 01 the length is complete but claims five
		// octets where one remains. With a3 00 the clear high bit promises a second length octet
		// that is not there. Both point at offset 5, the identifier.
		ASSERT_EQ(gsm0818_msg_parse_opt(&m, in.data(), in.len, GSM0818_OPT_STEP_UNKNOWN),
		          c.rc);
		if (c.rc < 0) {
			EXPECT_EQ(m.err_offset, c.err_offset);
			EXPECT_EQ(m.err_tag, 0xa3);
			continue;
		}
		// Only the case with 0xa3 twice gets this far: the first fills the slot, the second is the
		// one repeat.
		EXPECT_EQ(m.repeat_count, 1u);
		tlv_msg_report rep;
		EXPECT_EQ(tlv_msg_check(&m, &rep), TLV_MSG_UNEXPECTED_IE);
		std::vector<std::pair<uint8_t, size_t>> got;
		// The report also has to cover the repeat, which no slot shows, so the same identifier
		// appears at 8 and again at 11.
		for (unsigned i = 0; i < rep.unexpected_count; i++)
			got.emplace_back(rep.unexpected[i].iei, rep.unexpected[i].offset);
		EXPECT_EQ(got, c.unexpected);
	}
}

// ---------------------------------------------------------------------------
// Header faults, encoder refusals
// ---------------------------------------------------------------------------

TEST(Gsm0818Msg, HeaderFaults)
{
	const struct {
		const char *label;
		bytes pdu;
		int rc;
		// Start of the field that does not fit, not the point where the octets run out. A TLLI cut
		// after two octets gives 1; in the last case the TLLI is whole and the QoS Profile,
		// starting at 5, lacks its third octet.
		size_t err_offset;
	} cases[] = {
		{"empty", {}, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0},
		{"DL-UNITDATA, type alone",
	         {GSM0818_PDU_DL_UNITDATA},
	         VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	         1},
		{"DL-UNITDATA cut inside the TLLI",
	         {GSM0818_PDU_DL_UNITDATA, 0xc0, 0x00},
	         VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	         1},
		{"UL-UNITDATA cut inside the QoS Profile",
	         {GSM0818_PDU_UL_UNITDATA, 0xc0, 0x00, 0x00, 0x01, 0x00, 0x00},
	         VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
	         5},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.label);
		const flush in(c.pdu);
		tlv_msg m;
		EXPECT_EQ(gsm0818_msg_parse(&m, in.data(), in.len), c.rc);
		EXPECT_EQ(m.err_offset, c.err_offset);
		// The data pointer is set even when parsing fails, so the error offset can be related to
		// the buffer.
		EXPECT_EQ(m.data, in.data());
	}

	// A type not defined has its elements read from offset 1.
	const bytes undefined = {0x03, 0x04, 0x82, 0x00, 0x00};
	const flush in(undefined);
	tlv_msg m;
	// An undefined type is no parse error; it shows only as a null definition. The encoder is
	// where such a type is refused.
	ASSERT_EQ(gsm0818_msg_parse(&m, in.data(), in.len), 1);
	EXPECT_EQ(m.def, nullptr);
	EXPECT_EQ(m.ies_offset, 1u);

	// Option bit 0x2 is refused, not ignored.
	EXPECT_EQ(gsm0818_msg_parse_opt(&m, in.data(), in.len, 0x2), VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(gsm0818_msg_parse(nullptr, in.data(), in.len), VELK_TLVP_ERR_INVALID_ARG);
	// A null buffer is an argument error once a length is claimed for it.
	EXPECT_EQ(gsm0818_msg_parse(&m, nullptr, 1), VELK_TLVP_ERR_INVALID_ARG);
}

// A DL-UNITDATA built to be encoded: its fixed fields from M->DATA.
// A PDU whose header is its type octet alone needs no bytes of the caller:
// a BVC-RESET built with DATA null encodes, and checks without a DEF.
TEST(Gsm0818Msg, EncodeBuiltWithoutData)
{
	const uint8_t bvci[] = {0x00, 0x02}, cause[] = {0x08};
	// Value-initialisation matters: it leaves the other element slots empty and both data and def
	// null, and the encoder reads the slots to decide what to write.
	tlv_msg m{};
	m.type = GSM0818_PDU_BVC_RESET;
	// A slot is a length and a borrowed pointer. The arrays above are not copied here, so they
	// must live as long as m is used.
	m.ies.lv[GSM0818_IE_BVCI] = {2, bvci};
	m.ies.lv[GSM0818_IE_CAUSE] = {1, cause};
	const bytes want = {GSM0818_PDU_BVC_RESET, 0x04, 0x82, 0x00, 0x02, 0x07, 0x81, 0x08};
	bytes out;
	EXPECT_EQ(encode_into([&](msgb *b) { return gsm0818_msg_encode(b, &m); }, &out),
	          static_cast<int>(want.size()));
	EXPECT_EQ(out, want);
	tlv_msg_report rep;
	// As def is still null, the definition has to be found from the type. This call does that,
	// whereas the parsed messages above go to tlv_msg_check with their def already set.
	EXPECT_EQ(gsm0818_msg_check(&m, &rep), TLV_MSG_VALID);
	// Only the length changes, the pointer still leads to two octets, so the fault is found from
	// the length alone.
	m.ies.lv[GSM0818_IE_BVCI].len = 1; // a BVCI is two octets
	EXPECT_EQ(gsm0818_msg_check(&m, &rep), TLV_MSG_BAD_LENGTH);
}

TEST(Gsm0818Msg, EncodeBuiltUnitdata)
{
	const bytes hdr = cat({GSM0818_PDU_DL_UNITDATA}, tlli_qos);
	const uint8_t lifetime[] = {0x00, 0xc8}, llc[] = {0x01, 0xc0, 0x15};
	tlv_msg m{};
	m.type = GSM0818_PDU_DL_UNITDATA;
	m.data = hdr.data();
	m.len = hdr.size();
	// The slots are filled with LLC-PDU first, yet the lifetime comes first in the result. The
	// output order follows neither the order of assignment nor ascending identifiers, since 0x16
	// is written before 0x0e.
	m.ies.lv[GSM0818_IE_LLC_PDU] = {sizeof(llc), llc};
	m.ies.lv[GSM0818_IE_PDU_LIFETIME] = {sizeof(lifetime), lifetime};
	const bytes want = cat(hdr, {0x16, 0x82, 0x00, 0xc8, 0x0e, 0x83, 0x01, 0xc0, 0x15});
	bytes out;
	EXPECT_EQ(encode_into([&](msgb *b) { return gsm0818_msg_encode(b, &m); }, &out),
	          static_cast<int>(want.size()));
	EXPECT_EQ(out, want);

	// Refusals append nothing.
	const struct {
		const char *label;
		uint8_t type;
		const uint8_t *data;
		size_t len;
		// Room offered to the encoder. The full PDU takes 17 octets, 8 of header and 9 of
		// elements, so the last row offers 16.
		size_t room;
		int rc;
	} refusals[] = {
		{"UNITDATA without its fixed fields", GSM0818_PDU_DL_UNITDATA, nullptr, 0, 4096,
	         VELK_TLVP_ERR_INVALID_ARG},
		{"UNITDATA with its fixed fields cut", GSM0818_PDU_DL_UNITDATA, hdr.data(), 7, 4096,
	         VELK_TLVP_ERR_INVALID_ARG},
		{"type not defined", 0x03, hdr.data(), hdr.size(), 4096, VELK_TLVP_ERR_UNKNOWN_MSG},
		{"one byte too little room", GSM0818_PDU_DL_UNITDATA, hdr.data(), hdr.size(),
	         want.size() - 1, VELK_TLVP_ERR_NO_ROOM},
	};
	// Only the header fields of m change from row to row. The elements stay those that encoded
	// successfully above, so a refusal is due to the header or the room.
	for (const auto &r : refusals) {
		SCOPED_TRACE(r.label);
		m.type = r.type;
		m.data = r.data;
		m.len = r.len;
		EXPECT_EQ(encode_into([&](msgb *b) { return gsm0818_msg_encode(b, &m); }, &out,
		                      r.room),
		          r.rc);
		EXPECT_TRUE(out.empty());
	}
}

// The same DL-UNITDATA with its fixed fields given as arguments: M->DATA
// is not read, and only the two UNITDATA types take them.
TEST(Gsm0818Msg, EncodeUnitdataFieldsAsArguments)
{
	const uint8_t qos[] = {0x00, 0x00, 0x21}, llc[] = {0x01, 0xc0, 0x15};
	tlv_msg m{};
	m.type = GSM0818_PDU_DL_UNITDATA;
	// No PDU Lifetime is set, and the encoding still succeeds: the encoder does not insist on
	// mandatory elements. That is left to the check, which reports such a lifetime as missing.
	m.ies.lv[GSM0818_IE_LLC_PDU] = {sizeof(llc), llc};
	const bytes want =
		cat(cat({GSM0818_PDU_DL_UNITDATA}, tlli_qos), {0x0e, 0x83, 0x01, 0xc0, 0x15});
	bytes out;
	// The TLLI is given as a number and written most significant octet first: 0xc0000001 becomes
	// c0 00 00 01.
	EXPECT_EQ(encode_into(
			  [&](msgb *b) { return gsm0818_unitdata_encode(b, &m, 0xc0000001u, qos); },
			  &out),
	          static_cast<int>(want.size()));
	EXPECT_EQ(out, want);
	// A parsed PDU keeps its fields, and arguments override them.
	tlv_msg parsed;
	ASSERT_GE(gsm0818_msg_parse(&parsed, want.data(), want.size()), 0);
	const uint8_t other[] = {0x01, 0x02, 0x03};
	EXPECT_EQ(
		encode_into([&](msgb *b) { return gsm0818_unitdata_encode(b, &parsed, 7, other); },
	                    &out),
		static_cast<int>(want.size()));
	// TLLI 7 and the other QoS octets replace the first eight octets after the type is kept; the
	// LLC-PDU still comes from the slot that points into want.
	EXPECT_EQ(out, cat({GSM0818_PDU_DL_UNITDATA, 0, 0, 0, 7, 1, 2, 3},
	                   {0x0e, 0x83, 0x01, 0xc0, 0x15}));

	// BVC-RESET has no fixed fields to put the arguments in, so it is refused, not encoded without
	// them.
	m.type = GSM0818_PDU_BVC_RESET;
	EXPECT_EQ(
		encode_into([&](msgb *b) { return gsm0818_unitdata_encode(b, &m, 1, qos); }, &out),
		VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_TRUE(out.empty());
	// A type that does take the fields, so here the null QoS Profile is the reason for the
	// refusal.
	m.type = GSM0818_PDU_UL_UNITDATA;
	EXPECT_EQ(encode_into([&](msgb *b) { return gsm0818_unitdata_encode(b, &m, 1, nullptr); },
	                      &out),
	          VELK_TLVP_ERR_INVALID_ARG);
	EXPECT_EQ(gsm0818_unitdata_encode(nullptr, &m, 1, qos), VELK_TLVP_ERR_INVALID_ARG);
}

} // namespace
