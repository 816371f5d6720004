/* SPDX-License-Identifier: Apache-2.0 */
/* Library calls with a kind given as a plain number (see raw_kind.c). */
#ifndef VELK_TESTS_CODEC_RAW_KIND_H
#define VELK_TESTS_CODEC_RAW_KIND_H

#include <stddef.h>
#include <stdint.h>

#include "codec/msg.h"
#include "codec/tlv.h"

#ifdef __cplusplus
extern "C" {
#endif

/* tlv_kind_name of KIND. */
const char *raw_kind_name(unsigned kind);

/* tlv_msg_parse_run_unknown with UNKNOWN_AS. */
int raw_msg_parse_run_unknown(struct tlv_msg *m, const struct tlv_def *def,
                              const struct tlv_msg_def *mdef, uint8_t type, const uint8_t *data,
                              size_t len, size_t ies_offset, unsigned unknown_as);

#ifdef __cplusplus
}
#endif

#endif
