// Undo and redo over the document: each step keeps the state it left.
// Typing merges into one step per pause, as editors do.
#pragma once

#include "document.h"

#include <QtGlobal>
#include <vector>

// What made a step: typing in one field (its key, never zero) merges with
// the step before it when that was typing in the same field less than a
// pause ago; zero never merges.
struct UndoCause {
    int typing_field = 0;
    qint64 at_ms = 0;
};

class UndoHistory {
public:
    using Cause = UndoCause;
    using State = SymbolDocument::State;

    // A pause longer than this between keys starts a new typing step.
    static constexpr qint64 typing_pause_ms = 1000;
    // The oldest steps are dropped beyond this many.
    static constexpr std::size_t max_steps = 500;

    // A change from `before` to `after`: a new step unless it merges, and
    // the steps undone before it are gone. No step when nothing changed.
    void record(const State &before, const State &after, Cause cause = {});
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The state to go back to from `current`, which redo brings back.
    State undo(const State &current);
    State redo(const State &current);
    std::size_t undoSteps() const { return undo_.size(); }

private:
    std::vector<State> undo_, redo_;
    Cause last_; // of the newest step
};
