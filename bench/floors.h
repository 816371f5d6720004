/* SPDX-License-Identifier: Apache-2.0 */
/*
 * The floors the codec is measured against: the least work of each job,
 * written plainly and sharing no code and no trick with the codec, so that
 * a ratio to a floor moves when the codec gets slower.
 *
 *   clear_*        empty N bytes (a multiple of 256) with a plain store loop,
 *                  or with the C library's memset; the fastest of them is
 *                  the clear floor
 *   walk_floor     step from element to element of a run (tag, kind,
 *                  length, next) with one switch on the kind and the bounds
 *                  tests alone; files nothing. The parse limit is the clear
 *                  floor plus this walk.
 *   scan_floor     find the present slots of a decoded table, reading its
 *                  256 slots at the machine's full vector width
 *   encode_floor   scan_floor, then one memcpy of the encoded bytes into a
 *                  message buffer: the floor of tlv_encode
 *   copy_floor     the memcpy alone: the floor of an encoder that is given
 *                  its tags in order
 *
 * They are compiled out of line, in files of their own, so that a benchmark
 * calls them the way it calls the library.
 */
#ifndef VELK_BENCH_FLOORS_H
#define VELK_BENCH_FLOORS_H

#include <cstddef>
#include <cstdint>

#include "codec/tlv.h"
#include "core/msgb.h"

/* 1 where the floors have x86 vector code (SSE2, and AVX2 where it runs). */
#if defined(__x86_64__) || defined(__i386__)
#define VELK_BENCH_X86 1
#else
#define VELK_BENCH_X86 0
#endif

namespace velk_bench {

using clear_fn = void (*)(void *p, size_t n);

/* memset, as the C library gives it. */
void clear_memset(void *p, size_t n);

/* A loop of 16-byte stores (SSE2, on every x86-64). Null where the build
 * has none. */
extern const clear_fn clear_sse2;

/* A loop of 32-byte stores (AVX2). Null where the build has none; call only
 * when have_avx2() says so. */
extern const clear_fn clear_avx2;

/* A loop of 64-byte stores (AVX-512F). Null where the build has none; call
 * only when have_avx512() says so. */
extern const clear_fn clear_avx512;

/* Does this machine run AVX2 (AVX-512F) code? Asked once at load time. */
bool have_avx2();
bool have_avx512();

/* The number of elements in the run BUF[0 .. LEN) read with DEF, or a
 * negative code (as tlv_parse's) at the first element that does not fit or
 * has no definition. */
int walk_floor(const tlv_def *def, const uint8_t *buf, size_t len);

/* The number of present slots of TP (val not null). */
int scan_floor(const tlv_decoded *tp);

/* scan_floor, then the N bytes at BYTES appended to MSG. Returns N, or
 * VELK_TLVP_ERR_NO_ROOM. */
int encode_floor(msgb *msg, const tlv_decoded *tp, const uint8_t *bytes, size_t n);

/* The N bytes at BYTES appended to MSG: N, or VELK_TLVP_ERR_NO_ROOM. */
int copy_floor(msgb *msg, const uint8_t *bytes, size_t n);

} // namespace velk_bench

#endif /* VELK_BENCH_FLOORS_H */
