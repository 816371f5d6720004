// SPDX-License-Identifier: Apache-2.0
// SCTP: the common header, the chunk walk and the DATA chunk.

#include "tools/capture/layers.h"

namespace velk_capture {

verdict sctp(const uint8_t *p, size_t n, sctp_out &out)
{
	if (n < 12)
		return cut("SCTP common header");
	out.sport = be16(p);
	out.dport = be16(p + 2);
	out.chunks = p + 12;
	out.n = n - 12;
	return ok;
}

verdict sctp_next_chunk(const uint8_t *chunks, size_t n, size_t *pos, sctp_chunk &out)
{
	const size_t at = *pos;
	if (at >= n)
		return bad(nullptr);
	if (n - at < 4)
		return cut("SCTP chunk header");
	const size_t len = be16(chunks + at + 2);
	if (len < 4)
		return bad("SCTP chunk length below 4");
	if (len > n - at)
		return cut("SCTP chunk");
	out.type = chunks[at];
	out.flags = chunks[at + 1];
	out.offset = at;
	out.value = chunks + at + 4;
	out.len = len - 4;
	// The last chunk of a packet may leave its padding out.
	const size_t padded = (len + 3) & ~static_cast<size_t>(3);
	*pos = padded < n - at ? at + padded : n;
	return ok;
}

verdict sctp_data_chunk(const sctp_chunk &c, sctp_data &out)
{
	if (c.len < 12)
		return bad("SCTP DATA chunk shorter than its fields");
	out.tsn = be32(c.value);
	out.stream = be16(c.value + 4);
	out.ssn = be16(c.value + 6);
	out.ppid = be32(c.value + 8);
	out.flags = c.flags & 7;
	out.p = c.value + 12;
	out.n = c.len - 12;
	return ok;
}

} // namespace velk_capture
