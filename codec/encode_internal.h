/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: the two steps of every encoder. plan_element
 * measures an element and works out its header; put_element writes it. The
 * encoders plan every element first, check the room once, and only then
 * write, so that an error appends nothing.
 *
 * The plan holds each element's header, so that nothing is looked up or
 * measured twice, and the message encoder writes into one msgb_put instead
 * of a tlv_encode_one per element. Measured against the encoders that
 * measured first and worked the header out again when writing (bench/,
 * BSSMAP set, minimum times, RelWithDebInfo): the message encoder 183 to
 * 128 ns with g++ 12.2, 185 to 139 ns with clang 14.0; tlv_encode_ordered
 * 13% (g++) and 23% (clang) faster; tlv_encode 9% faster with g++, 11%
 * slower with clang. On one message encoded again and again (26 bytes,
 * ASSIGNMENT REQUEST) the old encoders were 3% to 20% faster.
 */
#ifndef VELK_CODEC_ENCODE_INTERNAL_H
#define VELK_CODEC_ENCODE_INTERNAL_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codec/tlv.h"
#include "codec/tlv_internal.h"

namespace velk {

/* One element ready to be written: HLEN header bytes (HEAD, its first byte
 * in the low eight bits), then the LEN value bytes at VAL. For SINGLE_TV the
 * value lives in the header byte and LEN is 0. */
struct enc_el {
	const uint8_t *val;
	uint32_t head;
	uint16_t len;
	uint8_t hlen;
};

/* Does the byte B of a SINGLE_TV element read back as one? Not when the
 * table gives B an entry of its own of another defined kind: the parser
 * reads B as that element (see struct tlv_def). */
inline bool reads_as_single_tv(const tlv_def &def, uint8_t b)
{
	const unsigned k = kind_of(def.entry[b]);
	return k == TLV_TYPE_NONE || k == TLV_TYPE_SINGLE_TV || k > TLV_TYPE_vTvLV_GAN;
}

/*
 * plan_element - the bytes of TAG with a LEN-byte value at VAL in the layout
 * that DEF gives TAG, with *EL filled in to write it; or
 * VELK_TLVP_ERR_UNENCODABLE when the layout cannot carry it (*EL then holds
 * nothing of use). The result is at most 65538 (TL16V with a 65535-byte
 * value). VAL is read only for SINGLE_TV, and not at all when null (a
 * measure without a value: the header byte is then not worked out).
 */
inline int plan_element(enc_el *el, const tlv_def &def, uint8_t tag, size_t len, const uint8_t *val)
{
	const tlv_def_entry &e = def.entry[tag];
	const unsigned k = kind_of(e);
	// The element is stored whole once its header is known.
	const auto plan = [el, val, len](uint32_t head, unsigned hlen, size_t vlen) {
		*el = enc_el{val, head, static_cast<uint16_t>(vlen), static_cast<uint8_t>(hlen)};
		return static_cast<int>(hlen + len);
	};
	// The common kind first, then the rest by a switch.
	if (k == TLV_TYPE_TLV) [[likely]] {
		if (len > 0xff)
			return VELK_TLVP_ERR_UNENCODABLE;
		return plan(tag | static_cast<uint32_t>(len) << 8, 2, len);
	}
	switch (k) {
	case TLV_TYPE_T:
		return len == 0 ? plan(tag, 1, 0) : VELK_TLVP_ERR_UNENCODABLE;
	case TLV_TYPE_TV:
		return len == 1 ? plan(tag, 1, 1) : VELK_TLVP_ERR_UNENCODABLE;
	case TLV_TYPE_FIXED:
		return len == e.fixed_len ? plan(tag, 1, len) : VELK_TLVP_ERR_UNENCODABLE;
	case TLV_TYPE_TL16V:
		if (len > 0xffff)
			return VELK_TLVP_ERR_UNENCODABLE;
		return plan(tag | static_cast<uint32_t>(len >> 8) << 8 |
		                    static_cast<uint32_t>(len & 0xff) << 16,
		            3, len);
	case TLV_TYPE_TvLV:
	case TLV_TYPE_vTvLV_GAN:
		if (len <= 0x7f)
			return plan(
				tag | static_cast<uint32_t>(k == TLV_TYPE_TvLV ? 0x80 | len : len)
						<< 8,
				2, len);
		if (len > 0x7fff)
			return VELK_TLVP_ERR_UNENCODABLE;
		// Two-byte form: bit 7 of the high byte clear for TvLV, set for
		// vTvLV_GAN.
		return plan(
			tag |
				static_cast<uint32_t>((k == TLV_TYPE_TvLV ? 0 : 0x80) | len >> 8)
					<< 8 |
				static_cast<uint32_t>(len & 0xff) << 16,
			3, len);
	case TLV_TYPE_SINGLE_TV: {
		if (tag > 0x0f || len != 1)
			return VELK_TLVP_ERR_UNENCODABLE;
		// The value lives in the header byte; without a value it is
		// only measured.
		const auto b = static_cast<uint8_t>(tag << 4 | (val ? val[0] & 0x0f : 0));
		if (val && !reads_as_single_tv(def, b))
			return VELK_TLVP_ERR_UNENCODABLE;
		plan(b, 1, 0);
		return 1;
	}
	default:
		return VELK_TLVP_ERR_UNENCODABLE;
	}
}

/* Copies the LEN bytes at VAL to OUT. Most values are a few bytes long, for
 * which a call of memcpy costs more than the copy itself: up to 16 bytes
 * they are moved as two words (or three single bytes) that may overlap but
 * stay inside [VAL, VAL + LEN) and [OUT, OUT + LEN), both read before either
 * is written. Measured against memcpy for every value (bench/, minimum
 * times): it saves 13-30% of tlv_encode_ordered and 14-25% of tlv_encode
 * with g++ 12.2 (21% and 15% on the BSSMAP set, 8% of the message encoder),
 * 22% of tlv_encode_ordered on ASSIGNMENT REQUEST with clang 14.0. */
inline void copy_value(uint8_t *out, const uint8_t *val, size_t len)
{
	if (len > 16) {
		std::memcpy(out, val, len);
	} else if (len >= 8) {
		uint64_t a, b;
		std::memcpy(&a, val, 8);
		std::memcpy(&b, val + len - 8, 8);
		std::memcpy(out, &a, 8);
		std::memcpy(out + len - 8, &b, 8);
	} else if (len >= 4) {
		uint32_t a, b;
		std::memcpy(&a, val, 4);
		std::memcpy(&b, val + len - 4, 4);
		std::memcpy(out, &a, 4);
		std::memcpy(out + len - 4, &b, 4);
	} else if (len) {
		const uint8_t a = val[0], b = val[len / 2], c = val[len - 1];
		out[0] = a;
		out[len / 2] = b;
		out[len - 1] = c;
	}
}

/* put_element - write at OUT the element that plan_element (given its value)
 * planned as EL, and return its size. OUT has room for it. */
inline size_t put_element(uint8_t *out, const enc_el &el)
{
	out[0] = static_cast<uint8_t>(el.head);
	if (el.hlen > 1) {
		out[1] = static_cast<uint8_t>(el.head >> 8);
		if (el.hlen > 2)
			out[2] = static_cast<uint8_t>(el.head >> 16);
	}
	copy_value(out + el.hlen, el.val, el.len);
	return static_cast<size_t>(el.hlen) + el.len;
}

/* any_of_eight - is any of the eight slots at S present? The encoders skip
 * eight absent slots with one branch: testing slot by slot, tlv_encode takes
 * 1.7 to 3.2 times as long (bench/, minimum times; 2.6x on the BSSMAP set
 * with g++ 12.2, 2.7x with clang 14.0), and the check of a BSSMAP message
 * for slots its definition does not carry was most of the time of its
 * encode (g++ 12.2 -O2, msg_encode/bssmap: 339 ns a message slot by slot,
 * 191 ns with the eight-slot test). */
inline bool any_of_eight(const tlv_p_entry *s)
{
	const auto v = [s](unsigned k) { return reinterpret_cast<uintptr_t>(s[k].val); };
	return (((v(0) | v(1)) | (v(2) | v(3))) | ((v(4) | v(5)) | (v(6) | v(7)))) != 0;
}

} // namespace velk

#endif /* VELK_CODEC_ENCODE_INTERNAL_H */
