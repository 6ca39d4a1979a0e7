/*
 * Measures start-up for a benchmark: an event filter on the window waits for its first paint, then
 * prints the wall time since an exec timestamp taken from the environment, the CPU time and the
 * peak memory, and quits the event loop.
 */
#include "startup_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

long long now_ns() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    // Seconds scale to nanoseconds on the realtime clock, the same epoch-based clock the timestamp
    // is given in.
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

class FirstPaint : public QObject {
public:
    FirstPaint(QWidget *window, long long exec_ns) : QObject(window), exec_ns_(exec_ns) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // seen_ lets only the first paint schedule a report; later paints just pass through.
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Once the paint that is under way has reached the screen.
            QMetaObject::invokeMethod(
                this, [this, watched] { report(static_cast<QWidget *>(watched)); },
                Qt::QueuedConnection);
        }
        // Returning false lets every event, the paint included, reach the window.
        return false;
    }

private:
    void report(const QWidget *window) const {
        const long long wall_ns = now_ns() - exec_ns_;
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        // User plus system time, each in seconds and microseconds, summed in microseconds.
        const long long cpu_us = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1'000'000LL +
                                 use.ru_utime.tv_usec + use.ru_stime.tv_usec;
        std::printf("first paint: window=%s width=%d height=%d wall_us=%lld cpu_us=%lld "
                    "maxrss_kb=%ld\n",
                    window->metaObject()->className(), window->width(), window->height(),
                    wall_ns / 1000, cpu_us, use.ru_maxrss);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    long long exec_ns_;
    bool seen_ = false;
};

} // namespace

void reportStartupWhenAsked(QWidget *window) {
    bool ok = false;
    // A missing or non-numeric variable leaves ok false and installs nothing; the filter is
    // parented to the window and goes with it.
    const long long exec_ns = qgetenv("SORVIK_STARTUP_REPORT").toLongLong(&ok);
    if (ok)
        window->installEventFilter(new FirstPaint(window, exec_ns));
}
