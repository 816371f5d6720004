#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# cli.sh VELK_DECODE - velk-decode -r on the command line: the
# faults of a usage or an unreadable file (exit status 2 and a message), a
# capture read from standard input, and the summary as JSON.
set -euo pipefail
decode=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# expect STATUS PATTERN ARGS...: the exit status and a message on stderr.
expect() {
	local want=$1 pattern=$2
	shift 2
	local got=0
	"$decode" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null || got=$?
	[ "$got" = "$want" ] || fail "$*: exit status $got, not $want ($(cat "$tmp/err"))"
	grep -q -- "$pattern" "$tmp/err" || fail "$*: no '$pattern' in: $(cat "$tmp/err")"
}

expect 2 "nosuch.pcap: No such file" -r "$tmp/nosuch.pcap"
expect 2 "cannot be combined" -r "$tmp/nosuch.pcap" 20 04 01 09
expect 2 "not one of bssmap" -r "$tmp/nosuch.pcap" --only isup
expect 2 "no message type of that name" -r "$tmp/nosuch.pcap" --type NO-SUCH
expect 2 "not 5 to 15 digits" -r "$tmp/nosuch.pcap" --imsi 12
expect 2 "not 1 to 8 hex digits" -r "$tmp/nosuch.pcap" --tmsi xyz
printf 'not a capture' >"$tmp/bad.pcap"
expect 2 "bad.pcap" -r "$tmp/bad.pcap"

# A capture (text2pcap, NS over UDP) through standard input, and --stats.
if command -v text2pcap >/dev/null; then
	printf '000000 00 00 00 02 22 04 82 00 02 07 81 08 08 88 62 f2 10 00 01 00 00 01\n000000 0a\n' \
		>"$tmp/ns.txt"
	text2pcap -q -F pcap -u 23000,23000 "$tmp/ns.txt" "$tmp/ns.pcap"
	"$decode" -r - --json <"$tmp/ns.pcap" >"$tmp/out"
	[ "$(jq -r '[.frame, .stack, .bvci, .name] | @tsv' "$tmp/out")" = \
		"$(printf '1\teth/ip/udp/ns/bssgp\t2\tBVC-RESET')" ] || fail "stdin: $(cat "$tmp/out")"
	"$decode" -r "$tmp/ns.pcap" --stats --json >"$tmp/out"
	[ "$(jq -c '.summary | [.frames, .frames_skipped, .messages, .skipped]' "$tmp/out")" = \
		'[2,1,1,{"NS control PDU":1}]' ] || fail "stats: $(cat "$tmp/out")"
fi
echo "velk-decode -r on the command line: OK"
