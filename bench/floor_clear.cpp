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

void clear_memset(void *p, size_t n)
{
	std::memset(p, 0, n);
}

#if VELK_BENCH_X86
namespace {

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
	__builtin_cpu_init();
	return __builtin_cpu_supports("avx2");
}

} // namespace

const clear_fn clear_sse2 = store16;
const clear_fn clear_avx2 = store32;
#else
namespace {
bool detect_avx2()
{
	return false;
}
} // namespace

const clear_fn clear_sse2 = nullptr;
const clear_fn clear_avx2 = nullptr;
#endif

namespace {
const bool avx2 = detect_avx2();
}

bool have_avx2()
{
	return avx2;
}

} // namespace velk_bench
