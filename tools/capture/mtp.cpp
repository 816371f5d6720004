// SPDX-License-Identifier: Apache-2.0
// MTP2 signal units (with and without the capture pseudo-header) and the
// MTP3 header with the ITU routing label.

#include "tools/capture/layers.h"

namespace velk_capture {

verdict mtp2(const uint8_t *p, size_t n, bool annex_a, mtp2_out &out)
{
	const size_t hl = annex_a ? 6 : 3;
	if (n < hl)
		return cut("MTP2 header");
	const unsigned li = annex_a ? be16(p + 4) & 0x1ff : p[2] & 0x3f;
	out.li = static_cast<uint8_t>(li > 255 ? 255 : li);
	out.msu = li >= 3;
	out.p = p + hl;
	out.n = n - hl;
	if (out.msu && out.n < 1)
		return cut("MTP2 MSU");
	return ok;
}

verdict mtp2_phdr(const uint8_t *p, size_t n, mtp2_out &out)
{
	if (n < 4)
		return cut("MTP2 pseudo-header");
	return mtp2(p + 4, n - 4, p[1] != 0, out);
}

verdict mtp3(const uint8_t *p, size_t n, mtp3_out &out)
{
	if (n < 5)
		return cut("MTP3 routing label");
	out.si = p[0] & 15;
	out.mp = (p[0] >> 4) & 3;
	out.ni = p[0] >> 6;
	const uint32_t label = le32(p + 1);
	out.dpc = label & 0x3fff;
	out.opc = (label >> 14) & 0x3fff;
	out.sls = static_cast<uint8_t>(label >> 28);
	out.p = p + 5;
	out.n = n - 5;
	return ok;
}

} // namespace velk_capture
