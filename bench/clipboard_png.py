"""Times `xclip -o -t image/png` against the program's clipboard and against
xclip serving the same bytes. Usage: clipboard_png.py BENCH_PUBLISH FOLDER"""
import io
import os
import statistics
import subprocess
import sys
import time

from PIL import Image

bench, folder = sys.argv[1], sys.argv[2]
RUNS = 30


def read_png():
    start = time.perf_counter()
    out = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"],
                         check=True, capture_output=True, timeout=10).stdout
    return time.perf_counter() - start, out


def median_read(expected):
    times = []
    for _ in range(RUNS):
        t, out = read_png()
        if out != expected:
            sys.exit("the clipboard handed over other bytes")
        times.append(t)
    return statistics.median(times)


env = dict(os.environ, QT_QPA_PLATFORM="xcb")
for paste, count in ((36, 200), (36, 40)):
    program = subprocess.Popen([bench, "--serve", str(paste), str(count)], env=env,
                               stdout=subprocess.PIPE, text=True)
    try:
        ready = program.stdout.readline().split()
        assert ready and ready[0] == "ready", ready
        _, png = read_png()
        picture = Image.open(io.BytesIO(png))
        if "%dx%d" % picture.size != ready[1] or picture.mode != "L":
            sys.exit("not the picture: %s %s, served %s" % (picture.size, picture.mode, ready[1]))
        served = median_read(png)
    finally:
        program.terminate()
        program.wait()
    path = os.path.join(folder, "picture.png")
    with open(path, "wb") as f:
        f.write(png)
    floor_server = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "image/png",
                                     "-i", "-quiet", path], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
    try:
        time.sleep(0.3)
        floor = median_read(png)
    finally:
        floor_server.terminate()
        floor_server.wait()
    print("%d symbols a line at paste size %d (%s, %d KB): the program %.1f ms, xclip -i %.1f ms,"
          " %.2f x" % (count, paste, ready[1], len(png) // 1024, served * 1e3, floor * 1e3,
                       served / floor))
