// SPDX-License-Identifier: Apache-2.0
// The store loops that empty decoded tables: each loop this machine runs
// zeroes exactly the bytes it is given, at every length and alignment.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/clear_internal.h"

namespace {

struct loop {
	const char *name;
	velk::clear_fn fn;
};

// The loops this machine runs: every x86-64 runs the 16-byte one.
std::vector<loop> loops()
{
	std::vector<loop> out{{"memset", velk::clear_memset}};
#if VELK_CLEAR_X86
	__builtin_cpu_init();
	out.push_back({"sse2", velk::clear_sse2});
	if (__builtin_cpu_supports("avx2"))
		out.push_back({"avx2", velk::clear_avx2});
	if (__builtin_cpu_supports("avx512f"))
		out.push_back({"avx512", velk::clear_avx512});
#endif
	return out;
}

// Lengths around every width and block edge (the head and tail stores, the
// four-store blocks, the single-store rest), and the sizes the codec clears.
std::vector<size_t> lengths()
{
	std::vector<size_t> out;
	for (size_t n = 0; n <= 300; n++)
		out.push_back(n);
	for (size_t n : {4095u, 4096u, 4097u, 3 * 4096u, 3 * 4096u + 24})
		out.push_back(n);
	return out;
}

TEST(Clear, EveryLoopExactlyItsBytes)
{
	constexpr size_t guard = 80;
	constexpr uint8_t fill = 0xa5;
	std::vector<uint8_t> mem(guard + 64 + 3 * 4096 + 24 + guard + 64);
	// A cache-line boundary to count the offsets from.
	const size_t base = 64 - reinterpret_cast<uintptr_t>(mem.data()) % 64 + guard;

	for (const loop &l : loops()) {
		for (size_t n : lengths()) {
			for (size_t off = 0; off < 64; off++) {
				std::memset(mem.data(), fill, mem.size());
				uint8_t *const p = mem.data() + base + off;
				l.fn(p, n);
				size_t set = 0, outside = 0;
				for (size_t k = 0; k < mem.size(); k++) {
					const uint8_t *b = mem.data() + k;
					if (b >= p && b < p + n)
						set += *b != 0;
					else
						outside += *b != fill;
				}
				if (set || outside) {
					ADD_FAILURE() << l.name << ", " << n << " bytes at offset "
						      << off << ": " << set << " left set, "
						      << outside << " written beside";
					return;
				}
			}
		}
	}
}

// The pick runs a loop this machine has, and it clears.
TEST(Clear, PickRunsHere)
{
	uint8_t b[4096 + 8];
	std::memset(b, 0xff, sizeof(b));
	velk::clear_pick()(b + 8, 4096);
	for (size_t k = 0; k < sizeof(b); k++)
		ASSERT_EQ(b[k], k < 8 ? 0xff : 0) << "byte " << k;
}

} // namespace
