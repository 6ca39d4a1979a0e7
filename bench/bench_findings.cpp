// The window's rule check on every change of the builder: the check of both
// lines and the finding shown on the Tolerance page, cut to fit its area.
#include "design.h"
#include "frame_check.h"
#include "text_form.h"
#include "widgets.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

FindingLabel *page_label() {
    // As on the Tolerance page in composite mode: its narrowest.
    static FindingLabel *label = [] {
        auto *l = new FindingLabel;
        l->setGeometry(95, 95, 170, 34);
        l->setFont(design::pixelFont(10));
        return l;
    }();
    return label;
}

void recheck(benchmark::State &state, const char *callout, bool clean) {
    const FrameCallout frame = *text_form::read_frame(QString::fromUtf8(callout)).frame;
    FindingLabel *label = page_label();
    // The output first: the findings shown, the first one cut at a word.
    const auto findings = check::check_frame(frame, check::Standard::AsmeY14_5_2018);
    label->showFindings(findings);
    const bool right = clean ? findings.empty() && label->text().isEmpty()
                             : label->fullText().count(u'\n') + 1 == qsizetype(findings.size()) &&
                                   label->text().endsWith(u'…');
    if (!right) {
        state.SkipWithError("wrong output");
        return;
    }
    for (auto _ : state)
        label->showFindings(check::check_frame(frame, check::Standard::AsmeY14_5_2018));
}

void clean_frame(benchmark::State &state) {
    recheck(state, "pos dia .010 M | A | B | C ; dia .004 M | A", true);
}
BENCHMARK(clean_frame);

void many_findings(benchmark::State &state) {
    recheck(state, "flat dia .010 M | A | A ; .020 | B", false);
}
BENCHMARK(many_findings);

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
