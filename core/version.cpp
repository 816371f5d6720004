// SPDX-License-Identifier: Apache-2.0
// The library version, as the build gives it.

#include "core/version.h"

#ifndef VELK_VERSION_STRING
#error "VELK_VERSION_STRING must be defined by the build"
#endif

extern "C" const char *velk_version(void)
{
	return VELK_VERSION_STRING;
}
