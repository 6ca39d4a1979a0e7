// The one reader: every kind of callout, from words and from its Unicode
// text, read to the value its kind's own reader gives, with the lines the
// builders compose; the limits it refuses at.
#include "callout.h"
#include "companion_text.h"
#include "frame_text.h"
#include "text_form.h"

#include <QTest>

Q_DECLARE_METATYPE(callout::Kind)

namespace {

// The value of `c`'s kind, as the kind's own reader gives it for `text`.
bool same_as_kinds_reader(const callout::Callout &c, const QString &text) {
    switch (c.kind) {
    case callout::Kind::none:
        return false;
    case callout::Kind::frame: {
        const auto r = text_form::read_frame(text);
        return r.frame && text_form::unicode_text(*r.frame) == text_form::unicode_text(*c.frame);
    }
    case callout::Kind::model_frame:
        return frame_text::read(text).frame == c.model;
    case callout::Kind::weld:
        return text_form::read_weld(text).weld == c.weld;
    case callout::Kind::companion:
        return text_form::read_companion(text).companion == c.companion;
    }
    return false;
}

} // namespace

class TestCallout : public QObject {
    Q_OBJECT

private slots:
    void each_kind_read_from_words_and_unicode_data() {
        QTest::addColumn<QString>("words");
        QTest::addColumn<callout::Kind>("kind");
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<int>("lines");
        using K = callout::Kind;
        QTest::newRow("frame") << "pos dia .005 M | A | B | C" << K::frame
                               << QStringLiteral("|⌖|⌀.005Ⓜ|A|B|C|") << 1;
        QTest::newRow("composite frame")
            << "pos dia .010 M | A | B | C ; dia .004 M | A" << K::frame
            << QStringLiteral("|⌖|⌀.010Ⓜ|A|B|C|\n|⌀.004Ⓜ|A|") << 2;
        QTest::newRow("projected zone") << "pos dia 0.3 M P 12 | A | B | C" << K::model_frame
                                        << QStringLiteral("|⌖|⌀0.3ⓂⓅ12|A|B|C|") << 1;
        QTest::newRow("ISO combined zone")
            << "flat 0.02 CZ" << K::model_frame << QStringLiteral("|⏥|0.02 CZ|") << 1;
        QTest::newRow("stacked frames") << "flat 0.02 ; par 0.05 | A" << K::model_frame
                                        << QStringLiteral("|⏥|0.02|\n|∥|0.05|A|") << 2;
        QTest::newRow("weld") << "weld tail | fillet, arrow side | | after below 2-5" << K::weld
                              << QString() << 1;
        QTest::newRow("datum target") << "target A1 point" << K::companion << QString() << 1;
        QTest::newRow("datum feature") << "datum B" << K::companion << QString() << 1;
    }

    void each_kind_read_from_words_and_unicode() {
        QFETCH(QString, words);
        QFETCH(callout::Kind, kind);
        QFETCH(QString, unicode);
        QFETCH(int, lines);
        const callout::Callout c = callout::read(words);
        QVERIFY2(c, qPrintable(c.error));
        QCOMPARE(c.kind, kind);
        QVERIFY(same_as_kinds_reader(c, words));
        QCOMPARE(c.lines, callout::compose(c));
        QCOMPARE(c.lines.lines.size(), lines);
        QVERIFY(!c.lines.top().isEmpty());
        // Its text form: the Unicode text of a frame, words otherwise; it
        // reads back to the same callout and the same lines.
        const QString written = callout::text(c);
        if (!unicode.isEmpty())
            QCOMPARE(written, unicode);
        const callout::Callout again = callout::read(written);
        QVERIFY2(again, qPrintable(again.error));
        QCOMPARE(again.kind, kind);
        QCOMPARE(callout::text(again), written);
        QCOMPARE(again.lines, c.lines);
    }

    // What no reader takes keeps the frame builder's message; the limits
    // name themselves.
    void refusals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown word") << "pos dia .005 X"
                                      << "X";
        QTest::newRow("weld, the weld reader's message") << "weld tail | nonsense"
                                                         << "A welding symbol names";
        QTest::newRow("callout too long")
            << QString(callout::max_length + 1, u'1') << "(the callout length limit)";
        QTest::newRow("line too long")
            << QString(callout::max_length - 1, u'0') + u'7' << "(the line length limit)";
    }

    void refusals() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        const callout::Callout c = callout::read(text);
        QVERIFY(!c);
        QCOMPARE(c.kind, callout::Kind::none);
        QVERIFY2(c.error.contains(message), qPrintable(c.error));
        QVERIFY(c.lines.lines.isEmpty());
    }

    // The Weld page's entry reads welding symbols only.
    void weld_expected() {
        const callout::Callout c = callout::read("flat .002", callout::Expect::weld);
        QVERIFY(!c);
        QVERIFY2(c.error.contains(u"weld"), qPrintable(c.error));
        QCOMPARE(callout::read("weld tail | fillet, arrow side |", callout::Expect::weld).kind,
                 callout::Kind::weld);
    }
};

QTEST_GUILESS_MAIN(TestCallout)
#include "test_callout.moc"
