// SPDX-License-Identifier: Apache-2.0
// The fields of an element value, shown and read through the library's value
// descriptions (gsm/values.h) alone: whatever element a protocol's value
// layer covers appears in velk-decode's listing and JSON, and is read back by
// velk-encode, without code of its own here.
//
// JSON form of a value struct (the "fields" object of an element):
//   UINT, HEX        a JSON number (the listing shows a HEX field of up to
//                    16 bits in decimal and hex, a longer one in hex)
//   ENUM             the number under its key, and its name under KEY_name
//                    ("cause": 9, "cause_name": "Call control")
//   BOOL             true or false
//   DIGITS           a string of the digits ("26201")
//   BYTES            a string of hex digits, two per octet ("0a1b")
//   IPADDR           the address as text ("192.0.2.1", "2001:db8::1")
//   STRUCT           an object of the nested struct's fields
//   LIST             an array of such objects, one per entry
// A field that does not apply to this value (one discriminator's form only)
// is left out.
#ifndef VELK_TOOLS_DECODE_FIELDS_H
#define VELK_TOOLS_DECODE_FIELDS_H

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gsm/values.h"

namespace velk_decode {

// Room for one value struct of any size, suitably aligned.
class value_buffer
{
      public:
	// A zeroed struct of SIZE octets; valid until the next call.
	void *zeroed(size_t size);

      private:
	std::vector<std::max_align_t> store_;
};

// decode_value - decode VAL[0 .. LEN) with the decoder of D into BUF.
// Returns 0 with the struct in *OUT, or the decoder's error code.
int decode_value(const velk_value_desc &d, const uint8_t *val, size_t len, value_buffer &buf,
                 const void **out);

// fields_human - append the fields of the struct S of D to OUT, one
// "key: value" line per field, each indented by INDENT spaces; nested
// structs and list entries are indented further.
void fields_human(const velk_value_desc &d, const void *s, size_t indent, std::string &out);

// fields_json - the fields of the struct S of D as a JSON object (see the
// top of this file).
nlohmann::ordered_json fields_json(const velk_value_desc &d, const void *s);

// A fault in a JSON fields object: the key path at fault ("cells[1].lac",
// relative to the object read) and what is wrong with it.
struct field_fault {
	std::string key;
	std::string why;
};

// fields_read - fill the zeroed struct S of D from the JSON object J, as
// fields_json writes it. Every field that applies must be given; a key that
// is no field, or a field that does not apply, is a fault; an enum may be
// given by its name alone, and a name given beside a number must be the
// number's. Returns true, or false with *FAULT set (S then holds what was
// read up to the fault).
bool fields_read(const velk_value_desc &d, const nlohmann::json &j, void *s, field_fault *fault);

} // namespace velk_decode

#endif
