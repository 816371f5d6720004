// SPDX-License-Identifier: Apache-2.0
// Faulty versions of codec and core functions, for LD_PRELOAD in front of the
// real libraries. Each function here wraps the real one (found with
// dlsym(RTLD_NEXT, ...)) and, when the environment variable VELK_FAULT names
// its fault, bends one result; otherwise it passes the call through as it is.
// The check program must stop at the expectation that each fault breaks.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codec/tlv.h"
#include "core/msgb.h"

namespace {

bool fault_is(const char *name)
{
	const char *fault = std::getenv("VELK_FAULT");
	return fault && !std::strcmp(fault, name);
}

// The real function behind NAME, the next definition in the lookup order.
// REAL names the function only inside decltype, so that this library holds
// no reference to the libraries it wraps: it loads into any program, also
// into the shell and launcher that valgrind runs before the check program
// and that inherit LD_PRELOAD from it (a reference the optimiser keeps, as
// in a Debug build, would stop them with an undefined symbol).
template <typename Fn> Fn next(const char *name)
{
	void *sym = dlsym(RTLD_NEXT, name);
	if (!sym) {
		std::fprintf(stderr, "faults: no real %s behind the preload\n", name);
		std::abort();
	}
	return reinterpret_cast<Fn>(sym);
}

#define REAL(fn) next<decltype(&fn)>(#fn)

} // namespace

// parse_empty_is_error: an empty run is taken for a cut element.
// parse_keeps_stale_slot: a failed parse leaves the table as the previous
// call filled it instead of emptying it.
// parse_last_wins: a later occurrence of a tag overwrites the first one.
// single_tv_behind: a single-byte element's value points behind the byte.
// parse_peeks_past_end: the byte behind the run decides the result (only
// for the parser bounds check's buffer, which has room behind the run and
// leaves the bytes there uninitialised): memcheck must see it.
extern "C" int tlv_parse(struct tlv_decoded *dec, const struct tlv_def *def, const uint8_t *buf,
                         size_t buf_len, uint8_t lead_lv_tag, uint8_t lead_lv_tag2)
{
	static const auto real = REAL(tlv_parse);

	if (fault_is("parse_peeks_past_end") && buf_len > 0 && buf_len < 4 &&
	    def->entry[0x23].type != TLV_TYPE_NONE) {
		const int rc = real(dec, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
		return buf[buf_len] == 0xa5 ? VELK_TLVP_ERR_OFS_BEYOND_BUFFER : rc;
	}

	if (fault_is("parse_keeps_stale_slot")) {
		auto *before = static_cast<tlv_decoded *>(std::malloc(sizeof(*dec)));
		std::memcpy(before, dec, sizeof(*dec));
		const int rc = real(dec, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
		if (rc < 0)
			std::memcpy(dec, before, sizeof(*dec));
		std::free(before);
		return rc;
	}

	const int rc = real(dec, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);

	if (fault_is("parse_empty_is_error") && buf_len == 0)
		return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;

	if (fault_is("parse_last_wins") && rc > 0) {
		// One table per element: the last table that holds a tag holds
		// its last occurrence.
		static const auto real_parse2 = REAL(tlv_parse2);
		tlv_decoded *all =
			static_cast<tlv_decoded *>(std::calloc((size_t)rc, sizeof(*all)));
		real_parse2(all, rc, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
		for (int i = 0; i < rc; i++)
			for (unsigned tag = 0; tag < 256; tag++)
				if (all[i].lv[tag].val)
					dec->lv[tag] = all[i].lv[tag];
		std::free(all);
	}

	if (fault_is("single_tv_behind") && rc > 0) {
		for (unsigned tag = 0; tag < 16; tag++)
			if (def->entry[tag].type == TLV_TYPE_SINGLE_TV && dec->lv[tag].val)
				dec->lv[tag].val++;
	}

	return rc;
}

// encode_descending: the elements come out in descending order of tags.
extern "C" int tlv_encode(struct msgb *msg, const struct tlv_def *def, const struct tlv_decoded *tp)
{
	static const auto real = REAL(tlv_encode);

	if (fault_is("encode_descending")) {
		static const auto real_ordered = REAL(tlv_encode_ordered);
		uint8_t order[256];
		for (unsigned i = 0; i < 256; i++)
			order[i] = (uint8_t)(255 - i);
		return real_ordered(msg, def, tp, order, 256);
	}
	return real(msg, def, tp);
}

// msgb_alloc_null: every allocation fails.
extern "C" struct msgb *msgb_alloc(size_t size, const char *name)
{
	static const auto real = REAL(msgb_alloc);

	if (fault_is("msgb_alloc_null"))
		return NULL;
	return real(size, name);
}

// shift_lv_stuck: velk_shift_lv reports the element but leaves the cursor
// where it was.
extern "C" int velk_shift_lv(const uint8_t **data, size_t *data_len, const uint8_t **value,
                             size_t *value_len)
{
	static const auto real = REAL(velk_shift_lv);
	const uint8_t *saved_data = *data;
	const size_t saved_data_len = *data_len;

	const int rc = real(data, data_len, value, value_len);
	if (fault_is("shift_lv_stuck") && rc > 0) {
		*data = saved_data;
		*data_len = saved_data_len;
	}
	return rc;
}
