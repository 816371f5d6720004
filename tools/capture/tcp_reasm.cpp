// SPDX-License-Identifier: Apache-2.0
// TCP reassembly: sequence numbers compared modulo 2^32; in-order bytes go
// straight to the consumer from the segment, without a copy.

#include "tools/capture/tcp_reasm.h"

#include <cstdint>

namespace velk_capture {

namespace {

// A - B in sequence space: negative when A comes before B.
int32_t seq_diff(uint32_t a, uint32_t b)
{
	return static_cast<int32_t>(a - b);
}

} // namespace

void tcp_reassembly::make_room()
{
	if (streams_.size() < max_streams)
		return;
	auto oldest = streams_.begin();
	for (auto it = streams_.begin(); it != streams_.end(); ++it)
		if (it->second.used < oldest->second.used)
			oldest = it;
	consumer_.closed(oldest->second);
	streams_.erase(oldest);
}

// Bytes P[0 .. N) starting at sequence number SEQ: the part not yet handed
// on goes to the consumer.
void tcp_reassembly::deliver(tcp_stream &s, uint32_t seq, const uint8_t *p, size_t n, size_t offset)
{
	const int32_t d = seq_diff(seq, s.next);
	if (d < 0) {
		const size_t old = static_cast<size_t>(-static_cast<int64_t>(d));
		if (old >= n)
			return; // a retransmission
		p += old;
		n -= old;
		if (offset != SIZE_MAX)
			offset += old;
	}
	s.next += static_cast<uint32_t>(n);
	consumer_.bytes(s, p, n, offset);
}

// Hands on the early segments that are now in order.
void tcp_reassembly::drain_early(tcp_stream &s)
{
	bool moved = true;
	while (moved && !s.early_segments.empty()) {
		moved = false;
		for (size_t i = 0; i < s.early_segments.size(); i++) {
			tcp_stream::early &e = s.early_segments[i];
			if (seq_diff(e.seq, s.next) > 0)
				continue;
			std::vector<uint8_t> b = std::move(e.bytes);
			const uint32_t seq = e.seq;
			s.early_bytes -= b.size();
			s.early_segments.erase(s.early_segments.begin() + static_cast<long>(i));
			deliver(s, seq, b.data(), b.size(), SIZE_MAX);
			moved = true;
			break;
		}
	}
}

// The bytes before the earliest held segment are given up for lost.
void tcp_reassembly::skip_gap(tcp_stream &s)
{
	if (s.early_segments.empty())
		return;
	uint32_t first = s.early_segments[0].seq;
	for (const tcp_stream::early &e : s.early_segments)
		if (seq_diff(e.seq, first) < 0)
			first = e.seq;
	consumer_.gap(s, first - s.next);
	s.next = first;
	drain_early(s);
}

tcp_stream *tcp_reassembly::segment(const flow_key &k, const tcp_out &seg, uint64_t frame)
{
	auto it = streams_.find(k);
	if (it == streams_.end()) {
		if (seg.n == 0 && !(seg.flags & tcp_syn))
			return nullptr; // an ACK of a stream we do not follow yet
		make_room();
		it = streams_.emplace(k, tcp_stream{}).first;
		it->second.key = k;
	}
	tcp_stream &s = it->second;
	s.used = frame;
	uint32_t seq = seg.seq;
	if (seg.flags & tcp_syn) {
		// A new connection: whatever was held belongs to an old one.
		if (!s.held.empty() || !s.early_segments.empty())
			consumer_.closed(s);
		s.early_segments.clear();
		s.early_bytes = 0;
		s.held.clear();
		s.resync = false;
		seq++;
		s.next = seq;
		s.have_next = true;
	} else if (!s.have_next) {
		// The capture starts inside the connection: the first bytes may
		// be in the middle of a message.
		s.next = seq;
		s.have_next = true;
		s.resync = true;
	}
	if (seg.n > 0) {
		const int32_t d = seq_diff(seq, s.next);
		if (d <= 0) {
			deliver(s, seq, seg.p, seg.n, 0);
			drain_early(s);
		} else {
			// Early: held until the bytes before it come.
			s.early_segments.push_back(
				{seq, std::vector<uint8_t>(seg.p, seg.p + seg.n)});
			s.early_bytes += seg.n;
			while (s.early_bytes > max_early ||
			       s.early_segments.size() > max_early_segments)
				skip_gap(s);
		}
	}
	if (seg.flags & (tcp_fin | tcp_rst)) {
		while (!s.early_segments.empty())
			skip_gap(s);
		consumer_.closed(s);
		streams_.erase(it);
		return nullptr;
	}
	return &s;
}

void tcp_reassembly::finish()
{
	for (auto &[key, s] : streams_) {
		while (!s.early_segments.empty())
			skip_gap(s);
		consumer_.closed(s);
	}
	streams_.clear();
}

} // namespace velk_capture
