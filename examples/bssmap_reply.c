// SPDX-License-Identifier: Apache-2.0
/* bssmap_reply: take a received BSSMAP message, check it against its type,
 * print its elements by name in wire order and build the reply. */
#include <stdio.h>
#include <string.h>

#include "core/msgb.h"
#include "gsm/gsm0808.h"

/* ASSIGNMENT REQUEST behind its BSSAP header: Channel Type, Priority,
 * Call Identifier. */
static const uint8_t rx[] = {0x00, 0x0f, 0x01, 0x0b, 0x04, 0x01, 0x0b, 0xa1, 0x25,
                             0x06, 0x01, 0x00, 0x7f, 0x00, 0x00, 0x00, 0x2a};

int main(void)
{
	struct tlv_msg m, reply;
	struct tlv_msg_report rep;
	struct tlv_cursor cur;
	struct tlv_element el;

	int rc = gsm0808_bssap_parse(&m, rx, sizeof(rx));
	if (rc < 0) {
		printf("broken at offset %zu: %s\n", m.err_offset, velk_tlvp_strerror(rc));
		return 1;
	}
	if (tlv_msg_check(&m, &rep) != TLV_MSG_VALID) {
		/* A stack answers these two differently. */
		if (rep.result == TLV_MSG_MISSING_IE)
			printf("missing %s\n", gsm0808_ie_name(rep.missing[0]));
		else if (rep.result == TLV_MSG_UNEXPECTED_IE)
			printf("unexpected %s at offset %zu\n",
			       gsm0808_ie_name(rep.unexpected[0].iei), rep.unexpected[0].offset);
		return 1;
	}

	printf("%s, %d elements:\n", gsm0808_msg_name(m.type), rc);
	tlv_cursor_init(&cur, gsm0808_att_tlvdef(), m.data + m.ies_offset, m.len - m.ies_offset, 0,
	                0);
	while (tlv_next(&cur, &el) == 1)
		printf("  %-16s %-5s %u bytes at offset %zu\n", gsm0808_ie_name(el.tag),
		       tlv_kind_name(el.kind), (unsigned)el.len, m.ies_offset + el.offset);

	/* The reply: ASSIGNMENT COMPLETE with Chosen Channel and Speech Version. */
	static const uint8_t chosen_channel = 0x98, speech_version = 0x01;
	memset(&reply, 0, sizeof(reply));
	reply.type = GSM0808_MT_ASSIGNMENT_COMPLETE;
	reply.ies.lv[GSM0808_IE_CHOSEN_CHANNEL].val = &chosen_channel;
	reply.ies.lv[GSM0808_IE_CHOSEN_CHANNEL].len = 1;
	reply.ies.lv[GSM0808_IE_SPEECH_VERSION].val = &speech_version;
	reply.ies.lv[GSM0808_IE_SPEECH_VERSION].len = 1;

	struct msgb *out = msgb_alloc(64, "reply");
	if (!out)
		return 1;
	rc = gsm0808_bssap_encode(out, &reply);
	if (rc < 0) {
		printf("encode: %s\n", velk_tlvp_strerror(rc));
		msgb_free(out);
		return 1;
	}
	printf("%s:", gsm0808_msg_name(reply.type));
	for (size_t i = 0; i < msgb_length(out); i++)
		printf(" %02x", msgb_data(out)[i]);
	printf("\n");
	msgb_free(out);
	return 0;
}
