#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# golden.sh TOOL DIR INPUT EXPECTED MODE STATUS [OPTION...] - run velk-decode
# on DIR/INPUT.hex with the options (and --json when MODE is json), from DIR
# so the source reads as INPUT.hex; compare standard output with
# DIR/EXPECTED.txt (human) or DIR/EXPECTED.jsonl (json), require an empty
# standard error and exit status STATUS. In json mode every output line must
# also pass jq and python3 -m json.tool, where they are installed.
#
# VELK_GOLDEN_UPDATE=1 writes the output into the expected file instead.
set -euo pipefail
export LC_ALL=C

tool=$1 dir=$2 input=$3 expected=$4 mode=$5 status=$6
shift 6
opts=("$@")
ext=txt
if [ "$mode" = json ]; then
	opts+=(--json)
	ext=jsonl
fi
want=$dir/$expected.$ext
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velk-golden.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

rc=0
(cd "$dir" && "$tool" "${opts[@]}" -f "$input.hex") >"$tmp/out" 2>"$tmp/err" || rc=$?

if [ "${VELK_GOLDEN_UPDATE:-}" = 1 ]; then
	cp "$tmp/out" "$want"
	echo "updated $want"
fi

fail=0
if [ "$rc" -ne "$status" ]; then
	echo "FAIL: exit status $rc, expected $status"
	fail=1
fi
if [ -s "$tmp/err" ]; then
	echo "FAIL: unexpected output on standard error:"
	cat "$tmp/err"
	fail=1
fi
if ! diff -u "$want" "$tmp/out"; then
	echo "FAIL: output differs from $want (- expected, + printed)"
	fail=1
fi
if [ "$mode" = json ]; then
	n=0
	while IFS= read -r line; do
		n=$((n + 1))
		if command -v jq >/dev/null && ! printf '%s\n' "$line" | jq -e . >/dev/null; then
			echo "FAIL: line $n is not JSON for jq: $line"
			fail=1
		fi
		if command -v python3 >/dev/null &&
			! printf '%s\n' "$line" | python3 -m json.tool >/dev/null; then
			echo "FAIL: line $n is not JSON for python3 -m json.tool: $line"
			fail=1
		fi
	done <"$tmp/out"
	[ "$n" -gt 0 ] || { echo "FAIL: no JSON lines"; fail=1; }
fi
exit "$fail"
