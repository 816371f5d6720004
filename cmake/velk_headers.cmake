# SPDX-License-Identifier: Apache-2.0
# The public headers of the two libraries, shared by the install rules and by
# the packaging tests (which parse them for the exported functions).
#
# Rule: every .h directly in core/ belongs to libvelkcore and every .h directly
# in codec/ or gsm/ to libvelkgsm, and is public - installed under include/velk/ and
# part of the ABI - unless its name ends in "_internal.h". A header meant for
# the library's own sources only must carry that suffix.
#
# Sets VELK_CORE_PUBLIC_HEADERS, VELK_CODEC_PUBLIC_HEADERS (codec/),
# VELK_PROTO_PUBLIC_HEADERS (gsm/) and VELK_GSM_PUBLIC_HEADERS (the last two
# together; absolute paths, sorted), and VELK_PROTO_PUBLIC_DEFS (below). The globs are re-evaluated at build time, so a new header is
# picked up without touching this file.
include_guard(DIRECTORY)

function(_velk_public_headers out dir)
  file(GLOB _all CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.h")
  list(FILTER _all EXCLUDE REGEX "_internal\\.h$")
  list(SORT _all)
  set(${out} "${_all}" PARENT_SCOPE)
endfunction()

_velk_public_headers(VELK_CORE_PUBLIC_HEADERS core)
_velk_public_headers(VELK_CODEC_PUBLIC_HEADERS codec)
_velk_public_headers(VELK_PROTO_PUBLIC_HEADERS gsm)
set(VELK_GSM_PUBLIC_HEADERS ${VELK_CODEC_PUBLIC_HEADERS} ${VELK_PROTO_PUBLIC_HEADERS})

# The row files (.def) directly in gsm/ are included by the public headers
# there (X-macro rows: constants, tables and names come from them), so they
# are installed with them: VELK_PROTO_PUBLIC_DEFS (absolute paths, sorted).
file(GLOB VELK_PROTO_PUBLIC_DEFS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/gsm/*.def")
list(SORT VELK_PROTO_PUBLIC_DEFS)
