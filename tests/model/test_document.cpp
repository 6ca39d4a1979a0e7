// The document without a window: the line store, composite mode, the
// builders' rebuilds, and one publish per action.
#include "document.h"
#include "symbol_string.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <type_traits>

Q_DECLARE_METATYPE(std::function<void(SymbolDocument &)>)

namespace {

FrameSelection position_frame() {
    FrameSelection f;
    f.symbol = 0x00FB;
    f.tolerance = u({0x00F9, 0x00EF});
    f.datums[0] = {u'A', 0};
    return f;
}

} // namespace

class TestDocument : public QObject {
    Q_OBJECT

private slots:
    // Lines are named, not numbered: no other index can be given.
    void lines_are_named() {
        static_assert(!std::is_convertible_v<int, Line>);
        SymbolDocument d;
        QCOMPARE(d.currentLine(), Line::Top);
        QCOMPARE(d.stored(Line::Top), StoredLine{});
        QCOMPARE(d.stored(Line::Bottom), StoredLine{});
        d.setText(Line::Top, QStringLiteral("typed"));
        // A switch to the current line stores and restores nothing.
        QSignalSpy restored(&d, &SymbolDocument::frameChanged);
        d.switchLine(Line::Top);
        QCOMPARE(restored.size(), 0);
        QCOMPARE(d.stored(Line::Top), StoredLine{});
        QCOMPARE(d.text(Line::Top), QStringLiteral("typed"));
    }

    void each_line_keeps_its_frame() {
        SymbolDocument d;
        d.setFrame(position_frame());
        const QString top = d.text(Line::Top);
        QVERIFY(!top.isEmpty());
        d.switchLine(Line::Bottom);
        // The Bottom line starts from the builder's start state.
        QCOMPARE(d.frame(), FrameSelection{});
        FrameSelection flat;
        flat.symbol = 0x00E4;
        d.setFrame(flat);
        QCOMPARE(d.text(Line::Bottom), u({0x00EB, 0x00E4, 0x00ED}));
        QCOMPARE(d.text(Line::Top), top);
        d.switchLine(Line::Top);
        QCOMPARE(d.frame(), position_frame());
        QCOMPARE(d.text(Line::Top), top);
        d.switchLine(Line::Bottom);
        QCOMPARE(d.frame(), flat);
    }

    // A line left empty is not stored: it comes back as last stored with text,
    // and so does the composite symbol.
    void an_emptied_line_comes_back() {
        SymbolDocument d;
        d.setFrame(position_frame());
        d.setCompositeSymbol(0x2502);
        const QString frame = d.text(Line::Top);
        d.switchLine(Line::Bottom);
        QCOMPARE(d.compositeSymbol(), char16_t(0x2502));
        d.switchLine(Line::Top);
        d.setText(Line::Top, QString());
        d.setCompositeSymbol(0x2510);
        d.setText(Line::Top, QString());
        d.switchLine(Line::Bottom);
        QCOMPARE(d.compositeSymbol(), char16_t(0x2502));
        d.switchLine(Line::Top);
        QCOMPARE(d.text(Line::Top), frame);
    }

    // The document holds plain values: the tolerance as typed and the
    // composite symbol as a code point; only the composed line is framed.
    void plain_values_are_composed_once() {
        SymbolDocument d;
        d.setCompositeMode(true);
        FrameSelection f;
        f.tolerance = QStringLiteral("0.05");
        d.setFrame(f);
        d.setCompositeSymbol(0x2500);
        QCOMPARE(d.frame().tolerance, QStringLiteral("0.05"));
        QCOMPARE(d.callout().upper.tolerance, QStringLiteral("0.05"));
        QCOMPARE(d.callout().composite_symbol, char16_t(0x2500));
        QCOMPARE(d.text(Line::Top), u({0x00EB, 0x00EE, 0x00F9, 0x00EE, 0x00F3, 0x00ED}));
        d.setCompositeSymbol(0);
        QCOMPARE(d.callout().composite_symbol, char16_t(0));
    }

    void composite_mode_off_returns_to_the_top_line() {
        SymbolDocument d;
        d.setCompositeMode(true);
        d.switchLine(Line::Bottom);
        d.setFrame(position_frame());
        const QString bottom = d.text(Line::Bottom);
        QSignalSpy lines(&d, &SymbolDocument::currentLineChanged);
        d.setCompositeMode(false);
        QCOMPARE(d.currentLine(), Line::Top);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(d.stored(Line::Bottom).text, bottom);
        QCOMPARE(d.text(Line::Bottom), bottom);
    }

    // Switching composite mode stores the current line as it is now: a line
    // the drafter emptied stays empty after the next line switch.
    void composite_mode_stores_the_current_line_data() {
        QTest::addColumn<bool>("compositeOn");
        QTest::newRow("turned on") << true;
        QTest::newRow("turned off") << false;
    }
    void composite_mode_stores_the_current_line() {
        QFETCH(bool, compositeOn);
        SymbolDocument d;
        d.setCompositeMode(!compositeOn);
        d.setFrame(position_frame());
        // A line switch stores the Top line with its frame.
        d.switchLine(Line::Bottom);
        d.switchLine(Line::Top);
        QVERIFY(!d.stored(Line::Top).text.isEmpty());
        d.setText(Line::Top, QString());
        d.setCompositeMode(compositeOn);
        QCOMPARE(d.stored(Line::Top).text, QString());
        d.switchLine(Line::Bottom);
        d.switchLine(Line::Top);
        QCOMPARE(d.text(Line::Top), QString());
    }

    void clear_empties_and_stores_the_current_line() {
        SymbolDocument d;
        d.setCompositeSymbol(0x2502);
        d.setFrame(position_frame());
        d.clear();
        QVERIFY(d.text(Line::Top).isEmpty());
        QCOMPARE(d.frame(), FrameSelection{});
        QCOMPARE(d.stored(Line::Top), StoredLine{});
        // Clear leaves the composite symbol alone.
        QCOMPARE(d.compositeSymbol(), char16_t(0x2502));
    }

    void a_weld_writes_the_top_line_only() {
        SymbolDocument d;
        d.setCompositeMode(true);
        d.switchLine(Line::Bottom);
        d.setText(Line::Bottom, QStringLiteral("bottom"));
        WeldSelection w;
        w.type = 0x0123;
        w.before_below = QStringLiteral("1/4");
        d.setWeld(w);
        QCOMPARE(d.text(Line::Top), compose_weld(w));
        QVERIFY(d.weld() == w);
        QCOMPARE(d.text(Line::Bottom), QStringLiteral("bottom"));
    }

    // Publishing drops U+0000 from the Top line, and from the Bottom line in
    // composite mode only.
    void publishing_cleans_the_published_lines() {
        SymbolDocument d;
        const QString nulls = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
        d.setText(Line::Top, nulls);
        d.setText(Line::Bottom, nulls);
        d.publish();
        QCOMPARE(d.text(Line::Top), QStringLiteral("ab"));
        QCOMPARE(d.text(Line::Bottom), nulls);
        d.setCompositeMode(true);
        QCOMPARE(d.text(Line::Bottom), QStringLiteral("ab"));
    }

    // A composite callout entered whole: composite mode on, both lines built
    // and stored, the Top line current; callout() gives it back.
    void a_composite_callout_sets_both_lines() {
        SymbolDocument d;
        d.setCompositeMode(true);
        d.switchLine(Line::Bottom);
        FrameCallout c;
        c.composite = true;
        c.upper = position_frame();
        c.upper.symbol = 0;
        c.lower = c.upper;
        c.lower.tolerance = u({0x00F9, 0x00EE});
        c.composite_symbol = 0x2500;
        QSignalSpy switched(&d, &SymbolDocument::currentLineChanged);
        QSignalSpy shown(&d, &SymbolDocument::frameChanged);
        d.setCallout(c);
        QCOMPARE(switched.size(), 1);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(d.currentLine(), Line::Top);
        QCOMPARE(d.text(Line::Top), compose_frame(c.upper));
        QCOMPARE(d.text(Line::Bottom), compose_frame(c.lower));
        QCOMPARE(d.stored(Line::Bottom), (StoredLine{c.lower, compose_frame(c.lower)}));
        QCOMPARE(d.compositeSymbol(), char16_t(0x2500));
        const FrameCallout back = d.callout();
        QVERIFY(back.composite);
        QCOMPARE(back.upper, c.upper);
        QCOMPARE(back.lower, c.lower);
        QCOMPARE(back.composite_symbol, char16_t(0x2500));
        d.switchLine(Line::Bottom);
        QCOMPARE(d.frame(), c.lower);
        QCOMPARE(d.callout().lower, c.lower);
        QCOMPARE(d.callout().upper, c.upper);

        // Out of composite mode the callout is the Top line's frame alone.
        QSignalSpy mode(&d, &SymbolDocument::compositeModeChanged);
        d.setCompositeMode(false);
        QVERIFY(!d.callout().composite);
        QCOMPARE(d.callout().upper, c.upper);
        // One frame goes into the current line, and composite mode stays off.
        d.setCallout({position_frame(), false, {}, 0});
        QCOMPARE(d.text(Line::Top), compose_frame(position_frame()));
        QVERIFY(!d.compositeMode());
        QCOMPARE(mode.size(), 1);
    }

    // Every action asks for exactly one publish; switching lines for none.
    void one_publish_per_action_data() {
        QTest::addColumn<std::function<void(SymbolDocument &)>>("action");
        QTest::addColumn<int>("publishes");
        using Action = std::function<void(SymbolDocument &)>;
        QTest::newRow("frame") << Action([](SymbolDocument &d) { d.setFrame(position_frame()); })
                               << 1;
        QTest::newRow("composite symbol")
            << Action([](SymbolDocument &d) { d.setCompositeSymbol(0x2502); }) << 1;
        QTest::newRow("weld") << Action([](SymbolDocument &d) { d.setWeld({}); }) << 1;
        QTest::newRow("composite mode on")
            << Action([](SymbolDocument &d) { d.setCompositeMode(true); }) << 1;
        QTest::newRow("composite mode off on the Bottom line") << Action([](SymbolDocument &d) {
            d.setCompositeMode(true);
            d.switchLine(Line::Bottom);
            d.setText(Line::Bottom, QStringLiteral("b"));
            d.setCompositeMode(false);
        }) << 2;
        QTest::newRow("callout") << Action([](SymbolDocument &d) {
            d.setCallout({position_frame(), false, {}, 0});
        }) << 1;
        QTest::newRow("composite callout") << Action([](SymbolDocument &d) {
            d.setCallout({position_frame(), true, position_frame(), 0x2500});
        }) << 1;
        QTest::newRow("paste size") << Action([](SymbolDocument &d) { d.setPasteSize(36); }) << 1;
        QTest::newRow("clear") << Action([](SymbolDocument &d) { d.clear(); }) << 1;
        QTest::newRow("switch line") << Action([](SymbolDocument &d) {
            d.switchLine(Line::Bottom);
            d.switchLine(Line::Top);
        }) << 0;
        QTest::newRow("typing") << Action([](SymbolDocument &d) {
            d.setText(Line::Top, QStringLiteral("x"));
        }) << 0;
    }
    void one_publish_per_action() {
        QFETCH(std::function<void(SymbolDocument &)>, action);
        QFETCH(int, publishes);
        SymbolDocument d;
        QSignalSpy spy(&d, &SymbolDocument::publishRequested);
        action(d);
        QCOMPARE(spy.size(), publishes);
    }
};

QTEST_APPLESS_MAIN(TestDocument)
#include "test_document.moc"
