// SPDX-License-Identifier: Apache-2.0
// The GSM 08.08 (3GPP TS 48.008, BSSMAP) definition table, built at compile
// time from one row per information element.

#include "gsm/gsm0808.h"

namespace {

struct ie_row {
	uint8_t tag;
	tlv_kind kind;
	uint8_t fixed_len; // value bytes of a FIXED element, 0 for other kinds
};

// Identifier, coding in BSSMAP messages and, in the comment, the section of
// the standard and the element's name. Rows marked [unverified] rest on a
// quoted value length only, not on the standard's text; they are used as
// given until checked.
constexpr ie_row rows[] = {
	{0x01, TLV_TYPE_FIXED, 2},  // 3.2.2.2 Circuit Identity Code
	{0x03, TLV_TYPE_FIXED, 20}, // 3.2.2.4 Resource Available
	{0x04, TLV_TYPE_TLV, 0},    // 3.2.2.5 Cause
	{0x05, TLV_TYPE_TLV, 0},    // 3.2.2.17 Cell Identifier
	{0x06, TLV_TYPE_TLV, 0},    // 3.2.2.18 Priority
	{0x07, TLV_TYPE_TLV, 0},    // 3.2.2.9 Layer 3 Header Information
	{0x08, TLV_TYPE_TLV, 0},    // 3.2.2.6 IMSI
	{0x09, TLV_TYPE_TLV, 0},    // 3.2.2.7 TMSI
	{0x0a, TLV_TYPE_TLV, 0},    // 3.2.2.10 Encryption Information
	{0x0b, TLV_TYPE_TLV, 0},    // 3.2.2.11 Channel Type
	{0x0c, TLV_TYPE_TV, 0},     // 3.2.2.12 Periodicity
	{0x0d, TLV_TYPE_TV, 0},     // 3.2.2.13 Extended Resource Indicator
	{0x0e, TLV_TYPE_TV, 0},     // 3.2.2.8 Number Of MSs
	{0x12, TLV_TYPE_TLV, 0},    // 3.2.2.19 Classmark Information Type 2
	{0x13, TLV_TYPE_TLV, 0},    // 3.2.2.20 Classmark Information Type 3
	{0x14, TLV_TYPE_TV, 0},     // 3.2.2.21 Interference Band To Be Used
	{0x15, TLV_TYPE_TV, 0},     // 3.2.2.22 RR Cause
	{0x17, TLV_TYPE_TLV, 0},    // 3.2.2.24 Layer 3 Information
	{0x18, TLV_TYPE_TV, 0},     // 3.2.2.25 DLCI
	{0x19, TLV_TYPE_TV, 0},     // 3.2.2.26 Downlink DTX Flag
	{0x1a, TLV_TYPE_TLV, 0},    // 3.2.2.27 Cell Identifier List
	{0x1b, TLV_TYPE_T, 0},      // 3.2.2.28 Response Request
	{0x1c, TLV_TYPE_TV, 0},     // 3.2.2.29 Resource Indication Method
	{0x1d, TLV_TYPE_TV, 0},     // 3.2.2.30 Classmark Information Type 1
	{0x1e, TLV_TYPE_TLV, 0},    // 3.2.2.31 Circuit Identity Code List
	{0x1f, TLV_TYPE_TLV, 0},    // 3.2.2.32 Diagnostics
	{0x20, TLV_TYPE_TLV, 0},    // 3.2.2.35 Layer 3 Message Contents
	{0x21, TLV_TYPE_TV, 0},     // 3.2.2.33 Chosen Channel
	{0x22, TLV_TYPE_FIXED, 4},  // 3.2.2.14 Total Resource Accessible
	{0x23, TLV_TYPE_TV, 0},     // 3.2.2.34 Cipher Response Mode
	{0x24, TLV_TYPE_TV, 0},     // 3.2.2.36 Channel Needed
	{0x25, TLV_TYPE_TV, 0},     // 3.2.2.37 Trace Type
	{0x26, TLV_TYPE_TLV, 0},    // 3.2.2.38 TriggerID
	{0x27, TLV_TYPE_FIXED, 2},  // 3.2.2.39 Trace Reference
	{0x28, TLV_TYPE_TLV, 0},    // 3.2.2.40 TransactionID
	{0x29, TLV_TYPE_TLV, 0},    // 3.2.2.41 Mobile Identity
	{0x2a, TLV_TYPE_TLV, 0},    // 3.2.2.42 OMCId
	{0x2b, TLV_TYPE_TV, 0},     // 3.2.2.43 Forward Indicator
	{0x2c, TLV_TYPE_TV, 0},     // 3.2.2.44 Chosen Encryption Algorithm
	{0x2d, TLV_TYPE_TV, 0},     // 3.2.2.45 Circuit Pool
	{0x2e, TLV_TYPE_TLV, 0},    // 3.2.2.46 Circuit Pool List
	{0x2f, TLV_TYPE_TV, 0},     // 3.2.2.47 Time Indication
	{0x30, TLV_TYPE_TLV, 0},    // 3.2.2.48 Resource Situation
	{0x31, TLV_TYPE_TV, 0},     // 3.2.2.49 Current Channel Type 1
	{0x32, TLV_TYPE_TV, 0},     // 3.2.2.50 Queuing Indicator
	{0x33, TLV_TYPE_TV, 0},     // 3.2.2.52 Assignment Requirement
	{0x35, TLV_TYPE_T, 0},      // 3.2.2.54 Talker Flag
	{0x36, TLV_TYPE_T, 0},      // 3.2.2.3 Connection Release Requested
	{0x37, TLV_TYPE_TLV, 0},    // 3.2.2.55 Group Call Reference
	{0x38, TLV_TYPE_TV, 0},     // 3.2.2.56 eMLPP Priority
	{0x39, TLV_TYPE_TV, 0},     // 3.2.2.57 Configuration Evolution Indication
	{0x3a, TLV_TYPE_TLV, 0},    // 3.2.2.58 Old BSS to New BSS Information
	{0x3b, TLV_TYPE_TLV, 0},    // 3.2.2.15 LSA Identifier
	{0x3c, TLV_TYPE_TLV, 0},    // 3.2.2.16 LSA Identifier List
	{0x3d, TLV_TYPE_TLV, 0},    // 3.2.2.23 LSA Information
	{0x3e, TLV_TYPE_TLV, 0},    // 3.2.2.60 LCS QoS
	{0x3f, TLV_TYPE_TV, 0},     // 3.2.2.61 LSA access control suppression
	{0x40, TLV_TYPE_TV, 0},     // 3.2.2.51 Speech Version
	{0x43, TLV_TYPE_TLV, 0},    // 3.2.2.62 LCS Priority
	{0x44, TLV_TYPE_TLV, 0},    // 3.2.2.63 Location Type
	{0x45, TLV_TYPE_TLV, 0},    // 3.2.2.64 Location Estimate
	{0x46, TLV_TYPE_TLV, 0},    // 3.2.2.65 Positioning Data
	{0x47, TLV_TYPE_TLV, 0},    // 3.2.2.66 LCS Cause
	{0x48, TLV_TYPE_TLV, 0},    // 3.2.2.67 LCS Client Type
	{0x49, TLV_TYPE_TL16V, 0},  // 3.2.2.68 APDU
	{0x4a, TLV_TYPE_TLV, 0},    // 3.2.2.69 Network Element Identity [unverified]
	{0x4b, TLV_TYPE_TLV, 0},    // 3.2.2.70 GPS Assistance Data
	{0x4c, TLV_TYPE_TLV, 0},    // 3.2.2.71 Deciphering Keys
	{0x4d, TLV_TYPE_TLV, 0},    // 3.2.2.72 Return Error Request [unverified]
	{0x4e, TLV_TYPE_TLV, 0},    // 3.2.2.73 Return Error Cause [unverified]
	{0x4f, TLV_TYPE_TLV, 0},    // 3.2.2.74 Segmentation
	{0x50, TLV_TYPE_TLV, 0},    // 3.2.2.75 Service Handover
	{0x51, TLV_TYPE_TLV,
         0}, // 3.2.2.76 Source RNC to target RNC transparent information (UMTS) [unverified]
	{0x52, TLV_TYPE_TLV,
         0}, // 3.2.2.77 Source RNC to target RNC transparent information (cdma2000)
	{0x53, TLV_TYPE_TLV, 0}, // 3.2.2.78 GERAN Classmark
	{0x54, TLV_TYPE_TLV, 0}, // 3.2.2.79 GERAN BSC Container [unverified]
	{0x55, TLV_TYPE_TLV, 0}, // 3.2.2.87 Velocity Estimate
	{0x61, TLV_TYPE_TLV, 0}, // 3.2.2.80 New BSS to Old BSS Information
	{0x63, TLV_TYPE_TLV, 0}, // 3.2.2.81 Inter-System Information
	{0x64, TLV_TYPE_TLV, 0}, // 3.2.2.82 SNA Access Information
	{0x65, TLV_TYPE_TLV, 0}, // 3.2.2.83 VSTK_RAND Information
	{0x66, TLV_TYPE_TLV, 0}, // 3.2.2.84 VSTK Information
	{0x67, TLV_TYPE_TV, 0},  // 3.2.2.85 Paging Information
	{0x68, TLV_TYPE_TLV, 0}, // 3.2.2.86 IMEI
	{0x69, TLV_TYPE_TLV, 0}, // 3.2.2.88 VGCS Feature Flags
	{0x6a, TLV_TYPE_TV, 0},  // 3.2.2.89 Talker Priority
	{0x6b, TLV_TYPE_T, 0},   // 3.2.2.90 Emergency Set Indication
	{0x6c, TLV_TYPE_TLV, 0}, // 3.2.2.91 Talker Identity
	{0x6d, TLV_TYPE_TLV, 0}, // 3.2.2.27a Cell Identifier List Segment
	{0x6e, TLV_TYPE_TLV, 0}, // 3.2.2.92 SMS to VGCS
	{0x6f, TLV_TYPE_TLV, 0}, // 3.2.2.93 VGCS Talker Mode [unverified]
	{0x70, TLV_TYPE_TLV, 0}, // 3.2.2.94 VGCS/VBS Cell Status
	{0x71, TLV_TYPE_TLV, 0}, // 3.2.2.27b Cell Identifier List Segment for established cells
	{0x72, TLV_TYPE_TLV,
         0}, // 3.2.2.27c Cell Identifier List Segment for cells to be established
	{0x73, TLV_TYPE_TLV,
         0}, // 3.2.2.27e Cell Identifier List Segment for released cells - no user present
	{0x74, TLV_TYPE_TLV,
         0}, // 3.2.2.27f Cell Identifier List Segment for not established cells - no establishment possible
	{0x75, TLV_TYPE_TLV, 0},    // 3.2.2.95 GANSS Assistance Data
	{0x76, TLV_TYPE_TLV, 0},    // 3.2.2.96 GANSS Positioning Data
	{0x77, TLV_TYPE_TLV, 0},    // 3.2.2.97 GANSS Location Type
	{0x78, TLV_TYPE_TLV, 0},    // 3.2.2.98 Application Data [unverified]
	{0x79, TLV_TYPE_TLV, 0},    // 3.2.2.99 Data Identity
	{0x7a, TLV_TYPE_TLV, 0},    // 3.2.2.100 Application Data Information
	{0x7b, TLV_TYPE_TLV, 0},    // 3.2.2.101 MSISDN
	{0x7c, TLV_TYPE_TLV, 0},    // 3.2.2.102 AoIP Transport Layer Address
	{0x7d, TLV_TYPE_TLV, 0},    // 3.2.2.103 Speech Codec List
	{0x7e, TLV_TYPE_TLV, 0},    // 3.2.2.104 Speech Codec
	{0x7f, TLV_TYPE_FIXED, 4},  // 3.2.2.105 Call Identifier
	{0x80, TLV_TYPE_TLV, 0},    // 3.2.2.106 Call Identifier List
	{0x81, TLV_TYPE_TV, 0},     // 3.2.2.107 A-Interface Selector for RESET
	{0x83, TLV_TYPE_FIXED, 16}, // 3.2.2.109 Kc128
	{0x84, TLV_TYPE_TLV, 0},    // 3.2.2.110 CSG Identifier
	{0x85, TLV_TYPE_T, 0},      // 3.2.2.111 Redirect Attempt Flag
	{0x86, TLV_TYPE_TV, 0},     // 3.2.2.112 Reroute Reject Cause
	{0x87, TLV_TYPE_TV, 0},     // 3.2.2.113 Send Sequence Number
	{0x88, TLV_TYPE_TV, 0},     // 3.2.2.114 Reroute complete outcome
	{0x89, TLV_TYPE_TLV, 0},    // 3.2.2.115 Global Call Reference
	{0x8a, TLV_TYPE_TV, 0},     // 3.2.2.116 LCLS-Configuration
	{0x8b, TLV_TYPE_TV, 0},     // 3.2.2.117 LCLS-Connection-Status-Control
	{0x8c, TLV_TYPE_T, 0},      // 3.2.2.118 LCLS-Correlation-Not-Needed
	{0x8d, TLV_TYPE_TV, 0},     // 3.2.2.119 LCLS-BSS-Status
	{0x8e, TLV_TYPE_T, 0},      // 3.2.2.120 LCLS-Break-Request
	{0x8f, TLV_TYPE_T, 0},      // 3.2.2.121 CSFB Indication
	{0x90, TLV_TYPE_T, 0},      // 3.2.2.122 CS to PS SRVCC [unverified]
	{0x91, TLV_TYPE_TLV,
         0}, // 3.2.2.123 Source eNB to target eNB transparent information (E-UTRAN) [unverified]
	{0x92, TLV_TYPE_T, 0},     // 3.2.2.124 CS to PS SRVCC Indication [unverified]
	{0x93, TLV_TYPE_TLV, 0},   // 3.2.2.125 CN to MS transparent information [unverified]
	{0x94, TLV_TYPE_FIXED, 3}, // 3.2.2.126 Selected PLMN ID
	{0x95, TLV_TYPE_FIXED, 3}, // 3.2.2.127 Last used E-UTRAN PLMN ID
	{0x96, TLV_TYPE_FIXED, 5}, // 3.2.2.128 Old Location Area Identification [unverified]
	{0x97, TLV_TYPE_T, 0},     // 3.2.2.129 Attach Indicator [unverified]
	{0x98, TLV_TYPE_FIXED, 3}, // 3.2.2.130 Selected Operator [unverified]
	{0x99, TLV_TYPE_FIXED, 3}, // 3.2.2.131 PS Registered Operator [unverified]
	{0x9a, TLV_TYPE_FIXED, 3}, // 3.2.2.132 CS Registered Operator [unverified]
};

constexpr tlv_def build(const ie_row *first, const ie_row *last)
{
	tlv_def def{}; // every tag TLV_TYPE_NONE
	for (const ie_row *r = first; r != last; r++) {
		def.entry[r->tag].type = r->kind;
		def.entry[r->tag].fixed_len = r->fixed_len;
	}
	return def;
}

// Each tag appears once, and only FIXED rows carry a length.
constexpr bool rows_sound()
{
	for (const ie_row &a : rows) {
		if (a.kind == TLV_TYPE_NONE || (a.kind != TLV_TYPE_FIXED && a.fixed_len != 0))
			return false;
		unsigned seen = 0;
		for (const ie_row &b : rows)
			seen += b.tag == a.tag;
		if (seen != 1)
			return false;
	}
	return true;
}
static_assert(rows_sound(), "a tag is listed twice, or a row has a stray length");

constexpr tlv_def table = build(rows, rows + sizeof(rows) / sizeof(rows[0]));

// Entries that messages in common use depend on.
static_assert(table.entry[0x17].type == TLV_TYPE_TLV, "Layer 3 Information is TLV");
static_assert(table.entry[0x2c].type == TLV_TYPE_TV, "Chosen Encryption Algorithm is TV");
static_assert(table.entry[0x40].type == TLV_TYPE_TV, "Speech Version is TV");
static_assert(table.entry[0x49].type == TLV_TYPE_TL16V, "APDU is TL16V");
static_assert(table.entry[0x00].type == TLV_TYPE_NONE, "tag 0 is not defined");

} // namespace

extern "C" const struct tlv_def *gsm0808_att_tlvdef(void)
{
	return &table;
}
