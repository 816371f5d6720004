/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Message buffers: a byte buffer of fixed room that encoders append to.
 *
 *     +---------------------+--------------------------+
 *     | data (msgb_length)  | tailroom (msgb_tailroom) |
 *     +---------------------+--------------------------+
 *     ^ msgb_data           ^ where msgb_put appends
 *
 * The room is fixed at allocation; appending never grows the buffer and
 * never writes past it. Not thread-safe: one buffer belongs to one thread at
 * a time.
 *
 * Every function takes a null MSG and then answers as for a buffer that
 * holds nothing and has no room (each says what it returns); none of them
 * fails otherwise.
 */
#ifndef VELK_CORE_MSGB_H
#define VELK_CORE_MSGB_H

#include <stddef.h>
#include <stdint.h>

#include "core/defs.h"

VELK_BEGIN_DECLS

/* Longest name kept with a buffer, in bytes (a multi-byte character may be
 * cut); longer names are cut to this length. */
#define MSGB_NAME_MAX 31

/* A message buffer. Read it through the functions below; the fields are
 * visible so that it can be inspected in a debugger. The storage for the
 * data follows the structure in the same allocation. */
struct msgb {
	uint8_t *data;                /* first data byte */
	size_t len;                   /* data bytes held */
	size_t size;                  /* room for data, fixed at allocation */
	char name[MSGB_NAME_MAX + 1]; /* copy of the name given to msgb_alloc */
};

/*
 * msgb_alloc - allocate an empty message buffer with room for SIZE data
 * bytes. NAME (may be null) labels the buffer; it is copied, cut to its
 * first MSGB_NAME_MAX bytes. Returns the buffer, or null when memory is
 * short or SIZE is too large to allocate.
 */
VELK_EXPORT struct msgb *msgb_alloc(size_t size, const char *name);

/* msgb_free - release MSG (null is accepted and ignored). */
VELK_EXPORT void msgb_free(struct msgb *msg);

/* msgb_data - the first data byte of MSG (null for a null MSG). The pointer
 * is writable although MSG is const: const protects the buffer's
 * bookkeeping (length, room, name), and the data bytes are the caller's to
 * fill in or change. */
VELK_EXPORT uint8_t *msgb_data(const struct msgb *msg);

/* msgb_length - the number of data bytes MSG holds (0 for a null MSG). */
VELK_EXPORT size_t msgb_length(const struct msgb *msg);

/* msgb_tailroom - how many more bytes can be appended to MSG (0 for a null
 * MSG). */
VELK_EXPORT size_t msgb_tailroom(const struct msgb *msg);

/*
 * msgb_put - append N bytes to MSG. Returns where the caller writes them (the
 * first byte behind the data held before the call); the bytes' content is
 * the caller's to write. When fewer than N bytes of room are left, or MSG is
 * null, it returns null and MSG is unchanged.
 */
VELK_EXPORT uint8_t *msgb_put(struct msgb *msg, size_t n);

/* msgb_reset - drop all data of MSG; the next append starts at msgb_data.
 * A null MSG is ignored. */
VELK_EXPORT void msgb_reset(struct msgb *msg);

/* msgb_name - the name MSG was allocated with ("" when none was given, and
 * for a null MSG). */
VELK_EXPORT const char *msgb_name(const struct msgb *msg);

VELK_END_DECLS

#endif /* VELK_CORE_MSGB_H */
