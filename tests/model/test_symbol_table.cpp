// The symbol table and its views: every list, palette, characteristic,
// modifier, text-form word, rule-check kind and weld class the program uses
// agrees with the table's rows.
#include "characteristics.h"
#include "codemap.h"
#include "frame_check.h"
#include "symbol_string.h"
#include "symbol_table.h"
#include "text_form.h"
#include "weld_check.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>
#include <map>

using symbols::Family;
using symbols::List;

namespace {

// Builds an expected list in the same layout as the codemap lists. The first entry is an empty
// string, so the item at index i is the one at place i, because places start at 1. For example,
// items({0x00FB, 0x00FC}) has size 3 and holds 0x00FB at index 1.
QStringList items(std::initializer_list<char16_t> codes) {
    QStringList list{QString()};
    for (char16_t c : codes)
        list << u({c});
    return list;
}

// Where the table puts a code in `list`; 0 when it does not.
int place(char16_t code, List list) {
    // find gives null for a code with no row, as rows_are_unique checks with 0x0041. So an unknown
    // code reads as "not in the list".
    const symbols::Symbol *s = symbols::find(code);
    if (!s)
        return 0;
    // Returns the first matching place. Zero can mean "absent" only because every list numbers its
    // places from 1.
    for (const symbols::Place &p : s->places)
        if (p.list == list)
            return p.index;
    return 0;
}

// Used only in failure messages. The code is zero-padded to at least four hex digits and
// upper-cased, so 0xfb prints as "U+00FB".
QString hex(char16_t code) {
    return QStringLiteral("U+%1").arg(int(code), 4, 16, QChar(u'0')).toUpper();
}

} // namespace

// QTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot of
// the same name without that suffix.
class TestSymbolTable : public QObject {
    Q_OBJECT

private slots:
    // Stored lines and the font's drawings rely on each row: a code point is
    // one glyph, and a family and name draw one glyph.
    void rows_are_unique() {
        // Both sets hold everything seen in earlier rows, so each row is checked against all rows
        // before it.
        QSet<char16_t> codes;
        QSet<QString> drawings;
        for (const symbols::Symbol &s : symbols::table()) {
            QVERIFY2(!codes.contains(s.code), qPrintable(hex(s.code)));
            codes.insert(s.code);
            // A row has a name exactly when it is outlined. This fails both for an outlined row
            // without a name and for a plain row that has one.
            QVERIFY2(QByteArray(s.name).isEmpty() != s.outline, qPrintable(hex(s.code)));
            // The drawing key joins the family name and the glyph name with '/'.
            const QString drawing = symbols::family_name(s.family) + u'/' + s.name;
            // Only outlined rows must have distinct keys. Plain rows all have empty names and may
            // share a key.
            QVERIFY2(!s.outline || !drawings.contains(drawing), qPrintable(drawing));
            drawings.insert(drawing);
            // find must return the row's own address, so no second row can answer for the same
            // code.
            QCOMPARE(symbols::find(s.code), &s);
        }
        QCOMPARE(symbols::find(0x0041), nullptr);
        // The codemap glyph list must have exactly one entry per table row.
        QCOMPARE(codemap::glyphs().size(), symbols::table().size());
    }

    // Each list's places run 1, 2, 3 … without a gap or a place taken twice.
    void places_run_without_gaps() {
        // An ordered map from each list to every index any row claims in it, duplicates kept.
        std::map<List, QList<int>> taken;
        for (const symbols::Symbol &s : symbols::table())
            for (const symbols::Place &p : s.places)
                taken[p.list] << p.index;
        // This passes only when the rows use exactly int(List::tolerance_field) + 1 distinct
        // lists.
        QCOMPARE(int(taken.size()), int(List::tolerance_field) + 1);
        for (auto &[list, indexes] : taken) {
            // After sorting, index i must hold i + 1. {3, 1, 2} passes; {1, 1, 2} and {1, 3} both
            // fail at i = 1, one for a repeat and one for a gap.
            std::sort(indexes.begin(), indexes.end());
            for (int i = 0; i < indexes.size(); ++i)
                QVERIFY2(
                    indexes[i] == i + 1,
                    qPrintable(QStringLiteral("list %1, place %2").arg(int(list)).arg(indexes[i])));
        }
    }

    // The lists and palettes the window shows, item by item in their order.
    void lists_keep_their_items_data() {
        // The list is stored as an int column and cast back to List in the test body.
        QTest::addColumn<QStringList>("derived");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("list");
        QTest::newRow("SymbolCombobox")
            << codemap::symbol_items()
            << items({0x00FB, 0x00FC, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
                      0x00E8, 0x00B2, 0x00B3, 0x00FF, 0x00BA})
            << int(List::symbol);
        QTest::newRow("Composite")
            << codemap::composite_items()
            << items({0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C,
                      0x2534, 0x253C, 0x2550, 0x2551, 0x2552})
            << int(List::composite);
        QTest::newRow("ConditionCombobox")
            << codemap::condition_items()
            << items({0x00DD, 0x00DE, 0x00DF, 0x2026, 0x0178, 0x017E, 0x03C7})
            << int(List::condition);
        QTest::newRow("WeldFrontCombo") << codemap::weld_front_items()
                                        << items({0x0101, 0x0105, 0x0107, 0x0109, 0x010C, 0x010D,
                                                  0x0110, 0x010B, 0x013D, 0x013F})
                                        << int(List::weld_front);
        QTest::newRow("WeldEndCombo")
            << codemap::weld_end_items()
            << items({0x0102, 0x0106, 0x0108, 0x010A, 0x010E, 0x010F, 0x013C, 0x013E, 0x0104})
            << int(List::weld_end);
        // Turns one palette row into the empty-first layout, so palette rows compare exactly like
        // the combo lists. std::vector::at throws if the page has fewer rows.
        const auto palette = [](const std::vector<codemap::PaletteRow> &page, std::size_t row) {
            QStringList l{QString()};
            for (char16_t c : page.at(row))
                l << u({c});
            return l;
        };
        // Symbols has five rows and Symbols2 has four. lists_keep_their_items checks those counts.
        const auto &symbols1 = codemap::palette_symbols();
        const auto &symbols2 = codemap::palette_symbols2();
        QTest::newRow("Symbols, row 1")
            << palette(symbols1, 0)
            << items({0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8,
                      0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE})
            << int(List::symbols_row1);
        QTest::newRow("Symbols, row 2")
            << palette(symbols1, 1)
            << items({0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
                      0x00D8, 0x00D9, 0x00A1, 0x00B1, 0x00B0})
            << int(List::symbols_row2);
        // Row 3 repeats the SymbolCombobox codes in another order. A code keeps a separate place
        // in each list it belongs to.
        QTest::newRow("Symbols, row 3")
            << palette(symbols1, 2)
            << items({0x00FB, 0x00E8, 0x00E7, 0x00E1, 0x00E2, 0x00E3, 0x00E5, 0x00E4, 0x00E6,
                      0x00B2, 0x00B3, 0x00FF, 0x2013, 0x00BA})
            << int(List::symbols_row3);
        QTest::newRow("Symbols, row 4")
            << palette(symbols1, 3)
            << items({0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3,
                      0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F9, 0x00FA, 0x03CD})
            << int(List::symbols_row4);
        QTest::newRow("Symbols, row 5")
            << palette(symbols1, 4)
            << items({0x00E9, 0x00EA, 0x00B9, 0x00B6, 0x03C7, 0x00E0, 0x2022, 0x00DF, 0x00DE,
                      0x00DD, 0x2026, 0x017E, 0x0178})
            << int(List::symbols_row5);
        QTest::newRow("Symbols2, row 1")
            << palette(symbols2, 0)
            << items({0x00FE, 0x00BF, 0x00AC, 0x00DB, 0x00DA, 0x00B4, 0x00BB, 0x00AB, 0x0401,
                      0x0402, 0x0403, 0x0404, 0x03C9, 0x03CA})
            << int(List::symbols2_row1);
        QTest::newRow("Symbols2, row 2")
            << palette(symbols2, 1)
            << items({0x201A, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0192,
                      0x00A2, 0x00FD, 0x03CB, 0x03CC, 0x0405})
            << int(List::symbols2_row2);
        QTest::newRow("Symbols2, row 3")
            << palette(symbols2, 2)
            << items({0x2018, 0x2019, 0x201C, 0x201D, 0x201E, 0x00A8, 0x00B8, 0x0153, 0x00AE,
                      0x02DC, 0x0161, 0x00AF, 0x03C8, 0x03CE})
            << int(List::symbols2_row3);
        // Same codes as the Composite row, but the places counted here are those of
        // List::symbols2_row4.
        QTest::newRow("Symbols2, row 4")
            << palette(symbols2, 3)
            << items({0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C,
                      0x2534, 0x253C, 0x2550, 0x2551, 0x2552})
            << int(List::symbols2_row4);
        // The list is compared with itself. Only the place and count checks in the test body
        // constrain its contents here.
        QTest::newRow("WeldTypeCombo")
            << codemap::weld_type_items() << codemap::weld_type_items() << int(List::weld_type);
    }
    // Runs once per data row.
    void lists_keep_their_items() {
        QFETCH(QStringList, derived);
        QFETCH(QStringList, expected);
        QFETCH(int, list);
        QCOMPARE(derived, expected);
        // Every item is the row whose place says so, and no row claims more.
        for (qsizetype i = 1; i < derived.size(); ++i)
            QCOMPARE(place(derived[i].front().unicode(), List(list)), int(i));
        // The table's own member count for the list must equal the shown items. So no row holds a
        // place in the list beyond them.
        QCOMPARE(qsizetype(symbols::list(List(list)).size()), derived.size() - 1);
        QCOMPARE(codemap::palette_symbols().size(), std::size_t(5));
        QCOMPARE(codemap::palette_symbols2().size(), std::size_t(4));
    }

    // The manifest the font is drawn from lists the table's rows, lists and
    // palettes as the window shows them.
    void manifest_agrees_with_the_table() {
        // The path comes from the SORVIK_CODEMAP_JSON macro. If the file cannot be opened, the
        // test stops here.
        QFile file(QStringLiteral(SORVIK_CODEMAP_JSON));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // If parsing fails, object() is empty. The glyph loop then runs zero times and the size
        // comparison below fails.
        const QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
        QSet<char16_t> listed;
        for (const QJsonValue &v : manifest[u"glyphs"].toArray()) {
            const QJsonObject g = v.toObject();
            // The JSON number is read as an int and narrowed to a UTF-16 code unit before the
            // lookup.
            const symbols::Symbol *s = symbols::find(char16_t(g[u"code"].toInt()));
            // Each manifest glyph must name a table row. Its meaning is used as the failure text.
            QVERIFY2(s, qPrintable(g[u"meaning"].toString()));
            QCOMPARE(g[u"family"].toString(), symbols::family_name(s->family));
            QCOMPARE(g[u"meaning"].toString(), QString::fromUtf8(s->name));
            QCOMPARE(g[u"outline"].toBool(), s->outline);
            listed.insert(s->code);
        }
        // Repeated manifest entries collapse in the set. This therefore proves every row is
        // listed, not that none is listed twice.
        QCOMPARE(qsizetype(listed.size()), qsizetype(symbols::table().size()));
        // Turns a JSON array of code numbers into the same empty-first layout as the codemap
        // lists.
        const auto codes = [](const QJsonValue &list) {
            QStringList out{QString()};
            for (const QJsonValue &c : list.toArray())
                out << QString(QChar(char16_t(c.toInt())));
            return out;
        };
        const QJsonObject lists = manifest[u"lists"].toObject();
        QCOMPARE(codes(lists[u"SymbolCombobox"]), codemap::symbol_items());
        QCOMPARE(codes(lists[u"Composite"]), codemap::composite_items());
        QCOMPARE(codes(lists[u"ConditionCombobox"]), codemap::condition_items());
        QCOMPARE(codes(lists[u"WeldFrontCombo"]), codemap::weld_front_items());
        // The manifest is the only source here that checks the contents of the weld type list.
        QCOMPARE(codes(lists[u"WeldTypeCombo"]), codemap::weld_type_items());
        QCOMPARE(codes(lists[u"WeldEndCombo"]), codemap::weld_end_items());
        const QJsonObject palettes = manifest[u"palettes"].toObject();
        // Each pair gives the manifest key and the page it must match. The page is held by pointer
        // to avoid copying the vector.
        for (const auto &[name, page] : {std::pair{u"Symbols", &codemap::palette_symbols()},
                                         std::pair{u"Symbols2", &codemap::palette_symbols2()}}) {
            const QJsonArray rows = palettes[QString::fromUtf16(name)].toArray();
            // Row counts must agree before rows are compared one by one.
            QCOMPARE(std::size_t(rows.size()), page->size());
            for (qsizetype r = 0; r < rows.size(); ++r) {
                QStringList expected{QString()};
                for (char16_t c : page->at(std::size_t(r)))
                    expected << QString(QChar(c));
                QCOMPARE(codes(rows[r]), expected);
            }
        }
    }

    // A characteristic is two glyphs, framed and free-standing, of one kind,
    // name and Unicode character; the Symbol list offers the framed one and
    // the Composite list the free-standing one.
    void characteristics_pair_their_glyphs() {
        // These sets catch two characteristics sharing a kind or a text-form word.
        QSet<symbols::Kind> kinds;
        QSet<QString> words;
        for (const codemap::Characteristic &c : codemap::characteristics()) {
            const symbols::Symbol *framed = symbols::find(c.framed);
            const symbols::Symbol *free = symbols::find(c.composite);
            // Both codes must have rows, or the dereferences below would be invalid.
            QVERIFY2(framed && free, c.name);
            QCOMPARE(framed->family, Family::framed_characteristics);
            QCOMPARE(free->family, Family::free_standing_characteristics);
            QCOMPARE(free->kind, framed->kind);
            QCOMPARE(QByteArray(free->name), QByteArray(framed->name));
            QCOMPARE(free->unicode, framed->unicode);
            QVERIFY(symbols::is_characteristic(c.kind));
            // The framed glyph needs a place in the Symbol list and the free-standing glyph one in
            // the Composite list.
            QVERIFY2(place(c.framed, List::symbol) > 0, c.name);
            QVERIFY2(place(c.composite, List::composite) > 0, c.name);
            QVERIFY(!kinds.contains(c.kind));
            kinds.insert(c.kind);
            QVERIFY(!words.contains(QLatin1String(c.word)));
            words.insert(QLatin1String(c.word));
        }
        // The number of distinct kinds must equal each list's size without its empty first entry.
        QCOMPARE(kinds.size(), codemap::symbol_items().size() - 1);
        QCOMPARE(kinds.size(), codemap::composite_items().size() - 1);
        // No third glyph claims a characteristic's kind.
        for (const symbols::Symbol &s : symbols::table())
            if (symbols::is_characteristic(s.kind))
                QCOMPARE(codemap::characteristic(s.code)->kind, s.kind);
    }

    // Each characteristic read as a composite frame: the composite symbol is
    // its own free-standing glyph, written back as its own Unicode character,
    // and the rule check sees the same characteristic in the composite
    // symbol as in a single frame.
    void composite_frames_keep_their_characteristic() {
        for (const codemap::Characteristic &c : codemap::characteristics()) {
            const QString word = QLatin1String(c.word);
            // A second segment after ';' makes the frame composite. Its characteristic becomes the
            // composite symbol.
            const auto composite =
                text_form::read_frame(word + QStringLiteral(" .010 | A ; .004 | A"));
            QVERIFY2(composite.frame, qPrintable(word + composite.error));
            // The composite symbol must be the characteristic's free-standing code, not the framed
            // one.
            QCOMPARE(composite.frame->composite_symbol, c.composite);
            QCOMPARE(codemap::meaning(composite.frame->composite_symbol),
                     QString::fromUtf8(c.name));
            const QString pipe = text_form::unicode_text(*composite.frame);
            // The Unicode text must open with the characteristic's own character in its own cell.
            QVERIFY2(pipe.startsWith(u'|' + QString(QChar(c.unicode)) + u'|'), qPrintable(pipe));

            // A single-segment frame with the same value and datum as the upper segment, used as
            // the reference for the rule check.
            const auto single = text_form::read_frame(word + QStringLiteral(" .010 | A"));
            QVERIFY(single.frame);
            QStringList alone, upper;
            // Findings from both standards go into the same two lists. They must match in count,
            // rule and order.
            for (const auto standard :
                 {check::Standard::AsmeY14_5_2018, check::Standard::Iso1101}) {
                for (const check::Finding &f : check::check_frame(*single.frame, standard))
                    alone << f.rule;
                // Only findings the check tags as upper-segment findings are compared.
                // Lower-segment findings may differ.
                for (const check::Finding &f : check::check_frame(*composite.frame, standard))
                    if (f.segment == check::Segment::Upper)
                        upper << f.rule;
            }
            QVERIFY2(alone == upper,
                     qPrintable(word + u':' + alone.join(u',') + u'/' + upper.join(u',')));
        }
        // The case found by review: profile of a line, read as flatness, gave
        // three false errors and ⏥ for ⌒.
        const auto lp = text_form::read_frame(QStringLiteral("lp .010 | A ; .004 | A"));
        QVERIFY(lp.frame);
        QVERIFY(check::check_frame(*lp.frame, check::Standard::AsmeY14_5_2018).empty());
        // The lower line carries no characteristic cell, only its value and datum.
        QCOMPARE(text_form::unicode_text(*lp.frame), QStringLiteral("|⌒|.010|A|\n|.004|A|"));
    }

    // Words and Unicode characters, look-alikes included, read back to the
    // glyph the table gives them.
    void text_form_reads_every_word_and_character() {
        // Only framed characteristics that have at least one Unicode character are read back.
        for (const symbols::Symbol &s : symbols::table()) {
            if (s.family != Family::framed_characteristics || s.unicode.empty())
                continue;
            // The whole words string counts as one spelling. Each Unicode character, look-alikes
            // included, counts as another.
            QStringList spellings{QLatin1String(s.words)};
            for (char16_t c : s.unicode)
                spellings << QString(QChar(c));
            for (const QString &spelling : spellings) {
                // " .1" supplies the tolerance value, which a frame needs in order to read.
                const auto r = text_form::read_frame(spelling + QStringLiteral(" .1"));
                QVERIFY2(r.frame, qPrintable(spelling + r.error));
                QCOMPARE(r.frame->upper.symbol, s.code);
            }
        }
        // There is one modifier per condition item, not counting the empty entry.
        QCOMPARE(int(codemap::modifiers().size()), codemap::condition_items().size() - 1);
        for (const codemap::Modifier &m : codemap::modifiers()) {
            QVERIFY(symbols::is_modifier(m.kind));
            QVERIFY(place(m.code, List::condition) > 0);
            // Three spellings per modifier: the bare letter, the letter in parentheses and the
            // circled Unicode character.
            for (const QString &spelling :
                 {QString(QChar(m.letter)), QStringLiteral("(%1)").arg(QChar(m.letter)),
                  QString(QChar(m.unicode))}) {
                // "pos .1 " puts each spelling in the place where a modifier is read.
                const auto r = text_form::read_frame(QStringLiteral("pos .1 ") + spelling);
                QVERIFY2(r.frame, qPrintable(spelling + r.error));
                QCOMPARE(r.frame->upper.condition, m.code);
            }
        }
        // Each of the four spellings must set the diameter flag on the upper segment.
        for (const char16_t *diameter : {u"dia", u"⌀", u"ø", u"Ø"}) {
            const auto r = text_form::read_frame(
                QStringLiteral("pos %1 .1").arg(QString::fromUtf16(diameter)));
            QVERIFY2(r.frame && r.frame->upper.dia, qPrintable(QString::fromUtf16(diameter)));
        }
    }

    // The conversions the builders apply are the table's Unicode columns.
    void conversions_follow_the_table() {
        for (const symbols::Symbol &s : symbols::table()) {
            // Rows with no Unicode character or with several are skipped.
            if (s.unicode.size() != 1)
                continue;
            const char16_t c = s.unicode.front();
            // A row is checked by each converter whose family or list it belongs to. One row can
            // meet several checks.
            if (s.family == Family::framed_datum_letters)
                QCOMPARE(codemap::framed_datum_letter(c), s.code);
            if (place(s.code, List::tolerance_field))
                QCOMPARE(codemap::tolerance_char(c), s.code);
            if (s.family == Family::weld_text_above)
                QCOMPARE(codemap::weld_char(c, codemap::WeldSide::Above), s.code);
            if (s.family == Family::weld_text_below)
                QCOMPARE(codemap::weld_char(c, codemap::WeldSide::Below), s.code);
        }
        // The characters 0, . and 5 each become one table code. The trailing '-' passes through
        // unchanged.
        QCOMPARE(codemap::convert_tolerance(QStringLiteral("0.5-")), u({0xEE, 0xF9, 0xF3}) + u'-');
        QCOMPARE(codemap::weld_char(u' ', codemap::WeldSide::Below), codemap::weld_space);
        // '#' has no weld text glyph, so no code is returned. The weld reader's "no glyph" error
        // rests on this.
        QCOMPARE(codemap::weld_char(u'#', codemap::WeldSide::Above), std::nullopt);
    }

    // The weld rules read the table's weld class, not the names: a broken
    // arrow goes with a groove that prepares one member, and with no other.
    void weld_rules_follow_the_weld_class() {
        // The weld class must set prepared_member exactly for these codes and no others.
        const QSet<char16_t> prepared{0x0114, 0x0115, 0x0116, 0x011A, 0x011B,
                                      0x011C, 0x0139, 0x013A, 0x013B};
        const QStringList types = codemap::weld_type_items();
        // Index 0 is the empty entry, so the loop starts at 1.
        for (qsizetype i = 1; i < types.size(); ++i) {
            const char16_t type = types[i].front().unicode();
            const symbols::Symbol *s = symbols::find(type);
            QCOMPARE(bool(s->weld & symbols::weld_class::prepared_member), prepared.contains(type));
            // mid(1) drops the empty first entry, so every front is an actual glyph.
            for (const QString &front : codemap::weld_front_items().mid(1)) {
                WeldSelection w;
                w.front = front.front().unicode();
                w.type = type;
                const bool broken =
                    symbols::find(w.front)->weld & symbols::weld_class::broken_arrow;
                const auto findings = check::check_weld(w, check::Standard::AsmeY14_5_2018);
                // A finding appears exactly for a broken-arrow front with an unprepared type. A
                // broken front with 0x0114 gives none, and a plain front gives none with any type.
                QCOMPARE(!findings.empty(), broken && !prepared.contains(type));
            }
        }
        // Ten fronts, matching the ten codes in the WeldFrontCombo row.
        QCOMPARE(symbols::list(List::weld_front).size(), std::size_t(10));
        int broken = 0;
        // Counts the broken-arrow flag over the whole table, not only the front list.
        for (const symbols::Symbol &s : symbols::table())
            broken += (s.weld & symbols::weld_class::broken_arrow) != 0;
        QCOMPARE(broken, 4);
    }
};

// Builds main without a QApplication. The tests use no widgets.
QTEST_APPLESS_MAIN(TestSymbolTable)
#include "test_symbol_table.moc"
