// SPDX-License-Identifier: Apache-2.0
// NS: the PDU type and, for NS-UNITDATA, the BVCI and the BSSGP PDU.

#include "tools/capture/layers.h"

namespace velk_capture {

// Names NS PDU types and splits a PDU into its type and, for type 0x00 alone, its BVCI and
// payload. The two functions are independent and keep no state.
const char *ns_type_name(uint8_t type)
{
	switch (type) {
	case 0x00:
		return "NS-UNITDATA";
	case 0x02:
		return "NS-RESET";
	case 0x03:
		return "NS-RESET-ACK";
	case 0x04:
		return "NS-BLOCK";
	case 0x05:
		return "NS-BLOCK-ACK";
	case 0x06:
		return "NS-UNBLOCK";
	case 0x07:
		return "NS-UNBLOCK-ACK";
	case 0x08:
		return "NS-STATUS";
	case 0x0a:
		return "NS-ALIVE";
	case 0x0b:
		return "NS-ALIVE-ACK";
	case 0x0c:
		return "SNS-ACK";
	case 0x0d:
		return "SNS-ADD";
	case 0x0e:
		return "SNS-CHANGE-WEIGHT";
	case 0x0f:
		return "SNS-CONFIG";
	case 0x10:
		return "SNS-CONFIG-ACK";
	case 0x11:
		return "SNS-DELETE";
	case 0x12:
		return "SNS-SIZE";
	case 0x13:
		return "SNS-SIZE-ACK";
	default:
		return "?";
	}
}

verdict ns(const uint8_t *p, size_t n, ns_out &out)
{
	if (n < 1)
		return cut("NS PDU type");
	out.type = p[0];
	out.bvci = 0;
	out.p = nullptr;
	out.n = 0;
	// Other types are ok at a single byte, with BVCI 0 and a null payload, so the type must be
	// tested before the payload is used.
	if (out.type != 0x00)
		return ok;
	if (n < 4)
		return cut("NS-UNITDATA header");
	// p[1] is stepped over unchecked; a PDU of exactly 4 bytes gives an empty payload.
	out.bvci = be16(p + 2);
	out.p = p + 4;
	out.n = n - 4;
	return ok;
}

} // namespace velk_capture
