// What the history adds to the window's work, with a history of 1 000
// entries: what a publish keeps (a copy of the document's state), taking a
// kept publish in (which callout, and putting it first: at the save two
// seconds later), reading the file once (the first save or the first
// Ctrl+H) and writing it. Each first checks its result.
#include "callout_history.h"
#include "history_file.h"
#include "text_form.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

CalloutHistory thousand_entries() {
    CalloutHistory h;
    for (int i = 0; i < int(CalloutHistory::max_entries); ++i)
        h.add(i % 2 ? QStringLiteral("|⌖|⌀.%1Ⓜ|A|B|C|").arg(i, 3, 10, QChar(u'0'))
                    : QStringLiteral("weld Tail | Fillet weld, arrow side | | after below %1-5")
                          .arg(i));
    return h;
}

void publish_keeps_state(benchmark::State &state) {
    SymbolDocument document;
    document.setCallout(*text_form::read_frame(QStringLiteral("pos dia .005 M | A | B | C")).frame);
    std::vector<SymbolDocument::State> kept;
    kept.reserve(64);
    for (auto _ : state) {
        if (kept.size() == 64)
            kept.clear();
        kept.push_back(document.state());
    }
    if (published_callout(kept.back()) != QStringLiteral("|⌖|⌀.005Ⓜ|A|B|C|"))
        state.SkipWithError("the kept state is not the published one");
}

// Two frames in turn, as a drafter switching between two callouts: each
// taken in is found deep in the history and moved first.
void take_callout(benchmark::State &state) {
    CalloutHistory history = thousand_entries();
    SymbolDocument frames[2];
    frames[0].setCallout(
        *text_form::read_frame(QStringLiteral("pos dia .005 M | A | B | C")).frame);
    frames[1].setCallout(*text_form::read_frame(QStringLiteral("flat .002")).frame);
    history.add(published_callout(frames[1]));
    history.add(published_callout(frames[0]));
    for (int i = 0; i < 998; ++i)
        history.add(QStringLiteral("|⏤|.%1|").arg(i));
    if (history.entries().size() != CalloutHistory::max_entries ||
        history.entries().back().callout != QStringLiteral("|⏥|.002|")) {
        state.SkipWithError("the frames are not the history's oldest entries");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const QString callout = published_callout(frames[n++ % 2]);
        history.add(callout);
        benchmark::DoNotOptimize(history.entries().front());
    }
    if (history.entries().front().callout.isEmpty())
        state.SkipWithError("nothing recorded");
}

void load_file(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(history_file_name);
    const CalloutHistory history = thousand_entries();
    QString error;
    if (!save_history(path, history, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        HistoryLoad loaded = load_history(path);
        if (loaded.history.entries() != history.entries()) {
            state.SkipWithError("the file does not read back");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * history.toText().size());
}

void save_file(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(history_file_name);
    const CalloutHistory history = thousand_entries();
    for (auto _ : state) {
        QString error;
        if (!save_history(path, history, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    if (load_history(path).history.entries() != history.entries())
        state.SkipWithError("the file does not read back");
}

} // namespace

BENCHMARK(publish_keeps_state)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(take_callout)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(load_file)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(save_file)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK_MAIN();
