// The history of published callouts: order, duplicates, favourites, its
// file's text, and which publishes are callouts.
#include "callout_history.h"
#include "text_form.h"

#include <QTest>

namespace {

QStringList callouts(const CalloutHistory &h) {
    QStringList out;
    for (const HistoryEntry &e : h.entries())
        out << (e.favourite ? QStringLiteral("*") + e.name + u':' : QString()) + e.callout;
    return out;
}

} // namespace

class TestCalloutHistory : public QObject {
    Q_OBJECT

private slots:
    void adding_data() {
        QTest::addColumn<QStringList>("added"); // "~x" adds x replacing the newest
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("most recent first")
            << QStringList{"a", "b", "c"} << QStringList{"c", "b", "a"};
        QTest::newRow("a callout again moves first")
            << QStringList{"a", "b", "c", "a"} << QStringList{"a", "c", "b"};
        QTest::newRow("the same twice is one") << QStringList{"a", "a"} << QStringList{"a"};
        QTest::newRow("nothing is no entry") << QStringList{"a", ""} << QStringList{"a"};
        QTest::newRow("a build replaces its step")
            << QStringList{"a", "b", "~bc", "~bcd"} << QStringList{"bcd", "a"};
        QTest::newRow("a build onto a known callout keeps its step")
            << QStringList{"a", "b", "~a"} << QStringList{"a", "b"};
    }
    void adding() {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        CalloutHistory h;
        for (const QString &c : added)
            h.add(c.startsWith(u'~') ? c.mid(1) : c, c.startsWith(u'~'));
        QCOMPARE(callouts(h), expected);
    }

    void favourites_pinned() {
        CalloutHistory h;
        h.add("a");
        h.add("b");
        h.setFavourite(1, true, "Hole pattern");
        // A build never replaces a favourite; an added copy keeps the pin.
        h.add("c");
        h.add("a");
        h.add("ab", true);
        QCOMPARE(callouts(h), (QStringList{"ab", "*Hole pattern:a", "c", "b"}));
        h.setFavourite(1, false, "ignored");
        QCOMPARE(callouts(h)[1], QStringLiteral("a"));
        h.setFavourite(3, true);
        h.remove(0);
        QCOMPARE(callouts(h), (QStringList{"a", "c", "*:b"}));
    }

    // The oldest entries go beyond the limit; favourites never.
    void limit_keeps_favourites() {
        CalloutHistory h;
        h.add("first");
        h.setFavourite(0, true);
        for (std::size_t i = 0; i <= CalloutHistory::max_entries; ++i)
            h.add(QString::number(i));
        QCOMPARE(h.entries().size(), CalloutHistory::max_entries + 1);
        QCOMPARE(h.entries().back().callout, QStringLiteral("first"));
        QCOMPARE(h.entries()[CalloutHistory::max_entries - 1].callout, QStringLiteral("1"));
        const CalloutHistory read = CalloutHistory::fromText(h.toText());
        QCOMPARE(read.entries(), h.entries());

        // A longer file (an older program's, another writer's) is read as
        // far as kept, and its favourites wherever they stand.
        QByteArray text;
        for (std::size_t i = 0; i < CalloutHistory::max_entries + 3; ++i)
            text += QByteArray::number(qulonglong(i)) + (i % 2 ? "\\t\n" : "\n");
        text += "favourite\tlate\t|x|\n";
        const CalloutHistory longer = CalloutHistory::fromText(text);
        QCOMPARE(longer.entries().size(), CalloutHistory::max_entries + 1);
        QCOMPARE(longer.entries()[1].callout, QStringLiteral("1\t"));
        QCOMPARE(longer.entries()[CalloutHistory::max_entries - 1].callout,
                 QStringLiteral("999\t"));
        QCOMPARE(longer.entries().back().name, QStringLiteral("late"));
    }

    void file_text_round_trip() {
        CalloutHistory h;
        h.add(QStringLiteral("weld Tail | Fillet weld, arrow side | | after below a\\b\tc"));
        h.add(QStringLiteral("|⌖|⌀.010Ⓜ|A|B|C|\n|⌀.004Ⓜ|A|"));
        h.setFavourite(0, true, QStringLiteral("Pattern\tof \"4\" holes"));
        h.add(QStringLiteral("|⏥|.002|"));
        const QByteArray text = h.toText();
        // An entry a line, readable in an editor.
        QVERIFY(text.contains("\n|⏥|.002|\n"));
        QVERIFY(text.contains("favourite\tPattern\\tof \"4\" holes\t|⌖|⌀.010Ⓜ|A|B|C|\\n|⌀"));
        QCOMPARE(CalloutHistory::fromText(text).entries(), h.entries());
        // Lines written by hand or by another system: CRLF, comments,
        // duplicates, a favourite without its tab, empty lines.
        const CalloutHistory read = CalloutHistory::fromText(
            "# note\r\n|a|\r\n\r\nfavourite\tbroken\n|a|\nfavourite\t\t|b|\n");
        QCOMPARE(callouts(read), (QStringList{"|a|", "*:|b|"}));
    }

    // Every text an entry or a name may hold reads back as it was, and the
    // file holds no raw control or direction character for a terminal or an
    // editor to act on.
    void every_text_reads_back_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("a comment's sign first") << QStringLiteral("# not a comment");
        QTest::newRow("the favourite tag") << QStringLiteral("favourite\tx\ty");
        QTest::newRow("escapes written") << QStringLiteral("a\\t\\u{41}\\");
        QTest::newRow("a terminal's escape") << QStringLiteral("\x1b[2J\x1b]0;title\x07");
        QTest::newRow("NUL, DEL, C1") << QStringView(u"a\0b\x7f\x85\x9b", 6).toString();
        QTest::newRow("direction marks") << QStringLiteral("A\u202E\u2066B\u200F\u061C");
        QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029");
        QTest::newRow("carriage return last") << QStringLiteral("|a|\r");
        QTest::newRow("spaces kept") << QStringLiteral("  weld   text  ");
        QTest::newRow("astral, byte order marks") << QStringLiteral("\uFEFF\U0001F600 \uFEFF");
    }
    void every_text_reads_back() {
        QFETCH(QString, text);
        CalloutHistory h;
        h.add(text);
        h.add(QStringLiteral("named ") + text);
        h.setFavourite(0, true, text);
        const QByteArray file = h.toText();
        std::size_t unreadable = 9;
        QCOMPARE(CalloutHistory::fromText(file, &unreadable).entries(), h.entries());
        QCOMPARE(unreadable, 0u);
        for (const char32_t u : QString::fromUtf8(file).toUcs4())
            QVERIFY2(u == U'\n' || u == U'\t' ||
                         !(u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) ||
                           (u >= 0x2028 && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069) ||
                           u == 0x200f || u == 0x061c),
                     qPrintable(QString::number(u, 16)));
    }

    // Lines that cannot be read are counted, not passed over silently.
    void unreadable_lines_counted() {
        std::size_t unreadable = 0;
        const CalloutHistory read = CalloutHistory::fromText(
            "|a|\n\xff\xfe broken\nfavourite\tno tab\n\\u{110000}\n\\u{d800}\n|b|\n", &unreadable);
        QCOMPARE(callouts(read), (QStringList{"|a|", "|b|"}));
        QCOMPARE(unreadable, 4u);
    }

    // Two writers: entries another writer added since this one read the file
    // are kept where that writer put them; entries this one removed stay out.
    void others_entries_kept() {
        CalloutHistory base;
        for (const char *c : {"c", "b", "a"})
            base.add(QString::fromLatin1(c));
        CalloutHistory theirs = base;
        theirs.add("x");
        theirs.add("y"); // y x a b c
        CalloutHistory mine = base;
        mine.add("m");
        mine.remove(2); // m a c (b removed)
        mine.keepOthersEntries(base, theirs);
        QCOMPARE(callouts(mine), (QStringList{"y", "x", "m", "a", "c"}));
        // Nothing new on either side: nothing changes.
        CalloutHistory same = base;
        same.keepOthersEntries(base, base);
        QCOMPARE(same.entries(), base.entries());
    }

    // Which publish is a callout: what the builders and the quick entry
    // made, not a line typed by hand.
    void published_callouts() {
        SymbolDocument d;
        QCOMPARE(published_callout(d), QString());
        d.setCallout(*text_form::read_frame("pos dia .005 M | A | B | C").frame);
        QCOMPARE(published_callout(d), QStringLiteral("|⌖|⌀.005Ⓜ|A|B|C|"));
        d.setText(Line::Top, d.text(Line::Top) + u'x');
        QCOMPARE(published_callout(d), QString());
        d.setCallout(*text_form::read_frame("pos dia .010 M | A | B | C ; dia .004 M | A").frame);
        QCOMPARE(published_callout(d), QStringLiteral("|⌖|⌀.010Ⓜ|A|B|C|\n|⌀.004Ⓜ|A|"));
        // Composite mode with an empty Bottom line and no composite symbol: one frame.
        SymbolDocument single;
        single.setCompositeMode(true);
        single.setCallout(*text_form::read_frame("flat .002").frame);
        QCOMPARE(published_callout(single), QStringLiteral("|⏥|.002|"));
        const auto weld =
            text_form::read_weld("weld tail | fillet, arrow side | | after below 2-5");
        QVERIFY(weld.weld);
        d.setWeld(*weld.weld);
        QCOMPARE(published_callout(d), text_form::weld_text(*weld.weld));
        // Each reads back to what was published.
        QVERIFY(text_form::read_weld(published_callout(d)).weld == weld.weld);
    }
};

QTEST_GUILESS_MAIN(TestCalloutHistory)
#include "test_callout_history.moc"
