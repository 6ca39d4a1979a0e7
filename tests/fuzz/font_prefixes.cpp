// Reads every prefix of each font file given, each from a buffer of exactly its
// length so that the sanitizers see any read past it. A prefix gives either the
// whole file's OS/2 record or a cleared one, and each name either as in the whole
// file or empty. Usage: font_prefixes FONT_FILE...
#include "font_tables.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

int main(int argc, char *argv[]) {
    int failures = 0;
    for (int a = 1; a < argc; ++a) {
        std::ifstream in(argv[a], std::ios::binary);
        const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
        Os2Info whole_os2;
        readOs2Info(file, whole_os2);
        FontNameInfo whole_names;
        readFontNames(file, whole_names);
        if (file.empty() || whole_os2 == Os2Info{} || whole_names == FontNameInfo{}) {
            std::fprintf(stderr, "%s: not a usable font\n", argv[a]);
            return 1;
        }
        for (std::size_t length = 0; length <= file.size(); ++length) {
            const auto prefix = std::make_unique<std::uint8_t[]>(length);
            std::copy_n(file.begin(), length, prefix.get());
            Os2Info os2;
            readOs2Info({prefix.get(), length}, os2);
            FontNameInfo names;
            readFontNames({prefix.get(), length}, names);
            bool ok = os2 == whole_os2 || os2 == Os2Info{};
            for (const FontNameField &name : fontNameFields)
                if (!(names.*name.field).empty() && names.*name.field != whole_names.*name.field)
                    ok = false;
            if (!ok && ++failures < 10)
                std::fprintf(stderr, "%s: prefix of %zu bytes read wrongly\n", argv[a], length);
        }
        std::printf("%s: %zu prefixes read\n", argv[a], file.size() + 1);
    }
    return failures ? 1 : 0;
}
