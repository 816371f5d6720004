// SPDX-License-Identifier: Apache-2.0
// The frame decoder: each stack as a chain of calls, one per layer, the
// record filled on the way down and the layer path kept as a stack of names.

#include "tools/capture/frame.h"

#include <algorithm>
#include <cstring>

namespace velk_capture {

namespace {

// Takes captured frames apart layer by layer and hands the BSSMAP, DTAP, RSL and BSSGP messages
// found to the sink. frame() resets the shared record rec_ and picks the entry layer by link type;
// each layer's method parses its header, adds to the record and calls the next, ending in emit(),
// fail() or skip(). TCP goes through a reassembly that calls back into bytes(), gap() and
// closed(), SCTP through one that returns whole messages. Both carry state from frame to frame, so
// finish() comes last, to read out what TCP still holds.
template <typename T> bool has(const std::vector<T> &v, uint32_t x)
{
	return std::find(v.begin(), v.end(), static_cast<T>(x)) != v.end();
}

// Whether either port of a packet is one of PORTS.
bool either(const std::vector<uint16_t> &ports, uint16_t sport, uint16_t dport)
{
	return has(ports, sport) || has(ports, dport);
}

// The ports of a UDP, TCP or SCTP packet, kept in the record.
void keep_ports(record &rec, uint16_t sport, uint16_t dport)
{
	rec.have_ports = true;
	rec.sport = sport;
	rec.dport = dport;
}

// Indexed by the value of skip_reason, so the order must follow the enum. The assertion below
// checks only the count: two swapped entries would compile and print the wrong reason.
constexpr const char *skip_texts[] = {
	"link type not read",
	"not IP",
	"IP fragment (not reassembled)",
	"IP protocol neither UDP, TCP nor SCTP",
	"UDP port not NS",
	"TCP port not IPA",
	"TCP segment without payload",
	"TCP bytes held for a message completed later",
	"SCTP PPID and ports neither M3UA nor M2PA",
	"SCTP packet without DATA chunks",
	"SCTP fragment held for reassembly",
	"M3UA message other than DATA",
	"M2PA link status or acknowledgement",
	"MTP2 FISU or LSSU",
	"MTP3 user part not SCCP",
	"SCCP message without data",
	"DTAP (not decoded)",
	"IPA CCM message",
	"IPA OML message",
	"IPA stream not read",
	"NS control PDU",
	"LAPD frame not RSL (not SAPI 0, or no information)",
};
static_assert(sizeof(skip_texts) / sizeof(skip_texts[0]) ==
              static_cast<size_t>(skip_reason::count_));

// The routing label of an M3UA DATA message or of an MTP3 message, kept in
// the record.
template <typename L> void keep_routing_label(record &rec, const L &m)
{
	// A template because M3UA and MTP3 give different result types with the same member names.
	rec.have_mtp3 = true;
	rec.opc = m.opc;
	rec.dpc = m.dpc;
	rec.si = m.si;
	rec.ni = m.ni;
	rec.mp = m.mp;
	rec.sls = m.sls;
}

} // namespace

const char *skip_reason_text(skip_reason r)
{
	// count_ and anything above it is no reason and gives "?", which keeps the index inside the
	// table.
	const size_t i = static_cast<size_t>(r);
	return i < static_cast<size_t>(skip_reason::count_) ? skip_texts[i] : "?";
}

const char *msg_proto_name(msg_proto p)
{
	switch (p) {
	case msg_proto::bssmap:
		return "bssmap";
	case msg_proto::dtap:
		return "dtap";
	case msg_proto::rsl:
		return "rsl";
	case msg_proto::bssgp:
		return "bssgp";
	}
	return "?";
}

// Knows the same link types as the switch in frame(); for others it returns null, which callers
// must test before printing.
const char *link_type_name(uint32_t linktype)
{
	switch (linktype) {
	case link_null:
	case link_loop:
		return "BSD loopback";
	case link_ethernet:
		return "Ethernet";
	case link_raw_dlt12:
	case link_raw_dlt14:
	case link_raw:
		return "raw IP";
	case link_ipv4:
		return "raw IPv4";
	case link_ipv6:
		return "raw IPv6";
	case link_linux_sll:
		return "Linux cooked";
	case link_linux_sll2:
		return "Linux cooked v2";
	case link_mtp2_phdr:
		return "MTP2 with pseudo-header";
	case link_mtp2:
		return "MTP2";
	case link_mtp3:
		return "MTP3";
	case link_sccp:
		return "SCCP";
	case link_linux_lapd:
		return "Linux LAPD";
	case link_lapd:
		return "LAPD";
	default:
		return nullptr;
	}
}

// The decoder passes itself to tcp_ as the consumer of the streams, so segment() and finish() can
// call back into it.
frame_decoder::frame_decoder(const stack_config &cfg, frame_sink &sink)
    : cfg_(cfg), sink_(sink), tcp_(*this)
{
}

// Returns the depth before the push, which pop() takes to go back. A full path drops the new name
// and decoding goes on, so a very deep stack only loses names in the record.
unsigned frame_decoder::push(const char *layer)
{
	const unsigned depth = rec_.nlayers;
	if (rec_.nlayers < sizeof(rec_.layers) / sizeof(rec_.layers[0]))
		rec_.layers[rec_.nlayers++] = layer;
	return depth;
}

void frame_decoder::skip(skip_reason r)
{
	// The first reason noted in a frame wins; later ones are ignored. It reaches the sink only if
	// the frame gave neither a message nor a fault.
	if (!have_skip_) {
		have_skip_ = true;
		skip_ = r;
	}
}

void frame_decoder::fail_kind(fault_kind k, const char *layer, const char *why, uint64_t count)
{
	// The count is what keeps frame() from also reporting this frame as skipped.
	faults_++;
	sink_.fault({rec_.frame, k, layer, why, count});
}

void frame_decoder::fail(const char *layer, verdict v)
{
	// A length reaching past the bytes of a frame that was cut is the cut;
	// in a whole frame it is a fault of the layer.
	const fault_kind k = v.s == st::cut && cut_ ? fault_kind::snaplen : fault_kind::malformed;
	// The text is built in the member why_, which the fault only points into; the next fail()
	// overwrites it, so a sink that keeps the text must copy it.
	why_ = v.why ? v.why : "does not parse";
	if (v.s == st::cut)
		why_ += cut_ ? " cut by the snap length" : " runs past the end of its bytes";
	fail_kind(k, layer, why_.c_str(), 0);
}

// Run before each message of a frame or stream. Without it, an SCTP chunk holding no SCCP would
// show the references and subsystem numbers of the chunk before it.
void frame_decoder::clear_upper()
{
	rec_.have_mtp3 = false;
	rec_.have_sctp = false;
	rec_.have_sccp = false;
	rec_.have_dlr = rec_.have_slr = false;
	rec_.called_ssn = rec_.calling_ssn = -1;
	rec_.ipa_stream = -1;
	rec_.bvci = -1;
	rec_.lapd_sapi = rec_.lapd_tei = -1;
}

void frame_decoder::emit(msg_proto proto, bool bssap_header, const uint8_t *p, size_t n)
{
	rec_.proto = proto;
	rec_.bssap_header = bssap_header;
	rec_.data = p;
	rec_.len = n;
	// The message may lie in a reassembly buffer, not in the frame, so addresses are compared as
	// integers. With the frame at 1000 and 200 bytes captured, a message at 1054 gets offset 54;
	// one outside 1000 to 1200, or read after the frame has ended, gets -1.
	const auto at = reinterpret_cast<uintptr_t>(p);
	const auto from = reinterpret_cast<uintptr_t>(base_);
	rec_.frame_offset =
		in_frame_ && at >= from && at - from <= caplen_ ? static_cast<long>(at - from) : -1;
	found_++;
	sink_.message(rec_);
}

void frame_decoder::frame(uint32_t linktype, uint64_t number, int64_t sec, uint32_t nsec,
                          const uint8_t *p, size_t caplen, size_t origlen)
{
	rec_.frame = number;
	rec_.sec = sec;
	rec_.nsec = nsec;
	rec_.nlayers = 0;
	rec_.addr = addr_kind::none;
	rec_.have_ports = false;
	clear_upper();
	base_ = p;
	caplen_ = caplen;
	// With 96 bytes captured of 200 this is true, and fail() then blames the snap length for a
	// length that runs past the end.
	cut_ = caplen < origlen;
	found_ = 0;
	faults_ = 0;
	have_skip_ = false;
	// Tells bytes() and emit() that rec_ and base_ describe a live frame; it is cleared before
	// returning because P need not outlive the call.
	in_frame_ = true;

	// Only link layers that carry an ethertype, or something like it, set LAYER and share the step
	// behind the switch; the other cases call their next layer themselves.
	link_out l{};
	verdict v = ok;
	const char *layer = nullptr;
	switch (linktype) {
	case link_ethernet:
		layer = "eth";
		v = ethernet(p, caplen, l);
		break;
	case link_linux_sll:
		layer = "sll";
		v = linux_sll(p, caplen, l);
		break;
	case link_linux_sll2:
		layer = "sll2";
		v = linux_sll2(p, caplen, l);
		break;
	case link_null:
	case link_loop:
		layer = "loop";
		v = bsd_loop(p, caplen, l);
		break;
	case link_raw_dlt12:
	case link_raw_dlt14:
	case link_raw:
	case link_ipv4:
	case link_ipv6:
		ip(p, caplen);
		break;
	case link_mtp2_phdr:
	case link_mtp2: {
		push("mtp2");
		mtp2_out m{};
		v = linktype == link_mtp2 ? mtp2(p, caplen, false, m) : mtp2_phdr(p, caplen, m);
		if (v.s != st::ok)
			fail("mtp2", v);
		else if (!m.msu)
			skip(skip_reason::mtp2_other);
		else
			mtp3_message(m.p, m.n);
		break;
	}
	case link_mtp3:
		mtp3_message(p, caplen);
		break;
	case link_sccp:
		sccp_message(p, caplen);
		break;
	case link_lapd:
	case link_linux_lapd: {
		push("lapd");
		lapd_out d{};
		v = linktype == link_lapd ? lapd(p, caplen, d) : linux_lapd(p, caplen, d);
		if (v.s != st::ok)
			fail("lapd", v);
		else
			lapd_frame(d);
		break;
	}
	default:
		skip(skip_reason::link_type);
		break;
	}
	if (layer) {
		push(layer);
		if (v.s != st::ok)
			fail(layer, v);
		else {
			// The path shows at most two VLAN tags, however many the link layer counted.
			for (unsigned i = 0; i < l.vlans && i < 2; i++)
				push("vlan");
			// These are the ethertypes of IPv4 and IPv6. ip() reads the version from the packet
			// itself, so both take the same call.
			if (l.ethertype == 0x0800 || l.ethertype == 0x86dd)
				ip(l.p, l.n);
			else
				skip(skip_reason::not_ip);
		}
	}
	in_frame_ = false;
	// A frame with one held SCTP fragment and one decoded message is not reported as skipped,
	// since found_ is 1.
	if (found_ == 0 && faults_ == 0)
		sink_.skipped(number, have_skip_ ? skip_ : skip_reason::link_type);
}

void frame_decoder::ip(const uint8_t *p, size_t n)
{
	ip_out ip{};
	const verdict v = ip_any(p, n, ip);
	// The name comes from the first byte and not from the parse result, so a broken IPv6 header is
	// still reported as "ipv6"; an empty packet is called "ip" without reading p[0].
	const char *name = n > 0 && p[0] >> 4 == 6 ? "ipv6" : "ip";
	push(name);
	if (v.s != st::ok) {
		fail(name, v);
		return;
	}
	rec_.addr = ip.version == 4 ? addr_kind::ip4 : addr_kind::ip6;
	std::memcpy(rec_.src, ip.src, 16);
	std::memcpy(rec_.dst, ip.dst, 16);
	// The addresses are already in the record, but a fragment may lack the transport header, so
	// nothing above IP is read.
	if (ip.fragment) {
		skip(skip_reason::ip_fragment);
		return;
	}
	switch (ip.proto) {
	case 17:
		udp_packet(ip);
		break;
	case 6:
		tcp_packet(ip);
		break;
	case 132:
		sctp_packet(ip);
		break;
	default:
		skip(skip_reason::ip_proto);
	}
}

void frame_decoder::udp_packet(const ip_out &ip)
{
	push("udp");
	udp_out u{};
	const verdict v = udp(ip.p, ip.n, u);
	if (v.s != st::ok) {
		fail("udp", v);
		return;
	}
	keep_ports(rec_, u.sport, u.dport);
	if (!either(cfg_.ns_ports, u.sport, u.dport)) {
		skip(skip_reason::udp_port);
		return;
	}
	ns_pdu(u.p, u.n);
}

void frame_decoder::ns_pdu(const uint8_t *p, size_t n)
{
	push("ns");
	ns_out s{};
	const verdict v = ns(p, n, s);
	if (v.s != st::ok) {
		fail("ns", v);
		return;
	}
	// Type 0x00 is NS-UNITDATA, the NS PDU that carries BSSGP; the others only manage the link.
	if (s.type != 0x00) {
		skip(skip_reason::ns_control);
		return;
	}
	rec_.bvci = s.bvci;
	push("bssgp");
	emit(msg_proto::bssgp, false, s.p, s.n);
}

void frame_decoder::tcp_packet(const ip_out &ip)
{
	push("tcp");
	tcp_out t{};
	const verdict v = tcp(ip.p, ip.n, t);
	if (v.s != st::ok) {
		fail("tcp", v);
		return;
	}
	keep_ports(rec_, t.sport, t.dport);
	if (!either(cfg_.ipa_ports, t.sport, t.dport)) {
		skip(skip_reason::tcp_port);
		return;
	}
	if (ip.short_frame) {
		// Part of the payload is missing: the stream goes on behind a
		// gap when the next segment comes.
		fail("tcp", cut("TCP payload"));
		return;
	}
	// Pushed before the segment is handed over, because segment() can call bytes() at once and the
	// messages found there take their path from rec_.
	push("ipa");
	const flow_key k = make_flow_key(ip.version, ip.src, ip.dst, t.sport, t.dport, 0);
	tcp_stream *s = tcp_.segment(k, t, rec_.frame);
	// The path is kept with the stream so that bytes() can rebuild it when held data is read out
	// after the last frame.
	if (s) {
		s->path_len = std::min<unsigned>(rec_.nlayers, s->path.size());
		std::copy(rec_.layers, rec_.layers + s->path_len, s->path.begin());
	}
	// Comes last so that a reason noted while reading the stream wins: a segment that completes an
	// OML message is reported as ipa_oml, not tcp_held.
	skip(t.n == 0 ? skip_reason::tcp_empty : skip_reason::tcp_held);
}

// The consumer of the TCP reassembly: IPA messages out of the stream.
void frame_decoder::bytes(tcp_stream &s, const uint8_t *p, size_t n, size_t)
{
	if (!in_frame_) {
		// Held bytes read out at the end of the capture, under the layers
		// of the stream's last segment.
		rec_.frame = s.used;
		rec_.nlayers = 0;
		for (unsigned i = 0; i < s.path_len; i++)
			push(s.path[i]);
		rec_.addr = s.key.version == 4 ? addr_kind::ip4 : addr_kind::ip6;
		std::memcpy(rec_.src, s.key.src, 16);
		std::memcpy(rec_.dst, s.key.dst, 16);
		keep_ports(rec_, s.key.sport, s.key.dport);
	}
	// Bytes of an unfinished message come first; the new bytes are read
	// in place when nothing is held.
	if (s.held.empty()) {
		// With 100 new bytes holding a 60-byte message and the start of another, 60 are used and
		// the last 40 are kept for the next call.
		const size_t used = read_ipa(s, p, n, 0, false);
		if (used < n)
			s.held.assign(p + used, p + n);
	} else {
		// FRESH is the index in held where the new bytes begin. The used bytes are erased only
		// after read_ipa() returns, since the messages it emits may point into held.
		const size_t fresh = s.held.size();
		s.held.insert(s.held.end(), p, p + n);
		const size_t used = read_ipa(s, s.held.data(), s.held.size(), fresh, false, p);
		s.held.erase(s.held.begin(), s.held.begin() + static_cast<long>(used));
	}
	if (s.held.size() > tcp_reassembly::max_held) {
		// Cannot happen for IPA (a message is at most max_held bytes), but
		// the bound holds whatever the consumer.
		s.held.clear();
		s.resync = true;
	}
}

// The IPA messages in BUF[0 .. LEN): returns the bytes used up (whole
// messages, and what a header search skipped). When BUF holds bytes kept
// from before, the new ones, at FRESH, are also at P in the frame, and a
// message among them is read there so that its record says where it lies.
// AT_END: no more bytes will come, so a header search takes nothing on
// trust.
size_t frame_decoder::read_ipa(tcp_stream &s, const uint8_t *buf, size_t len, size_t fresh,
                               bool at_end, const uint8_t *p)
{
	const unsigned depth = rec_.nlayers;
	size_t at = 0;
	uint64_t skipped = 0;
	while (at < len) {
		// While resync is set, the search moves one byte at a time until a plausible header
		// appears. A "maybe" stops it until more bytes come, unless AT_END is set, when it counts
		// as no header.
		if (s.resync) {
			const ipa_guess g = ipa_plausible(buf + at, len - at);
			if (g == ipa_guess::maybe && !at_end)
				break;
			if (g != ipa_guess::yes) {
				at++;
				skipped++;
				continue;
			}
			s.resync = false;
			if (skipped)
				fail_kind(fault_kind::gap, "ipa",
				          "bytes skipped to reach the next IPA header", skipped);
			skipped = 0;
		}
		ipa_out m{};
		const verdict v = ipa(buf + at, len - at, m);
		if (v.s == st::cut)
			break; // the rest of the message comes later
		if (v.s != st::ok) {
			fail("ipa", v);
			// The header cannot be trusted, so neither can its length; the search resumes one byte
			// further on, which also keeps the loop from reading the same bytes forever.
			s.resync = true;
			at++;
			continue;
		}
		clear_upper();
		// With 40 held bytes and a message at 60, the message starts 20 bytes into the new data
		// and is read there. One that starts among the held bytes stays in the buffer, and emit()
		// gives it no frame offset.
		if (p && at >= fresh)
			m.p = p + (at - fresh) + static_cast<size_t>(m.p - (buf + at));
		ipa_message(m);
		pop(depth);
		at += m.total;
	}
	// Reports what the search passed over without finding a header in this call; a later call
	// counts from zero again.
	if (skipped)
		fail_kind(fault_kind::gap, "ipa", "bytes skipped to reach the next IPA header",
		          skipped);
	return at;
}

void frame_decoder::gap(tcp_stream &s, uint32_t missing)
{
	fail_kind(fault_kind::gap, "tcp",
	          "bytes of the stream missing; reading resumes at the next IPA header", missing);
	// The held start of a message can no longer be completed, and the bytes after the hole may
	// begin anywhere, so reading must search for a header first.
	s.held.clear();
	s.resync = true;
}

void frame_decoder::closed(tcp_stream &s)
{
	// A header search still waiting is finished with the bytes there are.
	if (s.resync && !s.held.empty()) {
		const size_t used = read_ipa(s, s.held.data(), s.held.size(), s.held.size(), true);
		s.held.erase(s.held.begin(), s.held.begin() + static_cast<long>(used));
	}
	// A search that found no header has already used up the bytes and reported them as a gap, so
	// only a message whose header was accepted counts as cut off here.
	if (!s.held.empty() && !s.resync)
		fail_kind(fault_kind::malformed, "ipa", "the stream ends inside an IPA message", 0);
	s.held.clear();
}

void frame_decoder::ipa_message(const ipa_out &m)
{
	rec_.ipa_stream = m.stream;
	if (m.stream == ipa_stream_sccp) {
		sccp_message(m.p, m.n);
	} else if (m.stream <= ipa_stream_rsl_max) {
		push("rsl");
		emit(msg_proto::rsl, false, m.p, m.n);
	} else if (m.stream == ipa_stream_ccm) {
		skip(skip_reason::ipa_ccm);
	} else if (m.stream == ipa_stream_oml) {
		skip(skip_reason::ipa_oml);
	} else {
		skip(skip_reason::ipa_other);
	}
}

void frame_decoder::sctp_packet(const ip_out &ip)
{
	push("sctp");
	sctp_out s{};
	verdict v = sctp(ip.p, ip.n, s);
	if (v.s != st::ok) {
		fail("sctp", v);
		return;
	}
	keep_ports(rec_, s.sport, s.dport);
	const unsigned depth = rec_.nlayers;
	size_t pos = 0;
	bool any_data = false;
	sctp_chunk c{};
	// One packet can bundle several chunks, so a bad DATA chunk is reported and the loop goes on.
	// The loop ends on a verdict other than ok; one with a reason is a fault, one without is the
	// normal end.
	while ((v = sctp_next_chunk(s.chunks, s.n, &pos, c)).s == st::ok) {
		if (c.type != 0)
			continue;
		any_data = true;
		sctp_data d{};
		const verdict dv = sctp_data_chunk(c, d);
		if (dv.s != st::ok) {
			fail("sctp", dv);
			continue;
		}
		clear_upper();
		rec_.have_sctp = true;
		rec_.sctp_stream = d.stream;
		rec_.ppid = d.ppid;
		// The stream number is part of the key, so fragments of different streams never mix.
		const flow_key k =
			make_flow_key(ip.version, ip.src, ip.dst, s.sport, s.dport, d.stream);
		const uint8_t *msg = nullptr;
		size_t len = 0;
		// Taken before add() so that the difference is what this chunk caused: a count going from
		// 5 to 7 reports 2 lost messages.
		const uint64_t dropped = sctp_.dropped();
		const auto r = sctp_.add(k, d, rec_.frame, &msg, &len);
		if (sctp_.dropped() != dropped)
			fail_kind(fault_kind::lost, "sctp", "message(s) dropped, fragments missing",
			          sctp_.dropped() - dropped);
		if (r == sctp_reassembly::result::pending)
			skip(skip_reason::sctp_held);
		else if (r == sctp_reassembly::result::complete)
			sctp_user(d.ppid, s.sport, s.dport, msg, len);
		// Drops the layers this chunk added, so that the next chunk's path starts at "sctp" again.
		pop(depth);
	}
	if (v.why)
		fail("sctp", v);
	else if (ip.short_frame)
		fail("sctp", cut("SCTP packet"));
	else if (!any_data)
		skip(skip_reason::sctp_no_data);
}

void frame_decoder::sctp_user(uint32_t ppid, uint16_t sport, uint16_t dport, const uint8_t *p,
                              size_t n)
{
	// The payload protocol identifier goes before the ports: with the default lists, PPID 5 on
	// port 2905 is read as M2PA. Ports decide only when the PPID is in neither list.
	if (has(cfg_.m3ua_ppids, ppid))
		m3ua_message(p, n);
	else if (has(cfg_.m2pa_ppids, ppid))
		m2pa_message(p, n);
	else if (either(cfg_.m3ua_ports, sport, dport))
		m3ua_message(p, n);
	else if (either(cfg_.m2pa_ports, sport, dport))
		m2pa_message(p, n);
	else
		skip(skip_reason::sctp_port);
}

void frame_decoder::m3ua_message(const uint8_t *p, size_t n)
{
	push("m3ua");
	m3ua_out m{};
	const verdict v = m3ua(p, n, m);
	if (v.s != st::ok) {
		fail("m3ua", v);
		return;
	}
	if (!m.data) {
		skip(skip_reason::m3ua_other);
		return;
	}
	keep_routing_label(rec_, m);
	// Service indicator 3 is SCCP. The routing label is stored first, but no other user part is
	// read further.
	if (m.si != 3) {
		skip(skip_reason::mtp3_not_sccp);
		return;
	}
	sccp_message(m.p, m.n);
}

void frame_decoder::m2pa_message(const uint8_t *p, size_t n)
{
	push("m2pa");
	m2pa_out m{};
	const verdict v = m2pa(p, n, m);
	if (v.s != st::ok) {
		fail("m2pa", v);
		return;
	}
	// Type 1 is M2PA user data; one without a payload only acknowledges and has no MTP3 message to
	// read.
	if (m.type != 1 || m.n == 0) {
		skip(skip_reason::m2pa_other);
		return;
	}
	mtp3_message(m.p, m.n);
}

void frame_decoder::mtp3_message(const uint8_t *p, size_t n)
{
	push("mtp3");
	mtp3_out m{};
	const verdict v = mtp3(p, n, m);
	if (v.s != st::ok) {
		fail("mtp3", v);
		return;
	}
	keep_routing_label(rec_, m);
	// Point codes stand in as the addresses only when no IP layer came before; under M2PA the IP
	// addresses stay.
	if (rec_.addr == addr_kind::none)
		rec_.addr = addr_kind::pc;
	if (m.si != 3) {
		skip(skip_reason::mtp3_not_sccp);
		return;
	}
	sccp_message(m.p, m.n);
}

void frame_decoder::sccp_message(const uint8_t *p, size_t n)
{
	push("sccp");
	sccp_out s{};
	const verdict v = sccp(p, n, s);
	if (v.s != st::ok) {
		fail("sccp", v);
		return;
	}
	// Filled in before the test for data, so every message emitted below carries its connection
	// references and subsystem numbers; -1 stands for no number after clear_upper().
	rec_.have_sccp = true;
	rec_.sccp_type = s.type;
	rec_.have_dlr = s.have_dlr;
	rec_.have_slr = s.have_slr;
	rec_.dlr = s.dlr;
	rec_.slr = s.slr;
	rec_.called_ssn = s.called_ssn;
	rec_.calling_ssn = s.calling_ssn;
	if (!s.have_data || s.n == 0) {
		skip(skip_reason::sccp_no_data);
		return;
	}
	bssap(s.p, s.n);
}

void frame_decoder::bssap(const uint8_t *p, size_t n)
{
	push("bssap");
	// Reads p[0] without a length check: N must not be 0, which sccp_message() ensures by skipping
	// empty data.
	if (p[0] == 0x00) {
		emit(msg_proto::bssmap, true, p, n);
		return;
	}
	if (p[0] != 0x01) {
		fail("bssap", bad("BSSAP discriminator neither BSSMAP nor DTAP"));
		return;
	}
	// DTAP: discriminator, DLCI, length, then the layer 3 message, read
	// with its BSSAP header as BSSMAP is.
	if (!cfg_.dtap) {
		skip(skip_reason::bssap_dtap);
		return;
	}
	// As for BSSMAP, the header stays in the data and the flag true tells the sink so.
	emit(msg_proto::dtap, true, p, n);
}

void frame_decoder::lapd_frame(const lapd_out &l)
{
	rec_.lapd_sapi = l.sapi;
	rec_.lapd_tei = l.tei;
	// RSL signalling uses SAPI 0; frames of other SAPIs and frames without information are
	// skipped.
	if (l.sapi != 0 || !l.info || l.n == 0) {
		skip(skip_reason::lapd_other);
		return;
	}
	push("rsl");
	emit(msg_proto::rsl, false, l.p, l.n);
}

void frame_decoder::finish()
{
	// in_frame_ is false by now, so bytes() takes frame number, path, addresses and ports from the
	// stream and not from the last frame.
	tcp_.finish();
}

} // namespace velk_capture
