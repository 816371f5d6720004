// SPDX-License-Identifier: Apache-2.0
//
// BSSGP for the peer comparison: every PDU type the library defines, a
// well-formed value per element, and the documented differences of the
// peer decoder.
#include "gsm/gsm0818.h"
#include "peer_gen.h"

namespace peer {
namespace {

using D = peer_difference;
using A = peer_allowance;

// Values as the PDUs carry them; a stretched value is FILL bytes of each
// length listed, those whose contents the peer decodes in full. Every
// stretched element is also written with the long lengths below, in the
// two-octet length form.
constexpr value_sample samples[] = {
	{0x00, "", 0x00, "0 1"},                             // Alignment Octets
	{0x01, "0100", 0x00, "0"},                           // Bmax default MS
	{0x02, "00", 0x00, "0 1"},                           // BSS Area Indication
	{0x03, "0010", 0x00, "0"},                           // Bucket Leak Rate (R)
	{0x04, "0002", 0x00, "0"},                           // BVCI
	{0x05, "0100", 0x00, "0"},                           // BVC Bucket Size
	{0x06, "0000", 0x00, "0"},                           // BVC Measurement
	{0x07, "00", 0x00, "0 1"},                           // Cause
	{0x08, "00f1100001010002", 0x00, "0"},               // Cell Identifier
	{0x09, "00", 0x00, "0 1 127 128 255"},               // Channel needed
	{0x0a, "0000", 0x00, "0"},                           // DRX Parameters
	{0x0b, "00", 0x00, "0 1"},                           // eMLPP-Priority
	{0x0c, "00", 0x00, "0 1"},                           // Flush Action
	{0x0d, "0910101032547698", 0x00, "0 1"},             // IMSI
	{0x0e, "0000000000000000", 0xff, "0 1 127 128 255"}, // LLC-PDU
	{0x0f, "00", 0x00, "0 1"},                           // LLC Frames Discarded
	{0x10, "00f1100001", 0x00, "0"},                     // Location Area
	{0x11, "0910101032547698", 0x00, "0 1"},             // Mobile Id
	{0x12, "0100", 0x00, "0"},                           // MS Bucket Size
	{0x13, "113000", 0x00, "0 1 127 128 255"},           // MS Radio Access Capability
	{0x14, "00", -1, ""},                                // OMC Id
	{0x15, "00", 0x00, "0 1 127 128 255"},               // PDU In Error
	{0x16, "000a", 0x00, "0"},                           // PDU Lifetime
	{0x17, "00", 0x00, "0 1"},                           // Priority
	{0x18, "000000", 0x00, "0"},                         // QoS Profile
	{0x19, "00", 0x00, "0 1"},                           // Radio Cause
	{0x1a, "00", 0x00, "0 1"},                           // RA-Cap-UPD-Cause
	{0x1b, "00f110000101", 0x00, "0"},                   // Routeing Area
	{0x1c, "0010", 0x00, "0"},                           // R_default_MS
	{0x1d, "00", 0x00, "0 1"},                           // Suspend Reference Number
	{0x1e, "00", 0x00, "0 1"},                           // Tag
	{0x1f, "c0000001", 0x00, "0"},                       // TLLI
	{0x20, "01020304", 0x00, "0"},                       // TMSI
	{0x21, "0001", 0x00, "0"},                           // Trace Reference
	{0x22, "00", 0x00, "0 1 127 128 255"},               // Trace Type
	{0x23, "00", 0x00, "0"},                             // TransactionId
	{0x24, "010203", 0x00, "0 1 127 128 255"},           // Trigger Id
	{0x25, "000000", 0x00, "0"},                         // Number of octets affected
	{0x26, "00000000", 0x00, "0 1 127 128 255"},         // LSA Identifier List
	{0x27, "0000000000", 0x00, "0 1 127 128 255"},       // LSA Information
	{0x28, "00", 0x00, "0 1"},                           // Packet Flow Identifier (PFI)
	{0x29, "00", 0x00, "0 1"},                           // GPRS Timer
	{0x3a, "00000000000000000000000000", 0x00, "0 1"},   // Aggregate BSS QoS Profile
	{0x3b, "00", 0x00, "0 1"},                           // Feature Bitmap
	{0x3c, "00", 0x00, "0 1"},                           // Bucket Full Ratio
	{0x3d, "00", 0x00, "0 1"},                           // Service UTRAN CCO
	{0x3e, "0001", 0x00, "0 1 127 128 255"},             // NSEI
	{0x3f, "00", -1, ""},                                // RRLP APDU
	{0x40, "00000000", 0x00, "0 127 128 255"},           // LCS QoS
	{0x41, "00", 0x00, "0 1"},                           // LCS Client Type
	{0x42, "", 0x00, "0 127 128 255"},                   // Requested GPS Assistance Data
	{0x43, "00", 0x00, "0 1"},                           // Location Type
	{0x44, "00000000000000", 0x00, "0 1 127 128 255"},   // Location Estimate
	{0x45, "00", 0x00, "0 1 127 128 255"},               // Positioning Data
	{0x46, "000000000000000000000000000000", 0x00, "0 127 128 255"}, // Deciphering Keys
	{0x47, "00", 0x00, "0 1"},                                       // LCS Priority
	{0x48, "00", 0x00, "0 1"},                                       // LCS Cause
	{0x49, "00", 0x00, "0 1"},                                       // LCS Capability
	{0x4a, "00", -1, ""},                                            // RRLP Flags
	{0x52, "01000100000010", 0x00, "0 1"},                 // PFC Flow Control parameters
	{0x53, "00f1100001", 0x00, "0"},                       // Global CN-Id
	{0x54, "0000f1100001010002", 0x00, "0 1 127 128 255"}, // RIM Routing Information
	{0x57, "4b81014c84000000014f81015581014d8800f1100001010002", 0x00,
         "0"}, // RAN-INFORMATION-REQUEST RIM Container
	{0x58, "4b81014c84000000014f81015581014e8900f110000101000200", 0x00,
         "0"}, // RAN-INFORMATION RIM Container
	{0x59, "4b81014c84000000014f8101558101568b014d8800f1100001010002", 0x00,
         "0"}, // RAN-INFORMATION-APPLICATION ERROR RIM Container
	{0x5a, "4b81014c8400000001558101", 0x00, "0"}, // RAN-INFORMATION-ACK RIM Container
	{0x5b, "4b8101078100558101158100", 0x00, "0"}, // RAN-INFORMATION-ERROR RIM Container
	{0x5c, "00000000f110", 0x00, "0 1"},           // TMGI
	{0x5d, "00", 0x00, "0 1"},                     // MBMS Session Identity
	{0x5e, "00", -1, ""},                          // MBMS Session Duration
	{0x5f, "00", -1, ""},                          // MBMS Service Area Identity List
	{0x60, "00", 0x00, "0 1"},                     // MBMS Response
	{0x61, "00", -1, ""},                          // MBMS Routing Area List
	{0x62, "00", -1, ""},                          // MBMS Session Information
	{0x63, "00", 0x00, "0 1"},                     // MBMS Stop Cause
	{0x64, "1383113000", 0x00, "0"},         // Source BSS to Target BSS Transparent Container
	{0x65, "748100", 0x00, "0"},             // Target BSS to Source BSS Transparent Container
	{0x66, "", 0x00, "0"},                   // NAS container for PS Handover
	{0x67, "00", 0xff, "0 1 127 128 255"},   // PFCs to be set-up list
	{0x68, "00", 0x00, "0 1"},               // List of set-up PFCs
	{0x69, "00", 0x00, "0 1"},               // Extended Feature Bitmap
	{0x6a, "00", 0x00, "0 1 127 128 255"},   // Source RNC to Target RNC Transparent Container
	{0x6b, "00", 0x00, "0 1 127 128 255"},   // Target RNC to Source RNC Transparent Container
	{0x6c, "00f1100001010002", 0x00, "0"},   // RNC Identifier
	{0x70, "1a32547698103254", 0x00, "0 1"}, // IMEI
	{0x71, "00", -1, ""},                    // Time to MBMS Data Transfer
	{0x72, "00", -1, ""},                    // MBMS Session Repetition Number
	{0x73, "00", 0x00, "0 1 127 128 255"},   // Inter RAT Handover Info
	{0x77, "0100", 0x00, "0 1"},             // Active PFCs List
	{0x78, "00000000", 0xff, "0 1 127 128 255"},     // Velocity Data
	{0x7b, "00", -1, ""},                            // Requested GANSS Assistance Data
	{0x7c, "00", 0x00, "0 1 127 128 255"},           // GANSS Location Type
	{0x7d, "00", 0x00, "0 1"},                       // GANSS Positioning Data
	{0x7e, "00", 0x00, "0 1"},                       // Flow Control Granularity
	{0x7f, "00f11000010000f11000000010", 0x00, "0"}, // eNB Identifier
	{0x80, "", 0x00, "0 127 128 255"},               // E-UTRAN Inter RAT Handover Info
	{0x81, "01", 0x00, "0 1"},      // Subscriber Profile ID for RAT/Frequency priority
	{0x82, "00", 0x00, "0 1"},      // Request for Inter RAT Handover Info
	{0x83, "00", 0x00, "0 1"},      // Reliable Inter RAT Handover Info
	{0x87, "00", 0x00, "0 1"},      // Redirect Attempt Flag
	{0x88, "00", 0x00, "0 1"},      // Redirection Indication
	{0x89, "00", 0x00, "0 1"},      // Redirection Completed
	{0x8a, "0000", 0x00, "0"},      // Unconfirmed send state variable
	{0x8c, "00", 0x00, "0 1"},      // SCI
	{0x8d, "00", 0x00, "0 1"},      // GGSN/P-GW location
	{0x8e, "00f110", 0x00, "0"},    // Selected PLMN ID
	{0x8f, "00", 0x00, "0 1"},      // Priority Class Indicator
	{0x92, "00", 0x00, "0 1"},      // eDRX Parameters
	{0x93, "0000", 0x00, "0"},      // Time Until Next Paging Occasion
	{0x94, "00", -1, ""},           // Coverage Class
	{0x97, "00f110000101", -1, ""}, // Old Routing Area Identification
	{0x98, "00", 0x00, "0 1"},      // Attach Indicator
	{0x99, "00", -1, ""},           // PLMN Identity
	{0x9a, "00", -1, ""},           // MME Query
};

// Where the peer decoder differs; the element list notes each of these.
constexpr peer_difference differences[] = {
	{0x14, 0, D::WHOLE_MESSAGE,
         "MS-REGISTRATION-ENQUIRY (0x14) not compared: the peer has no decoder for it"},
	{0x15, 0, D::WHOLE_MESSAGE,
         "MS-REGISTRATION-ENQUIRY-RESPONSE (0x15) not compared: the peer has no decoder for it"},
	{0x63, 0, D::WHOLE_MESSAGE,
         "POSITION-COMMAND (0x63) not compared: the peer reports RRLP APDU (0x3f) missing where it "
         "is present"},
	{0x64, 0, D::WHOLE_MESSAGE,
         "POSITION-RESPONSE (0x64) not compared: the peer does not consume the value of RRLP Flags "
         "(0x4a)"},
	{0x80, 0, D::WHOLE_MESSAGE,
         "MBMS-SESSION-START-REQUEST (0x80) not compared: the peer does not consume the value of "
         "MBMS Service Area Identity List (0x5f)"},
	{0x84, 0, D::WHOLE_MESSAGE,
         "MBMS-SESSION-UPDATE-REQUEST (0x84) not compared: the peer does not consume the value of "
         "MBMS Service Area Identity List (0x5f)"},
	{0x40, 0x14, D::LEAVE_OUT,
         "SGSN-INVOKE-TRACE: OMC Id (0x14) left out: the peer aborts on it"},
	{0x40, 0x23, D::LEAVE_OUT,
         "SGSN-INVOKE-TRACE: TransactionId (0x23) left out: the peer does not consume its value"},
	{0x07, 0x09, D::ALONE,
         "PAGING-CS: Channel needed (0x09) carried last: the peer shows nothing after it"},
	{0x00, 0x97, D::LEAVE_OUT,
         "DL-UNITDATA: Old Routing Area Identification (0x97) left out: the peer does not take it "
         "in this PDU and loses the LLC-PDU behind it"},
	{0x01, 0x94, D::LEAVE_OUT,
         "UL-UNITDATA: Coverage Class (0x94) left out: the peer does not take it in this PDU and "
         "loses the LLC-PDU behind it"},
	{0x07, 0x92, D::LEAVE_OUT,
         "PAGING-CS: eDRX Parameters (0x92) left out: the peer does not take it in this PDU"},
	{0x12, 0x04, D::LEAVE_OUT,
         "DUMMY-PAGING-PS: BVCI (0x04) left out: the peer takes only IMSI and Routeing Area"},
	{0x12, 0x20, D::LEAVE_OUT,
         "DUMMY-PAGING-PS: TMSI (0x20) left out: the peer takes only IMSI and Routeing Area"},
	{0x2d, 0x03, D::LEAVE_OUT,
         "FLOW-CONTROL-PFC: Bucket Leak Rate (0x03) left out: the peer does not take it in this "
         "PDU and loses the PFC Flow Control parameters behind it"},
	{0x61, 0x7d, D::ALONE,
         "PERFORM-LOCATION-RESPONSE: GANSS Positioning Data (0x7d) carried without the optional "
         "elements: behind Velocity Data (0x78) the peer drops it without a word"},
	{0x60, 0x7b, D::LEAVE_OUT,
         "PERFORM-LOCATION-REQUEST: Requested GANSS Assistance Data (0x7b) left out: the peer "
         "rejected every value tried (its contents are decoded by a positioning protocol decoder)"},
	{0x01, 0x98, D::PEER_ONLY,
         "UL-UNITDATA: the peer reads 0x98 as Coverage Class (0x94 in the element table): its "
         "identifiers from 0x94 on are four above the standard's"},
	{0x01, 0x9a, D::PEER_ONLY,
         "UL-UNITDATA: the peer reads 0x9a as Exception Report Flag (0x96 in the element table)"},
	{0x06, 0x98, D::PEER_ONLY,
         "PAGING-PS: the peer reads 0x98 as Coverage Class (0x94 in the element table)"},
	{0x06, 0x99, D::PEER_ONLY,
         "PAGING-PS: the peer reads 0x99 as Paging Attempt Information (0x95 in the element "
         "table)"},
	{0x2d, 0x3b, D::PEER_ONLY,
         "FLOW-CONTROL-PFC: the peer takes Feature Bitmap (0x3b) behind Tag, where the standard "
         "has the bucket elements"},
	{0x60, 0x13, D::PEER_ONLY,
         "PERFORM-LOCATION-REQUEST: the peer takes MS Radio Access Capability (0x13), which the "
         "standard's table the definition was checked against does not list"},
	{0x60, 0x92, D::PEER_ONLY,
         "PERFORM-LOCATION-REQUEST: the peer takes eDRX Parameters (0x92), which the standard's "
         "table the definition was checked against does not list"},
};

constexpr peer_allowance allowances[] = {
	{0x3e, A::EXPERT, "Not dissected yet", "NSEI: the peer steps over it, decodes no contents"},
	{0x42, A::EXPERT, "Satellite related data Not decoded yet",
         "Requested GPS Assistance Data: the peer steps over it, decodes no contents"},
	{0x59, A::EXPERT, "Erroneous Application Container",
         "RAN-INFORMATION-APPLICATION ERROR RIM Container: the peer flags the erroneous container "
         "that the element's Application Error Container carries by definition"},
	{0x7c, A::EXPERT, "Not decoded yet",
         "GANSS Location Type: the peer steps over it, decodes no contents"},
};

// The names the peer gives these message types.
constexpr peer_name peer_names[] = {
	{0x24, "UNBLOCK"},
	{0x25, "UNBLOCK-ACK"},
};

constexpr unsigned long_lens[] = {256, 1500};

// TLLI (current) and QoS Profile of DL-UNITDATA and UL-UNITDATA.
constexpr uint8_t unitdata_fields[] = {0xc0, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};

std::vector<uint8_t> header(const tlv_msg_def *md)
{
	std::vector<uint8_t> h{md->type};
	if (gsm0818_msg_ies_offset(md->type) == GSM0818_UNITDATA_IES_OFFSET)
		h.insert(h.end(), std::begin(unitdata_fields), std::end(unitdata_fields));
	return h;
}

} // namespace

const protocol bssgp = {
	.name = "bssgp",
	.table = gsm0818_att_tlvdef,
	.msg_def = gsm0818_msg_def,
	.parse = gsm0818_msg_parse,
	.header = header,
	.samples = samples,
	.differences = differences,
	.allowances = allowances,
	.peer_names = peer_names,
	.long_lens = long_lens,
};

} // namespace peer
