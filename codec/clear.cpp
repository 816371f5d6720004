// SPDX-License-Identifier: Apache-2.0
// Emptying decoded tables: the bulk of a parse of a short message.
//
// A table is 4 KiB, and a parse of a 26-byte message spends most of its time
// zeroing it. memset of that size ends up in a string instruction that is
// markedly slower here than a plain loop of 32-byte stores, so where the
// machine runs AVX2 the tables are cleared with such a loop; elsewhere with
// memset. The path is chosen once, at the first call.

#include <atomic>
#include <cstdint>
#include <cstring>

#include "codec/tlv_internal.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace velk {

namespace {

constinit std::atomic<clear_path> chosen{clear_path::unchosen};

// The first call. Every thread that comes first stores the same choice, so a
// race between them is harmless. Out of line, so that the calls after it
// take the short way through clear_tables.
[[gnu::noinline]] void choose_and_clear(void *p, size_t n)
{
	chosen.store(clear_pick(), std::memory_order_relaxed);
	clear_tables(p, n);
}

} // namespace

void clear_tables(void *p, size_t n)
{
	const clear_path path = chosen.load(std::memory_order_relaxed);
#if VELK_CLEAR_HAS_AVX2
	if (path == clear_path::avx2) {
		clear_avx2(p, n);
		return;
	}
#endif
	if (path == clear_path::portable) {
		clear_portable(p, n);
		return;
	}
	choose_and_clear(p, n);
}

clear_path clear_chosen()
{
	return chosen.load(std::memory_order_relaxed);
}

void clear_portable(void *p, size_t n)
{
	std::memset(p, 0, n);
}

#if VELK_CLEAR_HAS_AVX2
// 32-byte stores from the first 32-byte boundary on, four to a round, with
// one unaligned store each for the ragged head and tail: a store that
// straddles a cache line costs about twice as much, and the tables of a
// caller are often only 8-byte aligned. Positions are offsets from P, so no
// pointer beyond P + N is formed.
__attribute__((target("avx2"))) void clear_avx2(void *p, size_t n)
{
	if (n < 32) {
		std::memset(p, 0, n);
		return;
	}
	const __m256i z = _mm256_setzero_si256();
	char *const q = static_cast<char *>(p);
	_mm256_storeu_si256(reinterpret_cast<__m256i *>(q), z);
	size_t i = 32 - (reinterpret_cast<uintptr_t>(q) & 31);
	// The empty asm statements keep the compilers from turning the loops
	// back into a call of memset, which is what they are here to avoid.
	for (; n - i >= 128; i += 128) {
		_mm256_store_si256(reinterpret_cast<__m256i *>(q + i), z);
		_mm256_store_si256(reinterpret_cast<__m256i *>(q + i + 32), z);
		_mm256_store_si256(reinterpret_cast<__m256i *>(q + i + 64), z);
		_mm256_store_si256(reinterpret_cast<__m256i *>(q + i + 96), z);
		asm volatile("" : : : "memory");
	}
	for (; n - i >= 32; i += 32) {
		_mm256_store_si256(reinterpret_cast<__m256i *>(q + i), z);
		asm volatile("" : : : "memory");
	}
	if (i < n)
		_mm256_storeu_si256(reinterpret_cast<__m256i *>(q + n - 32), z);
}

bool cpu_has_avx2()
{
	__builtin_cpu_init();
	return __builtin_cpu_supports("avx2");
}
#endif

clear_path clear_pick()
{
#if VELK_CLEAR_HAS_AVX2
	if (cpu_has_avx2())
		return clear_path::avx2;
#endif
	return clear_path::portable;
}

} // namespace velk
