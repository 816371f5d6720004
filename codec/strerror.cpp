// SPDX-License-Identifier: Apache-2.0
// Texts for the codec's result codes.

#include "codec/tlv.h"

// Turns a codec result code into a constant text that the caller must not free.
extern "C" const char *velk_tlvp_strerror(int rc)
{
	// Parses and shifts return counts or lengths on success, so 0 or 7 is no error.
	if (rc >= 0)
		return "success";
	switch (rc) {
	case VELK_TLVP_ERR_OFS_BEYOND_BUFFER:
		return "element header runs past the end of the buffer";
	case VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER:
		return "element value runs past the end of the buffer";
	case VELK_TLVP_ERR_UNKNOWN_TAG:
		return "tag without definition";
	case VELK_TLVP_ERR_NO_ROOM:
		return "message buffer lacks room";
	case VELK_TLVP_ERR_UNENCODABLE:
		return "value cannot be encoded in its layout";
	case VELK_TLVP_ERR_INVALID_ARG:
		return "invalid argument";
	case VELK_TLVP_ERR_BAD_HEADER:
		return "malformed message header";
	case VELK_TLVP_ERR_UNKNOWN_MSG:
		return "message type without definition";
	// Negative codes without a case land here, so the result is never null.
	default:
		return "unknown error";
	}
}
