// SPDX-License-Identifier: Apache-2.0
//
// DTAP for the peer comparison: every message of every protocol the library
// defines (MM, CC, RR, SMS CP), built from its definition: the mandatory
// elements alone ("min"), with each optional one in turn ("+N", N the
// listing), with all of them ("all"). Positional elements are written at
// their places in their layouts, tagged ones in the layout of the message's
// own table; everything is read back with the library's message parse and
// message cursor. Records as peer_gen writes them (peer_gen.cpp), a
// positional element with the tag -1.
//
// Every element the value layer covers also has its fields written (fi, fv,
// fn, fe records, peer_fields.h), keyed by its identity, and is carried with
// values that span its fields ("NAME IDENT:LABEL" messages, see vary).
//
// With a changed row TAG=KIND, every message is written and read with a
// copy of its table in which TAG has that layout.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "codec/msg.h"
#include "core/msgb.h"
#include "gsm/gsm0408.h"
#include "gsm/gsm0408_values.h"
#include "peer_fields.h"
#include "peer_gen.h"

namespace peer {
namespace {

using bytes = std::vector<uint8_t>;

[[noreturn]] void fail(const std::string &what)
{
	std::fprintf(stderr, "peer_gen dtap: %s\n", what.c_str());
	std::exit(1);
}

bytes from_hex(const char *hex)
{
	bytes out;
	for (const char *p = hex; p[0] && p[1]; p += 2)
		out.push_back((uint8_t)std::strtoul(std::string(p, 2).c_str(), nullptr, 16));
	return out;
}

std::string to_hex(const uint8_t *p, size_t n)
{
	static const char digits[] = "0123456789abcdef";
	std::string s;
	for (size_t i = 0; i < n; i++) {
		s += digits[p[i] >> 4];
		s += digits[p[i] & 15];
	}
	return s;
}

// A well-formed value per element identity, as the messages carry it (a
// half octet or a SINGLE_TV element: the value in the low four bits). An
// identity without a sample gets zeros of the length its layout takes.
struct sample {
	uint16_t ident;
	const char *hex;
};

constexpr sample samples[] = {
	{GSM0408_EI_MOBILE_IDENTITY, "2926200000000010"},
	{GSM0408_EI_LOCATION_AREA_IDENTIFICATION, "62f2200001"},
	{GSM0408_EI_MOBILE_STATION_CLASSMARK_1, "33"},
	{GSM0408_EI_MOBILE_STATION_CLASSMARK_2, "5758a6"},
	{GSM0408_EI_MOBILE_STATION_CLASSMARK_3, "6014"},
	{GSM0408_EI_CAUSE, "e090"},
	{GSM0408_EI_BEARER_CAPABILITY, "a0"},
	{GSM0408_EI_PROGRESS_INDICATOR, "e088"},
	{GSM0408_EI_CALLED_PARTY_BCD_NUMBER, "812143f5"},
	{GSM0408_EI_CALLING_PARTY_BCD_NUMBER, "812143f5"},
	{GSM0408_EI_CONNECTED_NUMBER, "812143f5"},
	{GSM0408_EI_REDIRECTING_PARTY_BCD_NUMBER, "812143f5"},
	{GSM0408_EI_USER_USER, "0401"},
	{GSM0408_EI_KEYPAD_FACILITY, "31"},
	{GSM0408_EI_SIGNAL, "01"},
	{GSM0408_EI_CALL_STATE, "0a"},
	{GSM0408_EI_AUXILIARY_STATES, "80"},
	{GSM0408_EI_RR_CAUSE, "00"},
	{GSM0408_EI_CHANNEL_DESCRIPTION, "0a4001"},
	{GSM0408_EI_CHANNEL_DESCRIPTION_2, "0a4001"},
	{GSM0408_EI_CHANNEL_MODE, "01"},
	{GSM0408_EI_CHANNEL_MODE_2, "00"},
	{GSM0408_EI_CELL_DESCRIPTION, "1001"},
	{GSM0408_EI_ROUTING_AREA_IDENTIFICATION, "62f220000101"},
	{GSM0408_EI_TLLI, "c0000001"},
	{GSM0408_EI_CP_USER_DATA, "0201"}, // RP-ACK from the mobile station
	{GSM0408_EI_APDU_ID, "01"},
	{GSM0408_EI_CP_CAUSE, "11"},
	{GSM0408_EI_REJECT_CAUSE, "11"},
	{GSM0408_EI_SS_VERSION_INDICATOR, "00"},
	{GSM0408_EI_SETUP_CONTAINER, "0401a0"},
	{GSM0408_EI_SUPPORTED_CODEC_LIST, "00020008"},
	{GSM0408_EI_EQUIVALENT_PLMNS, "62f220"},
	{GSM0408_EI_EMERGENCY_NUMBER_LIST, "03012143"},
	{GSM0408_EI_PER_MS_T3212, "05"},
	{GSM0408_EI_AUTHENTICATION_PARAMETER_AUTN, "00000000000000000000000000000000"},
	{GSM0408_EI_AUTHENTICATION_FAILURE_PARAMETER, "0000000000000000000000000000"},
	{GSM0408_EI_ROUTING_AREA_IDENTIFICATION_2, "62f220000101"},
	{GSM0408_EI_P_TMSI_SIGNATURE_2, "010203"},
	{GSM0408_EI_LSA_IDENTITY, "000001"},
	{GSM0408_EI_NETWORK_DAYLIGHT_SAVING_TIME, "00"},
	{GSM0408_EI_FULL_NAME_FOR_NETWORK, "804e"},
	{GSM0408_EI_SHORT_NAME_FOR_NETWORK, "804e"},
	{GSM0408_EI_UNIVERSAL_TIME_AND_LOCAL_TIME_ZONE, "22101010101000"},
	{GSM0408_EI_T3246_VALUE, "21"},
	{GSM0408_EI_CALLING_PARTY_SUBADDRESS, "a0"},
	{GSM0408_EI_CALLED_PARTY_SUBADDRESS, "a0"},
	{GSM0408_EI_CONNECTED_SUBADDRESS, "a0"},
	{GSM0408_EI_REDIRECTING_PARTY_SUBADDRESS, "a0"},
	{GSM0408_EI_HIGH_LAYER_COMPATIBILITY, "9181"},
	{GSM0408_EI_LOW_LAYER_COMPATIBILITY, "88"},
	{GSM0408_EI_CALL_CONTROL_CAPABILITIES, "0100"},
	{GSM0408_EI_STREAM_IDENTIFIER, "01"},
	{GSM0408_EI_EMERGENCY_CATEGORY, "01"},
	{GSM0408_EI_BACKUP_BEARER_CAPABILITY, "a0"},
	{GSM0408_EI_NETWORK_CALL_CONTROL_CAPABILITIES, "01"},
	{GSM0408_EI_GROUP_CHANNEL_DESCRIPTION, "0a4001"},
	{GSM0408_EI_MULTI_RATE_CONFIGURATION, "2000"},
	{GSM0408_EI_FREQUENCY_LIST, "00000000000000000000000000000000"},
	{GSM0408_EI_MOBILE_ALLOCATION, "01"},
	{GSM0408_EI_MOBILE_OBSERVED_TIME_DIFFERENCE, "000000"},
	{GSM0408_EI_FACILITY, "a106020101020100"},
};

// The length the layout of listing I of D takes, 0 for a value of any
// length, -1 for none (a T element).
long layout_len(const tlv_msg_def &d, const tlv_def &table, unsigned i)
{
	const tlv_msg_ie &ie = d.ies[i];
	switch (ie.kind) {
	case TLV_TYPE_V:
		// rest octets: as many as their bounds ask, else two
		return ie.len ? ie.len : ie.min_len ? ie.min_len : 2;
	case TLV_TYPE_V_LO:
	case TLV_TYPE_V_HI:
		return 1;
	case TLV_TYPE_LV:
	case TLV_TYPE_LV_E:
		return 0;
	default:
		switch (table.entry[ie.iei].type) {
		case TLV_TYPE_T:
			return -1;
		case TLV_TYPE_TV:
		case TLV_TYPE_SINGLE_TV:
			return 1;
		case TLV_TYPE_FIXED:
			return table.entry[ie.iei].fixed_len;
		default:
			return 0;
		}
	}
}

// Is listing IE in every message built? The mandatory elements, and the
// rest octets: the library reads a message that ends before them (those of
// some messages may be empty), the standard's tables and the peer have them
// mandatory.
bool always(const tlv_msg_ie &ie)
{
	return ie.presence == TLV_PRES_M || (ie.kind == TLV_TYPE_V && ie.len == 0);
}

// V as listing I of D carries it (a half octet in its half), or empty with
// FITS false when the layout cannot carry V.
bytes shaped(const tlv_msg_def &d, const tlv_def &table, unsigned i, bytes v, bool &fits)
{
	const tlv_msg_ie &ie = d.ies[i];
	const long want = layout_len(d, table, i);
	const bool half = ie.kind == TLV_TYPE_V_LO || ie.kind == TLV_TYPE_V_HI ||
	                  (!ie.kind && table.entry[ie.iei].type == TLV_TYPE_SINGLE_TV);
	fits = want < 0 ? v.empty()
	                : (want == 0 ? v.size() <= 255 : v.size() == static_cast<size_t>(want)) &&
	                          (!half || v[0] < 16) && (ie.kind != TLV_TYPE_V || ie.len);
	if (!fits)
		return {};
	if (ie.kind == TLV_TYPE_V_HI)
		v[0] = static_cast<uint8_t>(v[0] << 4);
	return v;
}

// A value for listing I of D: its sample where the layout takes it, else
// zeros of the length the layout takes.
bytes value_for(const tlv_msg_def &d, const tlv_def &table, unsigned i)
{
	const tlv_msg_ie &ie = d.ies[i];
	bytes v;
	for (const sample &s : samples)
		if (s.ident == ie.ident)
			v = from_hex(s.hex);
	const long want = layout_len(d, table, i);
	if (want < 0)
		return {};
	if (want == 0)
		return v.empty() ? bytes{0x00} : v;
	if (v.size() != static_cast<size_t>(want))
		v.assign(static_cast<size_t>(want), 0x00);
	if (ie.kind == TLV_TYPE_V_HI)
		v[0] = static_cast<uint8_t>(v[0] << 4);
	if (ie.kind == TLV_TYPE_V && ie.len == 0)
		v[0] = 0x2b; // rest octets open with the spare padding
	return v;
}

// The sample of identity IDENT as its value coding reads it (a half octet
// in bits 4..1), or empty.
bytes sample_of(uint16_t ident)
{
	for (const sample &s : samples)
		if (s.ident == ident)
			return from_hex(s.hex);
	return {};
}

// The name of identity IDENT as its constant has it ("MOBILE_IDENTITY"):
// upper case, every run of other characters than letters and digits one
// underscore. The field rules of the comparison are keyed by it.
std::string ident_key(uint16_t ident)
{
	std::string out;
	bool gap = false;
	for (const char *p = gsm0408_ei_name(ident); *p; p++) {
		if (std::isalnum(static_cast<unsigned char>(*p))) {
			if (gap && !out.empty())
				out += '_';
			out += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
			gap = false;
		} else {
			gap = true;
		}
	}
	return out;
}

// Values written by hand per identity, for what a change of one field
// cannot reach: digit counts, the forms of a value, 2- and 3-digit MNCs.
// With VARY set, each field of the value is also changed one at a time from
// it, as from the sample (for the fields of a form the sample does not have:
// octet 3a, a hopping channel, ciphering on, a TMSI or TMGI).
struct hand_value {
	uint16_t ident;
	const char *label;
	const char *hex;
	bool vary = false;
};

constexpr hand_value hand_values[] = {
	{GSM0408_EI_MOBILE_IDENTITY, "imsi-15", "0962022143658709"},
	{GSM0408_EI_MOBILE_IDENTITY, "imsi-14", "01620221436587f9"},
	{GSM0408_EI_MOBILE_IDENTITY, "imsi-6", "0110325476f0"}, // the shortest
	{GSM0408_EI_MOBILE_IDENTITY, "tmsi", "f4deadbeef", true},
	{GSM0408_EI_MOBILE_IDENTITY, "tmsi-0", "f400000000"},
	{GSM0408_EI_MOBILE_IDENTITY, "imei-15", "3a53620000000000"},
	{GSM0408_EI_MOBILE_IDENTITY, "imeisv-16", "0353620000000000f1"},
	{GSM0408_EI_MOBILE_IDENTITY, "none", "f0"},
	{GSM0408_EI_MOBILE_IDENTITY, "tmgi", "05123456"},
	{GSM0408_EI_MOBILE_IDENTITY, "tmgi-plmn", "1512345662f220"},
	{GSM0408_EI_MOBILE_IDENTITY, "tmgi-plmn-mnc3", "15123456623221"},
	{GSM0408_EI_MOBILE_IDENTITY, "tmgi-session", "251234567f"},
	{GSM0408_EI_MOBILE_IDENTITY, "tmgi-all", "35ffffff00f11000", true},
	{GSM0408_EI_LOCATION_AREA_IDENTIFICATION, "mnc3", "6232211234"},
	{GSM0408_EI_LOCATION_AREA_IDENTIFICATION, "mcc001-mnc01", "00f110fffe"},
	{GSM0408_EI_LOCATION_AREA_IDENTIFICATION, "mcc999-mnc999", "999999ffff"},
	{GSM0408_EI_ROUTING_AREA_IDENTIFICATION, "mnc3", "623221123400"},
	{GSM0408_EI_ROUTING_AREA_IDENTIFICATION, "mcc001-mnc01", "00f110fffeff"},
	{GSM0408_EI_CALLED_PARTY_BCD_NUMBER, "digits-1", "81f1"},
	{GSM0408_EI_CALLED_PARTY_BCD_NUMBER, "digits-2", "812143"},
	{GSM0408_EI_CALLED_PARTY_BCD_NUMBER, "digits-0", "81"},
	{GSM0408_EI_CALLED_PARTY_BCD_NUMBER, "leading-zeros", "910010325476f8"},
	{GSM0408_EI_CALLED_PARTY_BCD_NUMBER, "digits-20", "9121436587092143658709"},
	{GSM0408_EI_CALLED_PARTY_BCD_NUMBER, "star-hash-abc", "81a1b2c3d4e5f6"},
	{GSM0408_EI_CALLED_PARTY_BCD_NUMBER, "star-hash-abc-even", "81badcfe"},
	{GSM0408_EI_CALLING_PARTY_BCD_NUMBER, "presentation", "01a32143f5", true},
	{GSM0408_EI_CALLING_PARTY_BCD_NUMBER, "star-hash", "81abf1"},
	{GSM0408_EI_CONNECTED_NUMBER, "abc", "81dcfe"},
	{GSM0408_EI_REDIRECTING_PARTY_BCD_NUMBER, "star", "81fa"},
	{GSM0408_EI_CALLING_PARTY_BCD_NUMBER, "digits-0", "0180"},
	{GSM0408_EI_CONNECTED_NUMBER, "presentation", "11802143", true},
	{GSM0408_EI_REDIRECTING_PARTY_BCD_NUMBER, "presentation", "11e3002143", true},
	{GSM0408_EI_CAUSE, "recommendation", "60819f"},
	{GSM0408_EI_CIPHER_MODE_SETTING, "a5-1", "01", true},
	{GSM0408_EI_CHANNEL_DESCRIPTION, "hopping", "0a5c45", true},
	{GSM0408_EI_CHANNEL_DESCRIPTION_2, "hopping", "0a5c45", true},
	{GSM0408_EI_CAUSE, "diagnostic", "e0900102"},
};

// Where the peer decoder differs from a definition: the element of identity
// IDENT of message TYPE of protocol PD is left out of the messages built.
// WHY is written into the output for the record.
struct difference {
	uint8_t pd, type;
	uint16_t ident;
	const char *why;
};
constexpr difference differences[] = {
	{GSM0408_PD_MM, GSM0408_MM_LOCATION_UPDATING_REQUEST, GSM0408_EI_SUPPORTED_CODEC_LIST,
         "LOCATION UPDATING REQUEST: Supported Codec List (0x40) left out: the peer does not take "
         "it there"},
	{GSM0408_PD_CC, GSM0408_CC_SETUP, GSM0408_EI_REDIAL,
         "SETUP: Redial (0xa3) left out: the peer does not take it"},
	{GSM0408_PD_RR, GSM0408_RR_CHANNEL_RELEASE, GSM0408_EI_GROUP_CHANNEL_DESCRIPTION,
         "CHANNEL RELEASE: Group Channel Description (0x74) left out: the peer does not take it"},
	{GSM0408_PD_RR, GSM0408_RR_CHANNEL_RELEASE, GSM0408_EI_GROUP_CIPHER_KEY_NUMBER,
         "CHANNEL RELEASE: Group Cipher Key Number (0x8-) left out: the peer does not take it"},
	{GSM0408_PD_RR, GSM0408_RR_CHANNEL_RELEASE, GSM0408_EI_ENHANCED_DTM_CS_RELEASE_INDICATION,
         "CHANNEL RELEASE: Enhanced DTM CS Release Indication (0xa-) left out: the peer does not "
         "take it"},
	{GSM0408_PD_RR, GSM0408_RR_CHANNEL_RELEASE, GSM0408_EI_BA_LIST_PREF,
         "CHANNEL RELEASE: BA List Pref (0x75) left out: the peer finds its contents short of "
         "their length"},
	{GSM0408_PD_RR, GSM0408_RR_CHANNEL_RELEASE, GSM0408_EI_UTRAN_FREQUENCY_LIST,
         "CHANNEL RELEASE: UTRAN Frequency List (0x76) left out: the peer finds its contents short "
         "of their length"},
	{GSM0408_PD_RR, GSM0408_RR_HANDOVER_COMMAND, GSM0408_EI_TIME_DIFFERENCE,
         "HANDOVER COMMAND: Real Time Difference (0x7b) left out: the peer reads it without its "
         "length octet"},
	{GSM0408_PD_RR, GSM0408_RR_SYSTEM_INFORMATION_TYPE_2BIS, GSM0408_EI_SI_2BIS_REST_OCTETS,
         "SYSTEM INFORMATION TYPE 2bis: SI 2bis Rest Octets left out: the peer does not show them"},
	{GSM0408_PD_RR, GSM0408_RR_GPRS_SUSPENSION_REQUEST, GSM0408_EI_SERVICE_SUPPORT,
         "GPRS SUSPENSION REQUEST: Service Support (0x01) left out: the peer reads it as a "
         "one-octet element of IEI 0x0-"},
};

bool left_out(uint8_t pd, uint8_t type, uint16_t ident)
{
	for (const difference &d : differences)
		if (d.pd == pd && d.type == type && d.ident == ident)
			return true;
	return false;
}

// The names the peer gives these messages (by protocol and type).
struct peer_name3 {
	uint8_t pd, type;
	const char *name;
};
constexpr peer_name3 peer_names[] = {
	{GSM0408_PD_MM, GSM0408_MM_CM_RE_ESTABLISHMENT_REQUEST, "CM Re-establishment Request"},
};

struct generator {
	const char *row; // TAG=KIND, or null

	// Writes the message D with the listings WITH, each with its sample
	// value, or for listing GIVEN_AT (when not -1) the value GIVEN.
	void message(const tlv_msg_def &d, uint8_t pd, const tlv_def &table,
	             const std::vector<bool> &with, const std::string &label, int given_at = -1,
	             const bytes &given = {})
	{
		std::vector<bytes> values(d.ie_count);
		auto m = std::make_unique<tlv_msg>();
		m->type = d.type;
		for (unsigned i = 0; i < d.ie_count; i++) {
			if (!with[i])
				continue;
			values[i] =
				static_cast<int>(i) == given_at ? given : value_for(d, table, i);
			const uint8_t *val = values[i].empty() ? &d.type : values[i].data();
			const auto len = static_cast<uint16_t>(values[i].size());
			tlv_p_entry &slot = m->ies.lv[d.ies[i].iei];
			if (!slot.val)
				slot = {len, val};
			else
				m->repeat[m->repeat_count++] = {d.ies[i].iei, len, val, 0};
		}
		tlv_msg_def def = d;
		def.ie_table = &table;
		struct msgb *mb = msgb_alloc(1024, "peer");
		uint8_t *h = msgb_put(mb, 2);
		h[0] = pd;
		h[1] = d.type;
		if (int rc = tlv_msg_encode_run(mb, &table, &def, m.get()); rc < 0)
			fail(label + ": cannot encode: " + velk_tlvp_strerror(rc));
		read_back(d, pd, table, label, msgb_data(mb), msgb_length(mb));
		msgb_free(mb);
	}

	// Writes the message BUF[0 .. N), of definition D read with TABLE, and
	// what the library reads from it.
	void read_back(const tlv_msg_def &d, uint8_t pd, const tlv_def &table,
	               const std::string &label, const uint8_t *buf, size_t n) const
	{
		tlv_msg_def def = d;
		def.ie_table = &table;
		const char *name = d.name;
		for (const peer_name3 &pn : peer_names)
			if (pn.pd == pd && pn.type == d.type)
				name = pn.name;
		std::printf("msg %s\nname %s\nhex %s\n", label.c_str(), name,
		            to_hex(buf, n).c_str());

		auto p = std::make_unique<tlv_msg>();
		if (!row) {
			// The library's own parse reads it so.
			const int rc = gsm0408_msg_parse(p.get(), buf, n);
			if (rc < 0)
				fail(label + ": the library does not read the message: " +
				     velk_tlvp_strerror(rc));
		}
		const int rc = tlv_msg_parse_run(p.get(), &table, &def, d.type, buf, n, 2);
		if (rc < 0)
			fail(label + ": the message parse stops: " + velk_tlvp_strerror(rc));
		tlv_msg_cursor cur;
		tlv_msg_cursor_init(&cur, p.get());
		tlv_element el;
		int count = 0;
		while (tlv_msg_next(&cur, &el) == 1) {
			count++;
			const size_t ofs = el.offset;
			switch (el.kind) {
			case TLV_TYPE_V:
			case TLV_TYPE_V_LO:
			case TLV_TYPE_V_HI:
				std::printf("el -1 %zu %zu %u\n", ofs, ofs, el.len);
				break;
			case TLV_TYPE_LV:
			case TLV_TYPE_LV_E:
				std::printf("el -1 %zu %zu %u\n", ofs, ofs + el.hdr_len, el.len);
				break;
			case TLV_TYPE_T:
			case TLV_TYPE_SINGLE_TV:
				std::printf("el 0x%02x %zu %zu 0\n", el.tag, ofs, ofs + 1);
				break;
			default:
				std::printf("el 0x%02x %zu %zu %u\n", el.tag, ofs, ofs + el.hdr_len,
				            el.len);
				break;
			}
			fields(pd, d, el, buf);
		}
		if (count != rc)
			fail(label + ": the cursor reads another number of elements");
		std::printf("end\n");
	}

	// Messages written by hand, for what the definitions do not describe;
	// the library reads their elements all the same.
	void hand_messages() const
	{
		static const struct {
			uint8_t pd, type;
			const char *label, *hex, *note;
		} hand[] = {
			{GSM0408_PD_CC, GSM0408_CC_SETUP, "SETUP three repeat indicators",
		         "0305"
		         "d1"
		         "0401a0"
		         "0401a0"
		         "d1"
		         "7c0188"
		         "7c0188"
		         "d1"
		         "7d029181"
		         "7d029181",
		         "SETUP with the Bearer Capability, Low and High Layer Compatibility"
		         " pairs, each behind its Repeat Indicator: both read all three, and"
		         " the library's check finds the message valid"},
		};
		for (const auto &h : hand) {
			const bytes b = from_hex(h.hex);
			std::printf("note %s\n", h.note);
			const tlv_msg_def &d = *gsm0408_msg_def(h.pd, h.type);
			read_back(d, h.pd, *d.ie_table, h.label, b.data(), b.size());
			// read_back has parsed it: the check has a report to give.
			auto m = std::make_unique<tlv_msg>();
			tlv_msg_report rep{};
			gsm0408_msg_parse_check(m.get(), b.data(), b.size(), &rep);
			if (rep.result != TLV_MSG_VALID || rep.misplaced_count)
				fail(std::string(h.label) + ": the library's check finds it " +
				     tlv_msg_result_name(rep.result) + " with " +
				     std::to_string(rep.misplaced_count) + " misplaced");
		}
	}

	// The fi, fv, fn and fe records of element EL of message D (BUF its first
	// octet), when the value layer covers its identity. A half octet (and a
	// one-octet tagged element) is decoded from its four bits, in bits 4..1.
	static void fields(uint8_t pd, const tlv_msg_def &d, const tlv_element &el,
	                   const uint8_t *buf)
	{
		const uint16_t ident = gsm0408_ie_ident(pd, d.type, el.tag);
		const velk_value_desc *desc = gsm0408_value_desc(ident);
		if (!desc || !el.val)
			return;
		const uint8_t *val = el.val;
		size_t len = el.len;
		uint8_t half;
		const bool is_half = el.kind == TLV_TYPE_V_HI || el.kind == TLV_TYPE_V_LO ||
		                     el.kind == TLV_TYPE_SINGLE_TV;
		if (is_half) {
			half = el.kind == TLV_TYPE_V_HI ? val[0] >> 4 : val[0] & 0x0f;
			val = &half;
			len = 1;
		}
		// The octets tshark shows the value's fields in.
		const size_t at = static_cast<size_t>(el.val - buf);
		std::printf("fi %zu %s %zu %zu\n", el.offset, ident_key(ident).c_str(), at,
		            is_half ? size_t{1} : len);
		print_value_fields(*desc, ident_key(ident), el.offset, val, len);
	}

	// For each element identity with a value coding, one message per
	// value of value_variants ("NAME IDENT:LABEL"), the element beside the
	// mandatory ones, in the first message whose listing can carry that
	// value.
	void vary()
	{
		std::set<uint16_t> idents;
		for_each_listing([&](uint8_t, const tlv_msg_def &, unsigned, const tlv_msg_ie &ie) {
			if (gsm0408_value_desc(ie.ident))
				idents.insert(ie.ident);
		});
		for (uint16_t ident : idents) {
			std::vector<variant> hand, from;
			for (const hand_value &h : hand_values)
				if (h.ident == ident) {
					hand.push_back({h.label, from_hex(h.hex)});
					if (h.vary)
						from.push_back(hand.back());
				}
			// without a sample, from the zero octet the messages carry
			bytes base = sample_of(ident);
			if (base.empty())
				base = {0x00};
			const velk_value_desc &desc = *gsm0408_value_desc(ident);
			std::vector<variant> all = value_variants(desc, base, hand);
			// The fields of a form the sample does not have (octet 3a, a
			// hopping channel, ciphering on) varied from the values by hand.
			std::set<bytes> seen = {base};
			for (const variant &v : all)
				seen.insert(v.value);
			for (const variant &h : from)
				for (variant &v : value_variants(desc, h.value, {}))
					if (seen.insert(v.value).second)
						all.push_back({h.label + "/" + v.label,
						               std::move(v.value)});
			for (const variant &v : all) {
				bool done = false;
				for_each_listing([&](uint8_t pd, const tlv_msg_def &d, unsigned i,
				                     const tlv_msg_ie &ie) {
					bool fits;
					const bytes val = shaped(d, *d.ie_table, i, v.value, fits);
					if (done || ie.ident != ident || !fits)
						return;
					done = true;
					std::vector<bool> with(d.ie_count);
					for (unsigned k = 0; k < d.ie_count; k++)
						with[k] = k == i ||
						          (always(d.ies[k]) &&
						           !left_out(pd, d.type, d.ies[k].ident));
					message(d, pd, *d.ie_table, with,
					        std::string(d.name) + " " + ident_key(ident) + ":" +
					                v.label,
					        static_cast<int>(i), val);
				});
				if (!done)
					std::printf("note %s %s: no listing carries the "
					            "value\n",
					            ident_key(ident).c_str(), v.label.c_str());
			}
		}
	}

	// F(pd, definition, listing index, listing) for every listing of every
	// message built, but the elements left out.
	template <typename F> static void for_each_listing(F f)
	{
		for (uint8_t pd : {GSM0408_PD_MM, GSM0408_PD_CC, GSM0408_PD_RR, GSM0408_PD_SMS})
			for (unsigned t = 0; t < 256; t++) {
				const tlv_msg_def *d = gsm0408_msg_def(pd, static_cast<uint8_t>(t));
				for (unsigned i = 0; d && i < d->ie_count; i++)
					if (!left_out(pd, d->type, d->ies[i].ident))
						f(pd, *d, i, d->ies[i]);
			}
	}

	void run()
	{
		for (const difference &d : differences)
			std::printf("note %s\n", d.why);
		for (uint8_t pd : {GSM0408_PD_MM, GSM0408_PD_CC, GSM0408_PD_RR, GSM0408_PD_SMS}) {
			for (unsigned t = 0; t < 256; t++) {
				const tlv_msg_def *d = gsm0408_msg_def(pd, static_cast<uint8_t>(t));
				if (!d)
					continue;
				tlv_def table = *d->ie_table;
				if (row && !change(table))
					continue;
				const std::string base = std::string(d->name) + " ";
				std::vector<bool> min(d->ie_count), all(d->ie_count);
				for (unsigned i = 0; i < d->ie_count; i++) {
					min[i] = always(d->ies[i]) &&
					         !left_out(pd, d->type, d->ies[i].ident);
					all[i] = min[i] || !left_out(pd, d->type, d->ies[i].ident);
				}
				message(*d, pd, table, min, base + "min");
				for (unsigned i = 0; i < d->ie_count; i++) {
					if (min[i] || !all[i])
						continue;
					std::vector<bool> one = min;
					one[i] = true;
					message(*d, pd, table, one, base + "+" + std::to_string(i));
				}
				message(*d, pd, table, all, base + "all");
			}
		}
		if (!row) {
			vary();
			hand_messages();
		}
	}

	// Applies ROW to TABLE; false when the table does not define its tag
	// (the message is then left out).
	bool change(tlv_def &table) const
	{
		char *end;
		const unsigned long tag = std::strtoul(row, &end, 16);
		if (tag > 255 || *end != '=' || table.entry[tag].type == TLV_TYPE_NONE)
			return false;
		const std::string kind(end + 1);
		for (int k = TLV_TYPE_FIXED; k <= TLV_TYPE_vTvLV_GAN; k++)
			if (kind == tlv_kind_name(static_cast<tlv_kind>(k))) {
				table.entry[tag].type = static_cast<tlv_kind>(k);
				table.entry[tag].fixed_len = 0;
				return true;
			}
		fail(std::string("not a changed row: ") + row);
	}
};

} // namespace

int dtap_generate(const char *row)
{
	generator{row}.run();
	return 0;
}

} // namespace peer
