// Driving the main window's controls the way user events do.
#pragma once

#include "mainform.h"
#include "widgets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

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

} // namespace drive
