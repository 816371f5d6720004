// SPDX-License-Identifier: Apache-2.0
// The shift functions: gross length and cursor on a whole element, -1 with
// the whole run consumed and the outputs untouched on every cut, 0 with
// nothing touched on another tag.

#include <sys/mman.h>

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/tlv.h"
#include "codec_test_util.h"

using namespace codec_test;

namespace {

constexpr uint8_t kTag = 0x1a;
constexpr size_t kStaleLen = 0xdead;

// The outputs of a shift call, preset to sentinels.
struct outputs {
	const uint8_t *value = &stale_byte;
	size_t value_len = kStaleLen;
	uint8_t tag = 0x77;
};

// One shift function behind a common signature: FIXED is the length handed
// to the functions that take one, O null passes null output addresses.
using shift_fn = int (*)(const uint8_t **, size_t *, size_t fixed, outputs *o);

int lv(const uint8_t **d, size_t *n, size_t, outputs *o)
{
	return velk_shift_lv(d, n, o ? &o->value : nullptr, o ? &o->value_len : nullptr);
}
int tlv(const uint8_t **d, size_t *n, size_t, outputs *o)
{
	return velk_shift_tlv(d, n, o ? &o->tag : nullptr, o ? &o->value : nullptr,
	                      o ? &o->value_len : nullptr);
}
int v_fixed(const uint8_t **d, size_t *n, size_t fixed, outputs *o)
{
	return velk_shift_v_fixed(d, n, fixed, o ? &o->value : nullptr);
}
int match_tlv(const uint8_t **d, size_t *n, size_t, outputs *o)
{
	return velk_match_shift_tlv(d, n, kTag, o ? &o->value : nullptr,
	                            o ? &o->value_len : nullptr);
}
int match_tv_fixed(const uint8_t **d, size_t *n, size_t fixed, outputs *o)
{
	return velk_match_shift_tv_fixed(d, n, kTag, fixed, o ? &o->value : nullptr);
}

struct shift_row {
	const char *label;
	shift_fn fn;
	size_t fixed;
	bytes run; // one whole element
	size_t val_off;
	bool reports_len, reports_tag, matches;
};

const std::vector<shift_row> &shift_rows()
{
	static const std::vector<shift_row> rows = {
		{"LV 0", lv, 0, {0x00}, 1, true, false, false},
		{"LV 2", lv, 0, element({0x02}, 2), 1, true, false, false},
		{"LV 255", lv, 0, element({0xff}, 255), 1, true, false, false},
		{"TLV 0", tlv, 0, {0x33, 0x00}, 2, true, true, false},
		{"TLV 3", tlv, 0, element({0x33, 0x03}, 3), 2, true, true, false},
		{"TLV 255", tlv, 0, element({0x33, 0xff}, 255), 2, true, true, false},
		{"V_FIXED 1", v_fixed, 1, element({}, 1), 0, false, false, false},
		{"V_FIXED 255", v_fixed, 255, element({}, 255), 0, false, false, false},
		{"match TLV 0", match_tlv, 0, {kTag, 0x00}, 2, true, false, true},
		{"match TLV 2", match_tlv, 0, element({kTag, 0x02}, 2), 2, true, false, true},
		{"match TLV 255", match_tlv, 0, element({kTag, 0xff}, 255), 2, true, false, true},
		{"match TV_FIXED 0", match_tv_fixed, 0, {kTag}, 1, false, false, true},
		{"match TV_FIXED 2", match_tv_fixed, 2, element({kTag}, 2), 1, false, false, true},
		{"match TV_FIXED 300", match_tv_fixed, 300, element({kTag}, 300), 1, false, false,
	         true},
	};
	return rows;
}

TEST(Shift, WholeElement)
{
	for (const shift_row &r : shift_rows()) {
		SCOPED_TRACE(r.label);
		const size_t gross = r.run.size();
		// A byte of the next element behind it: the cursor must stop before it.
		bytes two = r.run;
		two.push_back(0x44);
		flush in(two);

		for (bool null_outputs : {false, true}) {
			const uint8_t *data = in.data();
			size_t data_len = in.len;
			outputs o;
			ASSERT_EQ(r.fn(&data, &data_len, r.fixed, null_outputs ? nullptr : &o),
			          static_cast<int>(gross));
			EXPECT_EQ(data, in.data() + gross);
			EXPECT_EQ(data_len, 1u);
			if (null_outputs)
				continue;
			EXPECT_EQ(o.value, in.data() + r.val_off);
			EXPECT_EQ(o.value_len, r.reports_len ? gross - r.val_off : kStaleLen);
			EXPECT_EQ(o.tag, r.reports_tag ? r.run[0] : 0x77);
		}
	}
}

TEST(Shift, CutRunConsumedOutputsUntouched)
{
	for (const shift_row &r : shift_rows()) {
		SCOPED_TRACE(r.label);
		for (size_t k = 0; k < r.run.size(); k++) {
			SCOPED_TRACE("cut to " + std::to_string(k));
			flush in(r.run.data(), k);
			for (bool null_outputs : {false, true}) {
				const uint8_t *data = in.data();
				size_t data_len = k;
				outputs o;
				ASSERT_EQ(r.fn(&data, &data_len, r.fixed,
				               null_outputs ? nullptr : &o),
				          VELK_TLVP_ERR_OFS_BEYOND_BUFFER);
				EXPECT_EQ(data, in.data() + k);
				EXPECT_EQ(data_len, 0u);
				EXPECT_EQ(o.value, &stale_byte);
				EXPECT_EQ(o.value_len, kStaleLen);
				EXPECT_EQ(o.tag, 0x77);
			}
		}
	}
}

// Another tag at the cursor gives 0 and touches nothing, even where the run
// holds only that tag byte.
TEST(Shift, MatchOtherTag)
{
	for (const shift_row &r : shift_rows()) {
		if (!r.matches)
			continue;
		SCOPED_TRACE(r.label);
		bytes other = r.run;
		other[0] = kTag ^ 1;
		for (size_t k : {size_t{1}, other.size()}) {
			flush in(other.data(), k);
			for (bool null_outputs : {false, true}) {
				const uint8_t *data = in.data();
				size_t data_len = k;
				outputs o;
				EXPECT_EQ(r.fn(&data, &data_len, r.fixed,
				               null_outputs ? nullptr : &o),
				          0);
				EXPECT_EQ(data, in.data());
				EXPECT_EQ(data_len, k);
				EXPECT_EQ(o.value, &stale_byte);
				EXPECT_EQ(o.value_len, kStaleLen);
			}
		}
	}
}

// A bare value of length 0 is taken from any run, the empty one included.
TEST(Shift, VFixedLengthZero)
{
	const bytes run = {0x01, 0x02};
	for (size_t k : {size_t{0}, size_t{2}}) {
		flush in(run.data(), k);
		const uint8_t *data = in.data();
		size_t data_len = k;
		const uint8_t *value = &stale_byte;
		EXPECT_EQ(velk_shift_v_fixed(&data, &data_len, 0, &value), 0);
		EXPECT_EQ(value, in.data());
		EXPECT_EQ(data, in.data());
		EXPECT_EQ(data_len, k);
		EXPECT_EQ(velk_shift_v_fixed(&data, &data_len, 0, nullptr), 0);
	}
}

// Gross lengths beyond INT_MAX cannot be returned: such an element counts as
// cut. The run is a reserved, zero-filled mapping a little over 2 GiB, which
// is never written and of which only the tag byte is read.
TEST(Shift, GrossLengthBeyondIntMax)
{
	if (sizeof(size_t) < 8)
		GTEST_SKIP() << "needs a 64-bit address space";
	const size_t n = static_cast<size_t>(INT_MAX) + 2;
	void *map = mmap(nullptr, n, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
	if (map == MAP_FAILED)
		GTEST_SKIP() << "cannot reserve " << n << " bytes";
	const auto *base = static_cast<const uint8_t *>(map);
	const size_t imax = INT_MAX;
	struct {
		const char *label;
		bool tv;
		size_t len;
		int rc;
	} cases[] = {
		{"bare value of INT_MAX", false, imax, INT_MAX},
		{"bare value of INT_MAX + 1", false, imax + 1, -1},
		{"TV_FIXED of INT_MAX - 1", true, imax - 1, INT_MAX},
		{"TV_FIXED of INT_MAX", true, imax, -1},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.label);
		const uint8_t *data = base;
		size_t data_len = n;
		const uint8_t *value = &stale_byte;
		const int rc =
			c.tv ? velk_match_shift_tv_fixed(&data, &data_len, 0x00, c.len, &value)
			     : velk_shift_v_fixed(&data, &data_len, c.len, &value);
		EXPECT_EQ(rc, c.rc);
		if (rc < 0) {
			EXPECT_EQ(data, base + n);
			EXPECT_EQ(data_len, 0u);
			EXPECT_EQ(value, &stale_byte);
		} else {
			EXPECT_EQ(data, base + rc);
			EXPECT_EQ(data_len, n - static_cast<size_t>(rc));
		}
	}
	munmap(map, n);
}

// Walking a run of mixed elements ends exactly at its end, after which every
// shift but a bare value of length 0 fails.
TEST(Shift, WalkToTheEnd)
{
	bytes run = element({kTag, 0x03}, 3);
	for (uint8_t b : element({kTag}, 2))
		run.push_back(b);
	for (uint8_t b : element({}, 4))
		run.push_back(b);
	for (uint8_t b : element({0x01}, 1))
		run.push_back(b);
	flush in(run);
	const uint8_t *data = in.data();
	size_t data_len = in.len;
	EXPECT_EQ(velk_match_shift_tlv(&data, &data_len, kTag, nullptr, nullptr), 5);
	EXPECT_EQ(velk_match_shift_tv_fixed(&data, &data_len, kTag, 2, nullptr), 3);
	EXPECT_EQ(velk_shift_v_fixed(&data, &data_len, 4, nullptr), 4);
	EXPECT_EQ(velk_shift_lv(&data, &data_len, nullptr, nullptr), 2);
	EXPECT_EQ(data, in.data() + in.len);
	EXPECT_EQ(data_len, 0u);

	EXPECT_EQ(velk_match_shift_tlv(&data, &data_len, kTag, nullptr, nullptr), -1);
	EXPECT_EQ(velk_match_shift_tv_fixed(&data, &data_len, kTag, 0, nullptr), -1);
	EXPECT_EQ(velk_shift_tlv(&data, &data_len, nullptr, nullptr, nullptr), -1);
	EXPECT_EQ(velk_shift_lv(&data, &data_len, nullptr, nullptr), -1);
	EXPECT_EQ(velk_shift_v_fixed(&data, &data_len, 1, nullptr), -1);
	EXPECT_EQ(velk_shift_v_fixed(&data, &data_len, 0, nullptr), 0);
	EXPECT_EQ(data, in.data() + in.len);
}

} // namespace
