// Driving the main window's controls the way user events do. Controls are
// found by their objectNames, the names of the window's design.
#pragma once

#include "main_window.h"
#include "widgets.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

// The window's controls by their names.
struct WindowControls {
    WindowControls() = default;
    explicit WindowControls(const QWidget *w) {
        const auto find = [w](auto *&control, const char *name) {
            control = w->findChild<std::remove_reference_t<decltype(*control)> *>(
                QString::fromLatin1(name));
            QVERIFY2(control, name);
        };
#define SORVIK_FIND(name) find(name, #name)
        SORVIK_FIND(SymbolTabControl);
        SORVIK_FIND(EditTabControl);
        SORVIK_FIND(TabItem2);
        SORVIK_FIND(TabItem3);
        SORVIK_FIND(TopDisplayEdit);
        SORVIK_FIND(BottomDisplayEdit);
        SORVIK_FIND(ClearButton);
        SORVIK_FIND(ClipboardButton);
        SORVIK_FIND(CloseButton);
        SORVIK_FIND(SymbolCombobox);
        SORVIK_FIND(DiaCheckbox);
        SORVIK_FIND(ToleranceText);
        SORVIK_FIND(ToleranceCombobox);
        SORVIK_FIND(ConditionCombobox);
        SORVIK_FIND(Datum1Combobox);
        SORVIK_FIND(DatumCond1ComboBox);
        SORVIK_FIND(Datum2Combobox);
        SORVIK_FIND(DatumCond2ComboBox);
        SORVIK_FIND(Datum3Combobox);
        SORVIK_FIND(DatumCond3ComboBox);
        SORVIK_FIND(CompositeGroup);
        SORVIK_FIND(Composite);
        SORVIK_FIND(QuickEntry);
        SORVIK_FIND(FrameFindings);
        SORVIK_FIND(WeldFrontCombo);
        SORVIK_FIND(WeldTypeCombo);
        SORVIK_FIND(WeldEndCombo);
        SORVIK_FIND(BeforeAbove);
        SORVIK_FIND(BeforeBelow);
        SORVIK_FIND(AfterAbove);
        SORVIK_FIND(AfterBelow);
        SORVIK_FIND(WeldFindings);
        SORVIK_FIND(FontSizeCombo);
        SORVIK_FIND(ImageOnly);
        SORVIK_FIND(StandardCombo);
        SORVIK_FIND(Label3);
        SORVIK_FIND(FontFileNameLabel);
        SORVIK_FIND(FontVersionLabel);
        SORVIK_FIND(FontEmbedLabel);
        SORVIK_FIND(MenuItem1);
        SORVIK_FIND(SavePictureItem);
        SORVIK_FIND(CopyUnicodeItem);
        SORVIK_FIND(MenuItem2);
        SORVIK_FIND(MenuItem4);
        SORVIK_FIND(MenuItem5);
#undef SORVIK_FIND
    }

    QTabWidget *SymbolTabControl, *EditTabControl;
    QWidget *TabItem2, *TabItem3;
    QLineEdit *TopDisplayEdit, *BottomDisplayEdit;
    QPushButton *ClearButton, *ClipboardButton, *CloseButton;
    PopupComboBox *SymbolCombobox;
    QCheckBox *DiaCheckbox;
    QLineEdit *ToleranceText;
    PopupComboBox *ToleranceCombobox, *ConditionCombobox, *Datum1Combobox, *DatumCond1ComboBox,
        *Datum2Combobox, *DatumCond2ComboBox, *Datum3Combobox, *DatumCond3ComboBox;
    QGroupBox *CompositeGroup;
    PopupComboBox *Composite, *WeldFrontCombo, *WeldTypeCombo, *WeldEndCombo;
    QLineEdit *QuickEntry;
    FindingLabel *FrameFindings, *WeldFindings;
    QLineEdit *BeforeAbove, *BeforeBelow, *AfterAbove, *AfterBelow;
    PopupComboBox *FontSizeCombo, *StandardCombo;
    QCheckBox *ImageOnly;
    QLabel *Label3, *FontFileNameLabel, *FontVersionLabel, *FontEmbedLabel;
    QMenu *MenuItem1;
    QAction *SavePictureItem, *CopyUnicodeItem, *MenuItem2, *MenuItem4, *MenuItem5;

    QLineEdit *line(Line l) const {
        return l == Line::Bottom ? BottomDisplayEdit : TopDisplayEdit;
    }
};

// Answers the window's questions as a test tells it and keeps its messages.
class RecordingDialogs : public Dialogs {
public:
    QStringList messages;
    QString chosen;
    int asked = 0;
    // Messages go to the real modal box instead.
    bool real_boxes = false;

    QString pictureFile(QWidget *) override {
        ++asked;
        return chosen;
    }
    void message(QWidget *window, const QString &text) override {
        if (real_boxes)
            Dialogs::message(window, text);
        else
            messages << text;
    }
};

// The picture the clipboard offers, as other programs read it: its PNG bytes,
// as the renderer's format at `ratio` device pixels per logical unit. A null
// image when the clipboard offers no PNG.
inline QImage clipboard_picture(qreal ratio = 1) {
    QImage png =
        QImage::fromData(
            QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")), "PNG")
            .convertToFormat(picture_format);
    png.setDevicePixelRatio(ratio);
    return png;
}

inline bool clipboard_has_picture() {
    return QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png"));
}

namespace drive {

// Opens the list's pop-up, moves to item `index` and takes it with Return,
// then lets the close announcement arrive.
inline void choose(QComboBox *c, int index) {
    c->showPopup();
    QAbstractItemView *v = c->view();
    QTRY_VERIFY(v->isVisible());
    v->setCurrentIndex(c->model()->index(index, 0));
    QTest::keyClick(v, Qt::Key_Return);
    QTRY_VERIFY(!v->isVisible());
    QCoreApplication::processEvents();
}

// Chooses the item whose tool tip names `meaning` ("flatness", "Tail").
inline void choose_meaning(QComboBox *c, const QString &meaning) {
    const int i = c->findData(meaning, Qt::ToolTipRole);
    QVERIFY2(i >= 0, qPrintable(meaning));
    choose(c, i);
}

inline void choose_text(QComboBox *c, const QString &text) {
    const int i = c->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    choose(c, i);
}

// Opens the pop-up and closes it with Escape: nothing chosen.
inline void dismiss(QComboBox *c) {
    c->showPopup();
    QTRY_VERIFY(c->view()->isVisible());
    QTest::keyClick(c->view(), Qt::Key_Escape);
    QTRY_VERIFY(!c->view()->isVisible());
    QCoreApplication::processEvents();
}

inline void click(QAbstractButton *b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void click_tab(QTabWidget *tabs, int index) {
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

inline void type(QWidget *w, const QString &text) {
    w->setFocus();
    QTest::keyClicks(w, text);
}

// A frame in the Top line, paste size 36, composite mode with its first
// symbol: a picture on the clipboard.
inline void build_composite_frame(const WindowControls &ui) {
    choose(ui.SymbolCombobox, 1);
    type(ui.ToleranceText, QStringLiteral("0.5"));
    ui.SymbolTabControl->setCurrentIndex(4);
    choose_text(ui.FontSizeCombo, QStringLiteral("36"));
    click(ui.ImageOnly);
    choose(ui.Composite, 1);
}

} // namespace drive
