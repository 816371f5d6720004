// SPDX-License-Identifier: Apache-2.0
// Benchmarks of libvelkgsm, each operation beside its limit (bench/limits.h)
// so that every figure can be read as a ratio measured in one run. The
// pairs and the targets are listed in bench/ratios.py.
//
// Names: tlv_parse/<input>, tlv_parse2x3/<input>, tlv_encode/<input>,
// tlv_encode_ordered/<input> are the library; limit_<what>/<input> are the
// limits. Inputs: i (26-byte sequence), ii (ASSIGNMENT REQUEST), iii (one
// tag 256 times), iv (64 varied messages in turn), empty (a run of length 0:
// what is left is the clear of the tables).
//
// Every benchmark first checks its input: the library must return the
// element count the input was built with, and a limit must give the same
// result and the same slots (or bytes) as the library, so that a limit is a
// real parser or encoder and not a shortcut. A failed check skips the
// benchmark with an error and makes the program exit with status 1.

#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "bench/inputs.h"
#include "bench/limits.h"
#include "codec/tlv.h"
#include "core/msgb.h"
#include "gsm/gsm0808.h"

#ifndef VELK_BENCH_BUILD
#define VELK_BENCH_BUILD "unknown"
#endif

namespace {

using namespace velk_bench;

bool setup_failed = false;

// Skips the benchmark with WHY (kept alive here, whatever the benchmark
// library does with the pointer) and remembers the failure for the exit
// status.
void fail(benchmark::State &st, std::string why)
{
	static std::deque<std::string> kept;
	kept.push_back(std::move(why));
	setup_failed = true;
	st.SkipWithError(kept.back().c_str());
}

// Three decoded tables back to back, on a cache line boundary, as
// tlv_parse2 takes them. The one-table benchmarks use t[0].
struct alignas(64) tables {
	tlv_decoded t[3];

	// Fills every byte with a pattern, so that a parse that leaves a slot
	// uncleared is seen.
	void dirty()
	{
		std::memset(static_cast<void *>(t), 0xa5, sizeof(t));
	}
};

bool same_slots(const tlv_decoded &a, const tlv_decoded &b)
{
	for (unsigned tag = 0; tag < 256; tag++) {
		if (a.lv[tag].val != b.lv[tag].val || a.lv[tag].len != b.lv[tag].len)
			return false;
	}
	return true;
}

// The inputs, built once.
struct inputs {
	message i = gsm_sequence();
	std::vector<uint8_t> i_order = gsm_sequence_order();
	message ii = assignment_request();
	std::vector<uint8_t> ii_order = assignment_request_order();
	message iii = repeated_tag();
	std::vector<message> iv = varied_messages(64);
	message shift = shift_run(64);
};

const inputs &in()
{
	static const inputs all;
	return all;
}

// The GSM 08.08 table, looked up once so that no timed loop calls for it.
const tlv_def *const gsm = gsm0808_att_tlvdef();

// How a parse benchmark calls the parser: into COUNT tables at DEC. The
// benchmarks take these as template arguments, so that the timed loop calls
// the library or the limit directly.
using parse_fn = int (*)(tlv_decoded *dec, int count, const uint8_t *buf, size_t len);

int lib_parse(tlv_decoded *dec, int, const uint8_t *buf, size_t len)
{
	return tlv_parse(dec, gsm, buf, len, 0, 0);
}

int lib_parse2(tlv_decoded *dec, int count, const uint8_t *buf, size_t len)
{
	return tlv_parse2(dec, count, gsm, buf, len, 0, 0);
}

int lim_parse(tlv_decoded *dec, int, const uint8_t *buf, size_t len)
{
	return walk_parse(dec, gsm, buf, len, 0, 0);
}

int lim_parse2(tlv_decoded *dec, int count, const uint8_t *buf, size_t len)
{
	return walk_parse_n(dec, count, gsm, buf, len, 0, 0);
}

// Checks message M: the library parse must count M.count elements, and the
// limit must agree with it slot for slot, in all COUNT tables.
bool parse_agrees(benchmark::State &st, const message &m, int count, const char *what)
{
	tables lib, lim;
	lib.dirty();
	lim.dirty();
	const uint8_t *buf = m.bytes.data();
	const size_t len = m.bytes.size();
	const int rc_lib =
		count == 1 ? lib_parse(lib.t, 1, buf, len) : lib_parse2(lib.t, count, buf, len);
	const int rc_lim =
		count == 1 ? lim_parse(lim.t, 1, buf, len) : lim_parse2(lim.t, count, buf, len);

	if (rc_lib != m.count) {
		fail(st, std::string(what) + ": the library parse gives " + std::to_string(rc_lib) +
		                 ", the input holds " + std::to_string(m.count) + " elements");
		return false;
	}
	if (rc_lim != rc_lib) {
		fail(st, std::string(what) + ": the limit parse gives " + std::to_string(rc_lim) +
		                 ", the library " + std::to_string(rc_lib));
		return false;
	}
	for (int k = 0; k < count; k++) {
		if (!same_slots(lib.t[k], lim.t[k])) {
			fail(st, std::string(what) +
			                 ": the limit files other slots than the library, table " +
			                 std::to_string(k));
			return false;
		}
	}
	return true;
}

// One message, parsed again and again.
template <parse_fn parse> void bm_parse_one(benchmark::State &st, int count, const message *m)
{
	if (!parse_agrees(st, *m, count, "setup"))
		return;
	tables tb;
	const uint8_t *buf = m->bytes.data();
	const size_t len = m->bytes.size();
	for (auto _ : st) {
		int rc = parse(tb.t, count, buf, len);
		benchmark::DoNotOptimize(rc);
		benchmark::ClobberMemory();
	}
	st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * len));
	st.SetItemsProcessed(static_cast<int64_t>(st.iterations()) * m->count);
}

// The messages of SET, one per iteration in turn, so that the branch
// predictor cannot learn one message. They are copied back to back into one
// buffer, which the parses then read from front to back.
template <parse_fn parse>
void bm_parse_rotating(benchmark::State &st, int count, const std::vector<message> *set)
{
	const size_t n = set->size();
	std::vector<uint8_t> all;
	std::vector<size_t> starts, lens;
	int elements = 0;
	for (size_t k = 0; k < n; k++) {
		const message &m = (*set)[k];
		if (!parse_agrees(st, m, count, ("message " + std::to_string(k)).c_str()))
			return;
		starts.push_back(all.size());
		lens.push_back(m.bytes.size());
		all.insert(all.end(), m.bytes.begin(), m.bytes.end());
		elements += m.count;
	}

	tables tb;
	const uint8_t *const base = all.data();
	size_t k = 0;
	for (auto _ : st) {
		int rc = parse(tb.t, count, base + starts[k], lens[k]);
		k = k + 1 == n ? 0 : k + 1;
		benchmark::DoNotOptimize(rc);
		benchmark::ClobberMemory();
	}
	// Per iteration: one message of the average size.
	st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * all.size() / n));
	st.SetItemsProcessed(static_cast<int64_t>(st.iterations()) * elements /
	                     static_cast<int64_t>(n));
}

// A run of length 0: all that is left of a parse is emptying the tables.
template <parse_fn parse> void bm_parse_empty(benchmark::State &st, int count)
{
	tables tb;
	tb.dirty();
	static const uint8_t nothing[1] = {0};
	if (parse(tb.t, count, nothing, 0) != 0) {
		fail(st, "an empty run does not parse to 0");
		return;
	}
	for (int k = 0; k < count; k++) {
		for (unsigned tag = 0; tag < 256; tag++) {
			if (tb.t[k].lv[tag].val || tb.t[k].lv[tag].len) {
				fail(st, "an empty run leaves a slot uncleared");
				return;
			}
		}
	}
	for (auto _ : st) {
		int rc = parse(tb.t, count, nothing, 0);
		benchmark::DoNotOptimize(rc);
		benchmark::ClobberMemory();
	}
}

// Clears COUNT tables at an offset of SHIFT bytes from a cache line.
void bm_clear(benchmark::State &st, clear_fn clear, int count, size_t shift)
{
	struct alignas(64) {
		unsigned char bytes[3 * sizeof(tlv_decoded) + 64];
	} area;
	unsigned char *p = area.bytes + shift;
	const size_t n = sizeof(tlv_decoded) * static_cast<size_t>(count);
	std::memset(p, 0xa5, n);
	clear(p, n);
	for (size_t k = 0; k < n; k++) {
		if (p[k]) {
			fail(st, "the clear leaves a byte set");
			return;
		}
	}
	for (auto _ : st) {
		clear(p, n);
		benchmark::ClobberMemory();
	}
	st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * n));
}

// ------------------------------------------------------------------------
// Encoders

// How an encode benchmark calls the encoder; ORDER and COUNT are the tag
// list, which only the ordered encoders read.
using encode_fn = int (*)(msgb *msg, const tlv_decoded *tp, const uint8_t *order, unsigned count);

int lib_encode(msgb *msg, const tlv_decoded *tp, const uint8_t *, unsigned)
{
	return tlv_encode(msg, gsm, tp);
}

int lib_encode_ordered(msgb *msg, const tlv_decoded *tp, const uint8_t *order, unsigned count)
{
	return tlv_encode_ordered(msg, gsm, tp, order, count);
}

int lim_encode(msgb *msg, const tlv_decoded *tp, const uint8_t *, unsigned)
{
	return scan_encode(msg, gsm, tp);
}

int lim_encode_wide(msgb *msg, const tlv_decoded *tp, const uint8_t *, unsigned)
{
	return scan_encode_wide(msg, gsm, tp);
}

int lim_encode_ordered(msgb *msg, const tlv_decoded *tp, const uint8_t *order, unsigned count)
{
	return scan_encode_ordered(msg, gsm, tp, order, count);
}

// The elements of M (each tag once, of the kinds T, TV, FIXED and TLV) in
// ascending order of tags: what tlv_encode must give for the table that M
// parses to. Cut by hand from the bytes, not with the library. Empty when M
// holds another kind or a tag twice.
std::vector<uint8_t> sorted_elements(const message &m)
{
	std::vector<std::vector<uint8_t>> by_tag(256);
	for (size_t at = 0; at < m.bytes.size();) {
		const uint8_t tag = m.bytes[at];
		size_t gross = 0;
		switch (gsm->entry[tag].type) {
		case TLV_TYPE_T:
			gross = 1;
			break;
		case TLV_TYPE_TV:
			gross = 2;
			break;
		case TLV_TYPE_FIXED:
			gross = 1 + size_t{gsm->entry[tag].fixed_len};
			break;
		case TLV_TYPE_TLV:
			gross = 2 + size_t{m.bytes[at + 1]};
			break;
		default:
			return {};
		}
		if (!by_tag[tag].empty() || gross > m.bytes.size() - at)
			return {};
		by_tag[tag].assign(m.bytes.begin() + static_cast<ptrdiff_t>(at),
		                   m.bytes.begin() + static_cast<ptrdiff_t>(at + gross));
		at += gross;
	}
	std::vector<uint8_t> out;
	for (const auto &e : by_tag)
		out.insert(out.end(), e.begin(), e.end());
	return out;
}

// Encodes the table that message M parses to; EXPECT is what both the
// library and the limit must append.
template <encode_fn lib, encode_fn encode>
void bm_encode(benchmark::State &st, const message *m, const std::vector<uint8_t> *order_list,
               const std::vector<uint8_t> *expect)
{
	const uint8_t *order = order_list->data();
	const unsigned count = static_cast<unsigned>(order_list->size());
	tables tb;
	if (expect->empty() ||
	    tlv_parse(tb.t, gsm, m->bytes.data(), m->bytes.size(), 0, 0) != m->count) {
		fail(st, "the input does not parse");
		return;
	}
	msgb *msg = msgb_alloc(1024, "bench");
	if (!msg) {
		fail(st, "no message buffer");
		return;
	}
	for (encode_fn f : {lib, encode}) {
		msgb_reset(msg);
		const int rc = f(msg, tb.t, order, count);
		if (rc != static_cast<int>(expect->size()) || msgb_length(msg) != expect->size() ||
		    std::memcmp(msgb_data(msg), expect->data(), expect->size()) != 0) {
			fail(st, std::string(f == lib ? "the library" : "the limit") +
			                 " encodes other bytes than expected (rc " +
			                 std::to_string(rc) + ")");
			msgb_free(msg);
			return;
		}
	}

	for (auto _ : st) {
		msgb_reset(msg);
		int rc = encode(msg, tb.t, order, count);
		benchmark::DoNotOptimize(rc);
		benchmark::ClobberMemory();
	}
	st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * expect->size()));
	msgb_free(msg);
}

// ------------------------------------------------------------------------
// Shift functions

// One pass over the shift run: per group, the five pieces in their order
// and one probe for an optional element that is absent (a match on another
// tag, which returns 0 and leaves the cursor). Returns the sum of the
// results, or -1 at the first result that is not what the run holds.
long shift_walk(const uint8_t *buf, size_t len)
{
	const uint8_t *data = buf;
	size_t left = len;
	long sum = 0;
	while (left) {
		const uint8_t *v;
		size_t vl;
		uint8_t tag;
		const int a = velk_shift_lv(&data, &left, &v, &vl);
		const int b = velk_match_shift_tv_fixed(&data, &left, 0x01, 2, &v);
		const int probe = velk_match_shift_tlv(&data, &left, 0x0c, &v, &vl);
		const int c = velk_match_shift_tlv(&data, &left, 0x0b, &v, &vl);
		const int d = velk_shift_v_fixed(&data, &left, 4, &v);
		const int e = velk_shift_tlv(&data, &left, &tag, &v, &vl);
		if (a <= 0 || b <= 0 || probe != 0 || c <= 0 || d != 4 || e <= 0)
			return -1;
		sum += a + b + c + d + e + tag;
		benchmark::DoNotOptimize(v);
	}
	return sum;
}

void bm_shift(benchmark::State &st)
{
	const message &m = in().shift;
	if (shift_walk(m.bytes.data(), m.bytes.size()) < 0) {
		fail(st, "the shift functions do not take the run apart as it was laid");
		return;
	}
	for (auto _ : st) {
		long sum = shift_walk(m.bytes.data(), m.bytes.size());
		benchmark::DoNotOptimize(sum);
	}
	st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * m.bytes.size()));
	// Six calls per group of five pieces.
	st.SetItemsProcessed(static_cast<int64_t>(st.iterations()) * m.count / 5 * 6);
}

// ------------------------------------------------------------------------

void add(const std::string &name, auto fn)
{
	benchmark::RegisterBenchmark(name.c_str(), fn);
}

void register_all()
{
	const inputs &x = in();
	struct one {
		const char *name;
		const message *m;
	};
	const one ones[] = {{"i", &x.i}, {"ii", &x.ii}, {"iii", &x.iii}};

	for (const one &o : ones) {
		add(std::string("tlv_parse/") + o.name,
		    [m = o.m](benchmark::State &st) { bm_parse_one<lib_parse>(st, 1, m); });
		add(std::string("limit_walk/") + o.name,
		    [m = o.m](benchmark::State &st) { bm_parse_one<lim_parse>(st, 1, m); });
	}
	add("tlv_parse/iv",
	    [](benchmark::State &st) { bm_parse_rotating<lib_parse>(st, 1, &in().iv); });
	add("limit_walk/iv",
	    [](benchmark::State &st) { bm_parse_rotating<lim_parse>(st, 1, &in().iv); });
	add("tlv_parse/empty", [](benchmark::State &st) { bm_parse_empty<lib_parse>(st, 1); });

	for (const one &o : {ones[1], ones[2]}) {
		add(std::string("tlv_parse2x3/") + o.name,
		    [m = o.m](benchmark::State &st) { bm_parse_one<lib_parse2>(st, 3, m); });
		add(std::string("limit_walk2x3/") + o.name,
		    [m = o.m](benchmark::State &st) { bm_parse_one<lim_parse2>(st, 3, m); });
	}
	add("tlv_parse2x3/empty", [](benchmark::State &st) { bm_parse_empty<lib_parse2>(st, 3); });

	// The clears: the fastest stores the machine has, and the fallbacks.
	struct clear {
		const char *name;
		clear_fn fn;
	};
	std::vector<clear> clears;
	if (have_avx2())
		clears.push_back({"avx2", clear_avx2});
	if (clear_sse2)
		clears.push_back({"sse2", clear_sse2});
	clears.push_back({"memset", clear_memset});
	for (const clear &c : clears) {
		for (int count : {1, 3}) {
			add("limit_clear" + std::to_string(count) + "/" + c.name,
			    [fn = c.fn, count](benchmark::State &st) {
				    bm_clear(st, fn, count, 0);
			    });
		}
	}
	if (have_avx2()) {
		// Where a caller's table starts 16 bytes into a cache line.
		add("limit_clear1/avx2_at16",
		    [](benchmark::State &st) { bm_clear(st, clear_avx2, 1, 16); });
	}

	// Encoders, on (i) and (ii): what tlv_encode gives (ascending tags) and
	// what tlv_encode_ordered gives for the tag lists.
	struct enc {
		const char *name;
		const message *m;
		const std::vector<uint8_t> *order;
		const std::vector<uint8_t> *sorted;
		const std::vector<uint8_t> *ordered;
	};
	static const std::vector<uint8_t> i_sorted = sorted_elements(x.i);
	static const std::vector<uint8_t> ii_sorted = sorted_elements(x.ii);
	static const std::vector<uint8_t> i_reordered = {
		0x2c, 0x04, 0x40, 0x42, 0x17, 0x14, 0x06, 0x2b, 0x12, 0x2b, 0x0b, 0x40, 0x2b,
		0xb7, 0x05, 0xd0, 0x63, 0x82, 0x95, 0x03, 0x05, 0x40, 0x07, 0x08, 0x43, 0x90};
	const enc encs[] = {
		{"i", &x.i, &x.i_order, &i_sorted, &i_reordered},
		{"ii", &x.ii, &x.ii_order, &ii_sorted, &x.ii.bytes},
	};
	for (const enc &e : encs) {
		const std::string n = e.name;
		add("tlv_encode/" + n, [e](benchmark::State &st) {
			bm_encode<lib_encode, lib_encode>(st, e.m, e.order, e.sorted);
		});
		add("limit_encode/" + n, [e](benchmark::State &st) {
			bm_encode<lib_encode, lim_encode>(st, e.m, e.order, e.sorted);
		});
		add("limit_encode_wide/" + n, [e](benchmark::State &st) {
			bm_encode<lib_encode, lim_encode_wide>(st, e.m, e.order, e.sorted);
		});
		add("tlv_encode_ordered/" + n, [e](benchmark::State &st) {
			bm_encode<lib_encode_ordered, lib_encode_ordered>(st, e.m, e.order,
			                                                  e.ordered);
		});
		add("limit_encode_ordered/" + n, [e](benchmark::State &st) {
			bm_encode<lib_encode_ordered, lim_encode_ordered>(st, e.m, e.order,
			                                                  e.ordered);
		});
	}

	add("shift/mixed_run", bm_shift);

	// How the cost grows with the run: flat ns per byte once the clear is
	// paid for. At every length the parses go through 64 KiB of distinct
	// runs in turn (65536 / length of them), so that short runs are no
	// easier to predict than long ones and all lengths read the same memory.
	static std::deque<std::vector<message>> runs;
	for (size_t len = 16; len <= 65536; len *= 4) {
		runs.push_back(mixed_runs(len, 65536 / len));
		const std::vector<message> *set = &runs.back();
		add("tlv_parse_run/" + std::to_string(len),
		    [set](benchmark::State &st) { bm_parse_rotating<lib_parse>(st, 1, set); });
		add("limit_walk_run/" + std::to_string(len),
		    [set](benchmark::State &st) { bm_parse_rotating<lim_parse>(st, 1, set); });
	}
}

const char *compiler()
{
#if defined(__clang__)
	return "clang " __clang_version__;
#elif defined(__GNUC__)
	return "g++ " __VERSION__;
#else
	return "unknown";
#endif
}

} // namespace

int main(int argc, char **argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	register_all();
	benchmark::AddCustomContext("velk_compiler", compiler());
	benchmark::AddCustomContext("velk_build_type", VELK_BENCH_BUILD);
	benchmark::AddCustomContext("velk_avx2", have_avx2() ? "yes" : "no");
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return setup_failed ? 1 : 0;
}
