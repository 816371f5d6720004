// SPDX-License-Identifier: Apache-2.0
// The element values of the realistic set (bench/inputs.h: one BSSMAP
// message of every type the library defines) against the parse of the same
// messages.
//
// Names:
//   values/msg_parse     gsm0808_msg_parse of each whole message
//   values/value_decode  for each message, the value of every element the
//                        value layer covers decoded into its struct: the
//                        description looked up by tag (gsm0808_value_desc)
//                        and its decoder run, over the elements the parse
//                        found (listed beforehand, outside the timing)
// The set's values are laid with the lengths such elements commonly have,
// most of them zeros, which many decoders refuse at their first octet; here
// every covered value that does not decode is replaced by a typical value of
// its element (the table below), so that the decoders do their whole work.
// One iteration is the whole set; the figure is the time per message. The
// goal: value_decode at most 1.0x msg_parse per message (medians of
// repetitions, --benchmark_repetitions=9). The counters say how many values
// the set holds, how many are covered and how many of those decode.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/inputs.h"
#include "codec/msg.h"
#include "core/msgb.h"
#include "gsm/gsm0808.h"
#include "gsm/gsm0808_values.h"

namespace {

using velk_bench::bssmap_message;

// Typical values of the covered elements, as a BSC or MSC sends them.
struct typical {
	uint8_t iei;
	const char *hex;
};

constexpr typical typicals[] = {
	{0x01, "0021"},                             // CIC
	{0x04, "09"},                               // Cause
	{0x05, "0062f2200001000a"},                 // Cell Identifier: CGI
	{0x06, "45"},                               // Priority
	{0x07, "0600"},                             // Layer 3 Header Information
	{0x08, "0962022143658709"},                 // IMSI
	{0x09, "deadbeef"},                         // TMSI
	{0x0a, "030102030405060708"},               // Encryption Information
	{0x0b, "0108819121"},                       // Channel Type
	{0x12, "571982"},                           // Classmark 2
	{0x14, "00"},                               // Interference Band
	{0x15, "00"},                               // RR Cause
	{0x18, "01"},                               // DLCI
	{0x19, "00"},                               // DL DTX Flag
	{0x1a, "0062f2200001000a62f2200001000b"},   // Cell Identifier List
	{0x1d, "57"},                               // Classmark 1
	{0x21, "98"},                               // Chosen Channel
	{0x23, "00"},                               // Cipher Response Mode
	{0x24, "00"},                               // Channel Needed
	{0x29, "0962022143658709"},                 // Mobile Identity
	{0x2c, "02"},                               // Chosen Encryption Algorithm
	{0x31, "18"},                               // Current Channel Type 1
	{0x32, "02"},                               // Queuing Indicator
	{0x38, "00"},                               // eMLPP Priority
	{0x40, "21"},                               // Speech Version
	{0x67, "00"},                               // Paging Information
	{0x68, "3a53620000000000"},                 // IMEI
	{0x6a, "01"},                               // Talker Priority
	{0x7c, "c0a8640a0fa0"},                     // AoIP Transport Layer Address
	{0x7d, "80828357ff"},                       // Speech Codec List
	{0x7e, "8457ff"},                           // Speech Codec
	{0x7f, "00000001"},                         // Call Identifier
	{0x81, "01"},                               // A-Interface Selector for RESET
	{0x83, "000102030405060708090a0b0c0d0e0f"}, // Kc128
	{0x89, "03010203020405050102030405"},       // Global Call Reference
	{0x8a, "00"},                               // LCLS Configuration
	{0x8b, "00"},                               // LCLS Connection Status Control
	{0x8d, "00"},                               // LCLS-BSS-Status
	{0x94, "62f220"},                           // Selected PLMN ID
	{0x95, "62f220"},                           // Last used E-UTRAN PLMN ID
};

std::vector<uint8_t> from_hex(const char *hex)
{
	std::vector<uint8_t> out;
	for (const char *p = hex; *p;) {
		if (*p == ' ') {
			p++;
			continue;
		}
		out.push_back(
			static_cast<uint8_t>(std::strtoul(std::string(p, 2).c_str(), nullptr, 16)));
		p += 2;
	}
	return out;
}

// The value of element IEI as the benchmark decodes it: VAL when the
// library takes it, else a typical value of the element when there is one
// of a length its layout takes.
std::vector<uint8_t> well_formed(uint8_t iei, const uint8_t *val, size_t len)
{
	std::vector<uint8_t> v(val, val + len);
	const velk_value_desc *d = gsm0808_value_desc(iei);
	static std::max_align_t scratch[1024];
	if (!d || d->size > sizeof(scratch) || d->dec(scratch, val, len) == 0)
		return v;
	const tlv_def *def = gsm0808_att_tlvdef();
	for (const typical &t : typicals) {
		if (t.iei != iei)
			continue;
		const std::vector<uint8_t> w = from_hex(t.hex);
		const bool fits = def->entry[iei].type == TLV_TYPE_FIXED
		                          ? w.size() == def->entry[iei].fixed_len
		                          : tlv_encoded_len(def, iei, w.size()) >= 0;
		if (fits && d->dec(scratch, w.data(), w.size()) == 0)
			return w;
	}
	return v;
}

// The realistic set with its covered values well formed (see the top).
const std::vector<std::vector<uint8_t>> &messages()
{
	static const std::vector<std::vector<uint8_t>> out = [] {
		std::vector<std::vector<uint8_t>> ms;
		for (const bssmap_message &b : velk_bench::bssmap_messages()) {
			tlv_msg m;
			if (gsm0808_msg_parse(&m, b.whole.data(), b.whole.size()) < 0) {
				std::fprintf(stderr,
				             "bench_values: a message of the set does not parse\n");
				std::abort();
			}
			msgb *mb = msgb_alloc(4096, "bench");
			*msgb_put(mb, 1) = b.type;
			tlv_msg_cursor cur;
			tlv_msg_cursor_init(&cur, &m);
			tlv_element el;
			while (tlv_msg_next(&cur, &el) == 1) {
				const std::vector<uint8_t> v = well_formed(el.tag, el.val, el.len);
				if (tlv_encode_one(mb, gsm0808_att_tlvdef(), el.tag, v.size(),
				                   v.data()) < 0) {
					std::fprintf(stderr,
					             "bench_values: cannot lay element 0x%02x\n",
					             el.tag);
					std::abort();
				}
			}
			ms.emplace_back(msgb_data(mb), msgb_data(mb) + msgb_length(mb));
			msgb_free(mb);
		}
		return ms;
	}();
	return out;
}

// An element as the parse found it.
struct value {
	uint8_t iei;
	const uint8_t *val;
	uint16_t len;
};

// The elements of each message of the set, in wire order.
const std::vector<std::vector<value>> &values()
{
	static const std::vector<std::vector<value>> v = [] {
		std::vector<std::vector<value>> out;
		for (const std::vector<uint8_t> &b : messages()) {
			tlv_msg m;
			if (gsm0808_msg_parse(&m, b.data(), b.size()) < 0) {
				std::fprintf(stderr,
				             "bench_values: a message of the set does not parse\n");
				std::abort();
			}
			std::vector<value> els;
			tlv_msg_cursor cur;
			tlv_msg_cursor_init(&cur, &m);
			tlv_element el;
			while (tlv_msg_next(&cur, &el) == 1)
				els.push_back({el.tag, el.val, el.len});
			out.push_back(std::move(els));
		}
		return out;
	}();
	return v;
}

void bm_msg_parse(benchmark::State &st)
{
	static tlv_msg m;
	int sum = 0;
	for (auto _ : st) {
		for (const std::vector<uint8_t> &b : messages())
			sum += gsm0808_msg_parse(&m, b.data(), b.size());
		benchmark::DoNotOptimize(sum);
	}
	st.SetItemsProcessed(static_cast<int64_t>(st.iterations() * messages().size()));
	st.counters["ns_per_message"] = benchmark::Counter(
		static_cast<double>(messages().size()),
		benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void bm_value_decode(benchmark::State &st)
{
	// Room for the largest value struct, aligned for any of them.
	static std::max_align_t store[1024];
	size_t all = 0, covered = 0, decoded = 0;
	for (const auto &msg : values())
		for (const value &v : msg) {
			all++;
			const velk_value_desc *d = gsm0808_value_desc(v.iei);
			if (!d)
				continue;
			if (d->size > sizeof(store)) {
				st.SkipWithError("a value struct larger than the benchmark's room");
				return;
			}
			covered++;
			decoded += d->dec(store, v.val, v.len) == 0;
		}
	int sum = 0;
	for (auto _ : st) {
		for (const auto &msg : values())
			for (const value &v : msg)
				if (const velk_value_desc *d = gsm0808_value_desc(v.iei))
					sum += d->dec(store, v.val, v.len);
		benchmark::DoNotOptimize(sum);
		benchmark::ClobberMemory();
	}
	st.SetItemsProcessed(static_cast<int64_t>(st.iterations() * messages().size()));
	st.counters["ns_per_message"] = benchmark::Counter(
		static_cast<double>(messages().size()),
		benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	st.counters["values"] = static_cast<double>(all);
	st.counters["covered"] = static_cast<double>(covered);
	st.counters["decoded"] = static_cast<double>(decoded);
}

BENCHMARK(bm_msg_parse)->Name("values/msg_parse");
BENCHMARK(bm_value_decode)->Name("values/value_decode");

} // namespace

BENCHMARK_MAIN();
