/* SPDX-License-Identifier: Apache-2.0 */
// The command-line options of velk-decode for captures, filters and the
// summary, and the run of a capture file; kept here so that the program's
// main adds them with one call.
#ifndef VELK_TOOLS_CAPTURE_CLI_H
#define VELK_TOOLS_CAPTURE_CLI_H

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/capture/capture.h"
#include "tools/decode/stats.h"

namespace velk_capture {

struct capture_cli {
	std::string read;               // -r FILE; empty: no capture
	std::vector<std::string> only;  // --only
	std::vector<std::string> types; // --type
	std::vector<std::string> imsis; // --imsi
	std::vector<std::string> tmsis; // --tmsi
	bool stats = false;             // --stats
	bool line_buffered = false;     // --line-buffered
	stack_config stacks;            // --m3ua-ppid ... --ns-port
};

// Whether velk-decode reads capture files (built with libpcap).
bool have_pcap();

// add_capture_options - -r, the stack options, --only, --type, --stats and
// --line-buffered, their values going into C.
void add_capture_options(CLI::App &app, capture_cli &c);

// run_capture - read the capture C.read with OPT (json, full) into ST
// (when --stats), output through SINK. Returns the exit status.
int run_capture(const capture_cli &c, bool json, bool full, bool values, velk_decode::stats *st,
                const capture_run::sink_fn &sink);

} // namespace velk_capture

#endif
