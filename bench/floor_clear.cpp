// SPDX-License-Identifier: Apache-2.0
// The clear floor: plain loops of the widest stores the machine has, beside
// memset. Built with -fno-builtin-memset (bench/CMakeLists.txt): clang 14
// otherwise turns the store loops back into calls of memset, which is what
// they are measured against.

#include <cstring>

#include "bench/floors.h"

#if VELK_BENCH_X86
#include <immintrin.h>
#endif

namespace velk_bench {

// Zeroes a buffer by interchangeable routes, memset or unrolled store loops of 16, 32 or 64 bytes,
// handed out as function pointers of one type. The wider loops are compiled for their instruction
// set function by function, so they exist in every x86 build, and two CPU flags filled during
// static initialisation tell a caller which may run. The loops have no tail code and need lengths
// that are multiples of their step.
void clear_memset(void *p, size_t n)
{
	std::memset(p, 0, n);
}

#if VELK_BENCH_X86
namespace {

__attribute__((target("avx512f"))) void store64(void *p, size_t n)
{
	const __m512i z = _mm512_setzero_si512();
	char *q = static_cast<char *>(p);
	// Four stores per pass: n = 512 takes two passes and n = 0 none, but n = 300 would write 512
	// bytes.
	for (size_t i = 0; i < n; i += 256) {
		_mm512_storeu_si512(q + i, z);
		_mm512_storeu_si512(q + i + 64, z);
		_mm512_storeu_si512(q + i + 128, z);
		_mm512_storeu_si512(q + i + 192, z);
	}
	// Clears the upper register halves, so that SSE code run afterwards pays no transition
	// penalty.
	_mm256_zeroupper();
}

__attribute__((target("avx2"))) void store32(void *p, size_t n)
{
	const __m256i z = _mm256_setzero_si256();
	char *q = static_cast<char *>(p);
	for (size_t i = 0; i < n; i += 128) {
		_mm256_storeu_si256(reinterpret_cast<__m256i *>(q + i), z);
		_mm256_storeu_si256(reinterpret_cast<__m256i *>(q + i + 32), z);
		_mm256_storeu_si256(reinterpret_cast<__m256i *>(q + i + 64), z);
		_mm256_storeu_si256(reinterpret_cast<__m256i *>(q + i + 96), z);
	}
	_mm256_zeroupper();
}

void store16(void *p, size_t n)
{
	const __m128i z = _mm_setzero_si128();
	char *q = static_cast<char *>(p);
	for (size_t i = 0; i < n; i += 64) {
		_mm_storeu_si128(reinterpret_cast<__m128i *>(q + i), z);
		_mm_storeu_si128(reinterpret_cast<__m128i *>(q + i + 16), z);
		_mm_storeu_si128(reinterpret_cast<__m128i *>(q + i + 32), z);
		_mm_storeu_si128(reinterpret_cast<__m128i *>(q + i + 48), z);
	}
}

bool detect_avx2()
{
	// Runs during static initialisation, when the CPU data may not be filled in yet.
	__builtin_cpu_init();
	return __builtin_cpu_supports("avx2");
}

bool detect_avx512()
{
	__builtin_cpu_init();
	return __builtin_cpu_supports("avx512f");
}

} // namespace

const clear_fn clear_sse2 = store16;
// Set even on a CPU without AVX2, so a non-null pointer alone does not permit the call.
const clear_fn clear_avx2 = store32;
const clear_fn clear_avx512 = store64;
#else
namespace {
bool detect_avx2()
{
	return false;
}

bool detect_avx512()
{
	return false;
}
} // namespace

const clear_fn clear_sse2 = nullptr;
const clear_fn clear_avx2 = nullptr;
const clear_fn clear_avx512 = nullptr;
#endif

namespace {
// Reads as false until this file's initialisers have run.
const bool avx2 = detect_avx2();
const bool avx512 = detect_avx512();
} // namespace

bool have_avx2()
{
	return avx2;
}

bool have_avx512()
{
	return avx512;
}

} // namespace velk_bench
