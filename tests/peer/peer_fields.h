// SPDX-License-Identifier: Apache-2.0
//
// The element values in the peer comparison: the fields the library's value
// layer decodes from each element the generator writes, and values that span
// each field's range, for peer_compare.py to set against the fields the peer
// decoder shows.
//
// Output records (beside peer_gen's):
//   fv OFS PATH VALUE   a field of the element at OFS as the library decodes
//                       it: PATH the key ("cells[1].lac" in a list), VALUE a
//                       number, the digits, or the octets in hex
//   fn OFS PATH NAME    the name of a coded value
//   fe OFS TEXT         the element's value does not decode
//   fd TAG NAME         the name of TAG's value description (once per TAG;
//                       for DTAP, TAG is the element identity's name)
//   fi OFS IDENT        DTAP: the identity of the element at OFS
//                       ("MOBILE_IDENTITY"), which its rules are keyed by
#ifndef VELK_TESTS_PEER_FIELDS_H
#define VELK_TESTS_PEER_FIELDS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gsm/values.h"

namespace peer {

// The value description of element TAG of protocol PROTO ("bssmap"), or null.
const velk_value_desc *value_desc(const char *proto, uint8_t tag);

// print_fields - write the fv/fn/fe records of the element TAG at OFS whose
// value is VAL[0 .. LEN), when PROTO's value layer covers it.
void print_fields(const char *proto, uint8_t tag, size_t ofs, const uint8_t *val, size_t len);

// print_value_fields - the same for a value of the description D, the
// element known as KEY (its tag in hex with 0x, or a DTAP identity's name).
void print_value_fields(const velk_value_desc &d, const std::string &key, size_t ofs,
                        const uint8_t *val, size_t len);

// value_variants - values of element TAG that, beside its sample SAMPLE,
// span the range of each of its fields: for each coded value, flag and
// number of the value's top level, the sample with that one field changed
// (every coded value, the ends and powers of two less one for a number)
// wherever the library encodes it and reads it back the same; then the
// hand-written values of the protocol (digit counts, forms). Each is a label
// and the value octets.
struct variant {
	std::string label;
	std::vector<uint8_t> value;
};
std::vector<variant> value_variants(const char *proto, uint8_t tag,
                                    const std::vector<uint8_t> &sample);

// value_variants - the same for a value of the description D, the values
// written by hand given as HAND (each must come back as it was).
std::vector<variant> value_variants(const velk_value_desc &d, const std::vector<uint8_t> &sample,
                                    const std::vector<variant> &hand);

// set_changed_field - from now on, print the field KEY of element TAG with
// MASK xor-ed into its number, as a decoder reading that field wrongly
// would. Parses "TAG.KEY^MASK" (TAG and MASK in hex; for DTAP, TAG is the
// element identity's name, "CAUSE"); false when ARG is not one.
bool set_changed_field(const char *arg);

} // namespace peer

#endif // VELK_TESTS_PEER_FIELDS_H
