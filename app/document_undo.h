// Undo and redo in the window: a step for every publish that changed the
// document, typing in one field merged per pause. Ctrl+Z in the lines and
// the builder's fields is the document's, not the field's own.
#pragma once

#include "undo_history.h"

#include <QElapsedTimer>
#include <QObject>

class QAction;
class QWidget;

class DocumentUndo : public QObject {
    Q_OBJECT
public:
    // Starts from the document's state as it is: nothing to undo.
    DocumentUndo(SymbolDocument *document, QObject *parent);

    // A field whose typing is one step per pause, and whose undo keys go to
    // the document.
    void watchTyping(QWidget *field);
    // A field whose typing changes no line (the quick entry): its undo keys
    // go to the document too, right after Enter took its callout.
    void takeUndoKeys(QWidget *field);
    QAction *undoAction() const { return undo_; }
    QAction *redoAction() const { return redo_; }
    void undo();
    void redo();
    // Inside the publish of an undo or redo.
    bool stepping() const { return stepping_; }

signals:
    // Undo or redo had nothing to take back or bring again.
    void refused(const QString &why);
    // A step was taken back or brought again, with its one publish.
    void stepped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void published();
    void step(bool forward);

    SymbolDocument *document_;
    UndoHistory history_;
    SymbolDocument::State committed_; // as last published
    QList<QWidget *> fields_;
    UndoHistory::Cause typing_; // the key typed since the last publish
    QElapsedTimer clock_;
    QAction *undo_, *redo_;
    bool stepping_ = false;
};
