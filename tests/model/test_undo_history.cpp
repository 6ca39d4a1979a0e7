// Undo steps without a window: what a step keeps, typing merged per pause,
// redo dropped by a new change, and the document's state put back whole.
#include "undo_history.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using State = SymbolDocument::State;

// Every state in these tests differs only in entry 0 of texts, so each comparison below turns on
// that one text.
State with_top(const QString &text) {
    State s;
    s.texts[0] = text;
    return s;
}

} // namespace

class TestUndoHistory : public QObject {
    Q_OBJECT

private slots:
    // The third value passed to record is a field number and a time in milliseconds. The rows show
    // that field 0, a builder choice, never merges, even with no gap. They also show that a gap of
    // exactly typing_pause_ms already splits the typing into two steps.
    void typing_merges_per_pause_data() {
        QTest::addColumn<int>("first_field");
        QTest::addColumn<int>("second_field");
        QTest::addColumn<qint64>("gap_ms");
        QTest::addColumn<int>("steps");
        QTest::newRow("same field, no pause") << 1 << 1 << qint64(200) << 1;
        QTest::newRow("same field after a pause") << 1 << 1 << UndoHistory::typing_pause_ms << 2;
        QTest::newRow("another field") << 1 << 2 << qint64(200) << 2;
        QTest::newRow("builder choices never merge") << 0 << 0 << qint64(0) << 2;
        QTest::newRow("typing after a choice") << 0 << 1 << qint64(0) << 2;
    }
    void typing_merges_per_pause() {
        QFETCH(int, first_field);
        QFETCH(int, second_field);
        QFETCH(qint64, gap_ms);
        QFETCH(int, steps);
        UndoHistory h;
        // Both records count from 5000 ms, so the second comes gap_ms later. With the same field
        // and 200 ms, the two edits become one step, and a single undo takes "ab" back to the
        // empty text.
        h.record(with_top({}), with_top("a"), {first_field, 5000});
        h.record(with_top("a"), with_top("ab"), {second_field, 5000 + gap_ms});
        QCOMPARE(int(h.undoSteps()), steps);
        // However merged, undo goes back step by step to the start.
        State now = with_top("ab");
        for (int i = 0; i < steps; ++i)
            now = h.undo(now);
        QCOMPARE(now, with_top({}));
        QVERIFY(!h.canUndo());
    }

    void redo_until_a_new_change() {
        UndoHistory h;
        h.record(with_top({}), with_top("a"));
        h.record(with_top("a"), with_top("a")); // no change, no step
        h.record(with_top("a"), with_top("b"));
        QCOMPARE(int(h.undoSteps()), 2);
        // undo is handed the current state and gives back the state from before the step; redo
        // does the reverse.
        QCOMPARE(h.undo(with_top("b")), with_top("a"));
        QCOMPARE(h.undo(with_top("a")), with_top({}));
        QCOMPARE(h.redo(with_top({})), with_top("a"));
        QVERIFY(h.canRedo());
        // Typing right after an undo starts a step of its own.
        h.record(with_top("a"), with_top("c"), {1, 10});
        // The new change clears what redo could have given back, and undo then returns to the
        // state from before the typing.
        QVERIFY(!h.canRedo());
        QCOMPARE(h.undo(with_top("c")), with_top("a"));
    }

    void oldest_steps_dropped() {
        UndoHistory h;
        // This records max_steps + 1 changes, "0" to "1" first, so exactly one step is over the
        // limit. The oldest step is the one dropped, so undoing everything that remains ends at
        // "1".
        for (std::size_t i = 0; i <= UndoHistory::max_steps; ++i)
            h.record(with_top(QString::number(i)), with_top(QString::number(i + 1)));
        QCOMPARE(h.undoSteps(), UndoHistory::max_steps);
        State now;
        while (h.canUndo())
            now = h.undo(now);
        QCOMPARE(now, with_top("1"));
    }

    // The document's state round trip: every part comes back, the pages hear of it.
    void document_state_restored() {
        // The document is built through its setters: a frame is set before and after switching to
        // the bottom line, then composite mode and a weld are set, so the kept state differs from
        // a fresh document's.
        SymbolDocument d;
        FrameSelection flat;
        flat.symbol = 0x00E4;
        d.setFrame(flat);
        d.setCompositeMode(true);
        d.switchLine(Line::Bottom);
        d.setFrame(flat);
        WeldSelection weld;
        weld.type = 0x0100;
        weld.after_below = QStringLiteral("2-5");
        d.setWeld(weld);
        const State kept = d.state();

        SymbolDocument fresh;
        // The spies are attached before restoreState, so they count only the signals the restore
        // itself emits; publishRequested must stay at zero.
        QSignalSpy lines(&fresh, &SymbolDocument::lineChanged);
        QSignalSpy welds(&fresh, &SymbolDocument::weldChanged);
        QSignalSpy modes(&fresh, &SymbolDocument::compositeModeChanged);
        QSignalSpy published(&fresh, &SymbolDocument::publishRequested);
        fresh.restoreState(kept);
        QCOMPARE(fresh.state(), kept);
        QCOMPARE(fresh.currentLine(), Line::Bottom);
        QCOMPARE(fresh.weld(), weld);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(welds.size(), 1);
        QCOMPARE(modes.size(), 1);
        QCOMPARE(published.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestUndoHistory)
#include "test_undo_history.moc"
