// SPDX-License-Identifier: Apache-2.0
// Fuzz target for velk-decode's captures: the frame decoder down every
// stack, the TCP and SCTP reassemblies, and the capture run's records.
//
// Input:
//
//   byte 0      bit 7 clear: frames of one link type, bits 3..0 picking it
//               from the table below; bit 7 set: TCP segments of one IPA
//               stream, each wrapped here in Ethernet, IPv4 and TCP
//   byte 1      bit 0 JSON output, bits 7..1 the frames' snap length in
//               units of 8 bytes (0: frames whole)
//   the rest    frames: a length byte, then that many bytes (a cut length
//               takes what is left); in TCP mode a frame is a segment:
//               sequence step (signed byte), flags (TCP's), then the payload
//
// Each frame is copied into a heap block of exactly its captured size.
// Checked: every record's message lies inside its frame when the record
// says it does; every JSON line is JSON; the reassemblies stay within their
// bounds.

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/harness.h"
#include "tools/capture/capture.h"
#include "tools/capture/frame.h"

using namespace velk_capture;

namespace {

void require(bool ok, const char *what)
{
	if (!ok) {
		std::fprintf(stderr, "fuzz_frame: %s\n", what);
		std::abort();
	}
}

constexpr uint32_t links[] = {
	link_ethernet, link_linux_sll,  link_linux_sll2, link_raw,  link_ipv6,
	link_loop,     link_mtp2,       link_mtp2_phdr,  link_mtp3, link_sccp,
	link_lapd,     link_linux_lapd, link_null,       link_ipv4, 105,
};

// Checks each record against the frame it came from, then hands it on.
struct checker final : frame_sink {
	const uint8_t *frame = nullptr;
	size_t caplen = 0;
	void message(const record &r) override
	{
		if (r.frame_offset >= 0) {
			require(static_cast<size_t>(r.frame_offset) <= caplen,
			        "record outside its frame");
			require(r.len <= caplen - static_cast<size_t>(r.frame_offset),
			        "message runs past its frame");
			require(r.data == frame + r.frame_offset, "offset and data disagree");
		}
		fuzz::touch(r.data, r.len);
		require(r.nlayers <= 16, "layer path too long");
	}
	void fault(const velk_capture::fault &f) override
	{
		require(f.layer && f.why, "fault without its layer");
	}
	void skipped(uint64_t, skip_reason r) override
	{
		require(skip_reason_text(r)[0] != '?', "unnamed skip reason");
	}
};

// Ethernet, IPv4 and TCP (10.0.0.1:40000 > 10.0.0.2:3003) around PAYLOAD.
std::vector<uint8_t> tcp_frame(uint32_t seq, uint8_t flags, const uint8_t *p, size_t n)
{
	std::vector<uint8_t> f = {2, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 1, 0x08, 0x00};
	const size_t ip_len = 40 + n;
	const uint8_t ip[20] = {0x45,
	                        0,
	                        static_cast<uint8_t>(ip_len >> 8),
	                        static_cast<uint8_t>(ip_len),
	                        0,
	                        1,
	                        0x40,
	                        0,
	                        64,
	                        6,
	                        0,
	                        0,
	                        10,
	                        0,
	                        0,
	                        1,
	                        10,
	                        0,
	                        0,
	                        2};
	f.insert(f.end(), ip, ip + 20);
	const uint8_t tcp[20] = {0x9c,
	                         0x40,
	                         0x0b,
	                         0xbb,
	                         static_cast<uint8_t>(seq >> 24),
	                         static_cast<uint8_t>(seq >> 16),
	                         static_cast<uint8_t>(seq >> 8),
	                         static_cast<uint8_t>(seq),
	                         0,
	                         0,
	                         0,
	                         0,
	                         0x50,
	                         flags,
	                         0xff,
	                         0xff,
	                         0,
	                         0,
	                         0,
	                         0};
	f.insert(f.end(), tcp, tcp + 20);
	f.insert(f.end(), p, p + n);
	return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	fuzz::Reader in(data, size);
	const uint8_t mode = in.byte();
	const uint8_t opts = in.byte();
	const bool tcp_mode = mode & 0x80;
	const uint32_t link =
		tcp_mode ? link_ethernet : links[(mode & 15) % (sizeof(links) / sizeof(links[0]))];
	const size_t snap = static_cast<size_t>(opts >> 1) * 8;

	// The frames, read once into a list, then fed to the decoder alone and
	// to a capture run.
	std::vector<std::vector<uint8_t>> frames;
	size_t left = 0;
	const uint8_t *rest = in.rest(&left);
	uint32_t seq = 1000;
	while (left > 0) {
		size_t n = rest[0];
		rest++;
		left--;
		if (n > left)
			n = left;
		if (tcp_mode) {
			const int8_t step = n > 0 ? static_cast<int8_t>(rest[0]) : 0;
			const uint8_t flags = n > 1 ? rest[1] : 0;
			const size_t skip = n < 2 ? n : 2;
			seq += static_cast<uint32_t>(static_cast<int32_t>(step) * 16);
			frames.push_back(tcp_frame(seq, flags, rest + skip, n - skip));
			seq += static_cast<uint32_t>(n - skip);
		} else {
			frames.emplace_back(rest, rest + n);
		}
		rest += n;
		left -= n;
	}

	checker c;
	frame_decoder dec(stack_config{}, c);
	uint64_t number = 0;
	for (const std::vector<uint8_t> &f : frames) {
		const size_t cap = snap && snap < f.size() ? snap : f.size();
		const fuzz::ExactBuf buf(f.data(), cap);
		c.frame = buf.data();
		c.caplen = cap;
		dec.frame(link, ++number, 0, 0, buf.data(), cap, f.size());
		require(dec.tcp_open() <= tcp_reassembly::max_streams, "too many TCP streams");
		require(dec.sctp_open() <= sctp_reassembly::max_open, "too many SCTP messages");
	}
	c.frame = nullptr;
	dec.finish();

	capture_options opt;
	opt.json = opts & 1;
	std::string out;
	capture_run run(opt, "fuzz", nullptr,
	                [&](std::string_view o, std::string_view) { out.append(o); });
	number = 0;
	for (const std::vector<uint8_t> &f : frames) {
		const size_t cap = snap && snap < f.size() ? snap : f.size();
		const fuzz::ExactBuf buf(f.data(), cap);
		run.frame(link, ++number, 0, 0, buf.data(), cap, f.size());
	}
	run.finish();
	if (opt.json) {
		size_t from = 0;
		while (from < out.size()) {
			const size_t nl = out.find('\n', from);
			require(nl != std::string::npos, "JSON line without its newline");
			require(nlohmann::json::accept(out.substr(from, nl - from)), "not JSON");
			from = nl + 1;
		}
	}
	require(run.status() >= 0 && run.status() <= 2, "exit status out of range");
	return 0;
}
