/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Building blocks of the value descriptions (struct velk_value_desc of
 * gsm/values.h) and of the value coders behind them: field rows written from
 * the struct member they describe, the void-pointer thunks of a desc's
 * decoder and encoder, the lookup of the descriptions by element
 * identifier, and the big-endian reads and writes the coders share.
 */
#ifndef VELK_GSM_VALUE_FIELDS_INTERNAL_H
#define VELK_GSM_VALUE_FIELDS_INTERNAL_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "gsm/values.h"

namespace velk::vf {

using name_fn = const char *(*)(unsigned);
using shown_fn = int (*)(const void *);

constexpr velk_field scalar(const char *key, velk_field_kind kind, size_t size, size_t offset,
                            name_fn name = nullptr, shown_fn shown = nullptr)
{
	velk_field f{};
	f.key = key;
	f.kind = static_cast<uint8_t>(kind);
	f.size = static_cast<uint8_t>(size);
	f.offset = static_cast<uint16_t>(offset);
	f.name = name;
	f.shown = shown;
	return f;
}

constexpr velk_field counted(const char *key, velk_field_kind kind, size_t size, size_t offset,
                             size_t count_offset, size_t count_size, shown_fn shown = nullptr)
{
	velk_field f = scalar(key, kind, size, offset, nullptr, shown);
	f.count_offset = static_cast<uint16_t>(count_offset);
	f.count_size = static_cast<uint8_t>(count_size);
	return f;
}

constexpr velk_field nested(const char *key, size_t offset, const velk_value_desc *sub,
                            shown_fn shown = nullptr)
{
	velk_field f = scalar(key, VELK_FIELD_STRUCT, 0, offset, nullptr, shown);
	f.sub = sub;
	return f;
}

constexpr velk_field list(const char *key, size_t offset, size_t elem_size, size_t max,
                          size_t count_offset, size_t count_size, const velk_value_desc *sub,
                          shown_fn shown = nullptr)
{
	velk_field f = counted(key, VELK_FIELD_LIST, 0, offset, count_offset, count_size, shown);
	f.elem_size = static_cast<uint16_t>(elem_size);
	f.max = static_cast<uint16_t>(max);
	f.sub = sub;
	return f;
}

// The decoder and encoder of a desc, from the typed ones.
template <class S, int (*Dec)(S *, const uint8_t *, size_t)>
int dec_thunk(void *out, const uint8_t *val, size_t len)
{
	return Dec(static_cast<S *>(out), val, len);
}

template <class S, int (*Enc)(uint8_t *, size_t, const S *)>
int enc_thunk(uint8_t *buf, size_t room, const void *in)
{
	return Enc(buf, room, static_cast<const S *>(in));
}

// Big-endian reads of P[0 ..), which the caller has checked to be there.
inline uint16_t get16(const uint8_t *p)
{
	return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

inline uint32_t get24(const uint8_t *p)
{
	return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

inline uint32_t get32(const uint8_t *p)
{
	return static_cast<uint32_t>(p[0]) << 24 | get24(p + 1);
}

inline void put16(uint8_t *p, uint16_t v)
{
	p[0] = static_cast<uint8_t>(v >> 8);
	p[1] = static_cast<uint8_t>(v);
}

inline void put24(uint8_t *p, uint32_t v)
{
	p[0] = static_cast<uint8_t>(v >> 16);
	p[1] = static_cast<uint8_t>(v >> 8);
	p[2] = static_cast<uint8_t>(v);
}

inline void put32(uint8_t *p, uint32_t v)
{
	p[0] = static_cast<uint8_t>(v >> 24);
	put24(p + 1, v);
}

// The length check every decoder of a fixed-size value makes.
inline int fixed_len(size_t len, size_t want)
{
	if (len < want)
		return VELK_VALUE_ERR_TOO_SHORT;
	if (len > want)
		return VELK_VALUE_ERR_TOO_LONG;
	return 0;
}

// The common end of an encoder: N octets measured; with BUF, ROOM checked
// before anything is written. Returns 0 to go on writing, or the result.
inline int room_for(const uint8_t *buf, size_t room, size_t n)
{
	if (buf && room < n)
		return VELK_VALUE_ERR_NO_ROOM;
	return 0;
}

// One covered element of a protocol: its identifier and its value
// description.
struct covered {
	uint8_t iei;
	const velk_value_desc *desc;
};

// The descriptions of a protocol's elements by identifier, null where none.
struct desc_table {
	const velk_value_desc *d[256];
};

// Not constexpr: reached while building a desc_table, it stops the build.
inline void two_rows_for_one_element()
{
}

// The table of ROWS, built at compile time; two rows for one identifier do
// not compile.
template <size_t N> constexpr desc_table by_iei(const covered (&rows)[N])
{
	desc_table t{};
	for (const covered &c : rows) {
		if (t.d[c.iei])
			two_rows_for_one_element();
		t.d[c.iei] = c.desc;
	}
	return t;
}

} // namespace velk::vf

// Field rows from a member of struct S: key, kind, size and offset.
#define VF_MEMBER_SIZE(S, m) sizeof(std::declval<S &>().m)
#define VF_INT(S, m, key, kind, ...)                                                               \
	velk::vf::scalar(key, kind, VF_MEMBER_SIZE(S, m), offsetof(S, m) __VA_OPT__(, ) __VA_ARGS__)
#define VF_UINT(S, m, key, ...)                                                                    \
	VF_INT(S, m, key, VELK_FIELD_UINT __VA_OPT__(, nullptr, ) __VA_ARGS__)
#define VF_HEX(S, m, key, ...) VF_INT(S, m, key, VELK_FIELD_HEX __VA_OPT__(, nullptr, ) __VA_ARGS__)
#define VF_BOOL(S, m, key, ...)                                                                    \
	VF_INT(S, m, key, VELK_FIELD_BOOL __VA_OPT__(, nullptr, ) __VA_ARGS__)
#define VF_DIGITS(S, m, key, ...)                                                                  \
	VF_INT(S, m, key, VELK_FIELD_DIGITS __VA_OPT__(, nullptr, ) __VA_ARGS__)
#define VF_ENUM(S, m, key, name, ...)                                                              \
	VF_INT(S, m, key, VELK_FIELD_ENUM, name __VA_OPT__(, ) __VA_ARGS__)
#define VF_BYTES(S, m, count, key, ...)                                                            \
	velk::vf::counted(key, VELK_FIELD_BYTES, VF_MEMBER_SIZE(S, m), offsetof(S, m),             \
	                  offsetof(S, count), VF_MEMBER_SIZE(S, count) __VA_OPT__(, ) __VA_ARGS__)
#define VF_IPADDR(S, m, count, key, ...)                                                           \
	velk::vf::counted(key, VELK_FIELD_IPADDR, VF_MEMBER_SIZE(S, m), offsetof(S, m),            \
	                  offsetof(S, count), VF_MEMBER_SIZE(S, count) __VA_OPT__(, ) __VA_ARGS__)
#define VF_STRUCT(S, m, key, sub, ...)                                                             \
	velk::vf::nested(key, offsetof(S, m), sub __VA_OPT__(, ) __VA_ARGS__)
#define VF_LIST(S, m, count, key, sub, ...)                                                        \
	velk::vf::list(key, offsetof(S, m), sizeof(std::declval<S &>().m[0]),                      \
	               sizeof(std::declval<S &>().m) / sizeof(std::declval<S &>().m[0]),           \
	               offsetof(S, count), VF_MEMBER_SIZE(S, count),                               \
	               sub __VA_OPT__(, ) __VA_ARGS__)

// A value description of struct S with coders S##_dec and S##_enc and the
// field array FIELDS.
#define VF_DESC(S, fields)                                                                         \
	{                                                                                          \
#S, sizeof(struct S), fields, sizeof(fields) / sizeof(fields[0]),                  \
			velk::vf::dec_thunk < struct S, S##_dec>, velk::vf::enc_thunk < struct S,  \
			S##_enc>                                                                   \
	}

// The description of struct S that only describes a nested struct or a
// list entry (the element's coder codes it), with the field array FIELDS.
#define VF_ENTRY_DESC(S, fields)                                                                   \
	{                                                                                          \
#S, sizeof(struct S), fields, sizeof(fields) / sizeof(fields[0]), nullptr, nullptr \
	}

#endif /* VELK_GSM_VALUE_FIELDS_INTERNAL_H */
