// The DXF letter height in the settings file: read with its unit or not at
// all, written beside the paste size, every other line kept.
#include "settings_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each slot writes its own settings file into a fresh temporary directory, so no case sees
// another's file.
class TestLetterHeight : public QObject {
    Q_OBJECT

    static QString fileWith(const QTemporaryDir &dir, const QByteArray &text) {
        const QString path = dir.filePath(QStringLiteral("SorvikWizard.ini"));
        QFile f(path);
        // A failed or short write stops the whole run with qFatal, because no case can mean
        // anything without its file.
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write the settings file");
        return path;
    }

private slots:
    void read_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<double>("height"); // 0: none taken
        QTest::addColumn<QString>("unit");
        QTest::newRow("mm") << QByteArray("LetterHeight=3.5\nLetterUnit=mm\n") << 3.5 << "mm";
        QTest::newRow("inches") << QByteArray("LetterHeight=0.12\nLetterUnit=in\n") << 0.12 << "in";
        QTest::newRow("spaces") << QByteArray("LetterHeight= 5 \nLetterUnit= mm\n") << 5.0 << "mm";
        QTest::newRow("no unit") << QByteArray("LetterHeight=3.5\n") << 0.0 << "";
        // A height is taken only with a unit of mm or in; "cm" drops both the height and the unit,
        // not just the unit.
        QTest::newRow("other unit") << QByteArray("LetterHeight=3.5\nLetterUnit=cm\n") << 0.0 << "";
        QTest::newRow("zero") << QByteArray("LetterHeight=0\nLetterUnit=mm\n") << 0.0 << "";
        QTest::newRow("negative") << QByteArray("LetterHeight=-2\nLetterUnit=mm\n") << 0.0 << "";
        QTest::newRow("not a number")
            << QByteArray("LetterHeight=nan\nLetterUnit=mm\n") << 0.0 << "";
        QTest::newRow("infinite") << QByteArray("LetterHeight=inf\nLetterUnit=in\n") << 0.0 << "";
        // The limit is one metre: 40 in is 40 × 25.4 = 1016 mm and is refused, while exactly 1000
        // mm is still taken.
        QTest::newRow("past a metre")
            << QByteArray("LetterHeight=40\nLetterUnit=in\n") << 0.0 << "";
        QTest::newRow("a metre") << QByteArray("LetterHeight=1000\nLetterUnit=mm\n") << 1000.0
                                 << "mm";
    }
    void read() {
        QFETCH(QByteArray, lines);
        QFETCH(double, height);
        QFETCH(QString, unit);
        QTemporaryDir dir;
        // Every file starts with the section header and FontSize=12, placed before the letter
        // lines.
        const Settings s = load_settings(fileWith(dir, "[SorvikWizard]\nFontSize=12\n" + lines));
        QCOMPARE(s.letter_height, height);
        QCOMPARE(s.letter_unit, unit);
        // Whatever the letter lines hold, including refused ones, FontSize=12 must still come back
        // as a paste size of 12.
        QCOMPARE(s.paste_size, 12);
    }

    // Written beside the paste size with its unit, read back the same; a
    // file that never chose one gains no line, and every other line stays.
    void write() {
        QTemporaryDir dir;
        // A comment line and a foreign section must come through every save byte for byte.
        const QByteArray kept = "; a comment\n[Other]\nKey=1\n";
        const QString path = fileWith(dir, "[SorvikWizard]\nFontSize=12\n" + kept);
        Settings s = load_settings(path);
        QString error;
        QVERIFY(save_settings(path, s, &error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray untouched = f.readAll();
        // A file that was loaded without a letter height saves back with no Letter keys at all.
        QVERIFY(!untouched.contains("Letter"));
        QVERIFY(untouched.contains(kept));
        f.close();

        s.letter_height = 2.5;
        s.letter_unit = QStringLiteral("mm");
        QVERIFY(save_settings(path, s, &error));
        const Settings back = load_settings(path);
        QCOMPARE(back.letter_height, 2.5);
        QCOMPARE(back.letter_unit, QStringLiteral("mm"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains(kept));
        f.close();

        // Saved by the window, which has no letter height: the file's stays.
        s.letter_height = 0;
        s.letter_unit.clear();
        // Changing the paste size shows that this save still writes other fields, while the zero
        // height keeps the stored 2.5.
        s.paste_size = 24;
        QVERIFY(save_settings(path, s, &error));
        QCOMPARE(load_settings(path).letter_height, 2.5);
        QCOMPARE(load_settings(path).paste_size, 24);
    }
};

// The tests only read and write files, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestLetterHeight)
#include "test_letter_height.moc"
