// SPDX-License-Identifier: Apache-2.0
// The protocols velk-decode reads: one row per protocol, each naming the
// library functions and tables of that protocol, so that a protocol is added
// by adding its row.
#ifndef VELK_TOOLS_DECODE_PROTOCOLS_H
#define VELK_TOOLS_DECODE_PROTOCOLS_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "codec/msg.h"
#include "codec/tlv.h"
#include "gsm/values.h"

namespace velk_decode {

// Parses a whole message (header, then elements) into *M and, when the parse
// succeeds, checks it into *REP, as the protocol's *_parse_check functions
// of gsm/ do.
using parse_fn = int (*)(tlv_msg *m, const uint8_t *buf, size_t len, tlv_msg_report *rep);

// Names the header field at OFFSET of a message that failed before its
// elements ("message type", "BSSAP length").
using field_name_fn = const char *(*)(size_t offset);

// Appends to OUT what the header of DATA[0 .. LEN) says at OFFSET, where the
// parse found fault RC, beyond the fault's text ("expected length 4 (the
// bytes that follow), found 5"); appends nothing when there is nothing to
// add.
using header_note_fn = void (*)(const uint8_t *data, size_t len, size_t offset, int rc,
                                std::string &out);

// For a message of type TYPE that the protocol does not define under its
// header DATA[0 .. LEN) (the bytes before the elements, type included):
// appends to OUT where the type is defined, or nothing when it is defined
// nowhere.
using type_note_fn = void (*)(const uint8_t *data, size_t len, uint8_t type, std::string &out);

// How an element carries a layer-3 message: not at all, the message alone,
// or behind an L2 pseudo length octet (the immediate assignments of the
// CCCH, the system information of the SACCH).
enum class l3_carriage { none, bare, pseudo_length };

// A transport header a message may be read with, chosen with --OPTION.
struct protocol;

struct header_form {
	const char *option; // "bssap": the command-line flag --bssap
	const char *help;   // one line for --help
	parse_fn parse;     // reads the header, then the message
	field_name_fn field_name;
	header_note_fn header_note; // null: nothing to add
	// Another protocol that travels behind the same header, by what the
	// header's bytes say (BSSAP: DTAP beside BSSMAP), or null for this
	// one.
	const protocol *(*route)(const uint8_t *data, size_t len) = nullptr;
};

// A field of a message header coded as an element's value (the TLLI and QoS
// Profile of a BSSGP UNITDATA PDU): OFFSET and LEN in the message, IEI the
// element whose value description reads it.
struct header_value {
	size_t offset;
	size_t len;
	uint8_t iei;
};

struct protocol {
	const char *name;  // for --proto
	const char *title; // for --help
	parse_fn parse;    // a message that starts with its own header
	field_name_fn field_name;
	const header_form *header; // null when the protocol has none
	const char *(*ie_name)(uint8_t iei);
	const char *(*msg_name)(uint8_t type);
	const tlv_def *(*tlvdef)(void);
	// How a bare run (--ies) reads an undefined tag: TLV_TYPE_NONE stops
	// with an error; a protocol whose every element carries a length
	// (BSSGP: TvLV) may read it in that layout instead. A message is read
	// as its parse function read it (tlv_msg.unknown_as).
	tlv_kind unknown_as;
	header_note_fn header_note; // null: nothing to add
	type_note_fn type_note;     // null: a type is defined for every header
	// The value description of an element (gsm/values.h), null for one
	// the protocol's value layer does not cover; null when it has none.
	const velk_value_desc *(*value_desc)(uint8_t iei);
	// A protocol whose element names and values depend on the message
	// (DTAP: an IEI is per message): the group of a parsed message (its
	// protocol discriminator; FRAMED: read behind its header form), and the message's name, an element's name
	// and value description by group, type and tag; null for a protocol
	// whose tags name the same element everywhere.
	uint8_t (*group_of)(const tlv_msg &m, bool framed) = nullptr;
	const char *(*msg_name_of)(uint8_t group, uint8_t type) = nullptr;
	const char *(*ie_name_of)(uint8_t group, uint8_t type, uint8_t iei) = nullptr;
	const velk_value_desc *(*value_desc_of)(uint8_t group, uint8_t type, uint8_t iei) = nullptr;
	// How element IEI of message TYPE carries a layer-3 message, decoded
	// in place as DTAP. Null: none does.
	l3_carriage (*holds_l3)(uint8_t type, uint8_t iei) = nullptr;
	// The header fields of a message of TYPE that are coded as element
	// values (none: an empty span); null when no header has any.
	std::span<const header_value> (*header_values)(uint8_t type) = nullptr;
};

// The DTAP protocol, which the others' Layer 3 Information elements carry.
const protocol &dtap_protocol();

// Every protocol, the default first.
std::span<const protocol> protocols();

// The protocol called NAME, or null.
const protocol *find_protocol(std::string_view name);

} // namespace velk_decode

#endif
