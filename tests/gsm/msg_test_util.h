/* SPDX-License-Identifier: Apache-2.0 */
// Helpers shared by the whole-message tests of the RSL and BSSGP files.
#ifndef VELK_TESTS_GSM_MSG_TEST_UTIL_H
#define VELK_TESTS_GSM_MSG_TEST_UTIL_H

#include <cstdint>
#include <memory>
#include <vector>

#include "codec/msg.h"
#include "core/msgb.h"
#include "tests/codec/codec_test_util.h"

namespace gsm_test {

using codec_test::bytes;

struct msgb_deleter {
	void operator()(msgb *m) const
	{
		msgb_free(m);
	}
};
using msgb_ptr = std::unique_ptr<msgb, msgb_deleter>;

inline bytes contents(const msgb *m)
{
	return bytes(msgb_data(m), msgb_data(m) + msgb_length(m));
}

// Runs ENCODE(buffer) on a fresh buffer of ROOM bytes; *OUT gets what it
// appended.
template <typename F> int encode_into(F encode, bytes *out, size_t room = 4096)
{
	msgb_ptr b(msgb_alloc(room, "test"));
	const int rc = encode(b.get());
	*out = contents(b.get());
	return rc;
}

// HEAD followed by N value bytes of a fixed pattern.
inline bytes with_value(bytes head, size_t n)
{
	const bytes v = codec_test::element({}, n);
	head.insert(head.end(), v.begin(), v.end());
	return head;
}

inline bytes cat(bytes a, const bytes &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

} // namespace gsm_test

#endif
