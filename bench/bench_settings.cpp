// Reading and rewriting the settings file: a usual file, and one of 10 MB
// that another program filled with short lines.
#include "ini_file.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray usual_file() {
    return "[Other]\nkey=value\n\n[SorvikWizard]\nFontSize=12\nImageOnly=1\n\n";
}

QByteArray ten_megabytes() {
    QByteArray b = "[Other]\n";
    for (int i = 0; b.size() < (10 << 20); ++i)
        b += "k" + QByteArray::number(i) + "=v\n";
    return b + "[SorvikWizard]\nFontSize=12\nImageOnly=1\n";
}

// Read both keys and write them back, as start-up and closing do.
QByteArray read_and_rewrite(const QByteArray &text) {
    IniFile ini = IniFile::parse(text);
    const QString size = ini.read_string(u"SorvikWizard", u"FontSize", {});
    const bool on = ini.read_bool(u"SorvikWizard", u"ImageOnly", false);
    ini.write_string(u"SorvikWizard", u"FontSize", size);
    ini.write_string(u"SorvikWizard", u"ImageOnly", on ? u"1" : u"0");
    return ini.text();
}

void run(benchmark::State &state, const QByteArray &text) {
    // The output first: the file comes back byte for byte as it was.
    if (read_and_rewrite(text) != text) {
        state.SkipWithError("wrong output");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(read_and_rewrite(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}

void usual(benchmark::State &state) {
    run(state, usual_file());
}

void large(benchmark::State &state) {
    run(state, ten_megabytes());
}

} // namespace

BENCHMARK(usual);
BENCHMARK(large)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
