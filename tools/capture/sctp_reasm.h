/* SPDX-License-Identifier: Apache-2.0 */
// Reassembly of fragmented SCTP user messages, per association direction
// and stream: a message starts with a B fragment and ends with an E
// fragment whose TSNs follow each other. Memory is bounded: at most
// max_open messages are in reassembly (the one touched least recently
// goes when a new one starts), each of at most max_bytes.
#ifndef VELK_TOOLS_CAPTURE_SCTP_REASM_H
#define VELK_TOOLS_CAPTURE_SCTP_REASM_H

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tools/capture/flow.h"
#include "tools/capture/layers.h"

namespace velk_capture {

class sctp_reassembly
{
      public:
	static constexpr size_t max_open = 1024;
	static constexpr size_t max_bytes = 64 * 1024 + 16;

	enum class result {
		complete, // the message is whole: *DATA, *LEN point at it
		pending,  // the fragment was kept; more are to come
		lost,     // the fragment could not be used (one before it is
			  // missing, or the message grew too long) and was dropped
	};

	// add - one DATA chunk D of flow K seen in frame FRAME. An unfragmented
	// chunk is complete at once, pointing into D. A completed fragmented
	// message stays valid until the next call.
	result add(const flow_key &k, const sctp_data &d, uint64_t frame, const uint8_t **data,
	           size_t *len);

	// Messages dropped unfinished (a fragment missing, too long, or the
	// oldest dropped to make room), counted from the start.
	uint64_t dropped() const
	{
		return dropped_;
	}

	// Messages in reassembly now.
	size_t open() const
	{
		return open_.size();
	}

      private:
	struct entry {
		uint32_t next_tsn;
		uint64_t used; // frame last touched
		std::vector<uint8_t> bytes;
	};
	void make_room();

	std::unordered_map<flow_key, entry, flow_hash> open_;
	std::vector<uint8_t> done_;
	uint64_t dropped_ = 0;
};

} // namespace velk_capture

#endif
