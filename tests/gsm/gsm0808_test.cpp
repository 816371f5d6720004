// SPDX-License-Identifier: Apache-2.0
// The BSSMAP tables against the lists of elements and messages they are
// built from (copies in this folder): layouts, names, constants, message
// definitions; and a message of three elements parsed and encoded again.

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/tlv.h"
#include "core/msgb.h"
#include "gsm/gsm0808.h"

namespace {

// A word outside the five known kinds records a failure but does not stop the test, so the
// remaining rows are still checked against the table.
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
	// A second call must give the same pointer: the table is one shared object, not built anew for
	// each caller.
	EXPECT_EQ(def, gsm0808_att_tlvdef());

	std::ifstream in(VELK_GSM0808_IES_TSV);
	ASSERT_TRUE(in) << "cannot open " << VELK_GSM0808_IES_TSV;
	std::set<unsigned> listed;
	std::string line;
	while (std::getline(in, line)) {
		// rfind from position 0 tests only the start of the line, so a row holding the header text
		// further on is kept.
		if (line.empty() || line[0] == '#' || line.rfind("iei\t", 0) == 0)
			continue;
		std::istringstream row(line);
		std::string iei, name, kind, fixed_len;
		std::getline(row, iei, '\t');
		std::getline(row, name, '\t');
		std::getline(row, kind, '\t');
		std::getline(row, fixed_len, '\t');
		const unsigned tag = std::stoul(iei, nullptr, 16);
		SCOPED_TRACE(iei + " " + name);
		// Fatal, because tag indexes the 256 entries below; the cast to uint8_t would also fold
		// 0x101 onto 0x01.
		ASSERT_LT(tag, 256u);
		EXPECT_TRUE(listed.insert(tag).second) << "listed twice";
		EXPECT_EQ(def->entry[tag].type, kind_named(kind));
		// A blank or absent fourth column leaves fixed_len empty and means 0; stoul would throw on
		// it.
		EXPECT_EQ(def->entry[tag].fixed_len, fixed_len.empty() ? 0 : std::stoul(fixed_len));
		EXPECT_EQ(gsm0808_ie_name(static_cast<uint8_t>(tag)), name);
	}
	EXPECT_GT(listed.size(), 100u) << "list read only in part";
	// The other direction: a tag the list does not name must be undefined in the table too, so an
	// entry added only in the code fails here.
	for (unsigned t = 0; t < 256; t++) {
		if (!listed.count(t)) {
			EXPECT_EQ(def->entry[t].type, TLV_TYPE_NONE) << "tag " << t;
			EXPECT_STREQ(gsm0808_ie_name(static_cast<uint8_t>(t)), "unknown element");
		}
	}
}

// The rows of a tab-separated list, comments and the column header left out.
std::vector<std::vector<std::string>> tsv_rows(const char *path, const char *header)
{
	std::vector<std::vector<std::string>> rows;
	std::ifstream in(path);
	// Not an ASSERT, which cannot be used in a function that returns a value. After a failed open
	// the result has no rows, and the caller's minimum count fails as well.
	EXPECT_TRUE(in) << "cannot open " << path;
	std::string line;
	while (std::getline(in, line)) {
		if (line.empty() || line[0] == '#' || line.rfind(header, 0) == 0)
			continue;
		std::vector<std::string> row;
		std::istringstream cols(line);
		std::string c;
		while (std::getline(cols, c, '\t'))
			row.push_back(c);
		// getline yields nothing for an empty last column, so short rows are padded; callers can
		// then index columns 0 to 5 without a check.
		row.resize(6);
		rows.push_back(row);
	}
	return rows;
}

TEST(Gsm0808, MessagesMatchTheMessageList)
{
	std::set<unsigned> listed;
	for (const auto &row : tsv_rows(VELK_GSM0808_MSGS_TSV, "msg_type\t")) {
		const std::string &name = row[1], &ies = row[2], &repeated = row[3];
		SCOPED_TRACE(row[0] + " " + name);
		const unsigned type = std::stoul(row[0], nullptr, 16);
		ASSERT_LT(type, 256u);
		EXPECT_TRUE(listed.insert(type).second) << "listed twice";
		const tlv_msg_def *d = gsm0808_msg_def(static_cast<uint8_t>(type));
		ASSERT_NE(d, nullptr);
		EXPECT_EQ(d, gsm0808_msg_def(static_cast<uint8_t>(type)));
		EXPECT_EQ(d->type, type);
		EXPECT_EQ(std::string(d->name), name);
		EXPECT_EQ(gsm0808_msg_name(static_cast<uint8_t>(type)), name);

		// The element list, item by item, and the doubled elements.
		std::istringstream items(ies);
		std::string item;
		unsigned i = 0;
		std::map<unsigned, int> times;
		while (items >> item) {
			// Stops before d->ies is read past its end when the list names more items than the
			// definition has.
			ASSERT_LT(i, d->ie_count) << "definition shorter than the list";
			// An item is a hexadecimal identifier, a colon and a presence letter: 04:M gives iei
			// 0x04 and pres 'M'. A letter other than M or O is taken as conditional.
			const unsigned iei =
				std::stoul(item.substr(0, item.find(':')), nullptr, 16);
			const char pres = item.back();
			EXPECT_EQ(d->ies[i].iei, iei) << "item " << i;
			EXPECT_EQ(d->ies[i].presence, pres == 'M'   ? TLV_PRES_M
			                              : pres == 'O' ? TLV_PRES_O
			                                            : TLV_PRES_C)
				<< "item " << i;
			EXPECT_NE(gsm0808_att_tlvdef()->entry[iei].type, TLV_TYPE_NONE);
			times[iei]++;
			i++;
		}
		EXPECT_EQ(i, d->ie_count) << "definition longer than the list";
		// The map runs in rising order of identifier, so the repeated column must be sorted too:
		// 0x1a twice and 0x04 twice give "0x04 0x1a". With no element doubled the string stays
		// empty, as does a padded column.
		std::string doubled;
		for (const auto &t : times) {
			if (t.second > 1) {
				char hex[8];
				snprintf(hex, sizeof(hex), "0x%02x", t.first);
				doubled += doubled.empty() ? hex : std::string(" ") + hex;
			}
		}
		EXPECT_EQ(doubled, repeated);
	}
	EXPECT_GT(listed.size(), 80u) << "list read only in part";
	for (unsigned t = 0; t < 256; t++) {
		if (!listed.count(t)) {
			EXPECT_EQ(gsm0808_msg_def(static_cast<uint8_t>(t)), nullptr)
				<< "type " << t;
			EXPECT_STREQ(gsm0808_msg_name(static_cast<uint8_t>(t)), "unknown message");
		}
	}
}

// The constants are the identifiers of the lists, under the names the rows
// give them.
TEST(Gsm0808, Constants)
{
	// The numbers are written out here and not read from the lists, so a constant that drifts
	// together with its list still fails.
	EXPECT_EQ(GSM0808_IE_CIRCUIT_IDENTITY_CODE, 0x01);
	EXPECT_EQ(GSM0808_IE_CAUSE, 0x04);
	EXPECT_EQ(GSM0808_IE_CELL_IDENTIFIER, 0x05);
	EXPECT_EQ(GSM0808_IE_SOURCE_RNC_TO_TARGET_RNC_TRANSPARENT_INFORMATION_UMTS, 0x51);
	EXPECT_EQ(GSM0808_IE_VSTK_RAND_INFORMATION, 0x65);
	EXPECT_EQ(GSM0808_IE_A_INTERFACE_SELECTOR_FOR_RESET, 0x81);
	EXPECT_EQ(GSM0808_IE_LCLS_CONFIGURATION, 0x8a);
	EXPECT_EQ(GSM0808_IE_CS_REGISTERED_OPERATOR, 0x9a);
	EXPECT_EQ(GSM0808_MT_ASSIGNMENT_REQUEST, 0x01);
	EXPECT_EQ(GSM0808_MT_VGCS_VBS_SETUP_ACK, 0x05);
	EXPECT_EQ(GSM0808_MT_SAPI_N_REJECT, 0x25);
	EXPECT_EQ(GSM0808_MT_COMPLETE_LAYER_3_INFORMATION, 0x57);
	EXPECT_EQ(GSM0808_MT_LCLS_CONNECT_CONTROL_ACK, 0x75);
	EXPECT_EQ(GSM0808_MT_REROUTE_COMPLETE, 0x79);
}

TEST(Gsm0808, MessageRoundTrip)
{
	// Elements only, with no message type in front: 0x17 with length 0x14 and 20 octets, then 0x2c
	// and 0x40 with one octet each, 22 + 2 + 2 = 26 octets.
	const uint8_t enc[] = {0x17, 0x14, 0x06, 0x2b, 0x12, 0x2b, 0x0b, 0x40, 0x2b,
	                       0xb7, 0x05, 0xd0, 0x63, 0x82, 0x95, 0x03, 0x05, 0x40,
	                       0x07, 0x08, 0x43, 0x90, 0x2c, 0x04, 0x40, 0x42};
	tlv_decoded dec;
	ASSERT_EQ(tlv_parse(&dec, gsm0808_att_tlvdef(), enc, sizeof(enc), 0, 0), 3);
	struct msgb *m = msgb_alloc(sizeof(enc), "gsm0808");
	ASSERT_NE(m, nullptr);
	// The checks after the allocation do not abort the test, so msgb_free is reached even when the
	// octets differ.
	EXPECT_EQ(tlv_encode(m, gsm0808_att_tlvdef(), &dec), static_cast<int>(sizeof(enc)));
	EXPECT_EQ(0, memcmp(msgb_data(m), enc, sizeof(enc)));
	msgb_free(m);
}

} // namespace
