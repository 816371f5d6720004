// SPDX-License-Identifier: Apache-2.0
// velk-decode's DTAP: the functions of its protocol row (protocols.cpp),
// the BSSAP routing of discriminator 0x01 to it, and which elements of the
// other protocols carry a layer-3 message.
#ifndef VELK_TOOLS_DECODE_DTAP_H
#define VELK_TOOLS_DECODE_DTAP_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "codec/msg.h"
#include "codec/tlv.h"
#include "gsm/values.h"
#include "tools/decode/protocols.h"

namespace velk_decode::dtap {

const char *field(size_t offset);                // a bare message's header fields
const char *bssap_field(size_t offset);          // behind the BSSAP header
const char *ie_name(uint8_t iei);                // by tag alone: the MM table's names
const char *msg_name(uint8_t type);              // by type alone: MM
const tlv_def *tlvdef();                         // for --ies: the MM table
uint8_t group_of(const tlv_msg &m, bool framed); // the protocol discriminator
const char *msg_name_of(uint8_t pd, uint8_t type);
const char *ie_name_of(uint8_t pd, uint8_t type, uint8_t iei);
const velk_value_desc *value_desc_of(uint8_t pd, uint8_t type, uint8_t iei);
void bssap_note(const uint8_t *data, size_t len, size_t offset, int rc, std::string &out);

// The elements that carry a layer-3 message: BSSMAP Layer 3 Information
// and Layer 3 Message Contents, RSL L3 Information (behind an L2 pseudo length in SACCH FILLING and
// SACCH INFO MODIFY), Full Immediate Assign Info and Full BCCH Information (behind one too).
l3_carriage bssmap_holds_l3(uint8_t type, uint8_t iei);
l3_carriage rsl_holds_l3(uint8_t type, uint8_t iei);

} // namespace velk_decode::dtap

#endif
