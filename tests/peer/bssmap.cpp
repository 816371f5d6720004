// SPDX-License-Identifier: Apache-2.0
//
// BSSMAP for the peer comparison: every message type the library defines,
// a well-formed value per element, and the documented differences of the
// peer decoder.
#include "gsm/gsm0808.h"
#include "peer_gen.h"

namespace peer {
namespace {

using D = peer_difference;
using A = peer_allowance;

// Values as the messages carry them. A value to be stretched is FILL bytes
// of each length listed; those lengths are the ones whose contents the peer
// decodes in full (a Cause of 127 bytes would be reported as extraneous
// data inside the element, so Cause stretches to 0 and 1 only).
constexpr value_sample samples[] = {
	{0x01, "0001", -1, ""},                        // Circuit Identity Code
	{0x03, "", -1, ""},                            // Resource Available (zeros)
	{0x04, "09", 0x00, "0 1"},                     // Cause: call control
	{0x05, "0100010002", 0xff, "0 1 127 128 255"}, // Cell Identifier: LAC and CI
	{0x06, "00", 0x00, "0 1"},                     // Priority
	{0x07, "0600", 0x00, "0 1"},                   // Layer 3 Header Information
	{0x08, "0910101032547698", 0x00, "0"},         // IMSI 001010123456789
	{0x09, "01020304", 0x00, "0"},                 // TMSI
	{0x0a, "01", 0x00, "0 1 127 128 255"},         // Encryption Information: no ciphering
	{0x0b, "010801", 0x00, "0 1 127 128 255"},     // Channel Type: speech, TCH/F, FR
	{0x0c, "01", -1, ""},                          // Periodicity
	{0x0d, "00", -1, ""},                          // Extended Resource Indicator
	{0x0e, "01", -1, ""},                          // Number Of MSs
	{0x12, "571982", 0x00, "0 1"},                 // Classmark Information Type 2
	{0x13, "00", 0x00, "0 1"},                     // Classmark Information Type 3
	{0x14, "00", -1, ""},                          // Interference Band To Be Used
	{0x15, "00", -1, ""},                          // RR Cause
	{0x17, "060d00", 0x00, "0 1 127 128 255"},     // Layer 3 Information: RR CHANNEL RELEASE
	{0x18, "00", -1, ""},                          // DLCI
	{0x19, "00", -1, ""},                          // Downlink DTX Flag
	{0x1a, "0100010002", 0xff, "0 1 127 128 255"}, // Cell Identifier List: one LAC and CI
	{0x1b, "", -1, ""},                            // Response Request
	{0x1c, "00", -1, ""},                          // Resource Indication Method
	{0x1d, "57", -1, ""},                          // Classmark Information Type 1
	{0x1e, "0800", 0x00, "0 1 127 128 255"},       // Circuit Identity Code List
	{0x1f, "0000", 0x00, "0 127 128 255"},         // Diagnostics
	{0x20, "060d00", 0x01, "0 127 128 255"},       // Layer 3 Message Contents
	{0x21, "00", -1, ""},                          // Chosen Channel
	{0x22, "", -1, ""},                            // Total Resource Accessible (zeros)
	{0x23, "00", -1, ""},                          // Cipher Response Mode
	{0x24, "00", -1, ""},                          // Channel Needed
	{0x25, "00", -1, ""},                          // Trace Type
	{0x26, "010203", 0x00, "0 1 127 128 255"},     // TriggerID
	{0x27, "0001", -1, ""},                        // Trace Reference
	{0x28, "01", 0x00, "0 1"},                     // TransactionID
	{0x29, "0910101032547698", 0x00, "0"},         // Mobile Identity: an IMSI
	{0x2a, "010203", 0x00, "0 1 127 128 255"},     // OMCId
	{0x2b, "01", -1, ""},                          // Forward Indicator
	{0x2c, "01", -1, ""},                          // Chosen Encryption Algorithm
	{0x2d, "01", -1, ""},                          // Circuit Pool
	{0x2e, "01", 0x00, "0 1 127 128 255"},         // Circuit Pool List
	{0x2f, "00", -1, ""},                          // Time Indication
	{0x30, "00", 0x00, "0"},                       // Resource Situation
	{0x31, "01", -1, ""},                          // Current Channel Type 1
	{0x32, "00", -1, ""},                          // Queuing Indicator
	{0x33, "00", -1, ""},                          // Assignment Requirement
	{0x35, "", -1, ""},                            // Talker Flag
	{0x36, "", -1, ""},                            // Connection Release Requested
	{0x37, "0000001000", 0x00, "0"},               // Group Call Reference
	{0x38, "00", -1, ""},                          // eMLPP Priority
	{0x39, "00", -1, ""},                          // Configuration Evolution Indication
	{0x3a, "01", 0x01, "0 1 127 128 255"},         // Old BSS to New BSS Information
	{0x3b, "000000", 0x00, "0 127 128 255"},       // LSA Identifier
	{0x3c, "00000000", 0x00, "0 1 127"},           // LSA Identifier List
	{0x3d, "00", 0x00, "0 1"},                     // LSA Information
	{0x3e, "00000000", 0x00, "0 127 128 255"},     // LCS QoS
	{0x3f, "00", -1, ""},                          // LSA access control suppression
	{0x40, "01", -1, ""},                          // Speech Version
	{0x43, "00", 0x00, "0 1"},                     // LCS Priority
	{0x44, "00", 0x00, "0 1"},                     // Location Type
	{0x45, "00", 0x00, "0 1 127 128 255"},         // Location Estimate
	{0x46, "00", 0x00, "0 1 127 128 255"},         // Positioning Data
	{0x47, "00", 0x00, "0 1"},                     // LCS Cause
	{0x48, "00", 0x00, "0 1"},                     // LCS Client Type
	{0x49, "00", 0x00, "0 1 127 128 255"},         // APDU
	{0x4a, "0100010002", 0x00, "0 1 127 128 255"}, // Network Element Identity
	{0x4b, "", 0x00, "0"},                         // GPS Assistance Data
	{0x4c, "000000000000000000000000000000", 0x00, "0 127 128 255"}, // Deciphering Keys
	{0x4d, "00", 0x00, "0 1 127 128 255"},                           // Return Error Request
	{0x4e, "00", 0x00, "0 1 127 128 255"},                           // Return Error Cause
	{0x4f, "00", 0x00, "0"},                                         // Segmentation
	{0x50, "00", 0x00, "0 1 127 128 255"},                           // Service Handover
	{0x51, "00000000", 0x00, "0 127 128 255"},   // Source RNC to target RNC (UMTS)
	{0x52, "", 0x00, "0"},                       // Source RNC to target RNC (cdma2000)
	{0x53, "00", 0x00, "0 1 127 128 255"},       // GERAN Classmark
	{0x55, "00000000", 0x00, "0 127 128 255"},   // Velocity Estimate
	{0x61, "01", 0x01, "0 1 127 128 255"},       // New BSS to Old BSS Information
	{0x63, "00", 0x00, "0 1 127 128 255"},       // Inter-System Information
	{0x64, "", 0x00, "0"},                       // SNA Access Information
	{0x65, "0000000000", 0x00, "0 127 128 255"}, // VSTK_RAND Information
	{0x66, "00000000000000000000000000000000", 0x00, "0 127 128 255"}, // VSTK Information
	{0x67, "00", -1, ""},                                              // Paging Information
	{0x68, "1932547698103254", 0x00, "0"},                             // IMEI
	{0x69, "00", 0x00, "0 1"},                                         // VGCS Feature Flags
	{0x6a, "00", -1, ""},                                              // Talker Priority
	{0x6b, "", -1, ""},                          // Emergency Set Indication
	{0x6c, "00", 0x00, "0 1 127 128 255"},       // Talker Identity
	{0x6d, "0100010002", 0x00, "0"},             // Cell Identifier List Segment
	{0x6e, "00000000", 0x00, "0"},               // SMS to VGCS: RP fields, all empty
	{0x70, "00", 0x00, "0 1 127 128 255"},       // VGCS/VBS Cell Status
	{0x71, "", 0x00, "0"},                       // Cell Identifier List Segment (established)
	{0x72, "", 0x00, "0"},                       // ... (to be established)
	{0x73, "", 0x00, "0"},                       // ... (released)
	{0x74, "", 0x00, "0"},                       // ... (not established)
	{0x75, "", 0x00, "0"},                       // GANSS Assistance Data
	{0x76, "00", 0x00, "0 1"},                   // GANSS Positioning Data
	{0x77, "", 0x00, "0"},                       // GANSS Location Type
	{0x78, "", 0x00, "0"},                       // Application Data
	{0x79, "", 0x00, "0"},                       // Data Identity
	{0x7a, "00", 0x00, "0 1 127 128 255"},       // Application Data Information
	{0x7b, "", 0x00, "0"},                       // MSISDN
	{0x7c, "7f00000104d2", 0x00, "0"},           // AoIP Transport Layer Address: IPv4
	{0x7d, "00", 0x00, "0 1 127 128 255"},       // Speech Codec List
	{0x7e, "00", 0x00, "0 1 127 128 255"},       // Speech Codec
	{0x7f, "", -1, ""},                          // Call Identifier (zeros)
	{0x80, "00000000", 0x00, "0 128"},           // Call Identifier List
	{0x81, "00", -1, ""},                        // A-Interface Selector for RESET
	{0x83, "", -1, ""},                          // Kc128 (zeros)
	{0x84, "0000000000", 0x00, "0 127 128 255"}, // CSG Identifier
	{0x85, "", -1, ""},                          // Redirect Attempt Flag
	{0x86, "00", -1, ""},                        // Reroute Reject Cause
	{0x87, "00", -1, ""},                        // Send Sequence Number
	{0x88, "00", -1, ""},                        // Reroute complete outcome
	{0x89, "000000", 0x00, "0 127 128 255"},     // Global Call Reference
	{0x8a, "00", -1, ""},                        // LCLS-Configuration
	{0x8b, "00", -1, ""},                        // LCLS-Connection-Status-Control
	{0x8c, "", -1, ""},                          // LCLS-Correlation-Not-Needed
	{0x8d, "00", -1, ""},                        // LCLS-BSS-Status
	{0x8e, "", -1, ""},                          // LCLS-Break-Request
	{0x8f, "", -1, ""},                          // CSFB Indication
	{0x94, "", -1, ""},                          // Selected PLMN ID (zeros)
	{0x95, "", -1, ""},                          // Last used E-UTRAN PLMN ID (zeros)
};

// Where the peer decoder differs from the message definitions (the message
// list notes each of these), and where it mis-decodes an element.
constexpr peer_difference differences[] = {
	{-1, 0x6a, D::LEAVE_OUT,
         "Talker Priority (0x6a, optional wherever carried) left out: the peer takes the rest of "
         "the message as its value and aborts the decode"},
	{0x01, 0x90, D::LEAVE_OUT,
         "ASSIGNMENT REQUEST: the peer does not know CS to PS SRVCC (0x90)"},
	{0x10, 0x90, D::LEAVE_OUT,
         "HANDOVER REQUEST: the peer does not know CS to PS SRVCC (0x90)"},
	{0x11, 0x91, D::LEAVE_OUT,
         "HANDOVER REQUIRED: the peer does not know Source eNB to target eNB transparent "
         "information (0x91)"},
	{0x11, 0x92, D::LEAVE_OUT,
         "HANDOVER REQUIRED: the peer does not know CS to PS SRVCC Indication (0x92)"},
	{0x13, 0x93, D::LEAVE_OUT,
         "HANDOVER COMMAND: the peer does not know CN to MS transparent information (0x93)"},
	{0x57, 0x98, D::LEAVE_OUT,
         "COMPLETE LAYER 3 INFORMATION: the peer does not know Selected Operator (0x98)"},
	{0x57, 0x99, D::LEAVE_OUT,
         "COMPLETE LAYER 3 INFORMATION: the peer does not know PS Registered Operator (0x99)"},
	{0x78, 0x96, D::LEAVE_OUT,
         "REROUTE COMMAND: the peer does not know Old Location Area Identification (0x96)"},
	{0x1f, 0x05, D::REQUIRED, "UPLINK REQUEST: the peer requires Cell Identifier (0x05)"},
	{0x27, 0x6c, D::REQUIRED,
         "UPLINK REQUEST ACKNOWLEDGE: the peer requires Talker Identity (0x6c)"},
	{0x4d, 0x6c, D::REQUIRED,
         "UPLINK SEIZED COMMAND: the peer requires Talker Identity (0x6c)"},
	{0x3c, 0x33, D::REQUIRED,
         "VGCS/VBS AREA CELL INFO: the peer requires Assignment Requirement (0x33)"},
	{0x3a, 0, D::WHOLE_MESSAGE,
         "CONNECTIONLESS INFORMATION (0x3a) not compared: the peer has no decoder for it"},
	{0x50, 0, D::WHOLE_MESSAGE,
         "RESOURCE REQUEST (0x50) not compared: the peer loses step at Resource Indication Method "
         "(0x1c, TV), which it reads as an element of no octets"},
	{0x51, 0, D::WHOLE_MESSAGE,
         "RESOURCE INDICATION (0x51) not compared: the peer loses step at Resource Indication "
         "Method (0x1c, TV), as in RESOURCE REQUEST"},
	{0x62, 0, D::WHOLE_MESSAGE,
         "NOTIFICATION DATA (0x62) not compared: the peer expects Application Data Information "
         "(0x7a) where the message carries Application Data (0x78)"},
};

constexpr peer_allowance allowances[] = {
	{0x2f, A::EXPERT, "No element dissector",
         "Time Indication: the peer steps over it, decodes no contents"},
	{0x3f, A::EXPERT, "No element dissector",
         "LSA access control suppression: the peer steps over it, decodes no contents"},
	{0x4f, A::EXPERT, "Not decoded yet",
         "Segmentation: the peer steps over it, decodes no contents"},
	{0x6d, A::EXPERT, "Not decoded yet",
         "Cell Identifier List Segment: the peer steps over it, decodes no contents"},
};

// The names the peer gives these message types.
constexpr peer_name peer_names[] = {
	{0x2a, "Connection Oriented Information(Obsolete)"},
};

constexpr unsigned long_lens[] = {256, 300};

std::vector<uint8_t> header(const tlv_msg_def *md)
{
	return {md->type};
}

} // namespace

const protocol bssmap = {
	.name = "bssmap",
	.table = gsm0808_att_tlvdef,
	.msg_def = gsm0808_msg_def,
	.parse = gsm0808_msg_parse,
	.header = header,
	.samples = samples,
	.differences = differences,
	.allowances = allowances,
	.peer_names = peer_names,
	.long_lens = long_lens,
};

} // namespace peer
