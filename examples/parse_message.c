// SPDX-License-Identifier: Apache-2.0
/*
 * parse_message: read a BSSMAP message with the GSM 08.08 definition table,
 * print each element, encode the decoded table back into a message buffer
 * and check that the bytes come out as they went in.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "codec/tlv.h"
#include "core/msgb.h"
#include "gsm/gsm0808.h"

/* Layer 3 Information (0x17, TLV, 20 bytes), Chosen Encryption Algorithm
 * (0x2c, TV) and Speech Version (0x40, TV). */
static const uint8_t message[] = {
	0x17, 0x14, 0x06, 0x2b, 0x12, 0x2b, 0x0b, 0x40, 0x2b, 0xb7, 0x05, 0xd0, 0x63,
	0x82, 0x95, 0x03, 0x05, 0x40, 0x07, 0x08, 0x43, 0x90, 0x2c, 0x04, 0x40, 0x42,
};

int main(void)
{
	const struct tlv_def *def = gsm0808_att_tlvdef();
	struct tlv_decoded dec;

	int rc = tlv_parse(&dec, def, message, sizeof(message), 0, 0);
	if (rc < 0) {
		fprintf(stderr, "parse: %s\n", velk_tlvp_strerror(rc));
		return 1;
	}
	printf("%d elements\n", rc);

	for (unsigned tag = 0; tag < 256; tag++) {
		if (!TLVP_PRESENT(&dec, tag))
			continue;
		printf("tag 0x%02x len %u:", tag, (unsigned)TLVP_LEN(&dec, tag));
		for (unsigned i = 0; i < TLVP_LEN(&dec, tag); i++)
			printf(" %02x", TLVP_VAL(&dec, tag)[i]);
		printf("\n");
	}

	/* tlv_encode writes the elements in ascending order of tags, the order
	 * they have in this message, so the bytes must match exactly. */
	struct msgb *msg = msgb_alloc(sizeof(message), "bssmap");
	if (!msg) {
		fprintf(stderr, "out of memory\n");
		return 1;
	}
	rc = tlv_encode(msg, def, &dec);
	if (rc < 0) {
		fprintf(stderr, "encode: %s\n", velk_tlvp_strerror(rc));
		msgb_free(msg);
		return 1;
	}
	int same = msgb_length(msg) == sizeof(message) &&
	           memcmp(msgb_data(msg), message, sizeof(message)) == 0;
	printf("encoded %d bytes: %s\n", rc, same ? "identical" : "different");
	msgb_free(msg);
	return same ? 0 : 1;
}
