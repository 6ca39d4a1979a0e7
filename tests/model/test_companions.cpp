// The symbols beside a frame: drafters' examples read, written back, composed
// and checked; the text form's refusals.
#include "companion_check.h"
#include "companion_text.h"
#include "symbol_string.h"
#include "symbol_table.h"

#include <QTest>

namespace {

// Collects the rule ids in the order the checker returns them, duplicates kept, so the comparisons
// in examples() depend on order as well as on which rules fire.
QStringList rule_ids(const std::vector<check::Finding> &findings) {
    QStringList ids;
    for (const check::Finding &f : findings)
        ids << f.rule;
    return ids;
}

// Splits a space-separated list into rule ids; SkipEmptyParts turns "" into an empty list, the
// expected result of a check with no findings, and "surface.value-without-parameter
// surface.microinch" into two ids.
QStringList ids(const char *list) {
    return QString::fromUtf8(list).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// Each *_data slot declares columns and rows, and Qt Test then runs the slot of the same name once
// per row, where QFETCH takes that row's values by column name and type.
class TestCompanions : public QObject {
    Q_OBJECT

private slots:
    // Examples as the standards and drafting courses show them, each with the
    // words it is written back as and the rules ASME and ISO find in it.
    void examples_data() {
        // The names and types must match the QFETCH lines in examples(); a mismatch fails at run
        // time, not at compile time.
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QStringList>("asme");
        QTest::addColumn<QStringList>("iso");
        // Reads every text as UTF-8 so that ⌀, °, ⊥ and µ in a row each arrive as one character,
        // and turns the two rule lists into id lists.
        const auto row = [](const char *name, const char *callout, const char *written,
                            const char *asme, const char *iso) {
            QTest::newRow(name) << QString::fromUtf8(callout) << QString::fromUtf8(written)
                                << ids(asme) << ids(iso);
        };
        row("datum A", "datum A", "datum A", "", "");
        // Keywords are read without regard to case and letters are written upper case, so "DATUM
        // b" writes back as "datum B".
        row("datum B, lower case", "DATUM b", "datum B", "", "");
        row("datum C, open triangle", "datum C open", "datum C open", "", "");
        // A filled triangle is written back without a word, as "datum A" is, while "open" is kept.
        row("datum D, filled said", "datum D filled", "datum D", "", "");
        row("double letter", "datum AA", "datum AA", "", "");
        row("excluded I", "datum I", "datum I", "datum.letter", "datum.letter");
        row("excluded O", "datum O open", "datum O open", "datum.letter", "datum.letter");
        row("target point", "target A1", "target A1", "", "");
        row("target circle area", "target A1 dia 6", "target A1 dia 6", "", "");
        // ⌀ against a size is read as "dia" and always written back as the word.
        row("target, ⌀ against the size", "target B2 ⌀12.5", "target B2 dia 12.5", "", "");
        row("target area", "target C3 10x20", "target C3 10x20", "", "");
        row("target, wide size", "target A2 dia 125.5", "target A2 dia 125.5", "", "");
        row("target without letter", "target 1", "target 1", "target.letter-missing",
            "target.letter-missing");
        row("target without number", "target A dia 6", "target A dia 6", "target.number-missing",
            "target.number-missing");
        row("target Q", "target Q1", "target Q1", "datum.letter", "datum.letter");
        row("target area with ⌀", "target A1 dia 10x20", "target A1 dia 10x20",
            "target.area-diameter", "target.area-diameter");
        row("target point, the cross", "target A1 point", "target A1 point", "", "");
        row("movable target", "target A1 dia 6 movable", "target A1 dia 6 movable", "", "");
        row("movable target point", "TARGET b2 POINT Movable", "target B2 point movable", "", "");
        row("target point with a size", "target A1 point dia 6", "target A1 point dia 6",
            "target.point-size", "target.point-size");
        row("basic", "basic 25.4", "basic 25.4", "", "");
        row("basic, inch", "basic .750", "basic .750", "", "");
        row("basic, decimal comma", "basic 12,5", "basic 12,5", "", "");
        row("basic angle", "basic 30°", "basic 30°", "", "");
        row("basic diameter", "basic dia 40", "basic dia 40", "", "");
        // The ⌀ before an angle is written back as "dia" and still flagged, under both standards.
        row("basic ⌀ angle", "basic ⌀30°", "basic dia 30°", "basic.angle-diameter",
            "basic.angle-diameter");
        row("surface Ra, removal, lay", "surface Ra 0.8 removal lay ⊥",
            "surface removal Ra 0.8 lay ⊥", "", "");
        row("surface max and min, method", "surface Ra 3.2 max Rz 12.5 min ground",
            "surface Ra 3.2 max Rz 12.5 min method ground", "", "");
        // A method's words that would read as entries: after "method" they do not.
        row("surface method before a bound", "surface ground max Ra 0.8",
            "surface Ra 0.8 method ground max", "", "");
        // After "method" the rest of the text is taken as the method, keywords and double and
        // trailing spaces included, and written back unchanged.
        row("surface method of keywords, spaces kept", "surface Ra 0.8 method lay =  U 3 ",
            "surface Ra 0.8 method lay =  U 3 ", "", "");
        // "uin" is written back as "µin"; only the ISO check flags the microinch unit.
        row("surface µin, ASME", "surface Ra 32 uin removal", "surface removal Ra 32 µin", "",
            "surface.microinch");
        row("surface bare value", "surface removal 63 µin", "surface removal 63 µin",
            "surface.value-without-parameter", "surface.value-without-parameter surface.microinch");
        row("surface upper and lower", "surface removal U Rz 6.3 L Rz 1.6",
            "surface removal U Rz 6.3 L Rz 1.6", "", "");
        // The upper limit given here is below the lower one, so both standards report
        // surface.limits; the order of the entries is still normalised.
        row("surface limits reversed", "surface U Ra 0.4 L Ra 1.6 removal",
            "surface removal U Ra 0.4 L Ra 1.6", "surface.limits", "surface.limits");
        row("surface unknown parameter", "surface Rmax 4", "surface Rmax 4", "surface.parameter",
            "surface.parameter");
        row("surface Rsk, milled, lay M", "surface Rsk 0.5 lay m milled",
            "surface Rsk 0.5 lay M method milled", "", "");
        row("surface prohibited, all around", "surface no-removal Rz 25 all-around",
            "surface no-removal Rz 25 all-around", "", "");
        row("surface allowance", "surface removal Ra 1.6 allowance 3",
            "surface removal Ra 1.6 allowance 3", "", "");
        row("surface allowance, prohibited", "surface prohibited allowance 2",
            "surface no-removal allowance 2", "surface.allowance", "surface.allowance");
        row("surface basic symbol alone", "surface", "surface", "surface.basic-alone",
            "surface.basic-alone");
        row("surface, method capitalised", "surface removal Ra 1.6 Ground",
            "surface removal Ra 1.6 method Ground", "", "");
        row("surface waviness, lay C", "surface removal Wt 10 lay C turned",
            "surface removal Wt 10 lay C method turned", "", "");
    }
    // The text is read, written, and the written form read again; it must give the same companion,
    // so writing is a fixed point even where the words differ from what was typed.
    void examples() {
        QFETCH(QString, callout);
        QFETCH(QString, written);
        QFETCH(QStringList, asme);
        QFETCH(QStringList, iso);
        // is_companion must accept the text first, as it is what routes a callout to this reader
        // rather than to the frame or weld readers.
        QVERIFY(text_form::is_companion(callout));
        const text_form::CompanionResult read = text_form::read_companion(callout);
        QVERIFY2(read.companion, qPrintable(read.error));
        QCOMPARE(text_form::companion_text(*read.companion), written);
        const text_form::CompanionResult again = text_form::read_companion(written);
        QVERIFY2(again.companion, qPrintable(again.error));
        // Compares structures rather than texts, since "⌀" and "dia" or "b" and "B" differ as text
        // but not as value.
        QVERIFY(*again.companion == *read.companion);

        // Every character composed is a glyph of the font's table, or a space.
        const QString line = compose_companion(*read.companion);
        QVERIFY(!line.isEmpty());
        // Checks each UTF-16 unit of the composed line, so a piece missing from the symbol table
        // shows its code in hex in the failure message.
        for (QChar c : line)
            QVERIFY2(c == u' ' || symbols::find(c.unicode()),
                     qPrintable(QString::number(c.unicode(), 16)));

        // The same companion is checked against both standards, and each list must match exactly
        // in content and order.
        QCOMPARE(rule_ids(check::check_companion(*read.companion, check::Standard::AsmeY14_5_2018)),
                 asme);
        QCOMPARE(rule_ids(check::check_companion(*read.companion, check::Standard::Iso1101)), iso);
    }

    // The glyph strings of one of each kind, spelled out: the pieces join in
    // this order into closed shapes.
    void composition_data() {
        // The expected glyph string is compared code for code, so a reordering of pieces fails
        // even where it would draw the same.
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("line");
        // Leader, frame's left end, framed A, right end.
        QTest::newRow("datum feature") << "datum A" << u({0xE300, 0xEB, 0xC0, 0xED});
        QTest::newRow("open triangle") << "datum B open" << u({0xE301, 0xEB, 0xC1, 0xED});
        // A circle of three cells at letter height: "6" (upper half) and "A1"
        // (lower half) centred, each character before the half column its cell
        // starts at.
        QTest::newRow("target in a circle") << "target A1 6"
                                            << u({0x0250, 0xE803, 0xE82A, 0xE803, 0xE816, 0xE803,
                                                  0xE821, 0xE803, 0xE803, 0xE803, 0xE801});
        // A size longer than three cells stands right of the circle on a leader,
        // over blank half columns; the circle keeps its size.
        QTest::newRow("size outside the circle")
            << "target A12 dia 1.5"
            << u({0x0250, 0xE82A, 0xE803, 0xE803, 0xE821, 0xE803, 0xE803, 0xE822,
                  0xE803, 0xE803, 0xE801, 0xE806, 0xE81F, 0xE807, 0xE807, 0xE811,
                  0xE807, 0xE807, 0xE81A, 0xE807, 0xE807, 0xE815, 0xE807, 0xE807});
        // A label of four cells widens the circle by two half columns of straight pieces.
        QTest::newRow("widened by a long label")
            << "target AA12 dia 6"
            << u({0x0250, 0xE82A, 0xE803, 0xE803, 0xE81F, 0xE82A, 0xE803, 0xE802, 0xE816, 0xE821,
                  0xE802, 0xE803, 0xE822, 0xE803, 0xE803, 0xE801});
        // The cross with its leader, then the circle's pointed left end.
        QTest::newRow("movable target point") << "target A1 point movable"
                                              << u({0x0252, 0x0251, 0xE803, 0xE82A, 0xE803, 0xE803,
                                                    0xE821, 0xE803, 0xE803, 0xE803, 0xE801});
        QTest::newRow("basic") << "basic 2,5" << u({0xEB, 0xF0, 0xE001, 0xF3, 0xED});
        // The symbol, the lay sign at the foot of its long leg (no advance), then
        // "Ra 1" in the first row over the bar's half columns, one more than the
        // text needs.
        QTest::newRow("surface") << QStringLiteral("surface removal Ra 1 lay =")
                                 << u({0x0255, 0xE858, 0xE87B, 0xE856, 0xE856, 0xE884, 0xE856,
                                       0xE856, 0xE856, 0xE856, 0xE861, 0xE856, 0xE856, 0xE856});
        // The allowance level with the second row, left of the symbol.
        QTest::newRow("surface with allowance, all around")
            << QStringLiteral("surface removal all-around allowance 3")
            << u({0xE8B3, 0xE857, 0xE857, 0x0256});
    }
    // Only the composed string is checked here; reading, writing back and rules are covered by
    // examples().
    void composition() {
        QFETCH(QString, callout);
        QFETCH(QString, line);
        const text_form::CompanionResult read = text_form::read_companion(callout);
        QVERIFY2(read.companion, qPrintable(read.error));
        QCOMPARE(compose_companion(*read.companion), line);
    }

    // Messages are compared whole, curly quotes included, and columns count from 1: in "datum 1"
    // the "1" starts at index 6, reported as column 7, and a missing letter after "datum" (five
    // characters) is reported one past the end, at column 6.
    void refusals_data() {
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("error");
        QTest::newRow("no letter") << "datum"
                                   << "a datum letter is missing at column 6";
        QTest::newRow("digit for a letter") << "datum 1"
                                            << "“1” is not a datum letter at column 7";
        QTest::newRow("three letters") << "datum ABC"
                                       << "“ABC” is not a datum letter at column 7";
        // "B" starts at index 8 of "datum A B", hence column 9; a datum takes one label and only
        // the open or filled word after it.
        QTest::newRow("word after") << "datum A B"
                                    << "“B” is not expected here at column 9";
        QTest::newRow("target label") << "target 1A"
                                      << "“1A” is not a datum target's label (A1) at column 8";
        QTest::newRow("target size")
            << "target A1 six"
            << "“six” is not a target size (6, or 10x20 for an area) at column 11";
        // "point" must come before "movable"; the misplaced "point" starts at index 18, reported
        // as column 19.
        QTest::newRow("target words out of order") << "target A1 movable point"
                                                   << "“point” is not expected here at column 19";
        QTest::newRow("basic value") << "basic 25.4mm"
                                     << "“25.4mm” is not a basic dimension's value at column 7";
        QTest::newRow("basic empty") << "basic dia"
                                     << "the basic dimension's value is missing at column 10";
        QTest::newRow("parameter without value") << "surface Ra removal"
                                                 << "“Ra” needs a value at column 12";
        QTest::newRow("lay without sign") << "surface Ra 1 lay Z"
                                          << "“lay” needs one of = ⊥ X M C R P at column 18";
        // The refusal points at the third requirement, "Rt" at index 18, column 19, not at the end
        // of the text.
        QTest::newRow("three requirements")
            << "surface Ra 1 Rz 2 Rt 3"
            << "a surface texture symbol holds at most two requirements at column 19";
        QTest::newRow("limit at the end") << "surface Ra 1 U"
                                          << "“U” needs a value at column 15";
        // The error marks the second "lay", at index 19; the first one is accepted.
        QTest::newRow("lay twice") << "surface Ra 1 lay = lay ="
                                   << "“lay” is written twice at column 20";
        QTest::newRow("allowance twice") << "surface allowance 1 allowance 2"
                                         << "“allowance” is written twice at column 21";
        // "removal" and "no-removal" count as the one process entry, so the second is refused as
        // written twice.
        QTest::newRow("process twice") << "surface removal Ra 1 no-removal"
                                       << "“no-removal” is written twice at column 22";
        // "surface Ra 1 method  " has 21 characters, so column 22 is one past the end: spaces
        // after "method" do not count as a method.
        QTest::newRow("method empty") << "surface Ra 1 method  "
                                      << "“method” needs the production method at column 22";
        QTest::newRow("sign") << "surface Ra 1 #"
                              << "“#” cannot be read at column 14";
    }
    // A refusal gives no companion, and the error text alone says why and where.
    void refusals() {
        QFETCH(QString, callout);
        QFETCH(QString, error);
        const text_form::CompanionResult read = text_form::read_companion(callout);
        QVERIFY(!read.companion);
        QCOMPARE(read.error, error);
    }

    // A frame, a weld, the empty text and a misspelt "dat" must all stay with the other readers;
    // the C string doubles as the failure message.
    void frames_and_welds_are_not_companions() {
        for (const char *callout :
             {"pos dia .005 M | A", "weld | fillet, arrow side |", "", "dat A"})
            QVERIFY2(!text_form::is_companion(QString::fromUtf8(callout)), callout);
    }
};

// Runs the tests without a GUI application; the moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCompanions)
#include "test_companions.moc"
