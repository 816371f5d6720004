// SPDX-License-Identifier: Apache-2.0
// velk-decode's DTAP row functions.

#include "tools/decode/dtap.h"

#include <cstdio>

#include "gsm/gsm0408.h"
#include "gsm/gsm0408_values.h"
#include "gsm/gsm0808.h"
#include "gsm/gsm0858.h"

namespace velk_decode::dtap {

const char *field(size_t offset)
{
	return offset == 0 ? "protocol discriminator" : "message type";
}

const char *bssap_field(size_t offset)
{
	switch (offset) {
	case 0:
		return "BSSAP discriminator";
	case 1:
		return "DLCI";
	case 2:
		return "BSSAP length";
	case 3:
		return "protocol discriminator";
	default:
		return "message type";
	}
}

const char *ie_name(uint8_t iei)
{
	return gsm0408_ie_name(GSM0408_PD_MM, 0xff, iei);
}

const char *msg_name(uint8_t type)
{
	return gsm0408_msg_name(GSM0408_PD_MM, type);
}

const tlv_def *tlvdef()
{
	return gsm0408_att_tlvdef(GSM0408_PD_MM);
}

uint8_t group_of(const tlv_msg &m, bool framed)
{
	const size_t at = framed ? GSM0408_BSSAP_HDR_LEN : 0;
	return m.data && m.len > at ? m.data[at] & 0x0f : 0;
}

const char *msg_name_of(uint8_t pd, uint8_t type)
{
	return gsm0408_msg_name(pd, type);
}

const char *ie_name_of(uint8_t pd, uint8_t type, uint8_t iei)
{
	return gsm0408_ie_name(pd, type, iei);
}

const velk_value_desc *value_desc_of(uint8_t pd, uint8_t type, uint8_t iei)
{
	return gsm0408_value_desc_in(pd, type, iei);
}

void bssap_note(const uint8_t *data, size_t len, size_t offset, int rc, std::string &out)
{
	if (rc != VELK_TLVP_ERR_BAD_HEADER || offset != 2 || len < GSM0408_BSSAP_HDR_LEN)
		return;
	char buf[96];
	std::snprintf(buf, sizeof(buf), "expected length %zu (the bytes that follow), found %u",
	              len - GSM0408_BSSAP_HDR_LEN, data[2]);
	out += buf;
}

l3_carriage bssmap_holds_l3(uint8_t, uint8_t iei)
{
	// Layer 3 Message Contents: the RR CIPHERING MODE COMPLETE that a
	// CIPHER MODE COMPLETE passes on.
	return iei == GSM0808_IE_LAYER_3_INFORMATION || iei == GSM0808_IE_LAYER_3_MESSAGE_CONTENTS
	               ? l3_carriage::bare
	               : l3_carriage::none;
}

l3_carriage rsl_holds_l3(uint8_t type, uint8_t iei)
{
	// The system information of the BCCH and the SACCH and the immediate
	// assignments of the CCCH open with an L2 pseudo length, as on the air.
	if (iei == GSM0858_IE_FULL_IMMEDIATE_ASSIGN_INFO || iei == GSM0858_IE_FULL_BCCH_INFORMATION)
		return l3_carriage::pseudo_length;
	if (iei != GSM0858_IE_L3_INFORMATION)
		return l3_carriage::none;
	return type == GSM0858_MT_SACCH_FILLING || type == GSM0858_MT_SACCH_INFO_MODIFY
	               ? l3_carriage::pseudo_length
	               : l3_carriage::bare;
}

} // namespace velk_decode::dtap
