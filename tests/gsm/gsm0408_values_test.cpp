// SPDX-License-Identifier: Apache-2.0
// DTAP element values: each coding decodes its samples and encodes them
// back to the same octets, its fields say what the octets say, faults are
// refused; the lookup by identity and by message reaches the shared
// codings.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gsm/gsm0408.h"
#include "gsm/gsm0408_values.h"
#include "gsm/ident.h"
#include "tests/codec/codec_test_util.h"

namespace {

using codec_test::bytes;

// Takes whole octets, two hex digits each, with spaces only between octets, so "81 2f 43" gives 3
// octets. The loop ends at the terminator and an empty string gives an empty vector, while text
// that does not start with a hex digit makes std::stoul throw.
bytes hex(const char *s)
{
	bytes b;
	for (; s[0] && s[1]; s += 2) {
		// Skipping here, before the pair is read, lets a sample group its octets by field without
		// changing the result.
		while (*s == ' ')
			s++;
		b.push_back(static_cast<uint8_t>(std::stoul(std::string(s, 2), nullptr, 16)));
	}
	return b;
}

// Decodes V with the description of IDENT and encodes the struct again.
::testing::AssertionResult round_trip(uint16_t ident, const bytes &v)
{
	const velk_value_desc *d = gsm0408_value_desc(ident);
	if (!d)
		return ::testing::AssertionFailure() << "no description";
	// Storage for a struct whose type is known only by its size. Elements of max_align_t keep it
	// aligned for any ordinary member, and the + 1 covers the remainder: with 16-byte elements a
	// size of 40 gives 3 elements, 48 bytes.
	std::vector<std::max_align_t> s(d->size / sizeof(std::max_align_t) + 1);
	const int rc = d->dec(s.data(), v.data(), v.size());
	if (rc)
		return ::testing::AssertionFailure() << "decode: " << velk_value_strerror(rc);
	uint8_t out[64];
	const int n = d->enc(out, sizeof(out), s.data());
	// A negative error code also fails the length test, and that test must come first so that
	// memcmp compares only octets the encoder reported. A sample has to fit the 64 octets of out.
	if (n != static_cast<int>(v.size()) || std::memcmp(out, v.data(), v.size()) != 0)
		return ::testing::AssertionFailure() << "encoded to " << n << " other octets";
	// A null buffer with no room asks only for the length, which must equal what the real encoding
	// returned.
	if (d->enc(nullptr, 0, s.data()) != n)
		return ::testing::AssertionFailure() << "measured otherwise";
	// One octet less than needed must be refused. The check on n keeps n - 1 from wrapping to a
	// huge size when the value is empty.
	if (n && d->enc(out, static_cast<size_t>(n) - 1, s.data()) != VELK_VALUE_ERR_NO_ROOM)
		return ::testing::AssertionFailure() << "written into too little room";
	return ::testing::AssertionSuccess();
}

TEST(Gsm0408Values, SamplesComeBack)
{
	// Where a coding has optional octets, samples cover it with and without them. In "6081 9f
	// 0102" the top bit of 60 is clear, so 81 is read as the recommendation before the cause 9f,
	// and the last two octets are diagnostics.
	const struct {
		uint16_t ident;
		const char *hex;
	} samples[] = {
		{GSM0408_EI_CIPHERING_KEY_SEQUENCE_NUMBER, "07"},
		{GSM0408_EI_LOCATION_UPDATING_TYPE, "0a"},
		{GSM0408_EI_CM_SERVICE_TYPE, "01"},
		{GSM0408_EI_REJECT_CAUSE, "0c"},
		{GSM0408_EI_CAUSE, "e090"},
		{GSM0408_EI_CAUSE, "6081 9f 0102"}, // recommendation, diagnostics
		{GSM0408_EI_CALLED_PARTY_BCD_NUMBER, "91 2143f5"},
		{GSM0408_EI_CALLED_PARTY_BCD_NUMBER, "81"},                   // no digits
		{GSM0408_EI_CALLED_PARTY_BCD_NUMBER, "81 a1 b2 c3 d4 e5 f6"}, // * # a b c
		{GSM0408_EI_CONNECTED_NUMBER, "11 a3 ba dc fe"},
		{GSM0408_EI_CALLING_PARTY_BCD_NUMBER, "11 a3 2143"},
		{GSM0408_EI_PROGRESS_INDICATOR, "e088"},
		{GSM0408_EI_BEARER_CAPABILITY, "a0"},
		{GSM0408_EI_BEARER_CAPABILITY, "60 04 02 00 05 81"},
		{GSM0408_EI_CIPHER_MODE_SETTING, "03"},
		{GSM0408_EI_CIPHER_MODE_SETTING, "00"},
		{GSM0408_EI_CHANNEL_DESCRIPTION, "0a4001"},
		{GSM0408_EI_CHANNEL_DESCRIPTION_2, "0a5c45"}, // hopping
		{GSM0408_EI_MOBILE_IDENTITY, "2926200000000010"},
		{GSM0408_EI_LOCATION_AREA_IDENTIFICATION, "62f2200001"},
		{GSM0408_EI_RR_CAUSE, "00"},
		{GSM0408_EI_MOBILE_STATION_CLASSMARK_1, "33"},
		{GSM0408_EI_MOBILE_STATION_CLASSMARK_2, "5758a6"},
	};
	for (const auto &c : samples)
		EXPECT_TRUE(round_trip(c.ident, hex(c.hex)))
			<< gsm0408_ei_name(c.ident) << " " << c.hex;
}

TEST(Gsm0408Values, FieldsSayWhatTheOctetsSay)
{
	gsm0408_cause c;
	// 0x60 is 0 11 0 0000: coding standard 3, location 0, and a clear top bit announcing the
	// recommendation. 0x81 and 0x9f without their top bits are 1 and 31. The temporary from hex()
	// dies with this statement, so the length is written out by hand.
	ASSERT_EQ(gsm0408_cause_dec(&c, hex("6081 9f 0102").data(), 5), 0);
	EXPECT_EQ(c.coding_standard, 3);
	EXPECT_EQ(c.location, 0);
	EXPECT_EQ(c.has_recommendation, 1);
	EXPECT_EQ(c.recommendation, 1);
	EXPECT_EQ(c.cause, 31);
	EXPECT_STREQ(gsm0408_cc_cause_name(c.cause), "normal, unspecified");
	EXPECT_EQ(c.diagnostic_len, 2);

	gsm0408_bcd_number n;
	// 0x11 has its top bit clear, so 0xa3 (1 01 000 11) follows with presentation 1 and screening
	// 3. Digits sit low half first: 21 43 reads 1, 2, 3, 4.
	ASSERT_EQ(gsm0408_bcd_number_dec(&n, hex("11 a3 2143").data(), 4), 0);
	EXPECT_EQ(n.type_of_number, 1);
	EXPECT_EQ(n.numbering_plan, 1);
	EXPECT_EQ(n.has_presentation, 1);
	EXPECT_EQ(n.presentation, 1);
	EXPECT_EQ(n.screening, 3);
	EXPECT_STREQ(n.digits, "1234");
	// Here 0x81 has its top bit set, so digits start at once. Halves a to e become * # a b c, and
	// the final f is filler that adds no character.
	ASSERT_EQ(gsm0408_bcd_number_dec(&n, hex("81 ba dc fe").data(), 4), 0);
	EXPECT_STREQ(n.digits, "*#abc");

	gsm0408_channel_description ch;
	// 0x0a is 00001 010, type 1 and timeslot 2. 0x5c is 010 1 1100: tsc 2, hopping, and the high
	// four bits of the maio. 0x45 supplies its low two bits, 12 * 4 + 1 = 49, and leaves hsn 5.
	ASSERT_EQ(gsm0408_channel_description_dec(&ch, hex("0a5c45").data(), 3), 0);
	EXPECT_EQ(ch.channel_type, 1);
	EXPECT_EQ(ch.timeslot, 2);
	EXPECT_EQ(ch.tsc, 2);
	EXPECT_EQ(ch.hopping, 1);
	EXPECT_EQ(ch.maio, 49);
	EXPECT_EQ(ch.hsn, 5);

	gsm0408_lu_type lu;
	ASSERT_EQ(gsm0408_lu_type_dec(&lu, hex("0a").data(), 1), 0);
	EXPECT_EQ(lu.follow_on_request, 1);
	EXPECT_STREQ(gsm0408_lu_type_name(lu.type), "IMSI attach");
	EXPECT_STREQ(gsm0408_reject_cause_name(0x0c), "location area not allowed");
	EXPECT_STREQ(gsm0408_reject_cause_name(0x35), "retry upon entry into a new cell");
	EXPECT_STREQ(gsm0408_cm_service_type_name(4), "short message service");
	// Names the peer comparison found missing: a cause and a progress
	// description the standard defines.
	EXPECT_STREQ(gsm0408_cc_cause_name(24), "call rejected due to feature at the destination");
	EXPECT_STREQ(gsm0408_cc_cause_name(22), "number changed");
	// A value with no name of its own yields a fallback text.
	EXPECT_STREQ(gsm0408_cc_cause_name(23), "unknown cause");
	EXPECT_STREQ(gsm0408_progress_description_name(9), "in-band multimedia CAT available");

	// The half of an octet as a listing names it.
	const tlv_msg_def *d = gsm0408_msg_def(GSM0408_PD_MM, GSM0408_MM_LOCATION_UPDATING_REQUEST);
	// Two half-octet elements share one octet: the first in the message's table takes the low
	// half, the second the high half, and each comes back shifted down to 0 to 15.
	EXPECT_EQ(gsm0408_half(&d->ies[0], 0x7a), 0x0a);
	EXPECT_EQ(gsm0408_half(&d->ies[1], 0x7a), 0x07);
}

TEST(Gsm0408Values, FaultsRefused)
{
	// Each entry pins the exact error code. In "60 90" the clear top bit makes 90 the
	// recommendation, so the cause is what runs short; in "81 2f 43" the filler f stands before
	// further digits.
	const struct {
		uint16_t ident;
		const char *hex;
		int rc;
	} faults[] = {
		{GSM0408_EI_CIPHERING_KEY_SEQUENCE_NUMBER, "17", VELK_VALUE_ERR_RESERVED},
		{GSM0408_EI_CIPHERING_KEY_SEQUENCE_NUMBER, "", VELK_VALUE_ERR_TOO_SHORT},
		{GSM0408_EI_LOCATION_UPDATING_TYPE, "04", VELK_VALUE_ERR_RESERVED},
		{GSM0408_EI_CAUSE, "e0", VELK_VALUE_ERR_TOO_SHORT},
		{GSM0408_EI_CAUSE, "e010", VELK_VALUE_ERR_RESERVED},
		{GSM0408_EI_CAUSE, "60 90", VELK_VALUE_ERR_TOO_SHORT},
		{GSM0408_EI_CALLED_PARTY_BCD_NUMBER, "81 2f 43",
	         VELK_VALUE_ERR_BAD_DIGIT}, // filler
		{GSM0408_EI_CALLED_PARTY_BCD_NUMBER, "81 ff 21", VELK_VALUE_ERR_BAD_DIGIT},
		{GSM0408_EI_CALLING_PARTY_BCD_NUMBER, "11", VELK_VALUE_ERR_TOO_SHORT},
		{GSM0408_EI_PROGRESS_INDICATOR, "e008", VELK_VALUE_ERR_RESERVED},
		{GSM0408_EI_PROGRESS_INDICATOR, "e08800", VELK_VALUE_ERR_TOO_LONG},
		{GSM0408_EI_BEARER_CAPABILITY, "20", VELK_VALUE_ERR_RESERVED},
		{GSM0408_EI_CIPHER_MODE_SETTING, "02", VELK_VALUE_ERR_RESERVED},
		{GSM0408_EI_CHANNEL_DESCRIPTION, "0a4c01", VELK_VALUE_ERR_RESERVED},
		{GSM0408_EI_CHANNEL_DESCRIPTION, "0a40", VELK_VALUE_ERR_TOO_SHORT},
	};
	for (const auto &f : faults) {
		const velk_value_desc *d = gsm0408_value_desc(f.ident);
		// Stops the test here, since the description is dereferenced on the next line.
		ASSERT_NE(d, nullptr);
		std::vector<std::max_align_t> s(d->size / sizeof(std::max_align_t) + 1);
		const bytes v = hex(f.hex);
		// For the empty sample data() may be null, so the decoder has to judge by the length
		// before it reads.
		EXPECT_EQ(d->dec(s.data(), v.data(), v.size()), f.rc)
			<< gsm0408_ei_name(f.ident) << " " << f.hex;
	}
	// Encoders refuse fields out of range and write nothing.
	uint8_t out[8] = {0x5a};
	// The key sequence number takes three bits, 0 to 7, so 8 is the first value that does not fit.
	const gsm0408_cksn k{8};
	EXPECT_EQ(gsm0408_cksn_enc(out, sizeof(out), &k), VELK_VALUE_ERR_INVALID);
	const gsm0408_channel_description both{1, 2, 2, 1, 5, 0, 0};
	EXPECT_EQ(gsm0408_channel_description_enc(out, sizeof(out), &both), VELK_VALUE_ERR_INVALID);
	const gsm0408_cipher_mode_setting off{0, 3};
	EXPECT_EQ(gsm0408_cipher_mode_setting_enc(out, sizeof(out), &off), VELK_VALUE_ERR_INVALID);
	// A number's characters beyond * # a b c, and digits that do not end
	// inside their array.
	gsm0408_bcd_number num{};
	num.type_of_number = 1;
	num.numbering_plan = 1;
	std::strcpy(num.digits, "12d");
	EXPECT_EQ(gsm0408_bcd_number_enc(out, sizeof(out), &num), VELK_VALUE_ERR_INVALID);
	// Leaves no terminator in the array, so the encoder must bound its scan by the array's size.
	// Asking only for the length has to apply the same check.
	std::memset(num.digits, '1', sizeof(num.digits));
	EXPECT_EQ(gsm0408_bcd_number_enc(nullptr, 0, &num), VELK_VALUE_ERR_INVALID);
	std::strcpy(num.digits, "*#ABC");
	// Capital letters are accepted as well. Five digits pack into three octets, plus one for type
	// and plan: 4. The zeroed struct has no presentation octet.
	ASSERT_EQ(gsm0408_bcd_number_enc(nullptr, 0, &num), 4);
	// The marker set at the start is still there, so none of the refused encodings above touched
	// the first octet.
	EXPECT_EQ(out[0], 0x5a);
	// A null destination struct is refused as an invalid argument.
	EXPECT_EQ(gsm0408_cause_dec(nullptr, out, 2), VELK_VALUE_ERR_INVALID);
}

TEST(Gsm0408Values, LookupByIdentityAndMessage)
{
	// Compares addresses, not contents: the lookup must hand out the shared description itself.
	EXPECT_EQ(gsm0408_value_desc(GSM0408_EI_MOBILE_IDENTITY), &gsm_mobile_identity_desc);
	EXPECT_EQ(gsm0408_value_desc(GSM0408_EI_LOCATION_AREA_IDENTIFICATION), &gsm_lai_desc);
	// An element without a coding and an identity of 0 both give null, which callers must check
	// before use, as round_trip does.
	EXPECT_EQ(gsm0408_value_desc(GSM0408_EI_FACILITY), nullptr);
	EXPECT_EQ(gsm0408_value_desc(0), nullptr);
	// 0x08 is Cause in RELEASE and Priority Level (no coding here) in SETUP.
	EXPECT_EQ(gsm0408_value_desc_in(GSM0408_PD_CC, GSM0408_CC_RELEASE, 0x08),
	          gsm0408_value_desc(GSM0408_EI_CAUSE));
	// The same element number as in RELEASE above, so the message type has to take part in the
	// lookup; falling back to the cause coding would misread the octets.
	EXPECT_EQ(gsm0408_value_desc_in(GSM0408_PD_CC, GSM0408_CC_SETUP, 0x08), nullptr);
}

} // namespace
