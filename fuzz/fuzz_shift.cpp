// SPDX-License-Identifier: Apache-2.0
// Fuzz target for the five shift functions, called in a loop over one run as
// a caller walking a message would.
//
// Input:
//
//   byte        m, the number of calls in the script (mod 32)
//   2 * m       the script: per call a function byte (mod 5) and a parameter
//               byte (bit 0: null output addresses; bit 1: a match call is
//               given another tag than the one at the cursor; bits 4..2:
//               how the length of a fixed call is chosen; bits 7..3: a small
//               length or tag offset)
//   the rest    the run, in a block of exactly its size (walked whole and,
//               when short, cut at every length)
//
// The script is repeated until the run is used up or a call takes nothing;
// then one more call meets the empty run. Every call is held to a model of
// its result, and the cursor and outputs to the rules of success, mismatch
// (0) and cut run (-1). Whatever happens, data + data_len stays where it was.

#include <climits>
#include <vector>

#include "fuzz/harness.h"

namespace {

enum Fn { SHIFT_LV, SHIFT_TLV, SHIFT_V_FIXED, MATCH_TLV, MATCH_TV_FIXED, FN_COUNT };

struct Op {
	uint8_t fn;
	uint8_t param;
};

// The length a fixed call asks for, chosen around what is left (AVAIL).
size_t pick_len(uint8_t param, size_t avail)
{
	switch ((param >> 2) & 7) {
	case 0:
		return param >> 3;
	case 1:
		return avail;
	case 2:
		return avail + 1;
	case 3:
		return avail ? avail - 1 : 0;
	case 4:
		return SIZE_MAX;
	case 5:
		return INT_MAX;
	case 6:
		return static_cast<size_t>(INT_MAX) + 1;
	default:
		return 0;
	}
}

// What a call must give: the result, and on success where the value starts
// (from the element's first byte), its length and the tag.
struct Want {
	int rc;
	size_t voff;
	size_t vlen;
};

Want model(Fn fn, const uint8_t *p, size_t left, uint8_t tag, size_t len)
{
	const Want cut{VELK_TLVP_ERR_OFS_BEYOND_BUFFER, 0, 0};
	switch (fn) {
	case SHIFT_LV:
		if (left < 1 || p[0] > left - 1)
			return cut;
		return Want{1 + p[0], 1, p[0]};
	case MATCH_TLV:
		if (left < 1)
			return cut;
		if (p[0] != tag)
			return Want{0, 0, 0};
		[[fallthrough]];
	case SHIFT_TLV:
		if (left < 2 || p[1] > left - 2)
			return cut;
		return Want{2 + p[1], 2, p[1]};
	case SHIFT_V_FIXED:
		if (len > left || len > INT_MAX)
			return cut;
		return Want{static_cast<int>(len), 0, len};
	case MATCH_TV_FIXED:
		if (left < 1)
			return cut;
		if (p[0] != tag)
			return Want{0, 0, 0};
		if (len > left - 1 || len > INT_MAX - 1)
			return cut;
		return Want{static_cast<int>(len + 1), 1, len};
	default:
		return cut;
	}
}

uint8_t guard_byte;

// One call of OP at the cursor (DATA, DATA_LEN) over the run ending at END.
int step(const Op &op, const uint8_t *&data, size_t &data_len, uintptr_t end)
{
	const Fn fn = static_cast<Fn>(op.fn % FN_COUNT);
	const bool nulls = op.param & 1;
	const uint8_t *const d0 = data;
	const size_t l0 = data_len;

	uint8_t tag = op.param;
	if (l0)
		tag = (op.param & 2) ? static_cast<uint8_t>(d0[0] ^ (1 + (op.param >> 3))) : d0[0];
	const size_t avail = fn == MATCH_TV_FIXED && l0 ? l0 - 1 : l0;
	const size_t len = pick_len(op.param, avail);

	// Outputs preset to sentinels, so that a write shows.
	const uint8_t *const no_value = &guard_byte;
	const size_t no_len = 0xdeadbeef;
	const uint8_t no_tag = l0 ? static_cast<uint8_t>(~d0[0]) : 0x5a;
	const uint8_t *value = no_value;
	size_t value_len = no_len;
	uint8_t tag_out = no_tag;
	const uint8_t **vp = nulls ? nullptr : &value;
	size_t *lp = nulls ? nullptr : &value_len;
	uint8_t *tp = nulls ? nullptr : &tag_out;

	int rc = 0;
	switch (fn) {
	case SHIFT_LV:
		rc = velk_shift_lv(&data, &data_len, vp, lp);
		break;
	case SHIFT_TLV:
		rc = velk_shift_tlv(&data, &data_len, tp, vp, lp);
		break;
	case SHIFT_V_FIXED:
		rc = velk_shift_v_fixed(&data, &data_len, len, vp);
		lp = nullptr;
		break;
	case MATCH_TLV:
		rc = velk_match_shift_tlv(&data, &data_len, tag, vp, lp);
		break;
	case MATCH_TV_FIXED:
		rc = velk_match_shift_tv_fixed(&data, &data_len, tag, len, vp);
		lp = nullptr;
		break;
	default:
		break;
	}
	if (fn != SHIFT_TLV)
		tp = nullptr;

	const Want want = model(fn, d0, l0, tag, len);
	if (rc != want.rc)
		velk_panic("shift function %d on %zu bytes (length %zu) gives %d, want %d\n", fn,
		           l0, len, rc, want.rc);
	VELK_ASSERT(reinterpret_cast<uintptr_t>(data) + data_len == end);

	const bool taken = rc > 0 || (rc == 0 && fn == SHIFT_V_FIXED);
	if (taken) {
		VELK_ASSERT(data == d0 + rc);
		VELK_ASSERT(data_len == l0 - static_cast<size_t>(rc));
		if (vp) {
			VELK_ASSERT(value == d0 + want.voff);
			const uintptr_t v = reinterpret_cast<uintptr_t>(value);
			VELK_ASSERT(v >= reinterpret_cast<uintptr_t>(d0));
			VELK_ASSERT(want.vlen <= end - v);
			fuzz::touch(value, want.vlen);
		}
		if (lp)
			VELK_ASSERT(value_len == want.vlen);
		if (tp)
			VELK_ASSERT(tag_out == d0[0]);
		return rc;
	}
	if (rc == 0) {
		// Another tag: nothing taken, nothing written.
		VELK_ASSERT(data == d0);
		VELK_ASSERT(data_len == l0);
	} else {
		// A cut or empty run: all of it taken, nothing written.
		VELK_ASSERT(reinterpret_cast<uintptr_t>(data) == end);
		VELK_ASSERT(data_len == 0);
	}
	VELK_ASSERT(value == no_value);
	VELK_ASSERT(value_len == no_len);
	VELK_ASSERT(tag_out == no_tag);
	return rc;
}

// Walks a copy of the LEN bytes at SRC with SCRIPT.
void walk(const std::vector<Op> &script, const uint8_t *src, size_t len)
{
	const fuzz::ExactBuf run(src, len);
	const uint8_t *cur = run.data();
	size_t left = run.size();
	const uintptr_t end = reinterpret_cast<uintptr_t>(cur) + left;

	// Each call that returns non-zero takes at least one byte or, with -1,
	// the rest of the run, so at most len + 1 calls come before the one on
	// the empty run.
	for (size_t i = 0;; i++) {
		VELK_ASSERT(i <= len + 1);
		const bool last = left == 0;
		const int rc = step(script[i % script.size()], cur, left, end);
		if (last || rc == 0)
			break;
	}
	// After a stop the cursor still describes the same run's end.
	VELK_ASSERT(reinterpret_cast<uintptr_t>(cur) + left == end);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	fuzz::Reader in(data, size);
	std::vector<Op> script(in.byte() % 32u);
	for (auto &op : script) {
		op.fn = in.byte();
		op.param = in.byte();
	}
	if (script.empty())
		script = {{SHIFT_TLV, 0}, {MATCH_TV_FIXED, 8}, {SHIFT_V_FIXED, 8}, {SHIFT_LV, 0}};

	size_t len;
	const uint8_t *src = in.rest(&len);
	walk(script, src, len);
	// A short run cut at every length, so that each element of it ends at
	// each of its bytes in turn.
	if (len <= 64) {
		for (size_t cut = 0; cut < len; cut++)
			walk(script, src, cut);
	}
	return 0;
}
