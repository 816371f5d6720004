// SPDX-License-Identifier: Apache-2.0
// DTAP element values: the lookup by element identity, the shared codings
// of gsm/ident.h where the element is one of them.

#include "gsm/gsm0408_values.h"

#include "gsm/gsm0408.h"
#include "gsm/ident.h"

extern "C" const struct velk_value_desc *gsm0408_value_desc(uint16_t ident)
{
	switch (ident) {
	case GSM0408_EI_MOBILE_IDENTITY:
		return &gsm_mobile_identity_desc;
	case GSM0408_EI_LOCATION_AREA_IDENTIFICATION:
		return &gsm_lai_desc;
	case GSM0408_EI_ROUTING_AREA_IDENTIFICATION:
		return &gsm_rai_desc;
	default:
		return nullptr;
	}
}

extern "C" const struct velk_value_desc *gsm0408_value_desc_in(uint8_t pd, uint8_t type,
                                                               uint8_t iei)
{
	return gsm0408_value_desc(gsm0408_ie_ident(pd, type, iei));
}
