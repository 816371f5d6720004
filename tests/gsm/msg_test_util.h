/* SPDX-License-Identifier: Apache-2.0 */
// Helpers shared by the whole-message tests of the protocol files.
#ifndef VELK_TESTS_GSM_MSG_TEST_UTIL_H
#define VELK_TESTS_GSM_MSG_TEST_UTIL_H

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// A message built to be encoded holding the content of M (its type,
// definition, slots and repeats), without its bytes: what a caller who
// filled the slots by hand would have.
inline tlv_msg built_like(const tlv_msg &m)
{
	tlv_msg built{};
	built.type = m.type;
	built.def = m.def;
	built.ies = m.ies;
	built.repeat_count = m.repeat_count;
	std::memcpy(built.repeat, m.repeat, sizeof(built.repeat));
	return built;
}

// Are the reports A and B the same: result, counts, and every list entry up
// to its count (with OFFSETS false, but for its offset: a parsed message
// whose bytes still give its slots is reported with the offsets of the
// bytes, one built to be encoded with 0)?
inline ::testing::AssertionResult same_report(const tlv_msg_report &a, const tlv_msg_report &b,
                                              bool offsets = true)
{
	const auto places = [offsets](const tlv_msg_place *p, unsigned n, const tlv_msg_place *q,
	                              unsigned k) {
		if (n != k)
			return false;
		for (unsigned i = 0; i < n && i < TLV_MSG_REPORT_MAX; i++)
			if (p[i].iei != q[i].iei || p[i].len != q[i].len ||
			    (offsets && p[i].offset != q[i].offset))
				return false;
		return true;
	};
	if (a.result != b.result)
		return ::testing::AssertionFailure()
		       << "result " << a.result << " against " << b.result;
	if (a.missing_count != b.missing_count ||
	    std::memcmp(a.missing, b.missing,
	                a.missing_count < TLV_MSG_REPORT_MAX ? a.missing_count
	                                                     : TLV_MSG_REPORT_MAX))
		return ::testing::AssertionFailure() << "missing elements differ";
	if (!places(a.unexpected, a.unexpected_count, b.unexpected, b.unexpected_count) ||
	    !places(a.repeated, a.repeated_count, b.repeated, b.repeated_count) ||
	    !places(a.bad_length, a.bad_length_count, b.bad_length, b.bad_length_count) ||
	    !places(a.misplaced, a.misplaced_count, b.misplaced, b.misplaced_count) ||
	    a.repeats_unseen != b.repeats_unseen)
		return ::testing::AssertionFailure() << "listed elements differ";
	return ::testing::AssertionSuccess();
}

// PARSE_CHECK(m, buf, len, rep) on MSG (in a block of its size) held to
// PARSE(m, buf, len) and tlv_msg_check of what that parsed: the same result
// and elements, and, when the parse succeeds, the same report; when it
// fails, the report left as it was.
template <typename P, typename PC>
::testing::AssertionResult parse_check_agrees(P parse, PC parse_check, const bytes &msg)
{
	const codec_test::flush in(msg.data(), msg.size());
	auto a = std::make_unique<tlv_msg>(), b = std::make_unique<tlv_msg>();
	const int rc = parse(a.get(), in.data(), msg.size());
	tlv_msg_report full, rep;
	std::memset(&rep, 0x5a, sizeof(rep));
	const int rc2 = parse_check(b.get(), in.data(), msg.size(), &rep);
	if (rc2 != rc)
		return ::testing::AssertionFailure()
		       << "parse " << rc << ", with the check " << rc2;
	if (a->def != b->def || a->ie_count != b->ie_count || a->repeat_count != b->repeat_count ||
	    a->err_offset != b->err_offset)
		return ::testing::AssertionFailure() << "the parses differ";
	for (unsigned t = 0; t < 256; t++)
		if (a->ies.lv[t].val != b->ies.lv[t].val || a->ies.lv[t].len != b->ies.lv[t].len)
			return ::testing::AssertionFailure() << "slot " << t << " differs";
	if (rc < 0) {
		tlv_msg_report untouched;
		std::memset(&untouched, 0x5a, sizeof(untouched));
		if (std::memcmp(&rep, &untouched, sizeof(rep)))
			return ::testing::AssertionFailure() << "a failed parse filled the report";
		return ::testing::AssertionSuccess();
	}
	tlv_msg_check(a.get(), &full);
	return same_report(rep, full);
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
