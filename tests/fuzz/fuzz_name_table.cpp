// libFuzzer target: the name table reader on any bytes.
#include "font_tables.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    TFontNameInfo info;
    read_font_name_info({data, size}, info);
    // A name string is never longer than 63 bytes.
    for (int id = 0; id <= 22; ++id)
        if (const std::u16string *field = font_info_field(id, info); field && field->size() > 63)
            std::abort();
    return 0;
}
