"""The glyph contours of a DXF drawing the program wrote, one polygon a line
("x y x y ..."), for bench/dxf_library.cpp.
Usage: dxf_contours.py DRAWING.dxf > CONTOURS"""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for block in doc.blocks:
    for e in block:
        if e.dxftype() == "LWPOLYLINE":
            print(" ".join(f"{x:.6f} {y:.6f}" for x, y in e.get_points("xy")))
