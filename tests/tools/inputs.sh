#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# inputs.sh TOOL VERSION - velk-decode on bad input and bad options: for each
# row of the table, what it prints on standard error and its exit status.
set -uo pipefail
export LC_ALL=C

tool=$1 version=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velk-inputs.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fails=0

# row NAME STATUS ERR INPUT ARG... - run TOOL ARG... with INPUT on standard
# input; standard error must equal ERR exactly, or contain it when ERR starts
# with '~'; exit status must be STATUS. Standard output is kept in
# $tmp/NAME.out for the checks that follow.
row() {
	local name=$1 status=$2 err=$3 input=$4
	shift 4
	local rc=0
	printf '%s' "$input" | "$tool" "$@" >"$tmp/$name.out" 2>"$tmp/$name.err" || rc=$?
	local got
	got=$(cat "$tmp/$name.err")
	local ok=1
	[ "$rc" -eq "$status" ] || ok=0
	case "$err" in
	'~'*) [[ "$got" == *"${err#\~}"* ]] || ok=0 ;;
	*) [ "$got" = "$err" ] || ok=0 ;;
	esac
	if [ $ok -eq 0 ]; then
		printf 'FAIL %s: exit %s (expected %s)\n  stderr: %s\n  expected: %s\n' \
			"$name" "$rc" "$status" "$got" "$err"
		fails=$((fails + 1))
	fi
}
# out_has NAME TEXT - standard output of row NAME contains TEXT.
out_has() {
	grep -qF -- "$2" "$tmp/$1.out" || {
		printf 'FAIL %s: standard output lacks "%s":\n' "$1" "$2"
		cat "$tmp/$1.out"
		fails=$((fails + 1))
	}
}

clear='20 04 01 09'
big=$tmp/big.hex

# Bad hex: the line and column, the line shown with a caret under the
# column (tabs as blanks, other unprintable bytes as '?'), the line skipped,
# the rest decoded.
row bad_char 2 $'velk-decode: stdin:1, column 5: \'g\' is not a hex digit; line skipped\n  01 0g\n      ^' \
	$'01 0g\n'
row odd_digits 2 $'velk-decode: stdin:2, column 4: odd number of hex digits in "0b3"; line skipped\n  01 0b3\n     ^' \
	$'# comment\n01 0b3\n'
row bare_prefix 2 $'velk-decode: stdin:1, column 4: 0x prefix without hex digits; line skipped\n  20 0x 04\n     ^' \
	$'20 0x 04\n'
row control_byte 2 $'velk-decode: stdin:1, column 4: \\x01 is not a hex digit; line skipped\n   20?\n     ^' \
	$'\t20\x01\r\n'
row utf8_byte 2 $'velk-decode: stdin:1, column 1: \\xc3 is not a hex digit; line skipped\n  ??\n  ^' \
	$'\xc3\xa9\n'
row bad_then_good 2 $'velk-decode: stdin:1, column 1: \'z\' is not a hex digit; line skipped\n  zz\n  ^' \
	$'zz\n'"$clear"$'\n'
out_has bad_then_good 'stdin:2: CLEAR COMMAND (0x20), 4 bytes'
row bad_argument 2 $'velk-decode: argument 2, column 1: \'q\' is not a hex digit; line skipped\n  q\n  ^' '' \
	"$clear" q "$clear"
out_has bad_argument 'arg 3: CLEAR COMMAND'
row empty_argument 2 'velk-decode: argument 1: no hex bytes in the argument' '' '' "$clear"
out_has empty_argument 'arg 2: CLEAR COMMAND'
# A long line is shown around the column, cut at either end as needed.
b100=$(printf '1b%.0s' $(seq 50))
long=$b100' 0b3 '$b100
row long_line_caret 2 "velk-decode: stdin:1, column 102: odd number of hex digits in \"0b3\"; line skipped
  ...${long:65:72}...
  $(printf '%39s' '')^" "$long"$'\n'

# With --json every line that holds no message is a record too, in its
# place among the messages: ok false, an error with the line and column.
row json_records 2 '~' $'01 0g\n'"$clear"$'\n' --json
out_has json_records '{"source":"stdin","line":1,"proto":"bssmap","form":"message","length":null,"header":null,"type":null,"name":null,"header_fields":[],"elements":[],"check":null,"error":{"line":1,"column":5,"text":"'"'g'"' is not a hex digit"},"ok":false}'
row json_argument_records 2 '~' '' --json --bssap '' "$clear"
out_has json_argument_records '"source":"argument","line":1,"proto":"bssmap","form":"bssap","length":null'
out_has json_argument_records '"error":{"line":1,"column":null,"text":"no hex bytes in the argument"},"ok":false}'

# Line ends, separators, prefixes: all decode.
row crlf_no_final_newline 0 '' $'20 04 01 09\r\n0x20,0x04,0x01,0x09'
out_has crlf_no_final_newline 'stdin:2: CLEAR COMMAND (0x20), 4 bytes'
row tabs_and_comment 0 '' $'\t20:04 \t0109  # the cause is 0x09\n'

# Over-long lines: a line of more than 64 KiB of bytes, a line of more than
# the reader's limit of characters; the next line is still read.
{ printf '1b%.0s' $(seq 65537); printf '\n%s\n' "$clear"; } >"$big"
row too_many_bytes 2 "velk-decode: stdin:1, column 131073: the line holds more than 65536 bytes; line skipped
  ...$(printf '1b%.0s' $(seq 36))
  $(printf '%73s' '')^" \
	"$(cat "$big")"
out_has too_many_bytes 'stdin:2: CLEAR COMMAND'
{ head -c 1048577 /dev/zero | tr '\0' ' '; printf '\n%s\n' "$clear"; } >"$big"
row too_long_line 2 'velk-decode: stdin:1: line longer than 1048576 characters; line skipped' \
	"$(cat "$big")"
out_has too_long_line 'stdin:2: CLEAR COMMAND'
row too_long_line_json 2 '~line longer than' "$(cat "$big")" --json
out_has too_long_line_json '"line":1,"column":null,"text":"line longer than 1048576 characters"},"ok":false}'
# Exactly 64 KiB of bytes is a message: 65536 Response Request elements.
{ printf '1b%.0s' $(seq 65536); echo; } >"$big"
row largest_run 0 '' '' --ies --json -f "$big"
out_has largest_run '"length":65536'

# Files.
row missing_file 2 'velk-decode: cannot open /nonexistent/x.hex: No such file or directory' '' \
	-f /nonexistent/x.hex
row directory 2 '~velk-decode: /: read error after line 0: Is a directory' '' -f /
printf '%s\n' "$clear" >"$tmp/one.hex"
row file_and_stdin 0 '' "$clear" -f "$tmp/one.hex" -f -
out_has file_and_stdin "$tmp/one.hex:1: CLEAR COMMAND"
out_has file_and_stdin 'stdin:1: CLEAR COMMAND'

# Options.
row unknown_option 2 '~The following argument was not expected: --frobnicate' '' --frobnicate
row unknown_proto 2 '~--proto: nope not in {bssmap,rsl,bssgp,dtap}' '' --proto nope
row file_without_name 2 '~--file' '' -f
row header_and_ies 2 'velk-decode: --bssap cannot be combined with --ies' '' --bssap --ies
row help 0 '' '' --help
out_has help 'Example:'
out_has help '--json'
row version 0 '' '' --version
out_has version "velk-decode $version"

# Exit status 1: a message that parsed but failed its check, and one that
# did not parse; no input error.
row check_fails 1 '' $'20\n'"$clear"$'\n'
out_has check_fails 'check: FAIL, mandatory element missing'
row parse_fails 1 '' $'20 04 05 09\n'
out_has parse_fails 'error at offset 1 (tag 0x04, Cause)'
# More unexpected elements than the report keeps (40 Response Requests
# after the Cause): the listing names the kept ones and counts the rest,
# the JSON lists the kept ones beside the full count.
many="$clear $(printf '1b %.0s' $(seq 40))"
row report_cap 1 '' '' "$many"
out_has report_cap 'Response Request (0x1b) at offset 35, and 8 more'
row report_cap_json 1 '' '' --json "$many"
out_has report_cap_json '{"iei":27,"name":"Response Request","offset":35}],"unexpected_count":40,'
# A value of a length its element does not allow fails the message.
row bad_length 1 '' '' '01 0b 01 01'
out_has bad_length 'bad length: Channel Type (0x0b) at offset 1, 1 byte (3 to 255 allowed)'
# Elements out of the standard's order are shown; only --strict fails them.
order='01 01 00 21 0b 03 01 08 01'
row order_shown 0 '' '' "$order"
out_has order_shown "check: OK, but elements out of the standard's order"
out_has order_shown 'out of order: Channel Type (0x0b) at offset 4'
row order_strict 1 '' '' --strict "$order"
out_has order_strict "check: FAIL, elements out of the standard's order (--strict)"
row order_json 0 '' '' --json "$order"
out_has order_json '"misplaced":[{"iei":11,"name":"Channel Type","offset":4}],"misplaced_count":1},"error":null,"ok":true}'
row order_strict_json 1 '' '' --json --strict "$order"
out_has order_strict_json '"misplaced_count":1},"error":null,"ok":false}'
# Blank lines and comments only: nothing decoded, nothing wrong.
row nothing 0 '' $'\n   \n# only a comment\n'

if [ $fails -ne 0 ]; then
	echo "$fails case(s) failed"
	exit 1
fi
echo "all cases passed"
