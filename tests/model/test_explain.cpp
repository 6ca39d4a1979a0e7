// What callouts mean in plain sentences, under each standard: the examples of
// the frame, weld and companion tables, every glyph a callout can hold, every
// entry, weld kind and lay sign.
#include "characteristics.h"
#include "explain.h"
#include "frame_text.h"
#include "symbol_table.h"
#include "text_form.h"

#include <QFile>
#include <QTest>
#include <set>

namespace {

using check::Standard;

// Returns a table file's non-empty lines, skipping those that start with '#'. A file that cannot
// be opened stops the whole run through qFatal instead of failing a single test.
QStringList table_lines(const char *path) {
    QFile f(QString::fromUtf8(path));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", path);
    QStringList out;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            out << QString::fromUtf8(line);
    return out;
}

// When explain_callout yields nothing, a fixed marker is returned, so a table row can expect a
// callout not to read.
QString text_of(const QString &callout, Standard standard) {
    const auto e = explain::explain_callout(callout, standard);
    return e ? e->text() : QStringLiteral("(does not read)");
}

const Standard both[] = {Standard::AsmeY14_5_2018, Standard::Iso1101};

} // namespace

class TestExplain : public QObject {
    Q_OBJECT
private slots:
    void examples_data() {
        QTest::addColumn<QString>("callout");
        QTest::addColumn<bool>("iso");
        QTest::addColumn<QString>("expected");
        // Each line holds the callout, the standard and the expected text, separated by tabs.
        // value() returns an empty string for a missing column, so a short line gives empty fields
        // rather than an out-of-range access.
        for (const QString &line : table_lines(EXPLANATIONS)) {
            const QStringList c = line.split(u'\t');
            QTest::newRow(qPrintable(c.value(0) + u' ' + c.value(1)))
                << c.value(0) << (c.value(1) == u"iso") << c.value(2);
        }
    }
    void examples() {
        QFETCH(QString, callout);
        QFETCH(bool, iso);
        QFETCH(QString, expected);
        // Only the exact marker "iso" selects Iso1101; any other marker, including an empty one,
        // falls back to the ASME standard.
        QCOMPARE(text_of(callout, iso ? Standard::Iso1101 : Standard::AsmeY14_5_2018), expected);
    }

    // Every callout of the tables reads into sentences under both standards,
    // each clause naming where it comes from; a frame's first sentence names
    // its characteristic.
    void every_table_callout() {
        QStringList callouts;
        // Columns 1 and 2 of the frame table are both callouts. The second stores line breaks as a
        // backslash followed by n, which are turned into real newlines before reading.
        for (const QString &line : table_lines(FRAME_CALLOUTS))
            callouts
                << line.section(u'\t', 1, 1)
                << line.section(u'\t', 2, 2).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        for (const QString &line : table_lines(WELD_SYMBOLS))
            callouts << line.section(u'\t', 0, 0);
        for (const QString &callout : callouts)
            for (Standard s : both) {
                const auto e = explain::explain_callout(callout, s);
                // A null result and a result with no clauses both fail, with the callout printed
                // as the message.
                QVERIFY2(e && !e->clauses.empty(), qPrintable(callout));
                for (const explain::Clause &c : e->clauses) {
                    QVERIFY2(!c.text.isEmpty() && !c.field.isEmpty(), qPrintable(callout));
                    QVERIFY2(c.source.contains(QLatin1String("ASME")) ||
                                 c.source.contains(QLatin1String("ISO")) ||
                                 c.source.contains(QLatin1String("AWS")),
                             qPrintable(callout + QStringLiteral(": ") + c.source));
                }
                QVERIFY2(!e->text().contains(u'%'), qPrintable(e->text()));
            }
        // The two forms of one frame mean the same.
        for (const QString &line : table_lines(FRAME_CALLOUTS)) {
            QString pipe = line.section(u'\t', 2, 2);
            pipe.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            // The two forms are compared only under Iso1101 and must give exactly the same text.
            QCOMPARE(text_of(pipe, Standard::Iso1101),
                     text_of(line.section(u'\t', 1, 1), Standard::Iso1101));
        }
    }

    // Every glyph that stands for something in a callout has its phrase
    // under both standards: characteristics, modifiers, weld ends and types.
    void every_symbol_has_a_phrase() {
        using symbols::List;
        // A std::set checks a code found in several lists, or in both a list and the table, only
        // once per standard.
        std::set<char16_t> codes;
        for (List l : {List::symbol, List::composite, List::condition, List::weld_front,
                       List::weld_type, List::weld_end})
            for (char16_t c : symbols::list(l))
                codes.insert(c);
        for (const symbols::Symbol &s : symbols::table())
            if (s.kind != symbols::Kind::none)
                codes.insert(s.code);
        // This guards against a vacuous pass: if the lists and table gave few codes, the per-code
        // checks below would prove little.
        QVERIFY(codes.size() > 50);
        for (char16_t code : codes)
            for (Standard s : both) {
                // find() is dereferenced directly, so every collected code must be present in the
                // symbol table.
                const QString p = explain::phrase(*symbols::find(code), s);
                QVERIFY2(!p.isEmpty() && !p.contains(u'%'),
                         qPrintable(QString::fromUtf8(symbols::find(code)->name)));
            }
        // A weld type with a side says which.
        for (char16_t code : symbols::list(List::weld_type)) {
            const symbols::Symbol &s = *symbols::find(code);
            // Only weld types whose flags share a bit with both_sides are checked, and only under
            // the ASME standard.
            if (s.weld & symbols::weld_class::both_sides)
                QVERIFY2(explain::phrase(s, Standard::AsmeY14_5_2018).contains(u"side"), s.name);
        }
    }

    // Every entry a tolerance cell can hold adds its own clause, and each
    // characteristic and modifier is told apart from the others.
    void every_entry_has_a_clause() {
        std::set<QString> seen;
        // For each entry and each standard, a one-segment surface-profile frame with value 0.1 and
        // that single entry at 0.05 is explained. The clause whose field is "modifier" is then
        // collected.
        for (const frame_model::EntryInfo &info : frame_model::entries())
            for (Standard s : both) {
                frame_model::Frame frame;
                frame.segments.resize(1);
                frame.segments[0].characteristic = symbols::Kind::surface_profile;
                frame.segments[0].tolerance.value = QStringLiteral("0.1");
                frame.segments[0].tolerance.entries.push_back({info.entry, "0.05", {}});
                const explain::Explanation e = explain::explain(frame, s);
                const auto m =
                    std::find_if(e.clauses.begin(), e.clauses.end(),
                                 [](const explain::Clause &c) { return c.field == u"modifier"; });
                QVERIFY2(m != e.clauses.end(), info.name);
                QVERIFY2(!m->source.isEmpty(), info.name);
                seen.insert(m->text);
            }
        // Texts are pooled over both standards, so n entries give 2n texts of which at least n
        // must differ. The two standards may share wording, but the entries cannot collapse onto a
        // few phrases.
        QVERIFY(seen.size() >= frame_model::entries().size());
        std::set<QString> names;
        // Characteristic phrases are taken under ASME only. The set must keep one entry per
        // characteristic, so two characteristics with the same phrase fail.
        for (const codemap::Characteristic &c : codemap::characteristics())
            names.insert(explain::phrase(*symbols::find(c.framed), Standard::AsmeY14_5_2018));
        QCOMPARE(names.size(), codemap::characteristics().size());
    }

    // Each weld kind, contour and backing and each lay sign says something of its own.
    void every_weld_kind_and_lay() {
        std::set<QString> kinds;
        // Each kind is set on the arrow side alone, so its text must begin with the arrow-side
        // label and differ from the text of every other kind.
        for (const WeldKindName &k : weld_kinds()) {
            WeldSelection weld;
            weld.arrow_side.kind = k.kind;
            const QString text = explain::explain(weld, Standard::AsmeY14_5_2018).text();
            QVERIFY2(text.startsWith(QLatin1String("Arrow side: ")), qPrintable(text));
            kinds.insert(text);
        }
        QCOMPARE(kinds.size(), weld_kinds().size());
        std::set<QString> lays;
        // Each lay sign is read as a surface texture under Iso1101. Matching counts show that no
        // two signs read the same.
        for (char16_t sign : lay_signs) {
            SurfaceTexture surface;
            surface.lay = QChar(sign);
            const QString text = explain::explain(Companion(surface), Standard::Iso1101).text();
            QVERIFY2(text.contains(QStringLiteral("lay")), qPrintable(text));
            lays.insert(text);
        }
        QCOMPARE(lays.size(), std::size(lay_signs));
        std::set<QString> extras;
        // Four contours times three backings on a V-groove weld give 12 combinations, and all 12
        // texts must differ.
        for (Contour c : {Contour::flush, Contour::convex, Contour::concave, Contour::toes_blended})
            for (Backing b : {Backing::backing, Backing::permanent, Backing::removable}) {
                WeldSelection weld;
                weld.arrow_side.kind = WeldKind::v_groove;
                weld.arrow_side.contour = c;
                weld.backing = b;
                extras.insert(explain::explain(weld, Standard::Iso1101).text());
            }
        QCOMPARE(extras.size(), 12u);
    }

    // What does not read explains nothing; an empty frame value is said, not left blank.
    void unreadable_and_empty() {
        // A malformed frame, an unknown weld and an empty string all yield no explanation.
        QVERIFY(!explain::explain_callout(QStringLiteral("pos dia | | |"), Standard::Iso1101));
        QVERIFY(!explain::explain_callout(QStringLiteral("weld nothing"), Standard::Iso1101));
        QVERIFY(!explain::explain_callout(QString(), Standard::Iso1101));
        // A flatness frame with no tolerance value still reads, with "(no value given)" standing
        // where the value would be.
        frame_model::Frame frame;
        frame.segments.resize(1);
        frame.segments[0].characteristic = symbols::Kind::flatness;
        QCOMPARE(explain::explain(frame, Standard::AsmeY14_5_2018).text(),
                 QStringLiteral("Flatness: the surface lies between two parallel planes (no value "
                                "given) apart."));
    }
};

QTEST_GUILESS_MAIN(TestExplain)
#include "test_explain.moc"
