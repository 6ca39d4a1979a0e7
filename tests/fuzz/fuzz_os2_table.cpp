// libFuzzer target: the OS/2 table reader on any bytes.
#include "font_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Os2Info info;
    readOs2Info({data, size}, info);
    return 0;
}
