// SPDX-License-Identifier: Apache-2.0
// The decoder of velk-decode: one message's bytes to its elements in wire
// order, the result of its check, or where it broke. The formatters
// (format.h) print what this finds.
#ifndef VELK_TOOLS_DECODE_DECODE_H
#define VELK_TOOLS_DECODE_DECODE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "codec/msg.h"
#include "codec/tlv.h"
#include "gsm/values.h"
#include "tools/decode/protocols.h"

namespace velk_decode {

// What a line holds.
enum class input_form {
	message, // a message of the protocol, its type first
	header,  // a message behind the protocol's transport header (--bssap)
	ies,     // a bare run of elements
};

// One element as the cursor read it; VAL points into the decoded bytes.
struct element {
	size_t offset; // of the element's first byte, from the start of the bytes
	uint8_t iei;
	tlv_kind kind;
	uint16_t len;
	const uint8_t *val;
	bool unknown;    // an undefined tag, read in the protocol's unknown_as layout
	bool unexpected; // the check reports it as not carried by the message type
	// The check's other findings on the element: carried more often than
	// the type allows, a value length outside its listing's bounds, ahead
	// of an element the definition lists before it.
	bool repeated = false;
	bool bad_length = false;
	bool misplaced = false;
	// The listing of the message's definition this occurrence fills (a
	// doubled element's second occurrence fills the second listing), or
	// null; its ROLE names it ("serving", "target"), its MIN_LEN and
	// MAX_LEN bound the value.
	const tlv_msg_ie *listing = nullptr;
	// The value's fields: DESC null when they are not decoded (an element
	// the protocol's value layer does not cover, or --raw); else VALUE_RC
	// is 0 with the struct at VALUE_AT of the decoded's value store, or
	// the decoder's error code.
	const velk_value_desc *desc = nullptr;
	int value_rc = 0;
	size_t value_at = 0;
	// The layer-3 message the element carries, decoded in place: its
	// index in the decoded's INNER, or -1.
	int l3 = -1;
};

struct decoded {
	const protocol *proto = nullptr;
	input_form form = input_form::message;
	const uint8_t *data = nullptr;
	size_t len = 0;

	// Messages (not a bare run): the type and where the elements start.
	uint8_t type = 0;
	bool have_type = false;  // false for a bare run and a message cut in its header
	bool type_known = false; // the protocol defines the type under this header
	size_t ies_offset = 0;

	std::vector<element> elements; // wire order, up to the fault if any
	// Header fields coded as element values (BSSGP UNITDATA: TLLI, QoS
	// Profile), with their fields as for an element; empty for others
	std::vector<element> header_fields;

	// The definition of the type, null for a type the protocol does not
	// define under this header.
	const tlv_msg_def *def = nullptr;

	// The parse result: the element count, or an error code with the place
	// of the fault.
	int rc = 0;
	size_t err_offset = 0;
	uint8_t err_tag = 0;
	bool err_in_header = false; // the fault is in a header field, not an element

	// What the protocol says beyond the fault's text of a header fault
	// ("expected length 4 (the bytes that follow), found 5"), or of a type
	// the header does not define (where the type belongs); often empty.
	std::string note;

	// The check of a message that parsed (never of a bare run).
	bool checked = false;
	tlv_msg_report report{};
	// Elements out of the definition's order fail the message (--strict);
	// else they are shown and the message may pass. Set by the caller.
	bool strict = false;

	// The group of a protocol whose names depend on it (the DTAP protocol
	// discriminator), else 0.
	uint8_t group = 0;

	// The layer-3 messages that elements carry, decoded as DTAP (their
	// offsets count from the message's first octet: the element's value,
	// or the octet behind its L2 pseudo length).
	std::vector<decoded> inner;

	// A layer-3 message read behind an L2 pseudo length octet: the octet
	// (-1 for none), and the count it must give, the octets of the
	// message but for its rest octets (-1 where nothing tells: a message
	// that did not parse, or of a type without a definition).
	int l2_octet = -1;
	int l2_expected = -1;
	// The count the octet gives (bits 8..3).
	int l2_length() const
	{
		return l2_octet >> 2;
	}
	// No such octet, or one whose bits 2..1 are 01 and whose count is the
	// one expected.
	bool l2_ok() const
	{
		return l2_octet < 0 ||
		       ((l2_octet & 3) == 1 && (l2_expected < 0 || l2_length() == l2_expected));
	}

	// Elements whose value did not decode.
	unsigned value_faults = 0;
	// The decoded value structs, one behind the other.
	std::vector<std::max_align_t> value_store;

	// The decoded value struct of E (E.DESC set and E.VALUE_RC 0).
	const void *value(const element &e) const
	{
		return value_store.data() + e.value_at;
	}

	// Parsed, every covered value decoded and, for a message, passed its
	// check (with STRICT, in the definition's order too).
	bool ok() const;
	// Passed its check but for elements out of the definition's order.
	bool only_misplaced() const
	{
		return checked && report.result == TLV_MSG_VALID && report.misplaced_count;
	}
	// The name of the element or header field at the fault.
	const char *err_name() const;
	// The element that starts at OFFSET, or null.
	const element *element_at(size_t offset) const;
	// The name of the element filed under IEI in this message.
	const char *ie_name(uint8_t iei) const;
	// The name of the message type, "unknown message" for a type the
	// protocol does not define under this header.
	const char *type_name() const;
};

// The entries a report list holds for COUNT elements found: the report
// counts every one, but keeps at most TLV_MSG_REPORT_MAX of them.
constexpr unsigned listed(unsigned count)
{
	return count < TLV_MSG_REPORT_MAX ? count : TLV_MSG_REPORT_MAX;
}

// decode - read DATA[0 .. LEN) as FORM of protocol P into OUT, reusing its
// storage. P must have a header form when FORM is input_form::header. M is
// scratch space (a parsed message is large; the caller keeps one). The
// elements in OUT point into DATA. With VALUES, the value of every element
// the protocol's value layer covers is decoded too.
void decode(const protocol &p, input_form form, const uint8_t *data, size_t len, decoded &out,
            tlv_msg &m, bool values = true);

} // namespace velk_decode

#endif
