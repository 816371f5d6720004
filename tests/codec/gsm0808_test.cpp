// SPDX-License-Identifier: Apache-2.0
// The GSM 08.08 table against the list of information elements it is built
// from, and a message of three elements parsed and encoded again.

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "codec/tlv.h"
#include "core/msgb.h"
#include "gsm/gsm0808.h"

namespace {

// Maps the kind column of the list to its enum value. An unrecognised name records a failure but
// returns TLV_TYPE_NONE, so the caller goes on and checks the remaining rows.
tlv_kind kind_named(const std::string &s)
{
	if (s == "T")
		return TLV_TYPE_T;
	if (s == "TV")
		return TLV_TYPE_TV;
	if (s == "FIXED")
		return TLV_TYPE_FIXED;
	if (s == "TLV")
		return TLV_TYPE_TLV;
	if (s == "TL16V")
		return TLV_TYPE_TL16V;
	ADD_FAILURE() << "unknown kind " << s;
	return TLV_TYPE_NONE;
}

TEST(Gsm0808, TableMatchesTheElementList)
{
	const tlv_def *def = gsm0808_att_tlvdef();
	ASSERT_NE(def, nullptr);
	// A second call must hand back the same table, not a fresh copy.
	EXPECT_EQ(def, gsm0808_att_tlvdef());

	std::ifstream in(VELK_GSM0808_TSV);
	ASSERT_TRUE(in) << "cannot open " << VELK_GSM0808_TSV;
	std::set<unsigned> listed;
	std::string line;
	while (std::getline(in, line)) {
		if (line.empty() || line[0] == '#' || line.rfind("iei\t", 0) == 0)
			continue;
		std::istringstream row(line);
		std::string iei, name, kind, fixed_len;
		std::getline(row, iei, '\t');
		std::getline(row, name, '\t');
		std::getline(row, kind, '\t');
		// A row that ends after its kind leaves this string empty, which is compared as a fixed
		// length of 0 below.
		std::getline(row, fixed_len, '\t');
		const unsigned tag = std::stoul(iei, nullptr, 16);
		SCOPED_TRACE(iei + " " + name);
		ASSERT_LT(tag, 256u);
		EXPECT_TRUE(listed.insert(tag).second) << "listed twice";
		EXPECT_EQ(def->entry[tag].type, kind_named(kind));
		EXPECT_EQ(def->entry[tag].fixed_len, fixed_len.empty() ? 0 : std::stoul(fixed_len));
	}
	// Guards against a truncated list, whose few rows could all match.
	EXPECT_GT(listed.size(), 100u) << "list read only in part";
	// The other direction: a tag the list does not name must be undefined in the table.
	for (unsigned t = 0; t < 256; t++) {
		if (!listed.count(t)) {
			EXPECT_EQ(def->entry[t].type, TLV_TYPE_NONE) << "tag " << t;
		}
	}
}

TEST(Gsm0808, MessageRoundTrip)
{
	// Tag 0x17 with length 0x14 and 20 value bytes, then the pairs 0x2c 0x04 and 0x40 0x42: 22 + 2
	// + 2 = 26 bytes. The tags ascend, so tlv_encode, which writes in tag order, can reproduce
	// them exactly.
	const uint8_t enc[] = {0x17, 0x14, 0x06, 0x2b, 0x12, 0x2b, 0x0b, 0x40, 0x2b,
	                       0xb7, 0x05, 0xd0, 0x63, 0x82, 0x95, 0x03, 0x05, 0x40,
	                       0x07, 0x08, 0x43, 0x90, 0x2c, 0x04, 0x40, 0x42};
	tlv_decoded dec;
	ASSERT_EQ(tlv_parse(&dec, gsm0808_att_tlvdef(), enc, sizeof(enc), 0, 0), 3);
	struct msgb *m = msgb_alloc(sizeof(enc), "gsm0808");
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(tlv_encode(m, gsm0808_att_tlvdef(), &dec), static_cast<int>(sizeof(enc)));
	EXPECT_EQ(0, memcmp(msgb_data(m), enc, sizeof(enc)));
	msgb_free(m);
}

} // namespace
