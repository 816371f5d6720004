// SPDX-License-Identifier: Apache-2.0
// velk_panic: flush what the program wrote, report, abort.

#include "core/panic.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

extern "C" void velk_panic(const char *fmt, ...)
{
	// Progress lines still in stdout's buffer would be lost by abort(); when
	// stdout is a pipe or a file it is fully buffered, so flush it first.
	std::fflush(stdout);

	va_list ap;
	va_start(ap, fmt);
	std::vfprintf(stderr, fmt, ap);
	va_end(ap);
	std::fflush(stderr);

	std::abort();
}
