// Building controls at the positions and sizes of the window's design
// (logical pixels, relative to the parent control). Each control's
// objectName is its name in the design.
#pragma once

#include "widgets.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace design {

QFont pixelFont(int px);

template <class W> W *place(W *w, const char *name, int x, int y, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(x, y, width, height);
    return w;
}

QGroupBox *group(QWidget *parent, const char *name, const char *caption, int x, int y, int w,
                 int h);
PopupComboBox *list(QWidget *parent, const char *name, int x, int y, int w, int h,
                    const char *accessible);
// Alt with a letter that no control takes beeps in `w` rather than typing
// the letter.
void ignoreAltKeys(QWidget *w);
// An edit field with the line length limit; a refused edit beeps; Alt keys
// as ignoreAltKeys.
QLineEdit *field(QWidget *parent, const char *name, int x, int y, int w, int h,
                 const char *accessible);
QLabel *label(QWidget *parent, const char *name, const char *text, int x, int y, int w, int h);

// Fills a list whose items are symbols, each with its meaning as tooltip.
void fillSymbols(QComboBox *c, const QStringList &items);
// Every item of the lists drawn in the symbol font at 14 pixels.
void useSymbolFont(std::initializer_list<QComboBox *> lists);

} // namespace design
