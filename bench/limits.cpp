// SPDX-License-Identifier: Apache-2.0
// The limits: the plainest code that does each job of the codec safely.

#include "bench/limits.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELK_BENCH_X86 1
#else
#define VELK_BENCH_X86 0
#endif

namespace velk_bench {

namespace {

// The kind of entry E as a number, read through its bytes so that a stray
// value in a table is not undefined behaviour; above TLV_TYPE_vTvLV_GAN
// counts as undefined (the switches below send it to their default).
inline unsigned kind(const tlv_def_entry &e)
{
	unsigned k;
	std::memcpy(&k, &e.type, sizeof(k));
	return k;
}

#if VELK_BENCH_X86
// Four stores per round, 128 bytes. The empty asm keeps the compiler from
// turning the loop back into a call of memset, which is what is measured
// against it.
__attribute__((target("avx2"))) void clear_avx2_impl(void *p, size_t n)
{
	const __m256i z = _mm256_setzero_si256();
	char *q = static_cast<char *>(p);
	for (size_t i = 0; i < n; i += 128) {
		_mm256_storeu_si256(reinterpret_cast<__m256i *>(q + i), z);
		_mm256_storeu_si256(reinterpret_cast<__m256i *>(q + i + 32), z);
		_mm256_storeu_si256(reinterpret_cast<__m256i *>(q + i + 64), z);
		_mm256_storeu_si256(reinterpret_cast<__m256i *>(q + i + 96), z);
		asm volatile("" : : "r"(q) : "memory");
	}
}

void clear_sse2_impl(void *p, size_t n)
{
	const __m128i z = _mm_setzero_si128();
	char *q = static_cast<char *>(p);
	for (size_t i = 0; i < n; i += 128) {
		// Written out: as an inner loop, g++ turns the 128 bytes into
		// rep stos.
		_mm_storeu_si128(reinterpret_cast<__m128i *>(q + i), z);
		_mm_storeu_si128(reinterpret_cast<__m128i *>(q + i + 16), z);
		_mm_storeu_si128(reinterpret_cast<__m128i *>(q + i + 32), z);
		_mm_storeu_si128(reinterpret_cast<__m128i *>(q + i + 48), z);
		_mm_storeu_si128(reinterpret_cast<__m128i *>(q + i + 64), z);
		_mm_storeu_si128(reinterpret_cast<__m128i *>(q + i + 80), z);
		_mm_storeu_si128(reinterpret_cast<__m128i *>(q + i + 96), z);
		_mm_storeu_si128(reinterpret_cast<__m128i *>(q + i + 112), z);
		asm volatile("" : : "r"(q) : "memory");
	}
}

bool detect_avx2()
{
	__builtin_cpu_init();
	return __builtin_cpu_supports("avx2");
}
#else
bool detect_avx2()
{
	return false;
}
#endif

const bool avx2 = detect_avx2();

clear_fn pick_clear()
{
#if VELK_BENCH_X86
	if (avx2)
		return clear_avx2_impl;
#endif
	return clear_memset;
}

const clear_fn clear_fast = pick_clear();

// The walk shared by both parse limits; FILE(tag, val, len) files one
// element. Only the tests that keep every read inside the run are made:
// room for a length field before it is read, and the value's length against
// what is left behind the header (as a subtraction that cannot wrap).
template <typename File>
inline int walk(File file, const tlv_def *def, const uint8_t *p, size_t left, uint8_t lead_lv_tag,
                uint8_t lead_lv_tag2)
{
	int n = 0;

	if (lead_lv_tag) {
		const uint8_t lead[2] = {lead_lv_tag, lead_lv_tag2};
		for (unsigned i = 0; i < 2 && lead[i]; i++) {
			if (!left)
				return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
			const size_t len = p[0];
			if (len > left - 1)
				return VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER;
			file(lead[i], p + 1, len);
			p += 1 + len;
			left -= 1 + len;
			n++;
		}
	}

	while (left) {
		const uint8_t tag = p[0];
		const tlv_def_entry &e = def->entry[tag];
		size_t hdr, len;

		// The two commonest kinds first, each behind a branch of its own:
		// on varied messages a compare and branch per kind is predicted far
		// better than the one indirect jump of a switch (a third of the time
		// per element on this machine). With clang the switch reads the kind
		// through an empty asm, which keeps it from folding the two tests
		// back into its jump table; g++ keeps them as written and is faster
		// without the asm, so the limit takes the faster form of each.
		const unsigned k = kind(e);
		if (k == TLV_TYPE_TLV) {
			if (left < 2)
				return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
			hdr = 2;
			len = p[1];
		} else if (k == TLV_TYPE_TV) {
			hdr = 1;
			len = 1;
		} else {
			unsigned rest = k;
#if defined(__clang__)
			asm("" : "+r"(rest));
#endif
			switch (rest) {
			case TLV_TYPE_T:
				file(tag, p, 0);
				p++;
				left--;
				n++;
				continue;
			case TLV_TYPE_FIXED:
				hdr = 1;
				len = e.fixed_len;
				break;
			case TLV_TYPE_TL16V:
				if (left < 3)
					return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
				hdr = 3;
				len = size_t{p[1]} << 8 | p[2];
				break;
			case TLV_TYPE_TvLV:
				if (left < 2)
					return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
				if (p[1] & 0x80) {
					hdr = 2;
					len = p[1] & 0x7f;
				} else {
					if (left < 3)
						return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
					hdr = 3;
					len = size_t{p[1]} << 8 | p[2];
				}
				break;
			case TLV_TYPE_vTvLV_GAN:
				if (left < 2)
					return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
				if (!(p[1] & 0x80)) {
					hdr = 2;
					len = p[1];
				} else {
					if (left < 3)
						return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
					hdr = 3;
					len = size_t{p[1] & 0x7fu} << 8 | p[2];
				}
				break;
			default:
				// No entry of its own (a SINGLE_TV entry is read by the upper
				// four bits only): a one-byte element if the entry of its
				// upper four bits is SINGLE_TV.
				if (kind(def->entry[tag >> 4]) != TLV_TYPE_SINGLE_TV)
					return VELK_TLVP_ERR_UNKNOWN_TAG;
				file(static_cast<uint8_t>(tag >> 4), p, 1);
				p++;
				left--;
				n++;
				continue;
			}
		}

		// hdr <= left holds here: TV and FIXED have hdr 1 and left >= 1.
		if (len > left - hdr)
			return VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER;
		file(tag, p + hdr, len);
		p += hdr + len;
		left -= hdr + len;
		n++;
	}
	return n;
}

// One element of slot S under TAG at OUT, which has ROOM bytes free: its
// size, or a negative code when it does not fit or cannot be written.
__attribute__((always_inline)) inline int put(uint8_t *out, size_t room, const tlv_def_entry &e,
                                              uint8_t tag, const tlv_p_entry &s)
{
	const size_t len = s.len;
	size_t hdr;

	switch (kind(e)) {
	case TLV_TYPE_T:
		if (len)
			return VELK_TLVP_ERR_UNENCODABLE;
		if (!room)
			return VELK_TLVP_ERR_NO_ROOM;
		out[0] = tag;
		return 1;
	case TLV_TYPE_TV:
		if (len != 1)
			return VELK_TLVP_ERR_UNENCODABLE;
		if (room < 2)
			return VELK_TLVP_ERR_NO_ROOM;
		out[0] = tag;
		out[1] = s.val[0];
		return 2;
	case TLV_TYPE_SINGLE_TV:
		if (tag > 0x0f || len != 1)
			return VELK_TLVP_ERR_UNENCODABLE;
		if (!room)
			return VELK_TLVP_ERR_NO_ROOM;
		out[0] = static_cast<uint8_t>(tag << 4 | (s.val[0] & 0x0f));
		return 1;
	case TLV_TYPE_FIXED:
		if (len != e.fixed_len)
			return VELK_TLVP_ERR_UNENCODABLE;
		if (1 + len > room)
			return VELK_TLVP_ERR_NO_ROOM;
		hdr = 1;
		break;
	case TLV_TYPE_TLV:
		if (len > 0xff)
			return VELK_TLVP_ERR_UNENCODABLE;
		if (2 + len > room)
			return VELK_TLVP_ERR_NO_ROOM;
		out[1] = static_cast<uint8_t>(len);
		hdr = 2;
		break;
	case TLV_TYPE_TL16V:
		if (3 + len > room)
			return VELK_TLVP_ERR_NO_ROOM;
		out[1] = static_cast<uint8_t>(len >> 8);
		out[2] = static_cast<uint8_t>(len);
		hdr = 3;
		break;
	case TLV_TYPE_TvLV:
	case TLV_TYPE_vTvLV_GAN:
		if (len > 0x7fff)
			return VELK_TLVP_ERR_UNENCODABLE;
		hdr = len <= 0x7f ? 2 : 3;
		if (hdr + len > room)
			return VELK_TLVP_ERR_NO_ROOM;
		if (kind(e) == TLV_TYPE_TvLV) {
			if (hdr == 2) {
				out[1] = static_cast<uint8_t>(0x80 | len);
			} else {
				out[1] = static_cast<uint8_t>(len >> 8);
				out[2] = static_cast<uint8_t>(len);
			}
		} else {
			if (hdr == 2) {
				out[1] = static_cast<uint8_t>(len);
			} else {
				out[1] = static_cast<uint8_t>(0x80 | len >> 8);
				out[2] = static_cast<uint8_t>(len);
			}
		}
		break;
	default:
		return VELK_TLVP_ERR_UNENCODABLE;
	}
	out[0] = tag;
	if (len)
		std::memcpy(out + hdr, s.val, len);
	return static_cast<int>(hdr + len);
}

// Writes into the free room of MSG and takes the bytes into the message only
// when every element was written, so that on an error MSG keeps its length.
// NEXT(i) gives the tag of step i; a tag whose slot is absent is skipped.
template <typename Next>
inline int emit(msgb *msg, const tlv_def *def, const tlv_decoded *tp, unsigned steps, Next next)
{
	uint8_t *const start = msgb_data(msg) + msgb_length(msg);
	size_t room = msgb_tailroom(msg);
	uint8_t *out = start;

	for (unsigned i = 0; i < steps; i++) {
		const uint8_t tag = next(i);
		const tlv_p_entry &s = tp->lv[tag];
		// Most slots of a table are absent: their way through the loop
		// must be the straight one (one taken branch per slot, not two).
		if (!s.val) [[likely]]
			continue;
		const int n = put(out, room, def->entry[tag], tag, s);
		if (n < 0)
			return n;
		out += n;
		room -= static_cast<size_t>(n);
	}
	const size_t total = static_cast<size_t>(out - start);
	msgb_put(msg, total);
	return static_cast<int>(total);
}

// As emit() over all 256 tags, but eight slots are tested at a time: one
// branch for eight absent slots.
inline int emit_wide(msgb *msg, const tlv_def *def, const tlv_decoded *tp)
{
	uint8_t *const start = msgb_data(msg) + msgb_length(msg);
	size_t room = msgb_tailroom(msg);
	uint8_t *out = start;

	for (unsigned base = 0; base < 256; base += 8) {
		const tlv_p_entry *s = &tp->lv[base];
		const uintptr_t any = reinterpret_cast<uintptr_t>(s[0].val) |
		                      reinterpret_cast<uintptr_t>(s[1].val) |
		                      reinterpret_cast<uintptr_t>(s[2].val) |
		                      reinterpret_cast<uintptr_t>(s[3].val) |
		                      reinterpret_cast<uintptr_t>(s[4].val) |
		                      reinterpret_cast<uintptr_t>(s[5].val) |
		                      reinterpret_cast<uintptr_t>(s[6].val) |
		                      reinterpret_cast<uintptr_t>(s[7].val);
		if (!any) [[likely]]
			continue;
		for (unsigned k = 0; k < 8; k++) {
			if (!s[k].val)
				continue;
			const uint8_t tag = static_cast<uint8_t>(base + k);
			const int n = put(out, room, def->entry[tag], tag, s[k]);
			if (n < 0)
				return n;
			out += n;
			room -= static_cast<size_t>(n);
		}
	}
	const size_t total = static_cast<size_t>(out - start);
	msgb_put(msg, total);
	return static_cast<int>(total);
}

} // namespace

void clear_memset(void *p, size_t n)
{
	std::memset(p, 0, n);
}

#if VELK_BENCH_X86
const clear_fn clear_sse2 = clear_sse2_impl;
const clear_fn clear_avx2 = clear_avx2_impl;
#else
const clear_fn clear_sse2 = nullptr;
const clear_fn clear_avx2 = nullptr;
#endif

bool have_avx2()
{
	return avx2;
}

clear_fn fastest_clear()
{
	return clear_fast;
}

__attribute__((noinline)) int walk_parse(tlv_decoded *dec, const tlv_def *def, const uint8_t *buf,
                                         size_t buf_len, uint8_t lead_lv_tag, uint8_t lead_lv_tag2)
{
	clear_fast(dec, sizeof(*dec));
	auto file = [dec](uint8_t tag, const uint8_t *val, size_t len) {
		tlv_p_entry &e = dec->lv[tag];
		if (!e.val) {
			e.val = val;
			e.len = static_cast<uint16_t>(len);
		}
	};
	return walk(file, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
}

__attribute__((noinline)) int walk_parse_n(tlv_decoded *dec, int count, const tlv_def *def,
                                           const uint8_t *buf, size_t buf_len, uint8_t lead_lv_tag,
                                           uint8_t lead_lv_tag2)
{
	// The tables lie back to back: one clear for all of them. Occurrence n
	// of a tag goes to the first table whose slot is still empty; the tables
	// fill in order, so a set slot in the last one means all are taken, and
	// a tag that repeats often costs one test.
	clear_fast(dec, sizeof(*dec) * static_cast<size_t>(count));
	tlv_decoded *const last = dec + (count - 1);
	auto file = [dec, count, last](uint8_t tag, const uint8_t *val, size_t len) {
		if (last->lv[tag].val)
			return;
		for (int i = 0; i < count; i++) {
			tlv_p_entry &e = dec[i].lv[tag];
			if (!e.val) {
				e.val = val;
				e.len = static_cast<uint16_t>(len);
				return;
			}
		}
	};
	return walk(file, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
}

__attribute__((noinline)) int scan_encode(msgb *msg, const tlv_def *def, const tlv_decoded *tp)
{
	return emit(msg, def, tp, 256, [](unsigned i) { return static_cast<uint8_t>(i); });
}

__attribute__((noinline)) int scan_encode_wide(msgb *msg, const tlv_def *def, const tlv_decoded *tp)
{
	return emit_wide(msg, def, tp);
}

__attribute__((noinline)) int scan_encode_ordered(msgb *msg, const tlv_def *def,
                                                  const tlv_decoded *tp, const uint8_t *tag_order,
                                                  unsigned tag_count)
{
	return emit(msg, def, tp, tag_count, [tag_order](unsigned i) { return tag_order[i]; });
}

} // namespace velk_bench
