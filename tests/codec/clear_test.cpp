// SPDX-License-Identifier: Apache-2.0
// The clear of decoded tables, each path on its own (whichever one this
// process would choose, so the portable one also on a machine that runs
// AVX2), and the choice of path: compiled here from the
// library's source, since none of it is exported.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "codec/tlv_internal.h"

namespace {

struct path {
	const char *name;
	void (*fn)(void *p, size_t n);
};

std::vector<path> paths()
{
	std::vector<path> p = {{"portable", velk::clear_portable}};
#if VELK_CLEAR_HAS_AVX2
	if (velk::cpu_has_avx2())
		p.push_back({"avx2", velk::clear_avx2});
#endif
	return p;
}

// N bytes at every offset from a 64-byte boundary: each byte of them
// cleared, not one byte beside them written. The lengths cover every ragged
// head and tail of the 32-byte blocks, around the 128-byte rounds, and the
// sizes of one and three tables.
TEST(Clear, EveryLengthAndOffset)
{
	constexpr size_t guard = 64;
	constexpr uint8_t fill = 0xa5;
	std::vector<size_t> lens;
	for (size_t n = 0; n <= 300; n++)
		lens.push_back(n);
	for (size_t n : {sizeof(tlv_decoded) - 1, sizeof(tlv_decoded), sizeof(tlv_decoded) + 1,
	                 3 * sizeof(tlv_decoded)})
		lens.push_back(n);
	const size_t most = lens.back();
	struct alignas(64) block {
		uint8_t b[64];
	};
	std::vector<block> mem((guard + 64 + most + guard) / 64 + 1);
	uint8_t *const area = mem[0].b;
	const size_t area_len = mem.size() * sizeof(block);

	for (const path &p : paths()) {
		for (size_t n : lens) {
			for (size_t off = 0; off < 64; off++) {
				std::memset(area, fill, area_len);
				p.fn(area + guard + off, n);
				size_t set = 0, outside = 0;
				for (size_t k = 0; k < area_len; k++) {
					if (k >= guard + off && k < guard + off + n)
						set += area[k] != 0;
					else
						outside += area[k] != fill;
				}
				ASSERT_EQ(set, 0u) << p.name << ": " << n << " bytes at offset "
						   << off << " left set";
				ASSERT_EQ(outside, 0u) << p.name << ": " << n << " bytes at offset "
						       << off << " written beside them";
			}
		}
	}
}

// AVX2 exactly where the machine runs it.
TEST(Clear, ChoiceOfPath)
{
	using velk::clear_path;
#if VELK_CLEAR_HAS_AVX2
	const clear_path fast = velk::cpu_has_avx2() ? clear_path::avx2 : clear_path::portable;
#else
	const clear_path fast = clear_path::portable;
#endif
	EXPECT_EQ(velk::clear_pick(), fast);
}

// The first call chooses and clears; later calls keep to the choice.
TEST(Clear, FirstCallChoosesOnce)
{
	using velk::clear_path;
	EXPECT_EQ(velk::clear_chosen(), clear_path::unchosen);
	uint8_t b[100];
	for (int round = 0; round < 2; round++) {
		std::memset(b, 0xa5, sizeof(b));
		velk::clear_tables(b, sizeof(b));
		for (uint8_t x : b)
			ASSERT_EQ(x, 0);
		EXPECT_EQ(velk::clear_chosen(), velk::clear_pick());
	}
}

} // namespace
