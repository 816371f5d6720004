// SPDX-License-Identifier: Apache-2.0
// The clear of decoded tables, each path on its own (whichever one this
// process would choose), and the choice of path: compiled here from the
// library's source, since none of it is exported.

#include <cstdlib>
#include <cstring>
#include <string>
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

// Sets VELK_NO_AVX2 to VALUE (unset for null) for the life of the object.
class no_avx2_env
{
      public:
	explicit no_avx2_env(const char *value)
	{
		const char *old = std::getenv("VELK_NO_AVX2");
		had_ = old != nullptr;
		if (had_)
			old_ = old;
		set(value);
	}
	~no_avx2_env()
	{
		set(had_ ? old_.c_str() : nullptr);
	}
	no_avx2_env(const no_avx2_env &) = delete;
	no_avx2_env &operator=(const no_avx2_env &) = delete;

      private:
	static void set(const char *value)
	{
		if (value)
			setenv("VELK_NO_AVX2", value, 1);
		else
			unsetenv("VELK_NO_AVX2");
	}
	bool had_ = false;
	std::string old_;
};

// AVX2 exactly where the machine runs it, unless VELK_NO_AVX2 asks for the
// portable path.
TEST(Clear, ChoiceOfPath)
{
	using velk::clear_path;
#if VELK_CLEAR_HAS_AVX2
	const clear_path fast = velk::cpu_has_avx2() ? clear_path::avx2 : clear_path::portable;
#else
	const clear_path fast = clear_path::portable;
#endif
	const struct {
		const char *value;
		clear_path want;
	} cases[] = {
		{nullptr, fast},
		{"", fast},
		{"0", fast},
		{"1", clear_path::portable},
		{"yes", clear_path::portable},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.value ? std::string("VELK_NO_AVX2=") + c.value
		                     : std::string("VELK_NO_AVX2 unset"));
		no_avx2_env env(c.value);
		EXPECT_EQ(velk::clear_pick(), c.want);
	}
}

// The first call chooses and clears; later calls keep to the choice, which
// no change of the environment undoes.
TEST(Clear, FirstCallChoosesOnce)
{
	using velk::clear_path;
	EXPECT_EQ(velk::clear_chosen(), clear_path::unchosen);
	uint8_t b[100];
	std::memset(b, 0xa5, sizeof(b));
	velk::clear_tables(b, sizeof(b));
	for (uint8_t x : b)
		ASSERT_EQ(x, 0);
	const clear_path chosen = velk::clear_chosen();
	EXPECT_EQ(chosen, velk::clear_pick());

	no_avx2_env env(chosen == clear_path::portable ? nullptr : "1");
	std::memset(b, 0xa5, sizeof(b));
	velk::clear_tables(b, sizeof(b));
	for (uint8_t x : b)
		ASSERT_EQ(x, 0);
	EXPECT_EQ(velk::clear_chosen(), chosen);
}

} // namespace
