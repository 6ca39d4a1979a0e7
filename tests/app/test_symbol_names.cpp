// The open lists of the window's symbol lists: each item's name beside its
// glyph, drawn where the drafter sees it; the datum letters the standards
// exclude marked, every item kept at its index.
#include "characteristics.h"
#include "codemap.h"
#include "symbol_names.h"
#include "window_driver.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace drive;

class TestSymbolNames : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    MainWindow *form = nullptr;
    WindowControls ui;

    // Pixels darker than mid-grey in `area` of the open list.
    static int ink(const QImage &list, const QRect &area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += qGray(list.pixel(x, y)) < 128;
        return n;
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
    }

    void init() {
        form = new MainWindow;
        ui = WindowControls(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    void cleanup() {
        delete form;
        form = nullptr;
    }

    // Every symbol list's open list is wide enough for its longest name, and
    // draws the name right of the glyphs; the closed box shows the glyphs only.
    void names_beside_glyphs_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::newRow("characteristic") << "SymbolCombobox" << 0 << 1 << "position";
        QTest::newRow("preset") << "ToleranceCombobox" << 0 << 1 << ".001";
        QTest::newRow("condition")
            << "ConditionCombobox" << 0 << 2 << "circled M (maximum material condition)";
        QTest::newRow("datum modifier")
            << "DatumCond3ComboBox" << 0 << 2 << "circled M (maximum material condition)";
        QTest::newRow("composite") << "Composite" << 0 << 1
                                   << codemap::meaning(codemap::composite_items()[1][0].unicode());
        QTest::newRow("weld type") << "WeldTypeCombo" << 3 << 51
                                   << codemap::meaning(codemap::weld_type_items()[51][0].unicode());
        QTest::newRow("left end") << "WeldFrontCombo" << 3 << 1
                                  << codemap::meaning(codemap::weld_front_items()[1][0].unicode());
        QTest::newRow("right end") << "WeldEndCombo" << 3 << 2
                                   << codemap::meaning(codemap::weld_end_items()[2][0].unicode());
    }
    void names_beside_glyphs() {
        QFETCH(QString, list);
        QFETCH(int, page);
        QFETCH(int, row);
        QFETCH(QString, name);
        auto *c = form->findChild<PopupComboBox *>(list);
        QVERIFY(c);
        ui.SymbolTabControl->setCurrentIndex(page);
        const QString closed = c->currentText();
        c->showPopup();
        QAbstractItemView *view = c->view();
        QTRY_VERIFY(view->isVisible());
        const QModelIndex index = c->model()->index(row, 0);
        view->scrollTo(index);
        QCOMPARE(SymbolNameDelegate::name(index), name);
        QVERIFY(qobject_cast<SymbolNameDelegate *>(view->itemDelegate()));

        // The longest name fits whole in its row.
        int widest = 0, longest = 0;
        for (int i = 0; i < c->count(); ++i) {
            const int w = view->itemDelegate()
                              ->sizeHint(QStyleOptionViewItem(), c->model()->index(i, 0))
                              .width();
            if (w > widest)
                widest = w, longest = i;
        }
        view->scrollTo(c->model()->index(longest, 0));
        const int rowWidth = view->visualRect(c->model()->index(longest, 0)).width();
        QVERIFY2(rowWidth >= widest,
                 qPrintable(QStringLiteral("%1 < %2").arg(rowWidth).arg(widest)));
        QVERIFY(view->width() > c->width());
        view->scrollTo(index);

        // Ink where the name is drawn, right of the glyph column.
        QCoreApplication::processEvents();
        const QImage shot = view->viewport()->grab().toImage();
        const QRect item = view->visualRect(index);
        const int glyphEnd = c->fontMetrics().horizontalAdvance(c->itemText(row)) + 12;
        QVERIFY(ink(shot, QRect(glyphEnd, item.top(), item.width() - glyphEnd, item.height())) >
                20);
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(c->currentText(), closed);
    }

    // I, O and Q keep their places in the datum lists, greyed and noted as
    // excluded; a stored selection of one keeps its letter.
    void datum_letters_the_standards_exclude() {
        for (PopupComboBox *c : {ui.Datum1Combobox, ui.Datum2Combobox, ui.Datum3Combobox}) {
            QStringList items;
            for (int i = 0; i < c->count(); ++i) {
                items << c->itemText(i);
                const bool excluded =
                    QStringLiteral("IOQ").contains(c->itemText(i)) && !c->itemText(i).isEmpty();
                QCOMPARE(c->itemData(i, Qt::ForegroundRole).isValid(), excluded);
                QCOMPARE(c->itemData(i, Qt::ToolTipRole).toString(),
                         excluded ? QStringLiteral("excluded by the standards") : QString());
            }
            QCOMPARE(items, codemap::datum_items());
        }
        // Greyed in the open list: its glyph lighter than a usable letter's.
        PopupComboBox *c = ui.Datum1Combobox;
        c->showPopup();
        QTRY_VERIFY(c->view()->isVisible());
        QCoreApplication::processEvents();
        const QImage shot = c->view()->viewport()->grab().toImage();
        const auto darkest = [&](int row) {
            const QRect r = c->view()->visualRect(c->model()->index(row, 0));
            int least = 255;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x < r.left() + 20; ++x)
                    least = std::min(least, qGray(shot.pixel(x, y)));
            return least;
        };
        const int i = c->findText(QStringLiteral("I")), h = c->findText(QStringLiteral("H"));
        QVERIFY2(darkest(i) > darkest(h) + 40,
                 qPrintable(QStringLiteral("%1 %2").arg(darkest(i)).arg(darkest(h))));
        QTest::keyClick(c->view(), Qt::Key_Escape);
        QTRY_VERIFY(!c->view()->isVisible());

        // Still chosen and built as any letter.
        choose_meaning(ui.SymbolCombobox, QStringLiteral("position"));
        choose_text(ui.Datum1Combobox, QStringLiteral("I"));
        QCOMPARE(form->document().frame().datums[0].letter, u'I');
    }

    // The characteristic and composite lists open in the standards' groups,
    // each captioned; the items and their indexes stay, and a pick by the
    // keys takes the item shown.
    void characteristics_grouped_data() {
        QTest::addColumn<QString>("list");
        QTest::newRow("characteristic") << "SymbolCombobox";
        QTest::newRow("composite") << "Composite";
    }
    void characteristics_grouped() {
        QFETCH(QString, list);
        auto *c = form->findChild<PopupComboBox *>(list);
        const QStringList stored =
            list == "Composite" ? codemap::composite_items() : codemap::symbol_items();
        const auto name = [&](int row) {
            const QString text = c->itemText(row);
            const codemap::Characteristic *ch =
                text.isEmpty() ? nullptr : codemap::characteristic(text.front().unicode());
            return ch ? QString::fromLatin1(ch->name) : text;
        };
        c->showPopup();
        QAbstractItemView *view = c->view();
        QTRY_VERIFY(view->isVisible());
        QStringList items;
        std::vector<std::pair<int, int>> shown; // top, row
        for (int i = 0; i < c->count(); ++i) {
            items << c->itemText(i);
            shown.emplace_back(view->visualRect(c->model()->index(i, 0)).top(), i);
        }
        QCOMPARE(items, stored);
        std::sort(shown.begin(), shown.end());
        QStringList order;
        for (const auto &[top, row] : shown)
            order << name(row);
        QCOMPARE(order, (QStringList{"", "straightness", "flatness", "circularity", "cylindricity",
                                     "angularity", "perpendicularity", "parallelism", "position",
                                     "concentricity", "symmetry", "profile of a line",
                                     "profile of a surface", "circular runout", "total runout"}));

        // Each group's caption at the right of its first row, not of the next.
        QCoreApplication::processEvents();
        const QImage shot = view->viewport()->grab().toImage();
        const auto right_ink = [&](int nth) {
            const QRect r = view->visualRect(c->model()->index(shown[std::size_t(nth)].second, 0));
            return ink(shot, QRect(r.right() - 40, r.top() + 2, 36, r.height() - 4));
        };
        QVERIFY2(right_ink(5) > 10 && right_ink(6) == 0,
                 qPrintable(QStringLiteral("%1 %2").arg(right_ink(5)).arg(right_ink(6))));

        // Down from the empty item goes to the first shown, straightness.
        view->setCurrentIndex(c->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(name(c->currentIndex()), QStringLiteral("straightness"));
        QCOMPARE(c->currentIndex(), int(stored.indexOf(c->currentText())));
    }

    // Every list's pop-up answers the keys of a plain list: Home and End go
    // to the first and last item shown, Page Down and Page Up a page on and
    // back, a letter to the item it starts.
    void popup_keys_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("page");
        for (const char *list : {"SymbolCombobox", "Composite", "ToleranceCombobox",
                                 "ConditionCombobox", "Datum1Combobox", "DatumCond1ComboBox"})
            QTest::newRow(list) << list << 0;
        for (const char *list : {"WeldFrontCombo", "WeldTypeCombo", "WeldEndCombo"})
            QTest::newRow(list) << list << 3;
        QTest::newRow("FontSizeCombo") << "FontSizeCombo" << 4;
        QTest::newRow("StandardCombo") << "StandardCombo" << 4;
    }
    void popup_keys() {
        QFETCH(QString, list);
        QFETCH(int, page);
        auto *c = form->findChild<QComboBox *>(list);
        QVERIFY(c);
        ui.SymbolTabControl->setCurrentIndex(page);
        c->showPopup();
        QAbstractItemView *view = c->view();
        QTRY_VERIFY(view->isVisible());
        // The rows in the order shown, which grouped lists change.
        std::vector<std::pair<int, int>> shown; // top, row
        for (int i = 0; i < c->count(); ++i)
            shown.emplace_back(view->visualRect(c->model()->index(i, 0)).top(), i);
        std::sort(shown.begin(), shown.end());
        const auto place = [&] {
            const int row = view->currentIndex().row();
            return int(std::find_if(shown.begin(), shown.end(),
                                    [row](const auto &s) { return s.second == row; }) -
                       shown.begin());
        };
        const int last = c->count() - 1;
        view->setCurrentIndex(c->model()->index(shown[1].second, 0));
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(place(), last);
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(place(), 0);
        QTest::keyClick(view, Qt::Key_PageDown);
        const int pageOn = place();
        QVERIFY2(pageOn > 1 || (last == 1 && pageOn == 1), qPrintable(QString::number(pageOn)));
        QTest::keyClick(view, Qt::Key_PageUp);
        QCOMPARE(place(), 0);
        QTest::keyClick(view, Qt::Key_End);
        QTest::keyClick(view, Qt::Key_PageUp);
        QVERIFY(place() < last);
        // Type-ahead: the first letter of an item's text goes to that item.
        const int target = shown[std::size_t(last)].second;
        const QString text = c->itemText(target);
        view->setCurrentIndex(c->model()->index(shown[0].second, 0));
        QKeyEvent letter(QEvent::KeyPress, 0, Qt::NoModifier, text.left(1));
        QCoreApplication::sendEvent(view, &letter);
        // As a plain list's, without regard to case.
        QCOMPARE(c->itemText(view->currentIndex().row()).left(1).toLower(), text.left(1).toLower());
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!view->isVisible());
    }
};

QTEST_MAIN(TestSymbolNames)
#include "test_symbol_names.moc"
