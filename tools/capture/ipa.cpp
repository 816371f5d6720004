// SPDX-License-Identifier: Apache-2.0
// IPA: the message at the start of a TCP stream's bytes, and the test that
// finds the next header after a gap.

#include "tools/capture/layers.h"

namespace velk_capture {

verdict ipa(const uint8_t *p, size_t n, ipa_out &out)
{
	if (n < 3)
		return cut("IPA header");
	const size_t len = be16(p);
	if (len > n - 3)
		return cut("IPA message");
	out.stream = p[2];
	out.total = 3 + len;
	out.ext = -1;
	out.p = p + 3;
	out.n = len;
	if (out.stream == ipa_stream_ext) {
		if (len < 1)
			return bad("IPA extension stream without its extension byte");
		out.ext = p[3];
		out.p = p + 4;
		out.n = len - 1;
	}
	return ok;
}

namespace {

// A header alone: a known stream and a length that stream may have.
bool header_fits(const uint8_t *p)
{
	const size_t len = be16(p);
	const uint8_t s = p[2];
	if (s <= ipa_stream_rsl_max || s == ipa_stream_sccp)
		return len >= 2 && len <= 4096;
	if (s == ipa_stream_ccm || s == ipa_stream_oml || s == ipa_stream_ext)
		return len >= 1 && len <= 4096;
	return false;
}

} // namespace

bool ipa_plausible(const uint8_t *p, size_t n)
{
	if (n < 3 || !header_fits(p))
		return false;
	const size_t total = 3 + static_cast<size_t>(be16(p));
	// The header behind this message, when it is there, must fit too.
	if (n > total && n - total >= 3)
		return header_fits(p + total);
	return true;
}

} // namespace velk_capture
