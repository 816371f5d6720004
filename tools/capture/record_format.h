/* SPDX-License-Identifier: Apache-2.0 */
// The part of a capture record that says where a message came from: the
// frame, its time, the addresses, the layer path and the fields of the
// layers (M3UA/MTP3, SCCP, IPA, NS, LAPD), for the listing and for JSON.
#ifndef VELK_TOOLS_CAPTURE_RECORD_FORMAT_H
#define VELK_TOOLS_CAPTURE_RECORD_FORMAT_H

#include <string>

#include "tools/capture/frame.h"

namespace velk_capture {

// The time of R as "2026-12-25 09:24:26.123456" (UTC); ISO: with a 'T'
// and a 'Z'.
std::string record_time(const record &r, bool iso);
// The source and destination ("10.0.0.1:2905", "[2001:db8::1]:2905",
// "10.0.0.1" without ports, "pc 1" for a point code), or "" when the
// record has none.
std::string record_src(const record &r);
std::string record_dst(const record &r);
// The layer path, "eth/ip/sctp/m3ua/sccp/bssap".
std::string record_path(const record &r);

// record_human - append the record's lines for the listing:
//   frame 3, 2026-12-25 09:24:26.123456, 10.0.0.1:2905 > 10.0.0.2:2905, eth/ip/...
//     SCTP stream 1, PPID 3; OPC 1 > DPC 2, SI 3, NI 2, MP 0, SLS 5; SCCP DT1, ...
void record_human(const record &r, std::string &out);

// record_json_keys - append the record's JSON members (no braces), each
// followed by a comma: frame, time, src, dst, stack, frame_offset, sctp,
// mtp3, sccp, ipa_stream, bvci, lapd.
void record_json_keys(const record &r, std::string &out);

} // namespace velk_capture

#endif
