// Renders every page of the main window to PNG files for review:
// sorvik-screenshots OUT_DIR. Run under an X server (or the offscreen platform).
#include "bundled_font.h"
#include "list_selection.h"
#include "main_window.h"
#include "widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <cstdio>
#include <cstring>

namespace {

// Finds a descendant at any depth by object name and type, and yields null when none matches both.
template <class W = QWidget> W *control(const QWidget &window, const char *name) {
    return window.findChild<W *>(QString::fromLatin1(name));
}

// Emitting popupClosed after the selection runs whatever is connected to that signal, as when a
// user picks from the open list.
void pick(const QWidget &window, const char *list, const QString &text) {
    auto *c = control<PopupComboBox>(window, list);
    selectText(c, text);
    emit c->popupClosed();
}

// For review, not for the README: every page with its More panel shut and
// open, and every list of every page open, into `dir`.
int reviewShots(MainWindow &form, const QDir &dir) {
    // mkpath(".") creates the directory and any missing parents, and it succeeds if they already
    // exist.
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;
    // grab() renders the widget to a pixmap, and the format comes from the .png suffix; the path
    // is printed only on success, and the result lets callers stop at the first failed save.
    const auto save = [&dir](const QString &name, QWidget *w) {
        const QString file = dir.filePath(name + QStringLiteral(".png"));
        const bool saved = w->grab().save(file);
        if (saved)
            std::printf("%s\n", qPrintable(file));
        return saved;
    };
    auto *pages = control<QTabWidget>(form, "SymbolTabControl");
    // One entry per tab in order, naming that page's More control; only pages 0 and 3 have one.
    const char *mores[] = {"MoreToggle", nullptr, nullptr, "WeldMoreButton", nullptr, nullptr};
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        auto *more = mores[page] ? control<QAbstractButton>(form, mores[page]) : nullptr;
        // Each page is shot shut and then open; pages without a More control stop before the
        // second pass, so page 3 yields page3 and page3-more while page 1 yields only page1.
        for (bool open : {false, true}) {
            if (open && !more)
                break;
            if (more)
                more->setChecked(open);
            // The wait lets pending layout and paint events run before the grab.
            QTest::qWait(50);
            const QString name = QStringLiteral("page%1%2")
                                     .arg(page)
                                     .arg(open ? QStringLiteral("-more") : QString());
            if (!save(name, &form))
                return 1;
            // findChildren searches the whole page recursively; combos that are not visible, for
            // example those inside a shut More panel, are skipped, and each shown popup is saved
            // as the page name plus the combo name, such as page0-more-SymbolCombobox.
            for (QComboBox *c : pages->widget(page)->findChildren<QComboBox *>()) {
                if (!c->isVisible())
                    continue;
                c->showPopup();
                QTest::qWait(50);
                // The popup list lives in its own top-level window, so that window is grabbed
                // rather than the combo.
                const bool saved =
                    save(name + QStringLiteral("-") + c->objectName(), c->view()->window());
                // The popup is closed before the save result is checked, and the short wait lets
                // it go before the next combo opens.
                c->hidePopup();
                QTest::qWait(30);
                if (!saved)
                    return 1;
            }
        }
        // Leaves the panel shut before moving to the next page.
        if (more)
            more->setChecked(false);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    // QApplication comes before the argument check because it removes Qt's own options from argc
    // and argv.
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR [REVIEW_DIR]\n", argv[0]);
        return 2;
    }
    register_bundled_font(QCoreApplication::applicationDirPath());
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;

    MainWindow form;
    form.show();
    // Grabbing before the window is exposed would capture nothing, so the run fails if no display
    // exposes it.
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    // A frame on the Tolerance page: the worked example of the builder.
    pick(form, "SymbolCombobox", QString(QChar(0x00FB)));
    control<QCheckBox>(form, "DiaCheckbox")->setChecked(true);
    control<QLineEdit>(form, "ToleranceText")->setText(QStringLiteral(".005"));
    pick(form, "ConditionCombobox", QString(QChar(0x00DE)));
    pick(form, "Datum1Combobox", QStringLiteral("A"));
    pick(form, "Datum2Combobox", QStringLiteral("B"));
    pick(form, "DatumCond2ComboBox", QString(QChar(0x00DE)));
    QTest::qWait(50);

    const char *names[] = {"tolerance", "symbols", "symbols2", "weld", "settings"};
    // The loop index selects both the tab and the file name from names, so the list follows tab
    // order: tolerance.png is page 0 and weld.png is page 3.
    for (int page = 0; page < 5; ++page) {
        control<QTabWidget>(form, "SymbolTabControl")->setCurrentIndex(page);
        // Only the Weld page gets its fields filled, just before its shot.
        if (page == 3) {
            // A welding symbol on the Weld page.
            control<QLineEdit>(form, "BeforeBelow")->setText(QStringLiteral("1/4"));
            control<QLineEdit>(form, "AfterBelow")->setText(QStringLiteral("2-3"));
            pick(form, "WeldFrontCombo", QString(QChar(0x013F)));
            pick(form, "WeldEndCombo", QString(QChar(0x0102)));
            pick(form, "WeldTypeCombo", QString(QChar(0x0123)));
        }
        QTest::qWait(100);
        const QString file = out.filePath(QStringLiteral("%1.png").arg(QLatin1String(names[page])));
        if (!form.grab().save(file))
            return 1;
        std::printf("%s\n", qPrintable(file));
    }

    // The Companions page, one symbol of each kind typed into its quick entry.
    control<QTabWidget>(form, "SymbolTabControl")->setCurrentIndex(5);
    for (const auto &[name, callout] :
         {std::pair{"companions-datum", "datum A"},
          std::pair{"companions-target", "target A1 dia 6"},
          std::pair{"companions-basic", "basic 25.4"},
          std::pair{"companions-surface", "surface removal Ra 0.8 lay ⊥"}}) {
        auto *entry = control<QLineEdit>(form, "CompanionEntry");
        entry->setText(QString::fromUtf8(callout));
        // A real key click goes through the line edit's own handling, as typing Return would.
        QTest::keyClick(entry, Qt::Key_Return);
        QTest::qWait(100);
        const QString file = out.filePath(QStringLiteral("%1.png").arg(QLatin1String(name)));
        if (!form.grab().save(file))
            return 1;
        std::printf("%s\n", qPrintable(file));
    }

    // Open lists: each symbol's name beside it, the excluded datum letters
    // greyed; and the menu.
    const struct {
        const char *file, *list;
        int page;
    } lists[] = {{"list-characteristic", "SymbolCombobox", 0},
                 {"list-datum", "Datum1Combobox", 0},
                 {"list-weld-type", "WeldTypeCombo", 3}};
    // The same save-and-print pattern as in reviewShots, writing into the main output directory.
    const auto save = [&out](const char *name, QWidget *w) {
        const QString file = out.filePath(QStringLiteral("%1.png").arg(QLatin1String(name)));
        const bool saved = w->grab().save(file);
        if (saved)
            std::printf("%s\n", qPrintable(file));
        return saved;
    };
    for (const auto &l : lists) {
        control<QTabWidget>(form, "SymbolTabControl")->setCurrentIndex(l.page);
        auto *c = control<PopupComboBox>(form, l.list);
        c->showPopup();
        QTest::qWait(100);
        const bool saved = save(l.file, c->view()->window());
        c->hidePopup();
        QTest::qWait(50);
        if (!saved)
            return 1;
    }
    auto *menu = form.findChild<QMenu *>(QStringLiteral("MenuItem1"));
    // The menu pops up at the window's top-left corner mapped to screen coordinates and is grabbed
    // as its own widget.
    menu->popup(form.mapToGlobal(QPoint(0, 0)));
    QTest::qWait(100);
    if (!save("menu", menu))
        return 1;
    menu->hide();

    // Composite mode: a second frame on the Bottom line, a composite symbol, and
    // the picture that goes to the clipboard.
    control<QTabWidget>(form, "SymbolTabControl")->setCurrentIndex(4);
    selectText(control<PopupComboBox>(form, "FontSizeCombo"), QStringLiteral("20"));
    control<QCheckBox>(form, "ImageOnly")->setChecked(true);
    control<QTabWidget>(form, "SymbolTabControl")->setCurrentIndex(0);
    control<QTabWidget>(form, "EditTabControl")->setCurrentIndex(0);
    pick(form, "SymbolCombobox", QString(QChar(0x00FB)));
    control<QTabWidget>(form, "EditTabControl")->setCurrentIndex(1);
    control<QLineEdit>(form, "ToleranceText")->setText(QStringLiteral(".001"));
    pick(form, "Datum1Combobox", QStringLiteral("A"));
    pick(form, "Composite", QString(QChar(0x2500)));
    QTest::qWait(100);
    // Both elements must be QImage for the initializer list to deduce one pair type, which is why
    // the grab is converted with toImage().
    for (const auto &[name, image] : {std::pair{"composite", form.grab().toImage()},
                                      std::pair{"composite-picture", form.picture()}}) {
        const QString file = out.filePath(QStringLiteral("%1.png").arg(QLatin1String(name)));
        if (!image.save(file))
            return 1;
        std::printf("%s\n", qPrintable(file));
    }

    // Frames the builder's lists cannot hold, entered in the quick entry: a
    // projected zone with its height, and runout to a common datum axis.
    control<QTabWidget>(form, "SymbolTabControl")->setCurrentIndex(4);
    // ImageOnly is cleared again on the settings tab before the quick-entry shots.
    control<QCheckBox>(form, "ImageOnly")->setChecked(false);
    control<QTabWidget>(form, "SymbolTabControl")->setCurrentIndex(0);
    for (const auto &[name, callout] : {std::pair{"tolerance-projected-zone", "|⌖|⌀0.3ⓂⓅ12|A|B|C|"},
                                        std::pair{"tolerance-common-datum", "cr 0.1 | A-B"}}) {
        auto *entry = control<QLineEdit>(form, "QuickEntry");
        // Focus is given before the text and Return key go to the entry.
        entry->setFocus();
        entry->setText(QString::fromUtf8(callout));
        QTest::keyClick(entry, Qt::Key_Return);
        QTest::qWait(100);
        const QString file = out.filePath(QStringLiteral("%1.png").arg(QLatin1String(name)));
        if (!form.grab().save(file))
            return 1;
        std::printf("%s\n", qPrintable(file));
    }
    // The Edit menu, and History and Favourites with a named favourite: the
    // callouts published above, and a welding symbol entered as text.
    auto *edit = form.findChild<QMenu *>(QStringLiteral("EditMenu"));
    edit->popup(form.mapToGlobal(QPoint(0, 0)));
    QTest::qWait(100);
    if (!save("menu-edit", edit))
        return 1;
    edit->hide();
    auto *entry = control<QLineEdit>(form, "QuickEntry");
    // Here returnPressed is emitted directly instead of sending a key click, so the entry's Return
    // handling is skipped and only connected slots run.
    entry->setText(QStringLiteral("weld arrow (down-left) | fillet, arrow side | tail | before "
                                  "below 1/4 | after below 2-5"));
    emit entry->returnPressed();
    // The history dialog is found by name only after the action has been triggered.
    form.findChild<QAction *>(QStringLiteral("HistoryItem"))->trigger();
    QTest::qWait(100);
    auto *popup = form.findChild<QDialog *>(QStringLiteral("HistoryPopup"));
    auto *list = popup->findChild<QListWidget *>(QStringLiteral("HistoryList"));
    // Row 1 is selected so the typed name applies to it; editingFinished commits the name, and row
    // 0 is then selected again for the shot.
    list->setCurrentRow(1);
    auto *name = popup->findChild<QLineEdit *>(QStringLiteral("FavouriteName"));
    name->setText(QStringLiteral("Hole pattern"));
    emit name->editingFinished();
    list->setCurrentRow(0);
    QTest::qWait(100);
    if (!save("history", popup))
        return 1;
    popup->hide();
    // The Weld page's quick entry: a different weld on each side, and ISO's
    // System A with the dashed identification line.
    control<QCheckBox>(form, "ImageOnly")->setChecked(false);
    control<QTabWidget>(form, "SymbolTabControl")->setCurrentIndex(3);
    const struct {
        const char *file, *callout;
    } welds[] = {{"weld-two-sided",
                  "weld Broken arrow (up-left) | | Tail | arrow side: bevel 6 (5) "
                  "45° flush G | other side: fillet 6 | tail GMAW"},
                 {"weld-system-a", "weld Arrow (down-left) | | Tail | arrow side: fillet a5 | "
                                   "other side: V s6 60° | dashed below | tail 135"}};
    auto *weldEntry = control<QLineEdit>(form, "WeldQuickEntry");
    for (const auto &w : welds) {
        // System A is ISO's: the rule check follows the standard chosen.
        if (std::strcmp(w.file, "weld-system-a") == 0)
            control<QComboBox>(form, "StandardCombo")->setCurrentIndex(1);
        weldEntry->setFocus();
        weldEntry->setText(QString::fromUtf8(w.callout));
        QTest::keyClick(weldEntry, Qt::Key_Return);
        QTest::qWait(100);
        if (!save(w.file, &form))
            return 1;
    }
    // The optional second directory runs reviewShots last, on the window as the steps above left
    // it, and its result becomes the exit code.
    return argc == 3 ? reviewShots(form, QDir(QString::fromLocal8Bit(argv[2]))) : 0;
}
