#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# encode.sh DECODE ENCODE VERSION - velk-encode as a program: the round trip
# through velk-decode on a pipe, its files and standard input, and the
# message and exit status of each kind of fault.
set -uo pipefail
export LC_ALL=C

decode=$1 encode=$2 version=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velk-encode.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fails=0

# expect NAME STATUS WANT_OUT WANT_ERR CMD...: run CMD, require exit status
# STATUS, WANT_OUT in standard output and WANT_ERR in standard error (an
# empty one: that output empty).
expect() {
	local name=$1 status=$2 out=$3 err=$4
	shift 4
	local rc=0
	"$@" >"$tmp/out" 2>"$tmp/err" || rc=$?
	local bad=""
	[ "$rc" -eq "$status" ] || bad="exit status $rc, expected $status"
	if [ -z "$out" ]; then
		[ -s "$tmp/out" ] && bad="$bad; standard output not empty"
	else
		grep -qF -- "$out" "$tmp/out" || bad="$bad; standard output lacks \"$out\""
	fi
	if [ -z "$err" ]; then
		[ -s "$tmp/err" ] && bad="$bad; standard error not empty"
	else
		grep -qF -- "$err" "$tmp/err" || bad="$bad; standard error lacks \"$err\""
	fi
	if [ -n "$bad" ]; then
		echo "FAIL $name: $bad"
		sed 's/^/  out: /' "$tmp/out" | head -5
		sed 's/^/  err: /' "$tmp/err" | head -5
		fails=$((fails + 1))
	fi
}

msg='01 0b 03 01 08 01 01 00 21 0a 09 03 01 23 45 67 89 ab cd ef 7c 06 c0 a8 64 0a 0f a0 7d 05 80 82 83 57 ff 7f 00 00 00 01'
"$decode" --json "$msg" >"$tmp/rec.jsonl"
"$decode" --json '20 04 01 09' >>"$tmp/rec.jsonl"
"$decode" --json --proto rsl '08 21 01 0a 03 00 06 04 00 01 08 01' >>"$tmp/rec.jsonl"
want=$(echo "$msg" | tr -d ' ')
# DTAP: bare, and behind BSSAP inside a COMPLETE LAYER 3 INFORMATION.
dtap='73852502e090'
nested='001c5705080062f22000010002170f05087062f22000013305f412345678'
"$decode" --json --proto dtap "$dtap" >"$tmp/dtap.jsonl"
"$decode" --json --bssap "$nested" >>"$tmp/dtap.jsonl"

expect round_trip_stdin 0 "$want" "" sh -c "\"$encode\" <\"$tmp/rec.jsonl\""
expect round_trip_file 0 "20040109" "" "$encode" "$tmp/rec.jsonl"
expect round_trip_rsl 0 "0821010a0300060400010801" "" "$encode" - <"$tmp/rec.jsonl"
expect round_trip_dtap 0 "$dtap" "" "$encode" "$tmp/dtap.jsonl"
expect round_trip_nested 0 "$nested" "" "$encode" "$tmp/dtap.jsonl"
expect version 0 "velk-encode $version" "" "$encode" --version
expect help 0 "JSON Lines" "" "$encode" --help

# A field changed on the way: the message carries the change.
sed 's/"cause":9,"cause_name":"Call control"/"cause":1,"cause_name":"Radio interface failure"/' \
	"$tmp/rec.jsonl" >"$tmp/edited.jsonl"
expect edited_field 0 "20040101" "" "$encode" "$tmp/edited.jsonl"

# Faults: the line and the key, the record skipped, the others written.
printf '%s\n' '{"proto":' >"$tmp/bad.jsonl"
cat "$tmp/rec.jsonl" >>"$tmp/bad.jsonl"
expect not_json 2 "20040109" "velk-encode: $tmp/bad.jsonl:1: not JSON; not encoded" \
	"$encode" "$tmp/bad.jsonl"
sed 's/"cause":9/"cause":300/' "$tmp/rec.jsonl" >"$tmp/range.jsonl"
expect field_range 1 "$want" "range.jsonl:2: elements[0].fields.cause: out of range" \
	"$encode" "$tmp/range.jsonl"
"$decode" --json '20 07 02 03 01' >"$tmp/missing.jsonl"
expect check_fails 1 "" "missing.jsonl:1: elements: CLEAR COMMAND lacks its mandatory Cause" \
	"$encode" "$tmp/missing.jsonl"
sed 's/"tmsi":305419896/"tmsi":-1/' "$tmp/dtap.jsonl" >"$tmp/nested.jsonl"
expect nested_field 1 "$dtap" "nested.jsonl:2: elements[1].l3.elements[4].fields.tmsi: " \
	"$encode" "$tmp/nested.jsonl"
expect no_file 2 "" "velk-encode: cannot open $tmp/none.jsonl" "$encode" "$tmp/none.jsonl"
expect bad_option 2 "" "velk-encode: " "$encode" --no-such-option

if [ "$fails" -ne 0 ]; then
	echo "$fails case(s) failed"
	exit 1
fi
echo "velk-encode: every case as expected"
