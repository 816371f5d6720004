/* SPDX-License-Identifier: Apache-2.0 */
// Helpers shared by the whole-message tests of the RSL and BSSGP files.
#ifndef VELK_TESTS_GSM_MSG_TEST_UTIL_H
#define VELK_TESTS_GSM_MSG_TEST_UTIL_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

// MSG (a well-formed message) cut to each length short of its own, each
// cut in a block of exactly its size, read by PARSE(m, buf, len): the parse
// either finds the cut, at a place inside it, or reads elements that lie
// wholly inside it.
template <typename F>::testing::AssertionResult every_cut_stays_inside(F parse, const bytes &msg)
{
	for (size_t k = 0; k < msg.size(); k++) {
		const codec_test::flush in(msg.data(), k);
		tlv_msg m;
		const int rc = parse(&m, in.data(), k);
		const std::string at = "cut to " + std::to_string(k) + " bytes: ";
		if (rc < 0) {
			if (rc != VELK_TLVP_ERR_OFS_BEYOND_BUFFER &&
			    rc != VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER)
				return ::testing::AssertionFailure() << at << "result " << rc;
			if (m.err_offset > k)
				return ::testing::AssertionFailure()
				       << at << "fault placed at " << m.err_offset;
			continue;
		}
		if (m.ies_offset > k)
			return ::testing::AssertionFailure()
			       << at << "elements start behind the cut";
		for (const tlv_p_entry &e : m.ies.lv) {
			if (!e.val)
				continue;
			const size_t off = static_cast<size_t>(e.val - in.data());
			if (e.val < in.data() || off > k || e.len > k - off)
				return ::testing::AssertionFailure()
				       << at << "a slot outside the cut";
		}
	}
	return ::testing::AssertionSuccess();
}

} // namespace gsm_test

#endif
