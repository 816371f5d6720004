// SPDX-License-Identifier: Apache-2.0
// velk-decode over a file of 100,000 messages: the work of
// `velk-decode -f FILE` (and of --json), from the file's bytes to the output
// text, without the terminal. The output goes to a sink that only counts it.
//
// Names: decode_file/listing, decode_file/json (the two outputs),
// decode_file/no_output (lines read, hex parsed, messages decoded and
// checked, nothing formatted: what the formatters cost is the difference).
// One iteration is the whole file; the CPU time of one iteration is the
// figure.
//
// The file mixes realistic BSSMAP messages in the shapes a trace holds:
// ASSIGNMENT REQUEST, HANDOVER REQUEST, CLEAR COMMAND, PAGING, and one that
// is cut short, a line in every eight a comment or blank.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "tools/decode/hex.h"
#include "tools/decode/session.h"

namespace {

using namespace velk_decode;

constexpr int messages = 100000;

const char *const samples[] = {
	"01 0b 03 01 08 01 01 00 21 0a 09 03 01 23 45 67 89 ab cd ef 7c 06 c0 a8 64 0a 0f a0 7d 05 "
	"80 82 83 57 ff 7f 00 00 00 01",
	"0x10 0x0b 0x03 0x01 0x08 0x01 0x0a 0x01 0x01 0x12 0x03 0x33 0x19 0xa2 0x05 0x08 0x00 0x62 "
	"0xf2 0x20 0x00 0x01 0x00 0x0a 0x05 0x05 0x01 0x00 0x01 0x00 0x0b 0x40 0x01",
	"20:04:01:09",
	"52 08 08 29 26 10 21 43 65 87 09 09 04 de ad be ef 1a 03 05 00 01 24 00",
	"01 0b 03 01 08 01 01 00 21 0a 09 03 01 23 45 67",
};

// The input file, written once, removed at exit.
const std::string &input_file()
{
	static const std::string path = [] {
		char name[] = "/tmp/velk-bench-decode.XXXXXX";
		const int fd = mkstemp(name);
		if (fd < 0)
			std::abort();
		std::FILE *f = fdopen(fd, "w");
		int written = 0;
		for (int line = 0; written < messages; line++) {
			if (line % 8 == 7) {
				std::fputs(line % 16 == 7 ? "# a comment\n" : "\n", f);
				continue;
			}
			std::fprintf(f, "%s\n", samples[written % 5]);
			written++;
		}
		std::fclose(f);
		std::string p = name;
		static const std::string kept = p;
		std::atexit([] { std::remove(kept.c_str()); });
		return p;
	}();
	return path;
}

// One pass over the file as the tool makes it; returns the output size.
size_t run(const options &opt, uint64_t *decoded)
{
	std::FILE *f = std::fopen(input_file().c_str(), "rb");
	if (!f)
		std::abort();
	session s(opt);
	size_t bytes = 0;
	s.set_sink([&](std::string_view out, std::string_view err) {
		bytes += out.size() + err.size();
	});
	line_reader reader(
		[f](char *buf, size_t cap) -> long {
			return static_cast<long>(std::fread(buf, 1, cap, f));
		},
		max_line_chars);
	s.lines(reader, "bench");
	s.flush();
	std::fclose(f);
	*decoded = s.messages();
	return bytes;
}

void decode_file(benchmark::State &st, bool json)
{
	options opt;
	opt.json = json;
	uint64_t n = 0;
	size_t bytes = 0;
	for (auto _ : st)
		benchmark::DoNotOptimize(bytes = run(opt, &n));
	if (n != messages) {
		st.SkipWithError("the file did not give 100,000 messages");
		return;
	}
	st.SetItemsProcessed(st.iterations() * messages);
	st.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
}

// The same pass without the formatters: lines read, hex parsed, messages
// decoded and checked.
void decode_only(benchmark::State &st)
{
	std::vector<uint8_t> bytes;
	decoded d;
	auto m = std::make_unique<tlv_msg>();
	uint64_t n = 0;
	for (auto _ : st) {
		std::FILE *f = std::fopen(input_file().c_str(), "rb");
		if (!f)
			std::abort();
		line_reader reader(
			[f](char *buf, size_t cap) -> long {
				return static_cast<long>(std::fread(buf, 1, cap, f));
			},
			max_line_chars);
		std::string_view line;
		n = 0;
		while (reader.next(line) == line_status::line) {
			if (parse_hex(line, bytes).status != hex_status::ok)
				continue;
			decode(protocols()[0], input_form::message, bytes.data(), bytes.size(), d,
			       *m);
			benchmark::DoNotOptimize(d.ok());
			n++;
		}
		std::fclose(f);
	}
	if (n != messages) {
		st.SkipWithError("the file did not give 100,000 messages");
		return;
	}
	st.SetItemsProcessed(st.iterations() * messages);
}

} // namespace

BENCHMARK_CAPTURE(decode_file, listing, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode_file, json, true)->Unit(benchmark::kMillisecond);
BENCHMARK(decode_only)->Name("decode_file/no_output")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
