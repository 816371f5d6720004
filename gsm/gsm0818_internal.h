/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: what the BSSGP PDU functions take from the BSSGP
 * tables beyond the public accessors.
 */
#ifndef VELK_GSM_GSM0818_INTERNAL_H
#define VELK_GSM_GSM0818_INTERNAL_H

#include <cstdint>

#include "codec/msg_internal.h"

namespace velk {

/* What gsm0818_att_tlvdef returns, reached without the exported symbol
 * (a call through the PLT from inside the library). */
const tlv_def *gsm0818_table();

/* The definition of PDU type TYPE, as gsm0818_msg_def gives it, and its
 * facts (see msg_facts), worked out at compile time; both null for a type
 * not defined. */
const tlv_msg_def *gsm0818_find(uint8_t type, const msg_facts **facts);

} // namespace velk

#endif /* VELK_GSM_GSM0818_INTERNAL_H */
