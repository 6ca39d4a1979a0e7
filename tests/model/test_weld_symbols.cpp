// Welding symbols with a weld of its own on each side: the table of examples
// read from words, written back, composed and checked under both standards;
// the dimensions as the standards print them; words that cannot be read.
#include "frame_check.h"
#include "symbol_table.h"
#include "text_form.h"
#include "weld.h"
#include "weld_check.h"

#include <QFile>
#include <QTest>

namespace {

QStringList ids(const std::vector<check::Finding> &findings) {
    QStringList out;
    for (const check::Finding &f : findings)
        out << f.rule;
    out.sort();
    return out;
}

QStringList expected_ids(const QString &column) {
    QStringList out = column == u"-" ? QStringList() : column.split(u',');
    out.sort();
    return out;
}

} // namespace

class TestWeldSymbols : public QObject {
    Q_OBJECT

private slots:
    void examples_round_trip_compose_and_check_data() {
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("asme");
        QTest::addColumn<QString>("iso");
        QFile table(QStringLiteral(SORVIK_WELD_SYMBOLS));
        QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
        int rows = 0;
        for (const QString &line : QString::fromUtf8(table.readAll()).split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList cells = line.split(u'\t');
            QCOMPARE(cells.size(), 3);
            QTest::newRow(qPrintable(cells[0])) << cells[0] << cells[1] << cells[2];
            ++rows;
        }
        QVERIFY(rows > 0);
    }
    void examples_round_trip_compose_and_check() {
        QFETCH(QString, callout);
        QFETCH(QString, asme);
        QFETCH(QString, iso);
        const text_form::WeldResult read = text_form::read_weld(callout);
        QVERIFY2(read.weld, qPrintable(read.error));
        QCOMPARE(text_form::weld_text(*read.weld), callout);
        QCOMPARE(*text_form::read_weld(text_form::weld_text(*read.weld)).weld, *read.weld);

        // Every character composed is a glyph of the font (or its plain
        // space between tail words), and the weld symbol's place is among them.
        const QString line = compose_weld(*read.weld);
        bool place = false;
        for (QChar c : line) {
            const symbols::Symbol *s = symbols::find(c.unicode());
            QVERIFY2(c == u' ' || (s && s->outline), qPrintable(QString::number(c.unicode(), 16)));
            place = place || (s && s->family == symbols::Family::weld_places &&
                              QString::fromUtf8(s->name).startsWith(u"Weld symbol place"));
        }
        QVERIFY(place);

        QCOMPARE(ids(check::check_weld(*read.weld, check::Standard::AsmeY14_5_2018)),
                 expected_ids(asme));
        QCOMPARE(ids(check::check_weld(*read.weld, check::Standard::Iso1101)), expected_ids(iso));
    }

    // Words as drafters type them read as the standards print them.
    void words_read_as_printed_data() {
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("words");
        QTest::newRow("glued, an x for ×, upper-case words")
            << "WELD arrow (down-left)|||ARROW SIDE: Fillet A5 3x50(100) CONVEX g"
            << "weld Arrow (down-left) | | | arrow side: fillet a5 3 × 50 (100) convex G";
        QTest::newRow("sides and ends in any order after the ends, no empty fields")
            << "weld arrow (down-left) | other side: fillet 6 | tail GMAW | arrow side: bevel 6"
            << "weld Arrow (down-left) | | | arrow side: bevel 6 | other side: fillet 6 | "
               "tail GMAW";
        QTest::newRow("named dimensions")
            << "weld | | | arrow side: V size 6 throat 5 angle 60 root 2 length 50 pitch 100"
            << "weld | | | arrow side: V 6 (5) 60° root 2 50-100";
        QTest::newRow("a length without a size") << "weld | | | arrow side: fillet length 50"
                                                 << "weld | | | arrow side: fillet length 50";
        QTest::newRow("dashed line, weld all around on the right")
            << "weld tail | | arrow, weld all around (down-right) | dashed line below"
            << "weld Tail | | Arrow, weld all around (down-right) | dashed below";
    }
    void words_read_as_printed() {
        QFETCH(QString, callout);
        QFETCH(QString, words);
        const text_form::WeldResult read = text_form::read_weld(callout);
        QVERIFY2(read.weld, qPrintable(read.error));
        QCOMPARE(text_form::weld_text(*read.weld), words);
    }

    // Each side's dimensions go to its own side of the line, the other side's
    // first; under System A the arrow side takes the continuous line's free side.
    void sides_compose_on_their_side_of_the_line_data() {
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("families");
        QTest::newRow("arrow side below, other side above")
            << "weld | | | arrow side: fillet a5 | other side: V 60°"
            << "Weld dimensions, below;Weld text, below;Weld symbol places;"
               "Weld marks, below the line;Weld marks, above the line;Weld text, above;"
               "Weld dimensions, above";
        QTest::newRow("System A, dashed line below")
            << "weld | | | arrow side: fillet a5 | other side: V 60° | dashed below"
            << "Weld dimensions, above;Weld text, above;Weld symbol places;"
               "Weld marks, above the line;Weld marks, below a dashed line;Weld symbol places;"
               "Weld text, below;Weld dimensions, below";
        QTest::newRow("System A, dashed line above")
            << "weld | | | arrow side: fillet a5 | other side: V 60° | dashed above"
            << "Weld dimensions, below;Weld text, below;Weld symbol places;"
               "Weld marks, below the line;Weld marks, above a dashed line;Weld symbol places;"
               "Weld text, above;Weld dimensions, above";
        QTest::newRow("melt-through opposite a weld on the other side")
            << "weld | | | other side: V | melt-through"
            << "Weld symbol places;Weld marks, above the line;Weld marks, below the line";
    }
    void sides_compose_on_their_side_of_the_line() {
        QFETCH(QString, callout);
        QFETCH(QString, families);
        const text_form::WeldResult read = text_form::read_weld(callout);
        QVERIFY2(read.weld, qPrintable(read.error));
        QStringList seen;
        for (QChar c : compose_weld(*read.weld)) {
            const QString family = symbols::family_name(symbols::find(c.unicode())->family);
            if (seen.isEmpty() || seen.last() != family)
                seen << family;
        }
        QCOMPARE(seen.join(u';'), families);
    }

    void dimensions_as_printed_data() {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("leading");
        QTest::addColumn<QString>("trailing");
        QTest::newRow("throat and intermittent, ISO") << "fillet a5 3 × 50 (100)"
                                                      << "a5" << QStringLiteral("3×50(100)");
        QTest::newRow("depth, effective throat, angle, root, AWS length-pitch")
            << "bevel 3/8 (1/2) 45° root 1/8 2-6"
            << "3/8(1/2)" << QStringLiteral("1/8 45° 2-6");
        QTest::newRow("spot count alone") << "spot 6 count 4"
                                          << "6"
                                          << "(4)";
    }
    void dimensions_as_printed() {
        QFETCH(QString, side);
        QFETCH(QString, leading);
        QFETCH(QString, trailing);
        const text_form::WeldResult read =
            text_form::read_weld(QStringLiteral("weld | | | arrow side: ") + side);
        QVERIFY2(read.weld, qPrintable(read.error));
        QCOMPARE(leading_dimensions(read.weld->arrow_side), leading);
        QCOMPARE(trailing_dimensions(read.weld->arrow_side), trailing);
    }

    // The README's weld words table and the manual page name every weld.
    void every_weld_word_is_documented() {
        QFile readme(QStringLiteral(SORVIK_README)), manual(QStringLiteral(SORVIK_MANUAL));
        QVERIFY(readme.open(QIODevice::ReadOnly) && manual.open(QIODevice::ReadOnly));
        const QString table = QString::fromUtf8(readme.readAll()),
                      page = QString::fromUtf8(manual.readAll());
        for (const WeldKindName &k : weld_kinds()) {
            const QString word = QLatin1String(k.word);
            QVERIFY2(table.contains(u'`' + word + u'`'), k.word);
            // In the page's markup each stands alone before its comma: ".BR flare\-V ,".
            const QString marked = u' ' + QString(word).replace(u'-', QStringLiteral("\\-"));
            QVERIFY2(page.contains(marked + QStringLiteral(" ,")) ||
                         page.contains(marked + QStringLiteral(" )")),
                     k.word);
        }
    }

    void unreadable_words_name_the_word_data() {
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown word")
            << "weld | | | arrow side: fillet 6 wavy"
            << QStringLiteral("“wavy” is not a weld, dimension, contour or finish letter at "
                              "column 33");
        QTest::newRow("a size twice") << "weld | | | arrow side: fillet 6 8 9"
                                      << QStringLiteral("“9” gives a dimension twice at column 35");
        QTest::newRow("× without a length") << "weld | | | arrow side: fillet 3 ×"
                                            << QStringLiteral("“×” needs a number after "
                                                              "it at column 33");
        QTest::newRow("a side twice") << "weld | | | arrow side: fillet | arrow side: V"
                                      << QStringLiteral("The side is named twice at column 33");
        QTest::newRow("tail text without a glyph")
            << "weld | | tail | tail GMAW #2"
            << QStringLiteral("“#” has no tail text glyph at "
                              "column 27");
    }
    void unreadable_words_name_the_word() {
        QFETCH(QString, callout);
        QFETCH(QString, error);
        const text_form::WeldResult read = text_form::read_weld(callout);
        QVERIFY(!read.weld);
        QCOMPARE(read.error, error);
    }
};

QTEST_APPLESS_MAIN(TestWeldSymbols)
#include "test_weld_symbols.moc"
