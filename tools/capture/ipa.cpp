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

// A header, and the first payload byte when it is there: a known stream, a
// length that stream may have, and a first byte its messages start with (an
// RSL message discriminator, an SCCP message type, a CCM message type).
bool header_fits(const uint8_t *p, size_t n)
{
	const size_t len = be16(p);
	const uint8_t s = p[2];
	const int first = n > 3 ? p[3] : -1;
	if (s <= ipa_stream_rsl_max) {
		const int d = first & 0xfe;
		return len >= 2 && len <= 4096 &&
		       (first < 0 || d == 0x02 || d == 0x06 || d == 0x08 || d == 0x0c || d == 0x10);
	}
	if (s == ipa_stream_sccp)
		return len >= 2 && len <= 4096 && (first < 0 || (first >= 0x01 && first <= 0x14));
	if (s == ipa_stream_ccm)
		return len >= 1 && len <= 4096 && (first < 0 || first <= 0x07);
	if (s == ipa_stream_oml || s == ipa_stream_ext)
		return len >= 1 && len <= 4096;
	return false;
}

} // namespace

ipa_guess ipa_plausible(const uint8_t *p, size_t n)
{
	if (n < 4)
		return n < 3 || header_fits(p, n) ? ipa_guess::maybe : ipa_guess::no;
	if (!header_fits(p, n))
		return ipa_guess::no;
	const size_t total = 3 + static_cast<size_t>(be16(p));
	if (total == n)
		return ipa_guess::yes;
	if (total > n || n - total < 4)
		return ipa_guess::maybe;
	return header_fits(p + total, n - total) ? ipa_guess::yes : ipa_guess::no;
}

} // namespace velk_capture
