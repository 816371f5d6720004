/* SPDX-License-Identifier: Apache-2.0 */
// Reading a capture file (pcap or pcapng) with libpcap.
#ifndef VELK_TOOLS_CAPTURE_PCAP_IN_H
#define VELK_TOOLS_CAPTURE_PCAP_IN_H

#include <string>

#include "tools/capture/capture.h"

namespace velk_capture {

// read_pcap - every frame of the capture PATH ("-": standard input) into
// RUN, numbered from 1, then RUN.finish(). Returns true when the file was
// read to its end; false with *ERR set when it cannot be opened, its link
// type is not one that is read, or reading broke off (the frames before
// stay read).
bool read_pcap(const std::string &path, capture_run &run, std::string *err);

} // namespace velk_capture

#endif
