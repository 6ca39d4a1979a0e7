// The pages on their own, without a window or a document: each announces
// what the user does as one plain value, and shows a value without
// announcing it.
#include "codemap.h"
#include "settings_page.h"
#include "symbol_palette.h"
#include "symbol_string.h"
#include "tolerance_page.h"
#include "weld_page.h"
#include "window_driver.h"

#include <QSignalSpy>

using namespace drive;

Q_DECLARE_METATYPE(FrameSelection)
Q_DECLARE_METATYPE(WeldSelection)

class TestPages : public QObject {
    Q_OBJECT

    template <class T> static T *child(const QWidget &page, const char *name) {
        return page.findChild<T *>(QString::fromLatin1(name));
    }

private slots:
    void tolerance_page_announces_one_selection() {
        TolerancePage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy changed(&page, &TolerancePage::selectionChanged);
        choose_text(child<PopupComboBox>(page, "SymbolCombobox"), u({0x00FB}));
        type(child<QLineEdit>(page, "ToleranceText"), QStringLiteral(".5"));
        choose_text(child<PopupComboBox>(page, "Datum2Combobox"), QStringLiteral("B"));
        QCOMPARE(changed.size(), 4);
        FrameSelection expected;
        expected.symbol = 0x00FB;
        expected.tolerance = QStringLiteral(".5");
        expected.datums[1].letter = u'B';
        QCOMPARE(changed.last().at(0).value<FrameSelection>(), expected);
        QCOMPARE(page.selection(), expected);

        // Shown again, as a line switch does: nothing is announced.
        changed.clear();
        FrameSelection other;
        other.dia = true;
        other.condition = 0x00DE;
        other.datums[0] = {u'A', 0x00DE};
        page.showSelection(other, 0x2502);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(page.selection(), other);
        QCOMPARE(child<PopupComboBox>(page, "Composite")->currentText(), u({0x2502}));
    }

    void weld_page_announces_capitals() {
        WeldPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy changed(&page, &WeldPage::selectionChanged);
        type(child<QLineEdit>(page, "AfterAbove"), QStringLiteral("x1"));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().at(0).value<WeldSelection>().after_above, QStringLiteral("X1"));

        // Shown, as a weld callout entered as text does: nothing is announced.
        changed.clear();
        WeldSelection shown;
        shown.type = 0x0123;
        shown.end = 0x0102;
        shown.before_below = QStringLiteral("1/4");
        page.showSelection(shown);
        QCOMPARE(changed.size(), 0);
        const WeldSelection now = page.selection();
        QCOMPARE(now.front, char16_t(0));
        QCOMPARE(now.type, shown.type);
        QCOMPARE(now.end, shown.end);
        QCOMPARE(now.before_below, shown.before_below);
        QCOMPARE(now.after_above, QString());
    }

    // Enter in the quick entry announces its text, nothing else.
    void tolerance_page_announces_a_callout() {
        TolerancePage page;
        QSignalSpy entered(&page, &TolerancePage::calloutEntered);
        QSignalSpy changed(&page, &TolerancePage::selectionChanged);
        type(child<QLineEdit>(page, "QuickEntry"), QStringLiteral("flat .01"));
        QCOMPARE(entered.size(), 0);
        QTest::keyClick(child<QLineEdit>(page, "QuickEntry"), Qt::Key_Return);
        QCOMPARE(entered.size(), 1);
        QCOMPARE(entered.at(0).at(0).toString(), QStringLiteral("flat .01"));
        QCOMPARE(changed.size(), 0);
    }

    void palette_announces_its_symbols() {
        SymbolPalette page(1);
        page.buildButtons();
        page.buildButtons();
        QCOMPARE(page.findChildren<QToolButton *>().size(), 56);
        QSignalSpy chosen(&page, &SymbolPalette::symbolChosen);
        click(child<QToolButton>(page, "SpeedButton73"));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).value<char16_t>(), codemap::palette_symbols2()[0][0]);
    }

    void settings_page_announces_and_shows() {
        SettingsPage page;
        QSignalSpy sizes(&page, &SettingsPage::pasteSizeChosen);
        QSignalSpy modes(&page, &SettingsPage::compositeModeToggled);
        page.showPasteSize(24);
        page.showCompositeMode(true);
        QCOMPARE(sizes.size() + modes.size(), 0);
        QCOMPARE(child<PopupComboBox>(page, "FontSizeCombo")->currentText(), QStringLiteral("24"));
        child<QCheckBox>(page, "ImageOnly")->click();
        QCOMPARE(modes.size(), 1);
        QCOMPARE(modes.at(0).at(0).toBool(), false);

        QSignalSpy standards(&page, &SettingsPage::standardChosen);
        auto *standard = child<PopupComboBox>(page, "StandardCombo");
        page.showStandard(check::Standard::Iso1101);
        QCOMPARE(standards.size(), 0);
        QCOMPARE(standard->currentText(), QStringLiteral("ISO (1101, 2553)"));
        QCOMPARE(standard->count(), 2);
        standard->setCurrentIndex(0);
        QCOMPARE(standards.size(), 1);
        QCOMPARE(standards.at(0).at(0).value<check::Standard>(), check::Standard::AsmeY14_5_2018);
    }
};

QTEST_MAIN(TestPages)
#include "test_pages.moc"
