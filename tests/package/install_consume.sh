#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# install_consume.sh key=value... - install a build tree into a fresh
# temporary prefix and use the installed tree the way another project would.
#
# mode=layout     the files of the install: headers (exactly the public
#                 ones, and every header they include installed with them),
#                 libraries with their SONAMEs and symlinks (or archives),
#                 CMake package, pkg-config files, the licence (text and
#                 identifier); the installed tlv_test, and velk-decode
#                 when built, run from the prefix, outside the build tree
# mode=cmake      examples/ configured as a project of its own with
#                 find_package(velk) against the prefix, built with -Wall
#                 -Wextra -Werror -pedantic, every program run
# mode=pkgconfig  the C examples and the examples of the README (the
#                 BSSMAP one must equal examples/bssmap_reply.c), compiled
#                 with one compiler call each and `pkg-config --cflags
#                 --libs velkgsm`, then run
#
# The other keys (see tests/package/CMakeLists.txt) describe the build: the
# compilers and the flags the consumer must share with it (sanitizers), the
# install folders, the version. Every run works in its own folder under
# work=, so runs in parallel do not meet; the folder is removed when the run
# passes and kept, with its logs, when it fails.
set -euo pipefail
export LC_ALL=C

for arg; do
	key=${arg%%=*}
	declare "opt_$key=${arg#*=}"
done

strict="-Wall -Wextra -Werror -pedantic"

fail() {
	printf 'FAIL: %s\n' "$*"
	exit 1
}
skip() {
	printf 'SKIP: %s\n' "$*"
	exit 77
}
# run LOG CMD...: run CMD with its output in LOG; show LOG when it fails.
run() {
	local log=$1
	shift
	printf '+ %s\n' "$*" >>"$log"
	if ! "$@" >>"$log" 2>&1; then
		cat "$log"
		fail "command failed: $*"
	fi
}

for d in "$opt_libdir" "$opt_includedir" "$opt_bindir" "$opt_docdir"; do
	case "$d" in
	/*) skip "install folder $d is absolute: nothing can be installed into a temporary prefix" ;;
	esac
done
if [ "$opt_mode" = pkgconfig ] && ! [ -x "$opt_pkgconfig" ]; then
	skip "no pkg-config program found"
fi

mkdir -p "$opt_work"
tmp=$(mktemp -d "$opt_work/install-$opt_mode.XXXXXX")
cleanup() {
	local rc=$?
	if [ $rc -eq 0 ] || [ $rc -eq 77 ]; then
		rm -rf "$tmp"
	else
		echo "(work folder kept: $tmp)"
	fi
}
trap cleanup EXIT

prefix=$tmp/prefix
libdir=$prefix/$opt_libdir
config_args=()
[ -n "$opt_config" ] && config_args=(--config "$opt_config")

# The install writes its list of files to install_manifest.txt in the build
# tree. That list belongs to the user's own installs (it is how one removes
# them), so it is put back as it was; the lock keeps the runs of this script
# that share a build tree from doing this at the same time. DESTDIR would
# send the files somewhere else than the prefix.
manifest=$opt_build/install_manifest.txt
(
	if command -v flock >/dev/null; then flock 9; fi
	had_manifest=0
	if [ -f "$manifest" ]; then
		cp -p "$manifest" "$tmp/manifest.saved"
		had_manifest=1
	fi
	status=0
	env -u DESTDIR "$opt_cmake" --install "$opt_build" --prefix "$prefix" \
		"${config_args[@]}" >"$tmp/install.log" 2>&1 || status=$?
	if [ $had_manifest -eq 1 ]; then
		mv -f "$tmp/manifest.saved" "$manifest"
	else
		rm -f "$manifest"
	fi
	exit $status
) 9>"$opt_build/.velk-install-test.lock" || { cat "$tmp/install.log"; fail "cmake --install failed"; }
echo "installed into $prefix"

# check_output PROGRAM [EXPECTED]: run PROGRAM from the work folder with
# nothing in the environment pointing at libraries, and compare what it
# prints with EXPECTED (default: the expected= file).
check_output() {
	local prog=$1 expected=${2:-$opt_expected} out=$tmp/$(basename "$1").out
	(cd "$tmp" && env -u LD_LIBRARY_PATH -u LD_PRELOAD "$prog") >"$out" 2>&1 ||
		{ cat "$out"; fail "$prog failed"; }
	diff -u "$expected" "$out" || fail "$prog printed something else than expected"
	echo "$prog: output as expected"
}

# check_libs PROGRAM: the velk libraries PROGRAM loads are the installed
# ones (shared), or none are loaded at all (static).
check_libs() {
	local prog=$1 lib path
	if [ "$opt_link" = shared ]; then
		for lib in velkcore velkgsm; do
			path=$(env -u LD_LIBRARY_PATH ldd "$prog" | awk -v l="lib$lib.so.$opt_soversion" '$1 == l { print $3 }')
			[ -n "$path" ] && [ "$(readlink -f "$path")" = "$(readlink -f "$libdir/lib$lib.so.$opt_soversion")" ] ||
				fail "$prog loads lib$lib from '${path:-nowhere}', not from $libdir"
		done
	else
		if readelf -d "$prog" | grep -q 'NEEDED.*libvelk'; then
			fail "$prog needs a velk shared library in a static build"
		fi
	fi
}

layout() {
	local inc=$prefix/$opt_includedir/velk h dep lib f

	# Headers: exactly the public ones, and self-contained as a set.
	(cd "$inc" && find . -type f | sed 's|^\./||' | sort) >"$tmp/headers.installed"
	sort "$opt_headers" >"$tmp/headers.expected"
	diff -u "$tmp/headers.expected" "$tmp/headers.installed" ||
		fail "the installed headers differ from the public headers (- missing, + extra)"
	[ "$(ls "$prefix/$opt_includedir")" = velk ] ||
		fail "$prefix/$opt_includedir holds more than velk/"
	while read -r h; do
		for dep in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$inc/$h"); do
			[ -f "$inc/$dep" ] || fail "$h includes \"$dep\", which is not installed"
		done
	done <"$tmp/headers.installed"
	echo "headers: $(wc -l <"$tmp/headers.installed") public headers under include/velk"

	# Libraries.
	for lib in velkcore velkgsm; do
		if [ "$opt_link" = shared ]; then
			f=$libdir/lib$lib.so.$opt_version
			[ -f "$f" ] && [ ! -L "$f" ] || fail "$f is missing"
			[ "$(readlink "$libdir/lib$lib.so.$opt_soversion")" = "lib$lib.so.$opt_version" ] ||
				fail "lib$lib.so.$opt_soversion is not a link to lib$lib.so.$opt_version"
			[ "$(readlink "$libdir/lib$lib.so")" = "lib$lib.so.$opt_soversion" ] ||
				fail "lib$lib.so is not a link to lib$lib.so.$opt_soversion"
			readelf -d "$f" | grep -q "SONAME.*\[lib$lib\.so\.$opt_soversion\]" ||
				fail "$f does not carry the SONAME lib$lib.so.$opt_soversion"
			[ ! -e "$libdir/lib$lib.a" ] || fail "a shared build installed lib$lib.a"
		else
			[ -f "$libdir/lib$lib.a" ] || fail "$libdir/lib$lib.a is missing"
			! ls "$libdir/lib$lib.so"* >/dev/null 2>&1 || fail "a static build installed lib$lib.so"
		fi
	done
	echo "libraries: $opt_link, version $opt_version, SONAME major $opt_soversion"

	for f in cmake/velk/velkConfig.cmake cmake/velk/velkConfigVersion.cmake \
		cmake/velk/velkTargets.cmake pkgconfig/velkcore.pc pkgconfig/velkgsm.pc; do
		[ -f "$libdir/$f" ] || fail "$libdir/$f is missing"
	done
	for f in velkcore velkgsm; do
		grep -qx "prefix=$prefix" "$libdir/pkgconfig/$f.pc" ||
			fail "$f.pc does not name the install prefix $prefix"
	done
	echo "packages: CMake package and pkg-config files in place"

	# The licence: its text, and its identifier in both kinds of package.
	cmp -s "$opt_license" "$prefix/$opt_docdir/LICENSE" ||
		fail "$prefix/$opt_docdir/LICENSE is not the licence text of the tree"
	grep -qx 'set(velk_LICENSE "Apache-2.0")' "$libdir/cmake/velk/velkConfig.cmake" ||
		fail "velkConfig.cmake does not set velk_LICENSE to Apache-2.0"
	for f in velkcore velkgsm; do
		grep -qx 'License: Apache-2.0' "$libdir/pkgconfig/$f.pc" ||
			fail "$f.pc does not carry License: Apache-2.0"
	done
	echo "licence: LICENSE installed, Apache-2.0 in the CMake package and the pkg-config files"

	# The check program, run from the prefix.
	f=$prefix/$opt_bindir/tlv_test
	[ -x "$f" ] || fail "$f is missing"
	(cd "$tmp" && env -u LD_LIBRARY_PATH -u LD_PRELOAD "$f") >"$tmp/tlv_test.out" 2>&1 ||
		{ cat "$tmp/tlv_test.out"; fail "the installed tlv_test failed"; }
	[ "$(tail -n 1 "$tmp/tlv_test.out")" = "Done." ] ||
		{ cat "$tmp/tlv_test.out"; fail "the installed tlv_test did not end with Done."; }
	check_libs "$f"
	echo "tlv_test: runs installed, with the installed libraries"

	# The decoder, when built: an ASSIGNMENT REQUEST on its standard input
	# gives the named elements; its JSON Lines are JSON for jq.
	f=$prefix/$opt_bindir/velk-decode
	if [ "${opt_decode:-0}" = 1 ]; then
		local msg='01 0b 03 01 08 01 01 00 21 0a 09 03 01 23 45 67 89 ab cd ef'
		[ -x "$f" ] || fail "$f is missing"
		(cd "$tmp" && echo "$msg" | env -u LD_LIBRARY_PATH -u LD_PRELOAD "$f") >"$tmp/decode.out" 2>&1 ||
			{ cat "$tmp/decode.out"; fail "the installed velk-decode failed"; }
		for want in 'ASSIGNMENT REQUEST (0x01)' 'Channel Type' 'Encryption Information' 'check: OK'; do
			grep -qF "$want" "$tmp/decode.out" ||
				{ cat "$tmp/decode.out"; fail "the installed velk-decode did not print \"$want\""; }
		done
		if command -v jq >/dev/null; then
			(cd "$tmp" && echo "$msg" | env -u LD_LIBRARY_PATH -u LD_PRELOAD "$f" --json) |
				jq -e '.name == "ASSIGNMENT REQUEST"' >/dev/null ||
				fail "the JSON of the installed velk-decode is not what jq expects"
		fi
		check_libs "$f"
		echo "velk-decode: runs installed, names the elements of an ASSIGNMENT REQUEST"
		# Its other direction gives the message back from the JSON.
		local g=$prefix/$opt_bindir/velk-encode back
		[ -x "$g" ] || fail "$g is missing"
		back=$(cd "$tmp" && echo "$msg" | env -u LD_LIBRARY_PATH -u LD_PRELOAD "$f" --json |
			env -u LD_LIBRARY_PATH -u LD_PRELOAD "$g") ||
			fail "the installed velk-encode failed"
		[ "$back" = "$(echo "$msg" | tr -d ' ')" ] ||
			fail "the installed velk-encode wrote $back, not the message velk-decode read"
		check_libs "$g"
		echo "velk-encode: runs installed, writes the message back"
	elif [ -e "$f" ]; then
		fail "velk-decode is installed though it was not built"
	fi
}

consume_cmake() {
	local build=$tmp/examples-build log=$tmp/examples.log found p prog
	run "$log" "$opt_cmake" -S "$opt_examples" -B "$build" -G "$opt_generator" \
		${opt_make:+"-DCMAKE_MAKE_PROGRAM=$opt_make"} \
		"-DCMAKE_C_COMPILER=$opt_cc" "-DCMAKE_CXX_COMPILER=$opt_cxx" \
		"-DCMAKE_BUILD_TYPE=${opt_config:-RelWithDebInfo}" \
		"-DCMAKE_C_FLAGS=$strict $opt_cflags" "-DCMAKE_CXX_FLAGS=$strict $opt_cxxflags" \
		"-DCMAKE_EXE_LINKER_FLAGS=$opt_ldflags" \
		"-DCMAKE_PREFIX_PATH=$prefix" \
		-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
		-DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF \
		-DCMAKE_EXPORT_COMPILE_COMMANDS=ON

	found=$(sed -n 's/^velk_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
	[ "$found" = "$libdir/cmake/velk" ] ||
		fail "find_package(velk) found '$found', not the package in $libdir/cmake/velk"
	echo "find_package(velk): $found"

	run "$log" "$opt_cmake" --build "$build" "${config_args[@]}"

	# Every include folder of the compile lines lies in the prefix.
	if [ -f "$build/compile_commands.json" ]; then
		grep -oE -- '(-I|-isystem )[^ "]+' "$build/compile_commands.json" |
			sed -E 's/^(-I|-isystem )//' | sort -u >"$tmp/include-dirs"
		while read -r p; do
			case "$p" in
			"$prefix"/*) ;;
			*) fail "the examples were compiled with the include folder $p, outside the prefix" ;;
			esac
		done <"$tmp/include-dirs"
		[ -s "$tmp/include-dirs" ] || fail "no include folder of the package on the compile lines"
		echo "include folders: $(tr '\n' ' ' <"$tmp/include-dirs")"
	fi

	for p in parse_message parse_message_cxx bssmap_reply; do
		prog=$(find "$build" -name "$p" -type f -perm -u+x | head -n 1)
		[ -n "$prog" ] || fail "the examples build made no $p"
		check_libs "$prog"
		if [ "$p" = bssmap_reply ]; then
			check_output "$prog" "$opt_bssmap_expected"
		else
			check_output "$prog"
		fi
	done
}

consume_pkgconfig() {
	local log=$tmp/pkgconfig.log pc=$opt_pkgconfig flags pc_libdir prog=$tmp/parse_message
	export PKG_CONFIG_LIBDIR=$libdir/pkgconfig
	unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR

	[ "$("$pc" --modversion velkgsm)" = "$opt_version" ] || fail "pkg-config --modversion velkgsm"
	"$pc" --print-requires velkgsm | grep -q '^velkcore' || fail "velkgsm.pc does not require velkcore"
	flags=$("$pc" --cflags --libs velkgsm) || fail "pkg-config --cflags --libs velkgsm"
	pc_libdir=$("$pc" --variable=libdir velkgsm)
	echo "pkg-config --cflags --libs velkgsm: $flags"

	# shellcheck disable=SC2086 # the flags are lists of words
	run "$log" "$opt_cc" -std=c11 $strict $opt_cflags "$opt_examples/parse_message.c" \
		-o "$prog" $flags $opt_ldflags "-Wl,-rpath,$pc_libdir"
	check_libs "$prog"
	check_output "$prog"

	# The parse-and-print example of the README, built the way the README
	# says; it prints the three elements of its message.
	awk '/^## Using the libraries/ { on = 1 } on && /^```c$/ { code = 1; next }
		code && /^```$/ { exit } code { print }' "$opt_readme" >"$tmp/readme.c"
	[ -s "$tmp/readme.c" ] || fail "no C example in the section \"Using the libraries\" of $opt_readme"
	# shellcheck disable=SC2086
	run "$log" "$opt_cc" -std=c11 $strict $opt_cflags "$tmp/readme.c" \
		-o "$tmp/readme" $flags $opt_ldflags "-Wl,-rpath,$pc_libdir"
	(cd "$tmp" && env -u LD_LIBRARY_PATH "$tmp/readme") >"$tmp/readme.out" 2>&1 ||
		{ cat "$tmp/readme.out"; fail "the README example failed"; }
	printf '%s\n' "tag 0x17 len 3: 05 08 70" "tag 0x2c len 1: 04" "tag 0x40 len 1: 42" |
		diff -u - "$tmp/readme.out" || fail "the README example printed something else than expected"
	echo "README example: builds with pkg-config and prints its elements"

	# The BSSMAP example of the README is examples/bssmap_reply.c, word for
	# word (less the licence line); built with pkg-config, it prints what
	# the CMake build of it prints.
	awk '/^## BSSMAP messages/ { on = 1 } on && /^```c$/ { code = 1; next }
		code && /^```$/ { exit } code { print }' "$opt_readme" >"$tmp/readme_bssmap.c"
	tail -n +2 "$opt_examples/bssmap_reply.c" | diff -u - "$tmp/readme_bssmap.c" ||
		fail "the BSSMAP example of $opt_readme differs from examples/bssmap_reply.c"
	# shellcheck disable=SC2086
	run "$log" "$opt_cc" -std=c11 $strict $opt_cflags "$opt_examples/bssmap_reply.c" \
		-o "$tmp/bssmap_reply" $flags $opt_ldflags "-Wl,-rpath,$pc_libdir"
	check_output "$tmp/bssmap_reply" "$opt_bssmap_expected"
	echo "README BSSMAP example: the same as examples/bssmap_reply.c, builds and runs"
}

case "$opt_mode" in
layout) layout ;;
cmake) consume_cmake ;;
pkgconfig) consume_pkgconfig ;;
*) fail "unknown mode $opt_mode" ;;
esac
