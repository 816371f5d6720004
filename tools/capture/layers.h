/* SPDX-License-Identifier: Apache-2.0 */
// The layers of a capture, one reader per layer, from the link header down
// to the message of ours. Each reader takes the bytes of its layer
// (P, N), fills its output struct and returns a verdict (bytes.h); its
// output points into P and is set only when the verdict is ok. No reader
// keeps state: reassembly lives in sctp_reasm.h and tcp_reasm.h.
//
// Layouts (bytes, network order unless said otherwise):
//   Ethernet    dst 6, src 6, [0x8100/0x88a8/0x9100 TCI 2]..., type 2
//   Linux SLL   packet type 2, ARPHRD 2, address length 2, address 8, type 2
//   Linux SLL2  type 2, reserved 2, ifindex 4, ARPHRD 2, packet type 1,
//               address length 1, address 8
//   BSD loop    address family 4 (host order)
//   IPv4        version/IHL 1, ..., total length 2 at 2, flags/fragment 2
//               at 6, protocol 1 at 9, src 4 at 12, dst 4 at 16
//   IPv6        40 bytes (payload length 2 at 4, next header 1 at 6),
//               then extension headers
//   UDP         src port 2, dst port 2, length 2, checksum 2
//   TCP         src port 2, dst port 2, seq 4, ack 4, offset/flags 2, ...
//   SCTP        src port 2, dst port 2, tag 4, checksum 4, then chunks:
//               type 1, flags 1, length 2, value, padded to 4
//   M3UA, M2PA  version 1, spare 1, class 1, type 1, length 4
//   MTP2        BSN 1, FSN 1, LI 1 (annex A: 2, 2, 2), then SIO and SIF
//   MTP3        SIO 1, routing label 4 (ITU: DPC 14, OPC 14, SLS 4 bits,
//               little-endian)
//   SCCP        type 1, fixed part, pointers, variable part, optional part
//   IPA         length 2, stream 1, [extension 1 for stream 0xee]
//   NS          PDU type 1; NS-UNITDATA: spare 1, BVCI 2, BSSGP PDU
//   LAPD        address 2 (SAPI, C/R, TEI), control 1 or 2
#ifndef VELK_TOOLS_CAPTURE_LAYERS_H
#define VELK_TOOLS_CAPTURE_LAYERS_H

#include <cstddef>
#include <cstdint>

#include "tools/capture/bytes.h"

namespace velk_capture {

// ---- Link layers (link.cpp) ------------------------------------------

struct link_out {
	uint16_t ethertype; // 0x0800 IPv4, 0x86dd IPv6, ...
	unsigned vlans;     // VLAN tags stepped over
	const uint8_t *p;   // the payload
	size_t n;
};

// ethernet - a DIX Ethernet frame, its VLAN tags stepped over. An 802.3
// frame (a length in place of the type) reads with ethertype 0.
verdict ethernet(const uint8_t *p, size_t n, link_out &out);
// linux_sll, linux_sll2 - the Linux cooked headers, version 1 and 2.
verdict linux_sll(const uint8_t *p, size_t n, link_out &out);
verdict linux_sll2(const uint8_t *p, size_t n, link_out &out);
// bsd_loop - the BSD loopback header; the address family (in either byte
// order) read as the ethertype of IPv4 or IPv6, others as 0.
verdict bsd_loop(const uint8_t *p, size_t n, link_out &out);

// ---- IP (ip.cpp) -----------------------------------------------------

struct ip_out {
	uint8_t version;  // 4 or 6
	uint8_t proto;    // 6 TCP, 17 UDP, 132 SCTP, ...
	bool fragment;    // a fragment of a datagram (not reassembled)
	bool short_frame; // the packet's length reaches past the bytes given:
			  // P, N hold what there is
	uint8_t src[16];  // IPv4: the first 4 bytes
	uint8_t dst[16];
	const uint8_t *p; // the payload, trailing link padding dropped
	size_t n;
};

// ipv4, ipv6 - one IP packet. A packet whose length reaches past N reads
// with short_frame set and what there is of its payload.
verdict ipv4(const uint8_t *p, size_t n, ip_out &out);
verdict ipv6(const uint8_t *p, size_t n, ip_out &out);
// ip_any - by the version nibble.
verdict ip_any(const uint8_t *p, size_t n, ip_out &out);

// ---- UDP and TCP (transport.cpp) ---------------------------------------

struct udp_out {
	uint16_t sport, dport;
	const uint8_t *p;
	size_t n;
};
verdict udp(const uint8_t *p, size_t n, udp_out &out);

enum : uint8_t { tcp_fin = 0x01, tcp_syn = 0x02, tcp_rst = 0x04 };

struct tcp_out {
	uint16_t sport, dport;
	uint32_t seq;
	uint8_t flags;
	size_t header_len;
	const uint8_t *p;
	size_t n;
};
verdict tcp(const uint8_t *p, size_t n, tcp_out &out);

// ---- SCTP (sctp.cpp) ---------------------------------------------------

struct sctp_out {
	uint16_t sport, dport;
	const uint8_t *chunks; // the chunks behind the common header
	size_t n;
};
verdict sctp(const uint8_t *p, size_t n, sctp_out &out);

struct sctp_chunk {
	uint8_t type; // 0 DATA
	uint8_t flags;
	size_t offset;        // of the chunk, from the first chunk
	const uint8_t *value; // behind the 4-byte chunk header
	size_t len;           // of the value, without padding
};

// sctp_next_chunk - the chunk at *POS of CHUNKS[0 .. N) into OUT, *POS
// moved behind it and its padding. Returns ok, or cut/bad with *POS kept;
// a *POS at N ends the walk with a bad verdict whose why is null.
verdict sctp_next_chunk(const uint8_t *chunks, size_t n, size_t *pos, sctp_chunk &out);

enum : uint8_t { sctp_flag_end = 0x01, sctp_flag_begin = 0x02, sctp_flag_unordered = 0x04 };

struct sctp_data {
	uint32_t tsn;
	uint16_t stream;
	uint16_t ssn;
	uint32_t ppid;
	uint8_t flags;    // sctp_flag_*
	const uint8_t *p; // the user data
	size_t n;
};
// sctp_data_chunk - the fields of a DATA chunk.
verdict sctp_data_chunk(const sctp_chunk &c, sctp_data &out);

// ---- M3UA (m3ua.cpp) ---------------------------------------------------

struct m3ua_out {
	uint8_t cls, type; // class 1 type 1: DATA
	uint32_t opc, dpc;
	uint8_t si, ni, mp, sls;
	bool data;        // a DATA message with its Protocol Data
	const uint8_t *p; // DATA: the user part's bytes
	size_t n;
};
// m3ua - one M3UA message; for DATA, the Protocol Data parameter.
verdict m3ua(const uint8_t *p, size_t n, m3ua_out &out);

// ---- M2PA (m2pa.cpp) ---------------------------------------------------

struct m2pa_out {
	uint8_t type; // 1 User Data, 2 Link Status
	uint32_t bsn, fsn;
	const uint8_t *p; // User Data: the MTP3 message (behind the priority
	size_t n;         // octet); empty for an acknowledgement alone
};
verdict m2pa(const uint8_t *p, size_t n, m2pa_out &out);

// ---- MTP2 and MTP3 (mtp.cpp) -------------------------------------------

struct mtp2_out {
	uint8_t li; // the length indicator: 0 FISU, 1-2 LSSU, 3+ MSU
	bool msu;
	const uint8_t *p; // MSU: SIO and SIF
	size_t n;
};
// mtp2 - one signal unit; ANNEX_A: the extended sequence numbers.
verdict mtp2(const uint8_t *p, size_t n, bool annex_a, mtp2_out &out);
// mtp2_phdr - the 4-byte pseudo-header (sent, annex A used, link number),
// then the signal unit.
verdict mtp2_phdr(const uint8_t *p, size_t n, mtp2_out &out);

struct mtp3_out {
	uint8_t si, ni, mp, sls;
	uint32_t opc, dpc;
	const uint8_t *p; // the user part's bytes
	size_t n;
};
// mtp3 - SIO and the ITU routing label.
verdict mtp3(const uint8_t *p, size_t n, mtp3_out &out);

// ---- SCCP (sccp.cpp) ---------------------------------------------------

struct sccp_out {
	uint8_t type;
	bool have_dlr, have_slr;
	uint32_t dlr, slr; // destination and source local references
	int called_ssn;    // -1 when absent
	int calling_ssn;
	int proto_class; // -1 when the type has none
	bool have_data;
	const uint8_t *p; // the data parameter's value
	size_t n;
};
// sccp - one SCCP message: its type, references, the SSNs of the party
// addresses and the data parameter (mandatory or optional).
verdict sccp(const uint8_t *p, size_t n, sccp_out &out);
// The short name of an SCCP message type ("DT1"), or "?".
const char *sccp_type_name(uint8_t type);

// ---- IPA (ipa.cpp) -----------------------------------------------------

enum : uint8_t {
	ipa_stream_rsl_max = 0x20, // streams 0x00 .. 0x20 carry RSL
	ipa_stream_ext = 0xee,
	ipa_stream_ccm = 0xfe,
	ipa_stream_sccp = 0xfd,
	ipa_stream_oml = 0xff,
};

struct ipa_out {
	uint8_t stream;
	int ext;          // the extension byte of stream 0xee, else -1
	size_t total;     // header and payload
	const uint8_t *p; // the payload (behind the extension byte)
	size_t n;
};
// ipa - the IPA message at the start of P: ok, cut when P ends inside it
// (more bytes of the stream are needed), bad when it is empty.
verdict ipa(const uint8_t *p, size_t n, ipa_out &out);
// ipa_plausible - whether P starts with what looks like an IPA header: a
// known stream, a length fit for it, a first payload byte its messages
// start with, and a message that either ends where P ends or is followed by
// another such header. Used to find the next header after a gap in the
// stream: maybe when P ends before that can be told.
enum class ipa_guess : uint8_t { no, yes, maybe };
ipa_guess ipa_plausible(const uint8_t *p, size_t n);

// ---- NS (ns.cpp) -------------------------------------------------------

struct ns_out {
	uint8_t type; // 0x00 NS-UNITDATA
	uint16_t bvci;
	const uint8_t *p; // NS-UNITDATA: the BSSGP PDU
	size_t n;
};
verdict ns(const uint8_t *p, size_t n, ns_out &out);
// The name of an NS PDU type ("NS-ALIVE"), or "?".
const char *ns_type_name(uint8_t type);

// ---- LAPD (lapd.cpp) ---------------------------------------------------

struct lapd_out {
	uint8_t sapi, tei;
	bool info; // an I frame or a UI frame: P, N hold its information
	const uint8_t *p;
	size_t n;
};
verdict lapd(const uint8_t *p, size_t n, lapd_out &out);
// linux_lapd - the 16-byte Linux LAPD header, then the frame.
verdict linux_lapd(const uint8_t *p, size_t n, lapd_out &out);

} // namespace velk_capture

#endif
