#!/usr/bin/env bash
# `cmake --install` into a temporary root (DESTDIR) under the default prefix:
# the program, both fonts, the desktop entry and its icons land in their
# folders, the entry is valid and names the icon, and the installed program,
# started from another folder, finds its fonts under the prefix; the same
# under a prefix of its own.
# Usage: test_install.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "${BASH_SOURCE[0]}")/installed_program.sh"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=/usr/local
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null
p=$root$prefix

for f in bin/sorvik-wizard share/sorvik-wizard/sorvik.ttf share/sorvik-wizard/sorvikn.ttf \
    share/applications/sorvik-wizard.desktop share/doc/sorvik-wizard/OFL.txt \
    share/icons/hicolor/scalable/apps/sorvik-wizard.svg \
    share/icons/hicolor/256x256/apps/sorvik-wizard.png; do
    [ -f "$p/$f" ] || fail "not installed: $prefix/$f"
done
[ -x "$p/bin/sorvik-wizard" ] || fail "program not executable"

desktop-file-validate "$p/share/applications/sorvik-wizard.desktop" || fail "desktop entry invalid"
grep -qx 'Icon=sorvik-wizard' "$p/share/applications/sorvik-wizard.desktop" || fail "entry names no icon"
grep -qx 'Exec=sorvik-wizard' "$p/share/applications/sorvik-wizard.desktop" || fail "entry starts another program"
[ "$(png_size "$p/share/icons/hicolor/256x256/apps/sorvik-wizard.png")" = 256x256 ] || fail "PNG icon not 256 px"
# The SVG, as librsvg draws it for the desktop, shows what the PNG shows.
rsvg-convert -w 256 -h 256 "$p/share/icons/hicolor/scalable/apps/sorvik-wizard.svg" -o "$root/svg.png" ||
    fail "librsvg cannot draw the SVG icon"
differing=$(compare -metric AE -fuzz 25% "$p/share/icons/hicolor/256x256/apps/sorvik-wizard.png" \
    "$root/svg.png" null: 2>&1 || true)
[[ "$differing" =~ ^[0-9]+$ ]] && ((differing < 256 * 256 / 100)) ||
    fail "SVG and PNG icons differ in $differing pixels"
# Dark strokes across the middle of the tile: the frame is drawn.
ink=$(convert "$root/svg.png" -crop 160x60+48+98 -threshold 50% -negate -format '%[fx:mean]' info:)
awk -v m="$ink" 'BEGIN { exit !(m > 0.1) }' ||
    fail "the icon's frame is missing (ink $ink)"

check_installed_program "$p/bin/sorvik-wizard" "$p/share/sorvik-wizard/sorvik.ttf"

# Any other prefix: the program finds the fonts under its own.
other=$root/opt/sorvik
cmake --install "$build" --prefix "$other" >/dev/null
check_installed_program "$other/bin/sorvik-wizard" "$other/share/sorvik-wizard/sorvik.ttf"
echo "install under $prefix and $other: files, desktop entry, icons, program with its fonts: ok"
