// The rule check: frames and welding symbols against the drafting standards.
#include "codemap.h"
#include "frame_check.h"
#include "weld_check.h"

#include <QTest>

using check::Standard;

namespace {

// Characteristics as the Symbol list holds them, and their composite symbols.
constexpr char16_t POS = 0x00FB, FLAT = 0x00E4, STR = 0x00B3, CIRC = 0x00BA, CYL = 0x00E5,
                   SP = 0x00E6, PERP = 0x00E3, PAR = 0x00E1, CONC = 0x00E2, CR = 0x00E7;
constexpr char16_t POS_C = 0x2500, PERP_C = 0x2518;
// Modifiers as the condition lists hold them.
constexpr char16_t M = 0x00DE, L = 0x00DD, S = 0x00DF, T = 0x2026, F = 0x0178, P = 0x017E,
                   U = 0x03C7;
// DIA names the dia argument of frame() so a row reads like the callout; rows without a diameter
// write false.
constexpr bool DIA = true;

// A frame as the builder holds it: datums "A-C" leave the second compartment empty.
FrameSelection frame(char16_t symbol, bool dia, const char *value, char16_t condition = 0,
                     const char *datums = "", std::array<char16_t, 3> modifiers = {}) {
    FrameSelection f;
    f.symbol = symbol;
    f.dia = dia;
    // The tolerance stays text as written, so ".01" and ".010" differ as strings; the "written
    // otherwise" row expects the check to treat them as the same value.
    f.tolerance = QString::fromLatin1(value);
    f.condition = condition;
    // Reads at most three letters, pairing each with the modifier at the same index, so {0, M}
    // puts M on the second datum; a '-' leaves its slot default, so "A-C" puts C third with the
    // second slot empty.
    for (int n = 0; datums[n] && n < 3; ++n)
        if (datums[n] != '-')
            f.datums[n] = {char16_t(datums[n]), modifiers[n]};
    return f;
}

FrameCallout single(const FrameSelection &f) {
    // Fields follow the order upper, composite flag, lower, composite symbol, as composite() and
    // the composite-mode row also use them.
    return {f, false, {}, 0};
}
FrameCallout composite(char16_t symbol, const FrameSelection &upper, const FrameSelection &lower) {
    return {upper, true, lower, symbol};
}

// "E:rule" for an error, "W:" a warning, "N:" a note.
QStringList findings(const std::vector<check::Finding> &all) {
    QStringList out;
    for (const check::Finding &f : all)
        out << QStringLiteral("%1:%2").arg(QChar("EWN"[int(f.severity)]), f.rule);
    // Sorting makes the comparison ignore the order check_frame reports in; row() sorts the
    // expected list to match, and the order itself is tested in
    // errors_come_first_and_say_which_segment.
    out.sort();
    return out;
}

} // namespace

// Registers the types so QTest::addColumn and QFETCH can carry them through data rows.
Q_DECLARE_METATYPE(FrameCallout)
Q_DECLARE_METATYPE(Standard)
Q_DECLARE_METATYPE(WeldSelection)

class TestFrameCheck : public QObject {
    Q_OBJECT

private slots:
    void frames_data() {
        QTest::addColumn<FrameCallout>("input");
        QTest::addColumn<Standard>("standard");
        QTest::addColumn<QStringList>("expected");
        const Standard asme = Standard::AsmeY14_5_2018, iso = Standard::Iso1101;
        const QStringList none;
        // Each row is one callout, the standard it is checked under, and the findings expected.
        auto row = [&](const char *name, const FrameCallout &in, Standard st,
                       QStringList expected) {
            expected.sort();
            QTest::newRow(name) << in << st << expected;
        };

        row("worked frame, ASME", single(frame(POS, DIA, ".005", M, "ABC")), asme, none);
        row("worked frame, ISO", single(frame(POS, DIA, "0.05", M, "ABC")), iso, none);
        // An empty selection is expected to give no finding, not even value.missing.
        row("nothing chosen", single({}), asme, none);

        row("form with a datum", single(frame(FLAT, false, ".002", 0, "A")), asme,
            {"E:datum.form"});
        row("form alone", single(frame(FLAT, false, ".002")), asme, none);
        row("orientation without datum", single(frame(PERP, false, ".005")), asme,
            {"E:datum.required"});
        row("runout without datum", single(frame(CR, false, ".005")), iso, {"E:datum.required"});
        row("orientation with datum", single(frame(PERP, false, ".005", 0, "A")), asme, none);
        // A position without a datum is only a warning, while orientation and runout without one
        // are errors.
        row("position without datum", single(frame(POS, DIA, ".01", M)), asme,
            {"W:datum.position"});
        row("datum twice", single(frame(POS, false, ".01", 0, "AA")), asme, {"E:datum.repeated"});
        row("datum letter O", single(frame(POS, false, ".01", 0, "O")), asme, {"E:datum.letter"});
        row("tertiary without secondary", single(frame(POS, false, ".01", 0, "A-C")), asme,
            {"W:datum.order"});
        row("tangent plane on a datum", single(frame(POS, false, ".01", 0, "A", {T})), asme,
            {"E:datum.modifier"});
        row("MMC datum on runout", single(frame(CR, false, ".01", 0, "A", {M})), asme,
            {"W:datum.material-condition"});
        // {0, M} leaves datum A plain and puts M on B, which position permits.
        row("MMC datum on position", single(frame(POS, DIA, ".01", M, "AB", {0, M})), asme, none);

        row("diameter on circularity", single(frame(CIRC, DIA, ".01")), asme, {"E:zone.diameter"});
        // A diameter on straightness gives a note, unlike the error for circularity.
        row("diameter on straightness", single(frame(STR, DIA, ".01")), asme,
            {"N:zone.straightness"});
        row("MMC on straightness with diameter", single(frame(STR, DIA, ".01", M)), asme,
            {"N:zone.straightness"});
        row("MMC on straightness of a surface", single(frame(STR, false, ".01", M)), asme,
            {"W:condition.derived"});
        row("LMC on cylindricity", single(frame(CYL, false, ".01", L)), asme,
            {"E:condition.not-allowed"});
        // The same RFS modifier is a warning under ASME and an error under ISO.
        row("RFS under ASME", single(frame(POS, false, ".01", S, "A")), asme, {"W:condition.rfs"});
        row("RFS under ISO", single(frame(POS, false, "0.1", S, "A")), iso, {"E:condition.rfs"});
        // "0" and "0.000" are both zero; only the one with M passes.
        row("zero without MMC", single(frame(POS, DIA, "0", 0, "A")), asme, {"E:condition.zero"});
        row("zero at MMC", single(frame(POS, DIA, "0.000", M, "A")), asme, none);
        row("no tolerance value", single(frame(POS, DIA, "", M, "A")), asme, {"E:value.missing"});

        // One input can raise two findings, and the projected-height warning also appears where
        // the projected zone is allowed.
        row("projected zone on flatness", single(frame(FLAT, false, ".01", P)), asme,
            {"E:modifier.projected", "W:modifier.projected-height"});
        row("projected zone on position", single(frame(POS, DIA, ".01", P, "A")), asme,
            {"W:modifier.projected-height"});
        row("unequally disposed on flatness", single(frame(FLAT, false, ".01", U)), asme,
            {"E:modifier.unequal", "W:modifier.unequal-value"});
        row("unequally disposed on a profile", single(frame(SP, false, ".01", U, "A")), asme,
            {"W:modifier.unequal-value"});
        row("tangent plane on flatness", single(frame(FLAT, false, ".01", T)), asme,
            {"E:modifier.tangent"});
        row("tangent plane on parallelism", single(frame(PAR, false, ".01", T, "A")), asme, none);
        row("free state", single(frame(CIRC, false, ".01", F)), asme, {"N:modifier.free-state"});
        row("concentricity under ASME", single(frame(CONC, DIA, ".01", 0, "A")), asme,
            {"W:standard.removed"});
        row("concentricity under ISO", single(frame(CONC, DIA, "0.01", 0, "A")), iso, none);

        // The upper line is shared by the composite rows; each segment's symbol is 0, as the
        // composite symbol speaks for both.
        const FrameSelection upper = frame(0, DIA, ".010", M, "ABC");
        row("composite position", composite(POS_C, upper, frame(0, DIA, ".004", M, "A")), asme,
            none);
        row("composite position, lower without datums",
            composite(POS_C, upper, frame(0, DIA, ".004", M)), asme, none);
        row("composite under ISO", composite(POS_C, upper, frame(0, DIA, ".004", M, "A")), iso,
            {"W:standard.iso-composite"});
        row("composite perpendicularity",
            composite(PERP_C, frame(0, false, ".01", 0, "A"), frame(0, false, ".005", 0, "A")),
            asme, {"E:composite.characteristic"});
        // Upper and lower are swapped: the lower .010 exceeds .004, and the lower's datums A, B, C
        // are not those of the upper's A, B.
        row("lower tolerance larger", composite(POS_C, frame(0, DIA, ".004", M, "AB"), upper), asme,
            {"E:composite.tolerance", "E:composite.datums"});
        // Composite tolerancing asks for a strictly smaller lower tolerance.
        row("lower tolerance equal", composite(POS_C, upper, frame(0, DIA, ".010", M, "A")), asme,
            {"E:composite.tolerance"});
        row("lower tolerance equal, written otherwise",
            composite(POS_C, upper, frame(0, DIA, ".01", M, "A")), asme, {"E:composite.tolerance"});
        // The lower segment names B alone, not A, which leads the upper's datums.
        row("lower datums out of order", composite(POS_C, upper, frame(0, DIA, ".004", M, "B")),
            asme, {"E:composite.datums"});
        // The lower drops the diameter and M that the upper carries.
        row("segments differ", composite(POS_C, upper, frame(0, false, ".004", 0, "A")), asme,
            {"W:composite.consistent"});
        // The lower "0.004" has a leading zero; the upper ".010" does not.
        row("number styles mixed", composite(POS_C, upper, frame(0, DIA, "0.004", M, "A")), asme,
            {"N:standard.number-style"});
        row("composite symbol chosen, lines not built yet", composite(POS_C, {}, {}), asme, none);
        row("composite, lower line not built yet", composite(POS_C, upper, {}), asme, none);
        // Composite mode without a composite symbol is expected to check each line on its own
        // symbol: the lone flatness passes, the perpendicularity without a datum does not.
        row("composite mode, no composite symbol",
            {frame(FLAT, false, ".01"), true, frame(PERP, false, ".01"), 0}, asme,
            {"E:datum.required"});
    }
    void frames() {
        QFETCH(FrameCallout, input);
        QFETCH(Standard, standard);
        QFETCH(QStringList, expected);
        QCOMPARE(findings(check::check_frame(input, standard)), expected);
    }

    // The error comes from the lower segment and the warning from the upper, so an error must lead
    // even when its segment comes later.
    void errors_come_first_and_say_which_segment() {
        // Lower segment: a datum twice (error); upper: Ⓢ (warning under ASME).
        const auto all = check::check_frame(
            composite(POS_C, frame(0, DIA, ".010", S, "AB"), frame(0, DIA, ".004", S, "AA")),
            Standard::AsmeY14_5_2018);
        // At least two, since more findings may accompany these two.
        QVERIFY(all.size() >= 2);
        QCOMPARE(all.front().severity, check::Severity::Error);
        QCOMPARE(all.front().segment, check::Segment::Lower);
        QVERIFY(check::describe(all.front()).startsWith(QStringLiteral("✖ Lower segment: ")));
        // Every finding must carry a source and a message; the rule id names the one that fails.
        for (const check::Finding &f : all)
            QVERIFY2(!f.source.isEmpty() && !f.message.isEmpty(), qPrintable(f.rule));
    }

    // The weld constants are codes of the symbol set, named by the role they take in these rows.
    void welds_data() {
        QTest::addColumn<WeldSelection>("weld");
        QTest::addColumn<QStringList>("expected");
        const char16_t broken = 0x010D, arrow = 0x013F, tail = 0x0102;
        const char16_t v_groove = 0x0123, bevel = 0x013B, j_groove = 0x011A;
        QTest::newRow("worked weld")
            << WeldSelection{arrow, v_groove, tail, "1", "", "", ""} << QStringList{};
        QTest::newRow("broken arrow, V-groove")
            << WeldSelection{broken, v_groove, tail, {}, {}, {}, {}}
            << QStringList{"W:weld.broken-arrow"};
        QTest::newRow("broken arrow, bevel groove")
            << WeldSelection{broken, bevel, tail, {}, {}, {}, {}} << QStringList{};
        QTest::newRow("broken arrow at the right, J-groove")
            << WeldSelection{tail, j_groove, 0x010E, {}, {}, {}, {}} << QStringList{};
        QTest::newRow("fillet weld with its size")
            << WeldSelection{arrow, 0x0143, tail, {}, "1/4", {}, {}} << QStringList{};
        QTest::newRow("broken arrow, fillet weld")
            << WeldSelection{0x0110, 0x0143, tail, {}, {}, {}, {}}
            << QStringList{"W:weld.broken-arrow"};
        // A weld type of 0 with a size text given raises the warning.
        QTest::newRow("texts without a weld type")
            << WeldSelection{arrow, 0, tail, {}, "1/4", {}, {}}
            << QStringList{"W:weld.text-without-type"};
    }
    // Each row is checked under both standards, so weld findings must not depend on the standard.
    void welds() {
        QFETCH(WeldSelection, weld);
        QFETCH(QStringList, expected);
        for (Standard st : {Standard::AsmeY14_5_2018, Standard::Iso1101})
            QCOMPARE(findings(check::check_weld(weld, st)), expected);
    }
};

// Runs without an application object, so these checks must not need one.
QTEST_APPLESS_MAIN(TestFrameCheck)
#include "test_frame_check.moc"
