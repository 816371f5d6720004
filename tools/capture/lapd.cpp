// SPDX-License-Identifier: Apache-2.0
// LAPD: the address (SAPI, TEI), the control field and, for I and UI
// frames, the information field.

#include "tools/capture/layers.h"

namespace velk_capture {

verdict lapd(const uint8_t *p, size_t n, lapd_out &out)
{
	if (n < 3)
		return cut("LAPD header");
	if ((p[0] & 1) != 0 || (p[1] & 1) != 1)
		return bad("LAPD address extension bits wrong");
	out.sapi = p[0] >> 2;
	out.tei = p[1] >> 1;
	out.info = false;
	out.p = nullptr;
	out.n = 0;
	const uint8_t c = p[2];
	if ((c & 1) == 0) {
		// I frame: two control octets.
		if (n < 4)
			return cut("LAPD control field");
		out.info = true;
		out.p = p + 4;
		out.n = n - 4;
	} else if ((c & 3) == 1) {
		// S frame: two control octets, no information.
		if (n < 4)
			return cut("LAPD control field");
	} else if ((c & 0xef) == 0x03) {
		// UI frame.
		out.info = true;
		out.p = p + 3;
		out.n = n - 3;
	}
	return ok;
}

verdict linux_lapd(const uint8_t *p, size_t n, lapd_out &out)
{
	if (n < 16)
		return cut("Linux LAPD header");
	return lapd(p + 16, n - 16, out);
}

} // namespace velk_capture
