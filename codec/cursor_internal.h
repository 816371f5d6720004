/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: one step of the wire-order cursor, inline, so that
 * the message parser walks a run without a call per element (tlv_next, being
 * exported, is reached through the PLT from inside the library).
 */
#ifndef VELK_CODEC_CURSOR_INTERNAL_H
#define VELK_CODEC_CURSOR_INTERNAL_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codec/tlv.h"
#include "codec/tlv_internal.h"

namespace velk {

/* The layouts an undefined tag can be read in (tlv_cursor.unknown_as): the
 * kinds whose element length the bytes themselves give. */
constexpr bool unknown_layout(unsigned k)
{
	return k == TLV_TYPE_T || k == TLV_TYPE_TV || k == TLV_TYPE_TLV || k == TLV_TYPE_TL16V ||
	       k == TLV_TYPE_TvLV || k == TLV_TYPE_vTvLV_GAN;
}

/* The kind K as a plain number: the caller may have stored a value outside
 * enum tlv_kind, which must not be loaded as the enum (see kind_of). */
inline unsigned kind_of_value(const tlv_kind &k)
{
	unsigned n;
	std::memcpy(&n, &k, sizeof(n));
	return n;
}

/* The element that broke: what tlv_next reports with an error. */
inline int cursor_fault(tlv_element *el, int rc, uint8_t tag, unsigned kind, size_t offset,
                        uint8_t unknown)
{
	el->tag = tag;
	el->kind = static_cast<tlv_kind>(kind);
	el->offset = offset;
	el->hdr_len = 0;
	el->len = 0;
	el->val = nullptr;
	el->unknown = unknown;
	return rc;
}

inline void cursor_found(tlv_element *el, uint8_t tag, unsigned kind, size_t offset, size_t hdr,
                         size_t len, const uint8_t *val, uint8_t unknown)
{
	el->tag = tag;
	el->kind = static_cast<tlv_kind>(kind);
	el->offset = offset;
	el->hdr_len = static_cast<uint8_t>(hdr);
	el->len = static_cast<uint16_t>(len);
	el->val = val;
	el->unknown = unknown;
}

/* Sets CUR up over BUF[0 .. LEN) with DEF, without leading LV elements or
 * unknown_as, as the message functions read a run (arguments already
 * checked). */
inline void cursor_start(tlv_cursor *cur, const tlv_def *def, const uint8_t *buf, size_t len)
{
	cur->def = def;
	cur->buf = buf;
	cur->len = len;
	cur->pos = 0;
	cur->lead[0] = cur->lead[1] = 0;
	cur->lead_pos = 0;
	cur->unknown_as = TLV_TYPE_NONE;
}

/* A leading LV element (tagless): the step's own reading of it, out of line,
 * as it is met once per run; for tlv_parse, which reads the leading elements
 * apart. CUR must have a leading element left to read. */
int cursor_lead(tlv_cursor *cur, tlv_element *el);

/*
 * cursor_step - tlv_next without the argument checks: CUR and EL are not
 * null and CUR was set up by tlv_cursor_init (or as it sets a cursor up).
 * The element step of the library (velk_tlv_step, codec/tlv.h): the inline
 * tlv_next, tlv_next_call, tlv_parse and the message parse all read
 * through it, so that they agree by construction.
 *
 * LEADS false leaves the leading LV elements out, for a caller that reads
 * them first (cursor_lead) or whose runs have none. UNKNOWN false reads
 * CUR->UNKNOWN_AS as TLV_TYPE_NONE, for tlv_parse, which has no such layout.
 * The step holds no call, so the compiler keeps the cursor and the element
 * in registers (bench/README.md: msg_parse_check).
 */
template <bool LEADS, bool UNKNOWN = true>
[[gnu::always_inline]] inline int cursor_step(tlv_cursor *cur, tlv_element *el)
{
	return velk_tlv_step(cur, el, LEADS, UNKNOWN);
}

} // namespace velk

#endif /* VELK_CODEC_CURSOR_INTERNAL_H */
