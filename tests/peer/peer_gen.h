// SPDX-License-Identifier: Apache-2.0
//
// What the message generator of the peer comparison knows of one protocol:
// how its messages start, which message types it builds, a well-formed value
// for each element the messages carry, and the points where the peer decoder
// is known to differ from the standard (each one listed with its case, so
// nothing else can hide behind it).
//
// Layouts (TV, TLV, FIXED sizes ...) are never given here: they come from the
// library's own definition table, so a wrong row shows as a mismatch.
#ifndef VELK_TESTS_PEER_GEN_H
#define VELK_TESTS_PEER_GEN_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "codec/msg.h"
#include "codec/tlv.h"

namespace peer {

// A well-formed value of an element: HEX as the messages normally carry it;
// for an element whose value may be stretched, FILL (0-255) is the byte that
// makes up a value of each of the lengths in LENS (space separated), every
// one of which the peer decodes without complaint. FILL -1: the element is
// only carried with HEX.
struct value_sample {
	uint8_t tag;
	const char *hex;
	int fill;
	const char *lens;
};

// An element of a message type left out of the messages (TAG 0 with WHOLE
// set: the message type is not built at all), or carried although the
// definition has it optional (REQUIRED), because the peer decoder differs
// there. WHY says how; it is written into the output for the record.
struct peer_difference {
	int type; // message type, -1 for every type
	uint8_t tag;
	enum { LEAVE_OUT, WHOLE_MESSAGE, REQUIRED } what;
	const char *why;
};

// An expert message of the peer decoder accepted inside the element TAG
// (it decodes the element's bounds right but not its contents).
struct peer_allowance {
	uint8_t tag;
	const char *text; // the start of the expert message
	const char *why;
};

struct protocol {
	const char *name;
	const struct tlv_def *def;
	// the message types built, each with its definition
	std::vector<const struct tlv_msg_def *> msgs;
	// the bytes a message starts with, up to its first element
	std::vector<uint8_t> (*header)(const struct tlv_msg_def *md);
	// the library's reading of a whole message: where its element run
	// starts (non-negative) or an error code
	long (*element_run)(const uint8_t *buf, size_t len);
	std::span<const value_sample> samples;
	std::span<const peer_difference> differences;
	std::span<const peer_allowance> allowances;
	// lengths above 255 tried for every stretched element of a two-octet
	// length layout
	std::span<const unsigned> long_lens;
};

const protocol &bssmap();

} // namespace peer

#endif // VELK_TESTS_PEER_GEN_H
