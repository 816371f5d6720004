// SPDX-License-Identifier: Apache-2.0
// BSSGP element values: real-looking values of every covered element decoded
// field by field through their descriptions and encoded back; the values each
// decoder refuses and why; the structs each encoder refuses; the TLLI and QoS
// Profile fields of a parsed DL-UNITDATA; the names of coded values. And the
// walk over every value description of RSL and BSSGP.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/msg.h"
#include "gsm/gsm0818.h"
#include "gsm/gsm0818_values.h"
#include "gsm/gsm0858_values.h"
#include "tests/gsm/values_test_util.h"

using values_test::bytes;
using values_test::encode_refused;
using values_test::hex;
using values_test::row;

// Sample values shared by two tests: the walk over the descriptions and the field-by-field
// decoding. A row holds a label, the element identifier, the value in hex with optional spaces,
// and the fields expected by key. A field gives its number and, where there is one, its text;
// digit strings such as mcc have 0 as the number and are compared by text. A row may name just
// some of the fields, as the one for precedence 7 does. The definition stands outside the unnamed
// namespace because the function belongs to values_test.
const std::vector<row> &values_test::bssgp_value_rows()
{
	// Digits are packed low half first. 62f210 reads 2, 6, then 2 with f in place of a third MNC
	// digit, then 0, 1: MCC 262, MNC 01. In 130062 that place holds a 0, the third digit of MNC
	// 260. An IMSI shares its first octet with the type: 0x29 is digit 2, the odd-count bit and
	// type 1. With 14 digits the count is even, so the first octet is 0x21 and the last, f9, is
	// filled up with f.
	static const std::vector<row> rows = {
		{"no alignment octets", GSM0818_IE_ALIGNMENT_OCTETS, "", {{"octets", 0}}},
		{"three alignment octets",
	         GSM0818_IE_ALIGNMENT_OCTETS,
	         "000000",
	         {{"octets", 3, "000000"}}},

		{"Bmax default MS", GSM0818_IE_BMAX_DEFAULT_MS, "0190", {{"bmax", 400}}},
		{"BVC bucket size", GSM0818_IE_BVC_BUCKET_SIZE, "ffff", {{"bmax", 65535}}},
		{"MS bucket size", GSM0818_IE_MS_BUCKET_SIZE, "0064", {{"bmax", 100}}},
		{"bucket leak rate", GSM0818_IE_BUCKET_LEAK_RATE_R, "0fa0", {{"r", 4000}}},
		{"R_default_MS", GSM0818_IE_R_DEFAULT_MS, "0032", {{"r", 50}}},
		{"BVCI", GSM0818_IE_BVCI, "0002", {{"bvci", 2}}},
		{"signalling BVCI", GSM0818_IE_BVCI, "0000", {{"bvci", 0}}},
		{"BVC measurement", GSM0818_IE_BVC_MEASUREMENT, "0010", {{"delay", 16}}},

		{"cause BVCI unknown", GSM0818_IE_CAUSE, "05", {{"cause", 5, "BVCI unknown"}}},
		{"cause protocol error",
	         GSM0818_IE_CAUSE,
	         "27",
	         {{"cause", 0x27, "Protocol error - unspecified"}}},
		{"cause without a name", GSM0818_IE_CAUSE, "7f", {{"cause", 0x7f, "reserved"}}},

		{"cell identifier, 2-digit MNC",
	         GSM0818_IE_CELL_IDENTIFIER,
	         "62f210 1234 56 789a",
	         {{"mcc", 0, "262"},
	          {"mnc", 0, "01"},
	          {"lac", 0x1234},
	          {"rac", 0x56},
	          {"ci", 0x789a}}},
		{"cell identifier, 3-digit MNC",
	         GSM0818_IE_CELL_IDENTIFIER,
	         "130062 fffe 01 0001",
	         {{"mcc", 0, "310"}, {"mnc", 0, "260"}, {"lac", 0xfffe}, {"rac", 1}, {"ci", 1}}},

		{"DRX parameters",
	         GSM0818_IE_DRX_PARAMETERS,
	         "0a03",
	         {{"split_pg_cycle_code", 10},
	          {"cn_drx_cycle_coefficient", 0},
	          {"split_on_ccch", 0},
	          {"non_drx_timer", 3, "max. 4 sec non-DRX mode after transfer state"}}},
		{"DRX parameters, every bit",
	         GSM0818_IE_DRX_PARAMETERS,
	         "ffff",
	         {{"split_pg_cycle_code", 255},
	          {"cn_drx_cycle_coefficient", 15},
	          {"split_on_ccch", 1},
	          {"non_drx_timer", 7}}},

		{"flush: deleted",
	         GSM0818_IE_FLUSH_ACTION,
	         "00",
	         {{"action", 0, "LLC-PDU(s) deleted"}}},
		{"flush: transferred",
	         GSM0818_IE_FLUSH_ACTION,
	         "01",
	         {{"action", 1, "LLC-PDU(s) transferred"}}},

		{"IMSI, 15 digits",
	         GSM0818_IE_IMSI,
	         "2926100000000010",
	         {{"digits", 0, "262010000000001"}}},
		{"IMSI, 14 digits",
	         GSM0818_IE_IMSI,
	         "21435121436587f9",
	         {{"digits", 0, "23415123456789"}}},

		{"LLC frames discarded", GSM0818_IE_LLC_FRAMES_DISCARDED, "03", {{"frames", 3}}},
		{"location area",
	         GSM0818_IE_LOCATION_AREA,
	         "62f2101234",
	         {{"mcc", 0, "262"}, {"mnc", 0, "01"}, {"lac", 0x1234}}},
		{"mobile id, IMSI",
	         GSM0818_IE_MOBILE_ID,
	         "2926100000000010",
	         {{"type", 1, "IMSI"}, {"digits", 0, "262010000000001"}}},
		{"PDU lifetime 4 s", GSM0818_IE_PDU_LIFETIME, "0190", {{"delay", 400}}},
		{"PDU lifetime infinite", GSM0818_IE_PDU_LIFETIME, "ffff", {{"delay", 0xffff}}},

		{"priority 5, may preempt, queuing",
	         GSM0818_IE_PRIORITY,
	         "56",
	         {{"pci", 1}, {"priority_level", 5, "priority level 5"}, {"qa", 1}, {"pvi", 0}}},
		{"no priority, vulnerable",
	         GSM0818_IE_PRIORITY,
	         "3d",
	         {{"pci", 0}, {"priority_level", 15, "no priority"}, {"qa", 0}, {"pvi", 1}}},

		{"QoS best effort, normal priority",
	         GSM0818_IE_QOS_PROFILE,
	         "000021",
	         {{"peak_bit_rate", 0},
	          {"peak_bit_rate_granularity", 0, "100 bit/s"},
	          {"cr", 1},
	          {"t", 0},
	          {"a", 0},
	          {"precedence", 1, "normal priority"}}},
		{"QoS 200 kbit/s, low priority",
	         GSM0818_IE_QOS_PROFILE,
	         "00c85a",
	         {{"peak_bit_rate", 200},
	          {"peak_bit_rate_granularity", 1, "1000 bit/s"},
	          {"cr", 0},
	          {"t", 1},
	          {"a", 1},
	          {"precedence", 2, "low priority"}}},
		{"QoS, precedence 7",
	         GSM0818_IE_QOS_PROFILE,
	         "ffffc7",
	         {{"peak_bit_rate_granularity", 3},
	          {"precedence", 7, "reserved (normal priority)"}}},

		{"radio cause link quality",
	         GSM0818_IE_RADIO_CAUSE,
	         "01",
	         {{"cause", 1, "Radio link quality insufficient to continue communication"}}},
		{"radio cause without a name",
	         GSM0818_IE_RADIO_CAUSE,
	         "40",
	         {{"cause", 0x40, "reserved"}}},
		{"routeing area",
	         GSM0818_IE_ROUTEING_AREA,
	         "62f210123456",
	         {{"mcc", 0, "262"}, {"mnc", 0, "01"}, {"lac", 0x1234}, {"rac", 0x56}}},
		{"suspend reference number",
	         GSM0818_IE_SUSPEND_REFERENCE_NUMBER,
	         "07",
	         {{"number", 7}}},
		{"tag", GSM0818_IE_TAG, "01", {{"tag", 1}}},
		{"TLLI", GSM0818_IE_TLLI, "c0001234", {{"tlli", 0xc0001234}}},
		{"TMSI", GSM0818_IE_TMSI, "12345678", {{"tmsi", 0x12345678}}},
		{"octets affected",
	         GSM0818_IE_NUMBER_OF_OCTETS_AFFECTED,
	         "0005dc",
	         {{"octets", 1500}}},
		{"octets affected, the most",
	         GSM0818_IE_NUMBER_OF_OCTETS_AFFECTED,
	         "ffffff",
	         {{"octets", 0xffffff}}},

		{"PFI best effort",
	         GSM0818_IE_PACKET_FLOW_IDENTIFIER_PFI,
	         "00",
	         {{"pfi", 0, "best effort"}}},
		{"PFI TOM8", GSM0818_IE_PACKET_FLOW_IDENTIFIER_PFI, "03", {{"pfi", 3, "TOM8"}}},
		{"PFI dynamic",
	         GSM0818_IE_PACKET_FLOW_IDENTIFIER_PFI,
	         "08",
	         {{"pfi", 8, "dynamically assigned"}}},
		{"PFI dynamic, the last",
	         GSM0818_IE_PACKET_FLOW_IDENTIFIER_PFI,
	         "7f",
	         {{"pfi", 127}}},

		{"packet flow timer 5 minutes",
	         GSM0818_IE_GPRS_TIMER,
	         "25",
	         {{"unit", 1, "1 minute"}, {"value", 5}}},
		{"packet flow timer deactivated",
	         GSM0818_IE_GPRS_TIMER,
	         "e0",
	         {{"unit", 7, "deactivated"}, {"value", 0}}},
		{"packet flow timer, unit 4",
	         GSM0818_IE_GPRS_TIMER,
	         "9f",
	         {{"unit", 4, "reserved (1 minute)"}, {"value", 31}}},

		{"feature bitmap PFC",
	         GSM0818_IE_FEATURE_BITMAP,
	         "01",
	         {{"pfc", 1}, {"cbl", 0}, {"mbms", 0}}},
		{"feature bitmap CBL and RIM",
	         GSM0818_IE_FEATURE_BITMAP,
	         "12",
	         {{"pfc", 0}, {"cbl", 1}, {"inr", 0}, {"lcs", 0}, {"rim", 1}, {"pfc_fc", 0}}},
		{"feature bitmap, every feature",
	         GSM0818_IE_FEATURE_BITMAP,
	         "ff",
	         {{"enhanced_radio_status", 1}, {"mbms", 1}, {"lcs", 1}, {"inr", 1}}},

		{"NSEI", GSM0818_IE_NSEI, "07d0", {{"nsei", 2000}}},

		{"extended feature bitmap PS handover",
	         GSM0818_IE_EXTENDED_FEATURE_BITMAP,
	         "01",
	         {{"ps_handover", 1}, {"gigabit_interface", 0}, {"edrx", 0}}},
		{"extended feature bitmap, later features",
	         GSM0818_IE_EXTENDED_FEATURE_BITMAP,
	         "73",
	         {{"ps_handover", 1},
	          {"gigabit_interface", 1},
	          {"mocn", 0},
	          {"cs_ps_coordination", 0},
	          {"ec_gsm_iot", 1},
	          {"dcn", 1},
	          {"edrx", 1}}},
		{"extended feature bitmap, four features",
	         GSM0818_IE_EXTENDED_FEATURE_BITMAP,
	         "0c",
	         {{"mocn", 1}, {"cs_ps_coordination", 1}, {"ec_gsm_iot", 0}}},

		{"bucket full ratio", GSM0818_IE_BUCKET_FULL_RATIO, "32", {{"ratio", 50}}},
		{"flow control granularity 1000",
	         GSM0818_IE_FLOW_CONTROL_GRANULARITY,
	         "01",
	         {{"granularity", 1, "1000 octets or bit/s"}}},
		{"flow control granularity 100000",
	         GSM0818_IE_FLOW_CONTROL_GRANULARITY,
	         "03",
	         {{"granularity", 3, "100000 octets or bit/s"}}},
		{"RA-Cap-UPD-Cause TLLI unknown",
	         GSM0818_IE_RA_CAP_UPD_CAUSE,
	         "01",
	         {{"cause", 1, "TLLI unknown in SGSN"}}},
		{"RA-Cap-UPD-Cause without a name",
	         GSM0818_IE_RA_CAP_UPD_CAUSE,
	         "09",
	         {{"cause", 9, "reserved"}}},
		{"channel needed SDCCH", GSM0818_IE_CHANNEL_NEEDED, "01", {{"channel_needed", 1}}},
		{"eMLPP priority level 0", GSM0818_IE_EMLPP_PRIORITY, "05", {{"call_priority", 5}}},
		{"PLMN identity",
	         GSM0818_IE_PLMN_IDENTITY,
	         "62f210",
	         {{"mcc", 0, "262"}, {"mnc", 0, "01"}}},
		{"selected PLMN, 3-digit MNC",
	         GSM0818_IE_SELECTED_PLMN_ID,
	         "130062",
	         {{"mcc", 0, "310"}, {"mnc", 0, "260"}}},
		{"old RAI",
	         GSM0818_IE_OLD_ROUTING_AREA_IDENTIFICATION,
	         "62f210123456",
	         {{"lac", 0x1234}, {"rac", 0x56}}},
	};
	// The vector is built on the first call and kept, so the reference stays valid for the tests
	// that use it.
	return rows;
}

namespace {

using values_test::bssgp_value_rows;
using values_test::rsl_value_rows;

// Every description of both protocols: sound, sampled, and each sample
// round-trips at every cut.
TEST(GsmValues, EveryDescriptionWalks)
{
	// Filled in by the walks and compared with a floor below. Without that, a walk that found few
	// descriptions or none could pass unnoticed.
	size_t rsl = 0, bssgp = 0;
	EXPECT_TRUE(values_test::walk(gsm0858_value_desc, rsl_value_rows(), &rsl));
	EXPECT_TRUE(values_test::walk(gsm0818_value_desc, bssgp_value_rows(), &bssgp));
	// Lower bounds rather than exact counts, so a new description does not break the test while a
	// lost one can.
	EXPECT_GE(rsl, 34u);
	EXPECT_GE(bssgp, 39u);

	// The UNITDATA fields, which no element identifier finds.
	EXPECT_TRUE(values_test::desc_sound(&gsm0818_unitdata_fields_desc));
	// Seven octets, a TLLI of four and a QoS Profile of three. The description is passed directly
	// because the walk looks descriptions up by element identifier.
	EXPECT_TRUE(values_test::round_trips(&gsm0818_unitdata_fields_desc, hex("c000123400c85a")));
}

TEST(Gsm0818Values, DecodeFieldsAndEncodeBack)
{
	// Two rows traced by bits. Priority 0x56 is 0 1 0101 1 0: spare, pci 1, level 5, qa 1, pvi 0.
	// The last QoS octet 0x5a is 01 0 1 1 010: granularity 1, cr 0, t 1, a 1, precedence 2. In a
	// timer the top three bits are the unit and the low five the value, so 0x25 is unit 1, value
	// 5.
	values_test::decode_rows(gsm0818_value_desc, bssgp_value_rows());
}

TEST(Gsm0818Values, DecodeRefuses)
{
	// The error tells the kind of fault. A wrong size gives too short or too long, a half-octet
	// that is no decimal digit gives bad digit, and a spare bit or an unassigned code gives
	// reserved. Priority d6 is the accepted 56 with its top bit set, and 42 is the same element
	// with level 0. The IMSI element also refuses other identity types: the low three bits of f4
	// say 4 and those of 3a say 2, where an IMSI has 1. PFI 4 and 7 are refused while the decoded
	// rows show 3 and 8 accepted.
	const values_test::refusal rows[] = {
		{"four alignment octets", GSM0818_IE_ALIGNMENT_OCTETS, "00000000",
	         VELK_VALUE_ERR_TOO_LONG},
		{"bucket size, one octet", GSM0818_IE_MS_BUCKET_SIZE, "01",
	         VELK_VALUE_ERR_TOO_SHORT},
		{"leak rate, three octets", GSM0818_IE_R_DEFAULT_MS, "010203",
	         VELK_VALUE_ERR_TOO_LONG},
		{"BVCI, empty", GSM0818_IE_BVCI, "", VELK_VALUE_ERR_TOO_SHORT},
		{"NSEI, three octets", GSM0818_IE_NSEI, "07d000", VELK_VALUE_ERR_TOO_LONG},
		{"cause, two octets", GSM0818_IE_CAUSE, "0505", VELK_VALUE_ERR_TOO_LONG},
		{"cell identifier, 7 octets", GSM0818_IE_CELL_IDENTIFIER, "62f2101234 56 78",
	         VELK_VALUE_ERR_TOO_SHORT},
		{"cell identifier, 9 octets", GSM0818_IE_CELL_IDENTIFIER, "62f2101234 56 789a00",
	         VELK_VALUE_ERR_TOO_LONG},
		{"cell identifier, MCC digit A", GSM0818_IE_CELL_IDENTIFIER, "6af2101234 56 789a",
	         VELK_VALUE_ERR_BAD_DIGIT},
		{"DRX parameters, one octet", GSM0818_IE_DRX_PARAMETERS, "0a",
	         VELK_VALUE_ERR_TOO_SHORT},
		{"flush action 2", GSM0818_IE_FLUSH_ACTION, "02", VELK_VALUE_ERR_RESERVED},
		{"IMSI, empty", GSM0818_IE_IMSI, "", VELK_VALUE_ERR_TOO_SHORT},
		{"IMSI element holding a TMSI", GSM0818_IE_IMSI, "f412345678",
	         VELK_VALUE_ERR_RESERVED},
		{"IMSI element holding an IMEI", GSM0818_IE_IMSI, "3a21436587092143",
	         VELK_VALUE_ERR_RESERVED},
		{"IMSI, digit B", GSM0818_IE_IMSI, "29b6100000000010", VELK_VALUE_ERR_BAD_DIGIT},
		{"location area, 4 octets", GSM0818_IE_LOCATION_AREA, "62f21012",
	         VELK_VALUE_ERR_TOO_SHORT},
		{"routeing area, 7 octets", GSM0818_IE_ROUTEING_AREA, "62f21012345600",
	         VELK_VALUE_ERR_TOO_LONG},
		{"priority, spare bit", GSM0818_IE_PRIORITY, "d6", VELK_VALUE_ERR_RESERVED},
		{"priority level 0", GSM0818_IE_PRIORITY, "42", VELK_VALUE_ERR_RESERVED},
		{"QoS, two octets", GSM0818_IE_QOS_PROFILE, "0000", VELK_VALUE_ERR_TOO_SHORT},
		{"QoS, four octets", GSM0818_IE_QOS_PROFILE, "00002100", VELK_VALUE_ERR_TOO_LONG},
		{"PFI 4", GSM0818_IE_PACKET_FLOW_IDENTIFIER_PFI, "04", VELK_VALUE_ERR_RESERVED},
		{"PFI 7", GSM0818_IE_PACKET_FLOW_IDENTIFIER_PFI, "07", VELK_VALUE_ERR_RESERVED},
		{"PFI, spare bit", GSM0818_IE_PACKET_FLOW_IDENTIFIER_PFI, "80",
	         VELK_VALUE_ERR_RESERVED},
		{"TLLI, three octets", GSM0818_IE_TLLI, "c00012", VELK_VALUE_ERR_TOO_SHORT},
		{"TMSI, five octets", GSM0818_IE_TMSI, "1234567800", VELK_VALUE_ERR_TOO_LONG},
		{"octets affected, two octets", GSM0818_IE_NUMBER_OF_OCTETS_AFFECTED, "0005",
	         VELK_VALUE_ERR_TOO_SHORT},
		{"feature bitmap, two octets", GSM0818_IE_FEATURE_BITMAP, "0100",
	         VELK_VALUE_ERR_TOO_LONG},
		{"extended feature bitmap, empty", GSM0818_IE_EXTENDED_FEATURE_BITMAP, "",
	         VELK_VALUE_ERR_TOO_SHORT},
		{"extended feature bitmap, spare bit", GSM0818_IE_EXTENDED_FEATURE_BITMAP, "80",
	         VELK_VALUE_ERR_RESERVED},
		{"packet flow timer, two octets", GSM0818_IE_GPRS_TIMER, "2500",
	         VELK_VALUE_ERR_TOO_LONG},
		{"flow control granularity, spare bits", GSM0818_IE_FLOW_CONTROL_GRANULARITY, "04",
	         VELK_VALUE_ERR_RESERVED},
		{"bucket full ratio, two octets", GSM0818_IE_BUCKET_FULL_RATIO, "3200",
	         VELK_VALUE_ERR_TOO_LONG},
	};
	// The lookup goes by element identifier, which is why the UNITDATA fields are tried separately
	// below: they have none.
	values_test::refuses(gsm0818_value_desc, rows);

	gsm0818_unitdata_fields u;
	// One octet short of the seven that the TLLI and QoS Profile take together.
	const bytes six = hex("c000123400c8");
	EXPECT_EQ(gsm0818_unitdata_fields_dec(&u, six.data(), six.size()),
	          VELK_VALUE_ERR_TOO_SHORT);
	// The same six octets with no struct to fill: the null argument is reported, not the short
	// length.
	EXPECT_EQ(gsm0818_unitdata_fields_dec(nullptr, six.data(), six.size()),
	          VELK_VALUE_ERR_INVALID);
	gsm0818_imsi imsi;
	// A null value with a length of 3 is an argument error, and not treated as an empty value.
	EXPECT_EQ(gsm0818_imsi_dec(&imsi, nullptr, 3), VELK_VALUE_ERR_INVALID);
}

TEST(Gsm0818Values, EncodeRefuses)
{
	// Refused structs share this one code, unlike decoding, which tells the reasons apart.
	// Out-of-range fields are refused rather than cut down to their bits; cutting would quietly
	// encode a different value.
	constexpr int inv = VELK_VALUE_ERR_INVALID;
	// Members are pci, level, qa, pvi. Level 0 is refused here as it is by the decoder. Level 16
	// needs a fifth bit, and cut to four it would turn into 0. The third line puts 2 into the
	// one-bit pci.
	EXPECT_EQ(encode_refused(gsm0818_priority_enc, gsm0818_priority{0, 0, 0, 0}), inv);
	EXPECT_EQ(encode_refused(gsm0818_priority_enc, gsm0818_priority{0, 16, 0, 0}), inv);
	EXPECT_EQ(encode_refused(gsm0818_priority_enc, gsm0818_priority{2, 1, 0, 0}), inv);
	// Members are peak bit rate, granularity, cr, t, a, precedence. Granularity has two bits, so 4
	// is the first value too large; precedence has three, so 8 is.
	EXPECT_EQ(encode_refused(gsm0818_qos_profile_enc, gsm0818_qos_profile{0, 4, 0, 0, 0, 0}),
	          inv);
	EXPECT_EQ(encode_refused(gsm0818_qos_profile_enc, gsm0818_qos_profile{0, 0, 0, 0, 0, 8}),
	          inv);
	// The fourth member, t, is a single bit and cannot hold 2.
	EXPECT_EQ(encode_refused(gsm0818_qos_profile_enc, gsm0818_qos_profile{0, 0, 0, 2, 0, 0}),
	          inv);
	// The TLLI is fine and the fault lies in the nested QoS Profile, whose a is 2, so the range
	// checks must reach the inner struct as well.
	EXPECT_EQ(encode_refused(gsm0818_unitdata_fields_enc,
	                         gsm0818_unitdata_fields{1, {0, 0, 0, 0, 2, 0}}),
	          inv);
	// One more than 0xffffff, the largest count that fits in three octets.
	EXPECT_EQ(encode_refused(gsm0818_number_of_octets_affected_enc,
	                         gsm0818_number_of_octets_affected{0x1000000}),
	          inv);
	// 5 fits the field but is a reserved code; 0x80 on the next line does not fit in seven bits.
	// Both are refused, as they are when decoding.
	EXPECT_EQ(encode_refused(gsm0818_pfi_enc, gsm0818_pfi{5}), inv);
	EXPECT_EQ(encode_refused(gsm0818_pfi_enc, gsm0818_pfi{0x80}), inv);
	EXPECT_EQ(encode_refused(gsm0818_flush_action_enc, gsm0818_flush_action{2}), inv);
	// The count of 4 exceeds the three alignment octets allowed, whatever the octets hold.
	EXPECT_EQ(encode_refused(gsm0818_alignment_octets_enc, gsm0818_alignment_octets{4, {}}),
	          inv);
	// The cycle coefficient has four bits, with 15 as the decoded maximum, and the timer on the
	// next lines has three, with 7 as its maximum. Each is tried one above its limit.
	EXPECT_EQ(encode_refused(gsm0818_drx_parameters_enc, gsm0818_drx_parameters{0, 16, 0, 0}),
	          inv);
	EXPECT_EQ(encode_refused(gsm0818_drx_parameters_enc, gsm0818_drx_parameters{0, 0, 0, 8}),
	          inv);
	// Unit 8 is one past the three-bit unit and value 32 one past the five-bit value. Cut to their
	// bits, both would read 0.
	EXPECT_EQ(encode_refused(gsm0818_gprs_timer_enc, gsm0818_gprs_timer{8, 0}), inv);
	EXPECT_EQ(encode_refused(gsm0818_gprs_timer_enc, gsm0818_gprs_timer{0, 32}), inv);
	EXPECT_EQ(encode_refused(gsm0818_flow_control_granularity_enc,
	                         gsm0818_flow_control_granularity{4}),
	          inv);
	// Features are flags of one bit, so a member must be 0 or 1. A 2 is refused and not taken as
	// "set".
	EXPECT_EQ(encode_refused(gsm0818_feature_bitmap_enc,
	                         gsm0818_feature_bitmap{0, 0, 0, 2, 0, 0, 0, 0}),
	          inv);
	EXPECT_EQ(encode_refused(gsm0818_extended_feature_bitmap_enc,
	                         gsm0818_extended_feature_bitmap{0, 0, 0, 0, 0, 0, 2}),
	          inv);

	const struct {
		const char *label;
		const char *digits;
	} imsis[] = {
		{"no digit", ""},
		{"a letter", "26201a"},
		{"16 digits", "2620100000000001"},
	};
	for (const auto &r : imsis) {
		SCOPED_TRACE(r.label);
		gsm0818_imsi imsi{};
		// The copy writes the terminating null too, so the row of 16 digits needs room for 17
		// characters in the digits member. Fifteen digits is the most an IMSI has, which makes
		// that row one too long.
		std::strcpy(imsi.digits, r.digits);
		EXPECT_EQ(encode_refused(gsm0818_imsi_enc, imsi), inv);
	}
	// Left uninitialised because the next line fills the whole array. With no terminating null in
	// it, the encoder must bound its search for the end by the size of the array.
	gsm0818_imsi unterminated;
	std::memset(unterminated.digits, '1', sizeof unterminated.digits);
	EXPECT_EQ(encode_refused(gsm0818_imsi_enc, unterminated), inv);

	// Zeroed first, so the location area, routeing area and cell codes are 0, and the digits alone
	// decide the result.
	gsm0818_cell_identifier cell{};
	std::strcpy(cell.rai.lai.plmn.mcc, "26"); // two MCC digits
	std::strcpy(cell.rai.lai.plmn.mnc, "01");
	EXPECT_EQ(encode_refused(gsm0818_cell_identifier_enc, cell), inv);
	// Only the MCC changes. That the struct then encodes shows the refusal before it came from the
	// missing third digit.
	std::strcpy(cell.rai.lai.plmn.mcc, "262");
	// The helper passes the encoder's result through, success included: 8 octets, made up of three
	// for the PLMN, two for the LAC, one for the RAC and two for the cell identity.
	EXPECT_EQ(encode_refused(gsm0818_cell_identifier_enc, cell), 8);
	uint8_t seven[7];
	// The struct is valid and the buffer one octet short, so the error is about room and not about
	// the argument.
	EXPECT_EQ(gsm0818_cell_identifier_enc(seven, sizeof seven, &cell), VELK_VALUE_ERR_NO_ROOM);

	// A null buffer of size 0 is a legal way to ask for the length, as the IMSI encoding in the
	// next test does. Here the null struct is what makes the call invalid.
	EXPECT_EQ(gsm0818_tlli_enc(nullptr, 0, nullptr), inv);
}

// A struct filled by hand encodes to the octets the standard lays out.
TEST(Gsm0818Values, EncodeFromStruct)
{
	uint8_t buf[16];
	gsm0818_imsi imsi{};
	std::strcpy(imsi.digits, "001010123456789");
	// With no buffer the encoder only returns the length it needs. Fifteen digits take 8 octets:
	// the first shares its octet with the type, the other fourteen go in pairs.
	ASSERT_EQ(gsm0818_imsi_enc(nullptr, 0, &imsi), 8);
	ASSERT_EQ(gsm0818_imsi_enc(buf, sizeof buf, &imsi), 8);
	// The first octet 0x09 is digit 0 in the high half, then the odd-count bit and type 1. The
	// pairs follow with their halves swapped: 01 becomes 10, 23 becomes 32, and so on up to 89 as
	// 98.
	EXPECT_EQ(bytes(buf, buf + 8), hex("0910101032547698"));

	const gsm0818_priority p{1, 1, 0, 1};
	ASSERT_EQ(gsm0818_priority_enc(buf, sizeof buf, &p), 1);
	// pci gives 0x40, level 1 shifted up by two gives 0x04, qa adds nothing and pvi gives 0x01:
	// together 0x45.
	EXPECT_EQ(buf[0], 0x45);

	const gsm0818_qos_profile q{1000, 2, 1, 1, 0, 0};
	ASSERT_EQ(gsm0818_qos_profile_enc(buf, sizeof buf, &q), 3);
	// The rate 1000 is 0x03e8, high octet first. In the third octet granularity 2 gives 0x80, cr
	// 0x20 and t 0x10, which makes 0xb0.
	EXPECT_EQ(bytes(buf, buf + 3), hex("03e8b0"));
}

// The TLLI and QoS Profile of a DL-UNITDATA, where a parsed PDU has them,
// and its elements, each through its description.
TEST(Gsm0818Values, UnitdataFields)
{
	const bytes pdu = hex("00 c0001234 00c85a"     // type, TLLI (current), QoS Profile
	                      "16 82 0190"             // PDU Lifetime
	                      "17 81 56"               // Priority
	                      "0d 88 2926100000000010" // IMSI
	                      "28 81 08"               // PFI
	                      "0e 83 010203");         // LLC-PDU
	tlv_msg m;
	// The parsed message points into pdu, which therefore has to stay alive and unchanged for the
	// rest of the test.
	ASSERT_GE(gsm0818_msg_parse(&m, pdu.data(), pdu.size()), 0);
	gsm0818_unitdata_fields u;
	// The parser files elements only, so the fixed fields are read from the start of the PDU by
	// offset. The length is the distance from the TLLI to the first element, 8 - 1 = 7 octets. A
	// decoder returns 0 on success, whereas an encoder returns the octet count.
	ASSERT_EQ(gsm0818_unitdata_fields_dec(&u, m.data + GSM0818_UNITDATA_TLLI_OFFSET,
	                                      GSM0818_UNITDATA_IES_OFFSET -
	                                              GSM0818_UNITDATA_TLLI_OFFSET),
	          0);
	EXPECT_EQ(u.tlli, 0xc0001234u);
	// The rate is kept as coded and not multiplied out: 200 in steps of 1000 bit/s, given by the
	// granularity on the next line, means 200 kbit/s.
	EXPECT_EQ(u.qos.peak_bit_rate, 200);
	EXPECT_EQ(u.qos.peak_bit_rate_granularity, 1);
	EXPECT_EQ(u.qos.t, 1);
	EXPECT_EQ(u.qos.a, 1);
	EXPECT_EQ(u.qos.precedence, 2);
	uint8_t again[7];
	ASSERT_EQ(gsm0818_unitdata_fields_enc(again, sizeof again, &u), 7);
	// The slice from 1 up to but excluding 8 leaves out the type octet, so the encoded fields are
	// compared with just the seven octets they were decoded from.
	EXPECT_EQ(bytes(again, again + 7), bytes(pdu.begin() + 1, pdu.begin() + 8));

	const struct {
		uint8_t iei;
		values_test::want w;
	} fields[] = {
		{GSM0818_IE_PDU_LIFETIME, {"delay", 400}},
		{GSM0818_IE_PRIORITY, {"priority_level", 5, "priority level 5"}},
		{GSM0818_IE_IMSI, {"digits", 0, "262010000000001"}},
		{GSM0818_IE_PACKET_FLOW_IDENTIFIER_PFI, {"pfi", 8, "dynamically assigned"}},
	};
	// Each element goes from slot to octets to description, the path a reader of a whole PDU would
	// take, where the row tests start from bare values.
	for (const auto &f : fields) {
		SCOPED_TRACE(f.w.key);
		// Checked before the value is touched, because the copy below reads through the pointer of
		// the slot.
		ASSERT_TRUE(TLVP_PRESENT(&m.ies, f.iei));
		const bytes v(TLVP_VAL(&m.ies, f.iei),
		              TLVP_VAL(&m.ies, f.iei) + TLVP_LEN(&m.ies, f.iei));
		EXPECT_TRUE(values_test::decodes_to(gsm0818_value_desc(f.iei), v, {f.w}));
	}
	// The LLC-PDU parses as an element, but a lookup of its description gives null. Callers of the
	// lookup have to expect that even for elements present in the message.
	EXPECT_EQ(gsm0818_value_desc(GSM0818_IE_LLC_PDU), nullptr); // stays hex
}

TEST(Gsm0818Values, Names)
{
	EXPECT_STREQ(gsm0818_cause_name(0x00), "Processor overload");
	EXPECT_STREQ(gsm0818_cause_name(0x09), "BVCI blocked");
	// A gap inside the range of named causes has to give "reserved" too, not a null string.
	EXPECT_STREQ(gsm0818_cause_name(0x0d), "reserved");
	EXPECT_STREQ(gsm0818_cause_name(0x35), "Distance");
	// The last two values that follow mark the upper edge: 0x4b has a name and 0x4c no longer
	// does.
	EXPECT_STREQ(gsm0818_cause_name(0x4b), "Invalid CSG cell");
	EXPECT_STREQ(gsm0818_cause_name(0x4c), "reserved");
	// The argument is wider than an octet. Cut to its low octet, 0x300 would become 0 and come
	// back as "Processor overload", so the whole value must be range-checked.
	EXPECT_STREQ(gsm0818_cause_name(0x300), "reserved");
	EXPECT_STREQ(gsm0818_radio_cause_name(0x04), "Cell reselection failure");
	EXPECT_STREQ(gsm0818_non_drx_timer_name(0), "no non-DRX mode after transfer state");
	// One above the largest value the three-bit timer field can hold.
	EXPECT_STREQ(gsm0818_non_drx_timer_name(8), "reserved");
	EXPECT_STREQ(gsm0818_priority_level_name(1), "priority level 1 (highest)");
	EXPECT_STREQ(gsm0818_priority_level_name(14), "priority level 14 (lowest)");
	// Level 0 has a name of its own, "spare", although the decoder and the encoder refuse it.
	EXPECT_STREQ(gsm0818_priority_level_name(0), "spare");
	EXPECT_STREQ(gsm0818_pfi_name(2), "SMS");
	EXPECT_STREQ(gsm0818_pfi_name(5), "reserved");
	EXPECT_STREQ(gsm0818_pfi_name(0x80), "reserved");
	EXPECT_STREQ(gsm0818_peak_bit_rate_granularity_name(3), "100000 bit/s");
	EXPECT_STREQ(gsm0818_gprs_timer_unit_name(2), "decihours");
	// The name functions answer for codes the decoder refuses as well: flush action 2 does not
	// decode but still has a printable name.
	EXPECT_STREQ(gsm0818_flush_action_name(2), "reserved");

	// Null covers two situations: an element the protocol has but that is not described field by
	// field, and, on the next line, an identifier that no element has.
	EXPECT_EQ(gsm0818_value_desc(GSM0818_IE_MS_RADIO_ACCESS_CAPABILITY), nullptr);
	EXPECT_EQ(gsm0818_value_desc(0xff), nullptr);
	// One coding, one description, whichever element carries it.
	EXPECT_EQ(gsm0818_value_desc(GSM0818_IE_BVC_BUCKET_SIZE),
	          gsm0818_value_desc(GSM0818_IE_MS_BUCKET_SIZE));
	EXPECT_EQ(gsm0818_value_desc(GSM0818_IE_ROUTEING_AREA), &gsm_rai_desc);
}

} // namespace
