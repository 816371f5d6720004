// SPDX-License-Identifier: Apache-2.0
// Fuzz target for tlv_parse and tlv_parse2.
//
// Input: the scenario of harness.h (table, lead tags, table count), then the
// run to parse. The run is parsed whole and, when short, cut at every length;
// the calls that cannot be served (null table, table count below 1, null
// buffer) are made with it too.
// Each parse goes into tables dirtied in different ways; the results must
// agree with each other and with the model, and every slot must hold on its
// own (inside the run, readable, the length its kind gives).

#include "fuzz/harness.h"

namespace {

// The tables of one check, kept across inputs (the fuzzer runs one input at
// a time).
tlv_decoded a[8], b[8], want[8], one;

void check_parse(const fuzz::Scenario &s, const uint8_t *src, size_t len, bool null_buf)
{
	const fuzz::ExactBuf copy(src, len);
	const uint8_t *buf = null_buf ? nullptr : copy.data();
	const size_t n = static_cast<size_t>(s.dec_count);

	fuzz::dirty(a, n, 0);
	fuzz::dirty(b, n, 1);
	fuzz::dirty(&one, 1, 2);

	const int rc_a = tlv_parse2(a, s.dec_count, &s.def, buf, len, s.lead1, s.lead2);
	const int rc_b = tlv_parse2(b, s.dec_count, &s.def, buf, len, s.lead1, s.lead2);
	const int rc_one = tlv_parse(&one, &s.def, buf, len, s.lead1, s.lead2);

	VELK_ASSERT(fuzz::parse_rc_documented(rc_a));
	const char *text = velk_tlvp_strerror(rc_a);
	VELK_ASSERT(text && text[0]);
	VELK_ASSERT(rc_a == rc_b);
	VELK_ASSERT(rc_a == rc_one);

	// Every slot on its own, and the count against the slots filed.
	size_t filed = 0;
	for (size_t k = 0; k < n; k++) {
		for (unsigned t = 0; t < 256; t++) {
			fuzz::check_slot(s, buf, len, t, a[k].lv[t]);
			filed += a[k].lv[t].val != nullptr;
			// Occurrence k + 1 of a tag is filed only behind occurrence k
			// (at the same address when k is a leading LV element of length
			// 0 and k + 1 a T element, which points at its tag byte).
			if (k > 0 && a[k].lv[t].val) {
				VELK_ASSERT(a[k - 1].lv[t].val);
				VELK_ASSERT(a[k - 1].lv[t].val <= a[k].lv[t].val);
			}
		}
	}
	if (rc_a >= 0)
		VELK_ASSERT(static_cast<size_t>(rc_a) >= filed);

	fuzz::expect_same_tables(a, b, n, "two parses differ");
	fuzz::expect_same_tables(a, &one, 1, "tlv_parse differs from table 0 of tlv_parse2");

	const int rc_want = fuzz::model_parse(want, s.dec_count, s.def, buf, len, s.lead1, s.lead2);
	if (rc_a != rc_want)
		velk_panic("parse of %zu bytes gives %d, model %d\n", len, rc_a, rc_want);
	fuzz::expect_same_tables(a, want, n, "parse differs from model");
}

// Calls the parsers cannot serve: INVALID_ARG, and every table given still
// emptied whatever it held.
void check_invalid(const fuzz::Scenario &s, const uint8_t *src, size_t len)
{
	const fuzz::ExactBuf copy(src, len);
	const int n = s.dec_count;
	auto empty = [](const tlv_decoded *d, size_t count) {
		static const tlv_decoded zero{};
		for (size_t k = 0; k < count; k++) {
			if (std::memcmp(&d[k], &zero, sizeof(zero)) != 0)
				return false;
		}
		return true;
	};

	fuzz::dirty(a, 8, 0);
	VELK_ASSERT(tlv_parse(a, nullptr, copy.data(), len, s.lead1, s.lead2) ==
	            VELK_TLVP_ERR_INVALID_ARG);
	VELK_ASSERT(empty(a, 1));
	VELK_ASSERT(tlv_parse(nullptr, &s.def, copy.data(), len, s.lead1, s.lead2) ==
	            VELK_TLVP_ERR_INVALID_ARG);
	fuzz::dirty(a, 8, 0);
	VELK_ASSERT(tlv_parse2(a, n, nullptr, copy.data(), len, s.lead1, s.lead2) ==
	            VELK_TLVP_ERR_INVALID_ARG);
	VELK_ASSERT(empty(a, static_cast<size_t>(n)));
	VELK_ASSERT(tlv_parse2(a, 1 - n, &s.def, copy.data(), len, s.lead1, s.lead2) ==
	            VELK_TLVP_ERR_INVALID_ARG);
	VELK_ASSERT(tlv_parse2(nullptr, n, &s.def, copy.data(), len, s.lead1, s.lead2) ==
	            VELK_TLVP_ERR_INVALID_ARG);
	if (len) {
		fuzz::dirty(a, 8, 0);
		VELK_ASSERT(tlv_parse(a, &s.def, nullptr, len, s.lead1, s.lead2) ==
		            VELK_TLVP_ERR_INVALID_ARG);
		VELK_ASSERT(empty(a, 1));
		fuzz::dirty(a, 8, 0);
		VELK_ASSERT(tlv_parse2(a, n, &s.def, nullptr, len, s.lead1, s.lead2) ==
		            VELK_TLVP_ERR_INVALID_ARG);
		VELK_ASSERT(empty(a, static_cast<size_t>(n)));
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	fuzz::Reader in(data, size);
	const fuzz::Scenario s = fuzz::read_scenario(in);
	size_t len;
	const uint8_t *run = in.rest(&len);

	check_parse(s, run, len, false);
	if (len == 0)
		check_parse(s, run, 0, true);
	check_invalid(s, run, len);
	// A short run cut at every length: the header or the value of each of
	// its elements ends at each of its bytes in turn.
	if (len <= 64) {
		for (size_t cut = 0; cut < len; cut++)
			check_parse(s, run, cut, false);
	}
	return 0;
}
