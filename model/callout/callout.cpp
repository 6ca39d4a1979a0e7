#include "callout.h"

#include "companion_check.h"
#include "companion_text.h"
#include "frame_check.h"
#include "frame_text.h"
#include "text_form.h"
#include "weld_check.h"

#include <algorithm>

namespace callout {
namespace {

Callout refused(QString error) {
    Callout c;
    c.error = std::move(error);
    return c;
}

Callout read_text(const QString &text, Expect expect) {
    if (expect == Expect::weld || text_form::is_weld(text)) {
        text_form::WeldResult r = text_form::read_weld(text);
        return r.weld ? of(*r.weld) : refused(r.error);
    }
    if (text_form::is_companion(text)) {
        text_form::CompanionResult r = text_form::read_companion(text);
        return r.companion ? of(*r.companion) : refused(r.error);
    }
    text_form::FrameResult r = text_form::read_frame(text);
    if (r.frame)
        return of(*r.frame);
    // What the builder's selections cannot hold: every entry of both standards.
    frame_text::Result model = frame_text::read(text);
    return model.frame ? of(*model.frame) : refused(r.error);
}

template <auto member, typename Value> Callout made(Kind kind, const Value &value) {
    Callout c;
    c.kind = kind;
    c.*member = value;
    return c;
}

} // namespace

Callout read(const QString &text, Expect expect) {
    if (text.size() > max_length)
        return refused(QStringLiteral("the callout is %1 characters long; a callout may be at "
                                      "most %2 (the callout length limit)")
                           .arg(text.size())
                           .arg(max_length));
    Callout c = read_text(text, expect);
    if (!c)
        return c;
    c.lines = compose(c);
    qsizetype longest = 0;
    for (const QString &line : c.lines.lines)
        longest = std::max(longest, line.size());
    if (longest > max_length)
        return refused(QStringLiteral("the callout makes a line of %1 characters; a line holds "
                                      "at most %2 (the line length limit)")
                           .arg(longest)
                           .arg(max_length));
    return c;
}

Callout of(const FrameCallout &frame) {
    return made<&Callout::frame>(Kind::frame, frame);
}

Callout of(const frame_model::Frame &frame) {
    return made<&Callout::model>(Kind::model_frame, frame);
}

Callout of(const WeldSelection &weld) {
    return made<&Callout::weld>(Kind::weld, weld);
}

Callout of(const Companion &companion) {
    return made<&Callout::companion>(Kind::companion, companion);
}

Lines compose(const Callout &c) {
    switch (c.kind) {
    case Kind::none:
        break;
    case Kind::frame: {
        const FrameCallout &f = *c.frame;
        if (!f.composite)
            return {{compose_frame(f.upper)}, 0};
        return {{compose_frame(f.upper), compose_frame(f.lower)}, f.composite_symbol};
    }
    case Kind::model_frame: {
        // The all-around or all-over sign and the count before the first
        // segment, the between sign after it; a line a segment.
        const frame_model::Lines composed = frame_model::compose(*c.model);
        Lines out{QStringList(composed.lines.begin(), composed.lines.end()),
                  c.model->composite ? composed.composite_symbol : char16_t(0)};
        if (out.lines.isEmpty())
            return out;
        QString &first = out.lines.first();
        if (!composed.above.isEmpty())
            first.prepend(composed.above + u' ');
        first.prepend(composed.before);
        if (!composed.below.isEmpty())
            first += u' ' + composed.below;
        return out;
    }
    case Kind::weld:
        return {{compose_weld(*c.weld)}, 0};
    case Kind::companion:
        return {{compose_companion(*c.companion)}, 0};
    }
    return {};
}

QString text(const Callout &c) {
    switch (c.kind) {
    case Kind::none:
        break;
    case Kind::frame:
        return text_form::unicode_text(*c.frame);
    case Kind::model_frame:
        return frame_text::unicode_text(*c.model);
    case Kind::weld:
        return text_form::weld_text(*c.weld);
    case Kind::companion:
        return text_form::companion_text(*c.companion);
    }
    return {};
}

std::vector<check::Finding> findings(const Callout &c, check::Standard standard) {
    switch (c.kind) {
    case Kind::none:
        break;
    case Kind::frame:
        return check::check_frame(*c.frame, standard);
    case Kind::model_frame:
        return check::check_frame(*c.model, standard);
    case Kind::weld:
        return check::check_weld(*c.weld, standard);
    case Kind::companion:
        return check::check_companion(*c.companion, standard);
    }
    return {};
}

} // namespace callout
