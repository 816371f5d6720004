#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# path_proof.sh SOURCE_DIR C_COMPILER CXX_COMPILER BUILD_TYPE SANITIZE PRELOAD GOLDEN FAULT LINES OCCURRENCE CONDITION
#
# Configures the tree in a fresh build folder outside the source tree, builds
# only tlv_test there, and runs one fault row against it (see run_fault.sh):
# the failure message must name tlv/tlv_test.cpp relative to the source root,
# whatever folder the build runs in.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd -P)
src=$(cd "$1" && pwd -P)
cc=$2
cxx=$3
build_type=$4
sanitize=$5
shift 5

tmp=$(mktemp -d "${TMPDIR:-/tmp}/velk-path-proof.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
tmp=$(cd "$tmp" && pwd -P)
case "$tmp/" in
"$src"/*)
	echo "build folder $tmp lies inside the source tree $src"
	exit 1
	;;
esac

build=$tmp/build
if ! cmake -S "$src" -B "$build" -G Ninja \
	-DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
	-DCMAKE_BUILD_TYPE="$build_type" -DVELK_SANITIZE="$sanitize" \
	-DVELK_BUILD_TESTS=OFF >"$tmp/configure.log" 2>&1; then
	cat "$tmp/configure.log"
	exit 1
fi
if ! cmake --build "$build" --target tlv_test >"$tmp/build.log" 2>&1; then
	cat "$tmp/build.log"
	exit 1
fi

bash "$here/run_fault.sh" "$build/tlv/tlv_test" "$@"
