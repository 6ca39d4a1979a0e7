#!/usr/bin/env bash
# `cmake --install` into a temporary root (DESTDIR) under the default prefix:
# the program, its window module and core library, both fonts, the desktop entry and its icons, the copyright
# file, the changelog and the manual page land in their folders, the entry is
# valid and names the icon, the compressed files are reproducible, and the
# installed program,
# started from another folder, finds its fonts under the prefix; the same
# under a prefix of its own, and scripts/uninstall removing that again.
# Usage: test_install.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "${BASH_SOURCE[0]}")/installed_program.sh"

root=$(mktemp -d)
# cmake --install writes the list of files it installed into the build folder,
# where scripts/uninstall reads it: a drafter's own install keeps its list.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$root/manifest.kept"
restore() {
    if [ -f "$root/manifest.kept" ]; then mv -f "$root/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$root"
}
trap restore EXIT
prefix=/usr/local
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null
p=$root$prefix

for f in bin/sorvik-wizard lib/sorvik-wizard/modules/sorvik-window.so \
    lib/sorvik-wizard/private/libsorvik-core.so share/sorvik-wizard/sorvik.ttf \
    share/sorvik-wizard/sorvikn.ttf \
    share/applications/sorvik-wizard.desktop share/doc/sorvik-wizard/OFL.txt \
    share/doc/sorvik-wizard/copyright share/doc/sorvik-wizard/changelog.gz \
    share/man/man1/sorvik-wizard.1.gz \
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

# The changelog and the manual page as gzip -9n makes them (no name and no time
# in the header, the best compression flag), with the time of the changelog's
# latest entry: the same bytes and times from every build.
src=$(dirname "${BASH_SOURCE[0]}")/../..
changelog_time=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$src/packaging/changelog" | head -n 1)" +%s)
for f in share/doc/sorvik-wizard/changelog.gz share/man/man1/sorvik-wizard.1.gz; do
    # Bytes 3, 4-7 and 8: flags (a name is bit 3), time, extra flags (2: -9).
    read -r flags t0 t1 t2 t3 xfl < <(od -An -tu1 -j3 -N6 "$p/$f")
    ((flags == 0 && t0 + t1 + t2 + t3 == 0 && xfl == 2)) ||
        fail "$f: gzip header flags $flags, time $t0 $t1 $t2 $t3, extra $xfl (not gzip -9n)"
    [ "$(stat -c %Y "$p/$f")" = "${SOURCE_DATE_EPOCH:-$changelog_time}" ] ||
        fail "$f: time $(stat -c %Y "$p/$f"), not the changelog's $changelog_time"
done
zcmp "$p/share/doc/sorvik-wizard/changelog.gz" "$src/packaging/changelog" ||
    fail "installed changelog differs from packaging/changelog"
# Debian's copyright file carries the font's license whole and the Hershey terms.
copyright=$p/share/doc/sorvik-wizard/copyright
diff <(sed -n '/^License: OFL-1.1$/,/^$/p' "$copyright" | sed '1d;$d;s/^ //;s/^\.$//') \
    <(sed -n '/^SIL OPEN FONT LICENSE$/,$p' "$p/share/doc/sorvik-wizard/OFL.txt") ||
    fail "the OFL in the copyright file differs from OFL.txt"
for line in 'The Hershey Fonts were originally created by Dr.' 'James Hurt' \
    '*EXCEPT* the format distributed by'; do
    grep -qF -- "$line" "$copyright" || fail "copyright file lacks the Hershey terms: $line"
done

check_installed_program "$p/bin/sorvik-wizard" "$p/share/sorvik-wizard/sorvik.ttf"

# Any other prefix: the program finds the fonts under its own.
other=$root/opt/sorvik
cmake --install "$build" --prefix "$other" >/dev/null
check_installed_program "$other/bin/sorvik-wizard" "$other/share/sorvik-wizard/sorvik.ttf"

# scripts/uninstall removes every file of the last install and the folders it
# emptied, the prefix's bin, lib, share and share/man aside.
touch "$other/share/kept-file"
bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/uninstall" "$build" >/dev/null
left=$(cd "$other" && find . -mindepth 1 | sort | paste -sd ' ')
[ "$left" = "./bin ./lib ./share ./share/kept-file ./share/man" ] ||
    fail "after scripts/uninstall under $other: $left"
echo "install under $prefix and $other: files, desktop entry, icons, documents, program with its fonts, uninstall: ok"
