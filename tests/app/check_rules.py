"""Checks that the frame rules of a picture read from the clipboard are drawn
lines. Usage: check_rules.py PICTURE.png SCALE

The frame's top and bottom rules are the first and the last run of rows that
at least 60 % of the columns of the picture's right third ink (at least 128
of 255; a symbol's crossbar between them may too). Along each, from 3 × SCALE columns in
from either end of its main row's ink, the main row must be at least 200 in
every column, and a column's ink summed over the rule's rows and the row above
and below may spread by at most 10 % of its median; columns where a stroke
meets the rule (ink two rows away) are left out. The picture must be 8-bit
grey."""
import statistics
import sys

from PIL import Image


def main():
    picture = Image.open(sys.argv[1])
    ends = 3 * int(sys.argv[2])
    if picture.mode != "L":
        print(f"FAIL: a {picture.mode} picture, not 8-bit grey")
        return 1
    w, h = picture.size
    start = w * 2 // 3
    px = picture.load()

    def ink(x, y):
        return 255 - px[x, y] if 0 <= y < h else 0

    def covered(y):
        return sum(ink(x, y) >= 128 for x in range(start, w)) >= 0.6 * (w - start)

    runs, y = [], 0
    while y < h:
        if not covered(y):
            y += 1
            continue
        top = y
        while y < h and covered(y):
            y += 1
        runs.append((top, y))
    if len(runs) < 2:
        print(f"FAIL: {len(runs)} rules found")
        return 1
    failures = []
    for top, bottom in (runs[0], runs[-1]):
        main_row = max(range(top, bottom), key=lambda r: sum(ink(x, r) for x in range(start, w)))
        inked = [x for x in range(start, w) if ink(x, main_row) >= 128]
        columns = [x for x in range(inked[0] + ends, inked[-1] - ends + 1)
                   if ink(x, top - 2) <= 8 and ink(x, bottom + 1) <= 8]
        sums = [sum(ink(x, r) for r in range(top - 1, bottom + 1)) for x in columns]
        least = min(ink(x, main_row) for x in columns)
        spread = (max(sums) - min(sums)) / statistics.median(sums)
        print(f"rule on rows {top}..{bottom - 1}: main row at least {least},"
              f" column ink {min(sums)}..{max(sums)} ({spread:.0%})")
        if least < 200 or spread > 0.1:
            failures.append(f"the rule on rows {top}..{bottom - 1} is not a drawn line")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
