// SPDX-License-Identifier: Apache-2.0
// Benchmarks of libvelkgsm beside the floors of the same jobs
// (bench/floors.h) and, where libmnl is found, its netlink attribute parser
// on the same elements (bench/peer_mnl.h). Every figure is read as a ratio
// measured in one run; the goals are listed in bench/ratios.py.
//
// Names: tlv_parse/<set>, tlv_parse2x3/<set>, tlv_encode/<set>,
// tlv_encode_ordered/<set> are the library; floor_<what>/<set> the floors;
// peer_mnl/<set> the peer. Sets: i (26-byte sequence), ii (ASSIGNMENT
// REQUEST), iii (one tag 256 times), iv (64 varied messages in turn), empty
// (a run of length 0).
//
// Every benchmark first checks its input: the library must return the
// element count the input was built with, a floor or the peer must agree
// with it (the same count, the same values, the same bytes), so that no
// figure comes from a shortcut. A failed check skips the benchmark with an
// error and makes the program exit with status 1.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "bench/floors.h"
#include "bench/inputs.h"
#include "codec/tlv.h"
#include "core/msgb.h"
#include "gsm/gsm0808.h"
#if VELK_BENCH_MNL
#include "bench/peer_mnl.h"
#endif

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

using set = std::vector<message>;

// The inputs, built once.
struct inputs {
	message i = gsm_sequence();
	std::vector<uint8_t> i_order = gsm_sequence_order();
	message ii = assignment_request();
	std::vector<uint8_t> ii_order = assignment_request_order();
	message iii = repeated_tag();
	set iv = varied_messages(64);
	message shift = shift_run(64);
};

const inputs &in()
{
	static const inputs all;
	return all;
}

// The GSM 08.08 table, looked up once so that no timed loop calls for it.
const tlv_def *const gsm = gsm0808_att_tlvdef();

std::string at_message(size_t k, size_t n)
{
	return n == 1 ? std::string() : " (message " + std::to_string(k) + ")";
}

// The messages of a set back to back in one buffer, which a benchmark reads
// one message per iteration, front to back, so that the branch predictor
// cannot learn one message.
struct rotation {
	std::vector<uint8_t> all;
	std::vector<size_t> starts, lens;
	int elements = 0;

	explicit rotation(const set &s)
	{
		for (const message &m : s) {
			starts.push_back(all.size());
			lens.push_back(m.bytes.size());
			all.insert(all.end(), m.bytes.begin(), m.bytes.end());
			elements += m.count;
		}
		all.push_back(0); // so that data() is not null for an empty set
	}
};

// Times OP(buf, len) over the messages of S in turn. Per iteration the
// bytes and elements of one message of the average size are counted.
template <typename Op> void timed(benchmark::State &st, const set &s, Op op)
{
	const rotation r(s);
	const size_t n = s.size();
	const uint8_t *const base = r.all.data();
	size_t k = 0;
	for (auto _ : st) {
		int rc = op(base + r.starts[k], r.lens[k]);
		k = k + 1 == n ? 0 : k + 1;
		benchmark::DoNotOptimize(rc);
		benchmark::ClobberMemory();
	}
	st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * (r.all.size() - 1) / n));
	st.SetItemsProcessed(static_cast<int64_t>(st.iterations()) * r.elements /
	                     static_cast<int64_t>(n));
}

// ------------------------------------------------------------------------
// Parsers, the walk floor and the peer

// tlv_parse must count each message's elements; tlv_parse2 into three
// tables must count the same and file the same first table.
bool parse_sound(benchmark::State &st, const set &s)
{
	for (size_t k = 0; k < s.size(); k++) {
		const message &m = s[k];
		tables one, three;
		one.dirty();
		three.dirty();
		const uint8_t *buf = m.bytes.empty() ? nullptr : m.bytes.data();
		const int rc = tlv_parse(one.t, gsm, buf, m.bytes.size(), 0, 0);
		const int rc3 = tlv_parse2(three.t, 3, gsm, buf, m.bytes.size(), 0, 0);
		if (rc != m.count || rc3 != m.count || !same_slots(one.t[0], three.t[0])) {
			fail(st, "tlv_parse gives " + std::to_string(rc) + ", tlv_parse2 " +
			                 std::to_string(rc3) + ", the input holds " +
			                 std::to_string(m.count) + " elements" +
			                 at_message(k, s.size()));
			return false;
		}
	}
	return true;
}

void bm_parse(benchmark::State &st, const set *s, int count)
{
	if (!parse_sound(st, *s))
		return;
	tables tb;
	if (count == 1) {
		timed(st, *s, [&tb](const uint8_t *buf, size_t len) {
			return tlv_parse(tb.t, gsm, buf, len, 0, 0);
		});
	} else {
		timed(st, *s, [&tb, count](const uint8_t *buf, size_t len) {
			return tlv_parse2(tb.t, count, gsm, buf, len, 0, 0);
		});
	}
}

void bm_walk(benchmark::State &st, const set *s)
{
	for (size_t k = 0; k < s->size(); k++) {
		const message &m = (*s)[k];
		const int rc = walk_floor(gsm, m.bytes.data(), m.bytes.size());
		if (rc != m.count) {
			fail(st, "the walk floor counts " + std::to_string(rc) +
			                 " elements, the input holds " + std::to_string(m.count) +
			                 at_message(k, s->size()));
			return;
		}
	}
	timed(st, *s, [](const uint8_t *buf, size_t len) { return walk_floor(gsm, buf, len); });
}

#if VELK_BENCH_MNL
// The peer on the set laid as netlink attributes: it must count the same
// elements and hand back, for every tag, the value tlv_parse files.
void bm_peer(benchmark::State &st, const set *s)
{
	set nl;
	for (size_t k = 0; k < s->size(); k++) {
		const message &m = (*s)[k];
		nl.push_back(as_netlink(m));
		tables tb;
		mnl_table t;
		tlv_parse(tb.t, gsm, m.bytes.data(), m.bytes.size(), 0, 0);
		const message &a = nl.back();
		const int rc = peer_mnl_parse(&t, a.bytes.data(), a.bytes.size());
		bool same = rc == m.count;
		for (unsigned tag = 0; same && tag < 256; tag++) {
			size_t len = 0;
			const uint8_t *v = peer_mnl_value(&t, static_cast<uint8_t>(tag), &len);
			const tlv_p_entry &e = tb.t[0].lv[tag];
			same = !v == !e.val &&
			       (!v || (len == e.len && std::memcmp(v, e.val, len) == 0));
		}
		if (!same) {
			fail(st, "the peer reads other elements than tlv_parse" +
			                 at_message(k, s->size()));
			return;
		}
	}
	mnl_table t;
	timed(st, nl,
	      [&t](const uint8_t *buf, size_t len) { return peer_mnl_parse(&t, buf, len); });
}
#endif

// Clears COUNT tables at a cache line.
void bm_clear(benchmark::State &st, clear_fn clear, int count)
{
	tables tb;
	unsigned char *p = reinterpret_cast<unsigned char *>(tb.t);
	const size_t n = sizeof(tlv_decoded) * static_cast<size_t>(count);
	tb.dirty();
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
// Encoders and their floors

// The elements of M (each tag once) in ascending order of tags: what
// tlv_encode must give for the table that M parses to. Empty when M holds a
// tag twice.
std::vector<uint8_t> sorted_elements(const message &m)
{
	std::vector<std::vector<uint8_t>> by_tag(256);
	for (const element &e : elements_of(m)) {
		if (!by_tag[e.tag].empty())
			return {};
		const auto from = m.bytes.begin() + static_cast<ptrdiff_t>(e.at);
		by_tag[e.tag].assign(from, from + static_cast<ptrdiff_t>(e.hdr + e.len));
	}
	std::vector<uint8_t> out;
	for (const auto &e : by_tag)
		out.insert(out.end(), e.begin(), e.end());
	return out;
}

// What an encode benchmark times: ENCODE(msg, table) appends to MSG.
enum class encoder { sorted, ordered, floor_scan, floor_copy };

// Encodes the table that message M parses to with WHICH; EXPECT is what it
// must append. ORDER is the tag list of the ordered encoder.
void bm_encode(benchmark::State &st, encoder which, const message *m,
               const std::vector<uint8_t> *order_list, const std::vector<uint8_t> *expect)
{
	const uint8_t *order = order_list->data();
	const unsigned count = static_cast<unsigned>(order_list->size());
	const uint8_t *bytes = expect->data();
	const size_t n = expect->size();
	tables tb;
	if (expect->empty() ||
	    tlv_parse(tb.t, gsm, m->bytes.data(), m->bytes.size(), 0, 0) != m->count) {
		fail(st, "the input does not parse");
		return;
	}
	const tlv_decoded *tp = tb.t;
	msgb *msg = msgb_alloc(1024, "bench");
	if (!msg) {
		fail(st, "no message buffer");
		return;
	}
	auto encode = [=]() {
		switch (which) {
		case encoder::sorted:
			return tlv_encode(msg, gsm, tp);
		case encoder::ordered:
			return tlv_encode_ordered(msg, gsm, tp, order, count);
		case encoder::floor_scan:
			return encode_floor(msg, tp, bytes, n);
		case encoder::floor_copy:
			return copy_floor(msg, bytes, n);
		}
		return -1;
	};
	int present = 0;
	for (const tlv_p_entry &s : tp->lv)
		present += s.val != nullptr;
	msgb_reset(msg);
	const int rc = encode();
	if (rc != static_cast<int>(n) || msgb_length(msg) != n ||
	    std::memcmp(msgb_data(msg), bytes, n) != 0 || scan_floor(tp) != present) {
		fail(st, "the encoder appends other bytes than expected (rc " + std::to_string(rc) +
		                 "), or the scan floor misses slots");
		msgb_free(msg);
		return;
	}

	// Each case is its own loop, so that the timed loop calls the encoder
	// directly.
	auto loop = [&](auto f) {
		for (auto _ : st) {
			msgb_reset(msg);
			int r = f();
			benchmark::DoNotOptimize(r);
			benchmark::ClobberMemory();
		}
	};
	switch (which) {
	case encoder::sorted:
		loop([=] { return tlv_encode(msg, gsm, tp); });
		break;
	case encoder::ordered:
		loop([=] { return tlv_encode_ordered(msg, gsm, tp, order, count); });
		break;
	case encoder::floor_scan:
		loop([=] { return encode_floor(msg, tp, bytes, n); });
		break;
	case encoder::floor_copy:
		loop([=] { return copy_floor(msg, bytes, n); });
		break;
	}
	st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * n));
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

// The parse benchmarks of one set: the library, the walk floor, the peer.
void add_parse_set(const std::string &name, const set *s, bool parse2)
{
	add("tlv_parse/" + name, [s](benchmark::State &st) { bm_parse(st, s, 1); });
	if (parse2)
		add("tlv_parse2x3/" + name, [s](benchmark::State &st) { bm_parse(st, s, 3); });
	add("floor_walk/" + name, [s](benchmark::State &st) { bm_walk(st, s); });
#if VELK_BENCH_MNL
	add("peer_mnl/" + name, [s](benchmark::State &st) { bm_peer(st, s); });
#endif
}

void register_all()
{
	const inputs &x = in();
	static const set i{x.i}, ii{x.ii}, iii{x.iii}, empty{message{}};
	add_parse_set("i", &i, true);
	add_parse_set("ii", &ii, true);
	add_parse_set("iii", &iii, true);
	add_parse_set("iv", &x.iv, true);
	add_parse_set("empty", &empty, true);

	// The clears: plain loops of the widest stores the machine has, and
	// memset.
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
			add("floor_clear" + std::to_string(count) + "/" + c.name,
			    [fn = c.fn, count](benchmark::State &st) { bm_clear(st, fn, count); });
		}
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
			bm_encode(st, encoder::sorted, e.m, e.order, e.sorted);
		});
		add("floor_encode/" + n, [e](benchmark::State &st) {
			bm_encode(st, encoder::floor_scan, e.m, e.order, e.sorted);
		});
		add("tlv_encode_ordered/" + n, [e](benchmark::State &st) {
			bm_encode(st, encoder::ordered, e.m, e.order, e.ordered);
		});
		add("floor_copy/" + n, [e](benchmark::State &st) {
			bm_encode(st, encoder::floor_copy, e.m, e.order, e.ordered);
		});
	}

	add("shift/mixed_run", bm_shift);

	// How the cost grows with the run. At every length the parses go
	// through 64 KiB of distinct runs in turn (65536 / length of them), so
	// that short runs are no easier to predict than long ones and all
	// lengths read the same memory.
	static std::deque<set> runs;
	for (size_t len = 16; len <= 65536; len *= 4) {
		runs.push_back(mixed_runs(len, 65536 / len));
		const set *s = &runs.back();
		const std::string n = std::to_string(len);
		add("tlv_parse_run/" + n, [s](benchmark::State &st) { bm_parse(st, s, 1); });
		add("floor_walk_run/" + n, [s](benchmark::State &st) { bm_walk(st, s); });
#if VELK_BENCH_MNL
		add("peer_mnl_run/" + n, [s](benchmark::State &st) { bm_peer(st, s); });
#endif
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
#if VELK_BENCH_MNL
	benchmark::AddCustomContext("velk_peer", "libmnl");
#else
	benchmark::AddCustomContext("velk_peer", "none (built without libmnl)");
	std::fprintf(stderr, "velk_bench: built without libmnl: no peer figures\n");
#endif
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return setup_failed ? 1 : 0;
}
