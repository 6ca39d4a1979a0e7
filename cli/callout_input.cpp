/*
 * Reads a callout's text into whichever kind it forms, composes the Top and Bottom lines shown for
 * it, and builds the renderer's input. read_callout refuses a text over the callout length limit
 * before any reader runs, then refuses a callout whose composed lines pass that same limit.
 * lines_of and picture_input each work from whichever of the Callout's readings is set.
 */
#include "callout_input.h"

#include "bundled_font.h"
#include "clipboard.h"
#include "companion_text.h"
#include "frame_text.h"
#include "text_form.h"
#include "work_limits.h"

#include <QStringList>
#include <algorithm>

namespace cli {
namespace {

// A model frame's lines: the all-around or all-over sign and the count before
// the first segment, the between sign after it; one line a segment.
QStringList model_lines(const frame_model::Frame &frame) {
    // Only the first segment's line gets the signs: with before B, above A, below W and lines L1
    // and L2, the result is "BA L1 W" then "L2"; a frame with no lines returns empty without them.
    const frame_model::Lines l = frame_model::compose(frame);
    QStringList out(l.lines.begin(), l.lines.end());
    if (out.isEmpty())
        return out;
    if (!l.above.isEmpty())
        out.first().prepend(l.above + u' ');
    out.first().prepend(l.before);
    if (!l.below.isEmpty())
        out.first() += u' ' + l.below;
    return out;
}

Callout read_callout_text(const QString &text) {
    if (text.size() > limits::callout_length)
        return {std::nullopt,
                std::nullopt,
                QStringLiteral("the callout is %1 characters long; a callout may be at most %2 "
                               "(the callout length limit)")
                    .arg(text.size())
                    .arg(limits::callout_length),
                {},
                {}};
    // Weld and companion forms are tried first; a text that matches either never reaches the frame
    // readers, and that reader's error is returned as it is.
    if (text_form::is_weld(text)) {
        text_form::WeldResult r = text_form::read_weld(text);
        return {std::nullopt, r.weld, r.error, {}, {}};
    }
    if (text_form::is_companion(text)) {
        text_form::CompanionResult r = text_form::read_companion(text);
        return {std::nullopt, std::nullopt, r.error, r.companion, {}};
    }
    text_form::FrameResult r = text_form::read_frame(text);
    if (r.frame)
        return {r.frame, std::nullopt, {}, {}, {}};
    // What the builder's selections cannot hold: every entry of both standards.
    frame_text::Result model = frame_text::read(text);
    // When the fuller reader also fails, the error reported is the builder reader's.
    return {std::nullopt, std::nullopt, model.frame ? QString() : r.error, {}, model.frame};
}

} // namespace

// Tried in the order weld, companion, model, builder frame; the last case dereferences frame, so
// the callout must read.
std::pair<QString, QString> lines_of(const Callout &c) {
    if (c.weld)
        return {compose_weld(*c.weld), QString()};
    if (c.companion)
        return {compose_companion(*c.companion), QString()};
    if (c.model) {
        const QStringList lines = model_lines(*c.model);
        // Top is the first model line and Bottom is the rest joined by newlines: three segments
        // give one Top line and a two-line Bottom.
        return {lines.value(0), lines.mid(1).join(u'\n')};
    }
    const FrameCallout &f = *c.frame;
    return {compose_frame(f.upper), f.composite ? compose_frame(f.lower) : QString()};
}

Callout read_callout(const QString &text) {
    Callout c = read_callout_text(text);
    if (!c.read())
        return c;
    const auto [top, bottom] = lines_of(c);
    // Composing adds signs, so the text's own length check is not enough; a model frame's Bottom
    // is measured whole, its line breaks included.
    if (const qsizetype longest = std::max(top.size(), bottom.size());
        longest > limits::callout_length)
        return {std::nullopt,
                std::nullopt,
                QStringLiteral("the callout makes a line of %1 characters; a line holds at most "
                               "%2 (the line length limit)")
                    .arg(longest)
                    .arg(limits::callout_length),
                {},
                {}};
    return c;
}

RenderInput picture_input(const Callout &c, const QString &top, const QString &bottom,
                          const Options &o) {
    RenderInput in;
    in.top = top;
    in.bottom = bottom;
    in.font = symbol_font(o.size);
    // A composite symbol is set only for a composite frame that has one; otherwise in.composite
    // stays empty.
    if (c.frame && c.frame->composite && c.frame->composite_symbol)
        in.composite = QString(QChar(c.frame->composite_symbol));
    if (c.model && c.model->composite)
        in.composite = QString(QChar(frame_model::compose(*c.model).composite_symbol));
    in.paste_size = o.size;
    in.scale = o.scale;
    return in;
}

} // namespace cli
