// SPDX-License-Identifier: Apache-2.0
// Abis RSL element values: real-looking values of every covered element
// decoded field by field through their descriptions and encoded back; the
// values each decoder refuses and why; the structs each encoder refuses; the
// names of coded values.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gsm/gsm0858.h"
#include "gsm/gsm0858_values.h"
#include "tests/gsm/values_test_util.h"

using values_test::bytes;
using values_test::encode_refused;
using values_test::hex;
using values_test::row;

// Each row holds a label, the element identifier, the value in hex and the fields expected after
// decoding. A field gives its key, its number and, where wanted, its text: a name for a coded
// value, or the content for octets and digits, where the number may be a length, as in {"key", 8,
// ...}. Not every field need be listed; the RACH row names only the channel type. The definition
// is qualified with values_test and stands outside the unnamed namespace, so it has external
// linkage and matches the declaration from the utility header.
const std::vector<row> &values_test::rsl_value_rows()
{
	// Worked bit layouts: channel number 7d is 01111 101, SDCCH/8 (01 followed by three subchannel
	// bits) with subchannel 7 on timeslot 5. Frame number 2a8d is 00101 010100 01101, so t1p 5, t3
	// 20, t2 13. In channel identification, a367 is 101 0 00 1101100111: tsc 5, no hopping, ARFCN
	// 871. With the hopping bit set the same low bits split differently: 5ec5 is 010 1 111011
	// 000101, so tsc 2, MAIO 59, HSN 5.
	static const std::vector<row> rows = {
		{"TCH/F on timeslot 2",
	         GSM0858_IE_CHANNEL_NUMBER,
	         "0a",
	         {{"channel_type", 0x01, "Bm + ACCH"}, {"subchannel", 0}, {"timeslot", 2}}},
		{"TCH/H subchannel 1",
	         GSM0858_IE_CHANNEL_NUMBER,
	         "1b",
	         {{"channel_type", 0x02, "Lm + ACCH"}, {"subchannel", 1}, {"timeslot", 3}}},
		{"SDCCH/4 subchannel 2",
	         GSM0858_IE_CHANNEL_NUMBER,
	         "30",
	         {{"channel_type", 0x04, "SDCCH/4 + ACCH"}, {"subchannel", 2}, {"timeslot", 0}}},
		{"SDCCH/8 subchannel 7",
	         GSM0858_IE_CHANNEL_NUMBER,
	         "7d",
	         {{"channel_type", 0x08, "SDCCH/8 + ACCH"}, {"subchannel", 7}, {"timeslot", 5}}},
		{"BCCH",
	         GSM0858_IE_CHANNEL_NUMBER,
	         "80",
	         {{"channel_type", 0x10, "BCCH"}, {"subchannel", 0}, {"timeslot", 0}}},
		{"RACH",
	         GSM0858_IE_CHANNEL_NUMBER,
	         "88",
	         {{"channel_type", 0x11, "uplink CCCH (RACH)"}}},
		{"PCH/AGCH",
	         GSM0858_IE_CHANNEL_NUMBER,
	         "90",
	         {{"channel_type", 0x12, "downlink CCCH (paging and access grant)"}}},

		{"main channel SAPI 0",
	         GSM0858_IE_LINK_IDENTIFIER,
	         "00",
	         {{"channel", 0, "main signalling channel (FACCH or SDCCH)"},
	          {"na", 0},
	          {"priority", 0, "normal priority"},
	          {"sapi", 0}}},
		{"SACCH SAPI 3",
	         GSM0858_IE_LINK_IDENTIFIER,
	         "43",
	         {{"channel", 1, "SACCH"}, {"sapi", 3}}},
		{"not applicable, low priority",
	         GSM0858_IE_LINK_IDENTIFIER,
	         "30",
	         {{"na", 1}, {"priority", 2, "low priority"}}},

		{"immediate assignment",
	         GSM0858_IE_ACTIVATION_TYPE,
	         "00",
	         {{"reactivation", 0},
	          {"activation", 0, "intra-cell channel change, immediate assignment procedure"}}},
		{"reactivation, synchronous handover",
	         GSM0858_IE_ACTIVATION_TYPE,
	         "83",
	         {{"reactivation", 1},
	          {"activation", 3, "inter-cell channel change, synchronous handover procedure"}}},
		{"multislot", GSM0858_IE_ACTIVATION_TYPE, "05", {{"activation", 5}}},

		{"BS power Pn - 10 dB",
	         GSM0858_IE_BS_POWER,
	         "05",
	         {{"power_level", 5}, {"fpc_epc", 0}, {"epc_mode", 0}}},
		{"BS power with FPC",
	         GSM0858_IE_BS_POWER,
	         "1f",
	         {{"power_level", 15}, {"fpc_epc", 1}}},
		{"BS power in EPC mode",
	         GSM0858_IE_BS_POWER,
	         "30",
	         {{"power_level", 0}, {"fpc_epc", 1}, {"epc_mode", 1}}},

		{"MS power 7", GSM0858_IE_MS_POWER, "07", {{"power_level", 7}, {"fpc_epc", 0}}},
		{"MS power 31 with FPC",
	         GSM0858_IE_MS_POWER,
	         "3f",
	         {{"power_level", 31}, {"fpc_epc", 1}}},

		{"speech TCH/F AMR, DTX",
	         GSM0858_IE_CHANNEL_MODE,
	         "03010821",
	         {{"dtx_dl", 1},
	          {"dtx_ul", 1},
	          {"indicator", 1, "speech"},
	          {"rate_type", 0x08, "full rate TCH channel Bm"},
	          {"speech_coding", 0x21, "GSM speech coding algorithm version 3"}}},
		{"speech TCH/H FR",
	         GSM0858_IE_CHANNEL_MODE,
	         "02010901",
	         {{"dtx_dl", 1}, {"dtx_ul", 0}, {"rate_type", 0x09}, {"speech_coding", 0x01}}},
		{"data, non-transparent",
	         GSM0858_IE_CHANNEL_MODE,
	         "00020851",
	         {{"indicator", 2, "data"}, {"non_transparent", 1}, {"data_rate", 0x11}}},
		{"data, transparent, multislot",
	         GSM0858_IE_CHANNEL_MODE,
	         "00020a18",
	         {{"rate_type", 0x0a}, {"non_transparent", 0}, {"data_rate", 0x18}}},
		{"signalling on SDCCH",
	         GSM0858_IE_CHANNEL_MODE,
	         "00030100",
	         {{"indicator", 3, "signalling"}, {"rate_type", 0x01, "SDCCH"}}},

		{"A5/1 with Kc",
	         GSM0858_IE_ENCRYPTION_INFORMATION,
	         "020011223344556677",
	         {{"algorithm", 2, "GSM A5/1"}, {"key", 8, "0011223344556677"}}},
		{"no encryption",
	         GSM0858_IE_ENCRYPTION_INFORMATION,
	         "01",
	         {{"algorithm", 1, "no encryption"}}},
		{"A5/4 with a 128-bit key",
	         GSM0858_IE_ENCRYPTION_INFORMATION,
	         "05000102030405060708090a0b0c0d0e0f",
	         {{"algorithm", 5, "GSM A5/4"}}},

		{"frame number",
	         GSM0858_IE_FRAME_NUMBER,
	         "2a8d",
	         {{"t1p", 5}, {"t3", 20}, {"t2", 13}}},
		{"starting time, every bit set",
	         GSM0858_IE_STARTING_TIME,
	         "ffff",
	         {{"t1p", 31}, {"t3", 63}, {"t2", 31}}},
		{"starting time",
	         GSM0858_IE_STARTING_TIME,
	         "0000",
	         {{"t1p", 0}, {"t3", 0}, {"t2", 0}}},

		{"handover reference", GSM0858_IE_HANDOVER_REFERENCE, "5c", {{"reference", 92}}},

		{"L1 information",
	         GSM0858_IE_L1_INFORMATION,
	         "3c05",
	         {{"ms_power_level", 7}, {"fpc", 1}, {"srr", 0}, {"timing_advance", 5}}},
		{"L1 information, SACCH repetition requested",
	         GSM0858_IE_L1_INFORMATION,
	         "3e05",
	         {{"fpc", 1}, {"srr", 1}}},
		{"L1 information, far MS",
	         GSM0858_IE_L1_INFORMATION,
	         "f83f",
	         {{"ms_power_level", 31}, {"fpc", 0}, {"timing_advance", 63}}},

		{"MS identity IMSI",
	         GSM0858_IE_MS_IDENTITY,
	         "2926100000000010",
	         {{"type", 1, "IMSI"}, {"odd", 1}, {"digits", 0, "262010000000001"}}},
		{"MS identity TMSI",
	         GSM0858_IE_MS_IDENTITY,
	         "f412345678",
	         {{"type", 4}, {"tmsi", 0x12345678}}},
		{"MS identity IMSI, even",
	         GSM0858_IE_MS_IDENTITY,
	         "21435121436587f9",
	         {{"odd", 0}, {"digits", 0, "23415123456789"}}},

		{"paging group", GSM0858_IE_PAGING_GROUP, "07", {{"paging_group", 7}}},
		{"paging load", GSM0858_IE_PAGING_LOAD, "0100", {{"paging_buffer_space", 256}}},
		{"access delay", GSM0858_IE_ACCESS_DELAY, "0f", {{"access_delay", 15}}},

		{"RACH load",
	         GSM0858_IE_RACH_LOAD,
	         "00c800100003",
	         {{"slot_count", 200},
	          {"busy_count", 16},
	          {"access_count", 3},
	          {"supplementary", 0}}},
		{"RACH load with supplementary information",
	         GSM0858_IE_RACH_LOAD,
	         "ffff000100020102",
	         {{"slot_count", 65535}, {"supplementary", 2, "0102"}}},

		{"request reference",
	         GSM0858_IE_REQUEST_REFERENCE,
	         "e32a8d",
	         {{"ra", 0xe3}, {"t1p", 5}, {"t3", 20}, {"t2", 13}}},

		{"RLM cause T200",
	         GSM0858_IE_RLM_CAUSE,
	         "01",
	         {{"cause", 1, "timer T200 expired (N200+1) times"}}},
		{"RLM cause sequence error",
	         GSM0858_IE_RLM_CAUSE,
	         "07",
	         {{"cause", 7, "sequence error"}}},

		{"timing advance", GSM0858_IE_TIMING_ADVANCE, "3f", {{"timing_advance", 63}}},
		{"timing advance, extended range",
	         GSM0858_IE_TIMING_ADVANCE,
	         "db",
	         {{"timing_advance", 219}}},

		{"uplink measurements",
	         GSM0858_IE_UPLINK_MEASUREMENTS,
	         "5a1e2b",
	         {{"dtx_dl", 1},
	          {"rxlev_full", 26},
	          {"rxlev_sub", 30},
	          {"rxqual_full", 5},
	          {"rxqual_sub", 3},
	          {"supplementary", 0}}},
		{"uplink measurements with supplementary information",
	         GSM0858_IE_UPLINK_MEASUREMENTS,
	         "3f3f3f0102",
	         {{"dtx_dl", 0}, {"rxlev_full", 63}, {"supplementary", 2, "0102"}}},

		{"cause radio link failure",
	         GSM0858_IE_CAUSE,
	         "01",
	         {{"cause", 1, "radio link failure"}, {"extended", 0}, {"diagnostics", 0}}},
		{"cause with diagnostics",
	         GSM0858_IE_CAUSE,
	         "6406",
	         {{"cause", 0x64, "mandatory information element error"},
	          {"diagnostics", 1, "06"}}},
		{"cause, national extension",
	         GSM0858_IE_CAUSE,
	         "f012",
	         {{"cause", 0x70, "reserved (interworking)"},
	          {"extended", 1},
	          {"cause_ext", 0x12}}},
		{"cause without a name",
	         GSM0858_IE_CAUSE,
	         "31",
	         {{"cause", 0x31, "reserved (service or option not available)"}}},
		{"cause of each class",
	         GSM0858_IE_CAUSE,
	         "30",
	         {{"cause", 0x30, "requested transcoding/rate adaption not available"}}},
		{"cause, protocol error",
	         GSM0858_IE_CAUSE,
	         "60",
	         {{"cause", 0x60, "message discriminator error"}}},
		{"cause, interworking",
	         GSM0858_IE_CAUSE,
	         "7f",
	         {{"cause", 0x7f, "interworking, unspecified"}}},

		{"measurement result number",
	         GSM0858_IE_MEASUREMENT_RESULT_NUMBER,
	         "2a",
	         {{"number", 42}}},

		{"SI 3", GSM0858_IE_SYSTEM_INFO_TYPE, "03", {{"type", 3, "SYSTEM INFORMATION 3"}}},
		{"SI 2quater",
	         GSM0858_IE_SYSTEM_INFO_TYPE,
	         "29",
	         {{"type", 0x29, "SYSTEM INFORMATION 2quater"}}},
		{"SI type without a name",
	         GSM0858_IE_SYSTEM_INFO_TYPE,
	         "13",
	         {{"type", 0x13, "reserved"}}},

		{"SMSCB second block",
	         GSM0858_IE_SMSCB_INFORMATION,
	         "21 000102030405060708090a0b0c0d0e0f101112131415",
	         {{"last_block", 0},
	          {"sequence", 1, "second block"},
	          {"data", 22, "000102030405060708090a0b0c0d0e0f101112131415"}}},
		{"SMSCB last block",
	         GSM0858_IE_SMSCB_INFORMATION,
	         "33 2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b",
	         {{"last_block", 1}, {"sequence", 3, "fourth block"}}},
		{"SMSCB null message",
	         GSM0858_IE_SMSCB_INFORMATION,
	         "2f 2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b",
	         {{"sequence", 15, "null message"}}},

		{"channel needed TCH/F",
	         GSM0858_IE_CHANNEL_NEEDED,
	         "02",
	         {{"channel", 2, "TCH/F (full rate)"}}},
		{"channel needed any",
	         GSM0858_IE_CHANNEL_NEEDED,
	         "00",
	         {{"channel", 0, "any channel"}}},

		{"release mode normal",
	         GSM0858_IE_RELEASE_MODE,
	         "00",
	         {{"mode", 0, "normal release"}}},
		{"release mode local end",
	         GSM0858_IE_RELEASE_MODE,
	         "01",
	         {{"mode", 1, "local end release"}}},

		{"resource information, two channels",
	         GSM0858_IE_RESOURCE_INFORMATION,
	         "0a40 1b00",
	         {{"channels", 2},
	          {"channels.0.channel_type", 0x01, "Bm + ACCH"},
	          {"channels.0.timeslot", 2},
	          {"channels.0.interf_band", 2},
	          {"channels.1.channel_type", 0x02},
	          {"channels.1.subchannel", 1},
	          {"channels.1.timeslot", 3},
	          {"channels.1.interf_band", 0}}},
		{"resource information, band 7",
	         GSM0858_IE_RESOURCE_INFORMATION,
	         "7de0",
	         {{"channels", 1}, {"channels.0.subchannel", 7}, {"channels.0.interf_band", 7}}},
		{"resource information, empty",
	         GSM0858_IE_RESOURCE_INFORMATION,
	         "",
	         {{"channels", 0}}},

		{"message identifier",
	         GSM0858_IE_MESSAGE_IDENTIFIER,
	         "21",
	         {{"message_type", 0x21, "CHANNEL ACTIVATION"}}},
		{"message identifier, undefined type",
	         GSM0858_IE_MESSAGE_IDENTIFIER,
	         "7e",
	         {{"message_type", 0x7e, "unknown message"}}},
		{"MS timing offset", GSM0858_IE_MS_TIMING_OFFSET, "3f", {{"offset", 63}}},
		{"SMSCB basic CBCH",
	         GSM0858_IE_SMSCB_CHANNEL_INDICATOR,
	         "00",
	         {{"channel", 0, "basic CBCH"}}},
		{"SMSCB extended CBCH",
	         GSM0858_IE_SMSCB_CHANNEL_INDICATOR,
	         "01",
	         {{"channel", 1, "extended CBCH"}}},
		{"main channel reference",
	         GSM0858_IE_MAIN_CHANNEL_REFERENCE,
	         "05",
	         {{"timeslot", 5}}},
		{"eMLPP priority level A", GSM0858_IE_EMLPP_PRIORITY, "07", {{"call_priority", 7}}},

		{"channel identification, ARFCN 871",
	         GSM0858_IE_CHANNEL_IDENTIFICATION,
	         "640a a367 7200",
	         {{"channel_type", 0x01, "Bm + ACCH"},
	          {"timeslot", 2},
	          {"tsc", 5},
	          {"hopping", 0},
	          {"arfcn", 871}}},
		{"channel identification, hopping SDCCH/8",
	         GSM0858_IE_CHANNEL_IDENTIFICATION,
	         "6479 5ec5 7200",
	         {{"channel_type", 0x08},
	          {"subchannel", 7},
	          {"timeslot", 1},
	          {"tsc", 2},
	          {"hopping", 1},
	          {"maio", 59},
	          {"hsn", 5}}},
		{"channel identification, ARFCN 1023",
	         GSM0858_IE_CHANNEL_IDENTIFICATION,
	         "6418 03ff 7200",
	         {{"channel_type", 0x02}, {"subchannel", 1}, {"tsc", 0}, {"arfcn", 1023}}},

		{"CB command: normal, last block 1",
	         GSM0858_IE_CB_COMMAND_TYPE,
	         "01",
	         {{"command", 0, "normal message broadcast"},
	          {"default_broadcast", 0},
	          {"last_block", 1, "block 1/4"}}},
		{"CB command: default broadcast of a null message",
	         GSM0858_IE_CB_COMMAND_TYPE,
	         "28",
	         {{"command", 2, "default broadcast"},
	          {"default_broadcast", 1},
	          {"last_block", 0, "block 4/4"}}},
		{"CB command: schedule",
	         GSM0858_IE_CB_COMMAND_TYPE,
	         "13",
	         {{"command", 1, "schedule message broadcast"}, {"last_block", 3}}},

		{"CBCH underflow",
	         GSM0858_IE_CBCH_LOAD_INFORMATION,
	         "05",
	         {{"overflow", 0}, {"slot_count", 5}}},
		{"CBCH overflow",
	         GSM0858_IE_CBCH_LOAD_INFORMATION,
	         "8f",
	         {{"overflow", 1}, {"slot_count", 15}}},
	};
	// Static storage, so the reference handed out stays valid after the call and the rows are
	// built only once.
	return rows;
}

namespace {

using values_test::rsl_value_rows;

// The description is looked up from the identifier in each row, so covering another value normally
// takes only another row in the table above.
TEST(Gsm0858Values, DecodeFieldsAndEncodeBack)
{
	values_test::decode_rows(gsm0858_value_desc, rsl_value_rows());
}

// The expected error tells the reasons apart: too short or too long for the element's layout, a
// reserved bit or code, or a list larger than the struct can hold. The code matters as much as the
// refusal, so a row fails if the decoder rejects the value for another reason.
TEST(Gsm0858Values, DecodeRefuses)
{
	// Most reserved rows break one field of an otherwise good value. Channel number 98 is 10011
	// 000, one step past the last C-bits accepted, 10010. Link identifier 18 is 00 0 11 000,
	// priority 3. Channel mode 00020891 sets the top bit of a data rate octet. The 17-octet key
	// gives LIST_BOUND and not TOO_LONG, because the key runs to the end of the value and only its
	// capacity limits it. Cause f0 has the extension bit set, so a second octet is required and
	// its absence is TOO_SHORT.
	const values_test::refusal rows[] = {
		{"channel number, no octet", GSM0858_IE_CHANNEL_NUMBER, "",
	         VELK_VALUE_ERR_TOO_SHORT},
		{"channel number, two octets", GSM0858_IE_CHANNEL_NUMBER, "0a0a",
	         VELK_VALUE_ERR_TOO_LONG},
		{"C-bits 00000", GSM0858_IE_CHANNEL_NUMBER, "02", VELK_VALUE_ERR_RESERVED},
		{"C-bits 10011", GSM0858_IE_CHANNEL_NUMBER, "98", VELK_VALUE_ERR_RESERVED},
		{"C-bits 11111", GSM0858_IE_CHANNEL_NUMBER, "ff", VELK_VALUE_ERR_RESERVED},
		{"link channel 2", GSM0858_IE_LINK_IDENTIFIER, "80", VELK_VALUE_ERR_RESERVED},
		{"link priority 3", GSM0858_IE_LINK_IDENTIFIER, "18", VELK_VALUE_ERR_RESERVED},
		{"activation 6", GSM0858_IE_ACTIVATION_TYPE, "06", VELK_VALUE_ERR_RESERVED},
		{"activation, reserved bit", GSM0858_IE_ACTIVATION_TYPE, "40",
	         VELK_VALUE_ERR_RESERVED},
		{"BS power, reserved bit", GSM0858_IE_BS_POWER, "45", VELK_VALUE_ERR_RESERVED},
		{"MS power, reserved bit", GSM0858_IE_MS_POWER, "87", VELK_VALUE_ERR_RESERVED},
		{"channel mode, three octets", GSM0858_IE_CHANNEL_MODE, "030108",
	         VELK_VALUE_ERR_TOO_SHORT},
		{"channel mode, five octets", GSM0858_IE_CHANNEL_MODE, "0301082100",
	         VELK_VALUE_ERR_TOO_LONG},
		{"channel mode, reserved DTX bits", GSM0858_IE_CHANNEL_MODE, "07010821",
	         VELK_VALUE_ERR_RESERVED},
		{"channel mode, indicator 4", GSM0858_IE_CHANNEL_MODE, "00040821",
	         VELK_VALUE_ERR_RESERVED},
		{"channel mode, indicator 0", GSM0858_IE_CHANNEL_MODE, "00000821",
	         VELK_VALUE_ERR_RESERVED},
		{"channel mode, rate and type 0x0b", GSM0858_IE_CHANNEL_MODE, "00010b21",
	         VELK_VALUE_ERR_RESERVED},
		{"channel mode, data with bit 8", GSM0858_IE_CHANNEL_MODE, "00020891",
	         VELK_VALUE_ERR_RESERVED},
		{"channel mode, signalling with resources", GSM0858_IE_CHANNEL_MODE, "00030101",
	         VELK_VALUE_ERR_RESERVED},
		{"encryption, empty", GSM0858_IE_ENCRYPTION_INFORMATION, "",
	         VELK_VALUE_ERR_TOO_SHORT},
		{"encryption algorithm 0", GSM0858_IE_ENCRYPTION_INFORMATION, "00",
	         VELK_VALUE_ERR_RESERVED},
		{"encryption algorithm 9", GSM0858_IE_ENCRYPTION_INFORMATION, "090011223344556677",
	         VELK_VALUE_ERR_RESERVED},
		{"encryption, a 17-octet key", GSM0858_IE_ENCRYPTION_INFORMATION,
	         "02000102030405060708090a0b0c0d0e0f10", VELK_VALUE_ERR_LIST_BOUND},
		{"frame number, one octet", GSM0858_IE_FRAME_NUMBER, "2a",
	         VELK_VALUE_ERR_TOO_SHORT},
		{"starting time, three octets", GSM0858_IE_STARTING_TIME, "2a8d00",
	         VELK_VALUE_ERR_TOO_LONG},
		{"L1 information, reserved bit", GSM0858_IE_L1_INFORMATION, "3d05",
	         VELK_VALUE_ERR_RESERVED},
		{"paging load, one octet", GSM0858_IE_PAGING_LOAD, "01", VELK_VALUE_ERR_TOO_SHORT},
		{"RACH load, two counts", GSM0858_IE_RACH_LOAD, "00c80010",
	         VELK_VALUE_ERR_TOO_SHORT},
		{"request reference, two octets", GSM0858_IE_REQUEST_REFERENCE, "e32a",
	         VELK_VALUE_ERR_TOO_SHORT},
		{"RLM cause, bit 8", GSM0858_IE_RLM_CAUSE, "81", VELK_VALUE_ERR_RESERVED},
		{"RLM cause, two octets", GSM0858_IE_RLM_CAUSE, "0101", VELK_VALUE_ERR_TOO_LONG},
		{"RLM cause, empty", GSM0858_IE_RLM_CAUSE, "", VELK_VALUE_ERR_TOO_SHORT},
		{"uplink measurements, two octets", GSM0858_IE_UPLINK_MEASUREMENTS, "5a1e",
	         VELK_VALUE_ERR_TOO_SHORT},
		{"uplink measurements, reserved bit 8", GSM0858_IE_UPLINK_MEASUREMENTS, "da1e2b",
	         VELK_VALUE_ERR_RESERVED},
		{"uplink measurements, reserved RXLEV-SUB bits", GSM0858_IE_UPLINK_MEASUREMENTS,
	         "5a5e2b", VELK_VALUE_ERR_RESERVED},
		{"uplink measurements, reserved RXQUAL bits", GSM0858_IE_UPLINK_MEASUREMENTS,
	         "5a1eab", VELK_VALUE_ERR_RESERVED},
		{"cause, empty", GSM0858_IE_CAUSE, "", VELK_VALUE_ERR_TOO_SHORT},
		{"cause, extension octet cut", GSM0858_IE_CAUSE, "f0", VELK_VALUE_ERR_TOO_SHORT},
		{"SMSCB, 22 octets", GSM0858_IE_SMSCB_INFORMATION,
	         "21 000102030405060708090a0b0c0d0e0f1011121314", VELK_VALUE_ERR_TOO_SHORT},
		{"SMSCB, link protocol discriminator 00", GSM0858_IE_SMSCB_INFORMATION,
	         "01 000102030405060708090a0b0c0d0e0f101112131415", VELK_VALUE_ERR_RESERVED},
		{"SMSCB, spare bit set", GSM0858_IE_SMSCB_INFORMATION,
	         "a1 000102030405060708090a0b0c0d0e0f101112131415", VELK_VALUE_ERR_RESERVED},
		{"SMSCB, sequence number 5", GSM0858_IE_SMSCB_INFORMATION,
	         "25 000102030405060708090a0b0c0d0e0f101112131415", VELK_VALUE_ERR_RESERVED},
		{"channel needed, reserved bits", GSM0858_IE_CHANNEL_NEEDED, "04",
	         VELK_VALUE_ERR_RESERVED},
		{"handover reference, empty", GSM0858_IE_HANDOVER_REFERENCE, "",
	         VELK_VALUE_ERR_TOO_SHORT},
		{"system info type, two octets", GSM0858_IE_SYSTEM_INFO_TYPE, "0303",
	         VELK_VALUE_ERR_TOO_LONG},
		{"release mode, reserved bits", GSM0858_IE_RELEASE_MODE, "02",
	         VELK_VALUE_ERR_RESERVED},
		{"channel identification, five octets", GSM0858_IE_CHANNEL_IDENTIFICATION,
	         "640aa36772", VELK_VALUE_ERR_TOO_SHORT},
		{"channel identification, seven octets", GSM0858_IE_CHANNEL_IDENTIFICATION,
	         "640aa367 720000", VELK_VALUE_ERR_TOO_LONG},
		{"channel identification, another identifier", GSM0858_IE_CHANNEL_IDENTIFICATION,
	         "650aa367 7200", VELK_VALUE_ERR_RESERVED},
		{"channel identification, mobile allocation of one octet",
	         GSM0858_IE_CHANNEL_IDENTIFICATION, "640aa367 7201", VELK_VALUE_ERR_RESERVED},
		{"channel identification, a BCCH", GSM0858_IE_CHANNEL_IDENTIFICATION,
	         "6480a367 7200", VELK_VALUE_ERR_RESERVED},
		{"channel identification, spare bits", GSM0858_IE_CHANNEL_IDENTIFICATION,
	         "640aa767 7200", VELK_VALUE_ERR_RESERVED},
		{"CB command 4", GSM0858_IE_CB_COMMAND_TYPE, "40", VELK_VALUE_ERR_RESERVED},
		{"CB command, spare bit", GSM0858_IE_CB_COMMAND_TYPE, "04",
	         VELK_VALUE_ERR_RESERVED},
		{"CBCH load, spare bits", GSM0858_IE_CBCH_LOAD_INFORMATION, "15",
	         VELK_VALUE_ERR_RESERVED},
		{"resource information, half a pair", GSM0858_IE_RESOURCE_INFORMATION, "0a400a",
	         VELK_VALUE_ERR_TOO_LONG},
		{"resource information, reserved level bits", GSM0858_IE_RESOURCE_INFORMATION,
	         "0a41", VELK_VALUE_ERR_RESERVED},
		{"resource information, reserved C-bits", GSM0858_IE_RESOURCE_INFORMATION,
	         "0a40 0240", VELK_VALUE_ERR_RESERVED},
		{"SMSCB channel 2", GSM0858_IE_SMSCB_CHANNEL_INDICATOR, "02",
	         VELK_VALUE_ERR_RESERVED},
		{"SMSCB channel, reserved bits", GSM0858_IE_SMSCB_CHANNEL_INDICATOR, "10",
	         VELK_VALUE_ERR_RESERVED},
		{"main channel reference, reserved bits", GSM0858_IE_MAIN_CHANNEL_REFERENCE, "08",
	         VELK_VALUE_ERR_RESERVED},
	};
	// These rows go through the description lookup, as the good values do; the calls after this
	// one use the decoders directly.
	values_test::refuses(gsm0858_value_desc, rows);

	// 128 pairs, one more than a TLV value holds and the struct keeps.
	const bytes pairs = [] {
		// Built by hand because the list is too long to write out as a hex string.
		bytes b;
		// Each pair is a channel number, 0x0a for Bm on timeslot 2, and a level octet of 0. 128
		// pairs make 256 octets, while a one-octet length reaches 255 and so at most 127 whole
		// pairs.
		for (int i = 0; i < 128; i++)
			b.insert(b.end(), {0x0a, 0x00});
		return b;
	}();
	gsm0858_resource_information ri;
	// An arbitrary marker: if it is still there after the refused decode, the decoder did not
	// touch the count before finding the list too long.
	ri.count = 0x5a;
	// Called directly with a length that no TLV element could deliver, so the decoder's own bound
	// is what gets tested.
	EXPECT_EQ(gsm0858_resource_information_dec(&ri, pairs.data(), pairs.size()),
	          VELK_VALUE_ERR_LIST_BOUND);
	EXPECT_EQ(ri.count, 0x5a);
	// Dropping one pair leaves 254 octets, or 127 pairs. That must be accepted, so the bound
	// itself is a legal count.
	EXPECT_EQ(gsm0858_resource_information_dec(&ri, pairs.data(), pairs.size() - 2), 0);
	EXPECT_EQ(ri.count, GSM0858_RESOURCE_MAX);

	// Null arguments.
	gsm0858_cause c{};
	// A well-formed one-octet cause, so the first call below can fail only because of its null
	// struct.
	const uint8_t one = 0x01;
	EXPECT_EQ(gsm0858_cause_dec(nullptr, &one, 1), VELK_VALUE_ERR_INVALID);
	// A null value pointer is an invalid argument only when the length says there is something to
	// read.
	EXPECT_EQ(gsm0858_cause_dec(&c, nullptr, 1), VELK_VALUE_ERR_INVALID);
	// With length 0 the null pointer is simply an empty value, and the decoder reports what it
	// reports for any empty cause: too short.
	EXPECT_EQ(gsm0858_cause_dec(&c, nullptr, 0), VELK_VALUE_ERR_TOO_SHORT);
	// The null struct is what is refused here. A null buffer of size 0 is legal on its own and
	// asks for the encoded size, as EncodeFromStruct shows.
	EXPECT_EQ(gsm0858_cause_enc(nullptr, 0, nullptr), VELK_VALUE_ERR_INVALID);
}

// The structs here hold values that have no legal encoding. Each encoder has to refuse them
// itself, since a number too wide for its field would otherwise spill into the neighbouring bits
// and come out as a different, valid-looking value.
TEST(Gsm0858Values, EncodeRefuses)
{
	const struct {
		const char *label;
		// Initialised as channel type, subchannel, timeslot. The subchannel is added into the low
		// C-bits, so one too many would name another channel: Lm (00010) with subchannel 2 gives
		// 00100, which is SDCCH/4 subchannel 0, and BCCH (10000) with 1 gives 10001, the RACH.
		// Type 0x03 is refused because those C-bits mean Lm subchannel 1, whose type is 0x02.
		// Timeslot 8 needs a fourth bit, which would fall into the C-bits.
		gsm0858_channel_number in;
	} chan_nrs[] = {
		{"Lm subchannel 2", {GSM0858_CHAN_LM_ACCH, 2, 0}},
		{"SDCCH/4 subchannel 4", {GSM0858_CHAN_SDCCH4_ACCH, 4, 0}},
		{"SDCCH/8 subchannel 8", {GSM0858_CHAN_SDCCH8_ACCH, 8, 0}},
		{"BCCH subchannel 1", {GSM0858_CHAN_BCCH, 1, 0}},
		{"channel type 0x03", {0x03, 0, 0}},
		{"channel type 0", {0x00, 0, 0}},
		{"timeslot 8", {GSM0858_CHAN_BM_ACCH, 0, 8}},
	};
	for (const auto &r : chan_nrs) {
		SCOPED_TRACE(r.label);
		EXPECT_EQ(encode_refused(gsm0858_channel_number_enc, r.in), VELK_VALUE_ERR_INVALID);
	}

	const struct {
		const char *label;
		// The initialisers are the two DTX flags, indicator, rate and type, speech coding,
		// non-transparent flag and data rate. Speech coding and data rate share the last octet, so
		// a struct that fills the one not selected by its indicator cannot be encoded without
		// loss. A data rate of 0x40 would land on the non-transparent bit: the good value 51 is
		// that bit plus rate 0x11.
		gsm0858_channel_mode in;
	} cmods[] = {
		{"speech with a data rate", {0, 0, GSM0858_CMOD_SPEECH, 0x08, 0x01, 0, 0x10}},
		{"data with a speech coding", {0, 0, GSM0858_CMOD_DATA, 0x08, 0x01, 0, 0x10}},
		{"signalling with a speech coding",
	         {0, 0, GSM0858_CMOD_SIGNALLING, 0x01, 0x01, 0, 0}},
		{"data rate of 7 bits", {0, 0, GSM0858_CMOD_DATA, 0x08, 0, 0, 0x40}},
		{"DTX 2", {2, 0, GSM0858_CMOD_SPEECH, 0x08, 0x01, 0, 0}},
		{"rate and type 0x02", {0, 0, GSM0858_CMOD_SPEECH, 0x02, 0x01, 0, 0}},
	};
	for (const auto &r : cmods) {
		SCOPED_TRACE(r.label);
		EXPECT_EQ(encode_refused(gsm0858_channel_mode_enc, r.in), VELK_VALUE_ERR_INVALID);
	}

	// One field is wrong at a time: first a valid algorithm with a key one octet over the
	// capacity, then a key of valid length with algorithm 0, which the decoder refuses as well.
	gsm0858_encryption_information e{};
	e.algorithm = 2;
	e.key_len = GSM0858_KEY_MAX + 1;
	EXPECT_EQ(encode_refused(gsm0858_encryption_information_enc, e), VELK_VALUE_ERR_INVALID);
	e.key_len = 8;
	e.algorithm = 0;
	EXPECT_EQ(encode_refused(gsm0858_encryption_information_enc, e), VELK_VALUE_ERR_INVALID);

	// t1p and t2 have five bits and t3 has six, so 32 and 64 are the first values that do not fit.
	// The limits 31, 63 and 31 are the ones the all-ones starting time decodes to.
	EXPECT_EQ(encode_refused(gsm0858_frame_number_enc, gsm0858_frame_number{32, 0, 0}),
	          VELK_VALUE_ERR_INVALID);
	EXPECT_EQ(encode_refused(gsm0858_frame_number_enc, gsm0858_frame_number{0, 64, 0}),
	          VELK_VALUE_ERR_INVALID);
	// The same time fields follow the ra octet here; this time it is t2 that is one too large.
	EXPECT_EQ(encode_refused(gsm0858_request_reference_enc,
	                         gsm0858_request_reference{0, 0, 0, 32}),
	          VELK_VALUE_ERR_INVALID);

	gsm0858_cause c{};
	c.cause_ext = 1; // a second octet without the extension bit
	EXPECT_EQ(encode_refused(gsm0858_cause_enc, c), VELK_VALUE_ERR_INVALID);
	// Reset so that the extension octet set above is not the reason for the next refusal.
	c = {};
	// The cause has seven bits; 0x80 is the position of the extension bit, which has a field of
	// its own.
	c.cause = 0x80;
	EXPECT_EQ(encode_refused(gsm0858_cause_enc, c), VELK_VALUE_ERR_INVALID);
	c = {};
	// One octet more than the diagnostics array is sized for.
	c.diagnostics_len = GSM0858_CAUSE_DIAG_MAX + 1;
	EXPECT_EQ(encode_refused(gsm0858_cause_enc, c), VELK_VALUE_ERR_INVALID);

	gsm0858_smscb_information s{};
	// The block length is exact, not a maximum: the element is a fixed 23 octets, one of header
	// and 22 of data, so a shorter block must not be padded silently.
	s.data_len = GSM0858_SMSCB_BLOCK_LEN - 1;
	EXPECT_EQ(encode_refused(gsm0858_smscb_information_enc, s), VELK_VALUE_ERR_INVALID);
	s.data_len = GSM0858_SMSCB_BLOCK_LEN;
	// With the length now right, only the sequence number is at fault. 4 fits its four bits but is
	// not one of the defined codes, just as the decoder refuses 5.
	s.sequence = 4;
	EXPECT_EQ(encode_refused(gsm0858_smscb_information_enc, s), VELK_VALUE_ERR_INVALID);

	// Priority 3 fits its two bits but is reserved; the decoder refuses the same value in the
	// octet 18.
	EXPECT_EQ(encode_refused(gsm0858_link_identifier_enc, gsm0858_link_identifier{0, 0, 3, 0}),
	          VELK_VALUE_ERR_INVALID);
	// The level has four bits. 16 would set bit 0x10, which is the fpc_epc flag: the good value 1f
	// is level 15 with that flag.
	EXPECT_EQ(encode_refused(gsm0858_bs_power_enc, gsm0858_bs_power{16, 0, 0}),
	          VELK_VALUE_ERR_INVALID);
	// One bit wider than the BS level: 31 is the highest, and 32 would fall on the FPC bit at
	// 0x20.
	EXPECT_EQ(encode_refused(gsm0858_ms_power_enc, gsm0858_ms_power{32, 0}),
	          VELK_VALUE_ERR_INVALID);
	// The value 64 is in rxlev_full, which has six bits; it would set 0x40, the downlink DTX flag
	// in the same octet, as in 5a, which is that flag plus level 26.
	EXPECT_EQ(encode_refused(gsm0858_uplink_measurements_enc,
	                         gsm0858_uplink_measurements{0, 64, 0, 0, 0, 0, {}}),
	          VELK_VALUE_ERR_INVALID);
	// Bit 8 is reserved in this cause, so encoder and decoder agree in refusing it. Unlike the
	// general cause, there is no extension octet.
	EXPECT_EQ(encode_refused(gsm0858_rlm_cause_enc, gsm0858_rlm_cause{0x80}),
	          VELK_VALUE_ERR_INVALID);
	EXPECT_EQ(encode_refused(gsm0858_channel_needed_enc, gsm0858_channel_needed{4}),
	          VELK_VALUE_ERR_INVALID);
	EXPECT_EQ(encode_refused(gsm0858_release_mode_enc, gsm0858_release_mode{2}),
	          VELK_VALUE_ERR_INVALID);
	gsm0858_channel_identification ci{};
	// A BCCH with subchannel 0 is a valid channel number on its own, so the refusal belongs to
	// channel identification, which the decoder also refuses for a BCCH.
	ci.channel = {GSM0858_CHAN_BCCH, 0, 0};
	EXPECT_EQ(encode_refused(gsm0858_channel_identification_enc, ci), VELK_VALUE_ERR_INVALID);
	ci.channel = {GSM0858_CHAN_BM_ACCH, 0, 0};
	// The ARFCN has ten bits; 1023, the largest, is among the good values.
	ci.arfcn = 1024;
	EXPECT_EQ(encode_refused(gsm0858_channel_identification_enc, ci), VELK_VALUE_ERR_INVALID);
	ci.arfcn = 1;
	// The hopping flag decides whether the low bits hold an ARFCN or a MAIO and HSN, so fields of
	// both forms must not be set together.
	ci.hopping = 1; // an ARFCN on a hopping channel
	EXPECT_EQ(encode_refused(gsm0858_channel_identification_enc, ci), VELK_VALUE_ERR_INVALID);
	// The ARFCN is cleared while hopping stays set, leaving the MAIO, one past its six bits, as
	// the only fault.
	ci.arfcn = 0;
	ci.maio = 64;
	EXPECT_EQ(encode_refused(gsm0858_channel_identification_enc, ci), VELK_VALUE_ERR_INVALID);
	ci.maio = 0;
	// The training sequence code has three bits, directly above the hopping flag.
	ci.tsc = 8;
	EXPECT_EQ(encode_refused(gsm0858_channel_identification_enc, ci), VELK_VALUE_ERR_INVALID);
	// Commands 0 to 2 are among the good values; the decoder refuses 4 as well, in the octet 40.
	EXPECT_EQ(encode_refused(gsm0858_cb_command_type_enc, gsm0858_cb_command_type{4, 0, 0}),
	          VELK_VALUE_ERR_INVALID);
	// The slot count has four bits, so 15 is the most; 16 would set a bit the decoder treats as
	// spare.
	EXPECT_EQ(encode_refused(gsm0858_cbch_load_information_enc,
	                         gsm0858_cbch_load_information{0, 16}),
	          VELK_VALUE_ERR_INVALID);
	// A timeslot has three bits here as in a channel number, so 7 is the highest.
	EXPECT_EQ(encode_refused(gsm0858_main_channel_reference_enc,
	                         gsm0858_main_channel_reference{8}),
	          VELK_VALUE_ERR_INVALID);
	EXPECT_EQ(encode_refused(gsm0858_smscb_channel_indicator_enc,
	                         gsm0858_smscb_channel_indicator{2}),
	          VELK_VALUE_ERR_INVALID);
	gsm0858_resource_information ri{};
	// The first entry is good and the second is at fault, so the encoder has to check every entry
	// up to count and not only the first.
	ri.count = 2;
	ri.channels[0].channel = {GSM0858_CHAN_BM_ACCH, 0, 1};
	ri.channels[1].channel = {GSM0858_CHAN_BM_ACCH, 0, 1};
	// The interference band takes the top three bits of the level octet, so 7 is the highest, as
	// in the good value 7de0.
	ri.channels[1].interf_band = 8;
	EXPECT_EQ(encode_refused(gsm0858_resource_information_enc, ri), VELK_VALUE_ERR_INVALID);
	// Cleared so that only the subchannel set on the next line is wrong.
	ri.channels[1].interf_band = 0;
	ri.channels[1].channel.subchannel = 1; // Bm has no subchannel
	EXPECT_EQ(encode_refused(gsm0858_resource_information_enc, ri), VELK_VALUE_ERR_INVALID);
	ri.count = GSM0858_RESOURCE_MAX + 1;
	EXPECT_EQ(encode_refused(gsm0858_resource_information_enc, ri), VELK_VALUE_ERR_INVALID);
}

// A struct filled by hand encodes to the octets the standard lays out.
TEST(Gsm0858Values, EncodeFromStruct)
{
	// Four octets hold the longest value encoded here, the channel mode.
	uint8_t buf[4] = {};
	const gsm0858_channel_number sdcch{GSM0858_CHAN_SDCCH8_ACCH, 3, 6};
	// A null buffer of size 0 asks for the length without writing anything. The real call after it
	// must return the same number, so a caller can size first and encode second.
	ASSERT_EQ(gsm0858_channel_number_enc(nullptr, 0, &sdcch), 1);
	ASSERT_EQ(gsm0858_channel_number_enc(buf, sizeof buf, &sdcch), 1);
	// SDCCH/8 starts at C-bits 01000; subchannel 3 makes that 01011 and timeslot 6 adds 110.
	EXPECT_EQ(buf[0], 0x5e); // 01 011 110

	gsm0858_channel_mode m{};
	m.indicator = GSM0858_CMOD_SPEECH;
	m.rate_type = 0x08;
	m.speech_coding = 0x11;
	// Uplink DTX is bit 0x01 of the first octet and downlink DTX is 0x02, so the first octet
	// becomes 01. The other three octets are the indicator, the rate and type, and the speech
	// coding.
	m.dtx_ul = 1;
	ASSERT_EQ(gsm0858_channel_mode_enc(buf, sizeof buf, &m), 4);
	EXPECT_EQ(bytes(buf, buf + 4), hex("01010811"));

	// The fields are ra, t1p, t3 and t2. t3 is split across two octets: 50 is 110 010, the upper
	// half ending octet 2 after t1p (3, 00011) and the lower half starting octet 3 before t2 (25,
	// 11001).
	const gsm0858_request_reference ref{0x25, 3, 50, 25};
	ASSERT_EQ(gsm0858_request_reference_enc(buf, sizeof buf, &ref), 3);
	EXPECT_EQ(bytes(buf, buf + 3), hex("251e59")); // 00011 110 | 010 11001
}

TEST(Gsm0858Values, Names)
{
	EXPECT_STREQ(gsm0858_cause_name(0x21), "radio resource not available");
	EXPECT_STREQ(gsm0858_cause_name(0x6f), "protocol error, unspecified");
	EXPECT_STREQ(gsm0858_cause_name(0x7f), "interworking, unspecified");
	// A cause without a name of its own falls back to its class, given by the upper three of its
	// seven bits: 0x08 is class 0, normal event, and 0x6a is class 6, protocol error.
	EXPECT_STREQ(gsm0858_cause_name(0x08), "reserved (normal event)");
	EXPECT_STREQ(gsm0858_cause_name(0x31), "reserved (service or option not available)");
	EXPECT_STREQ(gsm0858_cause_name(0x41), "reserved (service or option not implemented)");
	EXPECT_STREQ(gsm0858_cause_name(0x5a), "reserved (invalid message)");
	EXPECT_STREQ(gsm0858_cause_name(0x6a), "reserved (protocol error)");
	// An argument wider than seven bits is not masked down to 0x7f, which would have given
	// "interworking, unspecified"; it gets the fallback name of the last class.
	EXPECT_STREQ(gsm0858_cause_name(0x1ff), "reserved (interworking)");
	// In the same class as 0x31 above but with a name of its own, so the class text is used only
	// when the exact cause has none.
	EXPECT_STREQ(gsm0858_cause_name(0x30), "requested transcoding/rate adaption not available");
	EXPECT_STREQ(gsm0858_cause_name(0x50), "radio channel already activated/allocated");
	// These are the C-bits of Lm subchannel 1, not a channel type: the decoder reports such a
	// channel as type 0x02.
	EXPECT_STREQ(gsm0858_chan_type_name(0x03), "reserved");
	EXPECT_STREQ(gsm0858_rlm_cause_name(0x00), "reserved");
	EXPECT_STREQ(gsm0858_rlm_cause_name(0x0e),
	             "SABM frame with information not allowed in this state");
	// The code runs one ahead of the algorithm number, since 1 means no encryption: 2 is A5/1 and
	// 8 is A5/7. That makes 9 the first code past the end.
	EXPECT_STREQ(gsm0858_encryption_algorithm_name(8), "GSM A5/7");
	EXPECT_STREQ(gsm0858_encryption_algorithm_name(9), "reserved");
	// Zero is a defined type here, so it must not be treated as unset or reserved.
	EXPECT_STREQ(gsm0858_system_info_type_name(0x00), "SYSTEM INFORMATION 8");
	EXPECT_STREQ(gsm0858_system_info_type_name(0x47), "EXTENDED MEASUREMENT ORDER");
	EXPECT_STREQ(gsm0858_system_info_type_name(0x27), "reserved");
	EXPECT_STREQ(gsm0858_speech_coding_name(0x02), "reserved");
	EXPECT_STREQ(gsm0858_cmod_rate_type_name(0x1a),
	             "full rate TCH channel uni-directional downlink Bm, multislot configuration");
	// Schedule blocks start at sequence 8, apart from the ordinary blocks: sequence 1 is the
	// second block and 3 the fourth.
	EXPECT_STREQ(gsm0858_smscb_sequence_name(0x8), "first schedule block");
	EXPECT_STREQ(gsm0858_channel_needed_name(3), "TCH/F or TCH/H (dual rate)");

	// Elements left as hex have no description.
	EXPECT_EQ(gsm0858_value_desc(GSM0858_IE_L3_INFORMATION), nullptr);
	// Identifiers that are not defined at all give null too, up to the highest octet, so callers
	// need only the one null test before using a description.
	EXPECT_EQ(gsm0858_value_desc(0x1d), nullptr);
	EXPECT_EQ(gsm0858_value_desc(0xff), nullptr);
}

// Fields of one form only are shown where the discriminator selects them.
TEST(Gsm0858Values, ShownByForm)
{
	// The description lists the fields of all three forms together, and the shown predicates pick
	// those that apply to a given struct. A display that ignored them would print a data rate for
	// a speech channel.
	const velk_value_desc *d = gsm0858_value_desc(GSM0858_IE_CHANNEL_MODE);
	ASSERT_NE(d, nullptr);
	// Looks a field up by key and asks whether it applies to m. A field without a predicate counts
	// as shown, so the null test must come before the call. The loop stops at the first match.
	auto shown = [&](const gsm0858_channel_mode &m, const char *key) {
		for (size_t i = 0; i < d->field_count; i++)
			if (std::string(d->fields[i].key) == key)
				return !d->fields[i].shown || d->fields[i].shown(&m);
		// A key that the description does not have also counts as not shown.
		return false;
	};
	gsm0858_channel_mode m{};
	m.indicator = GSM0858_CMOD_SPEECH;
	EXPECT_TRUE(shown(m, "speech_coding"));
	EXPECT_FALSE(shown(m, "data_rate"));
	m.indicator = GSM0858_CMOD_DATA;
	// The same m is reused with only its indicator changed, so the different answer can come only
	// from the indicator and not from the value of the field itself, which stays 0.
	EXPECT_FALSE(shown(m, "speech_coding"));
	EXPECT_TRUE(shown(m, "data_rate"));
	EXPECT_TRUE(shown(m, "non_transparent"));
	m.indicator = GSM0858_CMOD_SIGNALLING;
	EXPECT_FALSE(shown(m, "speech_coding"));
	EXPECT_FALSE(shown(m, "non_transparent"));
	// Rate and type belongs to each of the three forms and stays visible for signalling, where
	// both fields of the last octet are hidden.
	EXPECT_TRUE(shown(m, "rate_type"));

	const velk_value_desc *cn = gsm0858_value_desc(GSM0858_IE_CHANNEL_NUMBER);
	ASSERT_NE(cn, nullptr);
	// Taken by position, so the key is asserted on the next line before the field is used;
	// reordering the description then fails there and not in a confusing way later.
	const velk_field *sub = &cn->fields[1];
	ASSERT_STREQ(sub->key, "subchannel");
	gsm0858_channel_number c{GSM0858_CHAN_BCCH, 0, 0};
	// Called without a null test: this field must have a predicate, because a BCCH has no
	// subchannel to show. The struct passed has to be the one the description belongs to, since
	// the same member serves descriptions of different structs.
	EXPECT_FALSE(sub->shown(&c));
	c.channel_type = GSM0858_CHAN_SDCCH4_ACCH;
	// The subchannel is 0 here as well, yet it is shown: the channel type decides, not whether the
	// number is zero.
	EXPECT_TRUE(sub->shown(&c));
}

} // namespace
