/* SPDX-License-Identifier: Apache-2.0 */
// Helpers shared by the codec tests.
#ifndef VELK_TESTS_CODEC_UTIL_H
#define VELK_TESTS_CODEC_UTIL_H

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "codec/tlv.h"

namespace codec_test {

using bytes = std::vector<uint8_t>;

// A copy of N bytes from SRC in a heap block of exactly N bytes, so that a
// read of the byte behind the run is a heap overflow that AddressSanitizer
// reports.
struct flush {
	std::unique_ptr<uint8_t[]> mem;
	size_t len;

	flush(const uint8_t *src, size_t n) : mem(new uint8_t[n]), len(n)
	{
		if (n)
			std::memcpy(mem.get(), src, n);
	}
	explicit flush(const bytes &b) : flush(b.data(), b.size())
	{
	}
	const uint8_t *data() const
	{
		return mem.get();
	}
};

// HEAD followed by N value bytes of a fixed pattern.
inline bytes element(std::initializer_list<uint8_t> head, size_t n)
{
	bytes b(head);
	for (size_t i = 0; i < n; i++)
		b.push_back(static_cast<uint8_t>(i * 7 + 3));
	return b;
}

// A byte outside every run: slots that point at it were not written.
inline const uint8_t stale_byte = 0xfe;
constexpr uint16_t stale_len = 0xdead;

// Fills every slot of the N tables at DEC with the stale sentinel.
inline void dirty(tlv_decoded *dec, size_t n = 1)
{
	for (size_t d = 0; d < n; d++)
		for (auto &e : dec[d].lv) {
			e.val = &stale_byte;
			e.len = stale_len;
		}
}

// A definition table entry set from a raw kind number (which may lie outside
// enum tlv_kind).
inline void define(tlv_def &def, uint8_t tag, unsigned kind, uint8_t fixed_len = 0)
{
	std::memcpy(&def.entry[tag].type, &kind, sizeof(kind));
	def.entry[tag].fixed_len = fixed_len;
}

// What a slot should hold: an offset of val from the start of the run, and
// a length.
struct slot {
	uint8_t tag;
	size_t off;
	uint16_t len;
};

// Holds when DEC has exactly the slots WANT (relative to RUN) and every other
// slot is empty.
inline ::testing::AssertionResult slots_are(const tlv_decoded &dec, const uint8_t *run,
                                            const std::vector<slot> &want)
{
	for (unsigned t = 0; t < 256; t++) {
		const tlv_p_entry &e = dec.lv[t];
		const slot *w = nullptr;
		for (const slot &s : want)
			if (s.tag == t)
				w = &s;
		if (!w) {
			if (e.val)
				return ::testing::AssertionFailure()
				       << "slot " << t << " is not empty";
			continue;
		}
		if (e.val != run + w->off)
			return ::testing::AssertionFailure()
			       << "slot " << t << ": val at offset "
			       << static_cast<intptr_t>(reinterpret_cast<uintptr_t>(e.val) -
			                                reinterpret_cast<uintptr_t>(run))
			       << ", want " << w->off;
		if (e.len != w->len)
			return ::testing::AssertionFailure()
			       << "slot " << t << ": len " << e.len << ", want " << w->len;
	}
	return ::testing::AssertionSuccess();
}

} // namespace codec_test

#endif
