/*
 * The GSM 08.08 (3GPP TS 48.008, BSSMAP) definition table.
 */
#ifndef VELK_GSM_GSM0808_H
#define VELK_GSM_GSM0808_H

#include "codec/tlv.h"

VELK_BEGIN_DECLS

/*
 * gsm0808_att_tlvdef - the definition table of the BSSMAP information
 * elements, for tlv_parse and the encoders. The table is static, built at
 * compile time; every call returns the same pointer. Tags that the standard
 * does not define are TLV_TYPE_NONE.
 */
VELK_EXPORT const struct tlv_def *gsm0808_att_tlvdef(void);

VELK_END_DECLS

#endif /* VELK_GSM_GSM0808_H */
