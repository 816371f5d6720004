/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Internal to libvelkgsm: the two halves of tlv_msg_encode_run, so that a
 * protocol's encoder can measure the element run, check the room for its
 * own header and the run together, and only then write anything.
 */
#ifndef VELK_CODEC_MSG_INTERNAL_H
#define VELK_CODEC_MSG_INTERNAL_H

#include <cstddef>
#include <cstdint>

#include "codec/msg.h"
#include "codec/tlv.h"

namespace velk {

/* The elements of a message in the order they are to be written, measured.
 * A definition lists at most 255 elements (ie_count is 8 bits). */
struct msg_plan {
	unsigned count;
	size_t total; /* bytes of the whole run, at most 255 * 65538 */
	struct {
		uint8_t tag;
		uint16_t len;
		const uint8_t *val;
	} el[255];
};

/*
 * msg_plan_run - the elements of M in the order of MDEF, measured with DEF
 * (see tlv_msg_encode_run for which slot or repeat each listing takes).
 * Returns 0, or VELK_TLVP_ERR_UNENCODABLE (a layout that cannot carry a
 * value; a present slot or a repeat that MDEF does not carry; more repeats
 * than M keeps), or VELK_TLVP_ERR_INVALID_ARG (an argument null).
 */
int msg_plan_run(msg_plan *plan, const tlv_def *def, const tlv_msg_def *mdef, const tlv_msg *m);

/* msg_write_run - append the PLAN->TOTAL bytes of PLAN to MSG, which has
 * room for them (the caller has checked). */
void msg_write_run(struct msgb *msg, const tlv_def *def, const msg_plan &plan);

/* msg_encode_framed - append the HDR_LEN bytes at HDR (a protocol's message
 * header), then the elements of M in the order of MDEF as
 * tlv_msg_encode_run writes them: all of it, or nothing on an error.
 * Returns the bytes appended, or an error of tlv_msg_encode_run. */
int msg_encode_framed(struct msgb *msg, const tlv_def *def, const tlv_msg_def *mdef,
                      const tlv_msg *m, const uint8_t *hdr, size_t hdr_len);

/* msg_header_fault - for a message whose header broke: empties *M but for
 * DATA (BUF), LEN and ERR_OFFSET (OFFSET, the header field at fault), and
 * returns RC. */
int msg_header_fault(tlv_msg *m, const uint8_t *buf, size_t len, int rc, size_t offset);

} // namespace velk

#endif /* VELK_CODEC_MSG_INTERNAL_H */
