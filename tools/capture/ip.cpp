// SPDX-License-Identifier: Apache-2.0
// IPv4 and IPv6: the protocol, the addresses and the payload. Fragments are
// marked, not reassembled (signalling fits in a packet).

#include "tools/capture/layers.h"

#include <cstring>

namespace velk_capture {

// Reads one IP packet into its protocol number, addresses and payload. ip_any picks the reader by
// the version nibble, and each reader tests that nibble again. Both clip the payload to the
// packet's stated length or the bytes given, whichever ends first, and write to out only behind
// their last check, so a failed verdict leaves it as it was.
verdict ipv4(const uint8_t *p, size_t n, ip_out &out)
{
	if (n < 20)
		return cut("IPv4 header");
	if (p[0] >> 4 != 4)
		return bad("IPv4 version is not 4");
	const size_t ihl = static_cast<size_t>(p[0] & 15) * 4;
	if (ihl < 20)
		return bad("IPv4 header length below 20");
	const size_t total = be16(p + 2);
	if (total < ihl)
		return bad("IPv4 total length below the header length");
	if (n < ihl)
		return cut("IPv4 options");
	out.version = 4;
	out.proto = p[9];
	const uint16_t frag = be16(p + 6);
	out.fragment = (frag & 0x2000) != 0 || (frag & 0x1fff) != 0;
	std::memset(out.src, 0, sizeof(out.src));
	std::memset(out.dst, 0, sizeof(out.dst));
	std::memcpy(out.src, p + 12, 4);
	std::memcpy(out.dst, p + 16, 4);
	out.short_frame = total > n;
	// With total 40 and n 46, the 6 bytes of link padding are dropped; with n 30 and a 20-byte
	// header, 10 payload bytes remain.
	const size_t end = total > n ? n : total;
	out.p = p + ihl;
	out.n = end - ihl;
	return ok;
}

verdict ipv6(const uint8_t *p, size_t n, ip_out &out)
{
	if (n < 40)
		return cut("IPv6 header");
	if (p[0] >> 4 != 6)
		return bad("IPv6 version is not 6");
	const size_t payload = be16(p + 4);
	// The check for 40 bytes above keeps n - 40 from wrapping.
	const bool short_frame = payload > n - 40;
	const size_t end = short_frame ? n : 40 + payload;
	uint8_t next = p[6];
	size_t at = 40;
	bool fragment = false;
	// Extension headers: hop-by-hop, routing, fragment, destination
	// options, authentication.
	for (;;) {
		size_t len;
		if (next == 0 || next == 43 || next == 60) {
			if (end - at < 2)
				return cut("IPv6 extension header");
			len = (static_cast<size_t>(p[at + 1]) + 1) * 8;
		} else if (next == 44) {
			if (end - at < 8)
				return cut("IPv6 fragment header");
			len = 8;
			// The mask takes the 13-bit offset and the more-fragments bit, so a fragment header
			// with both zero holds a whole packet and is not marked.
			if ((be16(p + at + 2) & 0xfff9) != 0)
				fragment = true;
		} else if (next == 51) {
			if (end - at < 2)
				return cut("IPv6 authentication header");
			// Counted in 4-byte words less 2: a length byte of 4 gives 24 bytes.
			len = (static_cast<size_t>(p[at + 1]) + 2) * 4;
		} else {
			break;
		}
		if (end - at < len)
			return cut("IPv6 extension header");
		next = p[at];
		// Each header is at least 8 bytes and fits before end, so the loop ends and end - at never
		// wraps.
		at += len;
	}
	out.version = 6;
	out.proto = next;
	out.fragment = fragment;
	out.short_frame = short_frame;
	std::memcpy(out.src, p + 8, 16);
	std::memcpy(out.dst, p + 24, 16);
	out.p = p + at;
	out.n = end - at;
	return ok;
}

verdict ip_any(const uint8_t *p, size_t n, ip_out &out)
{
	if (n < 1)
		return cut("IP header");
	switch (p[0] >> 4) {
	case 4:
		return ipv4(p, n, out);
	case 6:
		return ipv6(p, n, out);
	default:
		return bad("IP version neither 4 nor 6");
	}
}

} // namespace velk_capture
