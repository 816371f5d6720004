// tlv_test: drives the TLV codec through a fixed series of checks and stops
// at the first expectation that does not hold.

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "codec/tlv.h"
#include "core/panic.h"

// Every writer returns the position that the gross-length rule of its layout
// predicts, for short values and around the 8-bit boundary of a 16-bit length.
static void test_tlv_lens()
{
	uint16_t buf_len;
	uint8_t buff[512];
	alignas(uint16_t) uint8_t src[512] = {0};
	// tlv16_put copies 16-bit words from the same zero bytes.
	const uint16_t *src16 = reinterpret_cast<const uint16_t *>(src);
	uint16_t x;

	for (x = 0; x < 16; x++) {
		buf_len = lv_put(buff, (uint8_t)x, src) - buff;
		VELK_ASSERT(buf_len == LV_GROSS_LEN(x));
		buf_len = tlv_put(buff, 0x23, (uint8_t)x, src) - buff;
		VELK_ASSERT(buf_len == TLV_GROSS_LEN(x));
		buf_len = tlv16_put(buff, 0x23, (uint8_t)x, src16) - buff;
		VELK_ASSERT(buf_len == TLV16_GROSS_LEN(x));
		buf_len = tl16v_put(buff, 0x23, x, src) - buff;
		VELK_ASSERT(buf_len == TL16V_GROSS_LEN(x));
		buf_len = t16lv_put(buff, 0x2342, (uint8_t)x, src) - buff;
		VELK_ASSERT(buf_len == T16LV_GROSS_LEN(x));
		buf_len = tvlv_put(buff, 0x23, x, src) - buff;
		VELK_ASSERT(buf_len == TVLV_GROSS_LEN(x));
	}

	for (x = 250; x < 300; x++) {
		buf_len = tl16v_put(buff, 0x23, x, src) - buff;
		VELK_ASSERT(buf_len == TL16V_GROSS_LEN(x));
		buf_len = tvlv_put(buff, 0x23, x, src) - buff;
		VELK_ASSERT(buf_len == TVLV_GROSS_LEN(x));
	}
}

int main(int, char **)
{
	test_tlv_lens();

	puts("Done.");
	return 0;
}
