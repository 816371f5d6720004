/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: what the RSL message functions take from the RSL
 * tables beyond the public accessors.
 */
#ifndef VELK_GSM_GSM0858_INTERNAL_H
#define VELK_GSM_GSM0858_INTERNAL_H

#include <cstdint>

#include "codec/msg_internal.h"

namespace velk {

/* What gsm0858_att_tlvdef returns, reached without the exported symbol
 * (a call through the PLT from inside the library). */
const tlv_def *gsm0858_table();

/* The definition of message type TYPE in the group GROUP (a discriminator,
 * T bit clear) and its facts (see msg_facts), worked out at compile time;
 * both null for a type that group does not define. */
const tlv_msg_def *gsm0858_find(uint8_t type, uint8_t group, const msg_facts **facts);

} // namespace velk

#endif /* VELK_GSM_GSM0858_INTERNAL_H */
