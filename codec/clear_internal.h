/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: the loops that empty decoded tables, and the pick
 * of one for the CPU the library runs on.
 *
 * A parse of a short message is mostly the clear of its 4 KiB table, so the
 * clear runs at the store limit of the machine: a plain loop of the widest
 * stores it has. The C library's memset is slower at this size on the
 * machines measured, and a slot read right after its string stores waits for
 * them to drain (bench/README.md: floor_clear1 and tlv_parse/empty).
 *
 * Every loop writes exactly [P, P + N), whatever the alignment of P: one
 * unaligned store at each end, aligned stores between them (two of them may
 * overlap a block of the others). Below one vector it is memset's job.
 */
#ifndef VELK_CODEC_CLEAR_INTERNAL_H
#define VELK_CODEC_CLEAR_INTERNAL_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define VELK_CLEAR_X86 1
#else
#define VELK_CLEAR_X86 0
#endif

namespace velk {

using clear_fn = void (*)(void *p, size_t n);

/* memset: the clear where no store loop is picked. */
inline void clear_memset(void *p, size_t n)
{
	std::memset(p, 0, n);
}

#if VELK_CLEAR_X86

/* The loop of every width W: STORE(q) writes W zero bytes at q (unaligned),
 * STORE_A the same at an address aligned to W. Written as a macro, as each
 * width is compiled for its own instruction set. The empty asm hides the
 * position from the optimisers, which would turn the loop back into memset. */
#define VELK_CLEAR_LOOP(W, STORE, STORE_A)                                                         \
	do {                                                                                       \
		char *q_ = static_cast<char *>(p);                                                 \
		if (n < (W)) {                                                                     \
			std::memset(q_, 0, n);                                                     \
			break;                                                                     \
		}                                                                                  \
		STORE(q_);                                                                         \
		STORE(q_ + n - (W));                                                               \
		/* The aligned blocks inside (q_, q_ + n - W]. */                                  \
		size_t at_ = (W) - (reinterpret_cast<uintptr_t>(q_) & ((W)-1));                    \
		while (n - at_ >= 4 * (W)) {                                                       \
			asm("" : "+r"(at_));                                                       \
			STORE_A(q_ + at_);                                                         \
			STORE_A(q_ + at_ + (W));                                                   \
			STORE_A(q_ + at_ + 2 * (W));                                               \
			STORE_A(q_ + at_ + 3 * (W));                                               \
			at_ += 4 * (W);                                                            \
		}                                                                                  \
		while (n - at_ >= (W)) {                                                           \
			asm("" : "+r"(at_));                                                       \
			STORE_A(q_ + at_);                                                         \
			at_ += (W);                                                                \
		}                                                                                  \
	} while (0)

/* 16-byte stores: every x86-64 has them. */
[[gnu::always_inline]] inline void clear_sse2(void *p, size_t n)
{
	const __m128i z = _mm_setzero_si128();
#define VELK_ST(q) _mm_storeu_si128(reinterpret_cast<__m128i *>(q), z)
#define VELK_STA(q) _mm_store_si128(reinterpret_cast<__m128i *>(q), z)
	VELK_CLEAR_LOOP(16, VELK_ST, VELK_STA);
#undef VELK_ST
#undef VELK_STA
}

/* 32-byte stores (AVX2). vzeroupper on the way out spares the caller's SSE
 * code the cost of dirty upper halves. */
[[gnu::target("avx2"), gnu::always_inline]] inline void clear_avx2(void *p, size_t n)
{
	const __m256i z = _mm256_setzero_si256();
#define VELK_ST(q) _mm256_storeu_si256(reinterpret_cast<__m256i *>(q), z)
#define VELK_STA(q) _mm256_store_si256(reinterpret_cast<__m256i *>(q), z)
	VELK_CLEAR_LOOP(32, VELK_ST, VELK_STA);
#undef VELK_ST
#undef VELK_STA
	_mm256_zeroupper();
}

/* 64-byte stores (AVX-512F). */
[[gnu::target("avx512f"), gnu::always_inline]] inline void clear_avx512(void *p, size_t n)
{
	const __m512i z = _mm512_setzero_si512();
#define VELK_ST(q) _mm512_storeu_si512(q, z)
#define VELK_STA(q) _mm512_store_si512(q, z)
	VELK_CLEAR_LOOP(64, VELK_ST, VELK_STA);
#undef VELK_ST
#undef VELK_STA
	_mm256_zeroupper();
}

#undef VELK_CLEAR_LOOP

#endif

/* clear_pick - the clear for the CPU the code runs on, asked once at load
 * (clear_tables): 64-byte stores where AVX-512F runs, 32-byte where AVX2
 * does, 16-byte on every other x86-64, memset elsewhere. */
inline clear_fn clear_pick()
{
#if VELK_CLEAR_X86
	__builtin_cpu_init();
	if (__builtin_cpu_supports("avx512f"))
		return clear_avx512;
	if (__builtin_cpu_supports("avx2"))
		return clear_avx2;
	return clear_sse2;
#else
	return clear_memset;
#endif
}

} // namespace velk

#endif /* VELK_CODEC_CLEAR_INTERNAL_H */
