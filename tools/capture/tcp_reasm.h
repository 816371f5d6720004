/* SPDX-License-Identifier: Apache-2.0 */
// TCP reassembly, per direction: the payload handed on in sequence order,
// retransmitted bytes dropped, segments that arrive early held until the
// bytes before them come. When the bytes before them do not come (more than
// max_early bytes held, or the end of the capture), the missing bytes are
// reported as a gap and reading goes on behind it.
//
// Memory is bounded: at most max_streams directions are followed (the one
// used least recently is dropped to make room), each holding at most
// max_early bytes of early segments and, for its consumer, the bytes of one
// unfinished message (max_held).
#ifndef VELK_TOOLS_CAPTURE_TCP_REASM_H
#define VELK_TOOLS_CAPTURE_TCP_REASM_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tools/capture/flow.h"
#include "tools/capture/layers.h"

namespace velk_capture {

// One direction of a TCP connection.
struct tcp_stream {
	flow_key key;
	bool have_next = false;
	uint32_t next = 0; // the sequence number of the next byte in order
	uint64_t used = 0; // frame last seen
	struct early {
		uint32_t seq;
		std::vector<uint8_t> bytes;
	};
	std::vector<early> early_segments;
	size_t early_bytes = 0;

	// For the consumer: the bytes of a message not yet whole, and whether
	// it is to look for the next message header (after a gap, or when the
	// capture started inside the connection).
	std::vector<uint8_t> held;
	bool resync = false;
	// The layers of the stream's last segment, for messages read out at
	// the end of the capture.
	std::array<const char *, 8> path{};
	unsigned path_len = 0;
};

// What the reassembly hands on.
class tcp_consumer
{
      public:
	virtual ~tcp_consumer() = default;
	// Bytes in order. SEGMENT_OFFSET is where they sit in the payload of
	// the segment being read, or SIZE_MAX for bytes of a segment held from
	// an earlier frame.
	virtual void bytes(tcp_stream &s, const uint8_t *p, size_t n, size_t segment_offset) = 0;
	// MISSING bytes will never come; the next bytes handed on follow them.
	virtual void gap(tcp_stream &s, uint32_t missing) = 0;
	// The stream ends (FIN, RST, dropped for room, end of the capture).
	virtual void closed(tcp_stream &s) = 0;
};

class tcp_reassembly
{
      public:
	static constexpr size_t max_streams = 1024;
	static constexpr size_t max_early = 64 * 1024;
	static constexpr size_t max_early_segments = 64;
	static constexpr size_t max_held = 3 + 65535;

	explicit tcp_reassembly(tcp_consumer &c) : consumer_(c)
	{
	}

	// segment - the segment SEG of direction K, seen in frame FRAME.
	// Returns the stream, or null when it is not followed (an ACK alone of
	// a stream not seen before) or ended with this segment.
	tcp_stream *segment(const flow_key &k, const tcp_out &seg, uint64_t frame);

	// finish - the end of the capture: every held early segment handed on
	// behind its gap, every stream closed.
	void finish();

	// Directions followed now.
	size_t open() const
	{
		return streams_.size();
	}

      private:
	void deliver(tcp_stream &s, uint32_t seq, const uint8_t *p, size_t n, size_t offset);
	void drain_early(tcp_stream &s);
	void skip_gap(tcp_stream &s);
	void make_room();

	tcp_consumer &consumer_;
	std::unordered_map<flow_key, tcp_stream, flow_hash> streams_;
};

} // namespace velk_capture

#endif
