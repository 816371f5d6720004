/* SPDX-License-Identifier: Apache-2.0 */
/*
 * The limits the codec is measured against: the least work that still does
 * each job safely, written as plainly as the machine allows. Every figure of
 * the benchmark is read as a ratio to one of these, measured in the same run.
 *
 *   clear_*          empty N bytes (a multiple of 128) of a decoded table
 *   walk_parse       clear with the fastest stores, then one pointer walk
 *                    with a switch on the kind, the bounds tests safety
 *                    needs and first occurrences filed; same results as
 *                    tlv_parse
 *   walk_parse_n     the same into COUNT tables (as tlv_parse2)
 *   scan_encode      one pass over the 256 slots, copying the present ones
 *                    out in their layouts (as tlv_encode)
 *   scan_encode_ordered  the same over a tag list (as tlv_encode_ordered)
 *   scan_encode_wide     scan_encode testing eight slots at a time
 *
 * None of them checks its arguments for null: that is the caller's part in
 * a limit. They are compiled out of line, in their own file, so that a
 * benchmark calls them the way it calls the library.
 */
#ifndef VELK_BENCH_LIMITS_H
#define VELK_BENCH_LIMITS_H

#include <cstddef>
#include <cstdint>

#include "codec/tlv.h"
#include "core/msgb.h"

namespace velk_bench {

using clear_fn = void (*)(void *p, size_t n);

/* memset, as the C library gives it. */
void clear_memset(void *p, size_t n);

/* 16-byte stores (SSE2, on every x86-64). Null where the build has none. */
extern const clear_fn clear_sse2;

/* 32-byte stores (AVX2). Null where the build has none; call only when
 * have_avx2() says so. */
extern const clear_fn clear_avx2;

/* Does this machine run AVX2 code? Asked once at load time. */
bool have_avx2();

/* The fastest clear of this machine, chosen once at load time: clear_avx2
 * where AVX2 runs, clear_memset otherwise. */
clear_fn fastest_clear();

int walk_parse(tlv_decoded *dec, const tlv_def *def, const uint8_t *buf, size_t buf_len,
               uint8_t lead_lv_tag, uint8_t lead_lv_tag2);

int walk_parse_n(tlv_decoded *dec, int count, const tlv_def *def, const uint8_t *buf,
                 size_t buf_len, uint8_t lead_lv_tag, uint8_t lead_lv_tag2);

int scan_encode(msgb *msg, const tlv_def *def, const tlv_decoded *tp);

/* scan_encode with eight slots tested at a time: not a limit for the
 * targets, a figure for what a wider scan would gain. */
int scan_encode_wide(msgb *msg, const tlv_def *def, const tlv_decoded *tp);

int scan_encode_ordered(msgb *msg, const tlv_def *def, const tlv_decoded *tp,
                        const uint8_t *tag_order, unsigned tag_count);

} // namespace velk_bench

#endif /* VELK_BENCH_LIMITS_H */
