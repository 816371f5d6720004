// SPDX-License-Identifier: Apache-2.0
// M3UA: the common header and, for DATA, the Protocol Data parameter
// (OPC, DPC, SI, NI, MP, SLS, then the user part's bytes).

#include "tools/capture/layers.h"

namespace velk_capture {

namespace {
constexpr uint16_t protocol_data_tag = 0x0210;
}

verdict m3ua(const uint8_t *p, size_t n, m3ua_out &out)
{
	if (n < 8)
		return cut("M3UA header");
	if (p[0] != 1)
		return bad("M3UA version is not 1");
	const uint32_t len = be32(p + 4);
	if (len < 8)
		return bad("M3UA length below 8");
	if (len > n)
		return cut("M3UA message");
	out.cls = p[2];
	out.type = p[3];
	out.data = false;
	out.p = nullptr;
	out.n = 0;
	if (out.cls != 1 || out.type != 1)
		return ok;
	// The parameters: tag 2, length 2 (header included), value padded to 4.
	size_t at = 8;
	while (at < len) {
		if (len - at < 4)
			return bad("M3UA parameter header cut by the message length");
		const uint16_t tag = be16(p + at);
		const size_t plen = be16(p + at + 2);
		if (plen < 4)
			return bad("M3UA parameter length below 4");
		if (plen > len - at)
			return bad("M3UA parameter beyond the message length");
		if (tag == protocol_data_tag) {
			if (plen < 16)
				return bad("M3UA Protocol Data shorter than its fields");
			const uint8_t *v = p + at + 4;
			out.opc = be32(v);
			out.dpc = be32(v + 4);
			out.si = v[8];
			out.ni = v[9];
			out.mp = v[10];
			out.sls = v[11];
			out.data = true;
			out.p = v + 12;
			out.n = plen - 16;
			return ok;
		}
		const size_t padded = (plen + 3) & ~static_cast<size_t>(3);
		at = padded < len - at ? at + padded : len;
	}
	return bad("M3UA DATA without Protocol Data");
}

} // namespace velk_capture
