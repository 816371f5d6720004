// SPDX-License-Identifier: Apache-2.0
// The frame part of a capture record, for the listing and JSON.

#include "tools/capture/record_format.h"

#include <arpa/inet.h>

#include <cstdio>
#include <ctime>

namespace velk_capture {

namespace {

// The kind in r.addr picks which arguments count: a must point at 4 bytes for ip4 and 16 for ip6,
// port is read only with have_ports, and pc only for a point code. Other kinds give "", which the
// callers take as no address.
std::string address(const record &r, const uint8_t *a, uint16_t port, uint32_t pc)
{
	// INET6_ADDRSTRLEN already counts the terminator; the brackets, the colon and a five-digit
	// port add 8 characters, within the 16 extra.
	char buf[INET6_ADDRSTRLEN + 16];
	switch (r.addr) {
	case addr_kind::ip4:
	case addr_kind::ip6: {
		char ip[INET6_ADDRSTRLEN] = "";
		inet_ntop(r.addr == addr_kind::ip4 ? AF_INET : AF_INET6, a, ip, sizeof(ip));
		if (!r.have_ports)
			return ip;
		// The brackets keep the port's colon apart from the colons inside an IPv6 address.
		std::snprintf(buf, sizeof(buf), r.addr == addr_kind::ip4 ? "%s:%u" : "[%s]:%u", ip,
		              port);
		return buf;
	}
	case addr_kind::pc:
		std::snprintf(buf, sizeof(buf), "pc %u", pc);
		return buf;
	default:
		return "";
	}
}

void append_ref(std::string &out, const char *label, uint32_t ref)
{
	// The longest result for a seven-character label, with eight hex digits, is 20 characters;
	// snprintf would cut a much longer label short.
	char buf[32];
	std::snprintf(buf, sizeof(buf), ", %s 0x%06x", label, ref);
	out += buf;
}

} // namespace

std::string record_time(const record &r, bool iso)
{
	const time_t t = static_cast<time_t>(r.sec);
	struct tm tm {
	};
	gmtime_r(&t, &tm);
	char buf[64];
	// tm_year counts from 1900 and tm_mon from 0. The division cuts rather than rounds, so
	// 999999999 ns prints as .999999 and never carries into the seconds.
	std::snprintf(buf, sizeof(buf),
	              iso ? "%04d-%02d-%02dT%02d:%02d:%02d.%06uZ"
	                  : "%04d-%02d-%02d %02d:%02d:%02d.%06u",
	              tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
	              tm.tm_sec, r.nsec / 1000);
	return buf;
}

std::string record_src(const record &r)
{
	// Both the port and the point code are passed; address uses the one that fits the record's
	// kind.
	return address(r, r.src, r.sport, r.opc);
}

std::string record_dst(const record &r)
{
	return address(r, r.dst, r.dport, r.dpc);
}

std::string record_path(const record &r)
{
	std::string s;
	for (unsigned i = 0; i < r.nlayers; i++) {
		// The slash goes before each layer but the first, so no layers give "" and one layer gives
		// its bare name.
		if (i)
			s += '/';
		s += r.layers[i];
	}
	return s;
}

void record_human(const record &r, std::string &out)
{
	out += "frame " + std::to_string(r.frame) + ", " + record_time(r, false);
	const std::string src = record_src(r);
	// Both ends are formatted by the same r.addr, so an empty source stands for a record without
	// addresses.
	if (!src.empty())
		out += ", " + src + " > " + record_dst(r);
	out += ", " + record_path(r) + "\n";

	// The layer fields are gathered apart from out: d being empty tells each block whether it
	// needs a "; " first, and at the end whether the second line is written.
	std::string d;
	// The MTP3 text is the longest: 32 fixed characters, six numbers of up to ten digits and the
	// terminator make 93 bytes.
	char buf[96];
	if (r.have_sctp) {
		std::snprintf(buf, sizeof(buf), "SCTP stream %u, PPID %u", r.sctp_stream, r.ppid);
		d += buf;
	}
	if (r.have_mtp3) {
		if (!d.empty())
			d += "; ";
		std::snprintf(buf, sizeof(buf), "OPC %u > DPC %u, SI %u, NI %u, MP %u, SLS %u",
		              r.opc, r.dpc, r.si, r.ni, r.mp, r.sls);
		d += buf;
	}
	// Negative means absent here and for the SSNs, BVCI and SAPI, since 0 is a value to print.
	if (r.ipa_stream >= 0) {
		if (!d.empty())
			d += "; ";
		std::snprintf(buf, sizeof(buf), "IPA stream 0x%02x", r.ipa_stream);
		d += buf;
	}
	if (r.have_sccp) {
		if (!d.empty())
			d += "; ";
		d += "SCCP ";
		d += sccp_type_name(r.sccp_type);
		if (r.have_dlr)
			append_ref(d, "dst ref", r.dlr);
		if (r.have_slr)
			append_ref(d, "src ref", r.slr);
		if (r.called_ssn >= 0)
			d += ", called SSN " + std::to_string(r.called_ssn);
		if (r.calling_ssn >= 0)
			d += ", calling SSN " + std::to_string(r.calling_ssn);
	}
	if (r.bvci >= 0) {
		if (!d.empty())
			d += "; ";
		d += "NS-UNITDATA, BVCI " + std::to_string(r.bvci);
	}
	if (r.lapd_sapi >= 0) {
		if (!d.empty())
			d += "; ";
		std::snprintf(buf, sizeof(buf), "LAPD SAPI %d, TEI %d", r.lapd_sapi, r.lapd_tei);
		d += buf;
	}
	if (!d.empty())
		out += "  " + d + "\n";
}

namespace {

// Nothing is escaped, so k must be a plain name; the caller writes the value and the comma.
void key(std::string &out, const char *k)
{
	out += '"';
	out += k;
	out += "\":";
}

// The trailing comma rules this out for the last member of a nested object.
void num(std::string &out, const char *k, uint64_t v)
{
	key(out, k);
	out += std::to_string(v);
	out += ',';
}

// V is ignored without have; int64_t holds a full uint32_t reference as well as signed fields.
void num_or_null(std::string &out, const char *k, bool have, int64_t v)
{
	key(out, k);
	out += have ? std::to_string(v) : "null";
	out += ',';
}

// Strings of our own making: no character needs escaping.
void str_or_null(std::string &out, const char *k, const std::string &v)
{
	key(out, k);
	if (v.empty())
		out += "null";
	else
		out += '"' + v + '"';
	out += ',';
}

} // namespace

// Every key is written for every record, with null for what is absent. The text ends in a comma,
// so the caller must add another member before closing the object.
void record_json_keys(const record &r, std::string &out)
{
	num(out, "frame", r.frame);
	str_or_null(out, "time", record_time(r, true));
	str_or_null(out, "src", record_src(r));
	str_or_null(out, "dst", record_dst(r));
	str_or_null(out, "stack", record_path(r));
	num_or_null(out, "frame_offset", r.frame_offset >= 0, r.frame_offset);
	key(out, "sctp");
	if (r.have_sctp)
		out += "{\"stream\":" + std::to_string(r.sctp_stream) +
		       ",\"ppid\":" + std::to_string(r.ppid) + "},";
	else
		out += "null,";
	key(out, "mtp3");
	if (r.have_mtp3) {
		out += '{';
		num(out, "opc", r.opc);
		num(out, "dpc", r.dpc);
		num(out, "si", r.si);
		num(out, "ni", r.ni);
		num(out, "mp", r.mp);
		// Last in its object, so written by hand to end in a brace without a comma.
		key(out, "sls");
		out += std::to_string(r.sls) + "},";
	} else {
		out += "null,";
	}
	key(out, "sccp");
	if (r.have_sccp) {
		out += '{';
		num(out, "type", r.sccp_type);
		str_or_null(out, "name", sccp_type_name(r.sccp_type));
		// References are decimal here but hex in the listing: 0x000102 there is 258 here.
		num_or_null(out, "dlr", r.have_dlr, r.dlr);
		num_or_null(out, "slr", r.have_slr, r.slr);
		num_or_null(out, "called_ssn", r.called_ssn >= 0, r.called_ssn);
		key(out, "calling_ssn");
		out += r.calling_ssn >= 0 ? std::to_string(r.calling_ssn) : "null";
		out += "},";
	} else {
		out += "null,";
	}
	num_or_null(out, "ipa_stream", r.ipa_stream >= 0, r.ipa_stream);
	num_or_null(out, "bvci", r.bvci >= 0, r.bvci);
	key(out, "lapd");
	if (r.lapd_sapi >= 0)
		out += "{\"sapi\":" + std::to_string(r.lapd_sapi) +
		       ",\"tei\":" + std::to_string(r.lapd_tei) + "},";
	else
		out += "null,";
}

} // namespace velk_capture
