// Reading both tables of the project's font from disk, as the Settings page
// does at start-up and after "Install Font"; also the name table alone from memory.
#include "font_tables.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::filesystem::path font_path;

void both_tables(benchmark::State &state) {
    for (auto _ : state) {
        Os2Info os2;
        readOs2Info(font_path, os2);
        FontNameInfo names;
        readFontNames(font_path, names);
        benchmark::DoNotOptimize(os2);
        benchmark::DoNotOptimize(names);
    }
}

void name_table_in_memory(benchmark::State &state) {
    std::ifstream in(font_path, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    for (auto _ : state) {
        FontNameInfo names;
        readFontNames(file, names);
        benchmark::DoNotOptimize(names);
    }
}

BENCHMARK(both_tables)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(name_table_in_memory)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char **argv) {
    // The font lies beside the benchmark, as beside the program.
    font_path = std::filesystem::canonical("/proc/self/exe").parent_path() / "sorvik.ttf";
    Os2Info os2;
    readOs2Info(font_path, os2);
    FontNameInfo names;
    readFontNames(font_path, names);
    if (os2.usWeightClass != 400 || os2.fsType != 0 || names.version != u"Version 1.000") {
        std::fprintf(stderr, "%s is not read right\n", font_path.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
