#!/usr/bin/python3
"""Builds the Sorvik symbol font from its sources.

usage: build_fonts.py MANIFEST.json OUTDIR
Writes OUTDIR/sorvik.ttf (installable, embedding allowed) and
OUTDIR/sorvikn.ttf (embedding restricted); they differ only in OS/2 fsType.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sorvikfont import build  # noqa: E402

FILES = {"sorvik.ttf": 0, "sorvikn.ttf": 2}


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        manifest = json.load(f)
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    try:
        font = build.build(manifest, int(epoch) if epoch else None)
    except build.ManifestMismatch as e:
        print(f"The font does not match the code map:\n{e}", file=sys.stderr)
        return 1
    os.makedirs(argv[2], exist_ok=True)
    for name, fs_type in FILES.items():
        build.save(font, os.path.join(argv[2], name), fs_type)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
