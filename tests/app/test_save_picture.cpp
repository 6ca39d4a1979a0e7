// "Save Picture…" and the formats a publish offers beside the text and the
// PNG, through the real main window. Files go to a temporary folder.
#include "bundled_font.h"
#include "file_size_limit.h"
#include "window_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <unistd.h>

namespace {

QStringList menu_texts(const QMenu *menu) {
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << a->text();
    return texts;
}

QByteArray read_file(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSavePicture : public QObject {
    Q_OBJECT

    QTemporaryDir temp;
    MainWindow *form = nullptr;
    WindowControls ui;
    RecordingDialogs *dialogs = nullptr; // owned by the window

    // Ctrl+S in the Top line, as a user saves; the chooser answers `path`.
    void save_as(const QString &path) {
        dialogs->chosen = path;
        // The offscreen platform leaves a closed list's pop-up the active
        // window, which would take the key; a desktop gives it back.
        QApplication::setActiveWindow(form);
        ui.TopDisplayEdit->setFocus();
        QTest::keyClick(ui.TopDisplayEdit, Qt::Key_S, Qt::ControlModifier);
    }

private slots:
    void initTestCase() {
        QVERIFY(temp.isValid());
        qputenv("HOME", temp.filePath(QStringLiteral("home")).toLocal8Bit());
        register_bundled_font(qEnvironmentVariable("SORVIK_BIN_DIR"));
    }

    void init() {
        auto recording = std::make_unique<RecordingDialogs>();
        dialogs = recording.get();
        form = new MainWindow(programFontPlatform(), std::move(recording));
        ui = WindowControls(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    void cleanup() {
        delete form;
        form = nullptr;
    }

    void first_in_the_menu() {
        QCOMPARE(menu_texts(ui.MenuItem1),
                 (QStringList{QStringLiteral("Save Picture…"),
                              QStringLiteral("Copy as Unicode Text"), QStringLiteral("About"),
                              QStringLiteral("Go to Quick Entry"), QStringLiteral("Stay on Top"),
                              QStringLiteral("Quit"), QStringLiteral("Install Font")}));
        QCOMPARE(ui.SavePictureItem->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        // Cancelling the dialog saves nothing and says nothing.
        save_as(QString());
        QCOMPARE(dialogs->asked, 1);
        QVERIFY(dialogs->messages.isEmpty());
    }

    // Text mode: the Top line as plain text and as HTML naming the font and the
    // paste size; composite mode: the PNG and the SVG drawing, no text.
    void clipboard_formats() {
        drive::type(ui.TopDisplayEdit, QStringLiteral("a<"));
        ui.SymbolTabControl->setCurrentIndex(4);
        drive::choose_text(ui.FontSizeCombo, QStringLiteral("12"));
        const QMimeData *text = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(text->text(), QStringLiteral("a<"));
        QVERIFY(!clipboard_has_picture());
        const QByteArray html = text->data(QStringLiteral("text/html"));
        QVERIFY2(html.contains("font-family:'Sorvik';font-size:12pt\">a&lt;</span>"),
                 html.constData());

        drive::build_composite_frame(ui);
        const QMimeData *picture = QGuiApplication::clipboard()->mimeData();
        QVERIFY(!picture->hasText() && !picture->hasHtml());
        QVERIFY(picture->formats().contains(QStringLiteral("image/png")));
        QCOMPARE(clipboard_picture(form->picture().devicePixelRatio()), form->picture());
        const QByteArray svg = picture->data(QStringLiteral("image/svg+xml"));
        QVERIFY(svg.startsWith("<?xml") && svg.contains("id=\"composite-symbol\""));
    }

    // The picture the clipboard holds, in a PNG and an SVG file; with
    // composite mode off, the simple layout of the same lines.
    void saves_png_and_svg() {
        drive::build_composite_frame(ui);
        const QString png = temp.filePath(QStringLiteral("frame.png"));
        save_as(png);
        QCOMPARE(dialogs->asked, 1);
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->messages.join(u'|')));
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_ARGB32),
                 form->picture().convertToFormat(QImage::Format_ARGB32));
        QVERIFY(QFile::permissions(png) & QFile::ReadOther);
        // As tall, placed by its resolution, as text of the paste size.
        const int dots_per_meter = int(std::lround(72 * form->devicePixelRatioF() / 0.0254));
        QCOMPARE(QImage(png).dotsPerMeterY(), dots_per_meter);

        const QString svg = temp.filePath(QStringLiteral("frame.SVG"));
        save_as(svg);
        const QByteArray drawing = read_file(svg);
        QVERIFY(drawing.contains("id=\"composite-symbol\"") && drawing.contains("<line "));
        const qreal width = form->picture().width() / form->devicePixelRatioF();
        const qreal height = form->picture().height() / form->devicePixelRatioF();
        QVERIFY(
            drawing.contains(QStringLiteral("width=\"%1pt\" height=\"%2pt\" viewBox=\"0 0 %1 %2\"")
                                 .arg(width)
                                 .arg(height)
                                 .toLatin1()));

        drive::click(ui.ImageOnly);
        save_as(svg);
        const QByteArray simple = read_file(svg);
        QVERIFY(simple.contains("id=\"top-line\""));
        QVERIFY(!simple.contains("composite-symbol") && !simple.contains("<line "));
        QVERIFY(dialogs->messages.isEmpty());
    }

    // A DXF drawing for CAD programs at the letter height of the settings
    // file, else at the standard's: the units named, the layer the kind's.
    void saves_dxf() {
        drive::build_composite_frame(ui);
        const QString path = temp.filePath(QStringLiteral("frame.Dxf"));
        const QString settings = form->settingsPath();
        QDir().mkpath(QFileInfo(settings).absolutePath());
        QFile::remove(settings);
        save_as(path);
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->messages.join(u'|')));
        const QByteArray inches = read_file(path);
        QVERIFY(inches.startsWith("0\nSECTION\n") && inches.endsWith("0\nEOF\n"));
        QVERIFY(inches.contains("$INSUNITS\n70\n1\n") && inches.contains("$MEASUREMENT\n70\n0\n"));
        QVERIFY(inches.contains("0\nINSERT\n") && inches.contains("8\nCOMPOSITE-FRAME\n"));

        QFile f(settings);
        QVERIFY(f.open(QIODevice::Append));
        f.write("[SorvikWizard]\nLetterHeight=5\nLetterUnit=mm\n");
        f.close();
        save_as(path);
        const QByteArray mm = read_file(path);
        QVERIFY(mm.contains("$INSUNITS\n70\n4\n") && mm.contains("$MEASUREMENT\n70\n1\n"));
        // As a CAD program reads it: ezdxf's audit finds nothing to fix.
        QProcess audit;
        audit.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import sys, ezdxf\n"
                                    "a = ezdxf.readfile(sys.argv[1]).audit()\n"
                                    "print([str(e.message) for e in a.errors + a.fixes])\n"
                                    "sys.exit(1 if a.errors or a.fixes else 0)"),
                     path});
        QVERIFY(audit.waitForFinished(60000));
        QVERIFY2(audit.exitStatus() == QProcess::NormalExit && audit.exitCode() == 0,
                 audit.readAll().constData());
        // The same drawing, 5 mm letters against 0.12 inch ones.
        const auto height = [](const QByteArray &dxf) {
            const qsizetype at = dxf.indexOf("$EXTMAX\n10\n");
            const QList<QByteArray> lines = dxf.mid(at).split('\n');
            return lines.value(4).toDouble();
        };
        QVERIFY(height(inches) > 0);
        QVERIFY2(std::abs(height(mm) / height(inches) - 5 / 0.12) < 1e-3,
                 qPrintable(QString::number(height(mm) / height(inches))));
        QFile::remove(settings);
    }

    // The disk fills up while the picture is written over an older one: the
    // message gives the reason and the older picture stays as it was.
    void full_disk_keeps_the_old_picture_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("PNG") << QStringLiteral("symbol.png");
        QTest::newRow("SVG") << QStringLiteral("symbol.svg");
        QTest::newRow("DXF") << QStringLiteral("symbol.dxf");
    }

    void full_disk_keeps_the_old_picture() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray old = "an older picture";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        f.close();
        drive::type(ui.TopDisplayEdit, QStringLiteral("ab"));
        {
            const FileSizeLimit full(64);
            save_as(path);
        }
        QCOMPARE(dialogs->messages.size(), 1);
        const QStringList lines = dialogs->messages[0].split(u'\n');
        QVERIFY2(lines.size() == 3 && lines[0] == "The picture was not saved." &&
                     lines[1] == path && !lines[2].isEmpty(),
                 qPrintable(dialogs->messages[0]));
        QCOMPARE(read_file(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{name});
    }

    // A file that cannot be written is reported with its name and the reason,
    // and leaves nothing behind: a folder that is a file, a name that is a
    // folder (the rename fails after the picture was written), a type that is
    // not PNG, SVG or DXF.
    void failures_are_reported_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder is a file") << QStringLiteral("file/picture.png") << QString();
        QTest::newRow("name is a folder") << QStringLiteral("folder.png") << QString();
        // Only where permissions bind: root writes into any folder.
        if (::geteuid() != 0)
            QTest::newRow("read-only folder") << QStringLiteral("locked/picture.svg") << QString();
        QTest::newRow("other type")
            << QStringLiteral("picture.jpg") << QStringLiteral("or a .dxf file");
    }

    void failures_are_reported() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QFile(dir.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::ExeOwner);
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        drive::type(ui.TopDisplayEdit, QStringLiteral("ab"));

        const QString path = dir.filePath(name);
        save_as(path);
        QCOMPARE(dialogs->messages.size(), 1);
        const QStringList lines = dialogs->messages[0].split(u'\n');
        QVERIFY2(lines.size() == 3 && lines[1] == path && !lines[2].isEmpty(),
                 qPrintable(dialogs->messages[0]));
        if (!reason.isEmpty())
            QVERIFY2(lines[2].contains(reason), qPrintable(lines[2]));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 before);
        QVERIFY(QDir(path).isEmpty() || !QFileInfo(path).isDir());
        QVERIFY(QDir(dir.filePath(QStringLiteral("locked"))).isEmpty());
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_MAIN(TestSavePicture)
#include "test_save_picture.moc"
