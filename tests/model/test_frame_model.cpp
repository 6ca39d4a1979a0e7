// The frame model of ASME Y14.5 and ISO 1101: the callouts of both standards
// read from words and from the Unicode pipe form, written back, composed in
// the symbol font and checked under each standard.
#include "codemap.h"
#include "frame_check.h"
#include "frame_text.h"
#include "symbol_table.h"
#include "text_form.h"

#include <QFile>
#include <QTest>
#include <set>

namespace {

// One table row: its name, the callout in words and in the Unicode pipe form, then the rule ids
// expected under ASME and under ISO, as rule_ids writes them.
struct Callout {
    QString name, words, unicode, asme, iso;
};

std::vector<Callout> callouts() {
    QFile f(QStringLiteral(FRAME_CALLOUTS));
    // An unreadable table stops the whole run rather than leaving zero rows to pass.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", FRAME_CALLOUTS);
    std::vector<Callout> out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QStringList c = QString::fromUtf8(line).split(u'\t');
        // Short rows are padded to five columns, so a missing expectation reads as an empty
        // string, which never equals rule_ids' output.
        while (c.size() < 5)
            c << QString();
        // Only the Unicode column turns the two characters "\n" into a line break, for frames
        // written on several lines.
        out.push_back(
            {c[0], c[1], c[2].replace(QStringLiteral("\\n"), QStringLiteral("\n")), c[3], c[4]});
    }
    return out;
}

// The findings' rule ids, sorted and joined by spaces; "-" for none.
QString rule_ids(const std::vector<check::Finding> &findings) {
    // The set drops duplicate ids and sorts them, so two findings of one rule give that id once.
    std::set<QString> ids;
    for (const check::Finding &f : findings)
        ids.insert(f.rule);
    QStringList out(ids.begin(), ids.end());
    // "-" stands for no findings, as the table's expectation columns write it.
    return out.isEmpty() ? QStringLiteral("-") : out.join(u' ');
}

frame_model::Frame read(const QString &text) {
    const frame_text::Result r = frame_text::read(text);
    // On failure the error is logged and an empty frame returned, so the test fails at its segment
    // check instead of crashing.
    if (!r.frame)
        qWarning("%s: %s", qPrintable(text), qPrintable(r.error));
    return r.frame.value_or(frame_model::Frame{});
}

// Every character of a composed line is a glyph of the symbol font.
bool all_glyphs(const QString &line) {
    for (QChar c : line)
        if (!symbols::find(c.unicode()))
            return false;
    // An empty line counts as false, so a segment that composes to nothing fails.
    return !line.isEmpty();
}

} // namespace

class TestFrameModel : public QObject {
    Q_OBJECT

private slots:
    void callouts_read_write_compose_and_check_data() {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QString>("asme");
        QTest::addColumn<QString>("iso");
        for (const Callout &c : callouts())
            QTest::newRow(qPrintable(c.name)) << c.words << c.unicode << c.asme << c.iso;
        // At least 40 rows guards against a truncated table passing with few rows.
        QVERIFY(callouts().size() >= 40);
    }
    void callouts_read_write_compose_and_check() {
        QFETCH(QString, words);
        QFETCH(QString, unicode);
        QFETCH(QString, asme);
        QFETCH(QString, iso);
        const frame_model::Frame frame = read(words);
        QVERIFY(!frame.segments.empty());
        // The Unicode form must read to the same frame as the words.
        QVERIFY(read(unicode) == frame);
        // Writing back must reproduce both columns exactly, so the table holds each callout in the
        // form the writer produces.
        QCOMPARE(frame_text::unicode_text(frame), unicode);
        QCOMPARE(frame_text::words(frame), words);

        const frame_model::Lines lines = frame_model::compose(frame);
        // One composed line per segment.
        QCOMPARE(lines.lines.size(), frame.segments.size());
        for (const QString &line : lines.lines)
            QVERIFY2(all_glyphs(line), qPrintable(line));
        // A composite symbol is present exactly when the frame is composite.
        QCOMPARE(lines.composite_symbol != 0, frame.composite);

        QCOMPARE(rule_ids(check::check_frame(frame, check::Standard::AsmeY14_5_2018)), asme);
        QCOMPARE(rule_ids(check::check_frame(frame, check::Standard::Iso1101)), iso);
    }

    // The glyphs that stand for what the text form reads: the framed letters,
    // signs and modifiers in their order.
    void entries_compose_their_framed_glyphs() {
        const auto codes = [](const QString &text) {
            QString out;
            const frame_model::Lines lines = frame_model::compose(read(text));
            // Only the first line is examined; each character becomes four lower-case hex digits
            // and a space, and the last space is trimmed.
            for (QChar c : lines.lines.front())
                out += QStringLiteral("%1 ").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            return out.trimmed();
        };
        // Ends, ⌖, divider, ⌀ 0 . 3 Ⓜ Ⓟ 1 2, divider, A, divider, B.
        QCOMPARE(codes(QStringLiteral("|⌖|⌀0.3ⓂⓅ12|A|B|")),
                 QStringLiteral("00eb 00fb 00ec 00e0 00ee 00f9 00f1 00de 017e 00ef 00f0 00ec "
                                "00c0 00ec 00c1 00ed"));
        // Framed S before ⌀; the slash and the square; the narrow space before UZ and its sign.
        QCOMPARE(codes(QStringLiteral("S⌀1")), QStringLiteral("00eb 00d2 00e0 00ef 00ed"));
        QCOMPARE(codes(QStringLiteral("1/□2")), QStringLiteral("00eb 00ef e000 0405 00f0 00ed"));
        QCOMPARE(codes(QStringLiteral("1 UZ-2")),
                 QStringLiteral("00eb 00ef e002 00d4 00d9 00fa 00f0 00ed"));
        // A common datum, ▷, degrees of freedom, ⟨ST⟩ and the triangle.
        QCOMPARE(codes(QStringLiteral("1|A-BⓂ|C▷[u,v]|")),
                 QStringLiteral("00eb 00ef 00ec 00c0 00fa 00c1 00de 00ec 00c2 03ca 0401 e003 e001 "
                                "e004 0402 00ed"));
        QCOMPARE(codes(QStringLiteral("1⟨ST⟩△")), QStringLiteral("00eb 00ef 201e e009 00ed"));
    }

    // What drafters paste: look-alike characters, old spellings and loose spacing.
    void look_alikes_read_as_the_standard_characters_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("as");
        QTest::newRow("⊕ position") << QStringLiteral("|⊕|⌀0.1|A|") << QStringLiteral("|⌖|⌀0.1|A|");
        QTest::newRow("⊥ perpendicularity")
            << QStringLiteral("|⊥|0.1|A|") << QStringLiteral("|⟂|0.1|A|");
        QTest::newRow("⌢ profile of a line")
            << QStringLiteral("|⌢|0.1|A|") << QStringLiteral("|⌒|0.1|A|");
        QTest::newRow("▱ flatness") << QStringLiteral("|▱|0.1|") << QStringLiteral("|⏥|0.1|");
        QTest::newRow("≡ symmetry") << QStringLiteral("|≡|0.1|A|") << QStringLiteral("|⌯|0.1|A|");
        // The decimal comma reads as a point, and "(M)" and "(P)" as their circled modifiers.
        QTest::newRow("ø, (M), decimal comma")
            << QStringLiteral("pos ø0,3 (M) (P) 12 | A") << QStringLiteral("|⌖|⌀0.3ⓂⓅ12|A|");
        QTest::newRow("4×, <ST>, ∆")
            << QStringLiteral("4× |⌓|0.2 <ST> ∆|A|") << QStringLiteral("4X |⌓|0.2⟨ST⟩△|A|");
        // Entries read in any order are written back in the standard order.
        QTest::newRow("entries in another order")
            << QStringLiteral("pos dia 0.3 P 12 M | A") << QStringLiteral("|⌖|⌀0.3ⓂⓅ12|A|");
        QTest::newRow("minus sign U+2212, lower case")
            << QStringLiteral("sp 0.5 uz \u22120.1 | a-b") << QStringLiteral("|⌓|0.5 UZ-0.1|A-B|");
        QTest::newRow("S⌀ spaced, degrees of freedom spaced")
            << QStringLiteral("| ⌖ | S ⌀ 0.2 | A [ u, w ] |") << QStringLiteral("|⌖|S⌀0.2|A[u,w]|");
    }
    void look_alikes_read_as_the_standard_characters() {
        QFETCH(QString, pasted);
        QFETCH(QString, as);
        // Compared through unicode_text, so each pasted form must read to the frame whose text is
        // given.
        QCOMPARE(frame_text::unicode_text(read(pasted)), as);
    }

    // The builder's frames are frames of the model: the same lines, the same
    // composite symbol and every finding of the builder's check (the model's
    // check may add what its entry rules say).
    void builder_frames_are_model_frames_data() {
        QTest::addColumn<QString>("callout");
        for (const char *c :
             {"pos dia .005 M | A | B M | C", "flat .002", "perp 0.1 | A L",
              "pos dia .010 M | A | B | C ; dia .004 M | A", "sp 0.2 | A | B ; 0.05 | A",
              "pos .010 S | A | A ; dia .020 M | B", "cr 0.1 M | A", "sp 0.1 U | A",
              "pos dia 0.3 P | A", "lp 0 | A", "sym dia .1 T | B S | C", "dia 1 | A"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void builder_frames_are_model_frames() {
        QFETCH(QString, callout);
        // Every callout in the list must read, since the frame is dereferenced directly.
        const FrameCallout builder = *text_form::read_frame(callout).frame;
        const frame_model::Frame frame = frame_model::from_callout(builder);
        const frame_model::Lines lines = frame_model::compose(frame);
        QCOMPARE(lines.lines.front(), compose_frame(builder.upper));
        if (builder.composite)
            QCOMPARE(lines.lines.at(1), compose_frame(builder.lower));
        // For a non-composite callout the builder's symbol is expected to be 0, matching the
        // model.
        QCOMPARE(lines.composite_symbol, builder.composite_symbol);
        for (check::Standard s : {check::Standard::AsmeY14_5_2018, check::Standard::Iso1101}) {
            const QStringList model = rule_ids(check::check_frame(frame, s)).split(u' ');
            // For each standard, every builder rule id must be among the model's; "-" for a clean
            // builder frame means the model must report none either.
            for (const QString &id : rule_ids(check::check_frame(builder, s)).split(u' '))
                QVERIFY2(model.contains(id), qPrintable(id));
        }
    }

    // The builder's Ⓤ under ISO: named with ISO's UZ, not asked for Ⓤ's amount.
    void builder_unequally_disposed_under_each_standard() {
        const FrameCallout builder = *text_form::read_frame(QStringLiteral("sp 0.1 U | A")).frame;
        // The same callout yields a different single rule under each standard.
        QCOMPARE(rule_ids(check::check_frame(builder, check::Standard::AsmeY14_5_2018)),
                 QStringLiteral("modifier.unequal-value"));
        QCOMPARE(rule_ids(check::check_frame(builder, check::Standard::Iso1101)),
                 QStringLiteral("standard.asme-unequal"));
    }

    void unreadable_callouts_name_the_word_data() {
        QTest::addColumn<QString>("callout");
        QTest::addColumn<QString>("error");
        // Columns count from 1: "XZ" begins at index 8 of "pos 0.1 XZ | A", column 9.
        QTest::newRow("unknown word") << "pos 0.1 XZ | A"
                                      << "“XZ” is not a modifier of the tolerance at column 9";
        // The second "M" sits at index 10, column 11.
        QTest::newRow("modifier twice") << "pos 0.1 M M | A"
                                        << "“M” is written twice at column 11";
        QTest::newRow("UZ without its sign") << "sp 0.1 UZ 0.2"
                                             << "UZ takes a signed offset (“+0.2”) at column 11";
        QTest::newRow("per unit without its length") << "str 0.05/"
                                                     << "The end stands where the unit length "
                                                        "belongs at column 10";
        QTest::newRow("bad degrees of freedom")
            << "pos 0.1 | A [q]"
            << "“[q]” is not degrees of freedom (u, v, w, x, y, z), BASIC or a value at column 13";
        QTest::newRow("unclosed bracket") << "pos 0.1 | A [u"
                                          << "“[” is not closed at column 13";
        QTest::newRow("common datum without its letter")
            << "cr 0.1 | A-"
            << "The end is not a datum letter at column 12";
        QTest::newRow("four datum cells")
            << "pos 0.1 | A | B | C | D"
            << "“D”: a frame holds at most three datum cells at column 23";
        QTest::newRow("composite and stacked mixed")
            << "pos 0.1 | A ; 0.05 | A ; perp 0.1 | A"
            << "A segment without its own characteristic belongs to a composite frame, whose "
               "segments share one at column 14";
        QTest::newRow("no characteristic first")
            << "0.1 ; pos 0.1"
            << "A frame of several segments needs its characteristic in the "
               "first at column 1";
    }
    void unreadable_callouts_name_the_word() {
        QFETCH(QString, callout);
        QFETCH(QString, error);
        const frame_text::Result r = frame_text::read(callout);
        // An unreadable callout gives no frame, and its error text must match exactly.
        QVERIFY(!r.frame);
        QCOMPARE(r.error, error);
    }
};

// Runs without an application object, so reading and composing must not need one.
QTEST_APPLESS_MAIN(TestFrameModel)
#include "test_frame_model.moc"
