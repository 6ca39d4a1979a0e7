"""Callouts drawn by `sorvik-wizard render --format dxf`, read back by ezdxf
(its audit finding no error: one block inserted at the origin, on the layer
of the callout's kind, the units and extents right) and drawn by a real CAD
program: LibreCAD converts each drawing to PDF, pdftoppm rasterises it, and
the drawing must match the program's own PNG of the callout: the same
proportions, the same ink, and the same closed compartments, so every rule
joins the next.
Usage: test_dxf_pictures.py PROGRAM [OUTPUT_FOLDER]
With OUTPUT_FOLDER the LibreCAD pictures and PNGs are kept there to look at."""
import io
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

import ezdxf
from ezdxf import bbox
from PIL import Image

PROGRAM = sys.argv[1]
KEEP = sys.argv[2] if len(sys.argv) > 2 else None
LIBRECAD = os.environ.get("SORVIK_TEST_LIBRECAD", "librecad")
LIBRECAD_SECONDS = 120

# The README's examples: name, callout, layer.
CALLOUTS = [
    ("frame", "pos dia .005 M | A | B | C", "FRAME"),
    ("composite", "pos dia .010 M | A | B | C ; dia .004 M | A", "COMPOSITE-FRAME"),
    ("stacked", "pos dia 0.5 M | A | B | C ; perp dia 0.1 M | A", "STACKED-FRAME"),
    ("weld", "weld arrow (down-left) | fillet, arrow side | tail | before below 1/4", "WELD"),
    ("datum", "datum A", "DATUM-FEATURE"),
    ("target", "target A1 dia 6", "DATUM-TARGET"),
    ("basic", "basic 25.4", "BASIC-DIMENSION"),
    ("surface", "surface removal Ra 0.8 lay ⊥", "SURFACE-TEXTURE"),
]

failures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what, flush=True)


def environment():
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["LC_ALL"] = "C.UTF-8"
    return env


def run(args, **kw):
    return subprocess.run([PROGRAM, *args], capture_output=True, env=environment(), timeout=60,
                          **kw)


def render_dxf(callout, path, *options):
    out = run(["render", "--format", "dxf", *options, "-o", path, callout])
    if out.returncode != 0:
        raise AssertionError(f"dxf of {callout!r}: {out.stderr.decode()}")


def render_png(callout):
    out = run(["render", "--format", "png", "--size", "36", "--scale", "4", "-o", "-", callout])
    if out.returncode != 0:
        raise AssertionError(f"png of {callout!r}: {out.stderr.decode()}")
    return Image.open(io.BytesIO(out.stdout)).convert("L")


def close(a, b, tolerance):
    return abs(a - b) <= tolerance


def check_drawing(name, path, layer, unit_code, measurement):
    """The file as a CAD program reads it; returns its extents' width and height."""
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    if auditor.has_errors:
        fail(f"{name}: audit: {[str(e.message) for e in auditor.errors]}")
    if doc.header["$INSUNITS"] != unit_code or doc.header["$MEASUREMENT"] != measurement:
        fail(f"{name}: units {doc.header['$INSUNITS']}, measurement {doc.header['$MEASUREMENT']}")
    inserts = list(doc.modelspace())
    if len(inserts) != 1 or inserts[0].dxftype() != "INSERT":
        fail(f"{name}: model space holds {[e.dxftype() for e in inserts]}, not one insert")
        return None
    insert = inserts[0]
    if tuple(insert.dxf.insert) != (0, 0, 0) or insert.dxf.layer != layer:
        fail(f"{name}: insert at {tuple(insert.dxf.insert)} on {insert.dxf.layer}")
    if layer not in doc.layers:
        fail(f"{name}: no layer {layer}")
    block = doc.blocks.get(insert.dxf.name)
    kinds = {e.dxftype() for e in block}
    if not {"HATCH", "LWPOLYLINE"} <= kinds or any(e.dxf.layer != layer for e in block):
        fail(f"{name}: the block holds {kinds} on {({e.dxf.layer for e in block})}")
    box = bbox.extents(block)
    ext_min, ext_max = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
    for got, want in ((box.extmin, ext_min), (box.extmax, ext_max)):
        if not (close(got[0], want[0], 1e-3 * ext_max[0]) and close(got[1], want[1], 1e-3 * ext_max[1])):
            fail(f"{name}: drawn from {box.extmin} to {box.extmax}, extents {ext_min} {ext_max}")
    if not (close(box.extmin[0], 0, 1e-6) and close(box.extmin[1], 0, 1e-6)):
        fail(f"{name}: the lower left corner is at {box.extmin}, not the origin")
    return ext_max[0], ext_max[1]


def librecad_png(dxf, folder, timeout=LIBRECAD_SECONDS):
    """LibreCAD's drawing of `dxf`, fitted to a page, black on white, as a picture."""
    home = os.path.join(folder, "home")
    runtime = os.path.join(folder, "runtime")
    os.makedirs(home, exist_ok=True)
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = environment()
    env.update(QT_QPA_PLATFORM="offscreen", HOME=home, XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(home, ".config"))
    pdf = os.path.splitext(dxf)[0] + ".pdf"
    try:
        done = subprocess.run([LIBRECAD, "dxf2pdf", "-a", "-m", "-o", pdf, dxf],
                              capture_output=True, env=env, timeout=timeout,
                              start_new_session=True)
    except subprocess.TimeoutExpired:
        raise AssertionError(f"LibreCAD did not convert {dxf} within {timeout} s")
    if done.returncode != 0 or not os.path.exists(pdf) or os.path.getsize(pdf) == 0:
        raise AssertionError(f"LibreCAD could not convert {dxf} (exit {done.returncode}): "
                             f"{done.stderr.decode(errors='replace')[-500:]}")
    prefix = os.path.splitext(dxf)[0] + "-page"
    subprocess.run(["pdftoppm", "-r", "150", "-gray", "-png", "-singlefile", pdf, prefix],
                   check=True, timeout=60)
    return Image.open(prefix + ".png").convert("L")


def inked(image):
    """The picture cropped to its ink, as ink (1) and paper (0)."""
    binary = image.point(lambda v: 255 if v < 128 else 0)
    box = binary.getbbox()
    if box is None:
        raise AssertionError("no ink")
    return binary.crop(box)


def large_compartments(binary, smallest):
    """The enclosed paper regions of at least `smallest` pixels."""
    w, h = binary.size
    px = binary.load()
    seen = bytearray(w * h)
    count = 0
    for start in range(w * h):
        if seen[start] or px[start % w, start // w]:
            continue
        stack, edge, size = [start], False, 0
        seen[start] = 1
        while stack:
            i = stack.pop()
            size += 1
            x, y = i % w, i // w
            if x in (0, w - 1) or y in (0, h - 1):
                edge = True
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if 0 <= nx < w and 0 <= ny < h:
                    j = ny * w + nx
                    if not seen[j] and not px[nx, ny]:
                        seen[j] = 1
                        stack.append(j)
        count += not edge and size >= smallest
    return count


def compare(name, cad, png):
    """LibreCAD's drawing against the PNG: proportions, ink where ink is, compartments."""
    a, b = inked(cad), inked(png)
    ratio_a, ratio_b = a.width / a.height, b.width / b.height
    if not close(ratio_a, ratio_b, 0.03 * ratio_b):
        fail(f"{name}: LibreCAD draws {a.width}x{a.height}, the PNG {b.width}x{b.height}")
        return
    size = (b.width, b.height)
    a = a.resize(size, Image.BILINEAR).point(lambda v: 255 if v >= 128 else 0)
    ink_a = sum(1 for v in a.getdata() if v)
    ink_b = sum(1 for v in b.getdata() if v)
    both = sum(1 for u, v in zip(a.getdata(), b.getdata()) if u and v)
    # Ink in both over ink in either: rasterised twice, edges differ by a pixel,
    # and the PNG puts the composite frame's lines on whole pixels.
    overlap = both / (ink_a + ink_b - both)
    if overlap < 0.7:
        fail(f"{name}: LibreCAD's ink and the PNG's overlap {overlap:.2f} ({ink_a} and {ink_b})")
    smallest = max(4, b.width * b.height // 20000)
    got, want = large_compartments(a, smallest), large_compartments(b, smallest)
    if got != want:
        fail(f"{name}: LibreCAD's drawing encloses {got} compartments, the PNG {want}")


def main():
    work = tempfile.mkdtemp(prefix="dxf-pictures-")
    try:
        # Units: the same callout at 3.5 mm and at 0.12 in differs only in scale.
        frame = CALLOUTS[0][1]
        mm, inch = os.path.join(work, "mm.dxf"), os.path.join(work, "in.dxf")
        render_dxf(frame, mm, "--units", "mm")
        render_dxf(frame, inch)
        mm_size = check_drawing("mm", mm, "FRAME", 4, 1)
        in_size = check_drawing("in", inch, "FRAME", 1, 0)
        if mm_size and in_size and not close(mm_size[0] / in_size[0], 3.5 / 0.12, 1e-3):
            fail(f"3.5 mm and 0.12 in: {mm_size} and {in_size}")
        # The frame is as tall as the font draws it for that letter height:
        # 1.73 times (the standards ask twice; the font draws it lower).
        render_dxf(frame, mm, "--units", "mm", "--height", "5")
        five = check_drawing("5 mm", mm, "FRAME", 4, 1)
        if five and not 1.65 <= five[1] / 5 <= 1.8:
            fail(f"a frame at 5 mm letters is {five[1]} mm tall")

        for name, callout, layer in CALLOUTS:
            path = os.path.join(work, name + ".dxf")
            render_dxf(callout, path, "--units", "mm")
            size = check_drawing(name, path, layer, 4, 1)
            if size is None:
                continue
            cad = librecad_png(path, work)
            png = render_png(callout)
            if KEEP:
                os.makedirs(KEEP, exist_ok=True)
                cad.save(os.path.join(KEEP, name + "-librecad.png"))
                png.save(os.path.join(KEEP, name + "-program.png"))
            compare(name, cad, png)

        # Two callouts inserted into one drawing keep their own blocks.
        names = {ezdxf.readfile(os.path.join(work, n + ".dxf")).modelspace()[0].dxf.name
                 for n, _, _ in CALLOUTS}
        if len(names) != len(CALLOUTS):
            fail(f"block names shared: {names}")

        # A LibreCAD that hangs, or fails, is reported as such, not waited for.
        for fake, text in (("sleep 600", "did not convert"), ("exit 3", "could not convert")):
            script = os.path.join(work, "fake-librecad")
            with open(script, "w") as f:
                f.write(f"#!/bin/sh\n{fake}\n")
            os.chmod(script, 0o755)
            global LIBRECAD
            real, LIBRECAD = LIBRECAD, script
            try:
                librecad_png(mm, work, timeout=2)
                fail(f"a LibreCAD that does '{fake}' went unnoticed")
            except AssertionError as e:
                if text not in str(e):
                    fail(f"a LibreCAD that does '{fake}': {e}")
            finally:
                LIBRECAD = real

        # Bad options: said plainly, nothing written.
        for args, said in (
                (["--format", "dxf", "--units", "cm"], "--units is mm or in"),
                (["--format", "dxf", "--height", "0"], "--height takes a number"),
                (["--format", "dxf", "--units", "mm", "--height", "2000"], "--height takes"),
                (["--format", "dxf", "--height", "nan"], "--height takes"),
                (["--format", "svg", "--height", "3"], "apply to --format dxf only")):
            target = os.path.join(work, "refused.dxf")
            out = run(["render", *args, "-o", target, frame])
            if out.returncode != 2 or said not in out.stderr.decode() or os.path.exists(target):
                fail(f"{args}: exit {out.returncode}, {out.stderr.decode()!r}")

        # A full disk (a file size limit): exit 2, the old drawing kept whole.
        old = os.path.join(work, "old.dxf")
        with open(old, "w") as f:
            f.write("old")

        def small_files():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))

        out = run(["render", "--format", "dxf", "-o", old, frame], preexec_fn=small_files)
        with open(old) as f:
            kept = f.read()
        if out.returncode != 2 or "File too large" not in out.stderr.decode() or kept != "old":
            fail(f"full disk: exit {out.returncode}, {out.stderr.decode()!r}, file {kept[:20]!r}")

        # A batch writes .dxf files, the same bytes as one at a time.
        batch = os.path.join(work, "batch.txt")
        with open(batch, "w") as f:
            f.write("".join(f"{n}\t{c}\n" for n, c, _ in CALLOUTS[:3]))
        out_dir = os.path.join(work, "out")
        out = run(["render", "--batch", batch, "--outdir", out_dir, "--format", "dxf",
                   "--units", "mm"])
        for n, _, _ in CALLOUTS[:3]:
            with open(os.path.join(out_dir, n + ".dxf"), "rb") as a, \
                    open(os.path.join(work, n + ".dxf"), "rb") as b:
                if out.returncode != 0 or a.read() != b.read():
                    fail(f"batch {n}: exit {out.returncode}, {out.stderr.decode()!r}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(CALLOUTS)} callouts: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
