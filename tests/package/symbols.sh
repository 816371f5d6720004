#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# symbols.sh - check that a library exports exactly the functions its public
# headers declare with VELK_EXPORT.
#
#   symbols.sh NAME TYPE LIBRARY MAP OBJECTS_FILE CC CXX INCLUDE_DIR HEADER...
#
# NAME          library name for messages (velkcore, velkgsm)
# TYPE          SHARED_LIBRARY or STATIC_LIBRARY
# LIBRARY       the built library file
# MAP           its linker version script
# OBJECTS_FILE  a file naming the library's object files, one per line
# CC, CXX       compilers whose preprocessor reads the headers
# INCLUDE_DIR   the folder the headers are included from
# HEADER...     the library's public headers
#
# The public interface is read from the headers through the preprocessor, in
# C and in C++: a declaration belongs to it when it carries the default
# visibility attribute that VELK_EXPORT expands to. Comments, line
# continuations, conditionals and macros are thus taken as the compiler takes
# them. Four views of the library are then compared with that list:
#
#   1. the global: names of the version script;
#   2. the defined dynamic symbols of the shared object (nm -D), each of
#      which must also be bound to the version node VELK_0 (shared builds);
#   3. the strong symbols with external linkage in the object files, which
#      are what a static archive hands to every program linked with it: each
#      is a public function, or an internal one that the library's sources
#      share inside namespace velk (where it cannot meet a user's name);
#   4. the interface seen from C against the one seen from C++.
#
# Every difference is reported, with what to do about it; the script exits 1
# when there is any.
set -uo pipefail
export LC_ALL=C

if [ $# -lt 9 ]; then
	echo "usage: $0 NAME TYPE LIBRARY MAP OBJECTS_FILE CC CXX INCLUDE_DIR HEADER..." >&2
	exit 2
fi
name=$1 type=$2 lib=$3 map=$4 objects_file=$5 cc=$6 cxx=$7 incdir=$8
shift 8
headers=("$@")

tmp=$(mktemp -d "${TMPDIR:-/tmp}/velk-symbols.XXXXXX") || exit 2
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() {
	printf 'FAIL %s: %s\n' "$name" "$1"
	failed=1
}

# exported_names COMPILER LANG HEADER: print "func NAME" or "data NAME" for
# each exported declaration of HEADER (not of the headers it includes).
exported_names() {
	local compiler=$1 lang=$2 header=$3
	"$compiler" -E -x "$lang" -I"$incdir" "$header" >"$tmp/pp" 2>"$tmp/pp.err" || {
		cat "$tmp/pp.err" >&2
		return 1
	}
	# Keep the lines that come from HEADER itself (line markers name the
	# file), join them, split into declarations at ';' and '}'.
	awk -v want="$header" '
		/^# [0-9]+ "/ {
			f = $0; sub(/^# [0-9]+ "/, "", f); sub(/".*$/, "", f)
			keep = (f == want); next
		}
		keep { printf "%s ", $0 }
	' "$tmp/pp" | tr ';}' '\n\n' >"$tmp/decls"
	# The part of each declaration behind the attribute, attributes removed,
	# then the name: the identifier in front of the first parenthesis for a
	# function, the last identifier for anything else.
	{ grep -E 'visibility *\( *"default" *\)' "$tmp/decls" || true; } |
		sed -E 's/.*visibility *\( *"default" *\)[])[:space:]]*//' |
		sed -E ':a; s/__attribute__ *\(\(([^()]|\([^()]*\))*\)\)//; ta' |
		sed -E 's/\[\[[^]]*\]\]//g' |
		awk '{
			if (match($0, /[A-Za-z_][A-Za-z0-9_]*[ \t]*\(/)) {
				s = substr($0, RSTART, RLENGTH); sub(/[ \t]*\($/, "", s)
				print "func " s
			} else {
				sub(/=.*/, ""); sub(/\[.*/, "")
				n = split($0, w, /[^A-Za-z0-9_]+/)
				for (i = n; i > 0 && w[i] == ""; i--) ;
				if (i > 0) print "data " w[i]
			}
		}'
}

# 4. The interface from C and from C++.
: >"$tmp/h_c"
: >"$tmp/h_cxx"
for h in "${headers[@]}"; do
	exported_names "$cc" c "$h" >>"$tmp/h_c" || fail "the preprocessor cannot read $h as C"
	exported_names "$cxx" c++ "$h" >>"$tmp/h_cxx" || fail "the preprocessor cannot read $h as C++"
done
sort -u -o "$tmp/h_c" "$tmp/h_c"
sort -u -o "$tmp/h_cxx" "$tmp/h_cxx"
if ! cmp -s "$tmp/h_c" "$tmp/h_cxx"; then
	fail "the headers export different things to C and to C++ (< C only, > C++ only):"
	diff "$tmp/h_c" "$tmp/h_cxx" | grep '^[<>]'
fi
sort -u "$tmp/h_c" "$tmp/h_cxx" >"$tmp/h_all"
grep '^func ' "$tmp/h_all" | cut -d' ' -f2 >"$tmp/h_func"
grep '^data ' "$tmp/h_all" | cut -d' ' -f2 >"$tmp/h_data"
cut -d' ' -f2 "$tmp/h_all" | sort -u >"$tmp/h"
if [ ! -s "$tmp/h_func" ]; then
	fail "no exported function found in the headers (${headers[*]}): did VELK_EXPORT change?"
fi
printf '%s: %d functions and %d objects declared for export in %d headers\n' \
	"$name" "$(wc -l <"$tmp/h_func")" "$(wc -l <"$tmp/h_data")" "${#headers[@]}"

# report LEFT RIGHT TEXT-LEFT-ONLY TEXT-RIGHT-ONLY: the two sorted lists
# must be equal; each name on one side only is a failure.
report() {
	local only
	only=$(comm -23 "$1" "$2" | c++filt | tr '\n' ' ')
	[ -z "$only" ] || fail "$3: $only"
	only=$(comm -13 "$1" "$2" | c++filt | tr '\n' ' ')
	[ -z "$only" ] || fail "$4: $only"
}

# 1. The version script: one node VELK_0, its global: names, local: *.
tr '\n\t' '  ' <"$map" | sed -E 's#/\*([^*]|\*+[^*/])*\*+/##g' >"$tmp/map1"
if ! grep -Eq '^ *VELK_0 *\{ *global:.*local: *\* *; *\} *; *$' "$tmp/map1"; then
	fail "$map is not of the form  VELK_0 { global: names; local: *; };"
fi
sed -E 's/.*global:(.*)local:.*/\1/' "$tmp/map1" | tr ';' '\n' | tr -d ' \t' |
	grep -v '^$' | sort -u >"$tmp/map"
report "$tmp/h" "$tmp/map" \
	"declared VELK_EXPORT in a public header but missing from $map (add it to global:)" \
	"listed in $map but declared by no public header (remove it, or declare it)"

# 2. The dynamic symbol table of the shared object.
if [ "$type" = SHARED_LIBRARY ]; then
	nm -D --defined-only "$lib" >"$tmp/nm" || fail "nm -D cannot read $lib"
	# Version nodes show as absolute symbols (A); everything else counts.
	awk '$2 != "A" { print $2, $3 }' "$tmp/nm" >"$tmp/dyn"
	awk '$1 ~ /^[TWi]$/ { s = $2; sub(/@.*/, "", s); print s }' "$tmp/dyn" | sort -u >"$tmp/d_func"
	awk '$1 !~ /^[TWi]$/ { s = $2; sub(/@.*/, "", s); print s }' "$tmp/dyn" | sort -u >"$tmp/d_data"
	report "$tmp/h_func" "$tmp/d_func" \
		"declared VELK_EXPORT in a public header but not exported by $(basename "$lib")" \
		"exported by $(basename "$lib") but declared by no public header"
	report "$tmp/h_data" "$tmp/d_data" \
		"object declared VELK_EXPORT in a public header but not exported by $(basename "$lib")" \
		"object exported by $(basename "$lib") but declared by no public header"
	unversioned=$(awk '{ print $2 }' "$tmp/dyn" | grep -v '@@VELK_0$')
	[ -z "$unversioned" ] ||
		fail "exported without the version node VELK_0 (is the version script applied?): $(echo $unversioned)"
else
	echo "$name: $type, no dynamic symbol table to check"
fi

# 3. The object files. Weak symbols (inline functions, template instances)
# are merged by the linker and stay out of the way; a strong definition with
# external linkage is one that a static archive imposes on every program, so
# it must be public or carry the library's namespace: C++ names in velk::
# (functions, data, vtables, typeinfo, guard variables) are the library's own
# and are left to it. Anything else - a helper that is not static, an
# extern "C" helper, a helper in the global namespace - is reported.
objects=()
while IFS= read -r o; do
	[ -n "$o" ] && objects+=("$o")
done <"$objects_file"
if [ ${#objects[@]} -eq 0 ]; then
	fail "no object files listed in $objects_file"
else
	nm --defined-only --extern-only "${objects[@]}" >"$tmp/obj" || fail "nm cannot read the object files"
	# AddressSanitizer adds an __odr_asan.NAME marker beside each global
	# with external linkage; NAME itself is checked.
	awk 'NF == 3 && $2 ~ /^[TDBRGSCi]$/ && $3 !~ /^__odr_asan[.$]/ { print $3 }' "$tmp/obj" |
		sort -u >"$tmp/o_all"
	own='^_Z(TV|TI|TS|GV)?Z?NK?4velk'
	{ grep -Ev "$own" "$tmp/o_all" || true; } >"$tmp/o"
	{ grep -E "$own" "$tmp/o_all" || true; } >"$tmp/o_own"
	report "$tmp/h" "$tmp/o" \
		"declared VELK_EXPORT in a public header but defined in none of the library's sources" \
		"defined with external linkage in the library's sources, outside namespace velk, but declared by no public header (make it static or put it in an anonymous namespace; if other sources of the library use it, put it in namespace velk; if it is meant to be public, declare it in a public header with VELK_EXPORT)"
	if [ -s "$tmp/o_own" ]; then
		printf '%s: internal symbols shared between the sources (namespace velk): %s\n' \
			"$name" "$(c++filt <"$tmp/o_own" | sed 's/(.*//' | sort -u | tr '\n' ' ')"
	fi
fi

if [ $failed -ne 0 ]; then
	exit 1
fi
if [ "$type" = SHARED_LIBRARY ]; then
	echo "$name: headers, version script, exported symbols and object files agree"
else
	echo "$name: headers, version script and object files agree"
fi
