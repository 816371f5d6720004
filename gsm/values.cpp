// SPDX-License-Identifier: Apache-2.0
// What the element value layers share: the texts of their error codes and
// the access to a described field of a value struct.

#include "gsm/values.h"

#include <cstring>

const char *velk_value_strerror(int err)
{
	switch (err) {
	case VELK_VALUE_ERR_TOO_SHORT:
		return "value too short";
	case VELK_VALUE_ERR_TOO_LONG:
		return "value too long";
	case VELK_VALUE_ERR_RESERVED:
		return "reserved or spare value";
	case VELK_VALUE_ERR_BAD_DIGIT:
		return "bad BCD digit";
	case VELK_VALUE_ERR_LIST_BOUND:
		return "list longer than its bound";
	case VELK_VALUE_ERR_NO_ROOM:
		return "no room for the value";
	case VELK_VALUE_ERR_INVALID:
		return "field out of range";
	case VELK_VALUE_ERR_NOT_COVERED:
		return "no value coding for this element";
	default:
		return "unknown error";
	}
}

namespace {

// The integer at S + OFFSET of SIZE octets, in host order; 0 for a size
// that no integer field has.
uint64_t load(const void *s, size_t offset, size_t size)
{
	const auto *p = static_cast<const unsigned char *>(s) + offset;
	switch (size) {
	case 1:
		return *p;
	case 2: {
		uint16_t v;
		std::memcpy(&v, p, 2);
		return v;
	}
	case 4: {
		uint32_t v;
		std::memcpy(&v, p, 4);
		return v;
	}
	case 8: {
		uint64_t v;
		std::memcpy(&v, p, 8);
		return v;
	}
	default:
		return 0;
	}
}

} // namespace

uint64_t velk_field_get(const void *s, const struct velk_field *f, int count)
{
	if (!s || !f)
		return 0;
	return count ? load(s, f->count_offset, f->count_size) : load(s, f->offset, f->size);
}

int velk_field_set(void *s, const struct velk_field *f, int count, uint64_t v)
{
	if (!s || !f)
		return VELK_VALUE_ERR_INVALID;
	const size_t size = count ? f->count_size : f->size;
	const size_t offset = count ? f->count_offset : f->offset;
	auto *p = static_cast<unsigned char *>(s) + offset;
	switch (size) {
	case 1:
		if (v > 0xff)
			return VELK_VALUE_ERR_INVALID;
		*p = static_cast<uint8_t>(v);
		return 0;
	case 2: {
		if (v > 0xffff)
			return VELK_VALUE_ERR_INVALID;
		const auto w = static_cast<uint16_t>(v);
		std::memcpy(p, &w, 2);
		return 0;
	}
	case 4: {
		if (v > 0xffffffffu)
			return VELK_VALUE_ERR_INVALID;
		const auto w = static_cast<uint32_t>(v);
		std::memcpy(p, &w, 4);
		return 0;
	}
	case 8:
		std::memcpy(p, &v, 8);
		return 0;
	default:
		return VELK_VALUE_ERR_INVALID;
	}
}
