/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Small definitions shared by the velk libraries and their users.
 *
 * The header compiles as C11 and as C++.
 */
#ifndef VELK_CORE_DEFS_H
#define VELK_CORE_DEFS_H

/* Marks a function as part of a library's public interface. Both libraries
 * are built with hidden visibility, so only functions marked with this macro
 * are exported from the shared objects. */
#if defined(__GNUC__) || defined(__clang__)
#define VELK_EXPORT __attribute__((visibility("default")))
#else
#define VELK_EXPORT
#endif

/* A function that never returns to its caller. */
#if defined(__cplusplus)
#define VELK_NORETURN [[noreturn]]
#else
#define VELK_NORETURN _Noreturn
#endif

/* printf-style format checking: argument FMT is the format, the values start
 * at argument FIRST. */
#if defined(__GNUC__) || defined(__clang__)
#define VELK_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define VELK_PRINTF(fmt, first)
#endif

#if defined(__cplusplus)
#define VELK_BEGIN_DECLS extern "C" {
#define VELK_END_DECLS }
#else
#define VELK_BEGIN_DECLS
#define VELK_END_DECLS
#endif

/* Number of elements of an array (not of a pointer). Defined only when no
 * ARRAY_SIZE is defined already, so that a program's own definition, made
 * before this header is included, stays. */
#ifndef ARRAY_SIZE
#define ARRAY_SIZE(x) (sizeof(x) / sizeof((x)[0]))
#endif

#endif /* VELK_CORE_DEFS_H */
