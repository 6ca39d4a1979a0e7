// The About window, opened through the main window's menu on the offscreen platform.
#include "about_box.h"
#include "product_texts.h"
#include "window_driver.h"

#include <QCloseEvent>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

// Each test gets a fresh MainWindow from init() and finds its AboutBox child by name, and
// cleanup() destroys the window, so `about` is only valid between those two calls.
class TestAboutBox : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<MainWindow> form;
    WindowControls ui;
    // Stays null if init() finds no child named "TAboutBox"; only window_and_texts checks it
    // before use.
    AboutBox *about = nullptr;

    // A part of the About window by its name.
    template <class T = QWidget> T *part(const char *name) const {
        // findChild searches all descendants, so parts nested under layouts are found, and so are
        // animations and effects, because T may be any QObject type.
        T *found = about->findChild<T *>(QString::fromLatin1(name));
        // qFatal ends the whole run rather than failing one check, and the message names the part
        // that is missing.
        if (!found)
            qFatal("no %s in the About window", name);
        return found;
    }

    // Chooses "About" in the menu and runs `while_shown` inside the modal
    // showing; `while_shown` closes the window.
    void show_about(const std::function<void()> &while_shown) {
        // Set by the queued callback, so the check below can tell whether the showing ever reached
        // its own event loop.
        bool ran = false;
        // trigger() below does not return until the modal showing ends, so the checks are queued
        // first and run from the showing's event loop; with `about` as context, the call is
        // dropped if the box is destroyed.
        QTimer::singleShot(0, about, [&] {
            ran = true;
            while_shown();
            // A failed check returns early: never leave the showing open.
            if (about->isVisible())
                about->reject();
        });
        ui.MenuItem2->trigger();
        QVERIFY(ran);
        // A failed QVERIFY inside the callback only returns from the lambda, so this is where a
        // showing that was left open would show up.
        QVERIFY(!about->isVisible());
    }

    // True while any of the three float animations runs; the closing tests expect all of them to
    // have stopped.
    bool animations_running() const {
        return part<QAbstractAnimation>("FloatAnimation1")->state() ==
                   QAbstractAnimation::Running ||
               part<QAbstractAnimation>("FloatAnimation2")->state() ==
                   QAbstractAnimation::Running ||
               part<QAbstractAnimation>("FloatAnimation3")->state() == QAbstractAnimation::Running;
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        // Points HOME at the temporary folder, so anything the window stores lands there and not
        // in the real home.
        qputenv("HOME", home.path().toLocal8Bit());
    }

    void init() {
        form = std::make_unique<MainWindow>();
        ui = WindowControls(form.get());
        about = form->findChild<AboutBox *>(QStringLiteral("TAboutBox"));
        form->show();
        // The menu and grab() need a window that is really on screen, not just asked to show.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    // Deleting the window deletes the AboutBox with it, and `about` dangles until the next init()
    // sets it again.
    void cleanup() { form.reset(); }

    void version_line_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("line");
        QTest::newRow("from the build") << "1.2.3"
                                        << "Ver.  1.2.3";
        // An empty application version makes the label fall back to a fixed line; both rows keep
        // two spaces after "Ver.", so "1.2.3" becomes "Ver.  1.2.3".
        QTest::newRow("none") << ""
                              << "Ver.  4.0.0.0";
    }

    void version_line() {
        QFETCH(QString, version);
        QFETCH(QString, line);
        // The label is filled in when the window is built, so the version can be restored right
        // after construction, before the comparison, and later tests see the original value.
        const QString kept = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(version);
        // A separate window is needed because the fixture's form was built in init(), before the
        // version changed.
        MainWindow other;
        QCoreApplication::setApplicationVersion(kept);
        QCOMPARE(
            other.findChild<AboutBox *>()->findChild<QLabel *>(QStringLiteral("Label4"))->text(),
            line);
    }

    void window_and_texts() {
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(about->size(), QSize(305, 273));
        QCOMPARE(about->minimumSize(), about->maximumSize());
        QVERIFY(about->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(about->windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(part<QLabel>("Label1")->text(), QStringLiteral("Sorvik Wizard"));
        QCOMPARE(part<QLabel>("Label2")->text(), QStringLiteral("By Ondrel Software"));
        QCOMPARE(part<QLabel>("Label3")->text(), notice_line);
        QCOMPARE(part<QLabel>("Label6")->text(), web_line);
        QCOMPARE(part<QPushButton>("CloseButton")->text(), QStringLiteral("Close"));

        // Controls stand where the design puts them, relative to the text block.
        const QPoint origin = part<FloatingLayout>("Layout2")->position();
        // Offsets are measured from the block's position, so they hold wherever the block stands;
        // for example, Label1 must sit 29 pixels left of and 12 above that point.
        QCOMPARE(origin, AboutBox::text_start);
        const auto at = [&](QWidget *w) { return w->mapTo(about, QPoint(0, 0)) - origin; };
        QCOMPARE(at(part<QLabel>("Label1")), QPoint(-29, -12));
        QCOMPARE(at(part<QLabel>("Label3")), QPoint(-41, 44));
        QCOMPARE(at(part<QLabel>("Label6")), QPoint(-35, 103));
        QCOMPARE(at(part<QPushButton>("CloseButton")), QPoint(62, 150));
        // The 480-pixel picture rectangle starts outside the window's top-left corner and is wider
        // than the 305-pixel window.
        QCOMPARE(part<SpinningPicture>("ImageControl1")->pictureRect(), QRect(-85, -100, 480, 480));

        // Every text fits its label.
        for (QLabel *l : {part<QLabel>("Label1"), part<QLabel>("Label2"), part<QLabel>("Label3"),
                          part<QLabel>("Label4")})
            QVERIFY2(QFontMetrics(l->font()).horizontalAdvance(l->text()) <= l->width(),
                     qPrintable(l->text()));

        const QImage &picture = part<SpinningPicture>("ImageControl1")->picture();
        QCOMPARE(picture.size(), QSize(800, 800));
        QVERIFY(picture.hasAlphaChannel());
        // A fully transparent top-left pixel shows that the picture has transparent corners, not a
        // filled background.
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
    }

    // Each showing slides the text block up from below again; the picture
    // turns and its blur swells while the window is shown, and all stops
    // when it closes.
    void showing_animates_and_closing_stops() {
        // Before any showing, nothing runs and the blur is off, so the animations start only with
        // a showing.
        QVERIFY(!animations_running());
        QVERIFY(!part<QGraphicsBlurEffect>("GaussianBlurEffect1")->isEnabled());
        // Two showings check that the second one starts the text block from below again and does
        // not resume where the first one stopped.
        for (int showing = 0; showing < 2; ++showing) {
            show_about([&] {
                QVERIFY(about->isVisible() && about->isModal());
                // Above 270 means the block starts at the bottom of the 273-pixel-high window.
                QVERIFY(part<FloatingLayout>("Layout2")->position().y() > 270);
                QVERIFY(part<QGraphicsBlurEffect>("GaussianBlurEffect1")->isEnabled());
                QVERIFY(part<QAbstractAnimation>("FloatAnimation1")->state() ==
                        QAbstractAnimation::Running);
                QVERIFY(part<QAbstractAnimation>("FloatAnimation2")->state() ==
                        QAbstractAnimation::Running);
                QTRY_VERIFY(part<SpinningPicture>("ImageControl1")->angle() > 0);
                QTRY_VERIFY(part<QGraphicsBlurEffect>("GaussianBlurEffect1")->blurRadius() > 0);
                if (showing == 0) {
                    // The first showing only waits until the block has risen; the second waits,
                    // for up to 4000 ms, until it rests at text_end.
                    QTRY_VERIFY(part<FloatingLayout>("Layout2")->position().y() < 200);
                } else {
                    QTRY_COMPARE_WITH_TIMEOUT(part<FloatingLayout>("Layout2")->position(),
                                              AboutBox::text_end, 4000);
                    // When the block has arrived, FloatAnimation3 has stopped but FloatAnimation1
                    // keeps running, so the checks tell apart the animation that ends from the one
                    // that runs until close.
                    QCOMPARE(part<QAbstractAnimation>("FloatAnimation3")->state(),
                             QAbstractAnimation::Stopped);
                    QVERIFY(part<QAbstractAnimation>("FloatAnimation1")->state() ==
                            QAbstractAnimation::Running);
                }
                QVERIFY(part<SpinningPicture>("ImageControl1")->angle() < 360);
                // Bounds on the running state: the angle stays under a full turn and the blur
                // radius never goes above 3.
                QVERIFY(part<QGraphicsBlurEffect>("GaussianBlurEffect1")->blurRadius() <= 3);
                // Closing with the button; show_about then checks that the window is hidden.
                drive::click(part<QPushButton>("CloseButton"));
            });
            QVERIFY(!animations_running());
            QVERIFY(!part<QGraphicsBlurEffect>("GaussianBlurEffect1")->isEnabled());
        }
    }

    void every_way_of_closing_stops_data() {
        QTest::addColumn<int>("way");
        // Each number picks one way of closing: 0 sends a close event, 1 and 2 press Escape or
        // Return.
        QTest::newRow("close box") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("Return") << 2;
    }

    void every_way_of_closing_stops() {
        QFETCH(int, way);
        show_about([&] {
            QVERIFY(animations_running());
            if (way == 0) {
                QCloseEvent close;
                // The close event goes to the native window handle, as a window manager's close
                // box would send it, instead of calling close().
                QCoreApplication::sendEvent(about->windowHandle(), &close);
            } else {
                QTest::keyClick(about, way == 1 ? Qt::Key_Escape : Qt::Key_Return);
            }
        });
        QVERIFY(!animations_running());
        QVERIFY(!part<QGraphicsBlurEffect>("GaussianBlurEffect1")->isEnabled());
        // Closing the About window must leave the main window open.
        QVERIFY(form->isVisible());
    }

    // What the window shows: the picture on black, the red texts over it.
    void drawn() {
        show_about([&] {
            // Waiting until the blur is past 0.5 ensures the grab shows the blurred, moving state.
            QTRY_VERIFY(part<QGraphicsBlurEffect>("GaussianBlurEffect1")->blurRadius() > 0.5);
            const QImage shot = about->grab().toImage();
            int red = 0, picture = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    // Strong red with little green and blue counts as text; otherwise, blue above
                    // 80 with red below 200 counts as picture, and the else makes each pixel count
                    // at most once.
                    if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                        ++red;
                    else if (c.blue() > 80 && c.red() < 200)
                        ++picture;
                }
            // 300 pixels of each kind are enough to show that both the texts and the picture were
            // drawn.
            QVERIFY2(red > 300, qPrintable(QString::number(red)));
            QVERIFY2(picture > 300, qPrintable(QString::number(picture)));
            // A pixel two in from the left and bottom edges must be the black background.
            QCOMPARE(shot.pixelColor(2, shot.height() - 2), QColor(Qt::black));
            about->close();
        });
    }
};

// QTEST_MAIN creates the application object on the chosen platform and runs the private slots in
// order.
QTEST_MAIN(TestAboutBox)
#include "test_about_box.moc"
