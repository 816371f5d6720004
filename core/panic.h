/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Fatal errors: velk_panic and the assertion macro VELK_ASSERT.
 */
#ifndef VELK_CORE_PANIC_H
#define VELK_CORE_PANIC_H

#include "core/defs.h"

VELK_BEGIN_DECLS

/*
 * velk_panic - report a fatal error and end the process.
 *
 * Formats FMT and the values that follow it as printf does. Standard output
 * is flushed first, so that everything the program has already written to it
 * reaches its pipe or file ahead of the message; the message then goes to
 * standard error, and the process ends with abort() (SIGABRT). Never returns.
 */
VELK_NORETURN VELK_EXPORT void velk_panic(const char *fmt, ...) VELK_PRINTF(1, 2);

VELK_END_DECLS

/*
 * VELK_ASSERT(cond) - evaluate COND once; when it is false, end the process
 * through velk_panic with the message
 *
 *     Assert failed <source text of cond> <file>:<line>
 *
 * The source text is passed as a value for "%s", never as the format, so a
 * percent sign in the condition is printed as it stands. <file> is the
 * compiler's name for the current file; the build maps the source root away,
 * so it reads relative to the root (tlv/tlv_test.cpp).
 */
#define VELK_ASSERT(cond)                                                                          \
	do {                                                                                       \
		if (!(cond))                                                                       \
			velk_panic("Assert failed %s %s:%d\n", #cond, __FILE__, __LINE__);         \
	} while (0)

#endif /* VELK_CORE_PANIC_H */
