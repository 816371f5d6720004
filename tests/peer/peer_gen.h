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

// Where the peer decoder differs from a message definition, for one
// message type (TYPE -1: every type) and element:
//   LEAVE_OUT      the element is left out of the messages
//   WHOLE_MESSAGE  the message type is not built at all (TAG 0)
//   REQUIRED       the element is carried although it is optional
//   ALONE          the element is carried with the mandatory elements only
//                  (the peer decodes nothing after it)
//   PEER_ONLY      the peer takes the element in this message type although
//                  the standard's table (and so the definition) does not
//                  list it
//   UNCHECKED      the peer reads whatever element stands in the place of
//                  this one without looking at its tag: no probe goes
//                  before it
// WHY says how the peer differs; it is written into the output for the
// record.
struct peer_difference {
	int type;
	uint8_t tag;
	enum { LEAVE_OUT, WHOLE_MESSAGE, REQUIRED, ALONE, PEER_ONLY, UNCHECKED } what;
	const char *why;
};

// A fault of the peer decoder inside the element TAG, accepted because it
// bears on the element's contents only: an expert message starting with
// TEXT (it finds the element's bounds but does not decode what is in them),
// or (NO_SIZE) an element shown with a size of 0, whose bounds are then
// taken from where the peer finds the next element.
struct peer_allowance {
	uint8_t tag;
	enum { EXPERT, NO_SIZE } what;
	const char *text;
	const char *why;
};

// The name the peer decoder gives message type TYPE where it is not the
// definition's (names are compared by their letters and digits, case
// aside), so that a wrong type code in a definition shows.
struct peer_name {
	uint8_t type;
	const char *name;
};

// A protocol as the generator sees it: the library's functions for it and
// what the generator knows of the peer's view of it.
struct protocol {
	const char *name;
	const struct tlv_def *(*table)(void);
	const struct tlv_msg_def *(*msg_def)(uint8_t type);
	// the library's whole-message parse
	int (*parse)(struct tlv_msg *m, const uint8_t *buf, size_t len);
	// the bytes a message starts with, up to its first element
	std::vector<uint8_t> (*header)(const struct tlv_msg_def *md);
	std::span<const value_sample> samples;
	std::span<const peer_difference> differences;
	std::span<const peer_allowance> allowances;
	std::span<const peer_name> peer_names;
	// lengths above 255 tried for every stretched element of a two-octet
	// length layout whose contents take any length up to 255
	std::span<const unsigned> long_lens;
};

extern const protocol bssmap;
extern const protocol rsl;
extern const protocol bssgp;

// dtap_generate - the DTAP messages (dtap.cpp), each element of each table
// read as ROW (TAG=KIND) says when ROW is not null. Returns the exit status.
int dtap_generate(const char *row);

} // namespace peer

#endif // VELK_TESTS_PEER_GEN_H
