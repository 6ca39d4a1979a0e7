#!/usr/bin/env bash
# cpack on a machine that lacks a tool the package's dependencies need: it
# stops with a message naming the Debian package to install, and leaves no
# package behind (CPack alone would make one whose Depends names no library).
# Each tool is hidden by a PATH of the test's own: a folder of links to every
# other program on PATH.
# Usage: test_package_tools.sh BUILD_DIR
set -euo pipefail
build=$1
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

IFS=: read -ra path_dirs <<<"$PATH"
while read -r tool package; do
    bin=$work/bin-$tool
    mkdir "$bin"
    # The first of PATH's folders wins, as in the shell: the last linked is kept.
    for ((i = ${#path_dirs[@]} - 1; i >= 0; i--)); do
        [ -d "${path_dirs[i]}" ] && ln -sf -t "$bin" "${path_dirs[i]}"/*
    done
    rm -f "$bin/$tool"
    ! PATH=$bin command -v "$tool" >/dev/null || fail "$tool not hidden"
    PATH=$bin command -v cpack >/dev/null || fail "cpack hidden with $tool"

    out=$work/out-$tool
    status=0
    PATH=$bin cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$work/log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
        cat "$work/log"
        fail "cpack made a package though $tool is not on PATH; Depends: $(dpkg-deb -f "$out"/*.deb Depends)"
    fi
    tr -s ' \n' ' ' <"$work/log" >"$work/message"
    grep -qF "$tool is missing" "$work/message" && grep -qF "Install the Debian package $package " "$work/message" ||
        { cat "$work/log"; fail "the message does not name $tool and $package"; }
    ! compgen -G "$out/*.deb" >/dev/null || fail "a package was left behind without $tool"
    echo "without $tool: cpack stops and names $package: ok"
done <<'TOOLS'
dpkg-shlibdeps dpkg-dev
file file
TOOLS
