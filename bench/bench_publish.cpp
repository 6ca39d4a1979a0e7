// One publish of the main window, in text mode and in composite mode
// (paste size 36, two lines of 40 symbols, canvas scale 2), offscreen.
#include "bundled_font.h"
#include "codemap.h"
#include "list_routines.h"
#include "mainform.h"
#include "renderer.h"
#include "widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

TMainForm *form = nullptr;

QString forty_symbols(int shift) {
    QString s;
    const QStringList &symbols = codemap::symbol_items();
    for (int i = 0; i < 40; ++i)
        s += symbols[1 + (i + shift) % (symbols.size() - 1)];
    return s;
}

void set_composite(bool on) {
    form->ImageOnly->setChecked(on);
    form->TopDisplayEdit->setText(forty_symbols(0));
    form->BottomDisplayEdit->setText(forty_symbols(3));
}

void text_publish(benchmark::State &state) {
    set_composite(false);
    for (auto _ : state)
        form->put_in_clipboard();
}

void composite_publish(benchmark::State &state) {
    set_composite(true);
    for (auto _ : state)
        form->put_in_clipboard();
    state.counters["scale"] = form->devicePixelRatioF();
    state.counters["width"] = form->Image1.width();
    state.counters["height"] = form->Image1.height();
}

BENCHMARK(text_publish)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(composite_publish)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    register_bundled_font(QCoreApplication::applicationDirPath());
    TMainForm window;
    window.show();
    form = &window;
    select_text(form->FontSizeCombo, QStringLiteral("36"));
    select_text(form->Composite, codemap::composite_items()[1]);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
