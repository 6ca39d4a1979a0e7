// The composition core: code map tables, conversions, frames and welding symbols.
#include "codemap.h"
#include "frame.h"
#include "symbol_string.h"
#include "weld.h"

#include <QSet>
#include <QTest>

namespace {} // namespace

// Registers both selection types with Qt's meta-type system so that QTest::addColumn and QFETCH
// can carry them as data columns in frame_data and weld_data.
Q_DECLARE_METATYPE(FrameSelection)
Q_DECLARE_METATYPE(WeldSelection)

class TestCompose : public QObject {
    Q_OBJECT

private slots:
    void lists_start_empty_and_hold_single_symbols_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("length"); // characters in every item but the first
        QTest::newRow("SymbolCombobox") << codemap::symbol_items() << 15 << 1;
        QTest::newRow("Composite") << codemap::composite_items() << 15 << 1;
        QTest::newRow("ConditionCombobox") << codemap::condition_items() << 8 << 1;
        QTest::newRow("ToleranceCombobox") << codemap::tolerance_items() << 8 << 4;
        QTest::newRow("datum lists") << codemap::datum_items() << 27 << 1;
        QTest::newRow("WeldFrontCombo") << codemap::weld_front_items() << 11 << 1;
        QTest::newRow("WeldTypeCombo") << codemap::weld_type_items() << 52 << 1;
        QTest::newRow("WeldEndCombo") << codemap::weld_end_items() << 10 << 1;
    }
    // Runs once per data row. Index 0 must be the blank item and is skipped by the loop. The
    // closing QSet comparison fails if any item, the blank included, appears twice, because
    // building a set drops duplicates.
    void lists_start_empty_and_hold_single_symbols() {
        QFETCH(QStringList, items);
        QFETCH(int, count);
        QFETCH(int, length);
        QCOMPARE(items.size(), count);
        QVERIFY(items.first().isEmpty());
        for (qsizetype i = 1; i < items.size(); ++i) {
            QCOMPARE(items[i].size(), length);
            // Every symbol item has a meaning; the datum lists hold plain letters.
            if (length == 1 && items[i].front() > u'Z')
                QVERIFY2(!codemap::meaning(items[i].front().unicode()).isEmpty(),
                         qPrintable(QString::number(items[i].front().unicode(), 16)));
        }
        QCOMPARE(QSet<QString>(items.begin(), items.end()).size(), items.size());
    }

    // These spot checks pin single positions, so a reorder that keeps every count and length still
    // fails here. Index 0 of each list is the blank, so [1] is the first real choice.
    void list_entries() {
        QCOMPARE(codemap::tolerance_items()[1], u({0x00F9, 0x00EE, 0x00EE, 0x00EF}));
        QCOMPARE(codemap::tolerance_items()[7], u({0x00F9, 0x00EE, 0x00F0, 0x00EE}));
        QCOMPARE(codemap::weld_type_items()[1], u({0x0103}));
        QCOMPARE(codemap::weld_type_items()[2], u({0x0111}));
        QCOMPARE(codemap::weld_type_items().last(), u({0x0146}));
        QCOMPARE(codemap::weld_front_items()[8], u({0x010B}));
        QCOMPARE(codemap::weld_end_items().last(), u({0x0104}));
        QCOMPARE(codemap::meaning(0x00DE),
                 QStringLiteral("circled M (maximum material condition)"));
        QCOMPARE(codemap::meaning(0x00FB), QStringLiteral("position"));
    }

    // Stored lines and the list's first items keep their meaning: the older 47
    // weld types stay in their order, the fillet welds follow them.
    void weld_type_list_appends_the_fillet_welds() {
        // The expected list is the blank, then 0x0103, then the 43 code points 0x0111 to 0x013B,
        // then three more in descending order. That gives 1 + 1 + 43 + 3 = 48 entries: the blank
        // plus 47 weld types.
        QStringList expected{QString(), u({0x0103})};
        for (char16_t c = 0x0111; c <= 0x013B; ++c)
            expected << u({c});
        expected << u({0x0142}) << u({0x0141}) << u({0x0140});
        // This checks the loop arithmetic before the fillet welds are appended. The four codes
        // 0x0143 to 0x0146 then bring the total to 52, the count expected in
        // lists_start_empty_and_hold_single_symbols.
        QCOMPARE(expected.size(), 48);
        for (char16_t c = 0x0143; c <= 0x0146; ++c)
            expected << u({c});
        // QStringList comparison depends on order, so moving an older entry fails even when the
        // same codes stay listed.
        QCOMPARE(codemap::weld_type_items(), expected);
    }

    // Each weld list offers exactly the code points of its family, so a weld
    // glyph added to the code map is offered and nothing else creeps in.
    void weld_lists_offer_their_family_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("family");
        QTest::newRow("WeldFrontCombo")
            << codemap::weld_front_items() << QStringLiteral("Weld arrow ends, left");
        QTest::newRow("WeldTypeCombo")
            << codemap::weld_type_items() << QStringLiteral("Weld types");
        QTest::newRow("WeldEndCombo")
            << codemap::weld_end_items() << QStringLiteral("Weld arrow ends, right");
    }
    void weld_lists_offer_their_family() {
        QFETCH(QStringList, items);
        QFETCH(QString, family);
        QSet<char16_t> listed, drawn;
        // mid(1) skips the blank item. Taking each item's first code unit covers the whole item,
        // since every weld item is one character long.
        for (const QString &item : items.mid(1))
            listed.insert(item.front().unicode());
        for (const auto &g : codemap::glyphs())
            if (g.family == family)
                drawn.insert(g.code);
        // Comparing sets catches both a family glyph missing from the list and a listed code drawn
        // in another family. Order and duplicates are not checked here.
        QCOMPARE(listed, drawn);
    }

    // The names drafters use, which the lists show as tooltips and accessible names.
    void weld_names_data() {
        QTest::addColumn<char16_t>("code");
        QTest::addColumn<QString>("name");
        const std::pair<char16_t, const char *> names[] = {
            {0x0143, "Fillet weld, arrow side"},
            {0x0144, "Fillet weld, other side"},
            {0x0145, "Fillet weld, both sides"},
            {0x0146, "Staggered intermittent fillet weld, both sides"},
            {0x0125, "V-groove weld, other side"},
            {0x0139, "Bevel-groove weld, both sides"},
            {0x0118, "Flare-V groove weld, arrow side"},
            {0x0137, "Plug or slot weld, arrow side"},
            {0x012A, "Spot or projection weld"},
            {0x0142, "Edge weld, arrow side"},
            {0x0105, "Arrow, field weld, weld all around (up-left)"},
            {0x0104, "Arrow, field weld, weld all around (down-right)"},
            {0x0102, "Tail"},
            {0x0391, "\"A\" above the line (other side)"},
            {0x0227, "\"1\" below the line (arrow side)"},
            {0x0390, "Reference line"},
        };
        for (const auto &[code, name] : names)
            QTest::addRow("U+%04X", unsigned(code)) << code << QString::fromUtf8(name);
    }
    void weld_names() {
        QFETCH(char16_t, code);
        QFETCH(QString, name);
        QCOMPARE(codemap::meaning(code), name);
    }

    // The first page's rows hold 15 + 14 + 14 + 16 + 13 = 72 symbols and the second page's 4 × 14
    // = 56, together the 128 of the test name.
    void palettes_hold_128_known_symbols() {
        const std::vector<int> symbols_rows{15, 14, 14, 16, 13}, symbols2_rows{14, 14, 14, 14};
        std::vector<int> sizes;
        for (const auto &row : codemap::palette_symbols())
            sizes.push_back(int(row.size()));
        QCOMPARE(sizes, symbols_rows);
        sizes.clear();
        for (const auto &row : codemap::palette_symbols2())
            sizes.push_back(int(row.size()));
        QCOMPARE(sizes, symbols2_rows);
        for (const auto *page : {&codemap::palette_symbols(), &codemap::palette_symbols2()})
            for (const auto &row : *page)
                for (char16_t c : row)
                    QVERIFY2(!codemap::meaning(c).isEmpty(), qPrintable(QString::number(c, 16)));
    }

    void glyph_table_is_unique_and_sorted() {
        const auto &all = codemap::glyphs();
        // Using strict < rather than <= makes a repeated code fail as well as a code out of order.
        for (size_t i = 1; i < all.size(); ++i)
            QVERIFY(all[i - 1].code < all[i].code);
        // The outline flag must be false for exactly the four codes 0x03AB to 0x03AE and true for
        // every other glyph.
        for (const auto &g : all)
            QCOMPARE(g.outline, !(g.code >= 0x03AB && g.code <= 0x03AE));
    }

    // As the rows show, in the tolerance form '.' becomes 0x00F9, '1' becomes 0x00EF and '5'
    // becomes 0x00F3, while 'R', '-', ' ' and '(' pass through. In weld text a space becomes
    // 0x0390 on both sides, the code that weld_names calls the reference line.
    void conversions_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QString>("above");
        QTest::addColumn<QString>("below");
        QTest::newRow("R.5") << QStringLiteral("R.5") << u({'R', 0x00F9, 0x00F3})
                             << u({0x03A2, 0x03B5, 0x03BC}) << u({0x0211, 0x021E + 6, 0x022B});
        QTest::newRow("1-2") << QStringLiteral("1-2") << u({0x00EF, '-', 0x00F0})
                             << u({0x03B8, 0x03B4, 0x03B9}) << u({0x0227, 0x0223, 0x0228});
        QTest::newRow("A 1") << QStringLiteral("A 1") << u({'A', ' ', 0x00EF})
                             << u({0x0391, 0x0390, 0x03B8}) << u({0x0200, 0x0390, 0x0227});
        QTest::newRow("( and 9") << QStringLiteral("(9") << u({'(', 0x00F7}) << u({0x03AF, 0x03C0})
                                 << u({0x021E, 0x022F});
        // Characters without a conversion stay in the tolerance form but are dropped from weld
        // text, so four typed characters give one code above and one below.
        QTest::newRow("left out") << QStringLiteral("a#?Z") << QStringLiteral("a#?Z") << u({0x03AA})
                                  << u({0x0219});
        // Text already in tolerance form passes through unchanged. None of it converts as weld
        // text, so both weld results are empty.
        QTest::newRow("already framed")
            << u({0x00F9, 0x00EE}) << u({0x00F9, 0x00EE}) << QString() << QString();
    }
    void conversions() {
        QFETCH(QString, typed);
        QFETCH(QString, tolerance);
        QFETCH(QString, above);
        QFETCH(QString, below);
        QCOMPARE(codemap::convert_tolerance(typed), tolerance);
        // Converting the result a second time must change nothing, so convert_tolerance can safely
        // be given text that is already converted.
        QCOMPARE(codemap::convert_tolerance(tolerance), tolerance);
        QCOMPARE(convert_weld_text(typed, true), above);
        QCOMPARE(convert_weld_text(typed, false), below);
    }

    // A maps to 0x00C0 and Z to 0x00D9, 25 apart, so the 26 letters form a contiguous run. The
    // frame rows below expect B and C to give 0x00C1 and 0x00C2.
    void datum_letters() {
        QCOMPARE(codemap::framed_datum_letter(u'A'), char16_t(0x00C0));
        QCOMPARE(codemap::framed_datum_letter(u'Z'), char16_t(0x00D9));
    }

    void frame_data() {
        using D = FrameSelection::Datum;
        QTest::addColumn<FrameSelection>("sel");
        QTest::addColumn<QString>("frame");
        // The tolerance is converted once and reused, so these rows test framing rather than
        // conversion; ".005" gives 0x00F9, 0x00EE, 0x00EE, 0x00F3.
        const QString tol = codemap::convert_tolerance(QStringLiteral(".005"));

        FrameSelection worked;
        worked.symbol = 0x00FB;
        worked.dia = true;
        worked.tolerance = tol;
        worked.condition = 0x00DE;
        worked.datums[0] = D{u'A', 0};
        worked.datums[1] = D{u'B', 0x00DE};
        // Every non-empty frame in these rows opens with 0x00EB and closes with 0x00ED. Here the
        // cells run symbol, then diameter 0x00E0 with tolerance and condition, then datum A, then
        // datum B with its modifier, and 0x00EC separates them.
        QTest::newRow("worked example")
            << worked
            << u({0x00EB, 0x00FB, 0x00EC, 0x00E0, 0x00F9, 0x00EE, 0x00EE, 0x00F3, 0x00DE, 0x00EC,
                  0x00C0, 0x00EC, 0x00C1, 0x00DE, 0x00ED});

        QTest::newRow("nothing") << FrameSelection{} << QString();
        FrameSelection s;
        s.symbol = 0x00E4;
        QTest::newRow("symbol only") << s << u({0x00EB, 0x00E4, 0x00ED});
        s = {};
        s.dia = true;
        QTest::newRow("diameter only") << s << u({0x00EB, 0x00E0, 0x00ED});
        s.symbol = 0x00FB;
        QTest::newRow("symbol and diameter") << s << u({0x00EB, 0x00FB, 0x00EC, 0x00E0, 0x00ED});
        s = {};
        s.datums[0] = D{u'A', 0};
        QTest::newRow("datum 1 only") << s << u({0x00EB, 0x00C0, 0x00ED});
        s = {};
        s.tolerance = tol;
        s.datums[1] = D{u'B', 0};
        // With datum 1 empty, datum 2 still appears, written directly after the tolerance.
        QTest::newRow("tolerance, datum 2 without datum 1")
            << s << u({0x00EB}) + tol + u({0x00C1, 0x00ED});
        s = {};
        s.symbol = 0x00FB;
        s.datums[0] = D{0, 0x00DE};
        // A datum modifier whose letter is 0 is dropped together with the datum, leaving only the
        // symbol.
        QTest::newRow("modifier without its letter") << s << u({0x00EB, 0x00FB, 0x00ED});
        s = {};
        s.condition = 0x00DD;
        s.datums[0] = D{u'A', 0};
        s.datums[2] = D{u'C', 0x00DF};
        // Datum 2 is empty, and datum 3 follows datum 1 with no code between them.
        QTest::newRow("datum 3 after a gap")
            << s << u({0x00EB, 0x00DD, 0x00EC, 0x00C0, 0x00C2, 0x00DF, 0x00ED});
        s = {};
        s.tolerance = QStringLiteral("  ");
        // Blank tolerance text is kept as typed rather than treated as empty, so two spaces still
        // produce a frame.
        QTest::newRow("two spaces enter the frame") << s << u({0x00EB, ' ', ' ', 0x00ED});
    }
    void frame() {
        QFETCH(FrameSelection, sel);
        QFETCH(QString, frame);
        QCOMPARE(compose_frame(sel), frame);
    }

    void weld_data() {
        QTest::addColumn<WeldSelection>("sel");
        QTest::addColumn<QString>("weld");
        WeldSelection worked;
        worked.front = 0x013F;
        worked.type = 0x0123;
        worked.end = 0x0102;
        worked.before_below = QStringLiteral("1/4");
        worked.after_below = QStringLiteral("2-3");
        // Traced order: front, before text, type, after text, end. "1/4" below the line gives
        // 0x0227, 0x0225, 0x022A, and "2-3" gives 0x0228, 0x0223, 0x0229.
        QTest::newRow("worked example")
            << worked
            << u({0x013F, 0x0227, 0x0225, 0x022A, 0x0123, 0x0228, 0x0223, 0x0229, 0x0102});
        QTest::newRow("nothing") << WeldSelection{} << QString();
        WeldSelection fillet;
        fillet.front = 0x013F;
        fillet.type = 0x0143;
        fillet.end = 0x0102;
        fillet.before_below = QStringLiteral("1/4");
        fillet.after_below = QStringLiteral("2-6");
        // Only the last code differs from the worked example, because '6' below the line gives
        // 0x022C.
        QTest::newRow("fillet weld, arrow side, size and length-pitch")
            << fillet
            << u({0x013F, 0x0227, 0x0225, 0x022A, 0x0143, 0x0228, 0x0223, 0x022C, 0x0102});
        fillet.front = 0x0105;
        fillet.type = 0x0146;
        fillet.before_above = QStringLiteral("3/8");
        fillet.after_above = QStringLiteral("2-6");
        // When both sides carry text, the above-the-line text comes before the below-the-line text
        // in each position, so "3/8" above precedes "1/4" below.
        QTest::newRow("staggered fillet weld, both sides, field weld all around")
            << fillet
            << u({0x0105, 0x03BA, 0x03B6, 0x03BF, 0x0227, 0x0225, 0x022A, 0x0146, 0x03B9, 0x03B4,
                  0x03BD, 0x0228, 0x0223, 0x022C, 0x0102});
        WeldSelection s;
        s.type = 0x012A;
        QTest::newRow("weld symbol only") << s << u({0x012A});
        s.before_above = QStringLiteral("a1");
        s.before_below = QStringLiteral("B");
        s.after_above = QStringLiteral(" ");
        // 'a' has no conversion and is dropped, leaving 0x03B8 for '1'. 'B' below gives 0x0201,
        // and a single space after the type gives the reference-line code 0x0390.
        QTest::newRow("above before below, lower case left out")
            << s << u({0x03B8, 0x0201, 0x012A, 0x0390});
    }
    void weld() {
        QFETCH(WeldSelection, sel);
        QFETCH(QString, weld);
        QCOMPARE(compose_weld(sel), weld);
    }
};

QTEST_APPLESS_MAIN(TestCompose)
#include "test_compose.moc"
