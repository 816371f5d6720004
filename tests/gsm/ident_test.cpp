// SPDX-License-Identifier: Apache-2.0
// The shared identity codings: BCD digit strings, PLMN identity, LAI, RAI,
// CGI and Mobile Identity, decoded from tables of real-looking and broken
// values, and encoded back to the same octets.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gsm/ident.h"
#include "value_test_util.h"

using valtest::hex;

namespace {

TEST(Ident, BcdDecode)
{
	struct row {
		const char *hex;
		unsigned first;
		int rc; // digits, or the error
		const char *digits;
	} rows[] = {
		{"21 43", 0, 4, "1234"},
		{"21 f3", 0, 3, "123"},                  // odd: filler in the last high nibble
		{"", 0, 0, ""},                          // nothing
		{"1f", 0, VELK_VALUE_ERR_BAD_DIGIT, ""}, // digit after a filler
		{"f1", 0, 1, "1"},
		{"2f 43", 0, VELK_VALUE_ERR_BAD_DIGIT, ""}, // filler in the middle
		{"21 4a", 0, VELK_VALUE_ERR_BAD_DIGIT, ""}, // 0xa
		{"19 32", 1, 3, "123"}, // from the high nibble: low nibble not read
		{"f9", 1, 0, ""},
		{"19 f2", 1, 2, "12"},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.hex);
		const auto v = hex(r.hex);
		char out[8];
		std::memset(out, 'x', sizeof(out));
		ASSERT_EQ(gsm_bcd_decode(out, sizeof(out), v.data(), v.size(), r.first), r.rc);
		if (r.rc >= 0)
			EXPECT_STREQ(out, r.digits);
		else
			EXPECT_EQ(out[0], 'x');
	}
	// The bound: 7 digits and the NUL fill 8 characters, 8 digits do not.
	const auto v = hex("21 43 65 87");
	char out[8];
	EXPECT_EQ(gsm_bcd_decode(out, sizeof(out), v.data(), v.size(), 0),
	          VELK_VALUE_ERR_LIST_BOUND);
	EXPECT_EQ(gsm_bcd_decode(out, sizeof(out), v.data(), v.size(), 2), VELK_VALUE_ERR_INVALID);
	EXPECT_EQ(gsm_bcd_decode(out, sizeof(out), v.data(), 0, 1), VELK_VALUE_ERR_INVALID);
}

TEST(Ident, BcdEncode)
{
	uint8_t buf[4] = {0x09, 0xee, 0xee, 0xee};
	EXPECT_EQ(gsm_bcd_encode(nullptr, 0, "12345", 0), 3);
	EXPECT_EQ(gsm_bcd_encode(buf, 2, "12345", 0), VELK_VALUE_ERR_NO_ROOM);
	EXPECT_EQ(buf[0], 0x09);
	ASSERT_EQ(gsm_bcd_encode(buf, 4, "1234", 1), 3);
	EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), hex("19 32 f4 ee")); // low nibble kept
	EXPECT_EQ(gsm_bcd_encode(buf, 4, "12a", 0), VELK_VALUE_ERR_INVALID);
	EXPECT_EQ(gsm_bcd_encode(buf, 4, "", 1), VELK_VALUE_ERR_INVALID);
	EXPECT_EQ(gsm_bcd_encode(buf, 4, "", 0), 0);

	for (const char *h : {"", "21 43", "21 f3", "98 10 32 54 76"})
		valtest::round_trip(&gsm_bcd_digits_desc, hex(h));
}

// A number takes the nibbles 0xA-0xE as * # a b c; identities stay digits
// only (their rows above and below refuse 0xA-0xE).
TEST(Ident, BcdNumber)
{
	struct row {
		const char *hex;
		int rc;
		const char *digits;
	} rows[] = {
		{"a1 b2 c3 d4 e5 f6", 11, "1*2#3a4b5c6"}, // each between digits, odd
		{"ba dc fe", 5, "*#abc"},                 // each, from the first nibble
		{"ab", 2, "#*"},                          // even: no filler
		{"fa", 1, "*"},                           // alone, the filler behind it
		{"21 43", 4, "1234"},                     // plain digits as before
		{"af 21", VELK_VALUE_ERR_BAD_DIGIT, ""},  // a filler before the end
		{"ff", VELK_VALUE_ERR_BAD_DIGIT, ""},     // a filler in the low nibble
		{"a1 b2 c3 d4 e5 a1 b2 c3", VELK_VALUE_ERR_LIST_BOUND, ""}, // 16 for 16 places
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.hex);
		const auto v = hex(r.hex);
		char out[16];
		std::memset(out, 'x', sizeof(out));
		ASSERT_EQ(gsm_bcd_number_decode(out, sizeof(out), v.data(), v.size()), r.rc);
		if (r.rc >= 0)
			EXPECT_STREQ(out, r.digits);
		else
			EXPECT_EQ(out[0], 'x');
	}
	char out[8];
	EXPECT_EQ(gsm_bcd_decode(out, sizeof(out), hex("ba").data(), 1, 0),
	          VELK_VALUE_ERR_BAD_DIGIT); // an identity's digits stay strict

	uint8_t buf[4] = {0xee, 0xee, 0xee, 0xee};
	ASSERT_EQ(gsm_bcd_number_encode(buf, sizeof(buf), "*#abc"), 3);
	EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), hex("ba dc fe ee"));
	ASSERT_EQ(gsm_bcd_number_encode(buf, sizeof(buf), "1*ABC"), 3); // upper case taken
	EXPECT_EQ(std::vector<uint8_t>(buf, buf + 3), hex("a1 dc fe"));
	EXPECT_EQ(gsm_bcd_number_encode(nullptr, 0, "*#abc"), 3);
	EXPECT_EQ(gsm_bcd_number_encode(buf, 2, "*#abc"), VELK_VALUE_ERR_NO_ROOM);
	EXPECT_EQ(buf[0], 0xa1);
	for (const char *bad : {"12d", "1+", "e", "1 2"})
		EXPECT_EQ(gsm_bcd_number_encode(buf, sizeof(buf), bad), VELK_VALUE_ERR_INVALID)
			<< bad;
	EXPECT_EQ(gsm_bcd_number_encode(buf, sizeof(buf), nullptr), VELK_VALUE_ERR_INVALID);
	EXPECT_EQ(gsm_bcd_encode(buf, sizeof(buf), "1*", 0), VELK_VALUE_ERR_INVALID);

	// The number struct reads and writes them.
	for (const char *h : {"ba dc fe", "a1 b2 c3 d4 e5 f6", "fa"})
		valtest::round_trip(&gsm_bcd_digits_desc, hex(h));
}

TEST(Ident, Plmn)
{
	struct row {
		const char *hex;
		int rc;
		const char *mcc, *mnc;
	} rows[] = {
		{"62 f2 10", 0, "262", "01"},  // 2-digit MNC
		{"13 00 62", 0, "310", "260"}, // 3-digit MNC: digit 3 in octet 2
		{"00 f1 10", 0, "001", "01"},
		{"99 99 99", 0, "999", "999"},
		{"6a f2 10", VELK_VALUE_ERR_BAD_DIGIT, "", ""}, // MCC digit 2 = 0xa
		{"62 ff 10", VELK_VALUE_ERR_BAD_DIGIT, "", ""}, // MCC digit 3 filler
		{"62 f2 1f", VELK_VALUE_ERR_BAD_DIGIT, "", ""}, // MNC digit 1 filler
		{"62 e2 10", VELK_VALUE_ERR_BAD_DIGIT, "", ""}, // MNC digit 3 = 0xe
		{"62 f2", VELK_VALUE_ERR_TOO_SHORT, "", ""},
		{"62 f2 10 00", VELK_VALUE_ERR_TOO_LONG, "", ""},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.hex);
		const auto v = hex(r.hex);
		if (r.rc) {
			valtest::rejects(&gsm_plmn_desc, v, r.rc);
			continue;
		}
		gsm_plmn p;
		ASSERT_EQ(gsm_plmn_dec(&p, v.data(), v.size()), 0);
		EXPECT_STREQ(p.mcc, r.mcc);
		EXPECT_STREQ(p.mnc, r.mnc);
		valtest::round_trip(&gsm_plmn_desc, v);
	}
}

TEST(Ident, PlmnEncodeRejectsBadDigits)
{
	// Four characters fill the array with no NUL.
	const char *bad[][2] = {
		{"26", "01"},    {"2621", "01"}, {"262", "1"},
		{"262", "0012"}, {"2x2", "01"},  {"262", "0f"},
	};
	for (const auto &mm : bad) {
		SCOPED_TRACE(std::string(mm[0]) + "/" + mm[1]);
		gsm_plmn p;
		std::memset(&p, 0, sizeof(p));
		std::memcpy(p.mcc, mm[0], std::strlen(mm[0]));
		std::memcpy(p.mnc, mm[1], std::strlen(mm[1]));
		uint8_t buf[3] = {};
		EXPECT_EQ(gsm_plmn_enc(buf, sizeof(buf), &p), VELK_VALUE_ERR_INVALID);
		EXPECT_EQ(gsm_plmn_enc(nullptr, 0, &p), VELK_VALUE_ERR_INVALID);
	}
}

TEST(Ident, AreaAndCell)
{
	gsm_cgi c;
	const auto v = hex("62 f2 10 1f 40 00 2a");
	ASSERT_EQ(gsm_cgi_dec(&c, v.data(), v.size()), 0);
	EXPECT_STREQ(c.lai.plmn.mcc, "262");
	EXPECT_STREQ(c.lai.plmn.mnc, "01");
	EXPECT_EQ(c.lai.lac, 0x1f40);
	EXPECT_EQ(c.ci, 0x002a);
	valtest::round_trip(&gsm_cgi_desc, v);
	valtest::round_trip(&gsm_lai_desc, hex("13 00 62 ff fe"));
	valtest::round_trip(&gsm_rai_desc, hex("13 00 62 00 01 ff"));

	gsm_rai r;
	const auto rv = hex("13 00 62 00 01 07");
	ASSERT_EQ(gsm_rai_dec(&r, rv.data(), rv.size()), 0);
	EXPECT_STREQ(r.lai.plmn.mnc, "260");
	EXPECT_EQ(r.rac, 7);

	for (const auto *d : {&gsm_lai_desc, &gsm_rai_desc, &gsm_cgi_desc}) {
		valtest::rejects(d, hex("62 f2 10 1f"), VELK_VALUE_ERR_TOO_SHORT);
		valtest::rejects(d, hex("62 f2 10 1f 40 00 2a 00"), VELK_VALUE_ERR_TOO_LONG);
	}
	valtest::rejects(&gsm_cgi_desc, hex("62 fc 10 1f 40 00 2a"), VELK_VALUE_ERR_BAD_DIGIT);
}

TEST(Ident, MobileIdentity)
{
	struct row {
		const char *hex;
		int rc;
		unsigned type;
		const char *digits;
		uint32_t tmsi;
	} rows[] = {
		// IMSI, 15 digits (odd), 14 (even), 1 digit
		{"29 26 10 32 54 76 98 10", 0, GSM_MI_TYPE_IMSI, "262012345678901", 0},
		{"21 26 10 32 54 76 98 f0", 0, GSM_MI_TYPE_IMSI, "26201234567890", 0},
		{"29", 0, GSM_MI_TYPE_IMSI, "2", 0},
		{"3a 53 76 98 10 32 54 16", 0, GSM_MI_TYPE_IMEI, "335678901234561", 0},
		{"33 53 76 98 10 32 54 16 f0", 0, GSM_MI_TYPE_IMEISV, "3356789012345610", 0},
		{"f4 de ad be ef", 0, GSM_MI_TYPE_TMSI, "", 0xdeadbeef},
		{"f0", 0, GSM_MI_TYPE_NONE, "", 0},
		// broken
		{"", VELK_VALUE_ERR_TOO_SHORT, 0, "", 0},
		{"21 26 10 32 54 76 98 10", VELK_VALUE_ERR_BAD_DIGIT, 0, "", 0}, // even, no filler
		{"29 26 10 32 54 76 98 f0", VELK_VALUE_ERR_BAD_DIGIT, 0, "", 0}, // odd, filler
		{"29 26 1f 32 54 76 98 10", VELK_VALUE_ERR_BAD_DIGIT, 0, "", 0}, // filler misplaced
		{"29 26 10 3b 54 76 98 10", VELK_VALUE_ERR_BAD_DIGIT, 0, "", 0}, // 0xb
		{"29 26 10 32 54 76 98 10 32", VELK_VALUE_ERR_TOO_LONG, 0, "", 0}, // 17 digits
		{"21 26 10 32 54 76 98 10 f2", VELK_VALUE_ERR_TOO_LONG, 0, "", 0},
		{"32 53 76 98 10 32 54 f6", VELK_VALUE_ERR_TOO_SHORT, 0, "", 0}, // IMEI of 14
		{"3a 53 76 98 10 32 54 f6", VELK_VALUE_ERR_BAD_DIGIT, 0, "", 0}, // odd, filler
		{"33 53 76 98 10 32 54 16 20", VELK_VALUE_ERR_BAD_DIGIT, 0, "",
	         0}, // even, no filler
		{"f4 de ad be", VELK_VALUE_ERR_TOO_SHORT, 0, "", 0},
		{"f4 de ad be ef 00", VELK_VALUE_ERR_TOO_LONG, 0, "", 0},
		{"04 de ad be ef", VELK_VALUE_ERR_BAD_DIGIT, 0, "", 0}, // TMSI without 0xF
		{"fc de ad be ef", VELK_VALUE_ERR_RESERVED, 0, "", 0},  // TMSI marked odd
		{"f6 00", VELK_VALUE_ERR_RESERVED, 0, "", 0},           // type 6
		{"f7", VELK_VALUE_ERR_RESERVED, 0, "", 0},
		{"f9", VELK_VALUE_ERR_BAD_DIGIT, 0, "", 0}, // odd IMSI without digit
		{"f1", VELK_VALUE_ERR_TOO_SHORT, 0, "", 0}, // even IMSI of no digit
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.hex);
		const auto v = hex(r.hex);
		if (r.rc) {
			valtest::rejects(&gsm_mobile_identity_desc, v, r.rc);
			continue;
		}
		gsm_mobile_identity mi;
		ASSERT_EQ(gsm_mobile_identity_dec(&mi, v.data(), v.size()), 0);
		EXPECT_EQ(mi.type, r.type);
		EXPECT_STREQ(mi.digits, r.digits);
		EXPECT_EQ(mi.tmsi, r.tmsi);
		EXPECT_EQ(mi.odd, (v[0] >> 3) & 1);
		valtest::round_trip(&gsm_mobile_identity_desc, v);
	}
}

TEST(Ident, MobileIdentityTmgi)
{
	struct row {
		const char *hex;
		int rc;
	} rows[] = {
		{"05 12 34 56", 0},             // Service ID only
		{"15 12 34 56 62 f2 10", 0},    // with MCC, MNC
		{"35 12 34 56 13 00 62 09", 0}, // with MCC, MNC, session
		{"25 12 34 56 09", 0},          // with session
		{"15 12 34 56", VELK_VALUE_ERR_TOO_SHORT},
		{"05 12 34 56 00", VELK_VALUE_ERR_TOO_LONG},
		{"45 12 34 56", VELK_VALUE_ERR_RESERVED},
		{"0d 12 34 56", VELK_VALUE_ERR_RESERVED},
		{"15 12 34 56 6a f2 10", VELK_VALUE_ERR_BAD_DIGIT},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.hex);
		if (r.rc)
			valtest::rejects(&gsm_mobile_identity_desc, hex(r.hex), r.rc);
		else
			valtest::round_trip(&gsm_mobile_identity_desc, hex(r.hex));
	}
	gsm_mobile_identity mi;
	const auto v = hex("35 12 34 56 13 00 62 09");
	ASSERT_EQ(gsm_mobile_identity_dec(&mi, v.data(), v.size()), 0);
	EXPECT_EQ(mi.mbms_service_id, 0x123456u);
	EXPECT_STREQ(mi.plmn.mnc, "260");
	EXPECT_EQ(mi.session_id, 9);
}

TEST(Ident, MobileIdentityEncode)
{
	gsm_mobile_identity mi = {};
	mi.type = GSM_MI_TYPE_IMSI;
	std::strcpy(mi.digits, "001010123456789");
	uint8_t buf[9];
	ASSERT_EQ(gsm_mobile_identity_enc(buf, sizeof(buf), &mi), 8);
	EXPECT_EQ(std::vector<uint8_t>(buf, buf + 8), hex("09 10 10 10 32 54 76 98"));
	struct bad {
		unsigned type;
		const char *digits;
	} bads[] = {
		{GSM_MI_TYPE_IMSI, ""},
		{GSM_MI_TYPE_IMSI, "1234567890123456"},
		{GSM_MI_TYPE_IMSI, "12a"},
		{GSM_MI_TYPE_IMEI, "12345678901234"},
		{GSM_MI_TYPE_IMEISV, "123456789012345"},
		{GSM_MI_TYPE_NONE, "12"},
		{6, ""},
	};
	for (const bad &b : bads) {
		SCOPED_TRACE(b.digits);
		gsm_mobile_identity m = {};
		m.type = static_cast<uint8_t>(b.type);
		std::strcpy(m.digits, b.digits);
		uint8_t out[10] = {};
		EXPECT_EQ(gsm_mobile_identity_enc(out, sizeof(out), &m), VELK_VALUE_ERR_INVALID);
		EXPECT_EQ(out[0], 0);
	}
	mi = {};
	mi.type = GSM_MI_TYPE_TMGI;
	mi.mbms_service_id = 0x1000000;
	EXPECT_EQ(gsm_mobile_identity_enc(nullptr, 0, &mi), VELK_VALUE_ERR_INVALID);
	EXPECT_STREQ(gsm_mi_type_name(GSM_MI_TYPE_TMSI), "TMSI/P-TMSI/M-TMSI");
	EXPECT_STREQ(gsm_mi_type_name(7), "reserved");
}

} // namespace
