// The Sorvik font as GTK and other pango programs draw it: pango-view, with the
// desktop's hint style set in fontconfig and once more in the program's own
// font options, as GTK sets it from the desktop's settings. A style the
// program sets itself is not changed by the family's fontconfig rule, so under
// slight FreeType's light auto-hinter draws the font, not its instructions.
// Under every style the weld reference line and the frame rules of a whole
// composed line lie on one pixel row from end to end.
#include "font_lines.h"
#include "symbol_string.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// The pixel sizes checked: small text on screen up to a heading.
constexpr int sizes[] = {10, 12, 14, 20, 28};

// Rows at least this inked count as ink (of 255).
constexpr int inked = 48;

// The ink of a drawn line of text: 0 paper, 255 ink.
struct Ink {
    QImage image;
    int at(int x, int y) const {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
            return 0;
        return 255 - image.constScanLine(y)[x];
    }
};

// The rows that a rule or line covers in more columns than anything else:
// `bands` of them, the uppermost and lowermost runs of such rows (a frame's two
// rules) or the one most covered (a weld's reference line). Each band is given
// by its most covered row.
QList<int> band_rows(const Ink &ink, int bands) {
    const int height = ink.image.height();
    QList<int> coverage(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < ink.image.width(); ++x)
            coverage[y] += ink.at(x, y) >= inked;
    const int most = *std::max_element(coverage.begin(), coverage.end());
    if (most == 0)
        return {};
    if (bands == 1)
        return {int(std::max_element(coverage.begin(), coverage.end()) - coverage.begin())};
    // Runs of rows covered at least half as much as the most covered one.
    QList<QList<int>> runs;
    for (int y = 0; y < height; ++y) {
        if (coverage[y] * 2 < most)
            continue;
        if (runs.isEmpty() || y - runs.last().last() > 1)
            runs.append(QList<int>());
        runs.last().append(y);
    }
    if (runs.size() < 2)
        return {};
    QList<int> rows;
    for (const QList<int> &run : {runs.first(), runs.last()})
        rows.append(*std::max_element(run.begin(), run.end(),
                                      [&](int a, int b) { return coverage[a] < coverage[b]; }));
    return rows;
}

// Whether the rule or line on `row` stays on it from end to end: every column
// between its ends (three left out at either end, where it meets an arrow, a
// tail or a frame's end) inks the row with at least half the ink the rule
// typically has there. Where a glyph puts its piece a row higher or lower,
// its columns leave the row nearly bare. Strokes that touch the rule only add
// ink. Returns what is wrong, or nothing.
QString check_row(const Ink &ink, int row) {
    int x0 = -1, x1 = -1;
    for (int x = 0; x < ink.image.width(); ++x)
        for (int y = row - 2; y <= row + 2; ++y)
            if (ink.at(x, y) >= inked) {
                x0 = x0 < 0 ? x : x0;
                x1 = x;
                break;
            }
    constexpr int ends = 3;
    if (x1 - x0 < 4 * ends)
        return QStringLiteral("no rule near row %1").arg(row);
    x0 += ends;
    x1 -= ends;
    QList<int> on_row;
    for (int x = x0; x <= x1; ++x)
        on_row.append(ink.at(x, row));
    std::nth_element(on_row.begin(), on_row.begin() + on_row.size() / 2, on_row.end());
    const int typical = on_row[on_row.size() / 2];
    QStringList off;
    for (int x = x0; x <= x1; ++x)
        if (ink.at(x, row) * 2 < typical)
            off.append(QString::number(x));
    if (off.isEmpty())
        return {};
    return QStringLiteral("%1 of %2 columns leave row %3 (ink %4 there): x = %5")
        .arg(off.size())
        .arg(x1 - x0 + 1)
        .arg(row)
        .arg(typical)
        .arg(off.mid(0, 12).join(u", "));
}

} // namespace

class FontPango : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString pango_view;
    QString font_dir;
    QString rule;

    // A fontconfig configuration that knows only the built font, sets the
    // desktop's hint style as a desktop's fonts.conf does and reads the
    // family's shipped rule after it.
    QString write_config(const QByteArray &style) {
        const QString path =
            dir.filePath(QLatin1String("fonts-") + QLatin1String(style) + QLatin1String(".conf"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(
            QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>%1</dir>\n"
                           "<cachedir>%2</cachedir>\n"
                           "<match target=\"pattern\">"
                           "<edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>"
                           "<edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>"
                           "<edit name=\"hintstyle\" mode=\"assign\"><const>hint%3</const></edit>"
                           "</match>\n<include ignore_missing=\"no\">%4</include>\n"
                           "</fontconfig>\n")
                .arg(font_dir, dir.filePath(QStringLiteral("cache")), QLatin1String(style), rule)
                .toUtf8());
        return path;
    }

    // The text drawn by pango-view at `pixels` px in grey antialiasing, with
    // the hint style set as GTK sets it.
    Ink render(const QByteArray &style, int pixels, const QString &text) {
        const QString config = write_config(style);
        if (config.isEmpty())
            return {};
        const QString out =
            dir.filePath(QStringLiteral("line-%1-%2.png").arg(pixels).arg(QLatin1String(style)));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FONTCONFIG_FILE"), config);
        env.remove(QStringLiteral("FONTCONFIG_PATH"));
        // pango-view reads --text in the locale's encoding: a minimal system,
        // a container or an ssh session may have none, and C is not UTF-8.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(pango_view, {QStringLiteral("--font=Sorvik %1px").arg(pixels),
                             QLatin1String("--hinting=") + QLatin1String(style),
                             QStringLiteral("--antialias=gray"), QStringLiteral("-q"),
                             QStringLiteral("-o"), out, QStringLiteral("--text"), text});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            p.kill();
            qWarning("pango-view: %s", p.readAllStandardError().constData());
            return {};
        }
        return {QImage(out).convertToFormat(QImage::Format_Grayscale8)};
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        pango_view = QStandardPaths::findExecutable(QStringLiteral("pango-view"));
        QVERIFY2(!pango_view.isEmpty(), "pango-view is missing (Debian: pango1.0-tools)");
        const QString bin = qEnvironmentVariable("SORVIK_BIN_DIR");
        font_dir = dir.filePath(QStringLiteral("fonts"));
        QVERIFY(QDir().mkpath(font_dir));
        QVERIFY(QFile::copy(bin + QLatin1String("/sorvik.ttf"),
                            font_dir + QLatin1String("/sorvik.ttf")));
        rule = bin + QLatin1String("/65-sorvik.conf");
        QVERIFY2(QFile::exists(rule), "65-sorvik.conf is not beside the font");
    }

    void rules_lie_on_one_row_data() {
        QTest::addColumn<QByteArray>("style");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bands");
        const struct {
            const char *name;
            QString text;
            int bands;
        } texts[] = {{"worked weld", worked_weld, 1},
                     {"other weld", other_weld, 1},
                     {"worked frame", worked_frame, 2},
                     {"letters frame", letters_frame(), 2}};
        for (const char *style : {"slight", "medium", "full", "none"})
            for (int px : sizes)
                for (const auto &t : texts)
                    QTest::addRow("%s %d px %s", style, px, t.name)
                        << QByteArray(style) << px << t.text << t.bands;
    }
    void rules_lie_on_one_row() {
        QFETCH(QByteArray, style);
        QFETCH(int, pixels);
        QFETCH(QString, text);
        QFETCH(int, bands);
        const Ink ink = render(style, pixels, text);
        QVERIFY(!ink.image.isNull());
        const QList<int> rows = band_rows(ink, bands);
        QCOMPARE(rows.size(), bands);
        for (int row : rows) {
            const QString fault = check_row(ink, row);
            if (!fault.isEmpty())
                ink.image.save(QStringLiteral("/tmp/pango-fault-%1-%2.png").arg(pixels).arg(row));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }
};

QTEST_GUILESS_MAIN(FontPango)
#include "tst_font_pango.moc"
