// Small controls the main window needs beyond what Qt offers as it is.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <vector>

// A drop-down list that announces every close of its pop-up, also when the
// choice did not change. The announcement comes once the close has been handled,
// so its receivers see the item the user just picked. A choice made without the
// pop-up (mouse wheel, arrow keys) is announced the same way, so a line built
// from the lists never disagrees with what they show.
class PopupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit PopupComboBox(QWidget *parent = nullptr);
    void hidePopup() override;

signals:
    void popupClosed();

private:
    bool closing_ = false;
};

// A tab control whose tabs have fixed widths and one fixed height.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    TabControl(int tab_height, QWidget *parent);
    // Adds a page whose tab is `tab_width` wide.
    void addPage(QWidget *page, const QString &caption, int tab_width);
    // Shows or hides a page's tab. A hidden tab is also disabled, since QTabBar's
    // wheel and arrow-key navigation would otherwise still select it.
    void setPageShown(int index, bool shown);
};

// A check box whose caption wraps within the control's width.
class WrapCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent *) override;
    bool hitButton(const QPoint &pos) const override;
};
