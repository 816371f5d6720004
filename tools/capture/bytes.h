/* SPDX-License-Identifier: Apache-2.0 */
// The byte readers and the verdict every capture layer returns. Each layer
// reads from a (pointer, length) pair it was handed and never forms a
// pointer beyond it: lengths are compared with what is left before any
// pointer moves.
#ifndef VELK_TOOLS_CAPTURE_BYTES_H
#define VELK_TOOLS_CAPTURE_BYTES_H

#include <cstddef>
#include <cstdint>

namespace velk_capture {

inline uint16_t be16(const uint8_t *p)
{
	return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

inline uint32_t be24(const uint8_t *p)
{
	return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

inline uint32_t be32(const uint8_t *p)
{
	return static_cast<uint32_t>(p[0]) << 24 | be24(p + 1);
}

inline uint16_t le16(const uint8_t *p)
{
	return static_cast<uint16_t>(p[1] << 8 | p[0]);
}

inline uint32_t le24(const uint8_t *p)
{
	return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

inline uint32_t le32(const uint8_t *p)
{
	return static_cast<uint32_t>(p[3]) << 24 | le24(p);
}

// What a layer made of its bytes.
enum class st : uint8_t {
	ok,  // read; the outputs are set
	cut, // a length of the layer reaches past the bytes it was given (the
	     // frame was cut by the snap length, or the length is wrong)
	bad, // the bytes are not this layer's (a wrong version, a length
	     // below the minimum, ...)
};

struct verdict {
	st s;
	const char *why; // the fault in words; null for st::ok
};

constexpr verdict ok{st::ok, nullptr};

constexpr verdict cut(const char *why)
{
	return {st::cut, why};
}

constexpr verdict bad(const char *why)
{
	return {st::bad, why};
}

} // namespace velk_capture

#endif
