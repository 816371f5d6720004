// SPDX-License-Identifier: Apache-2.0
// Helpers of the value coder tests: hex text to octets, and the round trip
// of a value through its description's decoder and encoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gsm/values.h"

namespace valtest {

// "0a 1B2c" -> {0x0a, 0x1b, 0x2c}; spaces are ignored.
inline std::vector<uint8_t> hex(const std::string &s)
{
	std::vector<uint8_t> out;
	std::string digits;
	for (char c : s)
		if (c != ' ')
			digits += c;
	EXPECT_EQ(digits.size() % 2, 0u) << s;
	for (size_t i = 0; i + 1 < digits.size(); i += 2)
		out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
	return out;
}

// A struct of any value type, zeroed, suitably aligned.
struct blob {
	explicit blob(size_t n) : p(new std::max_align_t[n / sizeof(std::max_align_t) + 1]())
	{
	}
	void *get() const
	{
		return p.get();
	}
	std::unique_ptr<std::max_align_t[]> p;
};

// Decode VAL through D from an exactly sized heap copy (so that a read past
// the end shows under AddressSanitizer); returns the decoder's result.
inline int decode(const velk_value_desc *d, void *out, const std::vector<uint8_t> &val)
{
	std::unique_ptr<uint8_t[]> copy(new uint8_t[val.size() ? val.size() : 1]);
	if (!val.empty())
		std::memcpy(copy.get(), val.data(), val.size());
	return d->dec(out, val.empty() ? nullptr : copy.get(), val.size());
}

// VAL decodes, and the struct encodes to VAL again: measured, into exact
// room, and NO_ROOM with one octet less, writing nothing then.
inline void round_trip(const velk_value_desc *d, const std::vector<uint8_t> &val)
{
	SCOPED_TRACE(d->name);
	blob s(d->size);
	ASSERT_EQ(decode(d, s.get(), val), 0);
	ASSERT_EQ(d->enc(nullptr, 0, s.get()), static_cast<int>(val.size()));
	std::vector<uint8_t> out(val.size() + 4, 0xa5);
	ASSERT_EQ(d->enc(out.data(), val.size(), s.get()), static_cast<int>(val.size()));
	EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + val.size()), val);
	EXPECT_EQ(out[val.size()], 0xa5) << "written beyond the value";
	if (!val.empty()) {
		std::vector<uint8_t> shortbuf(val.size(), 0x5a);
		EXPECT_EQ(d->enc(shortbuf.data(), val.size() - 1, s.get()), VELK_VALUE_ERR_NO_ROOM);
		EXPECT_EQ(shortbuf, std::vector<uint8_t>(val.size(), 0x5a)) << "written on NO_ROOM";
	}
}

// VAL does not decode through D, giving ERR, and the struct is untouched.
inline void rejects(const velk_value_desc *d, const std::vector<uint8_t> &val, int err)
{
	SCOPED_TRACE(d->name);
	blob s(d->size);
	std::memset(s.get(), 0x77, d->size);
	EXPECT_EQ(decode(d, s.get(), val), err);
	const auto *b = static_cast<const unsigned char *>(s.get());
	for (size_t i = 0; i < d->size; i++)
		if (b[i] != 0x77) {
			ADD_FAILURE() << "output written at offset " << i << " on an error";
			break;
		}
}

} // namespace valtest
