// SPDX-License-Identifier: Apache-2.0
// The wire-order cursor: tlv_cursor_init_call and tlv_next_call (the calls
// behind the inline tlv_cursor_init and tlv_next of codec/tlv.h),
// tlv_kind_name.

#include <cstdint>

#include "codec/cursor_internal.h"
#include "codec/tlv.h"
#include "codec/tlv_internal.h"

int velk::cursor_lead(tlv_cursor *cur, tlv_element *el)
{
	return velk_tlv_step(cur, el, 1, 0);
}

// The calls behind the inline functions of the header, for callers that
// cannot take those: the set-up is the inline one itself.
extern "C" int tlv_cursor_init_call(struct tlv_cursor *cur, const struct tlv_def *def,
                                    const uint8_t *buf, size_t buf_len, uint8_t lead_lv_tag,
                                    uint8_t lead_lv_tag2)
{
	return tlv_cursor_init(cur, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
}

// The whole step: what the inline tlv_next hands over, and every step for a
// caller without it. Changes only the cursor's POS and LEAD_POS, which the
// inline tlv_next relies on.
extern "C" int tlv_next_call(struct tlv_cursor *cur, struct tlv_element *el)
{
	if (!cur || !el)
		return VELK_TLVP_ERR_INVALID_ARG;
	// A cursor that failed tlv_cursor_init has an empty run and no table.
	if (!cur->def)
		return 0;
	return velk::cursor_step<true>(cur, el);
}

extern "C" const char *tlv_kind_name(enum tlv_kind kind)
{
	switch (velk::kind_of_value(kind)) {
	case TLV_TYPE_NONE:
		return "NONE";
	case TLV_TYPE_FIXED:
		return "FIXED";
	case TLV_TYPE_T:
		return "T";
	case TLV_TYPE_TV:
		return "TV";
	case TLV_TYPE_TLV:
		return "TLV";
	case TLV_TYPE_TL16V:
		return "TL16V";
	case TLV_TYPE_TvLV:
		return "TvLV";
	case TLV_TYPE_SINGLE_TV:
		return "SINGLE_TV";
	case TLV_TYPE_vTvLV_GAN:
		return "vTvLV_GAN";
	case TLV_TYPE_LV:
		return "LV";
	case TLV_TYPE_V:
		return "V";
	case TLV_TYPE_V_HI:
		return "V_HI";
	case TLV_TYPE_V_LO:
		return "V_LO";
	case TLV_TYPE_LV_E:
		return "LV_E";
	default:
		return "?";
	}
}
