/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: the two steps of an encoder. plan_element
 * measures an element and works out its header; put_element writes it. The
 * message encoder plans every element first, checks the room once, and only
 * then writes, so that an error appends nothing; tlv_encode_one does the
 * same for its one element. (tlv_encode and tlv_encode_ordered write the
 * common kinds in one step of their own, encode.cpp.)
 *
 * The plan holds each element's header, so that nothing is looked up or
 * measured twice, and the message encoder writes into one msgb_put instead
 * of a tlv_encode_one per element (bench/README.md: msg_encode).
 */
#ifndef VELK_CODEC_ENCODE_INTERNAL_H
#define VELK_CODEC_ENCODE_INTERNAL_H

#include <atomic>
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
	// The common kinds first, each tested on its own: the compilers make a
	// jump table of a switch over them, which guesses worse on varied
	// messages; the rare ones by a switch.
	if (k == TLV_TYPE_TLV) [[likely]] {
		if (len > 0xff)
			return VELK_TLVP_ERR_UNENCODABLE;
		return plan(tag | static_cast<uint32_t>(len) << 8, 2, len);
	}
	if (k == TLV_TYPE_TV)
		return len == 1 ? plan(tag, 1, 1) : VELK_TLVP_ERR_UNENCODABLE;
	if (k == TLV_TYPE_FIXED)
		return len == e.fixed_len ? plan(tag, 1, len) : VELK_TLVP_ERR_UNENCODABLE;
	if (k == TLV_TYPE_T)
		return len == 0 ? plan(tag, 1, 0) : VELK_TLVP_ERR_UNENCODABLE;
	switch (k) {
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
 * which a call of memcpy costs more than the copy itself: up to 32 bytes
 * they are moved as two pieces (or three single bytes) that may overlap but
 * stay inside [VAL, VAL + LEN) and [OUT, OUT + LEN), both read before either
 * is written (bench/README.md: tlv_encode, tlv_encode_ordered). */
inline void copy_value(uint8_t *out, const uint8_t *val, size_t len)
{
	if (len > 32) {
		std::memcpy(out, val, len);
	} else if (len > 16) {
		unsigned char a[16], b[16];
		std::memcpy(a, val, 16);
		std::memcpy(b, val + len - 16, 16);
		std::memcpy(out, a, 16);
		std::memcpy(out + len - 16, b, 16);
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

/* any_of_eight - is any of the eight slots at S present? Most slots are
 * absent, so the plain scan skips eight with one branch. */
inline bool any_of_eight(const tlv_p_entry *s)
{
	const auto v = [s](unsigned k) { return reinterpret_cast<uintptr_t>(s[k].val); };
	return (((v(0) | v(1)) | (v(2) | v(3))) | ((v(4) | v(5)) | (v(6) | v(7)))) != 0;
}

/*
 * The present slots of a decoded table as 256 bits (bit t of BITS[t / 64]
 * set when slot t is present), found at the widest loads the CPU has: the
 * scan is most of the time of a tlv_encode (bench/README.md: tlv_encode,
 * floor_encode). scan_pick gives the one for this CPU, asked once at load
 * (encode.cpp).
 */
using scan_fn = void (*)(const tlv_p_entry *s, uint64_t *bits);

inline void scan_plain(const tlv_p_entry *s, uint64_t *bits)
{
	for (unsigned w = 0; w < 4; w++) {
		uint64_t b = 0;
		for (unsigned g = 0; g < 64; g += 8) {
			const tlv_p_entry *e = s + 64 * w + g;
			if (!any_of_eight(e))
				continue;
			for (unsigned k = 0; k < 8; k++)
				b |= uint64_t{e[k].val != nullptr} << (g + k);
		}
		bits[w] = b;
	}
}

#if VELK_CLEAR_X86
static_assert(sizeof(tlv_p_entry) == 16 && offsetof(tlv_p_entry, val) == 8,
              "a slot is a length and a pointer in 16 bytes");

/* Four slots a step: the value pointers of two 32-byte loads side by side,
 * compared with zero. */
[[gnu::target("avx2")]] inline void scan_avx2(const tlv_p_entry *s, uint64_t *bits)
{
	const char *q = reinterpret_cast<const char *>(s);
	const __m256i zero = _mm256_setzero_si256();
	for (unsigned w = 0; w < 4; w++) {
		uint64_t b = 0;
		for (unsigned g = 0; g < 64; g += 4) {
			const char *at = q + 16 * (64 * w + g);
			const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
			const __m256i y =
				_mm256_loadu_si256(reinterpret_cast<const __m256i *>(at + 32));
			// The value lanes, slots g+0, g+2, g+1, g+3, put in order.
			const __m256i v =
				_mm256_permute4x64_epi64(_mm256_unpackhi_epi64(x, y), 0xd8);
			const unsigned none = static_cast<unsigned>(_mm256_movemask_pd(
				_mm256_castsi256_pd(_mm256_cmpeq_epi64(v, zero))));
			b |= uint64_t{~none & 0xfu} << g;
		}
		bits[w] = b;
	}
	_mm256_zeroupper();
}

/* Eight slots a step: the value pointers of two 64-byte loads gathered in
 * one register and tested. */
[[gnu::target("avx512f")]] inline void scan_avx512(const tlv_p_entry *s, uint64_t *bits)
{
	const char *q = reinterpret_cast<const char *>(s);
	const __m512i odd = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
	for (unsigned w = 0; w < 4; w++) {
		uint64_t b = 0;
		for (unsigned g = 0; g < 64; g += 8) {
			const char *at = q + 16 * (64 * w + g);
			const __m512i x = _mm512_loadu_si512(at);
			const __m512i y = _mm512_loadu_si512(at + 64);
			const __m512i v = _mm512_permutex2var_epi64(x, odd, y);
			b |= uint64_t{_mm512_test_epi64_mask(v, v)} << g;
		}
		bits[w] = b;
	}
	_mm256_zeroupper();
}
#endif

/* scan_pick - the scan for the CPU the code runs on: as clear_pick. */
inline scan_fn scan_pick()
{
#if VELK_CLEAR_X86
	__builtin_cpu_init();
	if (__builtin_cpu_supports("avx512f"))
		return scan_avx512;
	if (__builtin_cpu_supports("avx2"))
		return scan_avx2;
#endif
	return scan_plain;
}

/* The scan picked for this CPU (encode.cpp), set at load. */
extern std::atomic<scan_fn> scan_picked;

/* present_slots - the present slots of TP, through the scan picked. */
inline void present_slots(const tlv_decoded *tp, uint64_t *bits)
{
	scan_picked.load(std::memory_order_relaxed)(tp->lv, bits);
}

} // namespace velk

#endif /* VELK_CODEC_ENCODE_INTERNAL_H */
