#include "document_undo.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

DocumentUndo::DocumentUndo(SymbolDocument *document, QObject *parent)
    : QObject(parent), document_(document), committed_(document->state()) {
    clock_.start();
    undo_ = new QAction(tr("&Undo"), this);
    undo_->setObjectName(QStringLiteral("UndoItem"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = new QAction(tr("&Redo"), this);
    redo_->setObjectName(QStringLiteral("RedoItem"));
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Both stay enabled: a shortcut that can do nothing says why.
    connect(undo_, &QAction::triggered, this, &DocumentUndo::undo);
    connect(redo_, &QAction::triggered, this, &DocumentUndo::redo);
    connect(document_, &SymbolDocument::publishRequested, this, &DocumentUndo::published);
}

void DocumentUndo::watchTyping(QWidget *field) {
    fields_ << field;
    field->installEventFilter(this);
}

void DocumentUndo::takeUndoKeys(QWidget *field) {
    field->installEventFilter(this);
}

void DocumentUndo::published() {
    SymbolDocument::State now = document_->state();
    history_.record(committed_, now, typing_);
    committed_ = std::move(now);
    typing_ = {};
}

void DocumentUndo::undo() {
    step(false);
}

void DocumentUndo::redo() {
    step(true);
}

void DocumentUndo::step(bool forward) {
    if (!(forward ? history_.canRedo() : history_.canUndo())) {
        emit refused(forward ? tr("Nothing to redo") : tr("Nothing to undo"));
        return;
    }
    const SymbolDocument::State now = document_->state();
    committed_ = forward ? history_.redo(now) : history_.undo(now);
    typing_ = {};
    stepping_ = true;
    document_->restoreState(committed_);
    document_->publish();
    stepping_ = false;
    emit stepped();
}

bool DocumentUndo::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The field would take the keys for its own undo, which knows
        // nothing of the builder's steps.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            undo_->shortcuts().contains(QKeySequence(key->keyCombination())) ||
            redo_->shortcuts().contains(QKeySequence(key->keyCombination()))) {
            event->ignore();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool edits = (!text.isEmpty() && text.front().isPrint() &&
                            !(key->modifiers() & Qt::ControlModifier)) ||
                           key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
        const bool typed = edits && fields_.contains(watched);
        typing_ = typed ? UndoHistory::Cause{int(fields_.indexOf(watched)) + 1, clock_.elapsed()}
                        : UndoHistory::Cause{};
        return false;
    }
    case QEvent::FocusOut:
        typing_ = {};
        return false;
    default:
        return false;
    }
}
