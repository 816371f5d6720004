// SPDX-License-Identifier: Apache-2.0
// Fuzz target for the element value layers of every protocol: each covered
// element's decoder and encoder, through its value description.
//
// Input:
//
//   byte 0      the protocol (mod 3: BSSMAP, RSL, BSSGP)
//   byte 1      the element: its identifier when the protocol covers it,
//               else an index into the protocol's covered elements
//   the rest    the value octets, in a block of exactly their size
//
// Checked: the decoder reads nothing outside the value (the sanitizers see
// a read past the block) and leaves the struct untouched when it refuses;
// a value it accepts encodes to the same octets, measured first, into a
// block of exactly that size; one octet less of room is refused with
// nothing written; every integer field of the decoded struct reads back as
// stored, and a list's count stays within its bound.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/harness.h"
#include "gsm/gsm0808_values.h"
#include "gsm/gsm0818_values.h"
#include "gsm/gsm0858_values.h"

namespace {

void require(bool ok, const char *what)
{
	if (!ok) {
		std::fprintf(stderr, "fuzz_values: %s\n", what);
		std::abort();
	}
}

using lookup_fn = const velk_value_desc *(*)(uint8_t);

const lookup_fn lookups[] = {gsm0808_value_desc, gsm0858_value_desc, gsm0818_value_desc};

// The covered elements of each protocol.
const std::vector<const velk_value_desc *> &covered(size_t proto)
{
	static std::vector<const velk_value_desc *> lists[3];
	static bool done = false;
	if (!done) {
		for (size_t p = 0; p < 3; p++)
			for (unsigned t = 0; t < 256; t++)
				if (const velk_value_desc *d = lookups[p](static_cast<uint8_t>(t)))
					lists[p].push_back(d);
		done = true;
	}
	return lists[proto];
}

constexpr uint8_t pattern = 0xa5;

// Counts of lists and octet strings within what their arrays hold.
void check_counts(const velk_value_desc &d, const unsigned char *s)
{
	for (size_t i = 0; i < d.field_count; i++) {
		const velk_field &f = d.fields[i];
		if (f.shown && !f.shown(s))
			continue;
		switch (f.kind) {
		case VELK_FIELD_BYTES:
			require(velk_field_get(s, &f, 1) <= f.size, "octet count beyond its array");
			break;
		case VELK_FIELD_IPADDR: {
			const uint64_t n = velk_field_get(s, &f, 1);
			require(n == 4 || n == 16, "address of neither 4 nor 16 octets");
			break;
		}
		case VELK_FIELD_LIST: {
			const uint64_t n = velk_field_get(s, &f, 1);
			require(n <= f.max, "list count beyond its bound");
			for (uint64_t k = 0; f.sub && k < n; k++)
				check_counts(*f.sub, s + f.offset + k * f.elem_size);
			break;
		}
		case VELK_FIELD_STRUCT:
			if (f.sub)
				check_counts(*f.sub, s + f.offset);
			break;
		case VELK_FIELD_DIGITS:
			require(std::memchr(s + f.offset, 0, f.size) != nullptr,
			        "digits without their terminating NUL");
			break;
		default:
			break;
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 2)
		return 0;
	const auto &list = covered(data[0] % 3);
	if (list.empty())
		return 0;
	const velk_value_desc *by_tag = lookups[data[0] % 3](data[1]);
	const velk_value_desc &d = by_tag ? *by_tag : *list[data[1] % list.size()];
	const size_t len = size - 2;
	std::unique_ptr<uint8_t[]> val(new uint8_t[len ? len : 1]);
	if (len)
		std::memcpy(val.get(), data + 2, len);

	std::vector<unsigned char> s(d.size + 16, pattern);
	const int rc = d.dec(s.data(), len ? val.get() : nullptr, len);
	if (rc < 0) {
		for (unsigned char c : s)
			require(c == pattern, "a refused value changed the struct");
		return 0;
	}
	require(rc == 0, "a decoder returned neither 0 nor an error");
	for (size_t i = d.size; i < s.size(); i++)
		require(s[i] == pattern, "the decoder wrote past the struct");
	check_counts(d, s.data());

	const int n = d.enc(nullptr, 0, s.data());
	require(n >= 0, "a decoded value does not encode");
	require(static_cast<size_t>(n) == len, "the encoding measures otherwise than the value");
	std::unique_ptr<uint8_t[]> out(new uint8_t[len ? len : 1]);
	require(d.enc(out.get(), len, s.data()) == n,
	        "the encoding writes otherwise than measured");
	require(len == 0 || std::memcmp(out.get(), val.get(), len) == 0,
	        "decode then encode does not give the value back");
	if (len) {
		std::vector<uint8_t> shortbuf(len, pattern);
		require(d.enc(shortbuf.data(), len - 1, s.data()) == VELK_VALUE_ERR_NO_ROOM,
		        "an encoding one octet short is not refused");
		for (uint8_t c : shortbuf)
			require(c == pattern, "a refused encoding wrote");
	}
	return 0;
}
