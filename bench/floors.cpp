// SPDX-License-Identifier: Apache-2.0
// The walk floor and the encode floors (bench/floors.h).

#include "bench/floors.h"

#include <cstddef>
#include <cstring>

#if VELK_BENCH_X86
#include <immintrin.h>
#endif

namespace velk_bench {

__attribute__((noinline)) int walk_floor(const tlv_def *def, const uint8_t *p, size_t left)
{
	int n = 0;
	while (left) {
		const tlv_def_entry &e = def->entry[p[0]];
		size_t hdr, len;
		switch (e.type) {
		case TLV_TYPE_T:
			hdr = 1;
			len = 0;
			break;
		case TLV_TYPE_TV:
			hdr = 1;
			len = 1;
			break;
		case TLV_TYPE_FIXED:
			hdr = 1;
			len = e.fixed_len;
			break;
		case TLV_TYPE_TLV:
			if (left < 2)
				return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
			hdr = 2;
			len = p[1];
			break;
		case TLV_TYPE_TL16V:
			if (left < 3)
				return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
			hdr = 3;
			len = size_t{p[1]} << 8 | p[2];
			break;
		case TLV_TYPE_TvLV:
		case TLV_TYPE_vTvLV_GAN: {
			if (left < 2)
				return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
			// One length byte when bit 7 says so (set for TvLV, clear for
			// the GAN form), else fifteen bits over two.
			const bool one = (p[1] & 0x80) == (e.type == TLV_TYPE_TvLV ? 0x80 : 0);
			if (one) {
				hdr = 2;
				len = p[1] & 0x7f;
			} else {
				if (left < 3)
					return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
				hdr = 3;
				len = size_t{p[1] & 0x7fu} << 8 | p[2];
			}
			break;
		}
		default:
			// A byte of a SINGLE_TV tag, found by its upper four bits.
			if (def->entry[p[0] >> 4].type != TLV_TYPE_SINGLE_TV)
				return VELK_TLVP_ERR_UNKNOWN_TAG;
			hdr = 1;
			len = 0;
			break;
		}
		if (hdr > left || len > left - hdr)
			return VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER;
		p += hdr + len;
		left -= hdr + len;
		n++;
	}
	return n;
}

namespace {

#if VELK_BENCH_X86
// The lanes of V that VALS selects and that are zero, as four bits.
__attribute__((target("avx2"))) inline unsigned absent(__m256i v, __m256i vals)
{
	const __m256i eq = _mm256_cmpeq_epi64(_mm256_and_si256(v, vals), _mm256_setzero_si256());
	return static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(eq)));
}

// Eight slots (128 bytes, four 32-byte loads) at a time: their value
// pointers are or-ed and tested together, and only a group that holds a
// present slot is looked at slot by slot.
__attribute__((target("avx2,popcnt"))) int scan_avx2(const tlv_decoded *tp)
{
	static_assert(sizeof(tlv_p_entry) == 16 && offsetof(tlv_p_entry, val) == 8,
	              "a slot is a length and a pointer in 16 bytes");
	const __m256i vals = _mm256_set_epi64x(-1, 0, -1, 0);
	const char *q = reinterpret_cast<const char *>(tp->lv);
	int n = 0;
	for (size_t i = 0; i < sizeof(tp->lv); i += 128) {
		const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(q + i));
		const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(q + i + 32));
		const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(q + i + 64));
		const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(q + i + 96));
		const __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
		if (_mm256_testz_si256(any, vals))
			continue;
		const unsigned none = absent(a, vals) | absent(b, vals) << 4 |
		                      absent(c, vals) << 8 | absent(d, vals) << 12;
		// Bits 1, 3, 5, ... are the value lanes.
		n += __builtin_popcount(~none & 0xaaaau);
	}
	return n;
}
#endif

int scan_plain(const tlv_decoded *tp)
{
	int n = 0;
	for (const tlv_p_entry &s : tp->lv)
		n += s.val != nullptr;
	return n;
}

} // namespace

__attribute__((noinline)) int scan_floor(const tlv_decoded *tp)
{
#if VELK_BENCH_X86
	if (have_avx2())
		return scan_avx2(tp);
#endif
	return scan_plain(tp);
}

__attribute__((noinline)) int copy_floor(msgb *msg, const uint8_t *bytes, size_t n)
{
	uint8_t *out = msgb_put(msg, n);
	if (!out)
		return VELK_TLVP_ERR_NO_ROOM;
	if (n) // an empty message has no bytes, and memcpy takes no null
		std::memcpy(out, bytes, n);
	return static_cast<int>(n);
}

__attribute__((noinline)) int encode_floor(msgb *msg, const tlv_decoded *tp, const uint8_t *bytes,
                                           size_t n)
{
	if (scan_floor(tp) < 0)
		return -1; // never: the scan is made, its result kept
	return copy_floor(msg, bytes, n);
}

} // namespace velk_bench
