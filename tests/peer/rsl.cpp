// SPDX-License-Identifier: Apache-2.0
//
// Abis RSL for the peer comparison: every message type the library defines,
// a well-formed value per element, and the documented differences of the
// peer decoder.
#include "gsm/gsm0858.h"
#include "peer_gen.h"

namespace peer {
namespace {

using D = peer_difference;
using A = peer_allowance;

// The layer-3 messages of the common channels behind their L2 pseudo length,
// as RSL carries them: a SYSTEM INFORMATION TYPE 3 (18 octets before its
// rest octets) and an IMMEDIATE ASSIGNMENT of SDCCH/8 2 (11 octets).
constexpr char si3[] = "49061b000162f2200001490300286504000000c8002b2b";
constexpr char ia[] = "2d063f0052039d23456701002b2b2b2b2b2b2b2b2b2b2b";

// Values as the messages carry them; a stretched value is FILL bytes of
// each length listed, those whose contents the peer decodes in full.
constexpr value_sample samples[] = {
	{0x01, "08", -1, ""},                          // Channel Number: Bm + ACCH, TN 0
	{0x02, "00", -1, ""},                          // Link Identifier: main signalling, SAPI 0
	{0x03, "00", -1, ""},                          // Activation Type
	{0x04, "00", -1, ""},                          // BS Power
	{0x05, "640800017200", 0x00, "127 128 255"},   // Channel Identification: Channel
						       // Description, empty Mobile Allocation
	{0x06, "00010801", 0x01, "127 128 255"},       // Channel Mode: speech, TCH/F, FR
	{0x07, "01", 0x00, "1 127 128 255"},           // Encryption Information: no ciphering
	{0x08, "0000", -1, ""},                        // Frame Number
	{0x09, "00", -1, ""},                          // Handover Reference
	{0x0a, "0000", -1, ""},                        // L1 Information
	{0x0b, "060d00", 0x00, "0 1 127 128 255"},     // L3 Information: RR CHANNEL RELEASE
	{0x0c, "f401020304", 0x00, "1"},               // MS Identity: a TMSI
	{0x0d, "00", -1, ""},                          // MS Power
	{0x0e, "00", -1, ""},                          // Paging Group
	{0x0f, "0000", -1, ""},                        // Paging Load
	{0x10, "00", 0x00, "1 127 128 255"},           // Physical Context
	{0x11, "00", -1, ""},                          // Access Delay
	{0x12, "000000000000", 0x00, "127 128 255"},   // RACH Load: three counts
	{0x13, "000102", -1, ""},                      // Request Reference
	{0x14, "00", -1, ""},                          // Release Mode
	{0x15, "0800", 0x00, "0 128"},                 // Resource Information: pairs
	{0x16, "01", 0x00, "0 1 127 128 255"},         // RLM Cause
	{0x17, "0000", -1, ""},                        // Starting Time
	{0x18, "00", -1, ""},                          // Timing Advance
	{0x19, "000000", 0x00, "1 127 128 255"},       // Uplink Measurements
	{0x1a, "00", 0x00, "1 127 128 255"},           // Cause
	{0x1b, "00", -1, ""},                          // Measurement Result Number
	{0x1c, "00", -1, ""},                          // Message Identifier
	{0x1e, "01", -1, ""},                          // System Info Type
	{0x1f, "00", 0x00, "0 1 127 128 255"},         // MS Power Parameters
	{0x20, "00", 0x00, "0 1 127 128 255"},         // BS Power Parameters
	{0x21, "00", -1, ""},                          // Pre-processing Parameters
	{0x22, "00", -1, ""},                          // Pre-processed Measurements
	{0x24, "", -1, ""},                            // SMSCB Information (zeros)
	{0x25, "00", -1, ""},                          // MS Timing Offset
	{0x26, "08250108", 0x00, "127 128 255"},       // Erroneous Message: a DEACTIVATE SACCH
	{0x27, si3, 0x00, "0 1 127 128 255"},          // Full BCCH Information
	{0x28, "00", -1, ""},                          // Channel Needed
	{0x29, "00", -1, ""},                          // CB Command type
	{0x2a, "00000000000000", 0x00, "127 128 255"}, // SMSCB Message: a page header
	{0x2b, ia, 0x00, "0 1 127 128 255"},           // Full Immediate Assign Info
	{0x2c, "00", -1, ""},                          // SACCH Information
	{0x2d, "00", -1, ""},                          // CBCH Load Information
	{0x2e, "00", -1, ""},                          // SMSCB Channel Indicator
	{0x2f, "0000001000", -1, ""},                  // Group Call Reference
	{0x30, "080001", -1, ""},                      // Channel Description
	{0x31, "00", -1, ""},                          // NCH DRX Information
	{0x32, "00", -1, ""},                          // Command Indicator
	{0x33, "00", -1, ""},                          // eMLPP Priority
	{0x34, "00", -1, ""},                          // UIC
	{0x35, "00", -1, ""},                          // Main Channel Reference
	{0x36, "2000", -1, ""},                        // MultiRate Configuration
	{0x37, "00", -1, ""},                          // MultiRate Control
	{0x38, "0000", 0x00, "0 1 127 128 255"},       // Supported Codec Types
	{0x39, "00", 0x00, "0 1 127 128 255"},         // Codec Configuration
	{0x3a, "00", -1, ""},                          // Round Trip Delay
	{0x3b, "00", -1, ""},                          // TFO Status
	{0x3c, "00", 0x00, "0 1 127 128 255"},         // LLP APDU
	{0x3d, "00", 0x00, "0 1 127 128 255"},         // TFO Transparent Container
};

// Where the peer decoder differs; the element list notes each of these.
constexpr peer_difference differences[] = {
	{0x17, 0, D::WHOLE_MESSAGE,
         "SMS BROADCAST REQUEST (0x17) not compared: the peer reads SMSCB Information (0x24) with "
         "a "
         "length octet, the standard has it a fixed 23 octets"},
	{0x1f, 0, D::WHOLE_MESSAGE,
         "NOTIFICATION COMMAND (0x1f) not compared: the peer reads Command Indicator (0x32) "
         "without "
         "its length octet"},
	{0x31, 0, D::WHOLE_MESSAGE,
         "PREPROCESS CONFIGURE (0x31) not compared: the peer does not show Pre-processing "
         "Parameters (0x21)"},
	{0x32, 0, D::WHOLE_MESSAGE,
         "PREPROCESSED MEASUREMENT RESULT (0x32) not compared: the peer does not show "
         "Pre-processed "
         "Measurements (0x22)"},
	{-1, 0x34, D::LEAVE_OUT, "UIC (0x34) left out: the peer reads it without its length octet"},
	{0x21, 0x2c, D::LEAVE_OUT,
         "CHANNEL ACTIVATION: SACCH Information (0x2c) left out: the peer does not show it"},
	{0x35, 0x11, D::LEAVE_OUT,
         "TALKER DETECTION: Access Delay (0x11) left out: the peer does not show it there"},
	{0x36, 0x11, D::LEAVE_OUT,
         "LISTENER DETECTION: Access Delay (0x11) left out: the peer does not show it there"},
	{0x35, 0x01, D::UNCHECKED,
         "TALKER DETECTION: the peer reads the first element as Channel Number (0x01) whatever its "
         "tag"},
	{0x36, 0x01, D::UNCHECKED,
         "LISTENER DETECTION: the peer reads the first element as Channel Number (0x01) whatever "
         "its tag"},
	{0x21, 0x10, D::ALONE,
         "CHANNEL ACTIVATION: Physical Context (0x10) carried last: the peer shows nothing after "
         "it"},
	{0x12, 0x12, D::ALONE,
         "CCCH LOAD INDICATION: RACH Load (0x12) carried last: the peer loses step after it"},
	{0x12, 0x0f, D::REQUIRED,
         "CCCH LOAD INDICATION: Paging Load (0x0f) carried when RACH Load is not: the peer takes "
         "the message without either for malformed"},
};

constexpr peer_allowance allowances[] = {
	{0x28, A::NO_SIZE, nullptr, "Channel Needed: the peer shows the element with a size of 0"},
	{0x29, A::NO_SIZE, nullptr, "CB Command type: the peer shows the element with a size of 0"},
	{0x2d, A::NO_SIZE, nullptr,
         "CBCH Load Information: the peer shows the element with a size of 0"},
	{0x2e, A::NO_SIZE, nullptr,
         "SMSCB Channel Indicator: the peer shows the element with a size of 0"},
	{0x35, A::NO_SIZE, nullptr,
         "Main Channel Reference: the peer shows the element with a size of 0"},
	{0x3a, A::NO_SIZE, nullptr,
         "Round Trip Delay: the peer shows the element with a size of 0"},
	{0x3b, A::NO_SIZE, nullptr, "TFO Status: the peer shows the element with a size of 0"},
	{0x3c, A::EXPERT, "Facility Information Element",
         "LLP APDU: the peer steps over it, decodes no contents"},
	{0x3d, A::EXPERT, "Embedded message that contains the TFO configuration",
         "TFO Transparent Container: the peer steps over it, decodes no contents"},
};

// The names the peer gives these message types.
constexpr peer_name peer_names[] = {
	{0x23, "CHANnel ACTIVation Negative ACK"},
	{0x24, "CONNection FAILure"},
	{0x3b, "MultiRate CODEC MOD ACKnowledge"},
	{0x3c, "MultiRate CODEC MOD Negative ACKnowledge"},
	{0x3d, "MultiRate CODEC MOD PERformed"},
};

constexpr unsigned long_lens[] = {256, 300};

std::vector<uint8_t> header(const tlv_msg_def *md)
{
	return {gsm0858_msg_group(md->type), md->type};
}

} // namespace

const protocol rsl = {
	.name = "rsl",
	.table = gsm0858_att_tlvdef,
	.msg_def = gsm0858_msg_def,
	.parse = gsm0858_msg_parse,
	.header = header,
	.samples = samples,
	.differences = differences,
	.allowances = allowances,
	.peer_names = peer_names,
	.long_lens = long_lens,
};

} // namespace peer
