// SPDX-License-Identifier: Apache-2.0
// The DTAP parse beside the BSSMAP parse of the message that carries it: a
// COMPLETE LAYER 3 INFORMATION (Cell Identifier, Layer 3 Information) whose
// Layer 3 Information is a LOCATION UPDATING REQUEST (five positional
// elements and a tagged one). Each is parsed and checked in one call, as a
// receiver does. The goal: the DTAP parse costs no more than the BSSMAP one.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "codec/msg.h"
#include "gsm/gsm0408.h"
#include "gsm/gsm0808.h"

namespace {

// COMPLETE LAYER 3 INFORMATION: Cell Identifier (CGI 262-02, LAC 1, CI 2),
// Layer 3 Information: LOCATION UPDATING REQUEST (normal, CKSN 7, LAI
// 262-02 LAC 1, classmark 1, IMSI 262020000000001, classmark 2 for UMTS).
const std::vector<uint8_t> cl3 = {0x57, 0x05, 0x08, 0x00, 0x62, 0xf2, 0x20, 0x00, 0x01,
                                  0x00, 0x02, 0x17, 0x17, 0x05, 0x08, 0x70, 0x62, 0xf2,
                                  0x20, 0x00, 0x01, 0x33, 0x08, 0x29, 0x26, 0x20, 0x00,
                                  0x00, 0x00, 0x00, 0x10, 0x33, 0x03, 0x57, 0x58, 0xa6};

void bm_bssmap(benchmark::State &st)
{
	auto m = std::make_unique<tlv_msg>();
	tlv_msg_report rep;
	for (auto _ : st) {
		int rc = gsm0808_msg_parse_check(m.get(), cl3.data(), cl3.size(), &rep);
		rc += rep.result;
		benchmark::DoNotOptimize(rc);
		benchmark::ClobberMemory();
	}
	rep.result = -1;
	if (gsm0808_msg_parse_check(m.get(), cl3.data(), cl3.size(), &rep) != 2 ||
	    rep.result != TLV_MSG_VALID || tlv_msg_check(m.get(), &rep) != TLV_MSG_VALID)
		st.SkipWithError("the BSSMAP message does not parse whole and valid");
}

void bm_dtap(benchmark::State &st)
{
	auto outer = std::make_unique<tlv_msg>();
	auto inner = std::make_unique<tlv_msg>();
	gsm0808_msg_parse(outer.get(), cl3.data(), cl3.size());
	tlv_msg_report rep;
	for (auto _ : st) {
		int rc = gsm0408_l3_parse_check(inner.get(), outer.get(),
		                                GSM0808_IE_LAYER_3_INFORMATION, &rep);
		rc += rep.result;
		benchmark::DoNotOptimize(rc);
		benchmark::ClobberMemory();
	}
	rep.result = -1;
	if (gsm0408_l3_parse_check(inner.get(), outer.get(), GSM0808_IE_LAYER_3_INFORMATION,
	                           &rep) != 6 ||
	    rep.result != TLV_MSG_VALID || tlv_msg_check(inner.get(), &rep) != TLV_MSG_VALID)
		st.SkipWithError("the DTAP message does not parse whole and valid");
}

BENCHMARK(bm_bssmap)->Name("msg_parse_check/complete_layer3_bssmap");
BENCHMARK(bm_dtap)->Name("msg_parse_check/complete_layer3_dtap");

} // namespace
