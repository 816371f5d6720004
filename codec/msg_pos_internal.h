/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: the positional elements of a message definition
 * (struct tlv_msg_ie): which listings they are, and the one step that reads
 * each of them, shared by the message parse, the message cursor and so the
 * check, which therefore read them alike.
 */
#ifndef VELK_CODEC_MSG_POS_INTERNAL_H
#define VELK_CODEC_MSG_POS_INTERNAL_H

#include <cstddef>
#include <cstdint>

#include "codec/cursor_internal.h"
#include "codec/msg.h"
#include "codec/tlv.h"

namespace velk {

/* Is K one of the positional layouts a listing may give? */
constexpr bool positional_kind(unsigned k)
{
	return k == TLV_TYPE_V || k == TLV_TYPE_V_HI || k == TLV_TYPE_V_LO || k == TLV_TYPE_LV ||
	       k == TLV_TYPE_LV_E;
}

/* Is IE the rest octets: a V of no given length? */
constexpr bool rest_listing(const tlv_msg_ie &ie)
{
	return ie.kind == TLV_TYPE_V && ie.len == 0;
}

/* The number of positional listings that open DEF (the rest octets not
 * among them). */
constexpr unsigned pos_prefix(const tlv_msg_def &def)
{
	unsigned n = 0;
	if (!def.ies)
		return 0;
	while (n < def.ie_count && positional_kind(def.ies[n].kind) && !rest_listing(def.ies[n]))
		n++;
	return n;
}

/* The listing of the rest octets of DEF: its last listing when that is one,
 * else null. */
constexpr const tlv_msg_ie *rest_of(const tlv_msg_def &def)
{
	if (!def.ies || def.ie_count == 0)
		return nullptr;
	const tlv_msg_ie &last = def.ies[def.ie_count - 1];
	return rest_listing(last) ? &last : nullptr;
}

/*
 * pos_step - read positional listing I (below pos_prefix(DEF)) of DEF at
 * offset *AT of the message DATA[0 .. LEN), *AT <= LEN: fills *EL (tag the
 * listing's slot, kind its layout, offset from DATA) and moves *AT behind
 * the element (a V_LO that shares its octet with the V_HI after it leaves
 * *AT on that octet). Returns 1, or VELK_TLVP_ERR_OFS_BEYOND_BUFFER (the
 * message ends before the element) or VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER
 * (its value runs past the end), with *EL the element that broke and *AT
 * unmoved.
 */
inline int pos_step(const tlv_msg_def &def, unsigned i, const uint8_t *data, size_t len, size_t *at,
                    tlv_element *el)
{
	const tlv_msg_ie &ie = def.ies[i];
	const size_t pos = *at;
	const size_t left = len - pos;
	const uint8_t *p = data + pos;
	if (left == 0)
		return cursor_fault(el, VELK_TLVP_ERR_OFS_BEYOND_BUFFER, ie.iei, ie.kind, pos, 0);
	size_t hdr = 0, vlen = 1, size = 1;
	/* The layouts tested one after the other, as velk_tlv_layout does and
	 * for its reason: VELK_TLV_OPAQUE keeps clang from a jump through a
	 * table. */
	unsigned kind = ie.kind;
	if (kind == TLV_TYPE_V) {
		vlen = size = ie.len;
	} else {
		VELK_TLV_OPAQUE(kind);
		if (kind == TLV_TYPE_LV) {
			hdr = 1;
			vlen = p[0];
			size = 1 + vlen;
		} else {
			VELK_TLV_OPAQUE(kind);
			if (kind == TLV_TYPE_V_LO) {
				/* The V_HI behind it takes the other half of the
				 * same octet. */
				if (i + 1 < def.ie_count && def.ies[i + 1].kind == TLV_TYPE_V_HI)
					size = 0;
			} else {
				VELK_TLV_OPAQUE(kind);
				if (kind != TLV_TYPE_V_HI) { /* TLV_TYPE_LV_E */
					if (left < 2)
						return cursor_fault(el,
						                    VELK_TLVP_ERR_OFS_BEYOND_BUFFER,
						                    ie.iei, ie.kind, pos, 0);
					hdr = 2;
					vlen = static_cast<size_t>(p[0]) << 8 | p[1];
					size = 2 + vlen;
				}
			}
		}
	}
	if (!value_fits(left, hdr, vlen))
		return cursor_fault(el, VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER, ie.iei, ie.kind, pos,
		                    0);
	cursor_found(el, ie.iei, ie.kind, pos, hdr, vlen, p + hdr, 0);
	*at = pos + size;
	return 1;
}

} // namespace velk

#endif /* VELK_CODEC_MSG_POS_INTERNAL_H */
