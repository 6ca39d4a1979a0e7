#include "document.h"

#include <utility>

QString without_nulls(const QString &text) {
    QString out = text;
    out.remove(QChar(u'\0'));
    return out;
}

void SymbolDocument::setFrame(const FrameSelection &frame) {
    frame_ = frame;
    rebuildFrame();
}

void SymbolDocument::setCompositeSymbol(char16_t symbol) {
    composite_ = symbol;
    rebuildFrame();
}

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

void SymbolDocument::setCallout(const FrameCallout &callout) {
    if (!callout.composite) {
        frame_ = callout.upper;
        emit frameChanged();
        rebuildFrame();
        return;
    }
    const bool modeTurnedOn = !composite_mode_;
    const bool lineSwitched = current_ != Line::Top;
    composite_mode_ = true;
    current_ = Line::Top;
    composite_ = callout.composite_symbol;
    stored_composite_ = composite_;
    for (Line line : {Line::Top, Line::Bottom}) {
        const FrameSelection &frame = line == Line::Top ? callout.upper : callout.lower;
        texts_[index(line)] = compose_frame(frame);
        stored_[index(line)] = {frame, texts_[index(line)]};
    }
    frame_ = callout.upper;
    emit frameChanged();
    if (lineSwitched)
        emit currentLineChanged(Line::Top);
    if (modeTurnedOn)
        emit compositeModeChanged(true);
    emit lineChanged(Line::Bottom, LineChange::restored);
    emit lineChanged(Line::Top, LineChange::frame);
    publish();
}

void SymbolDocument::setComposedFrame(const QStringList &lines, char16_t composite_symbol) {
    frame_ = FrameSelection{};
    if (lines.size() < 2) {
        texts_[index(current_)] = lines.value(0);
        emit frameChanged();
        emit lineChanged(current_, LineChange::frame);
        publish();
        return;
    }
    const bool modeTurnedOn = !composite_mode_;
    const bool lineSwitched = current_ != Line::Top;
    composite_mode_ = true;
    current_ = Line::Top;
    composite_ = composite_symbol;
    stored_composite_ = composite_;
    for (Line line : {Line::Top, Line::Bottom}) {
        texts_[index(line)] = lines.value(int(index(line)));
        stored_[index(line)] = {FrameSelection{}, texts_[index(line)]};
    }
    emit frameChanged();
    if (lineSwitched)
        emit currentLineChanged(Line::Top);
    if (modeTurnedOn)
        emit compositeModeChanged(true);
    emit lineChanged(Line::Bottom, LineChange::restored);
    emit lineChanged(Line::Top, LineChange::frame);
    publish();
}

void SymbolDocument::rebuildFrame() {
    texts_[index(current_)] = compose_frame(frame_);
    emit lineChanged(current_, LineChange::frame);
    publish();
}

void SymbolDocument::setWeld(const WeldSelection &weld) {
    weld_ = weld;
    texts_[index(Line::Top)] = compose_weld(weld);
    emit lineChanged(Line::Top, LineChange::weld);
    publish();
}

void SymbolDocument::setCompanion(const Companion &companion) {
    companion_ = companion;
    texts_[index(Line::Top)] = compose_companion(companion);
    emit lineChanged(Line::Top, LineChange::weld);
    publish();
}

void SymbolDocument::store(Line line) {
    stored_[index(line)] = {frame_, text(line)};
    stored_composite_ = composite_;
}

void SymbolDocument::restore(Line line) {
    const StoredLine &kept = stored_[index(line)];
    frame_ = kept.frame;
    composite_ = stored_composite_;
    texts_[index(line)] = kept.text;
    emit frameChanged();
    emit lineChanged(line, LineChange::restored);
}

void SymbolDocument::switchLine(Line line) {
    if (line == current_)
        return;
    // A line left empty keeps what was stored when it last had text.
    if (!text(current_).isEmpty())
        store(current_);
    current_ = line;
    restore(line);
    emit currentLineChanged(line);
}

void SymbolDocument::setCompositeMode(bool on) {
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
    texts_[index(current_)].clear();
    emit frameChanged();
    emit lineChanged(current_, LineChange::cleared);
    store(current_);
    publish();
}

void SymbolDocument::publish() {
    // The Bottom line is published only in composite mode, and only then cleaned.
    for (Line line : {Line::Top, Line::Bottom}) {
        if (line == Line::Bottom && !composite_mode_)
            break;
        QString cleaned = without_nulls(text(line));
        if (cleaned.size() != text(line).size()) {
            texts_[index(line)] = std::move(cleaned);
            emit lineChanged(line, LineChange::cleaned);
        }
    }
    emit publishRequested();
}

SymbolDocument::State SymbolDocument::state() const {
    return {current_,          texts_, frame_,          composite_, stored_,
            stored_composite_, weld_,  composite_mode_, companion_};
}

void SymbolDocument::restoreState(const State &state) {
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
    if (modeChanged)
        emit compositeModeChanged(composite_mode_);
    if (lineSwitched)
        emit currentLineChanged(current_);
    emit frameChanged();
    if (weldChanged)
        emit this->weldChanged();
    if (companionChanged)
        emit this->companionChanged();
    for (Line line : {Line::Top, Line::Bottom})
        emit lineChanged(line, LineChange::restored);
}
