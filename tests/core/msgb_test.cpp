// SPDX-License-Identifier: Apache-2.0
// Message buffers: room accounting, and that a short room changes nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/msgb.h"

namespace {

TEST(Msgb, NewBufferIsEmptyWithItsWholeRoom)
{
	struct msgb *msg = msgb_alloc(1024, "test");
	ASSERT_NE(msg, nullptr);
	EXPECT_EQ(msgb_length(msg), 0u);
	EXPECT_EQ(msgb_tailroom(msg), 1024u);
	EXPECT_STREQ(msgb_name(msg), "test");
	msgb_free(msg);
}

TEST(Msgb, PutAppendsBehindTheDataAndResetEmpties)
{
	struct msgb *msg = msgb_alloc(8, nullptr);
	ASSERT_NE(msg, nullptr);
	EXPECT_STREQ(msgb_name(msg), "");

	uint8_t *a = msgb_put(msg, 3);
	ASSERT_EQ(a, msgb_data(msg));
	memcpy(a, "abc", 3);
	uint8_t *b = msgb_put(msg, 5);
	ASSERT_EQ(b, msgb_data(msg) + 3);
	memcpy(b, "defgh", 5);
	EXPECT_EQ(msgb_length(msg), 8u);
	EXPECT_EQ(msgb_tailroom(msg), 0u);
	EXPECT_EQ(memcmp(msgb_data(msg), "abcdefgh", 8), 0);

	msgb_reset(msg);
	EXPECT_EQ(msgb_length(msg), 0u);
	EXPECT_EQ(msgb_tailroom(msg), 8u);
	EXPECT_EQ(msgb_put(msg, 1), msgb_data(msg));
	msgb_free(msg);
}

TEST(Msgb, ShortRoomReturnsNullAndChangesNothing)
{
	struct {
		size_t size, used, ask;
	} cases[] = {
		{4, 0, 5},        // one byte too many on an empty buffer
		{4, 3, 2},        // one byte too many behind data
		{4, 4, 1},        // full buffer
		{4, 1, SIZE_MAX}, // a length that would wrap the arithmetic
		{0, 0, 1},        // no room at all
	};
	for (const auto &c : cases) {
		struct msgb *msg = msgb_alloc(c.size, "room");
		ASSERT_NE(msg, nullptr);
		if (c.used) {
			ASSERT_NE(msgb_put(msg, c.used), nullptr);
		}
		EXPECT_EQ(msgb_put(msg, c.ask), nullptr) << c.size << " " << c.used << " " << c.ask;
		EXPECT_EQ(msgb_length(msg), c.used);
		EXPECT_EQ(msgb_tailroom(msg), c.size - c.used);
		msgb_free(msg);
	}
}

TEST(Msgb, ExactFitAndZeroLengthPutSucceed)
{
	struct msgb *msg = msgb_alloc(4, "fit");
	ASSERT_NE(msg, nullptr);
	EXPECT_NE(msgb_put(msg, 4), nullptr);
	EXPECT_EQ(msgb_put(msg, 0), msgb_data(msg) + 4);
	EXPECT_EQ(msgb_length(msg), 4u);
	msgb_free(msg);
}

TEST(Msgb, LongNameIsCutAndCopied)
{
	std::string name(100, 'n');
	struct msgb *msg = msgb_alloc(1, name.c_str());
	ASSERT_NE(msg, nullptr);
	name.assign(100, 'x'); // the buffer keeps its own copy
	EXPECT_EQ(std::string(msgb_name(msg)), std::string(MSGB_NAME_MAX, 'n'));
	msgb_free(msg);
}

TEST(Msgb, ImpossibleSizeFailsWithNull)
{
	EXPECT_EQ(msgb_alloc(SIZE_MAX, "huge"), nullptr);
	EXPECT_EQ(msgb_alloc(SIZE_MAX - 8, "huge"), nullptr);
	msgb_free(nullptr);
}

// Every function takes a null buffer and answers as for a buffer that holds
// nothing and has no room.
TEST(Msgb, NullBuffer)
{
	EXPECT_EQ(msgb_data(nullptr), nullptr);
	EXPECT_EQ(msgb_length(nullptr), 0u);
	EXPECT_EQ(msgb_tailroom(nullptr), 0u);
	EXPECT_EQ(msgb_put(nullptr, 0), nullptr);
	EXPECT_EQ(msgb_put(nullptr, 1), nullptr);
	EXPECT_STREQ(msgb_name(nullptr), "");
	msgb_reset(nullptr);
	msgb_free(nullptr);
}

} // namespace
