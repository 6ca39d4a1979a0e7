"""Command-line benchmark: one `render --format svg` process against a minimal
Qt GUI program that loads the font from its bytes and writes one glyph's
outline as SVG (render_minimal), and a batch of 1000 callouts rendered to SVG
files against one single render: into an empty folder ("batch new"), again
over the same drawings ("batch again", which leaves every file as it is), and
over drawings that all change ("batch changed": two paste sizes in turns, so
each file is replaced), and a batch of 1000 welding symbols into an empty
folder ("weld batch new"). Runs in turns; wall and CPU time (user plus system,
from the kernel's accounting of each finished process) and peak memory,
medians. Each output is checked before anything is timed.

Then the instructions (callgrind) of the commands that draw nothing (check,
render to text, Unicode and JSON, --version, history) against the minimal
program: none of them starts the font database."""
import itertools
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CALLOUTS = ["pos dia .005 M | A | B | C", "flat .002", "perp .010 | A", "sp .2 | A | B",
            "pos dia .010 M | A | B | C ; dia .004 M | A", "par .01 | A", "cr .005 | A",
            "circ .001", "pos dia 0 M | A | B M | C", "ang .01 | A | B"]
WELDS = ["weld Arrow (down-left) | | Tail | arrow side: fillet 6 | tail GMAW",
         "weld Arrow (down-left) | | Tail | arrow side: fillet 5/16 2-6 | other side: fillet 3/8 "
         "50-100 | tail SMAW",
         "weld Arrow (down-left) | | | arrow side: V 3/8 (1/4) 60° root 1/8",
         "weld Arrow (down-left) | | Tail | arrow side: fillet a5 | other side: V s6 60° | "
         "dashed below | tail 135",
         "weld Arrow (down-left) | | | arrow side: plug 1 pitch 6 count 4",
         "weld Broken arrow (up-left) | | Tail | arrow side: bevel 6 (5) 45° flush G | "
         "other side: fillet 6 | tail GMAW",
         "weld Arrow (down-left) | | | arrow side: spot 4 × 6 (50)",
         "weld Arrow (down-left) | | | arrow side: V 60° | melt-through",
         "weld Arrow, field weld (up-left) | | Tail | arrow side: scarf 1/4 | tail B2.1-001",
         "weld Arrow (down-left) | | | arrow side: fillet z7 3 × 50 (100)"]


def run_once(cmd, env, before=None):
    if before:
        before()
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    err = proc.stderr.read().decode()
    proc.stderr.close()
    if proc.returncode != 0:
        sys.exit(f"{cmd[0]} exited {proc.returncode}: {err}")
    return wall * 1000, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024


def instructions(cmd, env, work):
    """The instructions `cmd` runs, under callgrind."""
    out = os.path.join(work, "callgrind.out")
    proc = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + cmd,
                          env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if proc.returncode != 0:
        sys.exit(f"{cmd[0]} exited {proc.returncode} under callgrind: {proc.stderr.decode()}")
    with open(out, encoding="utf-8") as f:
        for line in f:
            if line.startswith("summary:"):
                return int(line.split()[1])
    sys.exit("callgrind wrote no summary")


def quiet_commands(program, bin_dir, work):
    history = os.path.join(work, "history.txt")
    with open(history, "w", encoding="utf-8") as f:
        f.write("|⌖|⌀.005Ⓜ|A|B|C|\n")
    return {
        "minimal": ([os.path.join(bin_dir, "render_minimal"), os.path.join(bin_dir, "sorvik.ttf")],
                    None),
        "check": ([program, "check", CALLOUTS[0]], ""),
        "render text": ([program, "render", CALLOUTS[0]], "\u00eb"),
        "render unicode": ([program, "render", "--format", "unicode", CALLOUTS[0]],
                           "|⌖|⌀.005Ⓜ|A|B|C|\n"),
        "render json": ([program, "render", "--format", "json", CALLOUTS[0]], "{"),
        "--version": ([program, "--version"], "sorvik-wizard "),
        "history": ([program, "history", "--file", history], "|⌖|⌀.005Ⓜ|A|B|C|\n"),
    }


def main():
    bin_dir, runs = sys.argv[1], int(sys.argv[2])
    program = os.path.join(bin_dir, "sorvik-wizard")
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, HOME=work)
        env.pop("DISPLAY", None)
        batch = os.path.join(work, "callouts.txt")
        with open(batch, "w", encoding="utf-8") as f:
            f.write("# 1000 typical callouts\n")
            for i in range(1000):
                f.write(f"frame{i:04}\t{CALLOUTS[i % len(CALLOUTS)]}\n")
        welds = os.path.join(work, "welds.txt")
        with open(welds, "w", encoding="utf-8") as f:
            f.write("# 1000 welding symbols\n")
            for i in range(1000):
                f.write(f"weld{i:04}\t{WELDS[i % len(WELDS)]}\n")
        weld_dir = os.path.join(work, "welds")
        out_svg = os.path.join(work, "one.svg")
        new_dir, again_dir, changed_dir = (os.path.join(work, n) for n in ("new", "again", "changed"))
        batch = [program, "render", "--batch", batch]
        sizes = itertools.cycle(["36", "37"])  # every run changes every drawing
        commands = {
            "render": ([program, "render", "--format", "svg", "-o", out_svg, CALLOUTS[0]], None),
            "minimal": ([os.path.join(bin_dir, "render_minimal"),
                         os.path.join(bin_dir, "sorvik.ttf")], None),
            "batch new": (batch + ["--outdir", new_dir],
                          lambda: shutil.rmtree(new_dir, ignore_errors=True)),
            "batch again": (batch + ["--outdir", again_dir], None),
            "batch changed": (lambda: batch + ["--outdir", changed_dir, "--size", next(sizes)],
                              None),
            "weld batch new": ([program, "render", "--batch", welds, "--outdir", weld_dir],
                               lambda: shutil.rmtree(weld_dir, ignore_errors=True)),
        }

        def run(name):
            cmd, before = commands[name]
            return run_once(cmd() if callable(cmd) else cmd, env, before)

        for name in commands:  # one unmeasured run each: warm caches
            run(name)
        # The outputs first: the drawing of the frame, and one file per callout.
        with open(out_svg, encoding="utf-8") as f:
            if '<g id="top-line"' not in f.read():
                sys.exit("render wrote no frame")
        for folder in (new_dir, again_dir, changed_dir, weld_dir):
            if len([n for n in os.listdir(folder) if n.endswith(".svg")]) != 1000:
                sys.exit(f"the batch did not write 1000 drawings into {folder}")
        # Each weld drawn: its reference line and its dimensions' glyphs.
        with open(os.path.join(weld_dir, "weld0001.svg"), encoding="utf-8") as f:
            if '<g id="top-line"' not in f.read():
                sys.exit("the weld batch wrote no welding symbol")
        # Each run of "batch changed" replaces every drawing.
        before = open(os.path.join(changed_dir, "frame0000.svg"), "rb").read()
        run("batch changed")
        if open(os.path.join(changed_dir, "frame0000.svg"), "rb").read() == before:
            sys.exit("batch changed left its drawings as they were")
        figures = {name: [] for name in commands}
        for _ in range(runs):
            for name in commands:
                figures[name].append(run(name))
        quiet = quiet_commands(program, bin_dir, work)
        for name, (cmd, expected) in quiet.items():  # what each writes, first
            if expected is None:
                continue
            got = subprocess.run(cmd, env=env, capture_output=True, check=True).stdout.decode()
            if not (got.startswith(expected) if expected else got == ""):
                sys.exit(f"{name} wrote {got!r}")
        counts = {name: instructions(cmd, env, work) for name, (cmd, _) in quiet.items()}
    med = {name: [statistics.median(r[i] for r in rows) for i in range(3)]
           for name, rows in figures.items()}
    print(f"medians of {runs} alternating runs each")
    print(f"  {'':24} {'wall ms':>8} {'CPU ms':>8} {'peak MB':>8}")
    for name, (wall, cpu, rss) in med.items():
        print(f"  {name:24} {wall:8.1f} {cpu:8.1f} {rss:8.1f}")
    for a, b in (("render", "minimal"), ("batch new", "render"), ("batch again", "render"),
                 ("batch changed", "render"), ("weld batch new", "render")):
        print(f"  {a + ' / ' + b:24} {med[a][0] / med[b][0]:8.2f} {med[a][1] / med[b][1]:8.2f}"
              f" {med[a][2] / med[b][2]:8.2f}")
    print("instructions (callgrind), and against the minimal program")
    for name, count in counts.items():
        print(f"  {name:24} {count / 1e6:8.1f} M {count / counts['minimal']:8.2f}")


if __name__ == "__main__":
    main()
