#!/usr/bin/env bash
# Debian's own checker on the package that cpack made (test_package.sh): no
# error and no warning, except the one the package means to give, that the
# font which forbids embedding says so.
# Usage: test_lintian.sh DEB_DIR
set -euo pipefail
out=$1
fail() { echo "FAIL: $*"; exit 1; }
# lintian unpacks the package into a folder under TMPDIR and leaves it there.
TMPDIR=$(mktemp -d)
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

deb=$(ls "$out"/sorvik-wizard_*.deb)
deliberate='W: sorvik-wizard: truetype-font-prohibits-installable-embedding (never embed) [usr/share/sorvik-wizard/sorvikn.ttf]'
report=$(lintian --fail-on none --tag-display-limit 0 "$deb" 2>&1) ||
    fail "lintian did not run: $report"
findings=$(grep -E '^[EW]: ' <<<"$report" | grep -vxF -- "$deliberate" || true)
if [ -n "$findings" ]; then
    echo "$findings"
    fail "lintian: $(awk '{ print $3 }' <<<"$findings" | sort -u | paste -sd ' ')"
fi
grep -qxF -- "$deliberate" <<<"$report" ||
    fail "lintian no longer sees that sorvikn.ttf forbids embedding: $report"
echo "lintian on $(basename "$deb"): no errors, no warnings but the deliberate one"
