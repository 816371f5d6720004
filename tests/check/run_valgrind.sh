#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# run_valgrind.sh VALGRIND TLV_TEST GOLDEN SKIP_REASON [PRELOAD FAULT]
#
# The passing run under valgrind memcheck: no memory error (reads of
# uninitialised bytes included, so the parser bounds check shows that no byte
# past the length given is read) and no leak, with the golden output.
#
# With PRELOAD and FAULT, the faulty functions of PRELOAD run in front of the
# real libraries with FAULT selected (see run_fault.sh), and memcheck must
# report a use of uninitialised bytes instead: the proof that the passing run
# would show such a read.
#
# Skipped (exit 77) when valgrind is missing or SKIP_REASON is not empty (the
# build decides: sanitizer builds do not run under valgrind, for one).
set -euo pipefail

valgrind=$1
tlv_test=$2
golden=$3
skip_reason=${4:-}
preload=${5:-}
fault=${6:-}

if [ -n "$skip_reason" ]; then
	echo "skipped: $skip_reason"
	exit 77
fi
if [ -z "$valgrind" ] || [ ! -x "$valgrind" ]; then
	echo "skipped: valgrind not found"
	exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

status=0
if [ -n "$fault" ]; then
	VELK_FAULT=$fault LD_PRELOAD=$preload "$valgrind" -q --tool=memcheck --error-exitcode=99 \
		"$tlv_test" >"$tmp/out" 2>"$tmp/err" || status=$?
	if [ "$status" -ne 99 ] || ! grep -q "uninitialised value" "$tmp/err"; then
		echo "memcheck did not report the read behind the run (exit status $status):"
		cat "$tmp/err"
		exit 1
	fi
	exit 0
fi

"$valgrind" -q --tool=memcheck --error-exitcode=99 --leak-check=full \
	--errors-for-leak-kinds=definite,indirect,possible --track-origins=yes \
	"$tlv_test" >"$tmp/out" 2>"$tmp/err" || status=$?

ok=1
if [ "$status" -ne 0 ]; then
	echo "exit status $status under valgrind (99: memcheck found errors)"
	ok=0
fi
if [ -s "$tmp/err" ]; then
	cat "$tmp/err"
	ok=0
fi
if ! cmp -s "$golden" "$tmp/out"; then
	echo "standard output differs from $golden:"
	diff -u "$golden" "$tmp/out" || true
	ok=0
fi
[ "$ok" -eq 1 ]
