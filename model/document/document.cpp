/*
 * Holds the two lines of a callout, what built each line, a store that keeps each line's text and
 * frame selection while the other line is being edited, and the weld, companion and frame
 * builders' selections. The builders' calls (setFrame, setWeld, setCompanion, setCallout, enter,
 * enterLines) route through fillCurrent, fillTop or fillBoth. These write the text and its made_by
 * kind, emit lineChanged and end in publish, which strips U+0000 and emits publishRequested.
 * switchLine stores the line left and restores the line entered. state() and restoreState snapshot
 * and bring back everything for undo, and publishedOf reads a snapshot back into the callout that
 * went out.
 */
#include "document.h"

#include <utility>

// Works on a copy, so a caller can compare sizes afterwards: the result is shorter only when the
// input held at least one U+0000.
QString without_nulls(const QString &text) {
    QString out = text;
    out.remove(QChar(u'\0'));
    return out;
}

void SymbolDocument::setText(Line line, const QString &text) {
    // An edit that leaves the text as it was returns here, so the line keeps the kind that built
    // it and stays publishable as that callout.
    if (text == texts_[index(line)])
        return;
    texts_[index(line)] = text;
    // Marking the line none makes publishedOf return an empty callout for it, since a hand-edited
    // line no longer matches any builder's selection; nothing is emitted or published here.
    made_by_[index(line)] = callout::Kind::none;
}

void SymbolDocument::setFrame(const FrameSelection &frame) {
    frame_ = frame;
    rebuildFrame();
}

void SymbolDocument::setCompositeSymbol(char16_t symbol) {
    composite_ = symbol;
    rebuildFrame();
}

// The current line's frame is the live selection, while the other line's frame comes from the
// store; e.g. with Bottom current in composite mode, upper is stored_[0].frame and lower is
// frame_.
FrameCallout SymbolDocument::callout() const {
    FrameCallout c;
    const auto frameOf = [this](Line line) {
        return line == current_ ? frame_ : stored_[index(line)].frame;
    };
    c.upper = frameOf(Line::Top);
    if (!composite_mode_)
        return c;
    c.composite = true;
    c.lower = frameOf(Line::Bottom);
    c.composite_symbol = composite_;
    return c;
}

// Repeats callout() over a snapshot instead of the live members; the two must pick frames the same
// way or undo would publish a different callout from the one shown.
FrameCallout SymbolDocument::calloutOf(const State &state) {
    FrameCallout c;
    const auto frameOf = [&state](Line line) {
        return line == state.current ? state.frame : state.stored[index(line)].frame;
    };
    c.upper = frameOf(Line::Top);
    if (!state.composite_mode)
        return c;
    c.composite = true;
    c.lower = frameOf(Line::Bottom);
    c.composite_symbol = state.composite;
    return c;
}

// Only the Top line's made_by decides the kind; the Bottom line matters only for composite frames
// and multi-segment entered frames.
callout::Callout SymbolDocument::publishedOf(const State &state) {
    using callout::Kind;
    const bool bottomShown = state.composite_mode;
    switch (state.made_by[0]) {
    case Kind::none:
        break;
    case Kind::frame: {
        FrameCallout frame = calloutOf(state);
        // A composite callout whose lower selection is empty and whose composite symbol is zero is
        // published as a single frame.
        if (frame.composite && frame.lower == FrameSelection{} && frame.composite_symbol == 0)
            frame.composite = false;
        // A composite frame still needs the Bottom line built by the frame builder, unless that
        // line is simply empty with an empty selection; otherwise the Bottom text is hand-made and
        // nothing is published.
        if (frame.composite && state.made_by[1] != Kind::frame &&
            !(state.texts[1].isEmpty() && frame.lower == FrameSelection{}))
            return {};
        return callout::of(frame);
    }
    case Kind::model_frame:
        // A missing entered frame publishes nothing; an entered frame of two or more segments also
        // needs composite mode on and a Bottom line made by the same entry.
        if (!state.entered || (state.entered->segments.size() > 1 &&
                               (!bottomShown || state.made_by[1] != Kind::model_frame)))
            return {};
        return callout::of(*state.entered);
    case Kind::weld:
        return callout::of(state.weld);
    case Kind::companion:
        return callout::of(state.companion);
    }
    return {};
}

void SymbolDocument::setCallout(const FrameCallout &callout) {
    // A single frame replaces the builder's selection and rebuilds only the current line, which
    // may be Bottom.
    if (!callout.composite) {
        frame_ = callout.upper;
        emit frameChanged();
        rebuildFrame();
        return;
    }
    // Each line is composed from its own frame, so Top and Bottom text match what rebuildFrame
    // would give for each selection.
    fillBoth({compose_frame(callout.upper), compose_frame(callout.lower)},
             {callout.upper, callout.lower}, callout.composite_symbol, callout::Kind::frame);
}

void SymbolDocument::fillBoth(const std::array<QString, 2> &lines,
                              const std::array<FrameSelection, 2> &frames, char16_t composite,
                              callout::Kind madeBy) {
    // Both flags are taken before the members change, so compositeModeChanged and
    // currentLineChanged fire only when the mode or the line really moved.
    const bool modeTurnedOn = !composite_mode_;
    const bool lineSwitched = current_ != Line::Top;
    composite_mode_ = true;
    current_ = Line::Top;
    composite_ = composite;
    stored_composite_ = composite_;
    for (Line line : {Line::Top, Line::Bottom}) {
        texts_[index(line)] = lines[index(line)];
        // Both lines are stored as they are filled, so a later switch to Bottom restores this text
        // and frame rather than an older store.
        stored_[index(line)] = {frames[index(line)], texts_[index(line)]};
        made_by_[index(line)] = stored_made_by_[index(line)] = madeBy;
    }
    frame_ = frames[0];
    emit frameChanged();
    if (lineSwitched)
        emit currentLineChanged(Line::Top);
    if (modeTurnedOn)
        emit compositeModeChanged(true);
    // Bottom is reported as restored, which leaves its caret alone, while Top is reported as a
    // frame rebuild, which puts the caret at the end and focus in the line.
    emit lineChanged(Line::Bottom, LineChange::restored);
    emit lineChanged(Line::Top, LineChange::frame);
    publish();
}

void SymbolDocument::enter(const callout::Callout &callout) {
    // The lines as read composed them; a value never read is composed here.
    const callout::Lines lines =
        callout.lines.lines.isEmpty() ? callout::compose(callout) : callout.lines;
    switch (callout.kind) {
    case callout::Kind::none:
        break;
    case callout::Kind::frame:
        if (callout.frame->composite) {
            fillBoth({lines.top(), lines.below()}, {callout.frame->upper, callout.frame->lower},
                     lines.composite, callout::Kind::frame);
            break;
        }
        frame_ = callout.frame->upper;
        emit frameChanged();
        fillCurrent(lines.top(), callout::Kind::frame);
        break;
    case callout::Kind::model_frame:
        // The builder's selection cannot hold this frame, so it is emptied and the frame kept in
        // entered_ for publishedOf.
        frame_ = FrameSelection{};
        entered_ = callout.model;
        // One line goes into the current line, with frameChanged emitted here because fillCurrent
        // does not emit it; two or more lines turn composite mode on through fillBoth, which uses
        // only the first two.
        if (lines.lines.size() < 2) {
            emit frameChanged();
            fillCurrent(lines.top(), callout::Kind::model_frame);
            break;
        }
        fillBoth({lines.top(), lines.below()}, {}, lines.composite, callout::Kind::model_frame);
        break;
    case callout::Kind::weld:
        // Weld and companion lines always go to the Top line whatever line is current; publishedOf
        // reads only the Top line for them.
        weld_ = *callout.weld;
        fillTop(lines.top(), callout::Kind::weld);
        break;
    case callout::Kind::companion:
        companion_ = *callout.companion;
        fillTop(lines.top(), callout::Kind::companion);
        break;
    }
}

void SymbolDocument::rebuildFrame() {
    // Marks the line as frame-built, so a later setText that changes it drops that mark.
    fillCurrent(compose_frame(frame_), callout::Kind::frame);
}

void SymbolDocument::enterLines(const QStringList &lines, char16_t composite) {
    // Both the selection and entered_ are cleared, and the lines are marked none, so publishedOf
    // yields an empty callout for them; an empty list fills the current line with an empty string
    // through value(0).
    frame_ = FrameSelection{};
    entered_.reset();
    if (lines.size() < 2) {
        emit frameChanged();
        fillCurrent(lines.value(0), callout::Kind::none);
        return;
    }
    fillBoth({lines[0], lines[1]}, {}, composite, callout::Kind::none);
}

void SymbolDocument::fillCurrent(const QString &line, callout::Kind madeBy) {
    // Writes the current line, which may be Bottom, unlike fillTop.
    texts_[index(current_)] = line;
    made_by_[index(current_)] = madeBy;
    emit lineChanged(current_, LineChange::frame);
    publish();
}

void SymbolDocument::setWeld(const WeldSelection &weld) {
    weld_ = weld;
    fillTop(compose_weld(weld), callout::Kind::weld);
}

void SymbolDocument::setCompanion(const Companion &companion) {
    companion_ = companion;
    fillTop(compose_companion(companion), callout::Kind::companion);
}

void SymbolDocument::fillTop(const QString &line, callout::Kind madeBy) {
    // Always the Top line; the weld change kind keeps the caret and selection where the user left
    // them.
    texts_[index(Line::Top)] = line;
    made_by_[index(Line::Top)] = madeBy;
    emit lineChanged(Line::Top, LineChange::weld);
    publish();
}

void SymbolDocument::store(Line line) {
    // The frame stored is the live selection whichever line is passed, so callers store only the
    // current line; the composite symbol is one value shared by both lines.
    stored_[index(line)] = {frame_, text(line)};
    stored_made_by_[index(line)] = made_by_[index(line)];
    stored_composite_ = composite_;
}

void SymbolDocument::restore(Line line) {
    // Brings back the line's text, the kind that made it, its frame and the shared composite
    // symbol, then tells the pages the frame changed.
    const StoredLine &kept = stored_[index(line)];
    frame_ = kept.frame;
    composite_ = stored_composite_;
    texts_[index(line)] = kept.text;
    made_by_[index(line)] = stored_made_by_[index(line)];
    emit frameChanged();
    emit lineChanged(line, LineChange::restored);
}

void SymbolDocument::switchLine(Line line) {
    if (line == current_)
        return;
    // A line left empty keeps what was stored when it last had text.
    if (!text(current_).isEmpty())
        store(current_);
    // current_ changes before restore so signals and callout() already see the new line as
    // current.
    current_ = line;
    restore(line);
    emit currentLineChanged(line);
}

void SymbolDocument::setCompositeMode(bool on) {
    // Stores unconditionally, even an empty line, before switchLine, which returns early when Top
    // is already current and would store nothing.
    store(current_);
    composite_mode_ = on;
    switchLine(Line::Top);
    emit compositeModeChanged(on);
    publish();
}

void SymbolDocument::setPasteSize(int size) {
    paste_size_ = size;
    publish();
}

void SymbolDocument::clear() {
    frame_ = {};
    // Only the current line is emptied; the other line and its store stay.
    texts_[index(current_)].clear();
    made_by_[index(current_)] = callout::Kind::none;
    emit frameChanged();
    emit lineChanged(current_, LineChange::cleared);
    // Storing after emptying makes the emptied line and empty frame the stored state, so switching
    // away and back does not bring the old text back.
    store(current_);
    publish();
}

void SymbolDocument::publish() {
    // The Bottom line is published only in composite mode, and only then cleaned.
    for (Line line : {Line::Top, Line::Bottom}) {
        // The Bottom line is left untouched outside composite mode, so U+0000 in it stays until
        // the mode is turned on.
        if (line == Line::Bottom && !composite_mode_)
            break;
        QString cleaned = without_nulls(text(line));
        // Removing characters can only shorten the text, so a size difference shows that something
        // was cleaned and the view must be told.
        if (cleaned.size() != text(line).size()) {
            texts_[index(line)] = std::move(cleaned);
            emit lineChanged(line, LineChange::cleaned);
        }
    }
    emit publishRequested();
}

SymbolDocument::State SymbolDocument::state() const {
    // Members are listed in the order State declares them; paste_size_ is left out because undo
    // does not take the paste size back.
    return {current_, texts_,          frame_,     composite_, stored_,         stored_composite_,
            weld_,    composite_mode_, companion_, made_by_,   stored_made_by_, entered_};
}

void SymbolDocument::restoreState(const State &state) {
    // The differences are taken before the members are overwritten, so only real changes of mode,
    // line, weld or companion emit their signals.
    const bool modeChanged = state.composite_mode != composite_mode_;
    const bool lineSwitched = state.current != current_;
    const bool weldChanged = !(state.weld == weld_);
    const bool companionChanged = state.companion != companion_;
    current_ = state.current;
    texts_ = state.texts;
    frame_ = state.frame;
    composite_ = state.composite;
    stored_ = state.stored;
    stored_composite_ = state.stored_composite;
    weld_ = state.weld;
    composite_mode_ = state.composite_mode;
    companion_ = state.companion;
    made_by_ = state.made_by;
    stored_made_by_ = state.stored_made_by;
    entered_ = state.entered;
    if (modeChanged)
        emit compositeModeChanged(composite_mode_);
    if (lineSwitched)
        emit currentLineChanged(current_);
    emit frameChanged();
    // this-> reaches the signal, since the local bool of the same name hides it.
    if (weldChanged)
        emit this->weldChanged();
    if (companionChanged)
        emit this->companionChanged();
    // Both lines are reported as restored regardless of change, so each view reloads its text
    // without moving focus.
    for (Line line : {Line::Top, Line::Bottom})
        emit lineChanged(line, LineChange::restored);
}
