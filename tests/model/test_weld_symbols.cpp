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
#include <algorithm>

namespace {

// Reduces findings to their sorted rule names, so a comparison ignores the order the checker
// reports them in but still counts repeats.
QStringList ids(const std::vector<check::Finding> &findings) {
    QStringList out;
    for (const check::Finding &f : findings)
        out << f.rule;
    out.sort();
    return out;
}

// A lone "-" in the table stands for no findings. Otherwise the cell is a comma list, sorted so
// that "b,a" matches findings a and b in either order.
QStringList expected_ids(const QString &column) {
    QStringList out = column == u"-" ? QStringList() : column.split(u',');
    out.sort();
    return out;
}

} // namespace

class TestWeldSymbols : public QObject {
    Q_OBJECT

private slots:
    // The examples come from a tab-separated file at the built-in path SORVIK_WELD_SYMBOLS. Each
    // line holds the callout, the rule ids expected under ASME and those expected under ISO; empty
    // lines and lines starting with # are skipped. The row count check stops an empty table from
    // passing with no rows.
    void examples_round_trip_compose_and_check_data() {
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("asme");
        QTest::addColumn<QString>("iso");
        QFile table(QStringLiteral(SORVIK_WELD_SYMBOLS));
        QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
        int rows = 0;
        // Opening in Text mode turns CRLF into LF as the file is read, so splitting on LF alone
        // leaves no stray CR in the last cell.
        for (const QString &line : QString::fromUtf8(table.readAll()).split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList cells = line.split(u'\t');
            QCOMPARE(cells.size(), 3);
            // The callout itself names the row, so a failing example is reported by its words.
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
        // Each callout in the table must already be in the form weld_text writes, and reading that
        // form again must give an equal weld.
        QCOMPARE(text_form::weld_text(*read.weld), callout);
        QCOMPARE(*text_form::read_weld(text_form::weld_text(*read.weld)).weld, *read.weld);

        // Every character composed is a glyph of the font (or its plain
        // space between tail words), and the line runs under the weld symbol:
        // a place, or the steps of a weld given side by side.
        const QString line = compose_weld(*read.weld);
        bool place = false;
        for (QChar c : line) {
            const symbols::Symbol *s = symbols::find(c.unicode());
            // On failure, the message is the character's code in hexadecimal.
            QVERIFY2(c == u' ' || (s && s->outline), qPrintable(QString::number(c.unicode(), 16)));
            // One glyph of the weld places family, or one whose name mentions a step along the
            // line, is enough to set place.
            place = place || (s && (s->family == symbols::Family::weld_places ||
                                    QString::fromUtf8(s->name).contains(u"along the line")));
        }
        QVERIFY(place);

        // check_weld runs once per standard on the same weld, and each result is compared with its
        // own column, so the two may differ.
        QCOMPARE(ids(check::check_weld(*read.weld, check::Standard::AsmeY14_5_2018)),
                 expected_ids(asme));
        QCOMPARE(ids(check::check_weld(*read.weld, check::Standard::Iso1101)), expected_ids(iso));
    }

    // Words as drafters type them read as the standards print them.
    void words_read_as_printed_data() {
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("words");
        // The rows show the written form. Keywords are lower case, with Arrow and Tail
        // capitalised, and each bar has a blank on either side. An x becomes × with blanks around
        // it and before the bracketed number, and the letter g becomes G.
        QTest::newRow("glued, an x for ×, upper-case words")
            << "WELD arrow (down-left)|||ARROW SIDE: Fillet A5 3x50(100) CONVEX g"
            << "weld Arrow (down-left) | | | arrow side: fillet a5 3 × 50 (100) convex G";
        // Sides come back in the order arrow side, other side, tail. The empty fields are filled
        // in, so the first three bars stand before any side.
        QTest::newRow("sides and ends in any order after the ends, no empty fields")
            << "weld arrow (down-left) | other side: fillet 6 | tail GMAW | arrow side: bevel 6"
            << "weld Arrow (down-left) | | | arrow side: bevel 6 | other side: fillet 6 | "
               "tail GMAW";
        // Named values take their printed places: the size as a bare number, the throat in
        // brackets, the angle with a degree sign, the root still named, and the length and pitch
        // joined by a hyphen.
        QTest::newRow("named dimensions")
            << "weld | | | arrow side: V size 6 throat 5 angle 60 root 2 length 50 pitch 100"
            << "weld | | | arrow side: V 6 (5) 60° root 2 50-100";
        // With no size before it, the length is written with its word rather than as a bare
        // number.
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

    // Each side's dimensions stand where the standards print them, beside,
    // inside or beyond its own symbol: each text as "TEXT ROW @CELL", the cell
    // it starts in counted in steps from the symbol's left edge (the symbol
    // spans four), the texts in the order composed.
    void dimensions_stand_by_their_own_symbol_data() {
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("placed");
        QTest::newRow("two fillets: each size left of the symbol, aligned")
            << "weld | | | arrow side: fillet 3/8 | other side: fillet 1/4"
            << "1/4 beside the symbol, above the line @-6;"
               "3/8 beside the symbol, below the line @-6";
        QTest::newRow("two sides of different widths, length and pitch right of each")
            << "weld | | | arrow side: fillet 5/16 2-6 | other side: fillet 6 50-100"
            << "5/16 beside the symbol, below the line @-8;"
               "6 beside the symbol, above the line @-2;"
               "50-100 beside the symbol, above the line @4;"
               "2-6 beside the symbol, below the line @4";
        QTest::newRow("groove: root opening inside, angle beyond, below an arrow side symbol")
            << "weld | | | arrow side: V 3/8 (1/4) 45° root 1/8"
            << "3/8(1/4) beside the symbol, below the line @-14;"
               "1/8 inside the symbol, below the line @1, half a step back;"
               "45° beyond the symbol, below the line @1, half a step back";
        QTest::newRow("an angle of odd width centred on a whole step")
            << "weld | | | other side: V 6°"
            << "6° beyond the symbol, above the line @1";
        QTest::newRow("groove angle above an other side symbol")
            << "weld | | | other side: bevel 6 60°"
            << "6 beside the symbol, above the line @-2;"
               "60° beyond the symbol, above the line @1, half a step back";
        QTest::newRow("plug: pitch right, count beyond")
            << "weld | | | arrow side: plug 1 pitch 6 count 4"
            << "1 beside the symbol, below the line @-2;"
               "(4) beyond the symbol, below the line @1;"
               "6 beside the symbol, below the line @4";
        QTest::newRow("ISO n × l (e) right of the symbol")
            << "weld | | | arrow side: fillet a5 3 × 50 (100)"
            << "a5 beside the symbol, below the line @-4;"
               "3×50(100) beside the symbol, below the line @4";
        QTest::newRow("System A: the other side's texts clear of the dashed line")
            << "weld | | | arrow side: fillet a5 | other side: V s6 60° | dashed below"
            << "s6 beside the symbol, below a dashed line @-4;"
               "a5 beside the symbol, above the line @-4;"
               "60° beyond the symbol, below a dashed line @1, half a step back";
    }
    void dimensions_stand_by_their_own_symbol() {
        QFETCH(QString, callout);
        QFETCH(QString, placed);
        const text_form::WeldResult read = text_form::read_weld(callout);
        QVERIFY2(read.weld, qPrintable(read.error));
        // The placed characters with the cell they are put at, and the cell
        // at which the marks (the symbol) are put: the symbol's right edge.
        std::vector<std::pair<int, QString>> chars;
        // symbol_end starts far below any cell, so the check after the loop fails if no marks
        // glyph was met.
        int cell = 0, symbol_end = -1000;
        for (QChar c : compose_weld(*read.weld)) {
            const symbols::Symbol *s = symbols::find(c.unicode());
            QVERIFY(s);
            const QString name = QString::fromUtf8(s->name);
            using F = symbols::Family;
            // Marks glyphs take no cell of their own. Each one sets symbol_end to the cell reached
            // so far, so the last marks glyph seen decides it.
            if (s->family == F::weld_marks_below || s->family == F::weld_marks_above ||
                s->family == F::weld_marks_below_dashed || s->family == F::weld_marks_above_dashed)
                symbol_end = cell;
            // Steps of one cell, two, or four (the place).
            if (name.startsWith(u"Weld symbol place"))
                cell += 4;
            else if (name == u"Two steps along the line")
                cell += 2;
            else if (s->family == F::weld_places || name == u"Step along the line")
                ++cell;
            else if (s->family == F::weld_dimensions_placed)
                chars.emplace_back(cell, name);
        }
        QVERIFY(symbol_end > -1000);
        // A character joins the text of its row (left or right of the symbol
        // beside it), whether half a step back or not.
        struct Text {
            QString text, key, back;
            int cell;
        };
        std::vector<Text> texts;
        const QString back = QStringLiteral(", half a step back");
        for (const auto &[at, name] : chars) {
            // Cells are recounted from the symbol's left edge, four cells before symbol_end: with
            // symbol_end 10, a character at cell 4 stands at -6.
            const int from_symbol = at - (symbol_end - 4);
            // In a placed glyph's name, the character sits at index 1 and the row description
            // starts at index 4.
            QString row = name.mid(4);
            const bool is_back = row.endsWith(back);
            row.remove(back);
            // Beside texts right of the left edge get a key of their own, so the texts left and
            // right of one row stay apart. A from_symbol of 0 still counts as left.
            const QString key =
                row + (row.startsWith(u"beside") && from_symbol > 0 ? QStringLiteral(" right")
                                                                    : QString());
            const auto same = std::find_if(texts.begin(), texts.end(),
                                           [&](const Text &t) { return t.key == key; });
            // Later characters of a text only extend it. The cell and the half-step mark come from
            // its first character, so @ shows where the text starts.
            if (same != texts.end())
                same->text += name.mid(1, 1);
            else
                texts.push_back({name.mid(1, 1), key, is_back ? back : QString(), from_symbol});
        }
        QStringList seen;
        for (const Text &t : texts)
            seen << QStringLiteral("%1 %2 @%3%4")
                        .arg(t.text, QString(t.key).remove(QStringLiteral(" right")))
                        .arg(t.cell)
                        .arg(t.back);
        QCOMPARE(seen.join(u';'), placed);
    }

    // Each row gives the four places a side's texts can go: left of the symbol, inside it, beyond
    // it and right of it. An empty cell means nothing goes there.
    void dimensions_as_printed_data() {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("inside");
        QTest::addColumn<QString>("beyond");
        QTest::addColumn<QString>("right");
        QTest::newRow("throat and intermittent, ISO") << "fillet a5 3 × 50 (100)"
                                                      << "a5"
                                                      << ""
                                                      << "" << QStringLiteral("3×50(100)");
        QTest::newRow("depth, effective throat, angle, root, AWS length-pitch")
            << "bevel 3/8 (1/2) 45° root 1/8 2-6"
            << "3/8(1/2)"
            << "1/8" << QStringLiteral("45°") << "2-6";
        QTest::newRow("spot count alone") << "spot 6 count 4"
                                          << "6"
                                          << ""
                                          << "(4)"
                                          << "";
        // Beyond can hold two texts at once: the countersink angle and the count, joined by a
        // blank.
        QTest::newRow("plug: countersink angle, count beyond, pitch right")
            << "plug 1 45° count 4 pitch 6"
            << "1"
            << "" << QStringLiteral("45° (4)") << "6";
    }
    void dimensions_as_printed() {
        QFETCH(QString, side);
        QFETCH(QString, left);
        QFETCH(QString, inside);
        QFETCH(QString, beyond);
        QFETCH(QString, right);
        // Each side is read inside a minimal arrow-side callout, so only that side's dimensions
        // are compared.
        const text_form::WeldResult read =
            text_form::read_weld(QStringLiteral("weld | | | arrow side: ") + side);
        QVERIFY2(read.weld, qPrintable(read.error));
        const SideDimensions d = side_dimensions(read.weld->arrow_side);
        QCOMPARE(d.left, left);
        QCOMPARE(d.inside, inside);
        QCOMPARE(d.beyond, beyond);
        QCOMPARE(d.right, right);
    }

    // The README's weld words table and the manual page name every weld.
    void every_weld_word_is_documented() {
        // SORVIK_README and SORVIK_MANUAL are file paths built into the test, and both files must
        // open before any word is checked.
        QFile readme(QStringLiteral(SORVIK_README)), manual(QStringLiteral(SORVIK_MANUAL));
        QVERIFY(readme.open(QIODevice::ReadOnly) && manual.open(QIODevice::ReadOnly));
        const QString table = QString::fromUtf8(readme.readAll()),
                      page = QString::fromUtf8(manual.readAll());
        for (const WeldKindName &k : weld_kinds()) {
            const QString word = QLatin1String(k.word);
            // In the README, the word must appear between backticks; the failure message is the
            // word.
            QVERIFY2(table.contains(u'`' + word + u'`'), k.word);
            // In the page's markup each stands alone before its comma: ".BR flare\-V ,".
            const QString marked = u' ' + QString(word).replace(u'-', QStringLiteral("\\-"));
            // The word may also close a bracketed list, hence the second form ending in " )".
            QVERIFY2(page.contains(marked + QStringLiteral(" ,")) ||
                         page.contains(marked + QStringLiteral(" )")),
                     k.word);
        }
    }

    // Columns count from 1 at the callout's first character. In "weld | | | arrow side: fillet 6
    // wavy", the word wavy follows 32 characters, so it starts at column 33.
    void unreadable_words_name_the_word_data() {
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown word")
            << "weld | | | arrow side: fillet 6 wavy"
            << QStringLiteral("“wavy” is not a weld, dimension, contour or finish letter at "
                              "column 33");
        // The error falls on the third number, 9, at column 35, and not on 8.
        QTest::newRow("a size twice") << "weld | | | arrow side: fillet 6 8 9"
                                      << QStringLiteral("“9” gives a dimension twice at column 35");
        QTest::newRow("× without a length") << "weld | | | arrow side: fillet 3 ×"
                                            << QStringLiteral("“×” needs a number after "
                                                              "it at column 33");
        // A repeated side is reported at the start of its second naming.
        QTest::newRow("a side twice") << "weld | | | arrow side: fillet | arrow side: V"
                                      << QStringLiteral("The side is named twice at column 33");
        // The error names the single character # that has no glyph, at column 27, rather than the
        // whole word.
        QTest::newRow("tail text without a glyph")
            << "weld | | tail | tail GMAW #2"
            << QStringLiteral("“#” has no tail text glyph at "
                              "column 27");
    }
    void unreadable_words_name_the_word() {
        QFETCH(QString, callout);
        QFETCH(QString, error);
        const text_form::WeldResult read = text_form::read_weld(callout);
        // A failed read gives no weld and an error text, and the text is compared whole.
        QVERIFY(!read.weld);
        QCOMPARE(read.error, error);
    }
};

QTEST_APPLESS_MAIN(TestWeldSymbols)
#include "test_weld_symbols.moc"
