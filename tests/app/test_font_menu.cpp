// The Settings page's font labels and the "Install Font" menu command, through
// the real main window. The user's folders are temporary ones.
#include "bundled_font.h"
#include "font_places.h"
#include "window_driver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/stat.h>

namespace {

// The leading space joins this to the line before it in each success message.
const QString restart = QStringLiteral(" May need to restart to take effect.");

QString shipped(const QString &file) {
    // Files the build ships, found in the folder given by the environment.
    return QDir(qEnvironmentVariable("SORVIK_BIN_DIR")).filePath(file);
}

// Picks "Install Font" from the window's menu as a user does: open the menu, click the item.
void click_install_font(MainWindow *form) {
    const WindowControls ui(form);
    QMenuBar *bar = form->menuBar();
    // Clicks the menu's title in the bar; the popup opens asynchronously, hence the QTRY wait
    // before its item is clicked.
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(ui.MenuItem1->menuAction()).center());
    QTRY_VERIFY(ui.MenuItem1->isVisible());
    QTest::mouseClick(ui.MenuItem1, Qt::LeftButton, {},
                      ui.MenuItem1->actionGeometry(ui.MenuItem5).center());
}

} // namespace

class TestFontMenu : public QObject {
    Q_OBJECT

    QTemporaryDir temp;
    // Ends with a slash, so file names are appended directly.
    QString user_fonts;
    MainWindow *form = nullptr;
    // Kept before ownership moves into the window, and deleted along with it.
    RecordingDialogs *dialogs = nullptr; // owned by the window

    void labels_are(const QString &file, const QString &version, const QString &embed) {
        const WindowControls ui(form);
        QCOMPARE(ui.FontFileNameLabel->text(), file);
        QCOMPARE(ui.FontVersionLabel->text(), version);
        QCOMPARE(ui.FontEmbedLabel->text(), embed);
    }

    // `install` stands in for the installation when given.
    MainWindow *make_form(std::function<InstallResult()> install = {}, bool real_boxes = false) {
        FontPlatform places = programFontPlatform();
        // Only the test's folders count, whatever this machine has installed for everyone.
        places.folders.system = temp.filePath(QStringLiteral("system/"));
        // An empty function keeps the real installation.
        if (install)
            places.install = std::move(install);
        auto recording = std::make_unique<RecordingDialogs>();
        // With real_boxes set, messages appear as real message boxes; message_box relies on this.
        recording->real_boxes = real_boxes;
        dialogs = recording.get();
        form = new MainWindow(std::move(places), std::move(recording));
        form->show();
        return form;
    }

private slots:
    void initTestCase() {
        QVERIFY(temp.isValid());
        qputenv("HOME", temp.filePath(QStringLiteral("home")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", temp.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", temp.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", temp.filePath(QStringLiteral("cache")).toLocal8Bit());
        user_fonts = temp.filePath(QStringLiteral("data/fonts/"));
    }

    // Empties the user font folder before each test and data row, so no installation carries over.
    void init() { QDir(user_fonts).removeRecursively(); }

    void cleanup() {
        // Deleting the window also deletes `dialogs`; a null form is harmless to delete.
        delete form;
        form = nullptr;
    }

    void start_up_without_font() {
        // A window built with the default constructor also sees the real system font folder, so a
        // font installed there would change the expected labels.
        QVERIFY2(!QFile::exists(linux_system_font_folder + embeddable_font_file) &&
                     !QFile::exists(linux_system_font_folder + non_embeddable_font_file),
                 "a font installed for everyone would be shown at start-up");
        // The XDG_DATA_HOME set above decides the user font folder.
        QCOMPARE(programFontPlatform().folders.user, user_fonts);
        form = new MainWindow;
        labels_are("Font File not found", "Font Version:", "---");
    }

    void start_up_with_user_font() {
        QDir().mkpath(user_fonts);
        QVERIFY(QFile::copy(shipped(non_embeddable_font_file), user_fonts + "sorvikn.ttf"));
        form = new MainWindow;
        // The non-embeddable font under its own file name makes the labels name that file and say
        // it cannot be embedded.
        labels_are(user_fonts + "sorvikn.ttf", "Font Version: 1.000", "Font is NOT Embeddable");
    }

    // Installing, then asking again: one message each, and the labels follow.
    void install_then_already_installed() {
        make_form();
        labels_are("Font File not found", "Font Version:", "---");
        const bool known_before = QFontDatabase::families().contains(symbol_font_family);
        click_install_font(form);
        QCOMPARE(dialogs->messages, QStringList{"Embeddable Font installed\nto " + user_fonts +
                                                "sorvik.ttf\n" + restart});
        labels_are(user_fonts + "sorvik.ttf", "Font Version: 1.000", "Embeddable Font");
        // This program draws with the font at once, without a restart.
        QVERIFY(!known_before);
        QVERIFY(QFontDatabase::families().contains(symbol_font_family));

        // Cleared so the second click's message is compared on its own.
        dialogs->messages.clear();
        click_install_font(form);
        QCOMPARE(dialogs->messages, QStringList{"Embeddable Font is already installed\nto " +
                                                user_fonts + "sorvik.ttf\n" + restart});
    }

    void non_embeddable_already_installed() {
        QDir().mkpath(user_fonts);
        QVERIFY(QFile::copy(shipped(non_embeddable_font_file), user_fonts + "sorvikn.ttf"));
        make_form();
        click_install_font(form);
        QCOMPARE(dialogs->messages, QStringList{"Non Embeddable Font is already installed\nto " +
                                                user_fonts + "sorvikn.ttf\n" + restart});
        // Finding the non-embeddable font counts as installed, and no embeddable copy is written.
        QVERIFY(!QFile::exists(user_fonts + "sorvik.ttf"));
    }

    void failure_is_not_an_installation() {
        make_form([this] {
            return InstallResult{false, user_fonts + "sorvik.ttf", QStringLiteral("Disk full.")};
        });
        click_install_font(form);
        // On failure the message ends with the returned reason instead of the restart line, and
        // the labels stay unchanged.
        QCOMPARE(dialogs->messages, QStringList{"Embeddable Font not installed\nto " + user_fonts +
                                                "sorvik.ttf\nDisk full."});
        labels_are("Font File not found", "Font Version:", "---");
    }

    // A file at the font's place that is no whole font does not count as
    // installed: the labels say so, and Install Font replaces it.
    void broken_font_is_replaced_data() {
        QTest::addColumn<QByteArray>("bytes");
        QFile f(shipped(embeddable_font_file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray font = f.readAll();
        QTest::newRow("text") << QByteArray("x\n");
        // The shipped font without its last 1000 bytes, cut short.
        QTest::newRow("cut off") << font.first(font.size() - 1000);
        QTest::newRow("empty") << QByteArray();
    }

    void broken_font_is_replaced() {
        QFETCH(QByteArray, bytes);
        QDir().mkpath(user_fonts);
        QFile broken(user_fonts + "sorvik.ttf");
        QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write(bytes) == bytes.size());
        broken.close();
        make_form();
        // The labels name the file but say it is not usable, so it does not count as an installed
        // font.
        labels_are(user_fonts + "sorvik.ttf", "Not a usable font file", "---");
        click_install_font(form);
        QCOMPARE(dialogs->messages, QStringList{"Embeddable Font installed\nto " + user_fonts +
                                                "sorvik.ttf\n" + restart});
        QFile installed(user_fonts + "sorvik.ttf");
        QFile original(shipped(embeddable_font_file));
        QVERIFY(installed.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        // Equal bytes show the broken file was fully replaced by the shipped font.
        QVERIFY(installed.readAll() == original.readAll());
        labels_are(user_fonts + "sorvik.ttf", "Font Version: 1.000", "Embeddable Font");
    }

    // Font and rule kept in a dotfiles folder, linked into place: the links
    // stay, their targets are replaced whole (new files), and the message
    // names the file written.
    void install_over_links_keeps_them() {
        const QString dotfiles = temp.filePath(QStringLiteral("dotfiles/"));
        const QString rules = temp.filePath(QStringLiteral("config/fontconfig/conf.d/"));
        QVERIFY(QDir().mkpath(dotfiles) && QDir().mkpath(user_fonts) && QDir().mkpath(rules));
        const auto put = [](const QString &path, const QByteArray &bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        QVERIFY(put(dotfiles + "sorvik.ttf", "not a font\n"));
        QVERIFY(put(dotfiles + "65-sorvik.conf", "<fontconfig/>\n"));
        QVERIFY(QFile::link(dotfiles + "sorvik.ttf", user_fonts + "sorvik.ttf"));
        QFile::remove(rules + "65-sorvik.conf"); // an earlier test's installation
        // A relative link: from config/fontconfig/conf.d three levels up is the temporary root,
        // then dotfiles.
        QVERIFY(QFile::link("../../../dotfiles/65-sorvik.conf", rules + "65-sorvik.conf"));
        struct stat font_stat {
        }, rule_stat{};
        // stat here reads the files in the dotfiles folder, the links' targets, and their inode
        // numbers are compared after the install.
        QCOMPARE(::stat(QFile::encodeName(dotfiles + "sorvik.ttf").constData(), &font_stat), 0);
        QCOMPARE(::stat(QFile::encodeName(dotfiles + "65-sorvik.conf").constData(), &rule_stat), 0);

        make_form();
        click_install_font(form);
        // The message names the link target in dotfiles, not the link in the font folder.
        QCOMPARE(dialogs->messages, QStringList{"Embeddable Font installed\nto " + dotfiles +
                                                "sorvik.ttf\n" + restart});
        QVERIFY(QFileInfo(user_fonts + "sorvik.ttf").isSymLink());
        QVERIFY(QFileInfo(rules + "65-sorvik.conf").isSymLink());
        const auto bytes = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QCOMPARE(bytes(dotfiles + "sorvik.ttf"), bytes(shipped(embeddable_font_file)));
        QCOMPARE(bytes(dotfiles + "65-sorvik.conf"), bytes(shipped(fontconfig_rule_file)));
        struct stat font_after {
        }, rule_after{};
        QCOMPARE(::stat(QFile::encodeName(dotfiles + "sorvik.ttf").constData(), &font_after), 0);
        QCOMPARE(::stat(QFile::encodeName(dotfiles + "65-sorvik.conf").constData(), &rule_after),
                 0);
        // New inode numbers mean the targets were replaced by new files rather than overwritten in
        // place.
        QVERIFY(font_after.st_ino != font_stat.st_ino);
        QVERIFY(rule_after.st_ino != rule_stat.st_ino);
        // Listing hidden files as well shows no temporary file was left beside the two targets.
        QCOMPARE(QDir(dotfiles).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"65-sorvik.conf", "sorvik.ttf"}));
        // Removes the rule so later tests start without it.
        QDir(rules).removeRecursively();
    }

    // fc-cache runs while the window goes on: a stand-in that waits until the
    // test lets it finish is still running when the command has answered.
    void slow_font_cache_keeps_the_window_answering() {
        const QString bin = temp.filePath(QStringLiteral("slow-bin"));
        const QString record = temp.filePath(QStringLiteral("fc-cache-args"));
        const QString release = temp.filePath(QStringLiteral("release"));
        const QString done = temp.filePath(QStringLiteral("done"));
        QDir().mkpath(bin);
        QFile script(bin + "/fc-cache");
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script records its arguments, then waits for the release file, checking 600 times
        // every 0.05 s (about 30 s), and touches the done file.
        script.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + "'\n" +
                      "i=0; while [ ! -e '" + release + "' ] && [ $i -lt 600 ]; do " +
                      "sleep 0.05; i=$((i+1)); done\ntouch '" + done + "'\n")
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // Putting the script's folder first in PATH makes it the fc-cache that gets run; the old
        // PATH is restored right after the click.
        qputenv("PATH", bin.toLocal8Bit() + ':' + path);

        make_form();
        click_install_font(form);
        qputenv("PATH", path);
        QCOMPARE(dialogs->messages, QStringList{"Embeddable Font installed\nto " + user_fonts +
                                                "sorvik.ttf\n" + restart});
        labels_are(user_fonts + "sorvik.ttf", "Font Version: 1.000", "Embeddable Font");
        QTRY_VERIFY(QFile::exists(record));
        // The command has already answered while the script still waits, so it did not wait for
        // fc-cache.
        QVERIFY2(!QFile::exists(done), "the command waited for fc-cache");
        bool answered = false;
        // A queued call that runs shows that the event loop still serves the window.
        QTimer::singleShot(0, form, [&] { answered = true; });
        QTRY_VERIFY(answered);
        QVERIFY(!QFile::exists(done));

        // Opening for writing creates the empty release file that lets the script finish.
        QFile(release).open(QIODevice::WriteOnly);
        QTRY_VERIFY(QFile::exists(done));
        QFile args(record);
        QVERIFY(args.open(QIODevice::ReadOnly));
        // "--" first: a folder can never be taken for an option.
        QCOMPARE(QString::fromUtf8(args.readAll()), "--\n" + user_fonts + "\n");
    }

    // The real message box: modal, shown once, and the labels are refreshed only after it closes.
    void message_box() {
        make_form({}, true);
        QStringList shown;
        QString label_while_shown;
        QTimer poll;
        // Every 20 ms, looks for a modal message box; it records the box's text and the label
        // shown behind it, then clicks OK.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown << box->text();
            label_while_shown = WindowControls(form).FontFileNameLabel->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        poll.start(20);
        // The box runs inside this click, so the poll timer fires from the box's own event loop.
        click_install_font(form);
        poll.stop();
        QCOMPARE(shown, QStringList{"Embeddable Font installed\nto " + user_fonts + "sorvik.ttf\n" +
                                    restart});
        // The label still shows the old text while the box is open and changes only after it
        // closes.
        QCOMPARE(label_while_shown, QStringLiteral("Font File not found"));
        QCOMPARE(WindowControls(form).FontFileNameLabel->text(), user_fonts + "sorvik.ttf");
    }
};

QTEST_MAIN(TestFontMenu)
#include "test_font_menu.moc"
