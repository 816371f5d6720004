#!/bin/bash
# SPDX-License-Identifier: Apache-2.0
# Lists the indirect jumps (a jump through a table, as a compiler makes of a
# switch) in the element step of a build: the functions of BINARY whose
# demangled names start with one of the PREFIX arguments. Prints one line a
# function, "name: N instructions, M indirect jumps", and exits 1 when any
# of them holds one, 2 on a usage error.
#
#   bash tests/codec/indirect_jumps.sh build/codec/libvelkgsm.so tlv_parse tlv_next_call
set -euo pipefail
if [ $# -lt 2 ]; then
	echo "usage: $0 BINARY PREFIX..." >&2
	exit 2
fi
bin=$1
shift
dis=$(objdump -d --no-show-raw-insn -C "$bin")
found=0
for f in "$@"; do
	out=$(awk -v f="$f" '
		/^[0-9a-f]+ </ {
			if (on) print name ": " ins " instructions, " ij " indirect jumps"
			on = index($0, "<" f) > 0 && index($0, "@plt>") == 0
			name = $0; sub(/^[0-9a-f]+ </, "", name); sub(/>:$/, "", name)
			ins = 0; ij = 0; next
		}
		/^$/ { if (on) print name ": " ins " instructions, " ij " indirect jumps"; on = 0; next }
		on { ins++; if ($0 ~ /jmp +\*|notrack jmp/) ij++ }
		END { if (on) print name ": " ins " instructions, " ij " indirect jumps" }
	' <<<"$dis")
	if [ -z "$out" ]; then
		echo "$f: no such function in $bin" >&2
		exit 2
	fi
	echo "$out"
	if grep -qv ", 0 indirect jumps$" <<<"$out"; then
		found=1
	fi
done
exit $found
