// SPDX-License-Identifier: Apache-2.0
// velk_tlvp_strerror: a distinct text for every code.

#include <climits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "codec/tlv.h"

namespace {

TEST(Strerror, EveryCode)
{
	const int codes[] = {VELK_TLVP_ERR_OFS_BEYOND_BUFFER, VELK_TLVP_ERR_OFS_LEN_BEYOND_BUFFER,
	                     VELK_TLVP_ERR_UNKNOWN_TAG,       VELK_TLVP_ERR_NO_ROOM,
	                     VELK_TLVP_ERR_UNENCODABLE,       VELK_TLVP_ERR_INVALID_ARG,
	                     VELK_TLVP_ERR_BAD_HEADER,        VELK_TLVP_ERR_UNKNOWN_MSG};
	// Seeded with both fallback texts, so the insert below also fails for a listed code that
	// merely gets one of them.
	std::set<std::string> texts = {"success", "unknown error"};
	for (int rc : codes) {
		const char *s = velk_tlvp_strerror(rc);
		// Fatal, because the next line dereferences the pointer.
		ASSERT_NE(s, nullptr);
		EXPECT_NE(*s, '\0');
		EXPECT_TRUE(texts.insert(s).second) << rc << ": " << s << " is not distinct";
	}
	for (int rc : {0, 1, INT_MAX})
		EXPECT_STREQ(velk_tlvp_strerror(rc), "success");
	// INT_MIN has no positive counterpart in int, so a lookup that negates its argument would
	// overflow here.
	for (int rc : {-9, -100, INT_MIN})
		EXPECT_STREQ(velk_tlvp_strerror(rc), "unknown error");
}

} // namespace
