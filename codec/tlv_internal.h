/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: the bounds test that every parse and shift path
 * uses, the safe read of an element kind from a definition table, and the
 * clear of decoded tables.
 */
#ifndef VELK_CODEC_TLV_INTERNAL_H
#define VELK_CODEC_TLV_INTERNAL_H

#include <atomic>
#include <cstddef>
#include <cstring>

#include "codec/clear_internal.h"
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

/* The clear picked for this CPU (parse.cpp): starts as a stub that picks it
 * on a first call, and is set at load, before any caller can time it. */
extern std::atomic<clear_fn> clear_picked;

/*
 * clear_tables - zero N bytes at P: the decoded tables a parse empties on
 * entry, the bulk of a parse of a short message. A call through the pointer
 * picked at load (clear_internal.h, clear_pick): one predicted indirect call
 * a parse, and the size stays out of the compiler's sight (with 4096 known,
 * g++ 12 writes the memset inline as a string store, slower still).
 */
inline void clear_tables(void *p, size_t n)
{
	clear_picked.load(std::memory_order_relaxed)(p, n);
}

} // namespace velk

#endif /* VELK_CODEC_TLV_INTERNAL_H */
