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
#include <memory>
#include <string>
#include <vector>

#include "bench/floors.h"
#include "bench/inputs.h"
#include "codec/msg.h"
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
	message ii = assignment_request();
	message iii = repeated_tag();
	set iv = varied_messages(64);
	std::vector<bssmap_message> bssmap = bssmap_messages();
	set bssmap_runs = runs_of(bssmap);
	message shift = shift_run(64);

	static set runs_of(const std::vector<bssmap_message> &ms)
	{
		set out;
		for (const bssmap_message &m : ms)
			out.push_back(m.run);
		return out;
	}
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

// The cursor over whole runs: it must yield each element where the set
// has it, with its tag and value.
int cursor_walk(const uint8_t *buf, size_t len)
{
	tlv_cursor cur;
	tlv_element el;
	tlv_cursor_init(&cur, gsm, buf, len, 0, 0);
	int n = 0, rc;
	while ((rc = tlv_next(&cur, &el)) == 1)
		n++;
	return rc < 0 ? rc : n;
}

void bm_cursor(benchmark::State &st, const set *s)
{
	for (size_t k = 0; k < s->size(); k++) {
		const message &m = (*s)[k];
		tlv_cursor cur;
		tlv_element el;
		tlv_cursor_init(&cur, gsm, m.bytes.data(), m.bytes.size(), 0, 0);
		bool same = cursor_walk(m.bytes.data(), m.bytes.size()) == m.count;
		for (const element &e : elements_of(m)) {
			// A T element's value is its tag byte.
			const size_t val =
				gsm->entry[e.tag].type == TLV_TYPE_T ? e.at : e.at + e.hdr;
			same = same && tlv_next(&cur, &el) == 1 && el.tag == e.tag &&
			       el.offset == e.at && el.len == e.len &&
			       el.val == m.bytes.data() + val;
		}
		if (!same) {
			fail(st, "the cursor reads other elements than the set holds" +
			                 at_message(k, s->size()));
			return;
		}
	}
	timed(st, *s, cursor_walk);
}

// Parse and check of whole BSSMAP messages in one call: each must parse to
// its count and check as valid, by the full check too.
void bm_msg_parse_check(benchmark::State &st, const std::vector<bssmap_message> *ms)
{
	static tlv_msg m;
	set whole;
	for (size_t k = 0; k < ms->size(); k++) {
		const bssmap_message &b = (*ms)[k];
		tlv_msg_report rep{}, full;
		const int rc = gsm0808_msg_parse_check(&m, b.whole.data(), b.whole.size(), &rep);
		if (rc != b.run.count || rep.result != TLV_MSG_VALID ||
		    tlv_msg_check(&m, &full) != TLV_MSG_VALID) {
			fail(st, "message type " + std::to_string(b.type) + " parses to " +
			                 std::to_string(rc) + " or does not check as valid");
			return;
		}
		whole.push_back(message{b.whole, b.run.count});
	}
	timed(st, whole, [](const uint8_t *buf, size_t len) {
		tlv_msg_report rep;
		const int rc = gsm0808_msg_parse_check(&m, buf, len, &rep);
		return rc < 0 ? rc : rep.result;
	});
}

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

// One table to encode and what each encoder must append for it. Built from
// a message: its table is what tlv_parse files for it, and the bytes an
// encoder must give are cut from the message by hand, not with the library.
struct encode_case {
	std::vector<uint8_t> bytes;    // the element run the table points into
	alignas(64) tlv_decoded table; // the parsed table
	std::vector<uint8_t> order;    // the tags in wire order, each once
	std::vector<uint8_t> sorted;   // first occurrences by ascending tag
	std::vector<uint8_t> ordered;  // first occurrences in wire order
	std::vector<uint8_t> whole;    // a BSSMAP message: type octet and run
	tlv_msg msg;                   // and what gsm0808_msg_parse gives
};

// The case of message M (and, for a BSSMAP message, of WHOLE); null when M
// does not parse to its own count.
std::unique_ptr<encode_case> make_case(const message &m, const std::vector<uint8_t> *whole)
{
	auto c = std::make_unique<encode_case>();
	c->bytes = m.bytes;
	if (tlv_parse(&c->table, gsm, c->bytes.data(), c->bytes.size(), 0, 0) != m.count)
		return nullptr;
	std::vector<std::vector<uint8_t>> by_tag(256);
	for (const element &e : elements_of(m)) {
		if (!by_tag[e.tag].empty())
			continue; // a later occurrence: not in the table
		const auto from = m.bytes.begin() + static_cast<ptrdiff_t>(e.at);
		by_tag[e.tag].assign(from, from + static_cast<ptrdiff_t>(e.hdr + e.len));
		c->order.push_back(e.tag);
		c->ordered.insert(c->ordered.end(), by_tag[e.tag].begin(), by_tag[e.tag].end());
	}
	for (const auto &e : by_tag)
		c->sorted.insert(c->sorted.end(), e.begin(), e.end());
	if (whole) {
		c->whole = *whole;
		if (gsm0808_msg_parse(&c->msg, c->whole.data(), c->whole.size()) != m.count)
			return nullptr;
	}
	return c;
}

using cases = std::vector<std::unique_ptr<encode_case>>;

// What an encode benchmark times.
enum class encoder { sorted, ordered, message, floor_scan, floor_copy, floor_message };

// One encode of case C by WHICH into MSG.
inline int encode_one(encoder which, msgb *msg, const encode_case &c)
{
	switch (which) {
	case encoder::sorted:
		return tlv_encode(msg, gsm, &c.table);
	case encoder::ordered:
		return tlv_encode_ordered(msg, gsm, &c.table, c.order.data(),
		                          static_cast<unsigned>(c.order.size()));
	case encoder::message:
		return gsm0808_msg_encode(msg, &c.msg);
	case encoder::floor_scan:
		return encode_floor(msg, &c.table, c.sorted.data(), c.sorted.size());
	case encoder::floor_copy:
		return copy_floor(msg, c.ordered.data(), c.ordered.size());
	case encoder::floor_message:
		return encode_floor(msg, &c.msg.ies, c.whole.data(), c.whole.size());
	}
	return -1;
}

const std::vector<uint8_t> &expected(encoder which, const encode_case &c)
{
	switch (which) {
	case encoder::sorted:
	case encoder::floor_scan:
		return c.sorted;
	case encoder::message:
	case encoder::floor_message:
		return c.whole;
	default:
		return c.ordered;
	}
}

// Encodes the cases of CS in turn with WHICH; each must append exactly its
// expected bytes, and the scan floor must find every present slot.
template <encoder which> void bm_encode(benchmark::State &st, const cases *cs)
{
	msgb *msg = msgb_alloc(4096, "bench");
	if (!msg) {
		fail(st, "no message buffer");
		return;
	}
	size_t bytes = 0;
	for (size_t k = 0; k < cs->size(); k++) {
		const encode_case &c = *(*cs)[k];
		const std::vector<uint8_t> &want = expected(which, c);
		const tlv_decoded *tp = which == encoder::message || which == encoder::floor_message
		                                ? &c.msg.ies
		                                : &c.table;
		int present = 0;
		for (const tlv_p_entry &s : tp->lv)
			present += s.val != nullptr;
		msgb_reset(msg);
		const int rc = encode_one(which, msg, c);
		if (rc != static_cast<int>(want.size()) || msgb_length(msg) != want.size() ||
		    (!want.empty() && std::memcmp(msgb_data(msg), want.data(), want.size()) != 0) ||
		    scan_floor(tp) != present) {
			fail(st, "the encoder appends other bytes than expected (rc " +
			                 std::to_string(rc) + "), or the scan floor misses slots" +
			                 at_message(k, cs->size()));
			msgb_free(msg);
			return;
		}
		bytes += want.size();
	}
	const size_t n = cs->size();
	size_t k = 0;
	for (auto _ : st) {
		msgb_reset(msg);
		int rc = encode_one(which, msg, *(*cs)[k]);
		k = k + 1 == n ? 0 : k + 1;
		benchmark::DoNotOptimize(rc);
		benchmark::ClobberMemory();
	}
	st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * bytes / n));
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
	add("tlv_cursor/" + name, [s](benchmark::State &st) { bm_cursor(st, s); });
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
	add_parse_set("bssmap", &x.bssmap_runs, true);
	add_parse_set("empty", &empty, true);
	add("msg_parse_check/bssmap",
	    [](benchmark::State &st) { bm_msg_parse_check(st, &in().bssmap); });

	// The clears: plain loops of the widest stores the machine has, and
	// memset.
	struct clear {
		const char *name;
		clear_fn fn;
	};
	std::vector<clear> clears;
	if (have_avx512())
		clears.push_back({"avx512", clear_avx512});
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

	// Encoders on the tables the sets parse to: tlv_encode, the ordered
	// encoder given the tags in wire order, and for BSSMAP messages the
	// message encoder, each beside its floor.
	auto cases_of = [](const set &s, const std::vector<bssmap_message> *bm) {
		// Kept for the life of the program, reachable from here.
		static std::deque<cases> kept;
		cases *cs = &kept.emplace_back();
		for (size_t k = 0; k < s.size(); k++) {
			cs->push_back(make_case(s[k], bm ? &(*bm)[k].whole : nullptr));
			if (!cs->back())
				__builtin_trap(); // the sets are built to parse
		}
		return static_cast<const cases *>(cs);
	};
	const struct {
		const char *name;
		const cases *cs;
		bool bssmap;
	} encs[] = {
		{"i", cases_of(i, nullptr), false},
		{"ii", cases_of(ii, nullptr), false},
		{"bssmap", cases_of(x.bssmap_runs, &x.bssmap), true},
	};
	for (const auto &e : encs) {
		const std::string n = e.name;
		const cases *cs = e.cs;
		add("tlv_encode/" + n,
		    [cs](benchmark::State &st) { bm_encode<encoder::sorted>(st, cs); });
		add("floor_encode/" + n,
		    [cs](benchmark::State &st) { bm_encode<encoder::floor_scan>(st, cs); });
		add("tlv_encode_ordered/" + n,
		    [cs](benchmark::State &st) { bm_encode<encoder::ordered>(st, cs); });
		add("floor_copy/" + n,
		    [cs](benchmark::State &st) { bm_encode<encoder::floor_copy>(st, cs); });
		if (e.bssmap) {
			add("msg_encode/" + n,
			    [cs](benchmark::State &st) { bm_encode<encoder::message>(st, cs); });
			add("floor_msg_encode/" + n, [cs](benchmark::State &st) {
				bm_encode<encoder::floor_message>(st, cs);
			});
		}
	}

	add("shift/mixed_run", bm_shift);

	// How the cost grows with the run. At every length the parses go
	// through 64 KiB of distinct runs in turn, cut from the same stream of
	// elements, so that short runs are no easier to predict than long ones,
	// all lengths read the same memory and hold the same mix of elements.
	static std::deque<set> runs;
	for (size_t len = 16; len <= 65536; len *= 4) {
		runs.push_back(mixed_runs(len, 65536));
		const set *s = &runs.back();
		const std::string n = std::to_string(len);
		add("tlv_parse_run/" + n, [s](benchmark::State &st) { bm_parse(st, s, 1); });
		add("floor_walk_run/" + n, [s](benchmark::State &st) { bm_walk(st, s); });
		add("tlv_cursor_run/" + n, [s](benchmark::State &st) { bm_cursor(st, s); });
#if VELK_BENCH_MNL
		add("peer_mnl_run/" + n, [s](benchmark::State &st) { bm_peer(st, s); });
#endif
	}
}

// The CPU's model name, as /proc/cpuinfo gives it ("unknown" elsewhere), so
// that kept results say what they were measured on.
std::string cpu_model()
{
	std::FILE *f = std::fopen("/proc/cpuinfo", "r");
	if (!f)
		return "unknown";
	char line[512];
	std::string out = "unknown";
	while (std::fgets(line, sizeof(line), f)) {
		if (std::strncmp(line, "model name", 10) != 0)
			continue;
		const char *v = std::strchr(line, ':');
		if (v) {
			out = v + 1;
			while (!out.empty() && (out.front() == ' ' || out.front() == '\t'))
				out.erase(out.begin());
			while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
				out.pop_back();
		}
		break;
	}
	std::fclose(f);
	return out;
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
	benchmark::AddCustomContext("velk_avx512", have_avx512() ? "yes" : "no");
	benchmark::AddCustomContext("velk_cpu", cpu_model());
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
