/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: the bounds test that every parse and shift path
 * uses, the safe read of an element kind from a definition table, and the
 * clear of decoded tables.
 */
#ifndef VELK_CODEC_TLV_INTERNAL_H
#define VELK_CODEC_TLV_INTERNAL_H

#include <cstddef>
#include <cstring>

#include "codec/tlv.h"

namespace velk {

/* hdr_fits - is there room for a header of HDR bytes in the LEFT bytes that
 * are left of the run? Must hold before any header byte behind the tag is
 * read. */
constexpr bool hdr_fits(size_t left, size_t hdr)
{
	return hdr <= left;
}

/* value_fits - once the header is known to fit (HDR <= LEFT), does a value
 * of LEN bytes fit in what is left behind it? LEFT - HDR cannot wrap then,
 * and no sum is formed. */
constexpr bool value_fits(size_t left, size_t hdr, size_t len)
{
	return len <= left - hdr;
}

/*
 * kind_of - the kind of entry E as a plain number. A table filled by a C
 * caller, or from raw bytes, may hold values outside enum tlv_kind; loading
 * such a value as the enum is undefined in C++, so the field is read through
 * its bytes and every value above TLV_TYPE_vTvLV_GAN reads as undefined.
 */
inline unsigned kind_of(const tlv_def_entry &e)
{
	static_assert(sizeof(e.type) == sizeof(unsigned), "tlv_kind is 32 bits wide");
	unsigned k;
	std::memcpy(&k, &e.type, sizeof(k));
	return k;
}

/*
 * Clearing decoded tables (clear.cpp).
 *
 * clear_tables zeroes N bytes at P by the path chosen at its first call:
 * clear_avx2 where the machine runs AVX2, clear_portable (memset) elsewhere.
 * The choice stays for the life of the process, kept as an atomic value that
 * each call reads. Each path is exported to the tests on its own (they
 * compile clear.cpp), so both are tested on a machine that runs AVX2.
 */
enum class clear_path : unsigned char { unchosen, portable, avx2 };

void clear_tables(void *p, size_t n);

/* The path clear_tables takes: unchosen before its first call. */
clear_path clear_chosen();

/* The choice clear_tables makes at its first call. */
clear_path clear_pick();

void clear_portable(void *p, size_t n);

#if defined(__x86_64__) || defined(__i386__)
#define VELK_CLEAR_HAS_AVX2 1
/* Any N, any alignment of P; only on a machine that runs AVX2. */
void clear_avx2(void *p, size_t n);
bool cpu_has_avx2();
#else
#define VELK_CLEAR_HAS_AVX2 0
#endif

} // namespace velk

#endif /* VELK_CODEC_TLV_INTERNAL_H */
