// Reading a callout and checking a frame, as quick entry and every builder
// change do.
#include "frame_check.h"
#include "frame_text.h"
#include "text_form.h"

#include <benchmark/benchmark.h>

namespace {

const QString composite_callout = QStringLiteral("pos dia .010 M | A | B | C ; dia .004 M | A");

void read_callout(benchmark::State &state) {
    // The output first: the callout reads as a composite position frame.
    const auto r = text_form::read_frame(composite_callout);
    if (!r.frame || r.frame->composite_symbol != 0x2500) {
        state.SkipWithError("wrong output");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(text_form::read_frame(composite_callout));
}
BENCHMARK(read_callout);

void check_frame(benchmark::State &state) {
    // A composite frame with findings in both segments.
    const FrameCallout frame =
        *text_form::read_frame(QStringLiteral("pos .010 S | A | A ; dia .020 M | B")).frame;
    if (check::check_frame(frame, check::Standard::AsmeY14_5_2018).size() < 4) {
        state.SkipWithError("wrong output");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(check::check_frame(frame, check::Standard::AsmeY14_5_2018));
}
BENCHMARK(check_frame);

// A frame with entries of both standards: a projected zone with its height,
// a common datum and a datum with the translation modifier.
const QString model_callout = QStringLiteral("|⌖|⌀0.3ⓂⓅ12|A-B|C▷|D[u,v]|");

void read_model_callout(benchmark::State &state) {
    const auto r = frame_text::read(model_callout);
    if (!r.frame || frame_text::unicode_text(*r.frame) != model_callout) {
        state.SkipWithError("wrong output");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(frame_text::read(model_callout));
}
BENCHMARK(read_model_callout);

void check_model_frame(benchmark::State &state) {
    // Findings from the builder's rules and the entries' rules.
    const frame_model::Frame frame =
        *frame_text::read(QStringLiteral("pos sdia 0.3 M L P | A M-B | A ; 0.5/25 DYN | C")).frame;
    if (check::check_frame(frame, check::Standard::Iso1101).size() < 4) {
        state.SkipWithError("wrong output");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(check::check_frame(frame, check::Standard::Iso1101));
}
BENCHMARK(check_model_frame);

} // namespace

BENCHMARK_MAIN();
