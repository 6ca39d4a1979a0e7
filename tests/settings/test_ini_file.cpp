// The INI text of the settings file and the data folder path: pure tables.
#include "data_folder.h"
#include "file_size_limit.h"
#include "ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Registers std::optional<int> as a meta-type, so it can serve as a QTest column and be fetched
// with QFETCH.
Q_DECLARE_METATYPE(std::optional<int>)

class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    // A null QString in the value column means the key must not be found, while "" means found
    // with an empty value; lookup tells the two apart with isNull.
    void lookup_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // null: not found

        const QByteArray plain = "[SorvikWizard]\nFontSize=12\nImageOnly=1\n\n";
        QTest::newRow("plain") << plain << "SorvikWizard"
                               << "FontSize"
                               << "12";
        QTest::newRow("second key") << plain << "SorvikWizard"
                                    << "ImageOnly"
                                    << "1";
        // Section and key names match in any case, and the UTF-8 row shows this holds beyond ASCII
        // too.
        QTest::newRow("names in any case")
            << QByteArray("[sorvikwizard]\nfontsize=12\n") << "SorvikWizard"
            << "FONTSIZE"
            << "12";
        // Blanks and tabs are dropped around the brackets, the section name, the key and the
        // value.
        QTest::newRow("blanks around everything")
            << QByteArray("  [ SorvikWizard ]  \n \t FontSize \t=  12  \n") << "SorvikWizard"
            << "FontSize"
            << "12";
        // Only the first = splits key from value; the rest stays in the value, inner blanks
        // included.
        QTest::newRow("value after the first =") << QByteArray("[s]\nk= a=b =c\n") << "s"
                                                 << "k"
                                                 << "a=b =c";
        QTest::newRow("empty value") << QByteArray("[s]\nk=\n") << "s"
                                     << "k"
                                     << "";
        QTest::newRow("comment line") << QByteArray("[s]\n;k=1\n") << "s"
                                      << "k" << QString();
        // A ; after leading blanks still starts a comment, so only k=2 is seen.
        QTest::newRow("indented comment") << QByteArray("[s]\n   ;k=1\nk=2\n") << "s"
                                          << "k"
                                          << "2";
        // When a key or a whole section appears twice, the first match is the one read.
        QTest::newRow("first of two keys") << QByteArray("[s]\nk=1\nK=2\n") << "s"
                                           << "k"
                                           << "1";
        QTest::newRow("first of two sections") << QByteArray("[s]\nk=1\n[S]\nk=2\n") << "s"
                                               << "k"
                                               << "1";
        QTest::newRow("key in another section") << QByteArray("[other]\nk=1\n[s]\n") << "s"
                                                << "k" << QString();
        // Keys before the first header belong to no section and are never found.
        QTest::newRow("key before any section") << QByteArray("k=1\n[s]\n") << "s"
                                                << "k" << QString();
        QTest::newRow("line without =") << QByteArray("[s]\nk\n") << "s"
                                        << "k" << QString();
        // A header with no closing bracket opens no section, so the k=1 after it is not in s.
        QTest::newRow("unclosed header is no section") << QByteArray("[s\nk=1\n") << "s"
                                                       << "k" << QString();
        QTest::newRow("CRLF") << QByteArray("[s]\r\nk=1\r\nj=2\r\n") << "s"
                              << "j"
                              << "2";
        // A lone CR counts as a line end just as LF and CRLF do.
        QTest::newRow("CR") << QByteArray("[s]\rk=1\rj=2\r") << "s"
                            << "j"
                            << "2";
        // A byte-order mark at the very start is skipped, so the header after it is still read.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[s]\nk=1\n") << "s"
                                         << "k"
                                         << "1";
        QTest::newRow("no final line end") << QByteArray("[s]\nk=7") << "s"
                                           << "k"
                                           << "7";
        QTest::newRow("UTF-8 names and values")
            << QByteArray("[Ärger]\nSchlüssel=größe\n") << "ärger"
            << "SCHLÜSSEL"
            << "größe";
        // The explicit length of 22 keeps the leading zero byte, which would otherwise end the
        // literal. The unreadable bytes around it must not stop the later section being read.
        QTest::newRow("garbage around a readable key")
            << QByteArray("\x00\xff\xfe[\x01]\n\x80=\x81\n[s]\nk=1\n\xc3\x28\n", 22) << "s"
            << "k"
            << "1";
        QTest::newRow("empty file") << QByteArray() << "s"
                                    << "k" << QString();
    }

    void lookup() {
        QFETCH(QByteArray, text);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const std::optional<QString> got = IniFile::parse(text).value(section, key);
        // Whether a value was found must match whether the expected value is non-null, and only a
        // found value is compared.
        QCOMPARE(got.has_value(), !value.isNull());
        if (got)
            QCOMPARE(*got, value);
    }

    // read_integer takes an optional sign and decimal digits, or 0x/0X and hex digits. A hex value
    // is read as 32 bits, so 0xFFFFFFFF gives -1. Anything past 32 bits or past the int range, and
    // any other character, gives no value.
    void integers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("value");
        const std::optional<int> none;
        QTest::newRow("1") << "1" << std::optional(1);
        QTest::newRow("0") << "0" << std::optional(0);
        QTest::newRow("-1") << "-1" << std::optional(-1);
        QTest::newRow("+5") << "+5" << std::optional(5);
        QTest::newRow("0x1") << "0x1" << std::optional(1);
        QTest::newRow("0XfF") << "0XfF" << std::optional(255);
        QTest::newRow("0xFFFFFFFF") << "0xFFFFFFFF" << std::optional(-1);
        QTest::newRow("0x100000000") << "0x100000000" << none;
        QTest::newRow("0x alone") << "0x" << none;
        QTest::newRow("0x0") << "0x0" << std::optional(0);
        QTest::newRow("max") << "2147483647" << std::optional(2147483647);
        // The minimum is built from a long long, since the literal 2147483648 does not fit an int
        // before the minus is applied.
        QTest::newRow("min") << "-2147483648" << std::optional(int(-2147483648LL));
        QTest::newRow("too large") << "2147483648" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("sign alone") << "-" << none;
        QTest::newRow("yes") << "yes" << none;
        QTest::newRow("true") << "true" << none;
        QTest::newRow("1.0") << "1.0" << none;
        QTest::newRow("inner blank") << "1 2" << none;
        QTest::newRow("0xg") << "0xg" << none;
        QTest::newRow("hex digits without 0x") << "ff" << none;
        // A digit from another script is refused, so only ASCII digits count.
        QTest::newRow("Arabic-Indic digit") << QString(QChar(0x0661)) << none;
    }

    void integers() {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, value);
        QCOMPARE(read_integer(text), value);
    }

    // read_bool goes by the integer read: -1 gives true and 0 gives false. A word, an empty value
    // or a missing key gives back the default passed in.
    void booleans() {
        const IniFile ini = IniFile::parse("[s]\non=-1\noff=0\nword=yes\nempty=\n");
        QCOMPARE(ini.read_bool(u"s", u"on", false), true);
        QCOMPARE(ini.read_bool(u"s", u"off", true), false);
        QCOMPARE(ini.read_bool(u"s", u"word", false), false);
        QCOMPARE(ini.read_bool(u"s", u"word", true), true);
        QCOMPARE(ini.read_bool(u"s", u"empty", true), true);
        QCOMPARE(ini.read_bool(u"s", u"missing", false), false);
    }

    // Every row writes FontSize=12 and ImageOnly=1 into section SorvikWizard. An empty file gets
    // the header, the two keys and one empty line.
    void writing_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray ours = "[SorvikWizard]\nFontSize=12\nImageOnly=1\n\n";
        QTest::newRow("alone: four lines") << QByteArray() << ours;
        QTest::newRow("our own file as it was") << ours << ours;
        // A changed value replaces its own line in place, written as Key=value in the program's
        // spelling. The header keeps the file's spelling, and the CRLF line ends stay.
        QTest::newRow("changed values in our spelling, line breaks kept")
            << QByteArray("[sorvikwizard]\r\n imageonly = 0 \r\nfontsize = 9\r\n")
            << QByteArray("[sorvikwizard]\r\nImageOnly=1\r\nFontSize=12\r\n");
        // A line whose value already equals the one written is left byte for byte, its case and
        // blanks included.
        QTest::newRow("unchanged values keep their lines")
            << QByteArray("[SorvikWizard]\n  fontsize = 12\nIMAGEONLY=1\n")
            << QByteArray("[SorvikWizard]\n  fontsize = 12\nIMAGEONLY=1\n");
        QTest::newRow("other lines kept as they were, comments and empty lines too")
            << QByteArray("; theirs\n[Other]\nA = b\n\n[SorvikWizard]\nExtra=x\n[Last]\nZ\n")
            << QByteArray("; theirs\n[Other]\nA = b\n\n[SorvikWizard]\nExtra=x\nFontSize=12\n"
                          "ImageOnly=1\n[Last]\nZ\n");
        // Keys the section lacks go after its last key line, before the empty lines and comments
        // that lead into the next section.
        QTest::newRow("new keys before the empty lines and comments of the next section")
            << QByteArray("[SorvikWizard]\nFontSize=8\n\n; the next one\n[Next]\nn=1\n")
            << QByteArray("[SorvikWizard]\nFontSize=12\nImageOnly=1\n\n; the next one\n[Next]\n"
                          "n=1\n");
        QTest::newRow("lines before the first section kept")
            << QByteArray("loose=1\n[SorvikWizard]\nFontSize=8\n")
            << QByteArray("loose=1\n[SorvikWizard]\nFontSize=12\nImageOnly=1\n");
        // A missing section is added at the end after one empty line. A file without a final line
        // break first gets one.
        QTest::newRow("new section after an empty line")
            << QByteArray("[Other]\nkeep=this\n") << "[Other]\nkeep=this\n\n" + ours;
        QTest::newRow("no final line break")
            << QByteArray("[Other]\nk=7") << "[Other]\nk=7\n\n" + ours;
        // Added lines take the line end of the file's first line, here CRLF.
        QTest::newRow("added lines end as the file's first")
            << QByteArray("[Other]\r\nk=7\r\n")
            << QByteArray("[Other]\r\nk=7\r\n\r\n[SorvikWizard]\r\nFontSize=12\r\nImageOnly=1\r\n"
                          "\r\n");
        QTest::newRow("byte-order mark at the start kept")
            << QByteArray("\xEF\xBB\xBF[Other]\nk=1\n\n") << "\xEF\xBB\xBF[Other]\nk=1\n\n" + ours;
        // The lengths 9 and 50 keep the zero bytes inside the literals, and bytes that are not
        // UTF-8 come out unchanged.
        QTest::newRow("bytes that are no UTF-8 kept as they were")
            << QByteArray("[\xff]\n\xfe=\x80\x00\n", 9)
            << QByteArray("[\xff]\n\xfe=\x80\x00\n\n[SorvikWizard]\nFontSize=12\nImageOnly=1\n\n",
                          50);
    }

    void writing() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        IniFile ini = IniFile::parse(before);
        ini.write_string(u"SorvikWizard", u"FontSize", u"12");
        ini.write_string(u"SorvikWizard", u"ImageOnly", u"1");
        QCOMPARE(ini.text(), after);
        // Parsing the written text and writing it out again gives the same bytes, so a second save
        // does not change the file.
        QCOMPARE(IniFile::parse(ini.text()).text(), after);
    }

    // Written back unchanged, a text reads as before: a byte-order mark that is
    // not at the very start stays part of its line (found by fuzzing).
    void round_trip_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("mark on the second line") << QByteArray("\n\xEF\xBB\xBFk=1\n");
        QTest::newRow("mark before a header on the second line")
            << QByteArray("\n\xEF\xBB\xBF[s]\nk=1\n");
        QTest::newRow("mark at the start") << QByteArray("\xEF\xBB\xBF[s]\nk=1\n");
        QTest::newRow("mixed line breaks") << QByteArray("[s]\r\nk=1\rj=2\n\n;c\r\n");
        QTest::newRow("blanks only") << QByteArray(" \n\t\n");
    }

    void round_trip() {
        QFETCH(QByteArray, text);
        IniFile ini = IniFile::parse(text);
        // Parsing alone must not alter a single byte of the text.
        QCOMPARE(ini.text(), text);
        ini.write_string(u"SorvikWizard", u"FontSize", u"12");
        const IniFile again = IniFile::parse(ini.text());
        // The written key goes after all the old text, which stays a prefix, and reading s/k gives
        // the same answer before and after.
        QVERIFY(ini.text().startsWith(text));
        QCOMPARE(again.value(u"s", u"k"), IniFile::parse(text).value(u"s", u"k"));
        QCOMPARE(again.value(u"SorvikWizard", u"FontSize"), u"12"_qs);
    }

    void files() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SorvikWizard.ini"));

        // A missing file loads with state Missing and a file that can still be written to and
        // saved.
        IniLoad missing = load_ini_file(path);
        QCOMPARE(missing.state, IniState::Missing);
        missing.file.write_string(u"SorvikWizard", u"FontSize", u"");
        QString error;
        QVERIFY(save_ini_file(missing.file, path, &error));
        IniLoad loaded = load_ini_file(path);
        QCOMPARE(loaded.state, IniState::Loaded);
        // The saved text follows the written form: the header, the key with an empty value, and an
        // empty line.
        QCOMPARE(loaded.file.text(), QByteArray("[SorvikWizard]\nFontSize=\n\n"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("SorvikWizard.ini")});

        const QString folder = dir.filePath(QStringLiteral("folder.ini"));
        QVERIFY(QDir().mkdir(folder));
        // A directory at the path is neither loaded nor saved over, and the failed save comes with
        // an error text.
        QCOMPARE(load_ini_file(folder).state, IniState::Unreadable);
        QVERIFY(!save_ini_file(loaded.file, folder, &error));
        QVERIFY(!error.isEmpty());

        // Saving into a folder that does not exist fails too.
        QVERIFY(!save_ini_file(loaded.file, dir.filePath(QStringLiteral("no/such.ini")), &error));

        // A full disk: the old file stays whole and the reason is given.
        loaded.file.write_string(u"SorvikWizard", u"FontSize", u"36");
        {
            // full stays in force only inside this block, around a single save.
            const FileSizeLimit full(8);
            QVERIFY(!save_ini_file(loaded.file, path, &error));
        }
        QVERIFY(!error.isEmpty());
        // After the failed save of 36, the file on disk still holds the empty FontSize saved
        // before.
        QCOMPARE(load_ini_file(path).file.text(), QByteArray("[SorvikWizard]\nFontSize=\n\n"));

        // A settings file kept elsewhere behind a link: the link stays, its target changes.
        const QString target = dir.filePath(QStringLiteral("kept.ini"));
        const QString link = dir.filePath(QStringLiteral("link.ini"));
        QVERIFY(QFile::copy(path, target) && QFile::link(target, link));
        IniLoad through = load_ini_file(link);
        QCOMPARE(through.state, IniState::Loaded);
        through.file.write_string(u"SorvikWizard", u"FontSize", u"9");
        QVERIFY(save_ini_file(through.file, link, &error));
        // QFile::link makes a symbolic link. After the save, the link is still a link, and the new
        // value is read through its target.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(load_ini_file(target).file.value(u"SorvikWizard", u"FontSize"), u"9"_qs);

        // Too large to read: left alone (a sparse file costs no disk).
        const QString huge = dir.filePath(QStringLiteral("huge.ini"));
        QFile f(huge);
        // resize to one byte over max_ini_file_size sets the file's size without writing any data.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(max_ini_file_size + 1));
        f.close();
        const IniLoad big = load_ini_file(huge);
        QCOMPARE(big.state, IniState::Unreadable);
        QVERIFY(big.error.contains(QStringLiteral("larger")));
    }

    // data_folder_path keeps an absolute home, folds repeated slashes and leaves exactly one slash
    // at the end. An empty or relative home falls back to the account folder, and with both empty
    // the result is the root.
    void data_folder_data() {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "/home/ann"
                               << "/x"
                               << "/home/ann/";
        QTest::newRow("trailing /") << "/home/ann/"
                                    << "/x"
                                    << "/home/ann/";
        QTest::newRow("trailing //") << "/home/ann//"
                                     << "/x"
                                     << "/home/ann/";
        QTest::newRow("inner //") << "//home//ann"
                                  << "/x"
                                  << "/home/ann/";
        // The root is already a single slash, so nothing is added to it.
        QTest::newRow("root") << "/"
                              << "/x"
                              << "/";
        QTest::newRow("empty: the account's") << ""
                                              << "/home/bob"
                                              << "/home/bob/";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "/";
        QTest::newRow("relative: the account's") << "ann"
                                                 << "/home/bob"
                                                 << "/home/bob/";
    }

    void data_folder() {
        QFETCH(QString, home);
        QFETCH(QString, account);
        QFETCH(QString, folder);
        QCOMPARE(data_folder_path(home, account), folder);
    }
};

QTEST_APPLESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
