#!/usr/bin/env bash
# The Debian package: cpack builds it into OUT_DIR; its file list and control
# fields are checked with dpkg-deb. With --install, and only where CI=true on a
# Debian machine as root, it is installed with apt-get, the installed program
# is started once, and the package is removed again.
# Usage: test_package.sh BUILD_DIR OUT_DIR [--install]
set -euo pipefail
build=$1 out=$2 mode=${3:-build}
source "$(dirname "${BASH_SOURCE[0]}")/installed_program.sh"

if [ "$mode" = --install ]; then
    if [ "${CI:-}" != true ] || [ "$(id -u)" -ne 0 ]; then
        echo "SKIP: installs system-wide only in CI (CI=true, as root)"
        exit 77
    fi
    deb=$(ls "$out"/sorvik-wizard_*.deb)
    dpkg-query -W -f='${Status}' sorvik-wizard 2>/dev/null | grep -q 'install ok installed' &&
        fail "sorvik-wizard is installed already; not touching it"
    trap 'dpkg -r sorvik-wizard >/dev/null 2>&1 || true' EXIT
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >/dev/null
    [ "$(dpkg-query -W -f='${Status}' sorvik-wizard)" = 'install ok installed' ] || fail "not installed"
    check_installed_program /usr/bin/sorvik-wizard /usr/share/sorvik-wizard/sorvik.ttf
    dpkg -r sorvik-wizard >/dev/null
    dpkg-query -W -f='${Status}' sorvik-wizard 2>/dev/null | grep -q 'install ok installed' &&
        fail "not removed"
    [ ! -e /usr/bin/sorvik-wizard ] || fail "program left behind"
    echo "package installed with apt-get, program started with its fonts, package removed: ok"
    exit 0
fi

rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; fail "cpack"; }
deb=$(ls "$out"/sorvik-wizard_*.deb)
[ "$(basename "$deb")" = "sorvik-wizard_$(dpkg-deb -f "$deb" Version)_$(dpkg --print-architecture).deb" ] ||
    fail "package file name $deb"

files=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for f in ./usr/bin/sorvik-wizard ./usr/lib/sorvik-wizard/modules/sorvik-window.so \
    ./usr/lib/sorvik-wizard/private/libsorvik-core.so \
    ./usr/share/sorvik-wizard/sorvik.ttf \
    ./usr/share/sorvik-wizard/sorvikn.ttf ./usr/share/applications/sorvik-wizard.desktop \
    ./usr/share/icons/hicolor/scalable/apps/sorvik-wizard.svg \
    ./usr/share/icons/hicolor/256x256/apps/sorvik-wizard.png ./usr/share/doc/sorvik-wizard/OFL.txt \
    ./usr/share/doc/sorvik-wizard/copyright ./usr/share/doc/sorvik-wizard/changelog.gz \
    ./usr/share/man/man1/sorvik-wizard.1.gz; do
    grep -qx -- "$f" <<<"$files" || fail "package lacks $f"
done
# Nothing outside /usr, and nothing of the build tree or the tests.
! grep -v '^\./usr/' <<<"$files" | grep -q . || fail "files outside /usr: $(grep -v '^\./usr/' <<<"$files")"
! grep -qE 'test|bench|screenshots|app-icon|codemap' <<<"$files" || fail "build tools packaged"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = sorvik-wizard ] || fail "Package: $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Homepage)" = https://sorvik-wizard.invalid/ ] || fail "Homepage: $(field Homepage)"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
for d in libc6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    grep -qE "(^|, )$d( |,|$)" <<<"$depends" || fail "Depends lacks $d: $depends"
done
echo "package $(basename "$deb"): files and control fields ok; Depends: $depends"
