// SPDX-License-Identifier: Apache-2.0
// The names of the coded values of BSSMAP elements, one table each.

#include <array>

#include "gsm/gsm0808_values.h"

namespace {

// A table of names indexed by code; null entries are undefined codes.
template <size_t N> const char *lookup(const std::array<const char *, N> &t, unsigned v)
{
	return v < N ? t[v] : nullptr;
}

constexpr std::array<const char *, 0x80> cause_names = [] {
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

} // namespace

const char *gsm0808_cause_name(unsigned v)
{
	if (v >= cause_names.size())
		return "unknown";
	if (const char *n = cause_names[v])
		return n;
	// Each class of 16 codes keeps its first half for international use
	// and its second half for national use.
	return (v & 0x08) ? "reserved for national use" : "reserved for international use";
}

const char *gsm0808_cause_class_name(unsigned v)
{
	const char *n = lookup(cause_class_names, v);
	return n ? n : "unknown";
}

const char *gsm0808_cell_id_disc_name(unsigned v)
{
	const char *n = lookup(cell_id_disc_names, v);
	return n ? n : "reserved";
}
