// What another program reads from the CLIPBOARD selection of a real X server.
// Runs under the X server that the test command starts.
#include "codemap.h"
#include "window_driver.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs xclip on the CLIPBOARD selection while our event loop keeps serving it.
QByteArray xclip(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral("xclip"),
            QStringList{QStringLiteral("-selection"), QStringLiteral("clipboard")} + args);
    if (!p.waitForStarted(5000))
        return "xclip did not start";
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 10000)
        QTest::qWait(10);
    return p.readAllStandardOutput();
}

} // namespace

class TestClipboardX11 : public QObject {
    Q_OBJECT
    QTemporaryDir home;

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        qputenv("HOME", home.path().toLocal8Bit());
    }

    void top_line_as_utf8_text() {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        drive::choose(form.SymbolCombobox, 1);
        drive::type(form.ToleranceText, QStringLiteral("0.5"));
        const QString frame = form.TopDisplayEdit->text();
        QCOMPARE(frame.size(), 7);
        QCOMPARE(QString::fromUtf8(xclip(
                     {QStringLiteral("-o"), QStringLiteral("-t"), QStringLiteral("UTF8_STRING")})),
                 frame);
    }

    void composite_picture_as_png() {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.TopDisplayEdit->setText(QString(3, QChar(0x00FB)));
        form.SymbolTabControl->setCurrentIndex(4);
        drive::click(form.ImageOnly);
        drive::choose(form.Composite, 1);
        const QSize size = form.Image1.size();
        QVERIFY(size.width() > 4 && size.height() > 2);

        const QByteArray targets =
            xclip({QStringLiteral("-t"), QStringLiteral("TARGETS"), QStringLiteral("-o")});
        QVERIFY2(targets.split('\n').contains("image/png"), targets.constData());
        const QImage png = QImage::fromData(
            xclip({QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-o")}),
            "PNG");
        QCOMPARE(png.size(), size);
    }
};

QTEST_MAIN(TestClipboardX11)
#include "test_clipboard_x11.moc"
