// SPDX-License-Identifier: Apache-2.0
// The names of the coded values of BSSMAP elements, one table each.

#include <array>

#include "gsm/gsm0808_values.h"

namespace {

// A table of names indexed by code; null entries are undefined codes.
template <size_t N> const char *lookup(const std::array<const char *, N> &t, unsigned v)
{
	// The bound is tested before the index, so any unsigned value may be passed. A code past the
	// end and a hole inside the table both come back as null, which lets callers handle the two
	// with one test.
	return v < N ? t[v] : nullptr;
}

// The index is the seven-bit cause, with its class in bits 4 to 6. Holes carry meaning here:
// gsm0808_cause_name turns a null entry into one of two reserved texts, so an undefined code must
// stay null and not get a placeholder name.
constexpr std::array<const char *, 0x80> cause_names = [] {
	// The empty braces set all 128 pointers to null, so only the defined codes need a line below.
	std::array<const char *, 0x80> t{};
	// Class 000: normal event
	t[0x00] = "Radio interface message failure";
	t[0x01] = "Radio interface failure";
	t[0x02] = "Uplink quality";
	t[0x03] = "Uplink strength";
	t[0x04] = "Downlink quality";
	t[0x05] = "Downlink strength";
	t[0x06] = "Distance";
	t[0x07] = "O and M intervention";
	t[0x08] = "Response to MSC invocation";
	t[0x09] = "Call control";
	t[0x0a] = "Radio interface failure, reversion to old channel";
	t[0x0b] = "Handover successful";
	t[0x0c] = "Better Cell";
	t[0x0d] = "Directed Retry";
	t[0x0e] = "Joined group call channel";
	t[0x0f] = "Traffic";
	// Class 001: normal event
	t[0x10] = "Reduce load in serving cell";
	t[0x11] = "Traffic load in target cell higher than in source cell";
	t[0x12] = "Relocation triggered";
	// Code 0x13 is left out and stays null. It is reported as reserved for international use,
	// because its bit 3 is clear.
	t[0x14] = "Requested option not authorised";
	t[0x15] = "Alternative channel configuration requested";
	t[0x16] = "Response to an INTERNAL HANDOVER ENQUIRY message";
	t[0x17] = "INTERNAL HANDOVER ENQUIRY reject";
	t[0x18] = "Redundancy Level not adequate";
	// Class 010: resource unavailable
	t[0x20] = "Equipment failure";
	t[0x21] = "No radio resource available";
	t[0x22] = "Requested terrestrial resource unavailable";
	t[0x23] = "CCCH overload";
	t[0x24] = "Processor overload";
	t[0x25] = "BSS not equipped";
	t[0x26] = "MS not equipped";
	t[0x27] = "Invalid cell";
	t[0x28] = "Traffic Load";
	t[0x29] = "Preemption";
	t[0x2a] = "DTM Handover - SGSN Failure";
	t[0x2b] = "DTM Handover - PS Allocation failure";
	// Class 011: service or option not implemented
	t[0x30] = "Requested transcoding/rate adaption unavailable";
	t[0x31] = "Circuit pool mismatch";
	t[0x32] = "Switch circuit pool";
	t[0x33] = "Requested speech version unavailable";
	t[0x34] = "LSA not allowed";
	t[0x35] = "Requested Codec Type or Codec Configuration unavailable";
	t[0x36] = "Requested A-Interface Type unavailable";
	t[0x37] = "Invalid CSG cell";
	// This code is defined although it lies in the second half of its class. The table is read
	// before the half is looked at, so 0x3f gets its name while 0x38 to 0x3e are reported as
	// reserved for national use.
	t[0x3f] = "Requested Redundancy Level not available";
	// Class 100: service or option not available
	t[0x40] = "Ciphering algorithm not supported";
	t[0x41] = "GERAN Iu-mode failure";
	t[0x42] = "Incoming Relocation Not Supported Due To PUESBINE Feature";
	t[0x43] = "Access Restricted Due to Shared Networks";
	t[0x44] = "Requested Codec Type or Codec Configuration not supported";
	t[0x45] = "Requested A-Interface Type not supported";
	t[0x46] = "Requested Redundancy Level not supported";
	// Class 101: invalid message
	t[0x50] = "Terrestrial circuit already allocated";
	t[0x51] = "Invalid message contents";
	t[0x52] = "Information element or field missing";
	t[0x53] = "Incorrect value";
	t[0x54] = "Unknown Message type";
	t[0x55] = "Unknown Information Element";
	t[0x56] = "DTM Handover - Invalid PS Indication";
	t[0x57] = "Call Identifier already allocated";
	// Class 110: protocol error
	t[0x60] = "Protocol Error between BSS and MSC";
	t[0x61] = "VGCS/VBS call non existent";
	t[0x62] = "DTM Handover - Timer Expiry";
	// Class 111: interworking (all reserved)
	return t;
}();

// The index is the class alone, that is, the cause shifted right by four. Cause 0x52 belongs to
// class 5, "Invalid message". Classes 0 and 1 share one text, so the name does not tell them
// apart.
constexpr std::array<const char *, 8> cause_class_names = {
	"Normal event",
	"Normal event",
	"Resource unavailable",
	"Service or option not implemented",
	"Service or option not available",
	"Invalid message",
	"Protocol error",
	"Interworking",
};

// Thirteen names fill sixteen places. Code 7 is an explicit hole that keeps the later names at
// their codes, and 13 to 15 are null because the initializer list ends early. All four are
// reported as reserved.
constexpr std::array<const char *, 16> cell_id_disc_names = {
	"CGI",
	"LAC and CI",
	"CI",
	"No cell",
	"LAI",
	"LAC",
	"All cells on the BSS",
	nullptr,
	"PLMN, LAC and RNC-ID",
	"RNC-ID",
	"LAC and RNC-ID",
	"SAI",
	"PLMN, LAC, RNC-ID and CI",
};

// Code 0 is undefined, and the leading null keeps "Speech" at code 1.
constexpr std::array<const char *, 5> speech_data_indicator_names = {
	nullptr, "Speech", "Data", "Signalling", "Speech + CTM Text Telephony",
};

// The multislot codes 0x20-0x27 and 0x30-0x37 carry the number of TCHs
// less one in their low bits.
constexpr std::array<const char *, 0x38> channel_rate_type_names = [] {
	// The size ends the table just after the last multislot code, 0x37. Higher codes fail the
	// bound test in lookup, while gaps such as 0x04 to 0x07 and 0x28 to 0x2f stay null. Both kinds
	// are reported as reserved.
	std::array<const char *, 0x38> t{};
	t[0x00] = "SDCCH or Full rate TCH channel Bm or Half rate TCH channel Lm";
	t[0x01] = "SDCCH";
	t[0x02] = "SDCCH or Full rate TCH channel Bm";
	t[0x03] = "SDCCH or Half rate TCH channel Lm";
	t[0x08] = "Full rate TCH channel Bm";
	t[0x09] = "Half rate TCH channel Lm";
	// The two adjacent literals join into one string, so this is still a single entry.
	t[0x0a] = "Full or Half rate TCH channel, Full rate preferred, changes allowed after first "
		  "allocation";
	t[0x0b] = "Full or Half rate TCH channel, Half rate preferred, changes allowed after first "
		  "allocation";
	t[0x0f] = "Full or Half rate TCH channel, changes allowed after first allocation";
	// Codes 0x1a, 0x1b and 0x1f match 0x0a, 0x0b and 0x0f with bit 4 added, which turns "changes
	// allowed" into "changes not allowed".
	t[0x1a] = "Full or Half rate TCH channel, Full rate preferred, changes not allowed after "
		  "first allocation";
	t[0x1b] = "Full or Half rate TCH channel, Half rate preferred, changes not allowed after "
		  "first allocation";
	t[0x1f] = "Full or Half rate TCH channel, changes not allowed after first allocation";
	// The position is the number of TCHs less one, so the order of these strings decides the
	// result.
	constexpr const char *allowed[8] = {
		"1 Full rate TCH in a multislot configuration, changes allowed",
		"2 Full rate TCHs in a multislot configuration, changes allowed",
		"3 Full rate TCHs in a multislot configuration, changes allowed",
		"4 Full rate TCHs in a multislot configuration, changes allowed",
		"5 Full rate TCHs in a multislot configuration, changes allowed",
		"6 Full rate TCHs in a multislot configuration, changes allowed",
		"7 Full rate TCHs in a multislot configuration, changes allowed",
		"8 Full rate TCHs in a multislot configuration, changes allowed",
	};
	// This list must stay in step with the one above, since one loop index picks from both.
	constexpr const char *fixed[8] = {
		"1 Full rate TCH in a multislot configuration, changes not allowed",
		"2 Full rate TCHs in a multislot configuration, changes not allowed",
		"3 Full rate TCHs in a multislot configuration, changes not allowed",
		"4 Full rate TCHs in a multislot configuration, changes not allowed",
		"5 Full rate TCHs in a multislot configuration, changes not allowed",
		"6 Full rate TCHs in a multislot configuration, changes not allowed",
		"7 Full rate TCHs in a multislot configuration, changes not allowed",
		"8 Full rate TCHs in a multislot configuration, changes not allowed",
	};
	// With i = 2, code 0x22 becomes "3 Full rate TCHs", changes allowed, and 0x32 the same count,
	// changes not allowed. The last pass writes 0x27 and 0x37, and 0x37 is the last index of the
	// table.
	for (unsigned i = 0; i < 8; i++) {
		t[0x20 + i] = allowed[i];
		t[0x30 + i] = fixed[i];
	}
	return t;
}();

// The 0x80 entries match the seven-bit speech_version field of the Speech Version element. The
// lines are grouped by rate and not by code, so look for a code in both groups before adding one.
// A gap such as 0x31 is reported as reserved.
constexpr std::array<const char *, 0x80> speech_version_names = [] {
	std::array<const char *, 0x80> t{};
	t[0x01] = "GSM speech full rate version 1";
	t[0x11] = "GSM speech full rate version 2";
	t[0x21] = "GSM speech full rate version 3";
	t[0x41] = "GSM speech full rate version 4";
	t[0x42] = "GSM speech full rate version 5";
	t[0x05] = "GSM speech half rate version 1";
	t[0x15] = "GSM speech half rate version 2";
	t[0x25] = "GSM speech half rate version 3";
	t[0x45] = "GSM speech half rate version 4";
	t[0x65] = "GSM speech half rate version 6";
	return t;
}();

// All sixteen values of the four-bit field are defined, so the fallback text is reached only for a
// value of 16 or more. The numbering differs from current_channel_mode_names, where signalling is
// 0 and not 8, so the two tables cannot be merged.
constexpr std::array<const char *, 16> chosen_channel_mode_names = {
	"no channel mode indication",
	"data, 29.0 kbit/s radio interface rate",
	"data, 32.0 kbit/s radio interface rate",
	"data, 43.5 kbit/s radio interface rate",
	"data, 43.5 kbit/s downlink and 14.5 kbit/s uplink",
	"data, 29.0 kbit/s downlink and 14.5 kbit/s uplink",
	"data, 43.5 kbit/s downlink and 29.0 kbit/s uplink",
	"data, 14.5 kbit/s downlink and 43.5 kbit/s uplink",
	"signalling only",
	"speech (full rate or half rate)",
	"data, 14.5 kbit/s downlink and 29.0 kbit/s uplink",
	"data, 12.0 kbit/s radio interface rate",
	"data, 6.0 kbit/s radio interface rate",
	"data, 3.6 kbit/s radio interface rate",
	"data, 14.5 kbit/s radio interface rate",
	"data, 29.0 kbit/s downlink and 43.5 kbit/s uplink",
};

// Codes 10 to 15 stand for the code less 8 full rate TCHs, so 12 means four. Eight TCHs do not
// follow that rule and sit at code 4.
constexpr std::array<const char *, 16> channel_names = {
	"None",
	"SDCCH",
	nullptr,
	nullptr,
	"8 Full Rate TCHs",
	nullptr,
	nullptr,
	nullptr,
	"1 Full rate TCH",
	"1 Half rate TCH",
	"2 Full Rate TCHs",
	"3 Full Rate TCHs",
	"4 Full Rate TCHs",
	"5 Full Rate TCHs",
	"6 Full Rate TCHs",
	"7 Full Rate TCHs",
};

// The mode field has four bits but the table only seven entries. Codes 7 to 15 are caught by the
// bound test and code 2 by its null entry, with the same result.
constexpr std::array<const char *, 7> current_channel_mode_names = {
	"signalling only",
	"speech (full rate or half rate)",
	nullptr,
	"data, 12.0 kbit/s radio interface rate",
	"data, 6.0 kbit/s radio interface rate",
	"data, 3.6 kbit/s radio interface rate",
	"data, 14.5 kbit/s radio interface rate",
};

// A5/n is found at index n + 1, since index 1 means no encryption: A5/3 is code 4. Code 0 is
// undefined.
constexpr std::array<const char *, 9> encryption_algorithm_names = {
	nullptr,    "No encryption", "GSM A5/1", "GSM A5/2", "GSM A5/3",
	"GSM A5/4", "GSM A5/5",      "GSM A5/6", "GSM A5/7",
};

// The null covers the last value of the two-bit revision level, which is reported as reserved.
constexpr std::array<const char *, 4> revision_level_names = {
	"Reserved for GSM phase 1",
	"Used by GSM phase 2 mobile stations",
	"Used by mobile stations supporting R99 or later versions of the protocol",
	nullptr,
};

// From 1 to 14 the code equals the level, and a lower number means a higher priority. The two
// ends, 0 and 15, are not levels, so code that compares priorities must treat them apart.
constexpr std::array<const char *, 16> priority_level_names = {
	"spare", "1 (highest)", "2",  "3",  "4",  "5",  "6",           "7",
	"8",     "9",           "10", "11", "12", "13", "14 (lowest)", "priority not used",
};

// The paging cause has two bits, so value 3 can arrive in a message. It lies past the end and is
// reported as reserved.
constexpr std::array<const char *, 3> paging_cause_names = {
	"Paging is for a mobile terminating call",
	"Paging is for a short message",
	"Paging is for a USSD",
};

// The nulls hold the places of undefined codes: 5 to 8, 10 and 14. Code 15 gives only "Codec
// Extension"; the extended type is a separate number, named by gsm0808_extended_codec_type_name.
constexpr std::array<const char *, 16> codec_type_names = {
	"GSM FR",     "GSM HR",     "GSM EFR", "FR_AMR",          "HR_AMR", nullptr,
	nullptr,      nullptr,      nullptr,   "FR_AMR-WB",       nullptr,  "OHR_AMR",
	"OFR_AMR-WB", "OHR_AMR-WB", nullptr,   "Codec Extension",
};

// The last two names are each split over two literals. The commas decide where an entry ends: a
// lost one would join two names and leave the final code null without a compile error.
constexpr std::array<const char *, 6> lcls_config_names = {
	"Connect both-way",
	"Connect both-way and bi-cast UL to the core network",
	"Connect both-way and send access DL from the core network",
	"Connect both-way and send access DL from the core network, block local DL user data",
	"Connect both-way and bi-cast UL to the core network with send access DL from the core "
	"network",
	"Connect both-way and bi-cast UL to the core network with send access DL from the core "
	"network, block local DL user data",
};

// The field has four bits, and codes 5 to 15 fall past the end and are reported as reserved.
constexpr std::array<const char *, 5> lcls_csc_names = {
	"Connect",
	"Do not connect",
	"Release LCLS",
	"Bi-cast UL at Handover",
	"Bi-cast UL and receive DL data at Handover",
};

constexpr std::array<const char *, 5> lcls_bss_status_names = {
	"Call not yet locally switched",
	"Call not possible to be locally switched",
	"Call is no longer locally switched",
	"Requested LCLS configuration is not supported",
	"Call is locally switched with requested LCLS configuration",
};

// The two-bit field is fully covered, so only a number above 3 leads to the fallback text.
constexpr std::array<const char *, 4> channel_needed_names = {
	"Any channel",
	"SDCCH",
	"TCH/F (Full rate)",
	"TCH/H or TCH/F (Dual rate)",
};

// Codes run against the level numbers: codes 1 to 5 mean level 5 less the code, so 2 is level 3. B
// and A follow at 6 and 7, so a larger code is a higher priority.
constexpr std::array<const char *, 8> emlpp_priority_names = {
	"No priority applied",   "Call priority level 4", "Call priority level 3",
	"Call priority level 2", "Call priority level 1", "Call priority level 0",
	"Call priority level B", "Call priority level A",
};

// The cause is a full octet, but the table stops after 0x6f, the highest defined code. Values from
// 0x70 up fail the bound test, and gaps such as 0x07 and 0x63 are null; all of them are reported
// as unknown.
constexpr std::array<const char *, 0x70> rr_cause_names = [] {
	std::array<const char *, 0x70> t{};
	t[0x00] = "Normal event";
	t[0x01] = "Abnormal release, unspecified";
	t[0x02] = "Abnormal release, channel unacceptable";
	t[0x03] = "Abnormal release, timer expired";
	t[0x04] = "Abnormal release, no activity on the radio path";
	t[0x05] = "Preemptive release";
	t[0x06] = "UTRAN configuration unknown";
	t[0x08] = "Handover impossible, timing advance out of range";
	t[0x09] = "Channel mode unacceptable";
	t[0x0a] = "Frequency not implemented";
	t[0x0b] = "Originator or talker leaving group call area";
	t[0x0c] = "Lower layer failure";
	t[0x41] = "Call already cleared";
	t[0x5f] = "Semantically incorrect message";
	t[0x60] = "Invalid mandatory information";
	t[0x61] = "Message type non-existent or not implemented";
	t[0x62] = "Message type not compatible with protocol state";
	t[0x64] = "Conditional IE error";
	t[0x65] = "No cell allocation available";
	t[0x6f] = "Protocol error unspecified";
	return t;
}();

constexpr std::array<const char *, 3> talker_priority_names = {
	"Normal Priority",
	"Privileged Priority",
	"Emergency Priority",
};

// The index is the two-bit control channel field of the DLCI. Value 1 is undefined, and its null
// keeps the FACCH or SDCCH entry at 2.
constexpr std::array<const char *, 4> control_channel_names = {
	"not further specified",
	nullptr,
	"FACCH or SDCCH",
	"SACCH",
};

// The fallback must not be null, since this is what lets the callers below return a printable
// string for every value. The strings are literals, so callers may keep the pointer and must not
// free it.
template <size_t N>
const char *name_or(const std::array<const char *, N> &t, unsigned v, const char *undefined)
{
	const char *n = lookup(t, v);
	return n ? n : undefined;
}

} // namespace

// The argument of this and the following functions is the field value already taken out of its
// octet, not the raw octet.
const char *gsm0808_speech_data_indicator_name(unsigned v)
{
	return name_or(speech_data_indicator_names, v, "reserved");
}

const char *gsm0808_channel_rate_type_name(unsigned v)
{
	return name_or(channel_rate_type_names, v, "reserved");
}

const char *gsm0808_speech_version_name(unsigned v)
{
	return name_or(speech_version_names, v, "reserved");
}

const char *gsm0808_chosen_channel_mode_name(unsigned v)
{
	return name_or(chosen_channel_mode_names, v, "reserved");
}

const char *gsm0808_channel_name(unsigned v)
{
	return name_or(channel_names, v, "reserved");
}

const char *gsm0808_current_channel_mode_name(unsigned v)
{
	return name_or(current_channel_mode_names, v, "reserved");
}

const char *gsm0808_encryption_algorithm_name(unsigned v)
{
	return name_or(encryption_algorithm_names, v, "reserved");
}

const char *gsm0808_revision_level_name(unsigned v)
{
	return name_or(revision_level_names, v, "reserved");
}

const char *gsm0808_priority_level_name(unsigned v)
{
	return name_or(priority_level_names, v, "unknown");
}

const char *gsm0808_paging_cause_name(unsigned v)
{
	return name_or(paging_cause_names, v, "reserved");
}

const char *gsm0808_codec_type_name(unsigned v)
{
	return name_or(codec_type_names, v, "reserved");
}

// Only one extended type has a name, so a comparison takes the place of a table.
const char *gsm0808_extended_codec_type_name(unsigned v)
{
	return v == GSM0808_EXT_CODEC_CSDATA ? "CSData" : "reserved";
}

const char *gsm0808_lcls_config_name(unsigned v)
{
	return name_or(lcls_config_names, v, "reserved");
}

const char *gsm0808_lcls_csc_name(unsigned v)
{
	return name_or(lcls_csc_names, v, "reserved");
}

const char *gsm0808_lcls_bss_status_name(unsigned v)
{
	return name_or(lcls_bss_status_names, v, "reserved");
}

const char *gsm0808_channel_needed_name(unsigned v)
{
	return name_or(channel_needed_names, v, "unknown");
}

const char *gsm0808_emlpp_priority_name(unsigned v)
{
	return name_or(emlpp_priority_names, v, "unknown");
}

const char *gsm0808_rr_cause_name(unsigned v)
{
	return name_or(rr_cause_names, v, "unknown");
}

const char *gsm0808_talker_priority_name(unsigned v)
{
	return name_or(talker_priority_names, v, "reserved");
}

const char *gsm0808_control_channel_name(unsigned v)
{
	return name_or(control_channel_names, v, "reserved");
}

// This one does not go through name_or, because the fallback text depends on the code itself.
const char *gsm0808_cause_name(unsigned v)
{
	// A cause above 0x7f belongs to none of the eight classes, so neither reserved text would fit
	// it. The test also guards the direct index below.
	if (v >= cause_names.size())
		return "unknown";
	// Defined codes are settled first, because many lie in the second half of a class, such as
	// 0x08. Of the undefined ones, 0x13 has bit 3 clear and is international, while 0x19 has it
	// set and is national.
	if (const char *n = cause_names[v])
		return n;
	// Each class of 16 codes keeps its first half for international use
	// and its second half for national use.
	return (v & 0x08) ? "reserved for national use" : "reserved for international use";
}

// Pass the class number from 0 to 7, not the cause. A whole cause such as 0x20 is past the end and
// gives "unknown".
const char *gsm0808_cause_class_name(unsigned v)
{
	const char *n = lookup(cause_class_names, v);
	return n ? n : "unknown";
}

const char *gsm0808_cell_id_disc_name(unsigned v)
{
	// Null here means code 7, codes 13 to 15, or a value too large for the table.
	const char *n = lookup(cell_id_disc_names, v);
	return n ? n : "reserved";
}
