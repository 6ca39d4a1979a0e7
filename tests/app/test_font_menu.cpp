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

namespace {

const QString restart = QStringLiteral(" May need to restart to take effect.");

QString shipped(const QString &file) {
    return QDir(qEnvironmentVariable("SORVIK_BIN_DIR")).filePath(file);
}

// Picks "Install Font" from the window's menu as a user does: open the menu, click the item.
void click_install_font(TMainForm *form) {
    QMenuBar *bar = form->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(form->MenuItem1->menuAction()).center());
    QTRY_VERIFY(form->MenuItem1->isVisible());
    QTest::mouseClick(form->MenuItem1, Qt::LeftButton, {},
                      form->MenuItem1->actionGeometry(form->MenuItem5).center());
}

} // namespace

class TestFontMenu : public QObject {
    Q_OBJECT

    QTemporaryDir temp;
    QString user_fonts;
    TMainForm *form = nullptr;
    QStringList messages;

    void labels_are(const QString &file, const QString &version, const QString &embed) {
        QCOMPARE(form->FontFileNameLabel->text(), file);
        QCOMPARE(form->FontVersionLabel->text(), version);
        QCOMPARE(form->FontEmbedLabel->text(), embed);
    }

    TMainForm *make_form() {
        form = new TMainForm;
        // Only the test's folders count, whatever this machine has installed for everyone.
        form->font_places.folders.system = temp.filePath(QStringLiteral("system/"));
        form->message_presenter = [this](const QString &text) { messages << text; };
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

    void init() {
        messages.clear();
        QDir(user_fonts).removeRecursively();
    }

    void cleanup() {
        delete form;
        form = nullptr;
    }

    void start_up_without_font() {
        QVERIFY2(!QFile::exists(linux_system_font_folder + embeddable_font_file) &&
                     !QFile::exists(linux_system_font_folder + non_embeddable_font_file),
                 "a font installed for everyone would be shown at start-up");
        form = new TMainForm;
        QCOMPARE(form->font_places.folders.user, user_fonts);
        labels_are("Font File not found", "Font Version:", "---");
    }

    void start_up_with_user_font() {
        QDir().mkpath(user_fonts);
        QVERIFY(QFile::copy(shipped(non_embeddable_font_file), user_fonts + "sorvikn.ttf"));
        form = new TMainForm;
        labels_are(user_fonts + "sorvikn.ttf", "Font Version 1.000", "Font is NOT Embeddable");
    }

    // Installing, then asking again: one message each, and the labels follow.
    void install_then_already_installed() {
        make_form();
        labels_are("Font File not found", "Font Version:", "---");
        const bool known_before = QFontDatabase::families().contains(symbol_font_family);
        click_install_font(form);
        QCOMPARE(messages, QStringList{"Embeddable Font intstalled\nto " + user_fonts +
                                       "sorvik.ttf\n" + restart});
        labels_are(user_fonts + "sorvik.ttf", "Font Version 1.000", "Embeddable Font");
        // This program draws with the font at once, without a restart.
        QVERIFY(!known_before);
        QVERIFY(QFontDatabase::families().contains(symbol_font_family));

        messages.clear();
        click_install_font(form);
        QCOMPARE(messages, QStringList{"Embeddable Font is already intstalled\nto " + user_fonts +
                                       "sorvik.ttf\n" + restart});
    }

    void non_embeddable_already_installed() {
        QDir().mkpath(user_fonts);
        QVERIFY(QFile::copy(shipped(non_embeddable_font_file), user_fonts + "sorvikn.ttf"));
        make_form();
        click_install_font(form);
        QCOMPARE(messages, QStringList{"Non Embeddable Font is already intstalled\nto " +
                                       user_fonts + "sorvikn.ttf\n" + restart});
        QVERIFY(!QFile::exists(user_fonts + "sorvik.ttf"));
    }

    void failure_is_not_an_installation() {
        make_form();
        form->font_places.install = [this] {
            return InstallResult{false, user_fonts + "sorvik.ttf", QStringLiteral("Disk full.")};
        };
        click_install_font(form);
        QCOMPARE(messages, QStringList{"Embeddable Font not installed\nto " + user_fonts +
                                       "sorvik.ttf\nDisk full."});
        labels_are("Font File not found", "Font Version:", "---");
    }

    // The real message box: modal, shown once, and the labels are refreshed only after it closes.
    void message_box() {
        make_form();
        form->message_presenter = nullptr;
        QStringList shown;
        QString label_while_shown;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown << box->text();
            label_while_shown = form->FontFileNameLabel->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        poll.start(20);
        click_install_font(form);
        poll.stop();
        QCOMPARE(shown, QStringList{"Embeddable Font intstalled\nto " + user_fonts +
                                    "sorvik.ttf\n" + restart});
        QCOMPARE(label_while_shown, QStringLiteral("Font File not found"));
        QCOMPARE(form->FontFileNameLabel->text(), user_fonts + "sorvik.ttf");
    }
};

QTEST_MAIN(TestFontMenu)
#include "test_font_menu.moc"
