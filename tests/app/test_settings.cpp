// The settings file through the real main window: read at start-up, written
// at every close, in a temporary home folder.
#include "data_folder.h"
#include "file_size_limit.h"
#include "font_places.h"
#include "ini_file.h"
#include "window_driver.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace drive;

namespace {

const QByteArray folder_marker = "<a folder>";

QByteArray garbage(qsizetype size) {
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator random(9);
    for (char &c : b)
        c = char(random.bounded(256));
    return b;
}

QString font_size(const WindowControls &ui) {
    return ui.FontSizeCombo->currentIndex() < 0 ? QStringLiteral("none")
                                                : ui.FontSizeCombo->currentText();
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<MainWindow> form;
    WindowControls ui;

    QString ini_path() const { return home.filePath(QStringLiteral("SorvikWizard.ini")); }

    QByteArray ini_text() const {
        QFile f(ini_path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }

    void write_ini(const QByteArray &text) const {
        QFile f(ini_path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    void start() {
        form = std::make_unique<MainWindow>();
        ui = WindowControls(form.get());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
    }

    void init() {
        QFile::remove(ini_path());
        QDir(ini_path()).removeRecursively();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    void cleanup() {
        form.reset();
        qputenv("HOME", home.path().toLocal8Bit());
    }

    // Start-up reads the file; the menu's Quit writes it back with the same
    // values and keeps what else it held.
    void read_at_start_written_at_close_data() {
        QTest::addColumn<QByteArray>("text"); // null: no file
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("composite");
        QTest::addColumn<QByteArray>("kept"); // what the written file still holds

        const QByteArray head = "[SorvikWizard]\n";
        QTest::newRow("no file") << QByteArray() << "none" << false << QByteArray();
        QTest::newRow("12") << head + "FontSize=12\n"
                            << "12" << false << QByteArray();
        QTest::newRow("13") << head + "FontSize=13\n"
                            << "none" << false << QByteArray();
        QTest::newRow("abc") << head + "FontSize=abc\n"
                             << "none" << false << QByteArray();
        QTest::newRow("empty size") << head + "FontSize=\n"
                                    << "none" << false << QByteArray();
        QTest::newRow("blanks around 12") << head + "FontSize =   12  \n"
                                          << "12" << false << QByteArray();
        QTest::newRow("lower case names")
            << QByteArray("[sorvikwizard]\nfontsize=36\nimageonly=1\n") << "36" << true
            << QByteArray();
        for (const char *on : {"1", "-1", "0x1", "0X10"})
            QTest::addRow("ImageOnly=%s", on) << head + "ImageOnly=" + on + "\n"
                                              << "none" << true << QByteArray();
        for (const char *off : {"0", "yes", "", "0x"})
            QTest::addRow("ImageOnly=%s", off) << head + "ImageOnly=" + off + "\n"
                                               << "none" << false << QByteArray();
        QTest::newRow("another program's section")
            << QByteArray("[Other]\nKey=Value\n") + head + "FontSize=9\n"
            << "9" << false << QByteArray("[Other]\nKey=Value\n");
        QTest::newRow("CRLF and a byte-order mark")
            << QByteArray("\xEF\xBB\xBF[SorvikWizard]\r\nFontSize=24\r\nImageOnly=1\r\n") << "24"
            << true << QByteArray();
        QTest::newRow("binary garbage") << garbage(4096) << "none" << false << QByteArray();
        QTest::newRow("10 MB with a readable key at its end")
            << garbage(10 << 20) + "\n" + head + "FontSize=20\n"
            << "20" << false << QByteArray();
    }

    void read_at_start_written_at_close() {
        QFETCH(QByteArray, text);
        QFETCH(QString, size);
        QFETCH(bool, composite);
        QFETCH(QByteArray, kept);
        if (!text.isNull())
            write_ini(text);
        start();
        QCOMPARE(font_size(ui), size);
        QCOMPARE(ui.ImageOnly->isChecked(), composite);
        QCOMPARE(ui.CompositeGroup->isVisibleTo(form.get()), composite);
        QCOMPARE(form->document().currentLine(), Line::Top);

        ui.MenuItem4->trigger();
        QVERIFY(!form->isVisible());
        const IniLoad written = load_ini_file(ini_path());
        QCOMPARE(written.state, IniState::Loaded);
        QCOMPARE(written.file.value(u"SorvikWizard", u"FontSize"),
                 size == u"none" ? QString(u""_qs) : size);
        QCOMPARE(written.file.value(u"SorvikWizard", u"ImageOnly"),
                 composite ? QStringLiteral("1") : QStringLiteral("0"));
        if (text.isNull())
            QCOMPARE(ini_text(), QByteArray("[SorvikWizard]\nFontSize=\nImageOnly=0\n\n"));
        QVERIFY(ini_text().contains(kept));
    }

    // Composite mode from the file: the window starts in it, and what the
    // user copied stays on the clipboard until there is something to paste.
    void composite_mode_saved_as_on_keeps_the_clipboard() {
        write_ini("[SorvikWizard]\nFontSize=36\nImageOnly=1\n");
        QGuiApplication::clipboard()->setText(QStringLiteral("copied before"));
        start();
        QVERIFY(ui.EditTabControl->isTabVisible(1));
        QCOMPARE(ui.EditTabControl->tabText(0), QStringLiteral("Top"));
        QVERIFY(!clipboard_has_picture());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("copied before"));

        drive::type(ui.TopDisplayEdit, QStringLiteral("A"));
        QVERIFY(clipboard_has_picture());
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasText());
        const QImage picture = clipboard_picture();
        QCOMPARE(picture.size(), form->picture().size());
        QVERIFY(picture.height() >= 36);
    }

    // The rule check's standard: read without regard to case, written back
    // in the program's section only once a file names one or it is not the
    // default; the same key in another program's section is that program's.
    void standard_read_and_written_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("written"); // null: no key written
        const QByteArray head = "[SorvikWizard]\n";
        const QString asme = QStringLiteral("ASME (Y14.5, AWS A2.4)"),
                      iso = QStringLiteral("ISO (1101, 2553)");
        QTest::newRow("none") << head + "FontSize=12\n" << asme << QString();
        QTest::newRow("ISO") << head + "Standard=ISO (1101, 2553)\n" << iso << iso;
        QTest::newRow("lower case, blanks") << head + "standard =  iso (1101, 2553) \n"
                                            << iso << iso;
        QTest::newRow("ASME") << head + "Standard=ASME (Y14.5, AWS A2.4)\n" << asme << asme;
        // Files written before the weld standards joined the names.
        QTest::newRow("former ISO") << head + "Standard=ISO 1101\n" << iso << iso;
        QTest::newRow("former ISO, lower case") << head + "standard = iso 1101\n" << iso << iso;
        QTest::newRow("former ASME") << head + "Standard=ASME Y14.5-2018\n" << asme << asme;
        QTest::newRow("unknown") << head + "Standard=DIN 406\n" << asme << asme;
        QTest::newRow("another program's")
            << QByteArray("[Other]\nStandard=ISO 1101\n") << asme << QString();
    }
    void standard_read_and_written() {
        QFETCH(QByteArray, text);
        QFETCH(QString, shown);
        QFETCH(QString, written);
        write_ini(text);
        start();
        QCOMPARE(ui.StandardCombo->currentText(), shown);
        ui.MenuItem4->trigger();
        const IniLoad file = load_ini_file(ini_path());
        QCOMPARE(file.file.value(u"SorvikWizard", u"Standard").value_or(QString()), written);
        if (text.startsWith("[Other]"))
            QVERIFY(ini_text().startsWith(text));
    }

    // Chosen on the Settings page, the standard is written at close.
    void standard_chosen_is_written() {
        start();
        ui.SymbolTabControl->setCurrentIndex(4);
        choose_text(ui.StandardCombo, QStringLiteral("ISO (1101, 2553)"));
        click(ui.CloseButton);
        QCOMPARE(ini_text(), QByteArray("[SorvikWizard]\nFontSize=\nImageOnly=0\nStandard=ISO "
                                        "(1101, 2553)\n\n"));
    }

    // Whether the window stays on top: on unless the file says otherwise,
    // written once it is off or the file names it.
    void stay_on_top_read_and_written_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("written"); // null: no key written
        const QByteArray head = "[SorvikWizard]\n";
        QTest::newRow("an older file") << head + "FontSize=12\n" << true << QString();
        QTest::newRow("off") << head + "StayOnTop=0\n" << false << QStringLiteral("0");
        QTest::newRow("on") << head + "StayOnTop=1\n" << true << QStringLiteral("1");
        QTest::newRow("unreadable") << head + "StayOnTop=no\n" << true << QStringLiteral("1");
        QTest::newRow("another program's")
            << QByteArray("[Other]\nStayOnTop=0\n") << true << QString();
    }
    void stay_on_top_read_and_written() {
        QFETCH(QByteArray, text);
        QFETCH(bool, on);
        QFETCH(QString, written);
        write_ini(text);
        start();
        auto *item = form->findChild<QAction *>(QStringLiteral("StayOnTopItem"));
        QVERIFY(item && item->isCheckable());
        QCOMPARE(item->isChecked(), on);
        QCOMPARE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
        ui.MenuItem4->trigger();
        const IniLoad file = load_ini_file(ini_path());
        QCOMPARE(file.file.value(u"SorvikWizard", u"StayOnTop").value_or(QString()), written);
    }

    // Turned off from the menu, the window stays shown where it was, and the
    // next start keeps it off; turned on again, the file says so.
    void stay_on_top_chosen_in_the_menu() {
        start();
        auto *item = form->findChild<QAction *>(QStringLiteral("StayOnTopItem"));
        QVERIFY(item->isChecked());
        QCOMPARE(item->text(), QStringLiteral("Stay on Top"));
        QVERIFY(ui.MenuItem1->actions().contains(item));
        const QPoint place = form->pos();
        item->trigger();
        QVERIFY(!form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->pos(), place);
        click(ui.CloseButton);
        QCOMPARE(ini_text(), QByteArray("[SorvikWizard]\nFontSize=\nImageOnly=0\nStayOnTop=0\n\n"));

        start();
        item = form->findChild<QAction *>(QStringLiteral("StayOnTopItem"));
        QVERIFY(!item->isChecked());
        QVERIFY(!form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        item->trigger();
        QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(form->isVisible());
        form->close();
        QCOMPARE(ini_text(), QByteArray("[SorvikWizard]\nFontSize=\nImageOnly=0\nStayOnTop=1\n\n"));
    }

    void every_way_of_quitting_writes_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("menu") << 0;
        QTest::newRow("Close button") << 1;
        QTest::newRow("close box") << 2;
    }

    void every_way_of_quitting_writes() {
        QFETCH(int, way);
        start();
        ui.SymbolTabControl->setCurrentIndex(4);
        choose_text(ui.FontSizeCombo, QStringLiteral("14"));
        click(ui.ImageOnly);
        if (way == 0) {
            ui.MenuItem4->trigger();
        } else if (way == 1) {
            click(ui.CloseButton);
        } else {
            // What the window system sends when its close box is pressed.
            QCloseEvent close;
            QCoreApplication::sendEvent(form->windowHandle(), &close);
        }
        QVERIFY(!form->isVisible());
        QCOMPARE(ini_text(), QByteArray("[SorvikWizard]\nFontSize=14\nImageOnly=1\n\n"));

        // The empty first item selected at close gives an empty value.
        start();
        QCOMPARE(font_size(ui), QStringLiteral("14"));
        ui.SymbolTabControl->setCurrentIndex(4);
        choose(ui.FontSizeCombo, 0);
        click(ui.ImageOnly);
        form->close();
        QCOMPARE(ini_text(), QByteArray("[SorvikWizard]\nFontSize=\nImageOnly=0\n\n"));
    }

    // A settings file that cannot be written is reported on standard error and
    // does not keep the program from closing; a folder in its place stays.
    void an_unwritable_file_still_closes() {
        QVERIFY(QDir().mkdir(ini_path()));
        start();
        QCOMPARE(font_size(ui), QStringLiteral("none"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Sorvik Wizard: settings not "
                                                               "saved to .*SorvikWizard.ini: ")));
        click(ui.CloseButton);
        QVERIFY(!form->isVisible());
        QVERIFY(QFileInfo(ini_path()).isDir());
    }

    // The home filesystem is full at close: the warning gives the reason, the
    // old file stays whole (not emptied) and the program closes all the same.
    void a_full_disk_keeps_the_old_file() {
        const QByteArray old = "; theirs\n[Other]\nkeep=this\n\n[SorvikWizard]\nFontSize=36\n";
        write_ini(old);
        start();
        ui.SymbolTabControl->setCurrentIndex(4);
        choose_text(ui.FontSizeCombo, QStringLiteral("14"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Sorvik Wizard: settings not saved "
                                                               "to .*SorvikWizard.ini: .+")));
        {
            const FileSizeLimit full(8);
            click(ui.CloseButton);
        }
        QVERIFY(!form->isVisible());
        QCOMPARE(ini_text(), old);
        QCOMPARE(QDir(home.path()).entryList({"SorvikWizard.ini*"}, QDir::Files | QDir::Hidden),
                 QStringList{"SorvikWizard.ini"});
    }

    void data_folder_data() {
        QTest::addColumn<QByteArray>("home_env"); // null: unset
        QTest::addColumn<QString>("folder");
        const QString account = QString::fromLocal8Bit(getpwuid(getuid())->pw_dir);
        const QString temp = home.path();
        QTest::newRow("HOME") << temp.toLocal8Bit() << temp + u'/';
        QTest::newRow("HOME ending in /") << (temp + u'/').toLocal8Bit() << temp + u'/';
        QTest::newRow("HOME /") << QByteArray("/") << QStringLiteral("/");
        QTest::newRow("HOME empty") << QByteArray("") << data_folder_path(account, {});
        QTest::newRow("HOME unset") << QByteArray() << data_folder_path(account, {});
        QTest::newRow("HOME relative") << QByteArray("rel/home") << data_folder_path(account, {});
    }

    void data_folder() {
        QFETCH(QByteArray, home_env);
        QFETCH(QString, folder);
        if (home_env.isNull())
            qunsetenv("HOME");
        else
            qputenv("HOME", home_env);
        start();
        QCOMPARE(::data_folder(), folder);
        QCOMPARE(ui.Label3->text(), QStringLiteral("Data folder= ") + folder);
        QVERIFY(!ui.Label3->text().contains(QStringLiteral("//")));
        QCOMPARE(form->settingsPath(), folder + QStringLiteral("SorvikWizard.ini"));
        // One home folder: Install Font puts the font below the same one.
        const QString user_fonts = programFontPlatform().folders.user;
        QCOMPARE(user_fonts, linux_user_font_folder(folder, qEnvironmentVariable("XDG_DATA_HOME")));
        if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME"))
            QVERIFY(user_fonts.startsWith(folder + ".local/"));
        // Not closed: that would write into the real home or the root folder.
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
