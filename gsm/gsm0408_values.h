/* SPDX-License-Identifier: Apache-2.0 */
/*
 * DTAP element values (gsm/values.h): the value descriptions of the DTAP
 * elements, found by element identity (GSM0408_EI_*, gsm/gsm0408.h), since
 * an IEI names different elements in different messages. The identities
 * whose coding is shared with the other protocols (Mobile Identity,
 * Location Area Identification, Routing Area Identification) use the shared
 * codings of gsm/ident.h.
 */
#ifndef VELK_GSM_GSM0408_VALUES_H
#define VELK_GSM_GSM0408_VALUES_H

#include <stdint.h>

#include "core/defs.h"
#include "gsm/values.h"

VELK_BEGIN_DECLS

/* gsm0408_value_desc - the value description of element identity IDENT, or
 * null for one without a value coding here. Static. */
VELK_EXPORT const struct velk_value_desc *gsm0408_value_desc(uint16_t ident);

/* gsm0408_value_desc_in - the same for the element filed under IEI (its
 * slot, for a positional element) in message TYPE of protocol PD. */
VELK_EXPORT const struct velk_value_desc *gsm0408_value_desc_in(uint8_t pd, uint8_t type,
                                                                uint8_t iei);

VELK_END_DECLS

#endif /* VELK_GSM_GSM0408_VALUES_H */
