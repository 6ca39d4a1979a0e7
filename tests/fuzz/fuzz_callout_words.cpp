// libFuzzer target: the readers of a callout's words as the command line and
// the history call them (a welding symbol, a symbol beside a frame, a
// builder's frame, then the frame model), on any text. Whatever reads is
// written back in words and read again: the same value, the same lines.
// Built three times: FUZZ_KIND picks the reader a run starts from (0 all as
// the command line dispatches, 1 frames, 2 welds, 3 symbols beside a frame).
#include "companion.h"
#include "companion_text.h"
#include "frame.h"
#include "frame_text.h"
#include "text_form.h"
#include "tolerance_frame.h"
#include "weld.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void differs(const char *what, const QString &first, const QString &second) {
    std::fprintf(stderr, "%s: \"%s\" then \"%s\"\n", what, qPrintable(first), qPrintable(second));
    std::abort();
}

[[maybe_unused]] void weld(const QString &text) {
    const text_form::WeldResult r = text_form::read_weld(text);
    if (!r.weld)
        return;
    const QString words = text_form::weld_text(*r.weld);
    const text_form::WeldResult again = text_form::read_weld(words);
    if (!again.weld)
        differs("weld words do not read", words, again.error);
    if (!(*again.weld == *r.weld) || compose_weld(*again.weld) != compose_weld(*r.weld))
        differs("weld words read as another symbol", words, text_form::weld_text(*again.weld));
}

[[maybe_unused]] void companion(const QString &text) {
    const text_form::CompanionResult r = text_form::read_companion(text);
    if (!r.companion)
        return;
    const QString words = text_form::companion_text(*r.companion);
    const text_form::CompanionResult again = text_form::read_companion(words);
    if (!again.companion)
        differs("companion words do not read", words, again.error);
    if (!(*again.companion == *r.companion) ||
        compose_companion(*again.companion) != compose_companion(*r.companion))
        differs("companion words read as another symbol", words,
                text_form::companion_text(*again.companion));
}

[[maybe_unused]] void frame(const QString &text) {
    if (const text_form::FrameResult r = text_form::read_frame(text); r.frame) {
        // Read back through the command line's path, which falls to the
        // frame model where the builder's frame does not hold the words.
        const QString pipes = text_form::unicode_text(*r.frame);
        const text_form::FrameResult again = text_form::read_frame(pipes);
        if (again.frame) {
            if (compose_frame(again.frame->upper) != compose_frame(r.frame->upper) ||
                (r.frame->composite &&
                 compose_frame(again.frame->lower) != compose_frame(r.frame->lower)))
                differs("frame words draw another frame", pipes,
                        text_form::unicode_text(*again.frame));
        } else if (!frame_text::read(pipes).frame) {
            differs("frame words do not read", pipes, again.error);
        }
        return;
    }
    const frame_text::Result model = frame_text::read(text);
    if (!model.frame)
        return;
    const QString pipes = frame_text::unicode_text(*model.frame);
    const frame_text::Result again = frame_text::read(pipes);
    if (!again.frame)
        differs("frame model words do not read", pipes, again.error);
    if (!(*again.frame == *model.frame))
        differs("frame model words read as another frame", pipes,
                frame_text::unicode_text(*again.frame));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The command line refuses longer callouts before reading them.
    if (size > 4096)
        return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
#if FUZZ_KIND == 1
    frame(text);
#elif FUZZ_KIND == 2
    weld(text);
#elif FUZZ_KIND == 3
    companion(text);
#else
    if (text_form::is_weld(text))
        weld(text);
    else if (text_form::is_companion(text))
        companion(text);
    else
        frame(text);
#endif
    return 0;
}
