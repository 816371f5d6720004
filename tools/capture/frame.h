/* SPDX-License-Identifier: Apache-2.0 */
// The frame decoder: one captured frame, by its link type, down every
// stack to the messages of ours (BSSMAP, DTAP, RSL, BSSGP), each handed to a
// frame_sink as a record with where it came from. It keeps the TCP and SCTP
// reassembly state between frames, so one decoder reads one capture.
//
// Stacks:
//   IP/SCTP (PPID or port) /M3UA DATA/SCCP/BSSAP
//   IP/SCTP/M2PA/MTP3/SCCP/BSSAP, and MTP2 or MTP3 link types/MTP3/SCCP/BSSAP
//   IP/TCP (port) /IPA: stream 0xfd SCCP/BSSAP, streams 0x00-0x20 RSL
//   IP/UDP (port) /NS: NS-UNITDATA/BSSGP
//   LAPD: SAPI 0 I and UI frames/RSL
#ifndef VELK_TOOLS_CAPTURE_FRAME_H
#define VELK_TOOLS_CAPTURE_FRAME_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/capture/layers.h"
#include "tools/capture/sctp_reasm.h"
#include "tools/capture/tcp_reasm.h"

namespace velk_capture {

// The link types read (the numbers of the pcap and pcapng formats).
enum : uint32_t {
	link_null = 0,
	link_ethernet = 1,
	link_raw_dlt12 = 12, // raw IP, as libpcap reports it on most systems
	link_raw_dlt14 = 14,
	link_raw = 101,
	link_loop = 108,
	link_linux_sll = 113,
	link_mtp2_phdr = 139,
	link_mtp2 = 140,
	link_mtp3 = 141,
	link_sccp = 142,
	link_linux_lapd = 177,
	link_lapd = 203,
	link_ipv4 = 228,
	link_ipv6 = 229,
	link_linux_sll2 = 276,
};

// Whether frames of LINKTYPE are read, and its name ("Ethernet"), or null.
const char *link_type_name(uint32_t linktype);

// The ports and PPIDs that decide a stack; each list may be changed.
struct stack_config {
	std::vector<uint32_t> m3ua_ppids{3};
	std::vector<uint16_t> m3ua_ports{2905};
	std::vector<uint32_t> m2pa_ppids{5};
	std::vector<uint16_t> m2pa_ports{};
	std::vector<uint16_t> ipa_ports{3002, 3003, 5000};
	std::vector<uint16_t> ns_ports{23000};
	// DTAP is handed on (else skipped) when there is a decoder for it.
	bool dtap = false;
};

// The protocols of our messages.
enum class msg_proto : uint8_t { bssmap, dtap, rsl, bssgp };
const char *msg_proto_name(msg_proto p);

// Why a frame holds nothing of ours (the first reason met in the frame).
enum class skip_reason : uint8_t {
	link_type,
	not_ip,
	ip_fragment,
	ip_proto,
	udp_port,
	tcp_port,
	tcp_empty,
	tcp_held,
	sctp_port,
	sctp_no_data,
	sctp_held,
	m3ua_other,
	m2pa_other,
	mtp2_other,
	mtp3_not_sccp,
	sccp_no_data,
	bssap_dtap,
	ipa_ccm,
	ipa_oml,
	ipa_other,
	ns_control,
	lapd_other,
	count_,
};
// The reason in words ("IPA CCM message").
const char *skip_reason_text(skip_reason r);

// What a fault is.
enum class fault_kind : uint8_t {
	snaplen,   // the frame was cut by the snap length inside the layer
	malformed, // the layer does not parse
	gap,       // bytes of a TCP stream are missing
	lost,      // an SCTP message lost fragments
};

struct fault {
	uint64_t frame;
	fault_kind kind;
	const char *layer; // "sctp", "ipa", ...
	const char *why;   // the fault in words
	uint64_t count;    // gap: the bytes missing; resync: bytes skipped
};

enum class addr_kind : uint8_t { none, ip4, ip6, pc };

// A message found in a frame, and the layers it came through. The pointers
// are valid for the call that hands it over.
struct record {
	uint64_t frame;
	int64_t sec;
	uint32_t nsec;

	const char *layers[16];
	unsigned nlayers;

	addr_kind addr;
	uint8_t src[16], dst[16]; // ip4 / ip6
	bool have_ports;
	uint16_t sport, dport;

	bool have_mtp3; // M3UA Protocol Data or MTP3 (then the addresses are pc)
	uint32_t opc, dpc;
	uint8_t si, ni, mp, sls;

	bool have_sctp;
	uint16_t sctp_stream;
	uint32_t ppid;

	bool have_sccp;
	uint8_t sccp_type;
	bool have_dlr, have_slr;
	uint32_t dlr, slr;
	int called_ssn, calling_ssn;

	int ipa_stream; // -1 when none
	int bvci;       // -1 when none
	int lapd_sapi, lapd_tei;

	msg_proto proto;
	bool bssap_header; // BSSMAP or DTAP with its BSSAP header (discriminator,
			   // DLCI for DTAP, length)
	const uint8_t *data;
	size_t len;
	long frame_offset; // of DATA in the frame; -1 for a reassembled message
};

class frame_sink
{
      public:
	virtual ~frame_sink() = default;
	virtual void message(const record &r) = 0;
	virtual void fault(const fault &f) = 0;
	// Frame FRAME held nothing of ours.
	virtual void skipped(uint64_t frame, skip_reason r) = 0;
};

class frame_decoder final : private tcp_consumer
{
      public:
	frame_decoder(const stack_config &cfg, frame_sink &sink);

	// frame - frame NUMBER of link type LINKTYPE: CAPLEN bytes at P of the
	// ORIGLEN the frame had on the wire; every message found goes to the
	// sink, then a fault for each layer that did not parse, or the reason
	// the frame held nothing.
	void frame(uint32_t linktype, uint64_t number, int64_t sec, uint32_t nsec, const uint8_t *p,
	           size_t caplen, size_t origlen);

	// finish - the end of the capture: the bytes held for reassembly are
	// read out (behind a reported gap) or reported lost.
	void finish();

	// Open TCP directions and SCTP messages in reassembly.
	size_t tcp_open() const
	{
		return tcp_.open();
	}
	size_t sctp_open() const
	{
		return sctp_.open();
	}

      private:
	void bytes(tcp_stream &s, const uint8_t *p, size_t n, size_t segment_offset) override;
	void gap(tcp_stream &s, uint32_t missing) override;
	void closed(tcp_stream &s) override;

	unsigned push(const char *layer);
	void pop(unsigned depth)
	{
		rec_.nlayers = depth;
	}
	void skip(skip_reason r);
	void fail(const char *layer, verdict v);
	void fail_kind(fault_kind k, const char *layer, const char *why, uint64_t count);
	void emit(msg_proto proto, bool bssap_header, const uint8_t *p, size_t n);
	void clear_upper();

	void ip(const uint8_t *p, size_t n);
	void udp_packet(const ip_out &ip);
	void tcp_packet(const ip_out &ip);
	void sctp_packet(const ip_out &ip);
	void sctp_user(uint32_t ppid, uint16_t sport, uint16_t dport, const uint8_t *p, size_t n);
	void m3ua_message(const uint8_t *p, size_t n);
	void m2pa_message(const uint8_t *p, size_t n);
	void mtp3_message(const uint8_t *p, size_t n);
	void sccp_message(const uint8_t *p, size_t n);
	void bssap(const uint8_t *p, size_t n);
	size_t read_ipa(tcp_stream &s, const uint8_t *buf, size_t len, size_t fresh, bool at_end,
	                const uint8_t *p = nullptr);
	void ipa_message(const ipa_out &m);
	void ns_pdu(const uint8_t *p, size_t n);
	void lapd_frame(const lapd_out &l);

	stack_config cfg_;
	frame_sink &sink_;
	tcp_reassembly tcp_;
	sctp_reassembly sctp_;

	record rec_{};
	// The frame being read.
	const uint8_t *base_ = nullptr;
	size_t caplen_ = 0;
	bool cut_ = false;   // caplen below origlen
	unsigned found_ = 0; // messages handed over
	unsigned faults_ = 0;
	bool have_skip_ = false; // skip_ holds the first reason met
	skip_reason skip_ = skip_reason::link_type;
	bool in_frame_ = false; // inside frame(), not finish()
	std::string why_;       // the text of the last fault
};

} // namespace velk_capture

#endif
