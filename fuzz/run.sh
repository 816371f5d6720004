#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# fuzz/run.sh DIR SECONDS - build the libFuzzer targets with clang in DIR and
# run each for SECONDS seconds; exits non-zero when any target finds a crash,
# a sanitizer report, a time-out or a memory blow-up.
#
# The libraries are built into the targets with the same sanitizers and the
# fuzzer's coverage instrumentation. Each target works on a copy of its seed
# corpus (in DIR, so the tree is left as it is) plus the reproducers in
# fuzz/regressions/<target>. A finding is written to DIR/fuzz-findings/;
# copy it into fuzz/regressions/<target>/ to keep it as a test.
#
# Environment: FUZZ_TARGETS (default "parse roundtrip shift cursor msg values decode
# frame encode"), FUZZ_JOBS
# (targets run side by side, default 1), FUZZ_SANITIZE (default
# "address,undefined,implicit-integer-truncation"; "memory" builds with
# MemorySanitizer instead, which sees a read of uninitialised bytes; use its
# own DIR).
set -euo pipefail

if [ $# -ne 2 ]; then
	echo "usage: $0 DIR SECONDS" >&2
	exit 2
fi
dir=$1
secs=$2
src=$(cd "$(dirname "$0")/.." && pwd)
targets=${FUZZ_TARGETS:-parse roundtrip shift cursor msg values decode frame encode}
jobs=${FUZZ_JOBS:-1}

sanitize=${FUZZ_SANITIZE:-address,undefined,implicit-integer-truncation}

flags="-fsanitize=fuzzer-no-link,$sanitize -fno-sanitize-recover=all -fno-omit-frame-pointer"
if [ "$sanitize" = memory ]; then
	flags="$flags -fsanitize-memory-track-origins"
fi
CC=clang CXX=clang++ cmake -S "$src" -B "$dir" -G Ninja \
	-DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DBUILD_SHARED_LIBS=OFF \
	-DVELK_BUILD_TESTS=OFF \
	-DVELK_FUZZ=ON \
	-DVELK_FUZZ_SANITIZE="$sanitize" \
	-DCMAKE_C_FLAGS="$flags" \
	-DCMAKE_CXX_FLAGS="$flags" >/dev/null
# A target whose dependencies the build lacks (decode, encode: nlohmann-json
# and CLI11) is left out with a note.
known=$(cmake --build "$dir" --target help)
build=()
kept=""
for t in $targets; do
	if ! grep -q "fuzz_$t\b" <<<"$known"; then
		echo "fuzz_$t is not part of this build; skipped"
		continue
	fi
	build+=("fuzz_$t")
	kept="$kept $t"
done
targets=$kept
cmake --build "$dir" --target "${build[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

dir=$(cd "$dir" && pwd)
findings="$dir/fuzz-findings"
mkdir -p "$findings"

run_one() {
	local t=$1
	local work="$dir/fuzz-corpus/$t"
	rm -rf "$work"
	mkdir -p "$work"
	cp "$src/fuzz/corpus/$t"/* "$work"/
	mkdir -p "$findings/$t"
	# -timeout catches an input that makes no progress; every input of these
	# targets runs in well under a second.
	"$dir/fuzz/fuzz_$t" \
		-max_total_time="$secs" \
		-timeout=10 \
		-rss_limit_mb=2048 \
		-max_len=4096 \
		-print_final_stats=1 \
		-artifact_prefix="$findings/$t/" \
		"$work" "$src/fuzz/regressions/$t" \
		>"$dir/fuzz-$t.log" 2>&1
}

failed=()
pids=()
names=()
for t in $targets; do
	echo "fuzzing $t for $secs s (log: $dir/fuzz-$t.log)"
	run_one "$t" &
	pids+=($!)
	names+=("$t")
	if [ "${#pids[@]}" -ge "$jobs" ]; then
		if ! wait "${pids[0]}"; then failed+=("${names[0]}"); fi
		pids=("${pids[@]:1}")
		names=("${names[@]:1}")
	fi
done
for i in "${!pids[@]}"; do
	if ! wait "${pids[$i]}"; then failed+=("${names[$i]}"); fi
done

for t in $targets; do
	grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$dir/fuzz-$t.log" |
		sed "s/^/$t: /" || true
done
if [ "${#failed[@]}" -ne 0 ]; then
	for t in "${failed[@]}"; do
		echo "=== $t found a fault; end of $dir/fuzz-$t.log:" >&2
		tail -n 40 "$dir/fuzz-$t.log" >&2
		ls -l "$findings/$t" >&2 || true
	done
	exit 1
fi
echo "no findings"
