// Start-up figures for the start-up benchmark (bench/startup): when the
// environment variable SORVIK_STARTUP_REPORT holds the wall-clock time of the
// exec in nanoseconds since the epoch, the program prints the time to its
// window's first paint, the CPU time and the peak memory so far, then quits.
#pragma once

class QWidget;

// Arms the report for `window` when the benchmark asked for it; else does nothing.
void reportStartupWhenAsked(QWidget *window);
