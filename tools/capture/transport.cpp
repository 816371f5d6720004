// SPDX-License-Identifier: Apache-2.0
// UDP and TCP headers: the ports and the payload (and TCP's sequence number
// and flags, which its reassembly needs).

#include "tools/capture/layers.h"

namespace velk_capture {

verdict udp(const uint8_t *p, size_t n, udp_out &out)
{
	if (n < 8)
		return cut("UDP header");
	const size_t len = be16(p + 4);
	if (len < 8)
		return bad("UDP length below 8");
	if (len > n)
		return cut("UDP datagram");
	out.sport = be16(p);
	out.dport = be16(p + 2);
	out.p = p + 8;
	out.n = len - 8;
	return ok;
}

verdict tcp(const uint8_t *p, size_t n, tcp_out &out)
{
	if (n < 20)
		return cut("TCP header");
	const size_t hl = static_cast<size_t>(p[12] >> 4) * 4;
	if (hl < 20)
		return bad("TCP header length below 20");
	if (hl > n)
		return cut("TCP options");
	out.sport = be16(p);
	out.dport = be16(p + 2);
	out.seq = be32(p + 4);
	out.flags = p[13];
	out.header_len = hl;
	out.p = p + hl;
	out.n = n - hl;
	return ok;
}

} // namespace velk_capture
