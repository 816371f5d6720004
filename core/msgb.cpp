// SPDX-License-Identifier: Apache-2.0
// Message buffers: one allocation holds the header and the room for data.

#include "core/msgb.h"

#include <cstdlib>
#include <cstring>

extern "C" {

// Allocation fixes the room, and afterwards only the length moves: msgb_put raises it and
// msgb_reset zeroes it, so it stays within the room.
struct msgb *msgb_alloc(size_t size, const char *name)
{
	// Without this test the sum below could wrap and yield a block too small for the header.
	if (size > SIZE_MAX - sizeof(struct msgb))
		return nullptr;
	auto *msg = static_cast<struct msgb *>(std::malloc(sizeof(struct msgb) + size));
	if (!msg)
		return nullptr;
	msg->data = reinterpret_cast<uint8_t *>(msg + 1);
	msg->len = 0;
	msg->size = size;
	msg->name[0] = '\0';
	if (name) {
		// At most 31, which leaves the last array byte for the terminator.
		size_t n = strnlen(name, MSGB_NAME_MAX);
		std::memcpy(msg->name, name, n);
		msg->name[n] = '\0';
	}
	return msg;
}

void msgb_free(struct msgb *msg)
{
	std::free(msg);
}

uint8_t *msgb_data(const struct msgb *msg)
{
	return msg ? msg->data : nullptr;
}

size_t msgb_length(const struct msgb *msg)
{
	return msg ? msg->len : 0;
}

size_t msgb_tailroom(const struct msgb *msg)
{
	return msg ? msg->size - msg->len : 0;
}

uint8_t *msgb_put(struct msgb *msg, size_t n)
{
	// The subtraction cannot wrap while len <= size; with size 64 and len 60, n = 5 is refused.
	if (!msg || n > msg->size - msg->len)
		return nullptr;
	uint8_t *tail = msg->data + msg->len;
	msg->len += n;
	return tail;
}

void msgb_reset(struct msgb *msg)
{
	if (msg)
		msg->len = 0;
}

const char *msgb_name(const struct msgb *msg)
{
	return msg ? msg->name : "";
}

} // extern "C"
