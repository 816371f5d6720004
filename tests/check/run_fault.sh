#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# run_fault.sh TLV_TEST PRELOAD SOURCE GOLDEN FAULT LINES OCCURRENCE CONDITION
#
# Runs the check program with the faulty functions of PRELOAD in front of the
# real libraries, fault FAULT selected, and requires that it stops at the
# expectation CONDITION:
#   - standard error is exactly "Assert failed CONDITION tlv/tlv_test.cpp:N",
#     N being the line of the OCCURRENCE-th "VELK_ASSERT(CONDITION);" in
#     SOURCE (counted from 1; a text can stand at several places);
#   - standard output is exactly the first LINES lines of GOLDEN, the
#     progress lines written before that expectation;
#   - the exit status is not 0.
set -euo pipefail

tlv_test=$1
preload=$2
source=$3
golden=$4
fault=$5
lines=$6
occurrence=$7
condition=$8

fail() {
	echo "$*"
	exit 1
}

# The line of the expectation, from the source as it is now.
line=$(VELK_WANT="VELK_ASSERT($condition);" awk -v n="$occurrence" '
	{
		s = $0
		sub(/^[ \t]+/, "", s)
		sub(/[ \t]+$/, "", s)
		if (s == ENVIRON["VELK_WANT"] && ++seen == n) {
			print NR
			exit
		}
	}' "$source")
[ -n "$line" ] || fail "no occurrence $occurrence of VELK_ASSERT($condition); in $source"

golden_lines=$(wc -l <"$golden")
[ "$lines" -lt "$golden_lines" ] || fail "a fault row must stop before the last line of $golden"

# In a sanitizer build the AddressSanitizer runtime must come first among the
# loaded libraries: preload it ahead of the faults when the program uses the
# shared runtime.
asan_rt=$(ldd "$tlv_test" | awk '$1 ~ /^libasan\.so/ { print $3 }')
preloads=$preload
[ -z "$asan_rt" ] || preloads="$asan_rt:$preload"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

status=0
VELK_FAULT=$fault LD_PRELOAD=$preloads "$tlv_test" >"$tmp/out" 2>"$tmp/err" || status=$?

printf 'Assert failed %s tlv/tlv_test.cpp:%s\n' "$condition" "$line" >"$tmp/err.expected"
head -n "$lines" "$golden" >"$tmp/out.expected"

ok=1
if ! cmp -s "$tmp/err.expected" "$tmp/err"; then
	echo "standard error differs:"
	diff -u "$tmp/err.expected" "$tmp/err" || true
	ok=0
fi
if ! cmp -s "$tmp/out.expected" "$tmp/out"; then
	echo "standard output differs from the first $lines lines of $golden:"
	diff -u "$tmp/out.expected" "$tmp/out" || true
	ok=0
fi
if [ "$status" -eq 0 ]; then
	echo "exit status 0, expected a failure"
	ok=0
fi
[ "$ok" -eq 1 ]
