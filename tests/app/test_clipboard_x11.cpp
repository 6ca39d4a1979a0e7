// What another program reads from the CLIPBOARD selection of a real X server.
// Runs under the X server that the test command starts.
#include "bundled_font.h"
#include "codemap.h"
#include "glyph_ink.h"
#include "list_selection.h"
#include "renderer.h"
#include "window_driver.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs xclip on the CLIPBOARD selection while our event loop keeps serving it.
QByteArray xclip(const QStringList &args) {
    // Runs xclip and collects its output to return it.
    QProcess p;
    p.start(QStringLiteral("xclip"),
            QStringList{QStringLiteral("-selection"), QStringLiteral("clipboard")} + args);
    // The returned text takes the place of output, so the caller's checks fail and show it.
    if (!p.waitForStarted(5000))
        return "xclip did not start";
    QElapsedTimer t;
    t.start();
    // Polling with qWait keeps this process's event loop turning: xclip reads the selection from
    // this process, so blocking here would leave its request unanswered until the 10-second cap.
    while (p.state() != QProcess::NotRunning && t.elapsed() < 10000)
        QTest::qWait(10);
    // Reads whatever xclip wrote, even if it was cut off by the time cap.
    return p.readAllStandardOutput();
}

} // namespace

class TestClipboardX11 : public QObject {
    Q_OBJECT
    QTemporaryDir home;

private slots:
    void initTestCase() {
        // The offscreen platform has no shared X selection, so the tests need xcb.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        qputenv("HOME", home.path().toLocal8Bit());
        // The bundled font is loaded from the build folder named in the environment, so the window
        // draws with it.
        register_bundled_font(qEnvironmentVariable("SORVIK_BIN_DIR"));
    }

    void top_line_as_utf8_text() {
        MainWindow form;
        const WindowControls ui(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        drive::choose(ui.SymbolCombobox, 1);
        drive::type(ui.ToleranceText, QStringLiteral("0.5"));
        const QString frame = ui.TopDisplayEdit->text();
        // The copied top line is seven characters long after choosing the symbol and typing the
        // tolerance.
        QCOMPARE(frame.size(), 7);
        // UTF8_STRING asks for the text in UTF-8, which fromUtf8 decodes to compare with the line.
        QCOMPARE(QString::fromUtf8(xclip(
                     {QStringLiteral("-o"), QStringLiteral("-t"), QStringLiteral("UTF8_STRING")})),
                 frame);
    }

    void composite_picture_as_png() {
        MainWindow form;
        const WindowControls ui(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ui.TopDisplayEdit->setText(QString(3, QChar(0x00FB)));
        ui.SymbolTabControl->setCurrentIndex(4);
        drive::click(ui.ImageOnly);
        // These choices make the window copy a picture instead of text.
        drive::choose(ui.Composite, 1);
        const QSize size = form.picture().size();
        QVERIFY(size.width() > 4 && size.height() > 2);

        // TARGETS lists the formats the selection offers, one per line, and image/png must be
        // among them.
        const QByteArray targets =
            xclip({QStringLiteral("-t"), QStringLiteral("TARGETS"), QStringLiteral("-o")});
        QVERIFY2(targets.split('\n').contains("image/png"), targets.constData());
        const QImage png = QImage::fromData(
            xclip({QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-o")}),
            "PNG");
        // Matches the size of the window's own picture, so the copy was not scaled.
        QCOMPARE(png.size(), size);
    }

    // A frame with a composite symbol at paste size 36, read back by another
    // program: each glyph of the symbol and of the line has its strokes where
    // its outline puts them.
    void composite_picture_holds_its_glyphs() {
        MainWindow form;
        const WindowControls ui(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        drive::build_composite_frame(ui);
        const QImage png = QImage::fromData(
            xclip({QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-o")}),
            "PNG");

        // Rebuilds the same render input from the window's texts and font, at paste size 36 and
        // the window's pixel ratio, so the layout matches the copied picture pixel for pixel.
        const RenderInput in{ui.TopDisplayEdit->text(),
                             ui.BottomDisplayEdit->text(),
                             ui.TopDisplayEdit->font(),
                             selectedText(ui.Composite),
                             36,
                             float(form.devicePixelRatioF())};
        QVERIFY(!in.top.isEmpty() && !in.composite.trimmed().isEmpty());
        const SymbolScene scene = layout_symbol_scene(in);
        // The sizes must agree first, or the glyph areas would not line up with the image.
        QCOMPARE(png.size(), QSize(scene.layout.width, scene.layout.height));
        const QList<GlyphInk> inks = glyph_inks(scene, in.scale, png);
        for (const GlyphInk &g : inks)
            QVERIFY2(g.picture >= g.outline * 7 / 10,
                     qPrintable(QStringLiteral("glyph %1: %2 dark pixels, its outline %3")
                                    .arg(g.glyph)
                                    .arg(g.picture)
                                    .arg(g.outline)));
        // There must be at least one ink record per top-line character, so no glyph was skipped.
        QVERIFY(inks.size() >= in.top.size());
    }
};

QTEST_MAIN(TestClipboardX11)
#include "test_clipboard_x11.moc"
