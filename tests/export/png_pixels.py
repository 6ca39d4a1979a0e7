"""Reads every NAME.png in FOLDER with decoders other than the program's and
compares it with NAME.pgm, the picture it was made from: the chunks' CRCs,
the zlib stream whole with its Adler-32 (Python's zlib), and the pixels
(Pillow). Prints each fault; exit status 1 when there is one.
Usage: png_pixels.py FOLDER"""
import glob
import io
import os
import struct
import sys
import zlib

from PIL import Image


def faults_of(png, pgm):
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        return ["no PNG signature"]
    at, idat, header = 8, b"", None
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        data = png[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", png[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + data) != crc:
            return ["CRC of %s" % kind]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", data)
        elif kind == b"IDAT":
            idat += data
        at += 12 + length
    width, height, depth, colour = header[:4]
    if (depth, colour) != (8, 0):
        return ["not 8-bit grey: depth %d, colour type %d" % (depth, colour)]
    try:
        rows = zlib.decompress(idat)  # checks the Adler-32
    except zlib.error as e:
        return ["zlib: %s" % e]
    if len(rows) != height * (width + 1):
        return ["%d bytes of rows for %d x %d" % (len(rows), width, height)]
    picture = Image.open(io.BytesIO(png))
    picture.load()
    want = Image.open(io.BytesIO(pgm))
    if picture.mode != "L" or picture.size != want.size:
        return ["read as %s %s, made from %s" % (picture.mode, picture.size, want.size)]
    if picture.tobytes() != want.tobytes():
        return ["pixels differ"]
    return []


failed = False
names = sorted(glob.glob(os.path.join(sys.argv[1], "*.png")))
for path in names:
    with open(path, "rb") as f:
        png = f.read()
    with open(path[:-4] + ".pgm", "rb") as f:
        pgm = f.read()
    for fault in faults_of(png, pgm):
        print("%s: %s" % (os.path.basename(path), fault))
        failed = True
print("%d pictures read" % len(names))
sys.exit(1 if failed or not names else 0)
