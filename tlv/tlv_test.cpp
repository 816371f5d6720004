// SPDX-License-Identifier: Apache-2.0
// tlv_test: drives the TLV codec through a fixed series of checks and stops
// at the first expectation that does not hold.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "codec/tlv.h"
#include "core/defs.h"
#include "core/msgb.h"
#include "core/panic.h"
#include "gsm/gsm0808.h"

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

/*
 * Round-trip checkers. Each reads one element of a known layout off the front
 * of the caller's run (cursor *data, *data_len), asserts that the codec
 * reports exactly the element laid there, and leaves the cursor behind it, so
 * that a caller can walk a run of elements by calling them in turn.
 */

// A TLV element with tag exp_tag: first a match on the tag with its lowest
// bit flipped, which must take nothing, then a match on the right tag; then
// the same element again from the saved cursor through the plain shift.
static void check_tlv_parse(const uint8_t **data, size_t *data_len, uint8_t exp_tag, size_t exp_len,
                            const uint8_t *exp_val)
{
	const uint8_t *saved_data = *data;
	const size_t saved_data_len = *data_len;
	const uint8_t *value = NULL;
	size_t value_len = 0;
	uint8_t tag = 0;
	int rc;

	rc = velk_match_shift_tlv(data, data_len, (uint8_t)(exp_tag ^ 1), NULL, NULL);
	VELK_ASSERT(rc == 0);

	rc = velk_match_shift_tlv(data, data_len, exp_tag, &value, &value_len);
	VELK_ASSERT(rc == (int)value_len + 2);
	VELK_ASSERT(value_len == exp_len);
	VELK_ASSERT(memcmp(value, exp_val, exp_len) == 0);

	// Read it a second time: whatever the match did to the cursor is undone.
	*data = saved_data;
	*data_len = saved_data_len;

	rc = velk_shift_tlv(data, data_len, &tag, &value, &value_len);
	VELK_ASSERT(rc == (int)value_len + 2);
	VELK_ASSERT(tag == exp_tag);
	VELK_ASSERT(value_len == exp_len);
	VELK_ASSERT(memcmp(value, exp_val, exp_len) == 0);
}

// A TV element with len value bytes: the mismatching tag takes nothing, so
// the matching call that follows finds the same element.
static void check_tv_fixed_match(const uint8_t **data, size_t *data_len, uint8_t tag, size_t len,
                                 const uint8_t *exp_val)
{
	const uint8_t *value = NULL;
	int rc;

	rc = velk_match_shift_tv_fixed(data, data_len, (uint8_t)(tag ^ 1), len, NULL);
	VELK_ASSERT(rc == 0);

	rc = velk_match_shift_tv_fixed(data, data_len, tag, len, &value);
	VELK_ASSERT(rc == (int)len + 1);
	VELK_ASSERT(memcmp(value, exp_val, len) == 0);
}

// len bare value bytes.
static void check_v_fixed_shift(const uint8_t **data, size_t *data_len, size_t len,
                                const uint8_t *exp_val)
{
	const uint8_t *value = NULL;
	int rc;

	rc = velk_shift_v_fixed(data, data_len, len, &value);
	VELK_ASSERT(rc == (int)len);
	VELK_ASSERT(memcmp(value, exp_val, len) == 0);
}

// An LV element.
static void check_lv_shift(const uint8_t **data, size_t *data_len, size_t exp_len,
                           const uint8_t *exp_val)
{
	const uint8_t *value = NULL;
	size_t value_len = 0;
	int rc;

	rc = velk_shift_lv(data, data_len, &value, &value_len);
	VELK_ASSERT(rc == (int)value_len + 1);
	VELK_ASSERT(value_len == exp_len);
	VELK_ASSERT(memcmp(value, exp_val, exp_len) == 0);
}

/*
 * Truncation checkers. Each lays one whole element at buf + 1, behind the
 * guard byte buf[0], and hands the codec only the first data_len bytes of it
 * (zeros follow the element). Below the element's gross length the call must
 * fail with -1, consume the whole cut run and leave the outputs at their
 * sentinels: a pointer to the guard byte, which lies outside every element,
 * and a length no one-byte length field can carry. At or above it the call
 * must succeed and write the outputs.
 *
 * Formatting is off for them: each VELK_ASSERT stays on one line, so that the
 * line a failure message names is the line of the expectation with g++ and
 * clang alike (they number a macro call that spans lines differently).
 */

// clang-format off

static void check_tlv_match_data_len(size_t data_len, uint8_t tag, size_t len,
                                     const uint8_t *exp_val)
{
	uint8_t buf[301] = {0xfe};
	const uint8_t *unchanged_ptr = buf;
	const size_t unchanged_len = 0xdead;
	size_t tmp_data_len = data_len;
	const uint8_t *value = unchanged_ptr;
	size_t value_len = unchanged_len;
	const uint8_t *data = buf + 1;

	VELK_ASSERT(data_len <= sizeof(buf) - 1);
	tlv_put(buf + 1, tag, (uint8_t)len, exp_val);

	if (data_len < len + 2) {
		VELK_ASSERT(-1 == velk_match_shift_tlv(&data, &tmp_data_len, tag, &value, &value_len));
		VELK_ASSERT(tmp_data_len == 0);
		VELK_ASSERT(data == buf + 1 + data_len);
		VELK_ASSERT(value == unchanged_ptr);
		VELK_ASSERT(value_len == unchanged_len);
	} else {
		VELK_ASSERT(0 <= velk_match_shift_tlv(&data, &tmp_data_len, tag, &value, &value_len));
		VELK_ASSERT(value != unchanged_ptr);
		VELK_ASSERT(value_len != unchanged_len);
	}
}

static void check_tv_fixed_match_data_len(size_t data_len, uint8_t tag, size_t len,
                                          const uint8_t *exp_val)
{
	uint8_t buf[301] = {0xfe};
	const uint8_t *unchanged_ptr = buf;
	size_t tmp_data_len = data_len;
	const uint8_t *value = unchanged_ptr;
	const uint8_t *data = buf + 1;

	VELK_ASSERT(data_len <= sizeof(buf) - 1);
	tv_fixed_put(buf + 1, tag, (uint32_t)len, exp_val);

	if (data_len < len + 1) {
		VELK_ASSERT(-1 == velk_match_shift_tv_fixed(&data, &tmp_data_len, tag, len, &value));
		VELK_ASSERT(tmp_data_len == 0);
		VELK_ASSERT(data == buf + 1 + data_len);
		VELK_ASSERT(value == unchanged_ptr);
	} else {
		VELK_ASSERT(0 <= velk_match_shift_tv_fixed(&data, &tmp_data_len, tag, len, &value));
		VELK_ASSERT(value != unchanged_ptr);
	}
}

static void check_v_fixed_shift_data_len(size_t data_len, size_t len, const uint8_t *exp_val)
{
	uint8_t buf[301] = {0xfe};
	const uint8_t *unchanged_ptr = buf;
	size_t tmp_data_len = data_len;
	const uint8_t *value = unchanged_ptr;
	const uint8_t *data = buf + 1;

	VELK_ASSERT(data_len <= sizeof(buf) - 1);
	memcpy(buf + 1, exp_val, len);

	if (data_len < len) {
		VELK_ASSERT(-1 == velk_shift_v_fixed(&data, &tmp_data_len, len, &value));
		VELK_ASSERT(tmp_data_len == 0);
		VELK_ASSERT(data == buf + 1 + data_len);
		VELK_ASSERT(value == unchanged_ptr);
	} else {
		VELK_ASSERT(0 <= velk_shift_v_fixed(&data, &tmp_data_len, len, &value));
		VELK_ASSERT(value != unchanged_ptr);
	}
}

static void check_lv_shift_data_len(size_t data_len, size_t len, const uint8_t *exp_val)
{
	uint8_t buf[301] = {0xfe};
	const uint8_t *unchanged_ptr = buf;
	const size_t unchanged_len = 0xdead;
	size_t tmp_data_len = data_len;
	const uint8_t *value = unchanged_ptr;
	size_t value_len = unchanged_len;
	const uint8_t *data = buf + 1;

	VELK_ASSERT(data_len <= sizeof(buf) - 1);
	lv_put(buf + 1, (uint8_t)len, exp_val);

	if (data_len < len + 1) {
		VELK_ASSERT(-1 == velk_shift_lv(&data, &tmp_data_len, &value, &value_len));
		VELK_ASSERT(tmp_data_len == 0);
		VELK_ASSERT(data == buf + 1 + data_len);
		VELK_ASSERT(value == unchanged_ptr);
		VELK_ASSERT(value_len == unchanged_len);
	} else {
		VELK_ASSERT(0 <= velk_shift_lv(&data, &tmp_data_len, &value, &value_len));
		VELK_ASSERT(value != unchanged_ptr);
		VELK_ASSERT(value_len != unchanged_len);
	}
}

// clang-format on

// All five shift functions over every value length 0 to 255: a run of
// groups (TLV, TV-fixed, bare value, LV) walked element by element, the
// exhausted run, and every cut length of each element.
static void test_tlv_shift_functions()
{
	const uint8_t tag = 0x1a;
	uint8_t value_pattern[1024];
	uint8_t buf[1024];
	const uint8_t *data;
	uint8_t *data_end;
	size_t data_len;
	uint32_t len, groups, i;

	puts("Test shift functions");

	for (i = 0; i < sizeof(value_pattern); i++)
		value_pattern[i] = (uint8_t)i;

	for (len = 0; len < 256; len++) {
		// As many groups as fit 256 bytes of headers and values; none for 255.
		groups = 256 / (len + 2);

		memset(buf, 0xee, sizeof(buf));
		data = buf;
		data_end = buf;

		for (i = 0; i < groups; i++) {
			data_end = tlv_put(data_end, tag, (uint8_t)len, value_pattern);
			data_end = tv_fixed_put(data_end, tag, len, value_pattern);
			memcpy(data_end, value_pattern, len);
			data_end += len;
			data_end = lv_put(data_end, (uint8_t)len, value_pattern);
		}

		data_len = (size_t)(data_end - data);
		VELK_ASSERT(data_len <= sizeof(buf));

		for (i = 0; i < groups; i++) {
			check_tlv_parse(&data, &data_len, tag, len, value_pattern);
			check_tv_fixed_match(&data, &data_len, tag, len, value_pattern);
			check_v_fixed_shift(&data, &data_len, len, value_pattern);
			check_lv_shift(&data, &data_len, len, value_pattern);
		}

		VELK_ASSERT(data == data_end);

		// The run is exhausted: only a bare value of length 0 can still
		// be taken.
		VELK_ASSERT(-1 == velk_match_shift_tlv(&data, &data_len, tag, NULL, NULL));
		VELK_ASSERT(-1 == velk_match_shift_tv_fixed(&data, &data_len, tag, len, NULL));
		VELK_ASSERT((len ? -1 : 0) == velk_shift_v_fixed(&data, &data_len, len, NULL));
		VELK_ASSERT(-1 == velk_shift_lv(&data, &data_len, NULL, NULL));

		for (data_len = 0; data_len < len + 4; data_len++) {
			check_tlv_match_data_len(data_len, tag, len, value_pattern);
			check_tv_fixed_match_data_len(data_len, tag, len, value_pattern);
			check_v_fixed_shift_data_len(data_len, len, value_pattern);
			check_lv_shift_data_len(data_len, len, value_pattern);
		}
	}
}

// One tag 256 times behind a tagless opening LV element: a single table
// keeps the first occurrence, three tables take the first three, and both
// parses count every occurrence.
static void test_tlv_repeated_ie()
{
	const uint8_t tag = 0x1a;
	struct tlv_def tdef;
	uint8_t test_data[768];
	struct tlv_decoded dec;
	struct tlv_decoded dec3[3];
	int i, rc;

	memset(&tdef, 0, sizeof(tdef));

	// 256 elements 1a 01 vv, with vv the low byte of ~(i / 2).
	for (i = 0; i < 767; i += 3) {
		test_data[i] = tag;
		test_data[i + 1] = 0x01;
		test_data[i + 2] = (uint8_t) ~(i / 2);
	}

	tdef.entry[tag].type = TLV_TYPE_TLV;

	// From position 1 the run opens with 01 ff: an LV element without a tag.
	// The conditions' texts are the messages: no formatting of "i/3".
	// clang-format off
	rc = tlv_parse(&dec, &tdef, &test_data[1], 767, tag, 0);
	VELK_ASSERT(rc == i/3);
	VELK_ASSERT(dec.lv[tag].len == 1);
	VELK_ASSERT(dec.lv[tag].val == &test_data[2]);
	VELK_ASSERT(*dec.lv[tag].val == test_data[2]);

	rc = tlv_parse2(dec3, 3, &tdef, &test_data[1], 767, tag, 0);
	VELK_ASSERT(rc == i/3);
	VELK_ASSERT(dec3[0].lv[tag].len == 1);
	VELK_ASSERT(dec3[0].lv[tag].val == &test_data[2]);
	VELK_ASSERT(dec3[1].lv[tag].len == 1);
	VELK_ASSERT(dec3[1].lv[tag].val == &test_data[2 + 3]);
	VELK_ASSERT(dec3[2].lv[tag].len == 1);
	VELK_ASSERT(dec3[2].lv[tag].val == &test_data[2 + 3 + 3]);
	// clang-format on
}

// Three GSM 08.08 elements parsed and encoded again: byte for byte in
// ascending tag order, then in the order of a tag list.
static void test_tlv_encoder()
{
	const uint8_t enc_ies[] = {
		0x17, 0x14, 0x06, 0x2b, 0x12, 0x2b, 0x0b, 0x40, 0x2b, 0xb7, 0x05, 0xd0, 0x63,
		0x82, 0x95, 0x03, 0x05, 0x40, 0x07, 0x08, 0x43, 0x90, 0x2c, 0x04, 0x40, 0x42,
	};
	const uint8_t ie_order[] = {0x2c, 0x40, 0x17};
	const uint8_t enc_ies_reordered[] = {
		0x2c, 0x04, 0x40, 0x42, 0x17, 0x14, 0x06, 0x2b, 0x12, 0x2b, 0x0b, 0x40, 0x2b,
		0xb7, 0x05, 0xd0, 0x63, 0x82, 0x95, 0x03, 0x05, 0x40, 0x07, 0x08, 0x43, 0x90,
	};
	struct tlv_decoded tp;
	struct msgb *msg = msgb_alloc(1024, __func__);
	int rc;

	puts("Testing TLV encoder by decoding + re-encoding binary");

	VELK_ASSERT(msg);

	rc = tlv_parse(&tp, gsm0808_att_tlvdef(), enc_ies, ARRAY_SIZE(enc_ies), 0, 0);
	VELK_ASSERT(rc == 3);

	rc = tlv_encode(msg, gsm0808_att_tlvdef(), &tp);
	VELK_ASSERT(rc == ARRAY_SIZE(enc_ies));
	VELK_ASSERT(!memcmp(msgb_data(msg), enc_ies, ARRAY_SIZE(enc_ies)));

	msgb_reset(msg);

	puts("Testing TLV encoder with IE ordering");

	rc = tlv_encode_ordered(msg, gsm0808_att_tlvdef(), &tp, ie_order, ARRAY_SIZE(ie_order));
	VELK_ASSERT(rc == ARRAY_SIZE(enc_ies));
	VELK_ASSERT(!memcmp(msgb_data(msg), enc_ies_reordered, ARRAY_SIZE(enc_ies_reordered)));

	msgb_free(msg);
}

// One element of tag 0x23 per kind, parsed whole and then cut back by one
// byte at a time. buf is never cleared: the bytes past each length given are
// what earlier cases left there or uninitialised, and must not matter. The
// check is kept out of line so that buf is a fresh stack area, which memcheck
// sees as uninitialised, rather than a slot that an inlined earlier check
// already wrote.
[[gnu::noinline]] static void test_tlv_parser_bounds()
{
	struct tlv_def tdef;
	struct tlv_decoded dec;
	uint8_t buf[32];

	memset(&tdef, 0, sizeof(tdef));

	puts("Testing TLV_TYPE_T decoder for out-of-bounds");
	tdef.entry[0x23].type = TLV_TYPE_T;
	buf[0] = 0x23;
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 1, 0, 0) == 1);
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 0, 0, 0) == 0);

	puts("Testing TLV_TYPE_TV decoder for out-of-bounds");
	tdef.entry[0x23].type = TLV_TYPE_TV;
	buf[0] = 0x23;
	buf[1] = 0x42;
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 2, 0, 0) == 1);
	VELK_ASSERT(*TLVP_VAL(&dec, 0x23) == buf[1]);
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 1, 0, 0) == VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == NULL);

	puts("Testing TLV_TYPE_FIXED decoder for out-of-bounds");
	tdef.entry[0x23].type = TLV_TYPE_FIXED;
	tdef.entry[0x23].fixed_len = 2;
	buf[0] = 0x23;
	buf[1] = 0x42;
	buf[2] = 0x55;
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 3, 0, 0) == 1);
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 2, 0, 0) == VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == NULL);

	// fixed_len stays 2 from here on; the kinds below do not read it.
	puts("Testing TLV_TYPE_TLV decoder for out-of-bounds");
	tdef.entry[0x23].type = TLV_TYPE_TLV;
	buf[0] = 0x23;
	buf[1] = 0x02;
	buf[2] = 0x55;
	buf[3] = 0xaa;
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 4, 0, 0) == 1);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == &buf[2]);
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 3, 0, 0) == VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == NULL);
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 2, 0, 0) == VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == NULL);
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 1, 0, 0) == VELK_TLVP_ERR_OFS_BEYOND_BUFFER);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == NULL);

	// 80 01: bit 7 of the first length byte set, a two-byte length of 1.
	puts("Testing TLV_TYPE_vTvLV_GAN decoder for out-of-bounds");
	tdef.entry[0x23].type = TLV_TYPE_vTvLV_GAN;
	buf[0] = 0x23;
	buf[1] = 0x80;
	buf[2] = 0x01;
	buf[3] = 0xaa;
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 4, 0, 0) == 1);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == &buf[3]);
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 3, 0, 0) == VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == NULL);
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 2, 0, 0) == VELK_TLVP_ERR_OFS_BEYOND_BUFFER);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == NULL);
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 1, 0, 0) == VELK_TLVP_ERR_OFS_BEYOND_BUFFER);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == NULL);

	// 81: bit 7 set, a one-byte length of 1. buf[3] still holds 0xaa.
	puts("Testing TLV_TYPE_TvLV decoder for out-of-bounds");
	tdef.entry[0x23].type = TLV_TYPE_TvLV;
	buf[0] = 0x23;
	buf[1] = 0x81;
	buf[2] = 0xaa;
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 3, 0, 0) == 1);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == &buf[2]);
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 2, 0, 0) == VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == NULL);
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 1, 0, 0) == VELK_TLVP_ERR_OFS_BEYOND_BUFFER);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == NULL);

	puts("Testing TLV_TYPE_TL16V decoder for out-of-bounds");
	tdef.entry[0x23].type = TLV_TYPE_TL16V;
	buf[0] = 0x23;
	buf[1] = 0x00;
	buf[2] = 0x01;
	buf[3] = 0xaa;
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 4, 0, 0) == 1);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == &buf[3]);
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 3, 0, 0) == VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == NULL);
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 2, 0, 0) == VELK_TLVP_ERR_OFS_BEYOND_BUFFER);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == NULL);
	VELK_ASSERT(tlv_parse(&dec, &tdef, buf, 1, 0, 0) == VELK_TLVP_ERR_OFS_BEYOND_BUFFER);
	VELK_ASSERT(TLVP_VAL(&dec, 0x23) == NULL);
}

// A single-byte element: the tag in its upper four bits, the value in the
// lower four. The slot is filed under the upper four bits and points at the
// byte itself.
static void test_tlv_type_single_tv()
{
	const uint8_t SAMPLE_SINGLE_TV_IE = 0x08;
	// Only tag 0x08 is defined; the byte's full value, 0x83, is not.
	struct tlv_def tdef = {};
	tdef.entry[SAMPLE_SINGLE_TV_IE].type = TLV_TYPE_SINGLE_TV;
	const uint8_t exp_val = 3;
	const uint8_t buf[1] = {(uint8_t)((SAMPLE_SINGLE_TV_IE << 4) | (exp_val & 0x0f))};
	struct tlv_decoded tp;
	const uint8_t *val;
	int rc;

	rc = tlv_parse(&tp, &tdef, buf, 1, 0, 0);
	VELK_ASSERT(rc == 1);
	VELK_ASSERT(TLVP_PRESENT(&tp, SAMPLE_SINGLE_TV_IE));

	val = TLVP_VAL(&tp, SAMPLE_SINGLE_TV_IE);
	VELK_ASSERT(val);
	VELK_ASSERT(val == &buf[0]);
	VELK_ASSERT(*val == buf[0]);
	VELK_ASSERT((*val & 0x0f) == exp_val);
}

int main(int, char **)
{
	test_tlv_shift_functions();
	test_tlv_repeated_ie();
	test_tlv_encoder();
	test_tlv_parser_bounds();
	test_tlv_lens();
	test_tlv_type_single_tv();

	puts("Done.");
	return 0;
}
