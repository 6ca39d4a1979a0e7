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
        TOS2Info whole_os2;
        read_os2_info(file, whole_os2);
        TFontNameInfo whole_names;
        read_font_name_info(file, whole_names);
        if (file.empty() || whole_os2 == TOS2Info{} || whole_names == TFontNameInfo{}) {
            std::fprintf(stderr, "%s: not a usable font\n", argv[a]);
            return 1;
        }
        for (std::size_t length = 0; length <= file.size(); ++length) {
            const auto prefix = std::make_unique<std::uint8_t[]>(length);
            std::copy_n(file.begin(), length, prefix.get());
            TOS2Info os2;
            read_os2_info({prefix.get(), length}, os2);
            TFontNameInfo names;
            read_font_name_info({prefix.get(), length}, names);
            bool ok = os2 == whole_os2 || os2 == TOS2Info{};
            for (int id = 0; id <= 22; ++id) {
                const std::u16string *field = font_info_field(id, names);
                if (field && !field->empty() && *field != *font_info_field(id, whole_names))
                    ok = false;
            }
            if (!ok && ++failures < 10)
                std::fprintf(stderr, "%s: prefix of %zu bytes read wrongly\n", argv[a], length);
        }
        std::printf("%s: %zu prefixes read\n", argv[a], file.size() + 1);
    }
    return failures ? 1 : 0;
}
