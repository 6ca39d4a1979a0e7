// The text form of a frame: callouts read into the builder's selections, the
// frame they build, and the Unicode pipe text written back.
#include "codemap.h"
#include "symbol_string.h"
#include "text_form.h"

#include <QTest>

namespace {

// The Top and Bottom lines the builder writes for a callout.
QString lines(const FrameCallout &f) {
    // Builds expected strings in the form the test rows use: the upper line, then, for a composite
    // frame, '/' and the lower line.
    QString out = compose_frame(f.upper);
    if (f.composite)
        out += u'/' + compose_frame(f.lower);
    return out;
}

} // namespace

// Registers WeldSelection so it can be a QTest column and a QFETCH type.
Q_DECLARE_METATYPE(WeldSelection)

class TestTextForm : public QObject {
    Q_OBJECT

private slots:
    // The builder is the reference: each callout gives the selections whose
    // frame is the one the window builds from the same choices.
    void callouts_build_the_builders_frame_data() {
        // A composite value of 0 means the frame is not composite.
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<char16_t>("composite");
        // Position, framed ⌀, framed .005, Ⓜ, A, B, C.
        const QString worked = u({0xEB, 0xFB, 0xEC, 0xE0, 0xF9, 0xEE, 0xEE, 0xF3, 0xDE, 0xEC, 0xC0,
                                  0xEC, 0xC1, 0xEC, 0xC2, 0xED});
        // These four rows spell the same callout in words, in upper case, as Unicode pipe text and
        // with ø and a decimal comma. All must build the same lines.
        QTest::newRow("words") << "pos dia .005 M | A | B | C" << worked << char16_t(0);
        QTest::newRow("upper case, (M)") << "POS DIA .005 (M)|A|B|C" << worked << char16_t(0);
        QTest::newRow("Unicode pipe text")
            << QStringLiteral("|⌖|⌀.005Ⓜ|A|B|C|") << worked << char16_t(0);
        QTest::newRow("ø and a decimal comma")
            << QStringLiteral("⌖ ø,005 Ⓜ | A | B | C") << worked << char16_t(0);
        QTest::newRow("flatness") << "flat .002"
                                  << u({0xEB, 0xE4, 0xEC, 0xF9, 0xEE, 0xEE, 0xF0, 0xED})
                                  << char16_t(0);
        QTest::newRow("⊥ for perpendicularity, datum modifier")
            << QStringLiteral("⊥ 0.1 | A Ⓜ")
            << u({0xEB, 0xE3, 0xEC, 0xEE, 0xF9, 0xEF, 0xEC, 0xC0, 0xDE, 0xED}) << char16_t(0);
        QTest::newRow("no characteristic")
            << "dia 1 | A" << u({0xEB, 0xE0, 0xEF, 0xEC, 0xC0, 0xED}) << char16_t(0);
        // Composite: the characteristic becomes the composite symbol; the lines have none.
        QTest::newRow("composite")
            << "pos dia .010 M | A | B | C ; dia .004 M | A"
            << u({0xEB, 0xE0, 0xF9, 0xEE, 0xEF, 0xEE, 0xDE, 0xEC, 0xC0, 0xEC, 0xC1, 0xEC, 0xC2,
                  0xED}) +
                   u'/' + u({0xEB, 0xE0, 0xF9, 0xEE, 0xEE, 0xF2, 0xDE, 0xEC, 0xC0, 0xED})
            << char16_t(0x2500);
        // In Unicode text a newline separates the segments, as ';' does in words.
        QTest::newRow("composite on two lines, Unicode")
            << QStringLiteral("|⌓|0.2|A|B|\n|0.05|A|")
            << u({0xEB, 0xEE, 0xF9, 0xF0, 0xEC, 0xC0, 0xEC, 0xC1, 0xED}) + u'/' +
                   u({0xEB, 0xEE, 0xF9, 0xEE, 0xF3, 0xEC, 0xC0, 0xED})
            << char16_t(0x252C);
    }
    // Runs once per data row.
    void callouts_build_the_builders_frame() {
        QFETCH(QString, callout);
        QFETCH(QString, lines);
        QFETCH(char16_t, composite);
        const text_form::FrameResult r = text_form::read_frame(callout);
        QVERIFY2(r.frame, qPrintable(r.error));
        // The fetched variable named lines hides the helper, so the helper is called through ::.
        QCOMPARE(::lines(*r.frame), lines);
        QCOMPARE(r.frame->composite_symbol, composite);
        // The composite flag must be true exactly when a composite symbol was expected.
        QCOMPARE(r.frame->composite, composite != 0);
    }

    // Each callout and the Unicode pipe text it must write.
    void unicode_text_reads_back_the_same_frame_data() {
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("unicode");
        QTest::newRow("worked") << "pos dia .005 M | A | B M | C"
                                << QStringLiteral("|⌖|⌀.005Ⓜ|A|BⓂ|C|");
        QTest::newRow("every characteristic and modifier")
            << "sp 0.1 U" << QStringLiteral("|⌓|0.1Ⓤ|");
        QTest::newRow("composite") << "pos dia .010 M | A | B ; dia .004 M | A"
                                   << QStringLiteral("|⌖|⌀.010Ⓜ|A|B|\n|⌀.004Ⓜ|A|");
        // T reads as the tangent-plane modifier Ⓣ.
        QTest::newRow("tangent plane") << "par .01 T | A" << QStringLiteral("|∥|.01Ⓣ|A|");
    }
    // Words are read to a frame and written as Unicode. That text is read again, and the second
    // frame must build the same lines and composite symbol.
    void unicode_text_reads_back_the_same_frame() {
        QFETCH(QString, callout);
        QFETCH(QString, unicode);
        const auto first = text_form::read_frame(callout);
        QVERIFY2(first.frame, qPrintable(first.error));
        QCOMPARE(text_form::unicode_text(*first.frame), unicode);
        const auto again = text_form::read_frame(unicode);
        QVERIFY2(again.frame, qPrintable(again.error));
        // Here no local named lines exists, so the helper needs no qualifier.
        QCOMPARE(lines(*again.frame), lines(*first.frame));
        QCOMPARE(again.frame->composite_symbol, first.frame->composite_symbol);
    }

    // 14 words times 7 modifiers gives 98 callouts. Each must read, use listed glyphs and survive
    // a write-and-read through Unicode text.
    void every_characteristic_round_trips() {
        for (const char *word : {"pos", "flat", "str", "circ", "cyl", "lp", "sp", "perp", "par",
                                 "ang", "conc", "sym", "cr", "tr"}) {
            for (const char *mod : {"M", "L", "S", "T", "F", "P", "U"}) {
                const QString callout = QStringLiteral("%1 .1 %2 | A").arg(word, mod);
                const auto r = text_form::read_frame(callout);
                QVERIFY2(r.frame, qPrintable(callout + r.error));
                QVERIFY(codemap::symbol_items().contains(QString(QChar(r.frame->upper.symbol))));
                QVERIFY(
                    codemap::condition_items().contains(QString(QChar(r.frame->upper.condition))));
                const auto back = text_form::read_frame(text_form::unicode_text(*r.frame));
                QVERIFY2(back.frame, qPrintable(callout));
                // Only the upper line is compared, since these frames have one segment.
                QCOMPARE(compose_frame(back.frame->upper), compose_frame(r.frame->upper));
            }
        }
    }

    // Welding symbols in words: the builder's symbol for the same selections.
    void weld_callouts_build_the_builders_symbol_data() {
        QTest::addColumn<QString>("callout");
        // Row 1 shows the WeldSelection field order: front, type, end, then before above, before
        // below, after above, after below. Row 2 shows "a 2" read as "A 2".
        QTest::addColumn<WeldSelection>("expected");
        QTest::newRow("fillet with its size and pitch")
            << "weld arrow (down-left) | fillet, arrow side | tail | before below 1/4 | "
               "after below 2-5"
            << WeldSelection{0x013F, 0x0143, 0x0102, {}, "1/4", {}, "2-5"};
        QTest::newRow("names as the tool tips give them, any case")
            << "WELD Arrow, field weld, weld all around (up-left)|V-groove weld, other side|"
               "Arrow (up-right)|after above a 2"
            << WeldSelection{0x0105, 0x0125, 0x013E, {}, {}, "A 2", {}};
        // Empty left and right ends read as code 0.
        QTest::newRow("ends left empty") << "weld | Staggered intermittent fillet, both sides | "
                                         << WeldSelection{0, 0x0146, 0, {}, {}, {}, {}};
    }
    // The composed strings are compared rather than the fields, so selections that compose the
    // same way pass.
    void weld_callouts_build_the_builders_symbol() {
        QFETCH(QString, callout);
        QFETCH(WeldSelection, expected);
        QVERIFY(text_form::is_weld(callout));
        const text_form::WeldResult r = text_form::read_weld(callout);
        QVERIFY2(r.weld, qPrintable(r.error));
        QCOMPARE(compose_weld(*r.weld), compose_weld(expected));
        QVERIFY(!compose_weld(*r.weld).isEmpty());
    }

    void every_weld_item_reads_back_from_its_words() {
        // n picks the weld list and, below, the field its item fills: front, type or end.
        const QStringList *lists[] = {&codemap::weld_front_items(), &codemap::weld_type_items(),
                                      &codemap::weld_end_items()};
        for (int n = 0; n < 3; ++n) {
            for (const QString &item : *lists[n]) {
                WeldSelection w;
                (n == 0   ? w.front
                 : n == 1 ? w.type
                          : w.end) = item.isEmpty() ? char16_t(0) : item[0].unicode();
                // A text field is set for every item, so the written words always carry a keyed
                // text too.
                w.before_above = QStringLiteral("3/8");
                // weld_text writes the selection as words, and read_weld must read them back to
                // the same symbol.
                const QString words = text_form::weld_text(w);
                const text_form::WeldResult r = text_form::read_weld(words);
                QVERIFY2(r.weld, qPrintable(words + u' ' + r.error));
                QCOMPARE(compose_weld(*r.weld), compose_weld(w));
            }
        }
        // "welding" only begins with "weld", and "pos .1" is a frame. is_weld must reject both.
        QVERIFY(!text_form::is_weld(QStringLiteral("welding")));
        QVERIFY(!text_form::is_weld(QStringLiteral("pos .1")));
    }

    void unreadable_welds_name_the_word_data() {
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("error");
        // Columns count from 1. This 30-character callout ends at column 30, so the missing field
        // is reported at column 31, one past the end.
        QTest::newRow("too few fields")
            << "weld tail | fillet, arrow side"
            << QStringLiteral("A welding symbol names its left end, weld type and right end, "
                              "each after “|” at column 31");
        // "arrow (sideways)" starts at the sixth character, after "weld ".
        QTest::newRow("unknown end") << "weld arrow (sideways) | | tail"
                                     << QStringLiteral("“arrow (sideways)” is not a left end at "
                                                       "column 6");
        QTest::newRow("a right end on the left")
            << "weld arrow (down-right) | | "
            << QStringLiteral("“arrow (down-right)” is not a left end at column 6");
        // The text key starts at column 12, after three '|' fields.
        QTest::newRow("unknown text key") << "weld | | | between above 1"
                                          << QStringLiteral("“between above 1” is not one of "
                                                            "“before above”, “before below”, "
                                                            "“after above”, “after below” at "
                                                            "column 12");
        QTest::newRow("no glyph") << "weld | | | before above 1#"
                                  << QStringLiteral("“#” has no weld text glyph at column 25");
    }
    void unreadable_welds_name_the_word() {
        QFETCH(QString, callout);
        QFETCH(QString, error);
        const auto r = text_form::read_weld(callout);
        QVERIFY(!r.weld);
        QCOMPARE(r.error, error);
    }

    // Each error names the offending word and the column where it starts, counting from 1.
    void unreadable_callouts_name_the_word_data() {
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown word") << "posn .1 | A"
                                      << QStringLiteral("“posn” is not a characteristic, modifier "
                                                        "or datum at column 1");
        QTest::newRow("no value") << "pos dia | A"
                                  << QStringLiteral("“|” stands where the tolerance value belongs "
                                                    "at column 9");
        QTest::newRow("two points")
            << "pos 1.2.3" << QStringLiteral("“1.2.3” is not a tolerance value at column 5");
        // "D" is the 22nd character. Three datums are accepted before it.
        QTest::newRow("four datums") << "pos .1 | A | B | C | D"
                                     << QStringLiteral("“D”: a frame holds at most three datums at "
                                                       "column 22");
        QTest::newRow("Ⓧ") << QStringLiteral("pos .1 Ⓧ")
                           << QStringLiteral("“Ⓧ” is not a modifier at column 8");
        QTest::newRow("(Q)") << "pos .1 (Q)"
                             << QStringLiteral("“(Q)” is not a modifier at column 8");
        // The second modifier "L" is reported, not the first.
        QTest::newRow("two modifiers") << "pos .1 M L"
                                       << QStringLiteral("“L”: the tolerance takes one modifier at "
                                                         "column 10");
        QTest::newRow("datum word") << "pos .1 | AB"
                                    << QStringLiteral("“AB” is not a characteristic, modifier or "
                                                      "datum at column 10");
        QTest::newRow("third segment")
            << "pos .1 ; .05 ; .01" << QStringLiteral("A third segment at column 15");
        QTest::newRow("composite without characteristic")
            << ".1 ; .05"
            << QStringLiteral("A composite frame needs its characteristic in the "
                              "upper segment at column 1");
        // The lower segment repeating "flat" is rejected, even though "pos .1 ; .05" style lower
        // segments carry no characteristic.
        QTest::newRow("lower segment names another characteristic")
            << "pos .1 | A ; flat .05"
            << QStringLiteral("The lower segment names another characteristic at column 13");
        QTest::newRow("lower segment names another characteristic, Unicode")
            << QStringLiteral("|⌖|.1|A|\n|⌓|.05|A|")
            << QStringLiteral("The lower segment names another characteristic at column 10");
        // Blank input still reports a column, column 1.
        QTest::newRow("empty") << "  " << QStringLiteral("The callout is empty at column 1");
        QTest::newRow("stray character")
            << "pos .1 # A" << QStringLiteral("“#” cannot be read at column 8");
    }
    // Runs once per data row. A failed read must leave no frame and give exactly the expected
    // message.
    void unreadable_callouts_name_the_word() {
        QFETCH(QString, callout);
        QFETCH(QString, error);
        const auto r = text_form::read_frame(callout);
        QVERIFY(!r.frame);
        QCOMPARE(r.error, error);
    }
};

QTEST_APPLESS_MAIN(TestTextForm)
#include "test_text_form.moc"
