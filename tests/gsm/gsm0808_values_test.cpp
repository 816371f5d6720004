// SPDX-License-Identifier: Apache-2.0
// BSSMAP element values: each covered element decoded from real-looking
// values and encoded back to the same octets, its broken values rejected,
// and every value description walked (coders, keys, names).

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gsm/gsm0808.h"
#include "gsm/gsm0808_values.h"
#include "tests/gsm/values_test_util.h"

using values_test::hex;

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
	{GSM0808_IE_CIRCUIT_IDENTITY_CODE, {"00 e5", "ff ff", "00 00"}},
	{GSM0808_IE_CHANNEL_TYPE,
         {"01 0b a1 25", "01 08 01", "04 0a 81 05", "01 0f 81 a1 c1 c2 85 a5 c5 65", "02 08 50",
          "02 08 d0 80 03", "02 20 18", "03 08", "03 01 00"}},
	{GSM0808_IE_SPEECH_VERSION, {"21", "25", "01", "42"}},
	{GSM0808_IE_CHOSEN_CHANNEL, {"98", "09", "00", "ff"}},
	{GSM0808_IE_CURRENT_CHANNEL_TYPE_1, {"18", "01", "6a"}},
	{GSM0808_IE_INTERFERENCE_BAND_TO_BE_USED, {"11", "00", "1f"}},
	{GSM0808_IE_ENCRYPTION_INFORMATION,
         {"0b 01 02 03 04 05 06 07 08", "01", "ff 00 11 22 33 44 55 66 77"}},
	{GSM0808_IE_CHOSEN_ENCRYPTION_ALGORITHM, {"04", "01", "02"}},
	{GSM0808_IE_KC128, {"00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff"}},
	{GSM0808_IE_CLASSMARK_INFORMATION_TYPE_2, {"33 19 a2", "57 58 a2", "00 00 00", "7f 7f bf"}},
	{GSM0808_IE_IMSI,
         {"29 26 10 32 54 76 98 10", "21 26 10 32 54 76 98 f0", "01 10 10 10 32 f4"}},
	{GSM0808_IE_TMSI, {"de ad be ef", "00 00 00 00"}},
	{GSM0808_IE_PRIORITY, {"45", "3c", "7f", "00"}},
	{GSM0808_IE_DOWNLINK_DTX_FLAG, {"00", "01"}},
	{GSM0808_IE_PAGING_INFORMATION, {"00", "03", "04", "07"}},
	{GSM0808_IE_LAYER_3_HEADER_INFORMATION, {"03 05", "05 0f", "06 00"}},
	{GSM0808_IE_SPEECH_CODEC_LIST,
         {"43 55 aa 0b 01 02", "0c 2d", "9f fd c0", "00 01 02", "a3 57 ff 09 07 0d 3f"}},
	{GSM0808_IE_SPEECH_CODEC, {"43 55 aa", "0c 2d", "0f fd 80", "02"}},
	{GSM0808_IE_AOIP_TRANSPORT_LAYER_ADDRESS,
         {"0a 00 00 01 10 00", "20 01 0d b8 00 00 00 00 00 00 00 00 00 00 00 01 0f a0"}},
	{GSM0808_IE_CALL_IDENTIFIER, {"01 02 03 04", "ff ff ff ff"}},
	{GSM0808_IE_GLOBAL_CALL_REFERENCE,
         {"03 01 02 03 02 04 05 05 01 02 03 04 05", "01 00 01 00 01 00", "00 00 00"}},
	{GSM0808_IE_LCLS_CONFIGURATION, {"00", "05", "0f"}},
	{GSM0808_IE_LCLS_CONNECTION_STATUS_CONTROL, {"00", "04"}},
	{GSM0808_IE_LCLS_BSS_STATUS, {"00", "03", "04"}},
	{GSM0808_IE_CIPHER_RESPONSE_MODE, {"00", "01"}},
	{GSM0808_IE_CHANNEL_NEEDED, {"00", "02", "03"}},
	{GSM0808_IE_EMLPP_PRIORITY, {"00", "05", "07"}},
	{GSM0808_IE_CLASSMARK_INFORMATION_TYPE_1, {"33", "57"}},
	{GSM0808_IE_RR_CAUSE, {"00", "05", "6f", "ff"}},
	{GSM0808_IE_IMEI, {"3a 53 76 98 10 32 54 16"}},
	{GSM0808_IE_MOBILE_IDENTITY, {"29 26 10 32 54 76 98 10", "f4 de ad be ef", "f0"}},
	{GSM0808_IE_SELECTED_PLMN_ID, {"62 f2 10"}},
	{GSM0808_IE_LAST_USED_E_UTRAN_PLMN_ID, {"13 00 62"}},
	{GSM0808_IE_SELECTED_OPERATOR, {"62 f2 10"}},
	{GSM0808_IE_PS_REGISTERED_OPERATOR, {"13 00 62"}},
	{GSM0808_IE_CS_REGISTERED_OPERATOR, {"62 f2 10"}},
	{GSM0808_IE_OLD_LOCATION_AREA_IDENTIFICATION, {"62 f2 10 00 01"}},
	{GSM0808_IE_TALKER_PRIORITY, {"00", "01", "02"}},
	{GSM0808_IE_CIRCUIT_POOL, {"01", "20", "8f"}},
	{GSM0808_IE_CIRCUIT_POOL_LIST, {"01", "01 02 03"}},
	{GSM0808_IE_CALL_IDENTIFIER_LIST, {"01 00 00 00", "01 00 00 00 02 00 00 00"}},
	{GSM0808_IE_DLCI, {"00", "83", "c0", "03"}},
	{GSM0808_IE_NUMBER_OF_MSS, {"05", "00", "ff"}},
	{GSM0808_IE_QUEUING_INDICATOR, {"00", "02"}},
	{GSM0808_IE_A_INTERFACE_SELECTOR_FOR_RESET, {"01", "02", "03"}},
	{GSM0808_IE_LSA_IDENTIFIER, {"12 34 56"}},
	{GSM0808_IE_LSA_IDENTIFIER_LIST, {"01 12 34 56 ab cd ef", "00", "00 00 00 01"}},
};

// Broken values: identifier, value, the error.
struct broken {
	// Selects both the description that decodes the value and the name shown in the trace.
	uint8_t iei;
	// Octets as pairs of hexadecimal digits with spaces between, turned into bytes by
	// values_test::hex.
	const char *hex;
	// The exact code expected, so a value refused for some other reason fails the test.
	int err;
};
// The code depends on the layout as well as on the length. A single cell identifier cut by one
// octet is too short, but in a list "02 00 01 00" holds one whole two-octet cell and a stray
// octet, which counts as too long. A transport address of 5 or 7 octets is too short, as 7 is past
// the 6-octet form but short of the 18-octet one; 19 is too long. Chains and keys that outgrow
// their arrays give the list bound error.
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
	{GSM0808_IE_CIRCUIT_IDENTITY_CODE, "00", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_CIRCUIT_IDENTITY_CODE, "00 e5 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_CHANNEL_TYPE, "01", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_CHANNEL_TYPE, "01 08", VELK_VALUE_ERR_TOO_SHORT},    // speech, no version
	{GSM0808_IE_CHANNEL_TYPE, "01 08 81", VELK_VALUE_ERR_TOO_SHORT}, // chain cut
	{GSM0808_IE_CHANNEL_TYPE, "01 08 01 05", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_CHANNEL_TYPE, "02 08", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_CHANNEL_TYPE, "02 08 d0", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_CHANNEL_TYPE, "02 08 50 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_CHANNEL_TYPE, "02 08 d0 81 81 81 81 81 81 81 81 01", VELK_VALUE_ERR_LIST_BOUND},
	{GSM0808_IE_CHANNEL_TYPE, "03 08 00 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_CHANNEL_TYPE, "03 08 01", VELK_VALUE_ERR_RESERVED}, // spare octet not 0
	{GSM0808_IE_CHANNEL_TYPE, "05 08 01", VELK_VALUE_ERR_RESERVED}, // indicator
	{GSM0808_IE_CHANNEL_TYPE, "00 08 01", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_CHANNEL_TYPE, "11 08 01", VELK_VALUE_ERR_RESERVED}, // spare bit
	{GSM0808_IE_CHANNEL_TYPE, "01 08 81 81 81 81 81 81 81 81 81 81 81 81 81 81 81 81 01",
         VELK_VALUE_ERR_LIST_BOUND},
	{GSM0808_IE_SPEECH_VERSION, "", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_SPEECH_VERSION, "21 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_SPEECH_VERSION, "a1", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_CHOSEN_CHANNEL, "", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_INTERFERENCE_BAND_TO_BE_USED, "20", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_ENCRYPTION_INFORMATION, "", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_ENCRYPTION_INFORMATION,
         "02 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12 13 14 15 16 17 18 19 1a 1b "
         "1c "
         "1d 1e 1f 20",
         VELK_VALUE_ERR_LIST_BOUND},
	{GSM0808_IE_CHOSEN_ENCRYPTION_ALGORITHM, "04 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_KC128, "00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee",
         VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_KC128, "00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff 00",
         VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_CLASSMARK_INFORMATION_TYPE_2, "33 19", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_CLASSMARK_INFORMATION_TYPE_2, "33 19 a2 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_CLASSMARK_INFORMATION_TYPE_2, "b3 19 a2", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_CLASSMARK_INFORMATION_TYPE_2, "33 99 a2", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_CLASSMARK_INFORMATION_TYPE_2, "33 19 e2", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_IMSI, "f4 de ad be ef", VELK_VALUE_ERR_RESERVED}, // a TMSI
	{GSM0808_IE_IMSI, "29 26 10 32 54 76 98 f0", VELK_VALUE_ERR_BAD_DIGIT},
	{GSM0808_IE_IMSI, "29 26 10 32 54 76 98 10 32", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_IMSI, "", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_TMSI, "de ad be", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_TMSI, "de ad be ef 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_PRIORITY, "c5", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_PRIORITY, "45 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_DOWNLINK_DTX_FLAG, "02", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_PAGING_INFORMATION, "08", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_LAYER_3_HEADER_INFORMATION, "03", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_LAYER_3_HEADER_INFORMATION, "13 05", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_LAYER_3_HEADER_INFORMATION, "03 15", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_SPEECH_CODEC_LIST, "", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_SPEECH_CODEC_LIST, "43 55", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_SPEECH_CODEC_LIST, "0c 2d 05", VELK_VALUE_ERR_RESERVED}, // length unknown
	{GSM0808_IE_SPEECH_CODEC_LIST, "0f 03 00", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_SPEECH_CODEC_LIST, "0f fd", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_SPEECH_CODEC_LIST, "0f fd 01", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_SPEECH_CODEC_LIST, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
         VELK_VALUE_ERR_LIST_BOUND},
	{GSM0808_IE_SPEECH_CODEC, "43 55 aa 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_SPEECH_CODEC, "0c", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_SPEECH_CODEC, "", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_AOIP_TRANSPORT_LAYER_ADDRESS, "0a 00 00 01 10", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_AOIP_TRANSPORT_LAYER_ADDRESS, "0a 00 00 01 10 00 00", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_AOIP_TRANSPORT_LAYER_ADDRESS,
         "20 01 0d b8 00 00 00 00 00 00 00 00 00 00 00 01 0f a0 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_CALL_IDENTIFIER, "01 02 03", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_GLOBAL_CALL_REFERENCE, "", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_GLOBAL_CALL_REFERENCE, "03 01 02", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_GLOBAL_CALL_REFERENCE, "01 00 01 00", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_GLOBAL_CALL_REFERENCE, "01 00 01 00 01 00 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_GLOBAL_CALL_REFERENCE,
         "11 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 01 00 01 00",
         VELK_VALUE_ERR_LIST_BOUND},
	{GSM0808_IE_LCLS_CONFIGURATION, "10", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_LCLS_CONNECTION_STATUS_CONTROL, "f0", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_LCLS_BSS_STATUS, "", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_CIPHER_RESPONSE_MODE, "02", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_CHANNEL_NEEDED, "04", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_EMLPP_PRIORITY, "08", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_CLASSMARK_INFORMATION_TYPE_1, "b3", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_RR_CAUSE, "00 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_IMEI, "f4 de ad be ef", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_IMEI, "32 53 76 98 10 32 54 f6", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_SELECTED_PLMN_ID, "62 f2", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_OLD_LOCATION_AREA_IDENTIFICATION, "62 f2 10 00 01 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_TALKER_PRIORITY, "04", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_CIRCUIT_POOL_LIST, "", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_CALL_IDENTIFIER_LIST, "", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_CALL_IDENTIFIER_LIST, "01 00 00 00 02", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_DLCI, "08", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_QUEUING_INDICATOR, "01", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_A_INTERFACE_SELECTOR_FOR_RESET, "04", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_NUMBER_OF_MSS, "05 00", VELK_VALUE_ERR_TOO_LONG},
	{GSM0808_IE_LSA_IDENTIFIER, "12 34", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_LSA_IDENTIFIER_LIST, "", VELK_VALUE_ERR_TOO_SHORT},
	{GSM0808_IE_LSA_IDENTIFIER_LIST, "02 12 34 56", VELK_VALUE_ERR_RESERVED},
	{GSM0808_IE_LSA_IDENTIFIER_LIST, "01 12 34", VELK_VALUE_ERR_TOO_LONG},
};

TEST(Gsm0808Values, SamplesRoundTrip)
{
	for (const auto &[iei, values] : samples) {
		// The lookup gives null for an element without a description. The check is fatal because
		// the pointer is handed on to every round trip below.
		const velk_value_desc *d = gsm0808_value_desc(iei);
		ASSERT_NE(d, nullptr) << gsm0808_ie_name(iei);
		for (const char *v : values) {
			SCOPED_TRACE(std::string(gsm0808_ie_name(iei)) + ": " + v);
			EXPECT_TRUE(values_test::round_trips(d, hex(v)));
		}
	}
}

TEST(Gsm0808Values, BrokenValuesRejected)
{
	// The lookup result is passed on unchecked. Each identifier in this table also has samples, so
	// SamplesRoundTrip is where a missing description shows by name; keep that so when adding
	// rows.
	for (const broken &b : broken_values) {
		SCOPED_TRACE(std::string(gsm0808_ie_name(b.iei)) + ": " + b.hex);
		EXPECT_TRUE(values_test::refused(gsm0808_value_desc(b.iei), hex(b.hex), b.err));
	}
}

// Every description is sound, refuses null arguments, and round-trips its
// samples at every cut and with any one bit changed; every element that has
// a description is defined in the element table, and has a sample.
TEST(Gsm0808Values, EveryDescriptionWalks)
{
	// The samples flattened to one row per value, because the walk takes a plain list and not the
	// map. An element with seven samples, such as the cause, gives seven rows under the same
	// identifier.
	std::vector<values_test::row> rows;
	for (const auto &[iei, values] : samples)
		for (const char *v : values)
			rows.push_back({gsm0808_ie_name(iei), iei, v, {}});
	size_t covered = 0;
	// The walk gets the lookup function itself rather than a single description, and reports
	// through covered how many elements it met.
	EXPECT_TRUE(values_test::walk(gsm0808_value_desc, rows, &covered));
	// The map holds each identifier once, so its size counts elements and not values: the seven
	// cause samples add one. A description added without a sample makes the two numbers differ.
	EXPECT_EQ(covered, samples.size());
	// The counter is wider than the identifier on purpose: a uint8_t would wrap from 255 to 0 and
	// the loop would not end.
	for (unsigned iei = 0; iei < 256; iei++) {
		if (gsm0808_value_desc(static_cast<uint8_t>(iei))) {
			EXPECT_NE(gsm0808_att_tlvdef()->entry[iei].type, TLV_TYPE_NONE)
				<< gsm0808_ie_name(static_cast<uint8_t>(iei));
		}
	}
}

// Every value a decoder accepts encodes back to itself: the samples cut at
// every length and with every bit flipped, each from an exactly sized copy
// (a read past the end shows under AddressSanitizer).
TEST(Gsm0808Values, CutAndFlippedSamplesKeepTheRoundTrip)
{
	// Counted over all elements together; the lambda changes both by reference, and the totals are
	// judged after the loops.
	size_t accepted = 0, rejected = 0;
	auto probe = [&](const velk_value_desc *d, const std::vector<uint8_t> &v) {
		// Memory for whichever struct the description decodes into, since the element differs from
		// call to call. The result is used only to see whether the value is accepted.
		values_test::value_mem s;
		const codec_test::flush in(v);
		// Any error code will do here, as a cut or flipped value may break in several ways.
		// BrokenValuesRejected is the test that pins the codes.
		if (d->dec(s.b, in.data(), v.size()) != 0) {
			rejected++;
			return;
		}
		accepted++;
		// Decodes v a second time on its own, so it does not rely on what the call above left in
		// s.
		EXPECT_TRUE(values_test::round_trips(d, v));
	};
	for (const auto &[iei, values] : samples) {
		const velk_value_desc *d = gsm0808_value_desc(iei);
		for (const char *h : values) {
			SCOPED_TRACE(std::string(gsm0808_ie_name(iei)) + ": " + h);
			const auto v = hex(h);
			// Runs from no octets up to one less than the whole; the uncut value is left to
			// SamplesRoundTrip.
			for (size_t n = 0; n < v.size(); n++)
				probe(d, std::vector<uint8_t>(v.begin(), v.begin() + n));
			// One variant per bit, so a three-octet value gives 24. Bit 10 is octet 1 with mask
			// 0x04. For the priority sample 45, bit 7 gives c5, which the broken values list as
			// reserved.
			for (size_t bit = 0; bit < 8 * v.size(); bit++) {
				// A fresh copy each time, so a variant differs from the sample in exactly one bit
				// and flips do not add up.
				auto w = v;
				w[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
				probe(d, w);
			}
		}
	}
	// Both outcomes occur, or the probe proves nothing.
	EXPECT_GT(accepted, 100u);
	EXPECT_GT(rejected, 100u);
}

TEST(Gsm0808Values, Cause)
{
	// Used for both decodes below, so the second one also shows that extended is set anew and not
	// left over from the first.
	gsm0808_cause c;
	const auto v = hex("09");
	ASSERT_EQ(gsm0808_cause_dec(&c, v.data(), v.size()), 0);
	EXPECT_FALSE(c.extended);
	EXPECT_STREQ(gsm0808_cause_name(c.cause), "Call control");
	// The two-octet form: 0xd0 is 1101 0000, where the top bit marks the extension, the next three
	// bits are class 5 and the low four are 0. The second octet, 0x42, is kept whole as the
	// national part.
	const auto w = hex("d0 42");
	ASSERT_EQ(gsm0808_cause_dec(&c, w.data(), w.size()), 0);
	EXPECT_TRUE(c.extended);
	EXPECT_EQ(c.cause_class, 5);
	EXPECT_EQ(c.national, 0x42);
	EXPECT_STREQ(gsm0808_cause_class_name(c.cause_class), "Invalid message");

	// Unassigned values inside the seven-bit range are named as reserved, by range; 0x80 cannot
	// occur in a one-octet cause and gets a different answer.
	EXPECT_STREQ(gsm0808_cause_name(0x13), "reserved for international use");
	EXPECT_STREQ(gsm0808_cause_name(0x19), "reserved for national use");
	EXPECT_STREQ(gsm0808_cause_name(0x80), "unknown");

	// In turn: a cause that needs more than seven bits, a class that needs more than three, and a
	// flag that is neither 0 nor 1.
	const gsm0808_cause bad[] = {{0, 0x80, 0, 0}, {1, 0, 8, 0}, {2, 0, 0, 0}};
	// With a null buffer of size 0 the answer must still be the invalid struct, so the encoder has
	// to judge the fields before it looks at the room for output.
	for (const gsm0808_cause &b : bad)
		EXPECT_EQ(gsm0808_cause_enc(nullptr, 0, &b), VELK_VALUE_ERR_INVALID);
}

TEST(Gsm0808Values, CellIdentifier)
{
	gsm0808_cell_id id;
	// PLMN digits are packed low half first: 13 00 62 reads 3, 1, 0 for the MCC, while the MNC
	// takes 2 and 6 from the last octet and its third digit, 0, from the high half of the middle
	// one. LAC and CI follow, high octet first.
	const auto v = hex("00 13 00 62 ff fe 12 34");
	ASSERT_EQ(gsm0808_cell_id_dec(&id, v.data(), v.size()), 0);
	EXPECT_EQ(id.discriminator, GSM0808_CELL_ID_CGI);
	EXPECT_STREQ(id.cell.plmn.mcc, "310");
	EXPECT_STREQ(id.cell.plmn.mnc, "260");
	EXPECT_EQ(id.cell.lac, 0xfffe);
	EXPECT_EQ(id.cell.ci, 0x1234);

	// Nine octets after the discriminator: three of PLMN, then LAC 1, RNC 2 and cell 3 in two
	// octets each. The order matters, as the RNC comes before the cell.
	const auto u = hex("0c 62 f2 10 00 01 00 02 00 03");
	ASSERT_EQ(gsm0808_cell_id_dec(&id, u.data(), u.size()), 0);
	EXPECT_EQ(id.cell.lac, 1);
	EXPECT_EQ(id.cell.rnc_id, 2);
	EXPECT_EQ(id.cell.ci, 3);

	// The discriminator decides which fields a tool shows.
	const velk_value_desc *d = gsm0808_value_desc(GSM0808_IE_CELL_IDENTIFIER);
	// Joins the keys in table order with one space between them. A field without a shown function
	// applies to every form; the others are asked with the struct itself.
	auto shown_keys = [d](const gsm0808_cell_id &c) {
		std::string keys;
		for (size_t i = 0; i < d->field_count; i++)
			if (!d->fields[i].shown || d->fields[i].shown(&c))
				keys += std::string(keys.empty() ? "" : " ") + d->fields[i].key;
		return keys;
	};
	// All zero, and 0 is the CGI form, so the first expectation needs no discriminator set.
	gsm0808_cell_id c = {};
	EXPECT_EQ(shown_keys(c), "discriminator mcc mnc lac ci");
	c.discriminator = GSM0808_CELL_ID_LAC_CI;
	EXPECT_EQ(shown_keys(c), "discriminator lac ci");
	c.discriminator = GSM0808_CELL_ID_NO_CELL;
	EXPECT_EQ(shown_keys(c), "discriminator");
	// Laid out like the CGI, but the last item goes by the key sac instead of ci.
	c.discriminator = GSM0808_CELL_ID_SAI;
	EXPECT_EQ(shown_keys(c), "discriminator mcc mnc lac sac");

	c.discriminator = GSM0808_CELL_ID_LAI; // a list's form
	EXPECT_EQ(gsm0808_cell_id_enc(nullptr, 0, &c), VELK_VALUE_ERR_INVALID);
	c.discriminator = GSM0808_CELL_ID_CGI; // an empty PLMN
	EXPECT_EQ(gsm0808_cell_id_enc(nullptr, 0, &c), VELK_VALUE_ERR_INVALID);
	EXPECT_STREQ(gsm0808_cell_id_disc_name(GSM0808_CELL_ID_CGI), "CGI");
	EXPECT_STREQ(gsm0808_cell_id_disc_name(7), "reserved");
	// The length leaves out the discriminator octet: 3 + 2 + 2 + 2 = 9. A reserved discriminator
	// gives -1, so the result must be checked before it is used as a size.
	EXPECT_EQ(gsm0808_cell_len(GSM0808_CELL_ID_UTRAN_CELL), 9);
	EXPECT_EQ(gsm0808_cell_len(7), -1);
}

TEST(Gsm0808Values, CellIdentifierList)
{
	gsm0808_cell_id_list l;
	// Form 4 has cells of five octets, PLMN and LAC, so the ten octets after the discriminator
	// make two cells. One MNC has two digits (the f in f2 fills the third place) and the other has
	// three, which shows that each cell is decoded by itself.
	const auto v = hex("04 62 f2 10 00 01 13 00 62 00 02");
	ASSERT_EQ(gsm0808_cell_id_list_dec(&l, v.data(), v.size()), 0);
	ASSERT_EQ(l.count, 2);
	EXPECT_STREQ(l.cells[0].plmn.mnc, "01");
	EXPECT_STREQ(l.cells[1].plmn.mnc, "260");
	EXPECT_EQ(l.cells[1].lac, 2);

	// One field list shown per discriminator, under the form's key.
	const velk_value_desc *d = gsm0808_value_desc(GSM0808_IE_CELL_IDENTIFIER_LIST);
	// Only the discriminator changes from round to round, as it alone should decide what is shown.
	// Forms 3 and 6 carry no cells and must show no list.
	for (unsigned disc : {0u, 1u, 2u, 4u, 5u, 8u, 9u, 10u, 11u, 12u, 3u, 6u}) {
		SCOPED_TRACE(disc);
		l.discriminator = static_cast<uint8_t>(disc);
		int lists = 0;
		// The kind is tested first because shown is called here without a null check: every list
		// field in this description needs such a function, while other fields may go without.
		for (size_t i = 0; i < d->field_count; i++)
			if (d->fields[i].kind == VELK_FIELD_LIST && d->fields[i].shown(&l))
				lists++;
		EXPECT_EQ(lists, disc == 3 || disc == 6 ? 0 : 1);
	}

	// The bound: 127 cells of the CI form fill one length octet; 128 do not
	// fit the struct.
	std::vector<uint8_t> big(1 + 2 * 128, 0x11);
	big[0] = GSM0808_CELL_ID_CI;
	EXPECT_TRUE(values_test::refused(d, big, VELK_VALUE_ERR_LIST_BOUND));
	// Shrinking drops the last cell and keeps the discriminator in front: 1 + 2 * 127 = 255
	// octets.
	big.resize(1 + 2 * 127);
	EXPECT_TRUE(values_test::round_trips(d, big));

	// Clears the cells decoded above. What follows is a form without cells that claims one, then a
	// valid form whose count is one past the maximum; the second must be refused before the cells
	// are read, or the encoder would run past the array.
	l = {};
	l.discriminator = GSM0808_CELL_ID_BSS;
	l.count = 1;
	EXPECT_EQ(gsm0808_cell_id_list_enc(nullptr, 0, &l), VELK_VALUE_ERR_INVALID);
	l.discriminator = GSM0808_CELL_ID_CI;
	l.count = GSM0808_CELL_ID_LIST_MAX + 1;
	EXPECT_EQ(gsm0808_cell_id_list_enc(nullptr, 0, &l), VELK_VALUE_ERR_INVALID);
}

// What a value says, field by field, for the elements whose layout has more
// than one field.
TEST(Gsm0808Values, FieldsOfTheValues)
{
	// Goes through the description, as a generic caller would. The void pointer drops the type, so
	// the caller must pass the struct that belongs to iei; a wrong one would be written over
	// without a warning from the compiler.
	auto dec = [](uint8_t iei, const char *h, void *out) {
		const auto v = hex(h);
		return gsm0808_value_desc(iei)->dec(out, v.data(), v.size());
	};
	gsm0808_cic cic;
	// The low five bits are the timeslot and the upper eleven the multiplexer: 0x00e5 is 229 = 7 *
	// 32 + 5.
	ASSERT_EQ(dec(GSM0808_IE_CIRCUIT_IDENTITY_CODE, "00 e5", &cic), 0);
	EXPECT_EQ(cic.pcm_multiplexer, 7);
	EXPECT_EQ(cic.timeslot, 5);

	gsm0808_channel_type ct;
	// The top bit of a speech version octet says that another follows: a1 is version 0x21 with
	// more to come, 25 is version 0x25 and ends the chain. The flag is not kept in speech_version.
	ASSERT_EQ(dec(GSM0808_IE_CHANNEL_TYPE, "01 0b a1 25", &ct), 0);
	EXPECT_EQ(ct.speech_data_indicator, GSM0808_CHAN_SPEECH);
	EXPECT_EQ(ct.channel_rate_type, 0x0b);
	ASSERT_EQ(ct.permitted_count, 2);
	EXPECT_EQ(ct.permitted[0].speech_version, GSM0808_SPEECH_FR3);
	EXPECT_EQ(ct.permitted[1].speech_version, GSM0808_SPEECH_HR3);
	// For data, the third octet d0 is 1101 0000: an extension follows, non-transparent, rate 0x10.
	// Of the extension octets, 80 has its top bit set and so asks for one more, and 03 ends the
	// chain, which makes two.
	ASSERT_EQ(dec(GSM0808_IE_CHANNEL_TYPE, "02 08 d0 80 03", &ct), 0);
	EXPECT_TRUE(ct.non_transparent);
	EXPECT_EQ(ct.data_rate, 0x10);
	EXPECT_EQ(ct.data_ext_len, 2);

	gsm0808_classmark_2 cm;
	// 0x33 is 0 01 1 0 011: spare bit, revision 1, ES IND, the A5/1 bit clear, power 3. 0x19 is 0
	// 0 01 1 0 0 1: screening indicator 1, SM and FC set. 0xa2 is 1010 0010: CM3, LCS VA and A5/3
	// set, A5/2 clear in the last bit.
	ASSERT_EQ(dec(GSM0808_IE_CLASSMARK_INFORMATION_TYPE_2, "33 19 a2", &cm), 0);
	EXPECT_EQ(cm.revision_level, 1);
	EXPECT_TRUE(cm.es_ind);
	EXPECT_FALSE(cm.a5_1_unavailable);
	EXPECT_EQ(cm.rf_power_capability, 3);
	EXPECT_EQ(cm.ss_screen_indicator, 1);
	EXPECT_TRUE(cm.sm_capability);
	EXPECT_TRUE(cm.fc);
	EXPECT_TRUE(cm.cm3);
	EXPECT_TRUE(cm.lcsva_cap);
	EXPECT_TRUE(cm.a5_3);
	EXPECT_FALSE(cm.a5_2);

	gsm0808_priority pr;
	// 0x45 is 0 1 0001 0 1: spare bit, may preempt, level 1, no queuing, may be preempted.
	ASSERT_EQ(dec(GSM0808_IE_PRIORITY, "45", &pr), 0);
	EXPECT_TRUE(pr.preemption_capability);
	EXPECT_EQ(pr.priority_level, 1);
	EXPECT_FALSE(pr.queuing_allowed);
	EXPECT_TRUE(pr.preemption_vulnerability);
	EXPECT_STREQ(gsm0808_priority_level_name(15), "priority not used");

	gsm0808_l3_header_information l3;
	// The second octet 0d is 1101 in its low half: the flag in the top bit of the four, then
	// transaction value 5.
	ASSERT_EQ(dec(GSM0808_IE_LAYER_3_HEADER_INFORMATION, "03 0d", &l3), 0);
	EXPECT_EQ(l3.protocol_discriminator, 3);
	EXPECT_TRUE(l3.ti_flag);
	EXPECT_EQ(l3.ti_value, 5);

	gsm0808_imsi imsi;
	// The first octet 29 holds digit 2 in its high half; the low half 9 marks an odd number of
	// digits and the IMSI type. The rest come low half first, 26 as 6 and 2, 10 as 0 and 1, which
	// makes 1 + 2 * 7 = 15 digits.
	ASSERT_EQ(dec(GSM0808_IE_IMSI, "29 26 10 32 54 76 98 10", &imsi), 0);
	EXPECT_STREQ(imsi.imsi, "262012345678901");

	gsm0808_call_id cid; // least significant octet first
	ASSERT_EQ(dec(GSM0808_IE_CALL_IDENTIFIER, "01 02 03 04", &cid), 0);
	EXPECT_EQ(cid.call_id, 0x04030201u);

	gsm0808_aoip_transport_address a;
	// No octet tells the address family, only the length does: 6 octets are an IPv4 address and a
	// port, 18 an IPv6 address and a port. The port comes high octet first, unlike the call
	// identifier above: 10 00 is 4096.
	ASSERT_EQ(dec(GSM0808_IE_AOIP_TRANSPORT_LAYER_ADDRESS, "0a 00 00 01 10 00", &a), 0);
	EXPECT_EQ(a.addr_len, 4);
	EXPECT_EQ(a.addr[0], 10);
	EXPECT_EQ(a.port, 4096);

	gsm0808_speech_codec_list l;
	// The codec type in the low half of the first octet decides how long an entry is, so one wrong
	// length would shift all that follow. Here the entries are 43 55 aa, 0c 2d, 9f fd c0 and 02: 3
	// + 2 + 3 + 1 = 9 octets. Type f means that the real type is in the next octet, fd.
	ASSERT_EQ(dec(GSM0808_IE_SPEECH_CODEC_LIST, "43 55 aa 0c 2d 9f fd c0 02", &l), 0);
	ASSERT_EQ(l.count, 4);
	EXPECT_EQ(l.codecs[0].codec_type, GSM0808_CODEC_FR3);
	EXPECT_TRUE(l.codecs[0].pi);
	EXPECT_EQ(l.codecs[0].cfg, 0x55aa);
	EXPECT_EQ(l.codecs[1].cfg, 0x2d);
	EXPECT_EQ(l.codecs[2].extended_codec_type, GSM0808_EXT_CODEC_CSDATA);
	EXPECT_TRUE(l.codecs[2].fi);
	EXPECT_TRUE(l.codecs[2].redundancy_level_2);
	EXPECT_TRUE(l.codecs[2].redundancy_level_3);
	EXPECT_EQ(l.codecs[3].codec_type, GSM0808_CODEC_FR2);

	gsm0808_global_call_reference g;
	// Three parts, each led by its own length: 03 with 01 02 03, 02 with 04 05, and 01 with 09.
	ASSERT_EQ(dec(GSM0808_IE_GLOBAL_CALL_REFERENCE, "03 01 02 03 02 04 05 01 09", &g), 0);
	EXPECT_EQ(g.network_id_len, 3);
	EXPECT_EQ(g.node_id_len, 2);
	EXPECT_EQ(g.node_id[1], 5);
	EXPECT_EQ(g.call_ref_id_len, 1);
	EXPECT_EQ(g.call_ref_id[0], 9);

	gsm0808_encryption_information ei;
	// The first octet is a bit map from the lowest bit up: 0x0b is 1011, so entries 0, 1 and 3 are
	// permitted and 2 is not. The octets after it are the key, and their number gives key_len.
	ASSERT_EQ(dec(GSM0808_IE_ENCRYPTION_INFORMATION, "0b 01 02 03 04 05 06 07 08", &ei), 0);
	EXPECT_TRUE(ei.permitted[0]);
	EXPECT_TRUE(ei.permitted[1]);
	EXPECT_FALSE(ei.permitted[2]);
	EXPECT_TRUE(ei.permitted[3]);
	EXPECT_EQ(ei.key_len, 8);
}

// Structs that cannot be encoded are refused before anything is written.
TEST(Gsm0808Values, EncodersRefuseBadStructs)
{
	uint8_t buf[64];
	// A pattern that the loop at the end looks for. The buffer is large enough for the structs
	// tried here, so a refusal cannot be put down to lack of room.
	std::memset(buf, 0xa5, sizeof(buf));
	// The multiplexer has eleven bits, so 2047 is the largest and 2048 would spill out of the two
	// octets.
	gsm0808_cic cic = {2048, 0};
	EXPECT_EQ(gsm0808_cic_enc(buf, sizeof(buf), &cic), VELK_VALUE_ERR_INVALID);
	gsm0808_channel_type ct = {};
	ct.speech_data_indicator = GSM0808_CHAN_SPEECH; // no version
	EXPECT_EQ(gsm0808_channel_type_enc(buf, sizeof(buf), &ct), VELK_VALUE_ERR_INVALID);
	ct.permitted_count = 1;
	// The top bit is the chain flag in the encoded octet, so a version may use only the lower
	// seven; 0x80 would be mistaken for that flag.
	ct.permitted[0].speech_version = 0x80;
	EXPECT_EQ(gsm0808_channel_type_enc(buf, sizeof(buf), &ct), VELK_VALUE_ERR_INVALID);
	ct = {};
	ct.speech_data_indicator = GSM0808_CHAN_DATA;
	ct.data_ext_len = 1;
	ct.data_ext[0] = 0x80; // the last octet says another follows
	EXPECT_EQ(gsm0808_channel_type_enc(buf, sizeof(buf), &ct), VELK_VALUE_ERR_INVALID);
	// The level has four bits, 0 to 15. Shifted into place unchecked, 16 would turn up as the
	// preemption capability bit.
	gsm0808_priority pr = {0, 16, 0, 0};
	EXPECT_EQ(gsm0808_priority_enc(buf, sizeof(buf), &pr), VELK_VALUE_ERR_INVALID);
	// The bad character is the last one, so an encoder that wrote digits as it checked them would
	// already have touched the buffer.
	gsm0808_imsi imsi = {"12345678901234x"};
	EXPECT_EQ(gsm0808_imsi_enc(buf, sizeof(buf), &imsi), VELK_VALUE_ERR_INVALID);
	gsm0808_speech_codec c = {};
	c.codec_type = 5; // no defined length
	EXPECT_EQ(gsm0808_speech_codec_enc(buf, sizeof(buf), &c), VELK_VALUE_ERR_INVALID);
	c.codec_type = GSM0808_CODEC_FR5;
	c.cfg = 0x100; // one octet of configuration
	EXPECT_EQ(gsm0808_speech_codec_enc(buf, sizeof(buf), &c), VELK_VALUE_ERR_INVALID);
	// A list without codecs is refused here just as the decoder refuses a value without octets, so
	// neither side lets one through.
	gsm0808_speech_codec_list l = {};
	EXPECT_EQ(gsm0808_speech_codec_list_enc(buf, sizeof(buf), &l), VELK_VALUE_ERR_INVALID);
	gsm0808_aoip_transport_address a = {};
	// Only 4 and 16 are address lengths. Any other must be refused, since the decoder tells the
	// family from the total length alone.
	a.addr_len = 6;
	EXPECT_EQ(gsm0808_aoip_transport_address_enc(buf, sizeof(buf), &a), VELK_VALUE_ERR_INVALID);
	gsm0808_global_call_reference g = {};
	// One more than a part can hold; without the check the encoder would copy from beyond the
	// array.
	g.node_id_len = GSM0808_GCR_PART_MAX + 1;
	EXPECT_EQ(gsm0808_global_call_reference_enc(buf, sizeof(buf), &g), VELK_VALUE_ERR_INVALID);
	gsm0808_kc128 k = {};
	EXPECT_EQ(gsm0808_kc128_enc(buf, sizeof(buf), &k), VELK_VALUE_ERR_INVALID);
	// Fatal, so that one stray write reports its first octet and not up to 64 failures.
	for (uint8_t b : buf)
		ASSERT_EQ(b, 0xa5) << "written on an error";
}

TEST(Gsm0808Values, Names)
{
	EXPECT_STREQ(gsm0808_speech_version_name(GSM0808_SPEECH_HR6),
	             "GSM speech half rate version 6");
	// The lookups answer for any number, not just defined ones, so a caller can print the result
	// without checking it for null.
	EXPECT_STREQ(gsm0808_speech_version_name(0x02), "reserved");
	EXPECT_STREQ(gsm0808_channel_rate_type_name(0x08), "Full rate TCH channel Bm");
	EXPECT_STREQ(gsm0808_channel_rate_type_name(0x22),
	             "3 Full rate TCHs in a multislot configuration, changes allowed");
	EXPECT_STREQ(gsm0808_channel_rate_type_name(0xff), "reserved");
	// The number runs one ahead of the algorithm: 4 is A5/3, the same algorithm as bit 3 of the
	// permitted map in the encryption information.
	EXPECT_STREQ(gsm0808_encryption_algorithm_name(4), "GSM A5/3");
	EXPECT_STREQ(gsm0808_encryption_algorithm_name(0), "reserved");
	EXPECT_STREQ(gsm0808_codec_type_name(GSM0808_CODEC_HR4), "OHR_AMR");
	// The chosen channel octet has two halves with a name table each: the sample 98 is mode 9 and
	// channel 8, the values looked up here and in the next line.
	EXPECT_STREQ(gsm0808_chosen_channel_mode_name(9), "speech (full rate or half rate)");
	EXPECT_STREQ(gsm0808_channel_name(8), "1 Full rate TCH");
	EXPECT_STREQ(gsm_protocol_discriminator_name(6), "Radio Resources Management messages");
}

} // namespace
