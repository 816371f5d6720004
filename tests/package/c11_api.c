// SPDX-License-Identifier: Apache-2.0
/*
 * A C11 user of the public headers, compiled (not run) with -std=c11
 * -pedantic and strict warnings: every macro and inline function of the
 * headers is expanded here the way C code uses it, and every library function
 * is called with C types, so a C++-ism or a warning in a header shows here.
 */
#include <stddef.h>
#include <stdint.h>

#include "codec/tlv.h"
#include "core/defs.h"
#include "core/msgb.h"
#include "core/panic.h"
#include "core/version.h"
#include "gsm/gsm0808.h"
#include "gsm/gsm0808_values.h"
#include "gsm/gsm0818.h"
#include "gsm/gsm0858.h"
#include "gsm/ident.h"

/* A definition table of the caller's own, with designated initializers. */
static const struct tlv_def own_def = {
	.entry =
		{
			[0x01] = {TLV_TYPE_TV, 0},
			[0x02] = {.type = TLV_TYPE_FIXED, .fixed_len = 3},
			[0x03] = {.type = TLV_TYPE_TLV},
			[0x04] = {.type = TLV_TYPE_TL16V},
			[0x05] = {.type = TLV_TYPE_TvLV},
			[0x06] = {.type = TLV_TYPE_vTvLV_GAN},
			[0x07] = {.type = TLV_TYPE_T},
			[0x08] = {.type = TLV_TYPE_SINGLE_TV},
		},
};

static const uint8_t value[] = {0x11, 0x22, 0x33};
static const uint16_t words[] = {0x1234, 0x5678};

VELK_NORETURN static void die(const char *what, int rc)
{
	velk_panic("%s: %s (%d)\n", what, velk_tlvp_strerror(rc), rc);
}

/* The writers, chained, and the gross lengths they must match. */
size_t c11_write_all(uint8_t *buf)
{
	uint8_t *p = buf;

	p = lv_put(p, (uint8_t)ARRAY_SIZE(value), value);
	p = tlv_put(p, 0x03, (uint8_t)ARRAY_SIZE(value), value);
	p = tlv_put(p, 0x03, 2, NULL);
	p = tlv16_put(p, 0x09, (uint8_t)ARRAY_SIZE(words), words);
	p = tl16v_put(p, 0x04, (uint16_t)ARRAY_SIZE(value), value);
	p = t16lv_put(p, 0x0102, (uint8_t)ARRAY_SIZE(value), value);
	p = tvlv_put(p, 0x05, (uint16_t)ARRAY_SIZE(value), value);
	p = tv_fixed_put(p, 0x02, (uint32_t)ARRAY_SIZE(value), value);
	VELK_ASSERT(p != NULL);
	return (size_t)(p - buf);
}

size_t c11_gross_lengths(void)
{
	return LV_GROSS_LEN(3u) + TLV_GROSS_LEN(3u) + TLV16_GROSS_LEN(2u) + TL16V_GROSS_LEN(3u) +
	       T16LV_GROSS_LEN(3u) + TVLV_GROSS_LEN(200) + 1u + 3u;
}

/* Parse, look at the slots, encode, shift: every library function from C. */
int c11_round_trip(const uint8_t *buf, size_t len)
{
	struct tlv_decoded dec[2];
	int rc = tlv_parse(&dec[0], gsm0808_att_tlvdef(), buf, len, 0, 0);
	if (rc < 0)
		die("tlv_parse", rc);
	rc = tlv_parse2(dec, (int)ARRAY_SIZE(dec), &own_def, buf, len, 0x0a, 0);
	if (rc < 0)
		die("tlv_parse2", rc);
	if (TLVP_PRESENT(&dec[0], 0x03) && TLVP_LEN(&dec[0], 0x03) > 0)
		rc += TLVP_VAL(&dec[0], 0x03)[0];

	struct msgb *msg = msgb_alloc(256, "c11");
	if (!msg)
		return VELK_TLVP_ERR_NO_ROOM;
	static const uint8_t order[] = {0x03, 0x01};
	int n = tlv_encoded_len(&own_def, 0x03, ARRAY_SIZE(value));
	n += tlv_encode_one(msg, &own_def, 0x03, ARRAY_SIZE(value), value);
	n += tlv_encode(msg, &own_def, &dec[0]);
	n += tlv_encode_ordered(msg, &own_def, &dec[0], order, (unsigned int)ARRAY_SIZE(order));
	VELK_ASSERT(msgb_length(msg) + msgb_tailroom(msg) == 256);
	uint8_t *room = msgb_put(msg, 1);
	if (room)
		*room = 0;
	int named = msgb_name(msg)[0] == 'c' && velk_version()[0] != '\0';

	const uint8_t *data = msgb_data(msg);
	size_t data_len = msgb_length(msg);
	const uint8_t *v;
	size_t v_len;
	uint8_t tag = 0;
	n += velk_shift_lv(&data, &data_len, &v, &v_len);
	n += velk_shift_tlv(&data, &data_len, &tag, &v, &v_len);
	n += velk_shift_v_fixed(&data, &data_len, 1, &v);
	n += velk_match_shift_tlv(&data, &data_len, 0x03, &v, &v_len);
	n += velk_match_shift_tv_fixed(&data, &data_len, 0x02, 3, &v);
	msgb_reset(msg);
	msgb_free(msg);
	return rc + n + named + (tag == 0x03) + VELK_TLVP_ERR_OFS_BEYOND_BUFFER +
	       VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER + VELK_TLVP_ERR_UNKNOWN_TAG +
	       VELK_TLVP_ERR_UNENCODABLE + VELK_TLVP_ERR_INVALID_ARG;
}

/* RSL and BSSGP messages from C: parse, check, encode, names, constants. */
int c11_rsl_bssgp(const uint8_t *buf, size_t len, struct msgb *msg)
{
	static struct tlv_msg m; /* large: not on the stack */
	struct tlv_msg_report rep;
	int n = 0;
	if (gsm0858_msg_parse(&m, buf, len) >= 0 && tlv_msg_check(&m, &rep) == TLV_MSG_VALID)
		n += gsm0858_msg_encode(msg, &m, m.data[0]);
	n += gsm0858_msg_group(GSM0858_MT_CHANNEL_ACTIVATION) == GSM0858_MDISC_DCHAN;
	n += gsm0858_att_tlvdef()->entry[GSM0858_IE_L3_INFORMATION].type == TLV_TYPE_TL16V;
	n += gsm0858_msg_def(GSM0858_MT_PAGING_COMMAND) != NULL;
	n += gsm0858_ie_name(GSM0858_IE_CHANNEL_NUMBER)[0] + gsm0858_msg_name(0x18)[0];
	if (gsm0818_msg_parse_opt(&m, buf, len, GSM0818_OPT_STEP_UNKNOWN) >= 0 &&
	    tlv_msg_check(&m, &rep) == TLV_MSG_UNEXPECTED_IE)
		n += !gsm0818_ie_known(rep.unexpected[0].iei);
	if (gsm0818_msg_parse(&m, buf, len) >= 0)
		n += gsm0818_msg_encode(msg, &m);
	n += (int)gsm0818_msg_ies_offset(GSM0818_PDU_DL_UNITDATA) + GSM0818_UNITDATA_TLLI_OFFSET +
	     GSM0818_UNITDATA_QOS_OFFSET;
	n += gsm0818_att_tlvdef()->entry[GSM0818_IE_LLC_PDU].type == TLV_TYPE_TvLV;
	n += gsm0818_msg_def(GSM0818_PDU_BVC_RESET) != NULL;
	n += gsm0818_ie_name(GSM0818_IE_BVCI)[0] + gsm0818_msg_name(GSM0818_PDU_PAGING_PS)[0];
	return n;
}

/* Element values from C: a decoder, an encoder, a description and a name. */
int c11_values(const uint8_t *val, size_t len, uint8_t *out, size_t room)
{
	struct gsm0808_cell_id id;
	struct gsm_mobile_identity mi;
	struct gsm0808_cause cause;
	const struct velk_value_desc *d = gsm0808_value_desc(GSM0808_IE_CAUSE);
	int n = 0;
	if (gsm0808_cell_id_dec(&id, val, len) == 0)
		n += gsm0808_cell_id_enc(out, room, &id) +
		     gsm0808_cell_id_disc_name(id.discriminator)[0];
	if (gsm_mobile_identity_dec(&mi, val, len) == 0)
		n += gsm_mobile_identity_enc(NULL, 0, &mi) + gsm_mi_type_name(mi.type)[0];
	if (d && d->field_count > 0 && d->dec(&cause, val, len) == 0)
		n += (int)velk_field_get(&cause, &d->fields[0], 0);
	return n + velk_value_strerror(VELK_VALUE_ERR_TOO_SHORT)[0] + GSM0808_CELL_ID_LIST_MAX;
}
