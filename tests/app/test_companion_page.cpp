// The Extras page, where the symbols beside a frame are built: its fields and
// quick entry announce one value, and the window puts it in the Top line.
#include "bundled_font.h"
#include "companion_page.h"
#include "companion_text.h"
#include "main_window.h"
#include "status_line.h"
#include "widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(Companion)

namespace {

template <class T> T *child(const QWidget &w, const char *name) {
    auto *c = w.findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no %s", name);
    return c;
}

QString words_of(const QSignalSpy &spy) {
    return text_form::companion_text(spy.last().first().value<Companion>());
}

} // namespace

class TestCompanionPage : public QObject {
    Q_OBJECT

    QTemporaryDir home;

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        QVERIFY(register_bundled_font(QCoreApplication::applicationDirPath()));
    }

    // Each field, as typed or clicked, gives the companion its words read back.
    void fields_announce_one_value() {
        CompanionPage page;
        page.show();
        QSignalSpy changed(&page, &CompanionPage::companionChanged);
        QTest::keyClicks(child<QLineEdit>(page, "DatumLetter"), QStringLiteral("B"));
        QCOMPARE(words_of(changed), QStringLiteral("datum AB"));
        QTest::mouseClick(child<QCheckBox>(page, "OpenTriangle"), Qt::LeftButton);
        QCOMPARE(words_of(changed), QStringLiteral("datum AB open"));

        child<QComboBox>(page, "CompanionKind")->setCurrentIndex(1);
        QCOMPARE(words_of(changed), QStringLiteral("target A1"));
        QTest::mouseClick(child<QCheckBox>(page, "TargetDiameter"), Qt::LeftButton);
        QTest::keyClicks(child<QLineEdit>(page, "TargetSize"), QStringLiteral("6"));
        QCOMPARE(words_of(changed), QStringLiteral("target A1 dia 6"));

        child<QComboBox>(page, "CompanionKind")->setCurrentIndex(3);
        child<QComboBox>(page, "SurfaceProcess")->setCurrentIndex(1);
        QTest::keyClicks(child<QLineEdit>(page, "SurfaceSecond"), QStringLiteral("Rz 6.3 max"));
        child<QComboBox>(page, "SurfaceLay")->setCurrentIndex(2);
        QTest::keyClicks(child<QLineEdit>(page, "SurfaceMethod"), QStringLiteral("ground"));
        QCOMPARE(words_of(changed),
                 QStringLiteral("surface removal Ra 0.8 Rz 6.3 max lay ⊥ method ground"));
    }

    // A field that does not read says why and announces nothing; the last
    // good value stands.
    void unreadable_fields_say_why() {
        CompanionPage page;
        page.show();
        child<QComboBox>(page, "CompanionKind")->setCurrentIndex(2);
        QSignalSpy changed(&page, &CompanionPage::companionChanged);
        QTest::keyClicks(child<QLineEdit>(page, "BasicValue"), QStringLiteral("mm"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(child<QLabel>(page, "CompanionFindings")->toolTip(),
                 QStringLiteral("✖ “25.4mm” is not a basic dimension's value"));
    }

    // The quick entry sets every control as the callout says, then announces it.
    void quick_entry_sets_the_controls() {
        CompanionPage page;
        page.show();
        QSignalSpy changed(&page, &CompanionPage::companionChanged);
        auto *entry = child<QLineEdit>(page, "CompanionEntry");
        entry->setText(QStringLiteral("surface no-removal U Rz 6.3 L Rz 1.6 lay C all-around "
                                      "allowance 3 milled"));
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(child<QComboBox>(page, "CompanionKind")->currentIndex(), 3);
        QCOMPARE(child<QComboBox>(page, "SurfaceProcess")->currentIndex(), 2);
        QCOMPARE(child<QLineEdit>(page, "SurfaceFirst")->text(), QStringLiteral("U Rz 6.3"));
        QCOMPARE(child<QLineEdit>(page, "SurfaceSecond")->text(), QStringLiteral("L Rz 1.6"));
        QCOMPARE(child<QComboBox>(page, "SurfaceLay")->currentText(), QStringLiteral("C"));
        QVERIFY(child<QCheckBox>(page, "SurfaceAllAround")->isChecked());
        QCOMPARE(child<QLineEdit>(page, "SurfaceAllowance")->text(), QStringLiteral("3"));
        QCOMPARE(child<QLineEdit>(page, "SurfaceMethod")->text(), QStringLiteral("milled"));
        // Showing it announced nothing more.
        QCOMPARE(changed.count(), 1);

        entry->setText(QStringLiteral("target 1A"));
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(child<QLabel>(page, "CompanionFindings")->toolTip(),
                 QStringLiteral("✖ “1A” is not a datum target's label (A1) at column 8"));
    }

    // Through the window: the Tolerance page's quick entry takes a companion
    // too and shows the Extras page; the Top line holds the symbol and the
    // rule check follows the standard chosen.
    void the_window_builds_the_top_line() {
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *entry = child<QLineEdit>(form, "QuickEntry");
        entry->setText(QStringLiteral("datum I"));
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(child<QTabWidget>(form, "SymbolTabControl")->currentIndex(), 5);
        QCOMPARE(child<QLineEdit>(form, "TopDisplayEdit")->text(),
                 compose_companion(DatumFeature{QStringLiteral("I"), false}));
        QCOMPARE(child<QLineEdit>(form, "DatumLetter")->text(), QStringLiteral("I"));
        QVERIFY(child<QLabel>(form, "CompanionFindings")->toolTip().contains(u"I, O and Q"));
        // What was copied, before the " — " that says what it means.
        QCOMPARE(
            child<StatusLine>(form, "StatusLine")->message().section(QStringLiteral(" — "), 0, 0),
            QStringLiteral("Copied: datum I"));

        auto *surface = child<QLineEdit>(form, "CompanionEntry");
        surface->setText(QStringLiteral("surface removal Ra 32 uin"));
        QTest::keyClick(surface, Qt::Key_Return);
        QVERIFY(child<QLabel>(form, "CompanionFindings")->toolTip().isEmpty());
        // The symbol reaches beyond the font's line box, which the line edit
        // centres and cuts at its height: it is shown smaller and whole; a
        // frame again at the line's own size.
        auto *top = child<QLineEdit>(form, "TopDisplayEdit");
        const auto shown_whole = [top] {
            const QFontMetricsF m(top->font());
            const QRectF ink = m.tightBoundingRect(top->text());
            const qreal beyond = std::max(-ink.top() - m.ascent(), ink.bottom() - m.descent());
            return m.ascent() + m.descent() + 2 * beyond <= top->contentsRect().height();
        };
        QVERIFY(top->font().pixelSize() < 20);
        QVERIFY(shown_whole());
        entry->setText(QStringLiteral("pos dia .005 M | A"));
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(top->font().pixelSize(), 20);
        QVERIFY(shown_whole());
        surface->setText(QStringLiteral("surface removal Ra 32 uin"));
        QTest::keyClick(surface, Qt::Key_Return);
        child<QComboBox>(form, "StandardCombo")->setCurrentIndex(1);
        QVERIFY(child<QLabel>(form, "CompanionFindings")->toolTip().contains(u"microinches"));

        // Copy as Unicode Text gives the words, for programs without the font.
        form.findChild<QAction *>(QStringLiteral("CopyUnicodeItem"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("surface removal Ra 32 µin"));
    }
};

QTEST_MAIN(TestCompanionPage)
#include "test_companion_page.moc"
