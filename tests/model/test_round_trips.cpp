// Every callout the program writes reads back as it was: the words of the
// table's callouts give the same value and the same lines when written and
// read again, and every builder's callout the history keeps, whatever was
// typed into the builders' fields, reads back to the lines published.
#include "callout_history.h"
#include "companion_text.h"
#include "document.h"
#include "frame_text.h"
#include "text_form.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace {

QStringList table_column(const char *path, int column) {
    QFile f(QString::fromUtf8(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        if (column < fields.size())
            out << QString::fromUtf8(fields[column])
                       .replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    }
    return out;
}

// What choosing the entry in History puts back: the lines it reads as.
QStringList lines_read_back(const QString &callout) {
    if (is_lines_callout(callout))
        return lines_callout(callout).lines;
    if (text_form::is_weld(callout)) {
        const auto r = text_form::read_weld(callout);
        return r.weld ? QStringList{without_nulls(compose_weld(*r.weld))} : QStringList{};
    }
    if (text_form::is_companion(callout)) {
        const auto r = text_form::read_companion(callout);
        return r.companion ? QStringList{compose_companion(*r.companion)} : QStringList{};
    }
    const auto r = text_form::read_frame(callout);
    if (!r.frame)
        return {};
    QStringList lines{compose_frame(r.frame->upper)};
    if (r.frame->composite)
        lines << compose_frame(r.frame->lower);
    return lines;
}

// Text as a drafter may type it into a builder's field: digits and points,
// letters, the words' own separators, runs of spaces, other scripts.
QString typed(QRandomGenerator &random) {
    static const QString alphabet =
        QStringLiteral("0123456789.,/-x  AZaz|;#\\\\()°⌀MELT-THROUGHlay=maxRa Ω");
    QString out;
    const int length = random.bounded(8);
    for (int i = 0; i < length; ++i)
        out += alphabet[random.bounded(int(alphabet.size()))];
    return out;
}

} // namespace

class TestRoundTrips : public QObject {
    Q_OBJECT

private slots:
    // Words → value → words → value: the same value and the same lines.
    void table_words_read_back() {
        int read = 0;
        for (const QString &words :
             table_column(FRAME_CALLOUTS, 1) + table_column(FRAME_CALLOUTS, 2)) {
            const frame_text::Result first = frame_text::read(words);
            QVERIFY2(first.frame, qPrintable(words + u' ' + first.error));
            for (const QString &again :
                 {frame_text::words(*first.frame), frame_text::unicode_text(*first.frame)}) {
                const frame_text::Result second = frame_text::read(again);
                QVERIFY2(second.frame && *second.frame == *first.frame, qPrintable(again));
                QCOMPARE(frame_model::compose(*second.frame).lines,
                         frame_model::compose(*first.frame).lines);
            }
            ++read;
        }
        for (const QString &words : table_column(WELD_SYMBOLS, 0)) {
            const text_form::WeldResult first = text_form::read_weld(words);
            QVERIFY2(first.weld, qPrintable(words + u' ' + first.error));
            const QString again = text_form::weld_text(*first.weld);
            const text_form::WeldResult second = text_form::read_weld(again);
            QVERIFY2(second.weld && *second.weld == *first.weld, qPrintable(again));
            QCOMPARE(compose_weld(*second.weld), compose_weld(*first.weld));
            ++read;
        }
        QVERIFY(read > 100);
    }

    // Builders' callouts with whatever their fields may hold, 2 000 of them:
    // the history keeps each in a form that reads back to its lines.
    void every_kept_callout_reads_back() {
        QRandomGenerator random(42);
        QList<WeldSelection> welds;
        for (const QString &words : table_column(WELD_SYMBOLS, 0))
            if (const auto r = text_form::read_weld(words); r.weld)
                welds << *r.weld;
        QList<FrameCallout> frames;
        for (const QString &words : table_column(FRAME_CALLOUTS, 1))
            if (const auto r = text_form::read_frame(words); r.frame)
                frames << *r.frame;
        QVERIFY(!welds.isEmpty() && !frames.isEmpty());
        int as_lines = 0;
        for (int run = 0; run < 2000; ++run) {
            SymbolDocument document;
            switch (run % 3) {
            case 0: {
                FrameCallout c = frames[random.bounded(int(frames.size()))];
                c.upper.tolerance = typed(random);
                if (c.composite)
                    c.lower.tolerance = typed(random);
                document.setCallout(c);
                break;
            }
            case 1: {
                WeldSelection w = welds[random.bounded(int(welds.size()))];
                w.before_above = typed(random).toUpper();
                w.after_below = typed(random).toUpper();
                w.tail_text = typed(random);
                if (!w.arrow_side.empty())
                    w.arrow_side.size = typed(random);
                document.setWeld(w);
                break;
            }
            default: {
                SurfaceTexture t;
                t.requirements.push_back({{}, QStringLiteral("Ra"), QStringLiteral("0.8"), {}});
                t.method = typed(random);
                t.allowance = typed(random);
                document.setCompanion(t);
                break;
            }
            }
            const QString kept = published_callout(document);
            if (kept.isEmpty())
                continue; // no builder's callout: nothing is kept
            as_lines += is_lines_callout(kept) ? 1 : 0;
            QStringList published{document.text(Line::Top)};
            if (document.compositeMode() && !document.text(Line::Bottom).isEmpty())
                published << document.text(Line::Bottom);
            // Through the file, as the history keeps it.
            CalloutHistory h;
            h.add(kept);
            const CalloutHistory file = CalloutHistory::fromText(h.toText());
            QCOMPARE(file.entries().size(), 1u);
            QVERIFY2(lines_read_back(file.entries()[0].callout) == published,
                     qPrintable(QStringLiteral("%1: %2").arg(run).arg(kept)));
        }
        // Most read back in words; what the words cannot hold is kept as lines.
        QVERIFY(as_lines > 0);
    }
};

QTEST_GUILESS_MAIN(TestRoundTrips)
#include "test_round_trips.moc"
