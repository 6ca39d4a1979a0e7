#!/usr/bin/env bash
# The manual page as `man` shows it: groff (-ww, every warning) and man-db
# render it without a warning, its NAME line is one whatis entry, and every
# environment variable the program reads is described.
# Usage: test_manpage.sh PAGE.1.gz SOURCE_DIR
set -euo pipefail
page=$1 src=$2
fail() { echo "FAIL: $*"; exit 1; }

# groff's man macros on the page itself; anything on standard error is a warning.
warnings=$(zcat "$page" | groff -ww -man -Tutf8 -z 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff -ww: $warnings"
# man-db as lintian runs it, which also checks the encoding and the width.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man --warnings: $warnings"
# The same in the C locale (a minimal system, a container, an ssh session),
# where man draws ASCII: the page's symbols have letters to fall back on.
warnings=$(env -u LANG -u LANGUAGE LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man --warnings in the C locale: $warnings"

text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
for section in NAME SYNOPSIS DESCRIPTION ENVIRONMENT FILES; do
    grep -qx "$section" <<<"$text" || fail "no $section section"
done
# whatis and apropos read the NAME section: "name - summary".
lexgrog "$page" | grep -q ': "sorvik-wizard - compose ' || fail "whatis entry: $(lexgrog "$page")"

# The variables the program reads, from its sources, each with its own entry.
env_section=$(sed -n '/^ENVIRONMENT$/,/^[A-Z]/p' <<<"$text")
variables=$(grep -rhoE '(qEnvironmentVariable|qgetenv|env\.value)\((QStringLiteral\()?"[A-Z_]+"' \
    "$src/app" "$src/settings" "$src/font_files" "$src/io" "$src/cli" "$src/export" \
    "$src/model" | grep -oE '"[A-Z_]+"' | tr -d '"' | sort -u)
[ -n "$variables" ] || fail "no environment variables found in the sources"
for v in $variables; do
    grep -qE "^ {7}$v\$|^ {7}$v " <<<"$env_section" || fail "ENVIRONMENT does not describe $v"
done
echo "manual page renders without warnings; describes $(echo $variables)"
