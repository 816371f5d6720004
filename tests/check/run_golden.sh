#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# run_golden.sh TLV_TEST GOLDEN [ARG...]
#
# Runs the check program with the given arguments (which it must ignore) and
# requires a passing run: standard output exactly GOLDEN, standard error
# empty, exit status 0.
set -euo pipefail

tlv_test=$1
golden=$2
shift 2

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

status=0
"$tlv_test" "$@" >"$tmp/out" 2>"$tmp/err" || status=$?

ok=1
if ! cmp -s "$golden" "$tmp/out"; then
	echo "standard output differs from $golden:"
	diff -u "$golden" "$tmp/out" || true
	ok=0
fi
if [ -s "$tmp/err" ]; then
	echo "standard error is not empty:"
	cat "$tmp/err"
	ok=0
fi
if [ "$status" -ne 0 ]; then
	echo "exit status $status, expected 0"
	ok=0
fi
[ "$ok" -eq 1 ]
