// SPDX-License-Identifier: Apache-2.0
// M2PA: the common header, the sequence numbers and, for User Data, the
// MTP3 message behind the priority octet.

#include "tools/capture/layers.h"

namespace velk_capture {

verdict m2pa(const uint8_t *p, size_t n, m2pa_out &out)
{
	if (n < 16)
		return cut("M2PA header");
	if (p[0] != 1)
		return bad("M2PA version is not 1");
	if (p[2] != 11)
		return bad("M2PA message class is not 11");
	const uint32_t len = be32(p + 4);
	if (len < 16)
		return bad("M2PA length below 16");
	if (len > n)
		return cut("M2PA message");
	out.type = p[3];
	out.bsn = be24(p + 9);
	out.fsn = be24(p + 13);
	out.p = p + 16;
	out.n = 0;
	if (out.type == 1 && len > 16) {
		// The priority octet, then the MTP3 message.
		out.p = p + 17;
		out.n = len - 17;
	}
	return ok;
}

} // namespace velk_capture
