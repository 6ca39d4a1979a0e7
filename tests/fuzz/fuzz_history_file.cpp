// libFuzzer target: the history file's reader on any bytes. What it reads is
// written and read again to the same entries, and the file written holds no
// raw control or direction character.
#include "callout_history.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const CalloutHistory read = CalloutHistory::fromText(
        QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    const QByteArray text = read.toText();
    std::size_t unreadable = 0;
    const CalloutHistory again = CalloutHistory::fromText(text, &unreadable);
    if (again.entries() != read.entries() || unreadable != 0) {
        std::fprintf(stderr, "the history file written does not read back: %s\n", text.constData());
        std::abort();
    }
    for (const char32_t u : QString::fromUtf8(text).toUcs4())
        if (u != U'\n' && u != U'\t' &&
            (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x202e))
            std::abort();
    return 0;
}
