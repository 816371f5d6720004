#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# streaming.sh VELK_DECODE - each message is written as soon as its line is
# read: with --line-buffered into a pipe, the decode of a line shows while
# the input is still open. Then the summary of --stats, as a table and as
# one JSON object.
set -euo pipefail
decode=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The writer keeps the pipe open for 8 s after its line.
{ printf '20 04 01 09\n'; sleep 8; } | "$decode" --line-buffered >"$tmp/out" &
pid=$!
seen=
for _ in $(seq 60); do
	if grep -q 'CLEAR COMMAND' "$tmp/out"; then
		seen=yes
		break
	fi
	sleep 0.1
done
[ -n "$seen" ] || fail "nothing written within 6 s of the line"
kill -0 "$pid" 2>/dev/null || fail "the input had ended before the output came"
wait "$pid"

printf '20 04 01 09\n20 04 01 09\n52 08 08 29 26 10 21 43 65 87 09 09 04 de ad be ef 1a 03 05 00 01 24 00\n01 01 00\n' |
	"$decode" --stats >"$tmp/stats" && fail "a failing message left status 0"
grep -q 'CLEAR COMMAND (0x20) *2$' "$tmp/stats" || fail "stats: $(cat "$tmp/stats")"
grep -q 'not parsed *1$' "$tmp/stats" || fail "stats: $(cat "$tmp/stats")"
printf '20 04 01 09\n' | "$decode" --stats --json >"$tmp/json"
[ "$(jq -c '.summary.protocols.bssmap.types' "$tmp/json")" = '[{"type":32,"name":"CLEAR COMMAND","count":1}]' ] ||
	fail "JSON summary: $(cat "$tmp/json")"
echo "streaming and --stats: OK"
