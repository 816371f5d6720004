// SPDX-License-Identifier: Apache-2.0
// The summary of a run (--stats): messages per protocol and type, per check
// result and per error, and for a capture the frames read, skipped by
// reason, and the faults of the layers.
#ifndef VELK_TOOLS_DECODE_STATS_H
#define VELK_TOOLS_DECODE_STATS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/decode/decode.h"

namespace velk_decode {

class stats
{
      public:
	stats();

	// One decoded message.
	void add(const decoded &d);
	// A message left out by a filter.
	void filtered()
	{
		filtered_++;
	}
	// A frame read; a frame that held nothing of ours, for REASON; a fault
	// of LAYER (WHY in words).
	void frame()
	{
		frames_++;
	}
	void skipped(const char *reason)
	{
		skipped_[reason]++;
	}
	void fault(const std::string &what)
	{
		faults_[what]++;
	}

	uint64_t messages() const
	{
		return messages_;
	}

	// format_human - the summary as tables; format_json - as one JSON
	// object and a '\n'. CAPTURE: the frame counts are shown.
	void format_human(bool capture, std::string &out) const;
	void format_json(bool capture, std::string &out) const;

      private:
	struct per_proto {
		std::array<uint64_t, 256> types{};
		uint64_t no_type = 0; // cut before the type octet
		uint64_t total = 0;
	};
	std::vector<per_proto> protos_;    // as protocols() orders them
	std::array<uint64_t, 5> checks_{}; // TLV_MSG_* results, then "not parsed"
	std::map<int, uint64_t> errors_;   // by error code
	std::map<std::string, uint64_t> skipped_;
	std::map<std::string, uint64_t> faults_;
	uint64_t messages_ = 0;
	uint64_t filtered_ = 0;
	uint64_t frames_ = 0;
};

} // namespace velk_decode

#endif
