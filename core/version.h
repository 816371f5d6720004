/* SPDX-License-Identifier: Apache-2.0 */
/*
 * The version of the velk libraries.
 *
 * The header compiles as C11 and as C++.
 */
#ifndef VELK_CORE_VERSION_H
#define VELK_CORE_VERSION_H

#include "core/defs.h"

VELK_BEGIN_DECLS

/* velk_version - the version of the library loaded at run time, as
 * "MAJOR.MINOR.PATCH" (e.g. "0.1.0"). Never null; static text. */
VELK_EXPORT const char *velk_version(void);

VELK_END_DECLS

#endif /* VELK_CORE_VERSION_H */
