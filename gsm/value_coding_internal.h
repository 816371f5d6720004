/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: what the RSL and BSSGP value coders share beyond
 * the field rows of gsm/value_fields_internal.h - the tables of names of
 * coded values, the argument and length checks of the decoders, the
 * common end of the encoders, and the coders of a value that is one number.
 *
 * A decoder checks its arguments and the length, reads the fields into a
 * local struct, checks them, and only then copies the struct out; an encoder
 * checks the struct, builds the value in a local buffer and hands it to
 * emit(), which measures, checks the room and copies. So no output is
 * touched on an error.
 */
#ifndef VELK_GSM_VALUE_CODING_INTERNAL_H
#define VELK_GSM_VALUE_CODING_INTERNAL_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gsm/ident.h"
#include "gsm/values.h"

namespace velk::values {

// One coded value and its name; a coding's names are one table of rows.
struct name_row {
	unsigned value;
	const char *name;
};

// The name of V in ROWS, or OTHER when no row has it.
template <size_t N>
constexpr const char *name_of(const name_row (&rows)[N], unsigned v, const char *other)
{
	for (const auto &r : rows)
		if (r.value == v)
			return r.name;
	return other;
}

// Whether V has a row in ROWS.
template <size_t N> constexpr bool named(const name_row (&rows)[N], unsigned v)
{
	for (const auto &r : rows)
		if (r.value == v)
			return true;
	return false;
}

// The arguments every decoder checks first: 0, or VELK_VALUE_ERR_INVALID
// for a null OUT, or a null VAL with a non-zero LEN.
inline int dec_args(const void *out, const uint8_t *val, size_t len)
{
	return !out || (!val && len) ? VELK_VALUE_ERR_INVALID : 0;
}

// The checks of a decoder of a value of exactly WANT octets: the arguments,
// then the length.
inline int dec_fixed(const void *out, const uint8_t *val, size_t len, size_t want)
{
	if (int rc = dec_args(out, val, len))
		return rc;
	if (len < want)
		return VELK_VALUE_ERR_TOO_SHORT;
	return len > want ? VELK_VALUE_ERR_TOO_LONG : 0;
}

// The end of every encoder: the N octets built in TMP go to BUF (or are only
// measured, BUF null). Returns N, or VELK_VALUE_ERR_NO_ROOM with BUF
// untouched.
inline int emit(uint8_t *buf, size_t room, const uint8_t *tmp, size_t n)
{
	if (!buf)
		return static_cast<int>(n);
	if (room < n)
		return VELK_VALUE_ERR_NO_ROOM;
	if (n)
		std::memcpy(buf, tmp, n);
	return static_cast<int>(n);
}

// A field of one bit holds 0 or 1.
constexpr bool bit(unsigned v)
{
	return v <= 1;
}

// The big-endian number of the N octets at P (N at most 4).
inline uint32_t get_be(const uint8_t *p, size_t n)
{
	uint32_t v = 0;
	for (size_t i = 0; i < n; i++)
		v = v << 8 | p[i];
	return v;
}

// The low N octets of V at P, big-endian.
inline void put_be(uint8_t *p, size_t n, uint32_t v)
{
	for (size_t i = n; i-- > 0; v >>= 8)
		p[i] = static_cast<uint8_t>(v);
}

// The digits of a Mobile Identity value of type TYPE (an IMSI or an IMEI):
// 0 with DIGITS filled, the error of gsm_mobile_identity_dec, RESERVED for
// an identity of another type, or TOO_LONG for more digits than DIGITS
// holds with its NUL (which the type's bound keeps from happening); DIGITS
// untouched on an error.
template <size_t N>
int mi_digits_dec(char (&digits)[N], unsigned type, const uint8_t *val, size_t len)
{
	static_assert(N <= sizeof(gsm_mobile_identity::digits),
	              "at most a Mobile Identity's digits");
	gsm_mobile_identity mi;
	if (int rc = gsm_mobile_identity_dec(&mi, val, len))
		return rc;
	if (mi.type != type)
		return VELK_VALUE_ERR_RESERVED;
	if (!std::memchr(mi.digits, '\0', N))
		return VELK_VALUE_ERR_TOO_LONG;
	std::memcpy(digits, mi.digits, N);
	return 0;
}

// DIGITS encoded as a Mobile Identity value of type TYPE: as
// gsm_mobile_identity_enc, and INVALID for DIGITS without a NUL.
template <size_t N>
int mi_digits_enc(uint8_t *buf, size_t room, unsigned type, const char (&digits)[N])
{
	static_assert(N <= sizeof(gsm_mobile_identity::digits),
	              "at most a Mobile Identity's digits");
	if (!std::memchr(digits, '\0', N))
		return VELK_VALUE_ERR_INVALID;
	gsm_mobile_identity mi = {};
	mi.type = static_cast<uint8_t>(type);
	std::memcpy(mi.digits, digits, N);
	return gsm_mobile_identity_enc(buf, room, &mi);
}

} // namespace velk::values

// The coders of struct T, whose value is one number of N octets held
// whole in MEMBER (an unsigned integer of N octets).
#define VELK_NUMBER_VALUE(T, member, n)                                                            \
	int T##_dec(struct T *out, const uint8_t *val, size_t len)                                 \
	{                                                                                          \
		static_assert(sizeof out->member == (n), "a member of the value's size");          \
		if (int rc = velk::values::dec_fixed(out, val, len, n))                            \
			return rc;                                                                 \
		out->member = static_cast<decltype(out->member)>(velk::values::get_be(val, n));    \
		return 0;                                                                          \
	}                                                                                          \
	int T##_enc(uint8_t *buf, size_t room, const struct T *in)                                 \
	{                                                                                          \
		if (!in)                                                                           \
			return VELK_VALUE_ERR_INVALID;                                             \
		uint8_t v[n];                                                                      \
		velk::values::put_be(v, n, in->member);                                            \
		return velk::values::emit(buf, room, v, n);                                        \
	}

#endif /* VELK_GSM_VALUE_CODING_INTERNAL_H */
