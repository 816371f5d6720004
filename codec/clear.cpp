// SPDX-License-Identifier: Apache-2.0
// Emptying decoded tables: the bulk of a parse of a short message.

#include <cstring>

#include "codec/tlv_internal.h"

// Out of line, so that no caller sees the size: with a table's 4096 bytes
// known, g++ 12.2 writes the memset inline as a string store, which took
// 70 ns against 45 ns for the C library's memset on the benchmark machine.
void velk::clear_tables(void *p, size_t n)
{
	std::memset(p, 0, n);
}
