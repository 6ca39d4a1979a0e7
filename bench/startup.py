"""Start-up benchmark: time from exec to the main window's first paint, CPU
time and peak memory by then, for the program and for a minimal Qt Widgets
program with an empty window of the same client size, run in turns. The
minimal program with one text label ("label") shows what drawing any text
costs."""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

REPORT = re.compile(
    r"first paint: window=(\w+) width=(\d+) height=(\d+) "
    r"wall_us=(\d+) cpu_us=(\d+) maxrss_kb=(\d+)")


def run_once(program, env):
    env = dict(env, SORVIK_STARTUP_REPORT=str(time.time_ns()))
    out = subprocess.run(program, env=env, capture_output=True, text=True, timeout=60)
    m = REPORT.search(out.stdout)
    if out.returncode != 0 or not m:
        sys.exit(f"{program}: no start-up report (exit {out.returncode})\n{out.stdout}{out.stderr}")
    window, width, height, wall, cpu, rss = m.groups()
    return window, (int(width), int(height)), int(wall) / 1000, int(cpu) / 1000, int(rss) / 1024


def check(name, window, size):
    """The report must come from the window that is meant: the right class, its size."""
    expected = {"program": "MainWindow", "minimal": "QWidget", "label": "QWidget"}[name]
    if window != expected:
        sys.exit(f"{name}: first paint of {window}, not {expected}")
    if size[0] != 400 or size[1] < 281:
        sys.exit(f"{name}: window of {size[0]} x {size[1]}, not 400 x 281 or more")


def measure(programs, platform, runs):
    with tempfile.TemporaryDirectory() as home:
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM=platform)
        figures = {name: [] for name in programs}
        for name, program in programs.items():  # one unmeasured start each: warm caches
            run_once(program, env)
        for _ in range(runs):
            for name, program in programs.items():
                window, size, *values = run_once(program, env)
                check(name, window, size)
                figures[name].append(values)
    return {name: [statistics.median(v[i] for v in rows) for i in range(3)]
            for name, rows in figures.items()}


def main():
    bin_dir, platform, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    minimal = os.path.join(bin_dir, "startup_minimal")
    programs = {"program": [os.path.join(bin_dir, "sorvik-wizard")],
                "minimal": [minimal],
                "label": [minimal, "--label"]}
    med = measure(programs, platform, runs)
    print(f"{platform}: medians of {runs} alternating runs each")
    print(f"  {'':8} {'wall ms':>8} {'CPU ms':>8} {'peak MB':>8}")
    for name in programs:
        wall, cpu, rss = med[name]
        print(f"  {name:8} {wall:8.1f} {cpu:8.1f} {rss:8.1f}")
    p = med["program"]
    for name in ("minimal", "label"):
        m = med[name]
        print(f"  {'/ ' + name:8} {p[0] / m[0]:8.2f} {p[1] / m[1]:8.2f} {p[2] / m[2]:8.2f}")


if __name__ == "__main__":
    main()
