// SPDX-License-Identifier: Apache-2.0
// The loops picked for the CPU: each store loop that empties decoded tables
// zeroes exactly the bytes it is given, at every length and alignment; each
// slot scan of the encoders finds exactly the present slots.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/clear_internal.h"
#include "codec/encode_internal.h"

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

// Every scan this machine runs, on tables with every slot alone present,
// and on patterns of many: the bits must be the present slots, whatever
// the lengths beside the pointers hold.
TEST(Scan, EveryLoopFindsThePresentSlots)
{
	std::vector<std::pair<const char *, velk::scan_fn>> scans{{"plain", velk::scan_plain}};
#if VELK_CLEAR_X86
	__builtin_cpu_init();
	if (__builtin_cpu_supports("avx2"))
		scans.push_back({"avx2", velk::scan_avx2});
	if (__builtin_cpu_supports("avx512f"))
		scans.push_back({"avx512", velk::scan_avx512});
#endif
	static const uint8_t byte = 0;
	std::vector<std::vector<unsigned>> patterns;
	for (unsigned t = 0; t < 256; t++)
		patterns.push_back({t});
	uint64_t x = 0x9e3779b97f4a7c15u;
	for (unsigned p = 0; p < 64; p++) {
		std::vector<unsigned> tags;
		for (unsigned t = 0; t < 256; t++) {
			x ^= x << 13;
			x ^= x >> 7;
			x ^= x << 17;
			if (x % (p % 8 + 2) == 0)
				tags.push_back(t);
		}
		patterns.push_back(tags);
	}
	patterns.push_back({});

	for (const auto &[name, scan] : scans) {
		for (const auto &tags : patterns) {
			tlv_decoded d;
			for (unsigned t = 0; t < 256; t++)
				d.lv[t] = {static_cast<uint16_t>(0xffff - t), nullptr};
			uint64_t want[4] = {};
			for (unsigned t : tags) {
				d.lv[t].val = &byte;
				want[t / 64] |= uint64_t{1} << (t % 64);
			}
			uint64_t got[4] = {1, 2, 3, 4};
			scan(d.lv, got);
			for (unsigned w = 0; w < 4; w++) {
				ASSERT_EQ(got[w], want[w]) << name << ", word " << w << ", "
							   << tags.size() << " slots present";
			}
		}
	}
}

} // namespace
