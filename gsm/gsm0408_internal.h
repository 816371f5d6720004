/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: what the DTAP message functions take from the
 * DTAP tables beyond the public accessors.
 */
#ifndef VELK_GSM_GSM0408_INTERNAL_H
#define VELK_GSM_GSM0408_INTERNAL_H

#include <cstdint>

#include "codec/msg_internal.h"

namespace velk {

/* The definition of message TYPE of protocol PD, as gsm0408_msg_def gives
 * it, and its facts (see msg_facts); both null for a message not defined. */
const tlv_msg_def *gsm0408_find_def(uint8_t pd, uint8_t type, const msg_facts **facts);

} // namespace velk

#endif /* VELK_GSM_GSM0408_INTERNAL_H */
