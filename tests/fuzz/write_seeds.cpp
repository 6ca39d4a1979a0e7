// Writes small font files built from fields into the fuzzing corpus, as seeds
// that reach every branch of the reader. Usage: write_seeds CORPUS_DIR
#include "font_builder.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace fixture;

namespace {

// Writes the bytes as they are, in binary mode, to the name inside the corpus folder, replacing
// any file of that name there.
void write(const std::string &dir, const std::string &name, const Bytes &bytes) {
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

int main(int argc, char *argv[]) {
    // Exactly one argument, the corpus folder; anything else prints the usage and exits with
    // status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // One OS/2 table, built once, goes into several of the seeds below.
    const Bytes os2 = os2_table(8);
    write(dir, "seed-os2-only", font_file({{"OS/2", os2}}));
    write(dir, "seed-os2-and-names",
          font_file({{"OS/2", os2},
                     {"name", name_table({{mac, 5, std::string("Version 3.004 2012\0", 19)},
                                          {mac, 1, "Sorvik"},
                                          {windows, 1, utf16be("Sorvik"), 1, 0x409},
                                          {mac, 19, "Sample"},
                                          {mac, 0, "\xA9 2026"}})}}));
    // Two strings under the same id, the first 64 bytes long, one more than the name fuzz target
    // lets a read name hold, and a short one after it.
    write(dir, "seed-long-then-short",
          font_file({{"name", name_table({{mac, 5, std::string(64, 'a')}, {mac, 5, "short"}})}}));
    write(dir, "seed-string-past-end",
          font_file({{"name", name_table({{mac, 4, "X", 0, 0, -1, 60000}, {mac, 4, "Sorvik"}})}}));
    write(dir, "seed-tables-past-end", font_file({{"os/2", os2}, {"OS/2", os2}}, truetype, 65535));
    // A one-table font with its last byte dropped, so the file ends one byte before its own layout
    // does.
    Bytes cut = font_file({{"OS/2", os2}});
    cut.pop_back();
    write(dir, "seed-os2-cut", cut);
    return 0;
}
