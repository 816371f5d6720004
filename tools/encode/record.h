// SPDX-License-Identifier: Apache-2.0
// velk-encode's parts shared by the writers of every protocol: faults,
// hex keys, and an element of a record read into its tag and value octets.
#ifndef VELK_TOOLS_ENCODE_RECORD_H
#define VELK_TOOLS_ENCODE_RECORD_H

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "codec/msg.h"
#include "core/msgb.h"
#include "gsm/values.h"
#include "tools/decode/protocols.h"
#include "tools/encode/encode.h"

namespace velk_encode::detail {

// A message buffer, freed with its owner.
struct msgb_owner {
	msgb *mb;
	~msgb_owner()
	{
		msgb_free(mb);
	}
};

// Sets OUT to the octets of MB.
inline void take(msgb *mb, std::vector<uint8_t> &out)
{
	out.assign(msgb_data(mb), msgb_data(mb) + msgb_length(mb));
}

// Sets *F and returns false.
bool fail(fault *f, std::string key, std::string why, bool input = false);

// "0x2b".
std::string hex2(unsigned v);

// The string under KEY of J as hex octets in OUT; a fault under PATH + KEY
// when it is missing or not hex (OUT then undefined).
bool hex_key(const nlohmann::json &j, const char *key, const std::string &path,
             std::vector<uint8_t> &out, fault *f);

// An element of a record: its tag and value octets, and whether the value
// was written from its fields.
struct item {
	uint8_t iei = 0;
	std::vector<uint8_t> value;
	bool from_fields = false;
};

// How an element's value is found: the value description of the element
// filed under IEI (null: none), its name, and whether it carries a
// layer-3 message and how (null: none does).
struct element_rules {
	const velk_value_desc *(*desc)(const void *ctx, uint8_t iei);
	const char *(*name)(const void *ctx, uint8_t iei);
	velk_decode::l3_carriage (*l3)(const void *ctx, uint8_t iei);
	const void *ctx;
};

// read_element - element J, number I of the record's "elements", into
// OUT: its "iei", then its value from its "l3" object (a message that
// decoded, for an element that carries one), else from "fields" (not
// null), else from the hex "value". Faults are keyed "elements[I]...".
bool read_element(const nlohmann::json &j, size_t i, const element_rules &rules, item &out,
                  fault *f);

// file_and_check - files ITEMS into the zeroed message M, whose TYPE and
// DEF are set (the first occurrence of a tag in its slot, later ones as
// repeats), and checks it: every mandatory element, nothing its type does
// not carry. M points into ITEMS. Returns true, or false with *F set.
bool file_and_check(tlv_msg &m, const std::vector<item> &items, const element_rules &rules,
                    fault *f);

// encode_dtap - the DTAP record J ("form" "message", or "bssap" behind its
// BSSAP header) into OUT (replaced), with *REST (when not null) the octets
// of its rest octets. Returns true, or false with *F set.
bool encode_dtap(const nlohmann::json &j, bool bssap, std::vector<uint8_t> &out, size_t *rest,
                 fault *f);

} // namespace velk_encode::detail

#endif
