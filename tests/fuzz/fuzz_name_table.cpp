// libFuzzer target: the name table reader on any bytes.
#include "font_tables.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FontNameInfo info;
    readFontNames({data, size}, info);
    // A name string is never longer than 63 bytes.
    for (const FontNameField &name : fontNameFields)
        if ((info.*name.field).size() > 63)
            std::abort();
    return 0;
}
