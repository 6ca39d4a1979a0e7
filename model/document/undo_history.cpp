/*
 * Keeps two stacks of whole document snapshots: record pushes the state before a change onto the
 * undo stack and empties redo, and undo and redo swap the current state onto the other stack;
 * callers check canUndo or canRedo first, as both pop without checking.
 */
#include "undo_history.h"

#include <utility>

void UndoHistory::record(const State &before, const State &after, Cause cause) {
    if (before == after)
        return;
    redo_.clear();
    // Keys in one field at 0 ms and 600 ms make one step holding the state before the first key;
    // last_ moves on each merge, so the pause is measured from the latest key.
    const bool merges = cause.typing_field != 0 && !undo_.empty() &&
                        last_.typing_field == cause.typing_field &&
                        cause.at_ms - last_.at_ms < typing_pause_ms;
    last_ = cause;
    if (merges)
        return;
    if (undo_.size() == max_steps)
        undo_.erase(undo_.begin());
    undo_.push_back(before);
}

UndoHistory::State UndoHistory::undo(const State &current) {
    State back = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back(current);
    // The next typing starts a step of its own.
    last_ = {};
    return back;
}

UndoHistory::State UndoHistory::redo(const State &current) {
    State forward = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back(current);
    last_ = {};
    return forward;
}
