// SPDX-License-Identifier: Apache-2.0
// BSSMAP element values: each covered element decoded from real-looking
// values and encoded back to the same octets, its broken values rejected,
// and every value description walked (coders, keys, names).

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gsm/gsm0808.h"
#include "gsm/gsm0808_values.h"
#include "value_test_util.h"

using valtest::hex;

namespace {

// Real-looking values of every covered element, by identifier: each must
// decode and encode back to itself.
const std::map<uint8_t, std::vector<const char *>> samples = {
	{GSM0808_IE_CAUSE, {"09", "00", "14", "60", "7f", "a0 01", "80 ff"}},
	{GSM0808_IE_CELL_IDENTIFIER,
         {"00 62 f2 10 00 01 00 02", "00 13 00 62 ff fe 12 34", "01 00 01 00 02", "02 1f 40", "03",
          "08 62 f2 10 00 01 00 02", "09 00 2a", "0a 00 01 0f ff", "0b 62 f2 10 00 01 00 03",
          "0c 62 f2 10 00 01 00 02 00 03"}},
	{GSM0808_IE_CELL_IDENTIFIER_LIST,
         {"00 62 f2 10 00 01 00 02 62 f2 10 00 01 00 03", "01 00 01 00 02", "02 00 01 00 02 00 03",
          "02", "03", "04 62 f2 10 00 01 13 00 62 00 02", "05 00 01", "06",
          "08 62 f2 10 00 01 00 02", "09 00 01 00 02", "0a 00 01 00 02", "0b 62 f2 10 00 01 00 03",
          "0c 62 f2 10 00 01 00 02 00 03"}},
};

// Broken values: identifier, value, the error.
struct broken {
	uint8_t iei;
	const char *hex;
	int err;
};
const broken broken_values[] = {
	{GSM0808_IE_CAUSE, "", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_CAUSE, "09 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_CAUSE, "a0", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_CAUSE, "a0 01 02", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_CAUSE, "a1 01", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_CELL_IDENTIFIER, "", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_CELL_IDENTIFIER, "00 62 f2 10 00 01 00", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_CELL_IDENTIFIER, "00 62 f2 10 00 01 00 02 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_CELL_IDENTIFIER, "03 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_CELL_IDENTIFIER, "10 1f 40", VELK_VALUE_ERR_RESERVED},          // spare bit
	{GSM0808_IE_CELL_IDENTIFIER, "04 62 f2 10 00 01", VELK_VALUE_ERR_RESERVED}, // list only
	{GSM0808_IE_CELL_IDENTIFIER, "07 00 01", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_CELL_IDENTIFIER, "0d 00 01", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_CELL_IDENTIFIER, "00 62 fa 10 00 01 00 02", VELK_VALUE_ERR_BAD_DIGIT},
	{GSM0808_IE_CELL_IDENTIFIER_LIST, "", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_CELL_IDENTIFIER_LIST, "02 00 01 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_CELL_IDENTIFIER_LIST, "06 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_CELL_IDENTIFIER_LIST, "07", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_CELL_IDENTIFIER_LIST, "f2 00 01", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_CELL_IDENTIFIER_LIST, "04 62 f2 10 00 01 13 a0 62 00 02",
         VELK_VALUE_ERR_BAD_DIGIT}, // second cell
};

TEST(Gsm0808Values, SamplesRoundTrip)
{
	for (const auto &[iei, values] : samples) {
		const velk_value_desc *d = gsm0808_value_desc(iei);
		ASSERT_NE(d, nullptr) << gsm0808_ie_name(iei);
		for (const char *v : values) {
			SCOPED_TRACE(std::string(gsm0808_ie_name(iei)) + ": " + v);
			valtest::round_trip(d, hex(v));
		}
	}
}

TEST(Gsm0808Values, BrokenValuesRejected)
{
	for (const broken &b : broken_values) {
		SCOPED_TRACE(std::string(gsm0808_ie_name(b.iei)) + ": " + b.hex);
		valtest::rejects(gsm0808_value_desc(b.iei), hex(b.hex), b.err);
	}
}

// Every field of D (and of its nested descriptions): within the struct,
// a key of its own, a name function where it is coded.
void check_desc(const velk_value_desc *d, std::set<const velk_value_desc *> &seen)
{
	if (!seen.insert(d).second)
		return;
	SCOPED_TRACE(d->name);
	ASSERT_GT(d->field_count, 0u);
	std::set<std::string> keys;
	for (size_t i = 0; i < d->field_count; i++) {
		const velk_field &f = d->fields[i];
		SCOPED_TRACE(f.key);
		EXPECT_TRUE(keys.insert(f.key).second) << "key used twice";
		for (const char *c = f.key; *c; c++)
			EXPECT_TRUE((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') ||
			            *c == '_');
		switch (f.kind) {
		case VELK_FIELD_ENUM:
			ASSERT_NE(f.name, nullptr);
			for (unsigned v = 0; v < 256; v++)
				EXPECT_NE(f.name(v), nullptr);
			[[fallthrough]];
		case VELK_FIELD_UINT:
		case VELK_FIELD_HEX:
		case VELK_FIELD_BOOL:
			EXPECT_TRUE(f.size == 1 || f.size == 2 || f.size == 4 || f.size == 8);
			EXPECT_LE(f.offset + f.size, d->size);
			break;
		case VELK_FIELD_DIGITS:
			EXPECT_LE(f.offset + f.size, d->size);
			break;
		case VELK_FIELD_BYTES:
		case VELK_FIELD_IPADDR:
			EXPECT_LE(f.offset + f.size, d->size);
			EXPECT_LE(f.count_offset + f.count_size, d->size);
			break;
		case VELK_FIELD_STRUCT:
			ASSERT_NE(f.sub, nullptr);
			EXPECT_LE(f.offset + f.sub->size, d->size);
			check_desc(f.sub, seen);
			break;
		case VELK_FIELD_LIST:
			ASSERT_NE(f.sub, nullptr);
			EXPECT_EQ(f.elem_size, f.sub->size);
			EXPECT_LE(f.offset + size_t{f.elem_size} * f.max, d->size);
			EXPECT_LE(f.count_offset + f.count_size, d->size);
			check_desc(f.sub, seen);
			break;
		default:
			ADD_FAILURE() << "kind " << unsigned{f.kind};
		}
	}
}

TEST(Gsm0808Values, EveryDescriptionWalks)
{
	std::set<const velk_value_desc *> seen;
	for (unsigned iei = 0; iei < 256; iei++) {
		const velk_value_desc *d = gsm0808_value_desc(static_cast<uint8_t>(iei));
		if (!d)
			continue;
		SCOPED_TRACE(gsm0808_ie_name(static_cast<uint8_t>(iei)));
		EXPECT_NE(gsm0808_att_tlvdef()->entry[iei].type, TLV_TYPE_NONE);
		ASSERT_NE(d->dec, nullptr);
		ASSERT_NE(d->enc, nullptr);
		check_desc(d, seen);
		const auto s = samples.find(static_cast<uint8_t>(iei));
		ASSERT_NE(s, samples.end()) << "no sample value";
		for (const char *v : s->second)
			valtest::round_trip(d, hex(v));
	}
}

TEST(Gsm0808Values, Cause)
{
	gsm0808_cause c;
	const auto v = hex("09");
	ASSERT_EQ(gsm0808_cause_dec(&c, v.data(), v.size()), 0);
	EXPECT_FALSE(c.extended);
	EXPECT_STREQ(gsm0808_cause_name(c.cause), "Call control");
	const auto w = hex("d0 42");
	ASSERT_EQ(gsm0808_cause_dec(&c, w.data(), w.size()), 0);
	EXPECT_TRUE(c.extended);
	EXPECT_EQ(c.cause_class, 5);
	EXPECT_EQ(c.national, 0x42);
	EXPECT_STREQ(gsm0808_cause_class_name(c.cause_class), "Invalid message");

	EXPECT_STREQ(gsm0808_cause_name(0x13), "reserved for international use");
	EXPECT_STREQ(gsm0808_cause_name(0x19), "reserved for national use");
	EXPECT_STREQ(gsm0808_cause_name(0x80), "unknown");

	const gsm0808_cause bad[] = {{0, 0x80, 0, 0}, {1, 0, 8, 0}, {2, 0, 0, 0}};
	for (const gsm0808_cause &b : bad)
		EXPECT_EQ(gsm0808_cause_enc(nullptr, 0, &b), VELK_VALUE_ERR_INVALID);
}

TEST(Gsm0808Values, CellIdentifier)
{
	gsm0808_cell_id id;
	const auto v = hex("00 13 00 62 ff fe 12 34");
	ASSERT_EQ(gsm0808_cell_id_dec(&id, v.data(), v.size()), 0);
	EXPECT_EQ(id.discriminator, GSM0808_CELL_ID_CGI);
	EXPECT_STREQ(id.cell.plmn.mcc, "310");
	EXPECT_STREQ(id.cell.plmn.mnc, "260");
	EXPECT_EQ(id.cell.lac, 0xfffe);
	EXPECT_EQ(id.cell.ci, 0x1234);

	const auto u = hex("0c 62 f2 10 00 01 00 02 00 03");
	ASSERT_EQ(gsm0808_cell_id_dec(&id, u.data(), u.size()), 0);
	EXPECT_EQ(id.cell.lac, 1);
	EXPECT_EQ(id.cell.rnc_id, 2);
	EXPECT_EQ(id.cell.ci, 3);

	// The discriminator decides which fields a tool shows.
	const velk_value_desc *d = gsm0808_value_desc(GSM0808_IE_CELL_IDENTIFIER);
	auto shown_keys = [d](const gsm0808_cell_id &c) {
		std::string keys;
		for (size_t i = 0; i < d->field_count; i++)
			if (!d->fields[i].shown || d->fields[i].shown(&c))
				keys += std::string(keys.empty() ? "" : " ") + d->fields[i].key;
		return keys;
	};
	gsm0808_cell_id c = {};
	EXPECT_EQ(shown_keys(c), "discriminator mcc mnc lac ci");
	c.discriminator = GSM0808_CELL_ID_LAC_CI;
	EXPECT_EQ(shown_keys(c), "discriminator lac ci");
	c.discriminator = GSM0808_CELL_ID_NO_CELL;
	EXPECT_EQ(shown_keys(c), "discriminator");
	c.discriminator = GSM0808_CELL_ID_SAI;
	EXPECT_EQ(shown_keys(c), "discriminator mcc mnc lac sac");

	c.discriminator = GSM0808_CELL_ID_LAI; // a list's form
	EXPECT_EQ(gsm0808_cell_id_enc(nullptr, 0, &c), VELK_VALUE_ERR_INVALID);
	c.discriminator = GSM0808_CELL_ID_CGI; // an empty PLMN
	EXPECT_EQ(gsm0808_cell_id_enc(nullptr, 0, &c), VELK_VALUE_ERR_INVALID);
	EXPECT_STREQ(gsm0808_cell_id_disc_name(GSM0808_CELL_ID_CGI), "CGI");
	EXPECT_STREQ(gsm0808_cell_id_disc_name(7), "reserved");
	EXPECT_EQ(gsm0808_cell_len(GSM0808_CELL_ID_UTRAN_CELL), 9);
	EXPECT_EQ(gsm0808_cell_len(7), -1);
}

TEST(Gsm0808Values, CellIdentifierList)
{
	gsm0808_cell_id_list l;
	const auto v = hex("04 62 f2 10 00 01 13 00 62 00 02");
	ASSERT_EQ(gsm0808_cell_id_list_dec(&l, v.data(), v.size()), 0);
	ASSERT_EQ(l.count, 2);
	EXPECT_STREQ(l.cells[0].plmn.mnc, "01");
	EXPECT_STREQ(l.cells[1].plmn.mnc, "260");
	EXPECT_EQ(l.cells[1].lac, 2);

	// One field list shown per discriminator, under the form's key.
	const velk_value_desc *d = gsm0808_value_desc(GSM0808_IE_CELL_IDENTIFIER_LIST);
	for (unsigned disc : {0u, 1u, 2u, 4u, 5u, 8u, 9u, 10u, 11u, 12u, 3u, 6u}) {
		SCOPED_TRACE(disc);
		l.discriminator = static_cast<uint8_t>(disc);
		int lists = 0;
		for (size_t i = 0; i < d->field_count; i++)
			if (d->fields[i].kind == VELK_FIELD_LIST && d->fields[i].shown(&l))
				lists++;
		EXPECT_EQ(lists, disc == 3 || disc == 6 ? 0 : 1);
	}

	// The bound: 127 cells of the CI form fill one length octet; 128 do not
	// fit the struct.
	std::vector<uint8_t> big(1 + 2 * 128, 0x11);
	big[0] = GSM0808_CELL_ID_CI;
	valtest::rejects(d, big, VELK_VALUE_ERR_LIST_BOUND);
	big.resize(1 + 2 * 127);
	valtest::round_trip(d, big);

	l = {};
	l.discriminator = GSM0808_CELL_ID_BSS;
	l.count = 1;
	EXPECT_EQ(gsm0808_cell_id_list_enc(nullptr, 0, &l), VELK_VALUE_ERR_INVALID);
	l.discriminator = GSM0808_CELL_ID_CI;
	l.count = GSM0808_CELL_ID_LIST_MAX + 1;
	EXPECT_EQ(gsm0808_cell_id_list_enc(nullptr, 0, &l), VELK_VALUE_ERR_INVALID);
}

} // namespace
