// Finding, reporting and installing the symbol font; opening files through the
// desktop's opener. All folders are temporary ones.
#include "bundled_font.h"
#include "execute_file.h"
#include "file_size_limit.h"
#include "font_builder.h"
#include "font_places.h"
#include "font_status.h"
#include "user_font_install.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The built font files are looked up in the folder that SORVIK_BIN_DIR names; initTestCase checks
// that the embeddable one is there, so a missing build fails once, at the start.
QString project_font(const QString &file) {
    return QDir(qEnvironmentVariable("SORVIK_BIN_DIR")).filePath(file);
}

// A file that cannot be opened reads as an empty array. A missing font therefore compares equal to
// an empty file, and put() copies it as an empty file.
QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are made first, so tests can name files in folders that do not exist yet. A
// failed or short write ends the whole run through qFatal, so later checks never run against
// half-written fixtures.
void write_file(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A TrueType file with only an OS/2 and a name table.
QByteArray font_bytes(unsigned fsType, const std::string &version) {
    using namespace fixture;
    // Two tables: an OS/2 table whose fsType is the given value, and a name table with a single
    // Mac record of name ID 5 holding the version bytes as stored. The version label is expected
    // to be "Font Version: " followed by exactly those bytes.
    const Bytes b =
        font_file({{"OS/2", os2_table(fsType)}, {"name", name_table({{mac, 5, version}})}});
    // Bytes is a vector of uint8_t, so its data is reinterpreted as chars and copied into a
    // QByteArray.
    return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

// Runs a program with the test's font folders, as another program of the user's would.
QString run(const QString &program, const QStringList &arguments) {
    // The child inherits this process's environment, including the HOME and XDG_CACHE_HOME that
    // the tests set.
    QProcess p;
    p.start(program, arguments);
    // If the program runs longer than 60 seconds or exits with a nonzero code, the result is
    // "failed: " plus its error output, so a QCOMPARE failure shows why it failed.
    if (!p.waitForFinished(60'000) || p.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each test function works in its own system and user folder pair under one temporary folder. The
// library functions under test take these folders as arguments, so no real font folder is read or
// written.
class TestFontStatus : public QObject {
    Q_OBJECT

    QTemporaryDir temp;
    // Rebuilt by init() before every run. Both paths end in a slash, because the tests build file
    // paths by plain concatenation, e.g. folders.user + "sorvik.ttf".
    FontFolders folders;

    // Copies one of the built fonts to a path. The default is the embeddable sorvik.ttf, even for
    // the non-embeddable candidate names, so which candidate is chosen depends on its place in the
    // list, not on its contents.
    void put(const QString &path, const QString &file = QStringLiteral("sorvik.ttf")) {
        write_file(path, contents(project_font(file)));
    }

private slots:
    void initTestCase() {
        QVERIFY(temp.isValid());
        // fontconfig's cache for the programs started here stays in the test's folder.
        qputenv("XDG_CACHE_HOME", temp.filePath(QStringLiteral("cache")).toLocal8Bit());
        // Every later test copies this bundled font, so its absence is caught here, once.
        QVERIFY(QFile::exists(project_font(embeddable_font_file)));
    }

    // QTest calls init() before each data row as well. The folder named after the current test
    // function is wiped first, so files that one row put in place (e.g. all four fonts in "all")
    // are gone when the next row ("none") starts.
    void init() {
        const QString root = temp.filePath(QString::fromLatin1(QTest::currentTestFunction()));
        QDir(root).removeRecursively();
        folders = {root + QStringLiteral("/system/"), root + QStringLiteral("/user/")};
        QDir().mkpath(folders.system);
        QDir().mkpath(folders.user);
    }

    // These rows show the rules: an absolute XDG folder replaces the home-based defaults, a
    // relative one is ignored, a trailing slash in either input is not doubled, and every result
    // ends in a slash.
    void linux_folders_data() {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("fonts");
        QTest::addColumn<QString>("rules");
        QTest::newRow("defaults") << "/home/ann"
                                  << ""
                                  << "/home/ann/.local/share/fonts/"
                                  << "/home/ann/.config/fontconfig/conf.d/";
        QTest::newRow("home with slash") << "/home/ann/"
                                         << ""
                                         << "/home/ann/.local/share/fonts/"
                                         << "/home/ann/.config/fontconfig/conf.d/";
        QTest::newRow("XDG folders") << "/home/ann"
                                     << "/data/x"
                                     << "/data/x/fonts/"
                                     << "/data/x/fontconfig/conf.d/";
        QTest::newRow("XDG folder with slash") << "/home/ann"
                                               << "/data/x/"
                                               << "/data/x/fonts/"
                                               << "/data/x/fontconfig/conf.d/";
        QTest::newRow("relative XDG folder ignored") << "/home/ann"
                                                     << "data"
                                                     << "/home/ann/.local/share/fonts/"
                                                     << "/home/ann/.config/fontconfig/conf.d/";
        QTest::newRow("program outside any home") << "/var/lib/ann"
                                                  << ""
                                                  << "/var/lib/ann/.local/share/fonts/"
                                                  << "/var/lib/ann/.config/fontconfig/conf.d/";
    }

    // The same xdg argument serves as the base of both folders: fonts go under xdg/fonts/, rules
    // under xdg/fontconfig/conf.d/.
    void linux_folders() {
        QFETCH(QString, home);
        QFETCH(QString, xdg);
        QFETCH(QString, fonts);
        QFETCH(QString, rules);
        QCOMPARE(linux_user_font_folder(home, xdg), fonts);
        QCOMPARE(linux_fontconfig_folder(home, xdg), rules);
    }

    // The expected packages show the rule. The path is cut after the first "MacOS/" and
    // "SorvikFont.pkg" is appended; when there is no "MacOS/", "MacOS/" is appended first. For
    // example, "/Users/ann/MacOS/S.app/Contents/MacOS/" is cut at "/Users/ann/MacOS/".
    void mac_places_data() {
        QTest::addColumn<QString>("executable_folder");
        QTest::addColumn<QString>("package");
        QTest::newRow("bundle in Applications")
            << "/Applications/Sorvik Wizard.app/Contents/MacOS/"
            << "/Applications/Sorvik Wizard.app/Contents/MacOS/SorvikFont.pkg";
        QTest::newRow("MacOS twice") << "/Users/ann/MacOS/S.app/Contents/MacOS/"
                                     << "/Users/ann/MacOS/SorvikFont.pkg";
        QTest::newRow("no MacOS") << "/opt/sorvik/bin/"
                                  << "/opt/sorvik/bin/MacOS/SorvikFont.pkg";
        // Blanks, quotes and shell syntax must come back verbatim, with no quoting or escaping
        // added.
        QTest::newRow("blanks and shell characters")
            << "/Volumes/My $(rm -rf ~); 'x' \"y\" `z`/S.app/Contents/MacOS/"
            << "/Volumes/My $(rm -rf ~); 'x' \"y\" `z`/S.app/Contents/MacOS/SorvikFont.pkg";
    }

    void mac_places() {
        QFETCH(QString, executable_folder);
        QFETCH(QString, package);
        QCOMPARE(mac_installer_package(executable_folder), package);
        // The user's folder comes from the home folder wherever the program lies.
        QCOMPARE(mac_user_font_folder(QStringLiteral("/Users/ann")),
                 QStringLiteral("/Users/ann/Library/Fonts/"));
    }

    // Which of the four candidates is shown: present files as a bit set
    // (1 system embeddable, 2 system non-embeddable, 4 user embeddable, 8 user non-embeddable).
    void font_filename_data() {
        // Bit i of present puts a font at candidates[i]; the test puts them there in that order.
        QTest::addColumn<int>("present");
        QTest::addColumn<int>("shown"); // index into the candidates, -1: not found
        QTest::newRow("none") << 0 << -1;
        QTest::newRow("system embeddable") << 1 << 0;
        QTest::newRow("both in the system folder") << 3 << 0;
        // Present 6 is bits 2 and 4: a system non-embeddable font (index 1) and a user embeddable
        // font (index 2). Index 1 is shown, so the list order beats embeddability.
        QTest::newRow("system non-embeddable before user") << 6 << 1;
        QTest::newRow("user non-embeddable only") << 8 << 3;
        // Present 12 is bits 4 and 8. Index 2 comes first in the list, so it is shown.
        QTest::newRow("both in the user folder") << 12 << 2;
        QTest::newRow("all") << 15 << 0;
    }

    void font_filename() {
        QFETCH(int, present);
        QFETCH(int, shown);
        // The candidate order is fixed: the system folder before the user folder, and within each
        // folder the embeddable name before the non-embeddable one.
        const QStringList candidates = font_candidates(folders);
        QCOMPARE(candidates,
                 QStringList({folders.system + "sorvik.ttf", folders.system + "sorvikn.ttf",
                              folders.user + "sorvik.ttf", folders.user + "sorvikn.ttf"}));
        for (int i = 0; i < 4; ++i)
            if (present & (1 << i))
                put(candidates[i]);
        // With nothing present, the font_not_found marker comes back instead of a path.
        QCOMPARE(get_font_filename(folders), shown < 0 ? font_not_found : candidates[shown]);
    }

    // A usable font further down the list comes before a broken one; a broken
    // one alone is still shown, for the labels to say what it is.
    void font_filename_skips_broken_files() {
        // A broken file still wins while it is the only one present, so the labels can report it
        // as unusable.
        const QStringList candidates = font_candidates(folders);
        write_file(candidates[0], "not a font");
        QCOMPARE(get_font_filename(folders), candidates[0]);
        // Once a usable font sits at candidates[3], it is chosen over the broken file at
        // candidates[0].
        put(candidates[3], QStringLiteral("sorvikn.ttf"));
        QCOMPARE(get_font_filename(folders), candidates[3]);
    }

    // A folder with a font's name is skipped. A symbolic link to a real font counts, and the path
    // returned is the link's, not its target's.
    void font_filename_folder_and_link() {
        QDir().mkpath(folders.system + "sorvik.ttf"); // a folder does not count
        put(temp.filePath(QStringLiteral("elsewhere.ttf")));
        QVERIFY(QFile::link(temp.filePath(QStringLiteral("elsewhere.ttf")),
                            folders.user + "sorvikn.ttf"));
        QCOMPARE(get_font_filename(folders), folders.user + "sorvikn.ttf");
    }

    // The labels after reading a file, starting from given texts.
    void font_version_data() {
        // For the "no file" row, an empty file means font_not_found itself is passed as the path.
        QTest::addColumn<QByteArray>("file"); // empty: no file at the path
        QTest::addColumn<QString>("embed_before");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("embed");
        QTest::newRow("embeddable") << contents(project_font("sorvik.ttf")) << "---"
                                    << "Font Version: 1.000"
                                    << "Embeddable Font";
        QTest::newRow("not embeddable") << contents(project_font("sorvikn.ttf")) << "---"
                                        << "Font Version: 1.000"
                                        << "Font is NOT Embeddable";
        // The rows show the label changes: fsType 8 sets "Embeddable Font", while fsType 4 and
        // fsType 264 leave the label as it was before.
        QTest::newRow("fsType 8") << font_bytes(8, "V8") << "Font is NOT Embeddable"
                                  << "Font Version: V8"
                                  << "Embeddable Font";
        // The stored version bytes end in a NUL, and the label keeps that NUL: the text is not
        // trimmed.
        QTest::newRow("fsType 4 keeps the label")
            << font_bytes(4, std::string("V4\0", 3)) << "---"
            << QString("Font Version: V4") + QChar(0) << "---";
        QTest::newRow("fsType 264 keeps the label")
            << font_bytes(264, "V264") << "Font is NOT Embeddable"
            << "Font Version: V264"
            << "Font is NOT Embeddable";
        // Data that cannot be parsed as a font gives "Not a usable font file" and resets the embed
        // label to "---".
        QTest::newRow("not a font")
            << QByteArray("just some text, not a font at all") << "Embeddable Font"
            << "Not a usable font file"
            << "---";
        const QByteArray whole = contents(project_font("sorvik.ttf"));
        // The first half of a real font fails to parse like any other unusable data.
        QTest::newRow("cut off") << whole.first(whole.size() / 2) << "Embeddable Font"
                                 << "Not a usable font file"
                                 << "---";
        // With no file, the version label keeps only its prefix and the embed label is reset.
        QTest::newRow("no file") << QByteArray() << "Embeddable Font"
                                 << "Font Version:"
                                 << "---";
    }

    void font_version() {
        QFETCH(QByteArray, file);
        QFETCH(QString, embed_before);
        QFETCH(QString, version);
        QFETCH(QString, embed);
        QString path = font_not_found;
        if (!file.isEmpty()) {
            path = folders.user + "sorvik.ttf";
            write_file(path, file);
        }
        FontLabels labels;
        labels.embed = embed_before;
        get_font_version(path, labels);
        QCOMPARE(labels.version, version);
        QCOMPARE(labels.embed, embed);
    }

    // Refreshing fills the file name, version and embed labels, all from the first candidate
    // found. With nothing found, they get the not-found marker and blank texts.
    void refresh() {
        FontLabels labels;
        refresh_font_labels(folders, labels);
        QCOMPARE(labels.file_name, font_not_found);
        QCOMPARE(labels.version, QStringLiteral("Font Version:"));
        QCOMPARE(labels.embed, QStringLiteral("---"));
        put(folders.user + "sorvikn.ttf", QStringLiteral("sorvikn.ttf"));
        refresh_font_labels(folders, labels);
        QCOMPARE(labels.file_name, folders.user + "sorvikn.ttf");
        QCOMPARE(labels.version, QStringLiteral("Font Version: 1.000"));
        QCOMPARE(labels.embed, QStringLiteral("Font is NOT Embeddable"));
    }

    // Present files as in font_filename; the install action only records that it ran.
    void install_cases_data() {
        // Bit 16 is applied after bits 1 to 8. It overwrites candidates[2] with "x\n", so a broken
        // user embeddable file can sit beside working fonts.
        QTest::addColumn<int>("present");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("named"); // candidate index; -1: the install action's path
        QTest::addColumn<bool>("installs");
        QTest::newRow("system embeddable")
            << 1 << "Embeddable Font is already installed" << 0 << false;
        QTest::newRow("user embeddable")
            << 4 << "Embeddable Font is already installed" << 2 << false;
        // Present 5 is a system and a user embeddable font, and the user's is named. For
        // installing, the user's folder counts before the system's, unlike get_font_filename.
        QTest::newRow("both embeddable: the user's named")
            << 5 << "Embeddable Font is already installed" << 2 << false;
        QTest::newRow("user non-embeddable")
            << 8 << "Non Embeddable Font is already installed" << 3 << false;
        QTest::newRow("embeddable before non-embeddable")
            << 9 << "Embeddable Font is already installed" << 0 << false;
        // A system non-embeddable font alone does not stop the install, but a user non-embeddable
        // one does (present 8).
        QTest::newRow("system non-embeddable does not count")
            << 2 << "Embeddable Font installed" << -1 << true;
        QTest::newRow("none") << 0 << "Embeddable Font installed" << -1 << true;
        // 16: the user's embeddable font is a broken file.
        QTest::newRow("broken user font does not count")
            << 16 << "Embeddable Font installed" << -1 << true;
        QTest::newRow("broken user font, non-embeddable installed")
            << 16 + 8 << "Non Embeddable Font is already installed" << 3 << false;
    }

    void install_cases() {
        QFETCH(int, present);
        QFETCH(QString, title);
        QFETCH(int, named);
        QFETCH(bool, installs);
        const QStringList candidates = font_candidates(folders);
        for (int i = 0; i < 4; ++i)
            if (present & (1 << i))
                put(candidates[i]);
        if (present & 16)
            write_file(candidates[2], "x\n");
        // Counts calls to the install action, so each row can check whether an install was
        // attempted.
        int runs = 0;
        const QString target = QStringLiteral("/somewhere/it went.ttf");
        // The second field is the closing line used after an actual install. When a font is
        // already there, the expected closing line is restart_line instead, whatever the platform
        // passes.
        const FontPlatform platform{folders, reboot_line, [&] {
                                        ++runs;
                                        return InstallResult{true, target, {}};
                                    }};
        const FontMessage m = install_font(platform);
        QCOMPARE(m.title, title);
        const QString closing = installs ? reboot_line : restart_line;
        // The message text is "to ", then the path, a newline and the closing line. The path is
        // the existing candidate's, or the one the action returned.
        QCOMPARE(m.text, "to " + (named < 0 ? target : candidates[named]) + "\n" + closing);
        QCOMPARE(runs, installs ? 1 : 0);
        // The message box text is the title, a newline, then the message text (mid(3) drops the
        // "to " that is added back).
        QCOMPARE(message_box_text(m), title + "\nto " + m.text.mid(3));
    }

    // When the action fails, its reason replaces the platform's closing line, and the title says
    // "not installed".
    void install_failure_is_said() {
        const FontPlatform platform{
            folders, restart_line, [] {
                return InstallResult{false, "/u/fonts/sorvik.ttf", "No room left."};
            }};
        const FontMessage m = install_font(platform);
        QCOMPARE(m.title, QStringLiteral("Embeddable Font not installed"));
        QCOMPARE(m.text, QStringLiteral("to /u/fonts/sorvik.ttf\nNo room left."));
    }

    // The real install for the user: the font and the fontconfig rule beside it,
    // then another program (fontconfig's tools) finds the font under the rule's name.
    void install_for_user_with_rule() {
        // The shipped folder's name holds a blank, "$( )" and ";", so the install is checked on
        // such a path.
        const QString ship = temp.filePath(QStringLiteral("ship dir $(x);/"));
        put(ship + "sorvik.ttf");
        // The rule makes the family name SorvikRuleProbe an alias that prefers Sorvik. fc-match
        // can resolve the probe name only if fontconfig read the installed rule.
        write_file(ship + fontconfig_rule_file,
                   "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                   "<fontconfig><alias><family>SorvikRuleProbe</family>"
                   "<prefer><family>Sorvik</family></prefer></alias></fontconfig>\n");
        // Empty XDG arguments give the home-based folders, ~/.local/share/fonts/ and
        // ~/.config/fontconfig/conf.d/.
        const QString home = temp.filePath(QStringLiteral("home"));
        const UserFontInstall install{ship + "sorvik.ttf", linux_user_font_folder(home, {}),
                                      linux_fontconfig_folder(home, {})};
        const InstallResult r = install_for_user(install);
        QVERIFY2(r.installed, qPrintable(r.reason));
        QCOMPARE(r.path, home + "/.local/share/fonts/sorvik.ttf");
        QCOMPARE(contents(r.path), contents(ship + "sorvik.ttf"));
        QCOMPARE(contents(home + "/.config/fontconfig/conf.d/65-sorvik.conf"),
                 contents(ship + fontconfig_rule_file));
        // Nothing else is left in the folders (no temporary files).
        QCOMPARE(QDir(install.font_folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"sorvik.ttf"});
        QCOMPARE(QDir(install.fontconfig_folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"65-sorvik.conf"});

        // fc-match runs as a child process, so HOME points it at the temporary home. With both XDG
        // variables unset, the home-based defaults apply, matching the folders installed into
        // above.
        qputenv("HOME", home.toLocal8Bit());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        // "Sorvik|" followed by the installed path shows both that the alias was applied and that
        // the font came from the user folder.
        QCOMPARE(run("fc-match", {"--format=%{family}|%{file}", "SorvikRuleProbe"}),
                 "Sorvik|" + r.path);
    }

    // No rule file is put beside the shipped font, so the install succeeds with the font alone and
    // does not even make the rules folder.
    void install_for_user_without_rule() {
        const QString ship = temp.filePath(QStringLiteral("ship2/"));
        put(ship + "sorvik.ttf");
        const UserFontInstall install{ship + "sorvik.ttf", folders.user + "new/",
                                      folders.user + "rules/"};
        QVERIFY(install_for_user(install).installed);
        QVERIFY(QFile::exists(folders.user + "new/sorvik.ttf"));
        QVERIFY(!QFile::exists(folders.user + "rules"));
    }

    void install_for_user_failures_data() {
        QTest::addColumn<bool>("shipped");
        // A plain file sits where the folder would be made, so making the folder, and anything
        // below it, fails.
        QTest::addColumn<QString>(
            "blocked"); // made a plain file, so that nothing can be made below it
        QTest::addColumn<QString>("reason");
        // An empty shipped path stands for a font that is not there.
        QTest::newRow("shipped font missing") << false << ""
                                              << "ships with the program";
        QTest::newRow("font folder cannot be made") << true << "fonts"
                                                    << "could not be written";
        QTest::newRow("rule folder cannot be made") << true << "rules"
                                                    << "fontconfig rule";
    }

    void install_for_user_failures() {
        QFETCH(bool, shipped);
        QFETCH(QString, blocked);
        QFETCH(QString, reason);
        const QString ship = folders.system + "ship/";
        if (shipped) {
            put(ship + "sorvik.ttf");
            write_file(ship + fontconfig_rule_file, "<fontconfig/>\n");
        }
        if (!blocked.isEmpty())
            write_file(folders.user + blocked, "a file, not a folder");
        // In the "rule folder cannot be made" row, the font folder can be made and only the rule
        // fails.
        const UserFontInstall install{shipped ? ship + "sorvik.ttf" : QString(),
                                      folders.user + "fonts/", folders.user + "rules/"};
        const InstallResult r = install_for_user(install);
        QVERIFY(!r.installed);
        // The target path is reported even when the install fails, so the message can name it.
        QCOMPARE(r.path, folders.user + "fonts/sorvik.ttf");
        QVERIFY2(r.reason.contains(reason), qPrintable(r.reason));
        QVERIFY(!QFile::exists(r.path)); // never a part of a font
        QVERIFY(
            !QFile::exists(install.fontconfig_folder + fontconfig_rule_file)); // nor a rule alone
    }

    // The disk fills up while the font is written, after the rule: the rule is
    // taken back (an older one put back as it was); or while the rule is
    // written. Either way the broken file at the font's place stays as it was.
    void install_for_user_on_a_full_disk_data() {
        // A limit, in bytes, on the size of any file this process writes while the limit lasts.
        QTest::addColumn<int>("room");
        QTest::addColumn<QByteArray>("rule_before"); // null: none
        QTest::addColumn<QString>("reason");
        const QByteArray older = "<fontconfig><!-- older --></fontconfig>\n";
        // With 4096 bytes, the 14-byte shipped rule fits, and the rows expect the font to fail.
        // With 4 bytes, even the rule fails.
        QTest::newRow("font, no rule before") << 4096 << QByteArray() << "The font could not";
        QTest::newRow("font, an older rule before") << 4096 << older << "The font could not";
        QTest::newRow("rule, an older rule before") << 4 << older << "The fontconfig rule";
    }

    void install_for_user_on_a_full_disk() {
        QFETCH(int, room);
        QFETCH(QByteArray, rule_before);
        QFETCH(QString, reason);
        const QString ship = folders.system + "ship/";
        put(ship + "sorvik.ttf");
        write_file(ship + fontconfig_rule_file, "<fontconfig/>\n");
        const UserFontInstall install{ship + "sorvik.ttf", folders.user + "fonts/",
                                      folders.user + "rules/"};
        const QString rule = install.fontconfig_folder + fontconfig_rule_file;
        // A null rule_before means no older rule; an empty one would still write a file.
        if (!rule_before.isNull())
            write_file(rule, rule_before);
        // Six bytes of non-font content at the font's place. It must survive a failed install
        // unchanged.
        write_file(install.font_folder + "sorvik.ttf", "broken");
        InstallResult r;
        {
            const FileSizeLimit full(static_cast<rlim_t>(room));
            r = install_for_user(install);
        }
        QVERIFY(!r.installed);
        QVERIFY2(r.reason.startsWith(reason), qPrintable(r.reason));
        // The old file at the font's place is still there, unchanged.
        QCOMPARE(contents(r.path), QByteArray("broken"));
        // After a failure, the rule is there only if it was there before, and then with its older
        // contents.
        QCOMPARE(QFile::exists(rule), !rule_before.isNull());
        if (!rule_before.isNull())
            QCOMPARE(contents(rule), rule_before);
        // Only sorvik.ttf remains in the font folder, so no partly written file is left behind.
        QCOMPARE(QDir(install.font_folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"sorvik.ttf"});
    }

    void install_for_user_without_home() {
        const QString ship = folders.system + "ship/";
        put(ship + "sorvik.ttf");
        // An empty home gives an empty font folder, and a relative home ("rel") gives an empty
        // rule folder. install_for_user must turn these into a "no home folder" failure.
        const UserFontInstall install{ship + "sorvik.ttf", linux_user_font_folder({}, {}),
                                      linux_fontconfig_folder(QStringLiteral("rel"), {})};
        QVERIFY(install.font_folder.isEmpty() && install.fontconfig_folder.isEmpty());
        const InstallResult r = install_for_user(install);
        QVERIFY(!r.installed);
        QVERIFY2(r.reason.contains("no home folder"), qPrintable(r.reason));
    }

    // fc-cache in the background: one that fails, is missing or hangs leaves
    // nothing behind, and one that hangs is ended.
    void font_cache_update_faults_data() {
        // All rows share one program path under temp, which init() does not clear. The earlier
        // row's script is therefore removed first.
        QTest::addColumn<QByteArray>("script"); // empty: no such program
        QTest::newRow("fails") << QByteArray("#!/bin/sh\nexit 3\n");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("hangs") << QByteArray("#!/bin/sh\nexec sleep 600\n");
    }

    void font_cache_update_faults() {
        QFETCH(QByteArray, script);
        const QString program = temp.filePath(QStringLiteral("fc-cache-stand-in"));
        QFile::remove(program);
        if (!script.isEmpty()) {
            write_file(program, script);
            QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
        }
        // The hanging script sleeps 600 seconds. The check below waits for QTRY_VERIFY's default 5
        // seconds, so it passes only if the bound of 300 ends the script.
        start_font_cache_update(folders.user, program, 300);
        // The update's QProcess objects are children of the application; none may remain once the
        // program has failed, could not start, or been ended.
        QTRY_VERIFY(qApp->findChildren<QProcess *>().isEmpty());
    }

    // The opener gets the path as its one argument; nothing in it runs.
    void execute_file_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "SorvikFont.pkg";
        QTest::newRow("blanks and quotes") << "My 'Sorvik' \"Font\" .pkg";
        QTest::newRow("shell characters") << "$(touch hacked); `touch hacked2` & | > x.pkg";
        QTest::newRow("option-like") << "-n --help";
    }

    void execute_file() {
        QFETCH(QString, name);
        const QString bin = temp.filePath(QStringLiteral("bin"));
        const QString record = temp.filePath(QStringLiteral("opener-args"));
        // This xdg-open writes its argument count, then each argument on its own line, to the
        // record file. The record path is single-quoted so the shell reads it as one word.
        write_file(bin + "/xdg-open", "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$@\"; } > '" +
                                          record.toUtf8() + "'\n");
        QFile::setPermissions(bin + "/xdg-open",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // The recording opener comes first in PATH, so it is the xdg-open that ExecuteFile finds.
        qputenv("PATH", bin.toLocal8Bit() + ':' + path);
        const QString work = folders.user;
        const QString cwd = QDir::currentPath();
        // With the working folder set to the user folder, the relative name resolves there. PATH
        // and the working folder are both restored before any check can return early.
        QDir::setCurrent(work);
        const bool ran = ExecuteFile(name);
        QDir::setCurrent(cwd);
        qputenv("PATH", path);

        QVERIFY(ran);
        // "1" confirms the opener got exactly one argument: the absolute path of the name, so a
        // name such as "-n --help" arrives starting with "/".
        QCOMPARE(QString::fromUtf8(contents(record)), "1\n" + work + name + "\n");
        // The folder stays empty, so neither the "touch" commands nor the "> x.pkg" redirection in
        // the names was run.
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void execute_file_failures() {
        const QString failing = temp.filePath(QStringLiteral("failing-opener"));
        write_file(failing, "#!/bin/sh\nexit 4\n");
        QFile::setPermissions(failing, QFile::ReadOwner | QFile::ExeOwner);
        // The second argument names the opener. A nonzero exit code, or a program that does not
        // exist, makes ExecuteFile return false.
        QVERIFY(!ExecuteFile(QStringLiteral("/tmp/x.pkg"), failing));
        QVERIFY(!ExecuteFile(QStringLiteral("/tmp/x.pkg"), temp.filePath("no-such-opener")));
    }
};

// Provides the application object that qApp refers to in font_cache_update_faults.
QTEST_MAIN(TestFontStatus)
#include "test_font_status.moc"
