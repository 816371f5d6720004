/* SPDX-License-Identifier: Apache-2.0 */
// A capture read by velk-decode: frames in (from pcap_in.h, or from a test
// or fuzz target), records out. Each message the frame decoder finds is
// filtered, decoded and checked as a hex line would be, and printed behind
// the record of where it came from; faults and skipped frames are reported
// and counted.
#ifndef VELK_TOOLS_CAPTURE_CAPTURE_H
#define VELK_TOOLS_CAPTURE_CAPTURE_H

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/capture/frame.h"
#include "tools/decode/decode.h"
#include "tools/decode/stats.h"

namespace velk_capture {

struct capture_options {
	stack_config stacks;
	// --only: the protocols whose messages are shown ("bssmap", "dtap",
	// "rsl", "bssgp"); empty: all.
	std::vector<std::string> only;
	// --type: message types by name (case, '-' and '_' aside) or code
	// (decimal or 0x hex); empty: all.
	std::vector<std::string> types;
	// --imsi, --tmsi: only the messages that carry one of these subscriber
	// identities, in any element's decoded value (IMSI digits; TMSI in
	// hex, 0x optional); empty: all.
	std::vector<std::string> imsis;
	std::vector<std::string> tmsis;
	bool json = false;
	bool full = false;
	bool values = true;      // the fields of element values (off: --raw)
	bool stats_only = false; // print no records, only count
	bool flush_each = false; // hand the output on after each record
};

// check_filters - whether every name of ONLY (--only) and every entry of
// TYPES (--type) names something; on failure *WHAT names the first that does not.
bool check_filters(const std::vector<std::string> &only, const std::vector<std::string> &types,
                   std::string *what);
// check_identities - whether every --imsi is 5 to 15 digits and every
// --tmsi 1 to 8 hex digits; on failure *WHAT names the first that is not.
bool check_identities(const std::vector<std::string> &imsis, const std::vector<std::string> &tmsis,
                      std::string *what);

class capture_run final : private frame_sink
{
      public:
	using sink_fn = std::function<void(std::string_view out, std::string_view err)>;

	// SOURCE names the capture in the output ("stdin" for standard
	// input); ST, when given, counts what is read; SINK receives the
	// output as the session's does.
	capture_run(const capture_options &opt, std::string source, velk_decode::stats *st,
	            sink_fn sink);
	~capture_run() override;

	// frame - one frame of the capture (see frame_decoder::frame).
	void frame(uint32_t linktype, uint64_t number, int64_t sec, uint32_t nsec, const uint8_t *p,
	           size_t caplen, size_t origlen);
	// finish - the end of the capture: what is held for reassembly is read
	// out, and the output handed to the sink.
	void finish();
	// An input fault (the file cannot be read): reported on the error
	// output as "velk-decode: TEXT".
	void input_error(std::string_view text);

	// 0 every message parsed and passed its check, 1 some did not or some
	// frame had a fault, 2 an input error.
	int status() const;
	uint64_t messages() const
	{
		return messages_;
	}

	// What is printed and not yet handed on (without a sink, all of it).
	std::string out;
	std::string err;
	void flush();

      private:
	void message(const record &r) override;
	void fault(const velk_capture::fault &f) override;
	void skipped(uint64_t frame, skip_reason r) override;
	void drain();
	bool identity_matches(const velk_decode::decoded &d) const;

	capture_options opt_;
	std::vector<uint64_t> tmsis_;
	std::string source_;
	velk_decode::stats *stats_;
	sink_fn sink_;
	frame_decoder decoder_;
	const velk_decode::protocol *protos_[4] = {};
	std::array<bool, 4> shown_{};
	std::vector<std::bitset<256>> types_; // per protocol, when --type is given
	velk_decode::decoded dec_;
	std::unique_ptr<tlv_msg> msg_;
	std::string scratch_;
	uint64_t messages_ = 0;
	uint64_t records_ = 0;
	bool failed_ = false;
	bool input_fault_ = false;
};

} // namespace velk_capture

#endif
