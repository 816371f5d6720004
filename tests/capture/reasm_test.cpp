// SPDX-License-Identifier: Apache-2.0
// The TCP and SCTP reassemblies: bytes handed on in order whatever order
// the segments come in, retransmissions dropped, gaps reported, fragments
// joined, and the bounds on what is held.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/capture/sctp_reasm.h"
#include "tools/capture/tcp_reasm.h"

using namespace velk_capture;

namespace {

// What the consumer saw, as text: bytes as letters, a gap as [N], a close
// as |.
struct recorder final : tcp_consumer {
	std::string seen;
	void bytes(tcp_stream &, const uint8_t *p, size_t n, size_t) override
	{
		seen.append(reinterpret_cast<const char *>(p), n);
	}
	void gap(tcp_stream &, uint32_t missing) override
	{
		seen += "[" + std::to_string(missing) + "]";
	}
	void closed(tcp_stream &) override
	{
		seen += "|";
	}
};

const uint8_t zero16[16] = {};

flow_key key(uint16_t sport)
{
	return make_flow_key(4, zero16, zero16, sport, 3003, 0);
}

struct seg {
	uint32_t seq;
	const char *text;
	uint8_t flags;
};

std::string run(std::initializer_list<seg> segs, bool finish = true)
{
	recorder r;
	tcp_reassembly t(r);
	uint64_t frame = 0;
	for (const seg &s : segs) {
		tcp_out o{};
		o.seq = s.seq;
		o.flags = s.flags;
		o.p = reinterpret_cast<const uint8_t *>(s.text);
		o.n = std::char_traits<char>::length(s.text);
		t.segment(key(40000), o, ++frame);
	}
	if (finish)
		t.finish();
	return r.seen;
}

} // namespace

TEST(TcpReassembly, Orders)
{
	struct row {
		const char *label;
		std::string got;
		const char *want;
	};
	const row rows[] = {
		{"in order", run({{99, "", tcp_syn}, {100, "abc", 0}, {103, "def", 0}}), "abcdef|"},
		{"early segment held", run({{99, "", tcp_syn}, {103, "def", 0}, {100, "abc", 0}}),
	         "abcdef|"},
		{"retransmission dropped",
	         run({{99, "", tcp_syn}, {100, "abc", 0}, {100, "abc", 0}, {103, "d", 0}}),
	         "abcd|"},
		{"overlap trimmed", run({{99, "", tcp_syn}, {100, "abc", 0}, {101, "bcde", 0}}),
	         "abcde|"},
		{"gap at the end of the capture",
	         run({{99, "", tcp_syn}, {100, "ab", 0}, {105, "fg", 0}}), "ab[3]fg|"},
		{"no SYN: starts at the first segment", run({{5000, "xy", 0}, {5002, "z", 0}}),
	         "xyz|"},
		{"FIN closes", run({{99, "", tcp_syn}, {100, "ab", tcp_fin}}, false), "ab|"},
		{"sequence numbers wrap",
	         run({{0xfffffffe, "", tcp_syn}, {0xffffffff, "ab", 0}, {1, "cd", 0}}), "abcd|"},
	};
	for (const row &r : rows)
		EXPECT_EQ(r.got, r.want) << r.label;
}

TEST(TcpReassembly, GapWhenTooMuchIsHeldEarly)
{
	recorder r;
	tcp_reassembly t(r);
	tcp_out o{};
	o.flags = tcp_syn;
	o.seq = 0;
	t.segment(key(1), o, 1);
	// Segments behind a missing byte, until more than max_early bytes wait.
	const std::vector<uint8_t> chunk(1000, 'x');
	o.flags = 0;
	o.p = chunk.data();
	o.n = chunk.size();
	size_t sent = 0;
	uint64_t frame = 2;
	while (r.seen.empty()) {
		o.seq = static_cast<uint32_t>(2 + sent);
		t.segment(key(1), o, frame++);
		sent += chunk.size();
		ASSERT_LE(sent, tcp_reassembly::max_early + 2 * chunk.size());
	}
	EXPECT_EQ(r.seen.substr(0, 3), "[1]");
	EXPECT_EQ(t.open(), 1u);
}

TEST(TcpReassembly, StreamsBounded)
{
	recorder r;
	tcp_reassembly t(r);
	const uint8_t b = 'a';
	tcp_out o{};
	o.p = &b;
	o.n = 1;
	for (uint32_t i = 0; i < tcp_reassembly::max_streams + 10; i++)
		t.segment(key(static_cast<uint16_t>(i)), o, i + 1);
	EXPECT_EQ(t.open(), tcp_reassembly::max_streams);
	// The ten used least recently were closed to make room.
	EXPECT_EQ(std::count(r.seen.begin(), r.seen.end(), '|'), 10);
}

namespace {

sctp_data frag(uint32_t tsn, uint8_t flags, const char *text)
{
	sctp_data d{};
	d.tsn = tsn;
	d.flags = flags;
	d.p = reinterpret_cast<const uint8_t *>(text);
	d.n = std::char_traits<char>::length(text);
	return d;
}

std::string text(const uint8_t *p, size_t n)
{
	return std::string(reinterpret_cast<const char *>(p), n);
}

} // namespace

TEST(SctpReassembly, Fragments)
{
	using r = sctp_reassembly::result;
	sctp_reassembly s;
	const uint8_t *p = nullptr;
	size_t n = 0;
	const flow_key k = key(1);
	// Whole at once.
	ASSERT_EQ(s.add(k, frag(1, sctp_flag_begin | sctp_flag_end, "ab"), 1, &p, &n), r::complete);
	EXPECT_EQ(text(p, n), "ab");
	// Begin, middle, end.
	EXPECT_EQ(s.add(k, frag(2, sctp_flag_begin, "ab"), 2, &p, &n), r::pending);
	EXPECT_EQ(s.add(k, frag(3, 0, "cd"), 3, &p, &n), r::pending);
	ASSERT_EQ(s.add(k, frag(4, sctp_flag_end, "ef"), 4, &p, &n), r::complete);
	EXPECT_EQ(text(p, n), "abcdef");
	EXPECT_EQ(s.open(), 0u);
	EXPECT_EQ(s.dropped(), 0u);
	// A middle fragment missing: the message is dropped, counted.
	EXPECT_EQ(s.add(k, frag(5, sctp_flag_begin, "ab"), 5, &p, &n), r::pending);
	EXPECT_EQ(s.add(k, frag(7, sctp_flag_end, "ef"), 6, &p, &n), r::lost);
	EXPECT_EQ(s.dropped(), 1u);
	// An end without its beginning.
	EXPECT_EQ(s.add(k, frag(9, sctp_flag_end, "x"), 7, &p, &n), r::lost);
	// A new beginning drops the unfinished message before it.
	EXPECT_EQ(s.add(k, frag(10, sctp_flag_begin, "a"), 8, &p, &n), r::pending);
	EXPECT_EQ(s.add(k, frag(20, sctp_flag_begin, "b"), 9, &p, &n), r::pending);
	EXPECT_EQ(s.dropped(), 2u);
	// Streams are apart.
	const flow_key k2 = make_flow_key(4, zero16, zero16, 1, 3003, 1);
	EXPECT_EQ(s.add(k2, frag(30, sctp_flag_begin, "z"), 10, &p, &n), r::pending);
	ASSERT_EQ(s.add(k, frag(21, sctp_flag_end, "c"), 11, &p, &n), r::complete);
	EXPECT_EQ(text(p, n), "bc");
	EXPECT_EQ(s.open(), 1u);
}

TEST(SctpReassembly, Bounded)
{
	using r = sctp_reassembly::result;
	sctp_reassembly s;
	const uint8_t *p = nullptr;
	size_t n = 0;
	// A message longer than max_bytes is dropped.
	const std::vector<uint8_t> big(sctp_reassembly::max_bytes / 2 + 1, 'x');
	sctp_data d{};
	d.p = big.data();
	d.n = big.size();
	d.tsn = 1;
	d.flags = sctp_flag_begin;
	EXPECT_EQ(s.add(key(1), d, 1, &p, &n), r::pending);
	d.tsn = 2;
	d.flags = 0;
	EXPECT_EQ(s.add(key(1), d, 2, &p, &n), r::lost);
	// At most max_open messages wait.
	for (uint32_t i = 0; i < sctp_reassembly::max_open + 5; i++)
		s.add(key(static_cast<uint16_t>(i)), frag(i, sctp_flag_begin, "a"), i + 3, &p, &n);
	EXPECT_EQ(s.open(), sctp_reassembly::max_open);
	EXPECT_EQ(s.dropped(), 1u + 5u);
}
