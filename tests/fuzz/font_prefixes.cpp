// Reads prefixes of each font file given, each from a buffer of exactly its
// length so that the sanitizers see any read past it. A prefix gives either the
// whole file's OS/2 record or a cleared one, and each name either as in the whole
// file or empty. Every prefix that ends in the table directory or in a table
// the readers read (OS/2, name) is read, and every 61st byte elsewhere: the
// readers' answers change only where such a region ends, and copying every
// prefix of a font of several hundred kilobytes under the sanitizers takes
// longer than the suite may. Usage: font_prefixes FONT_FILE...
#include "font_tables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

std::uint32_t big_endian(const std::vector<std::uint8_t> &file, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | (at + std::size_t(i) < file.size() ? file[at + std::size_t(i)] : 0);
    return value;
}

// Whether a prefix of `length` bytes ends in the table directory or in the
// OS/2 or name table, give or take a few bytes.
bool read_closely(const std::vector<std::uint8_t> &file, std::size_t length) {
    const std::size_t tables = big_endian(file, 4, 2);
    if (length <= 12 + 16 * tables + 16)
        return true;
    for (std::size_t t = 0; t < tables; ++t) {
        const std::size_t record = 12 + 16 * t;
        const std::uint32_t tag = big_endian(file, record, 4);
        if (tag != 0x4F532F32 && tag != 0x6E616D65) // "OS/2", "name"
            continue;
        const std::size_t offset = big_endian(file, record + 8, 4);
        const std::size_t size = big_endian(file, record + 12, 4);
        if (length + 16 >= offset && length <= offset + size + 16)
            return true;
    }
    return false;
}

} // namespace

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
        std::size_t read = 0;
        for (std::size_t length = 0; length <= file.size(); ++length) {
            if (length % 61 != 0 && length != file.size() && !read_closely(file, length))
                continue;
            ++read;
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
        std::printf("%s: %zu prefixes of %zu read\n", argv[a], read, file.size() + 1);
    }
    return failures ? 1 : 0;
}
