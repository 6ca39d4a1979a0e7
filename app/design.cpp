#include "design.h"

#include "bundled_font.h"
#include "codemap.h"

#include <QApplication>
#include <QKeyEvent>

namespace design {

QFont pixelFont(int px) {
    QFont f;
    f.setPixelSize(px);
    return f;
}

QGroupBox *group(QWidget *parent, const char *name, const char *caption, int x, int y, int w,
                 int h) {
    auto *g = place(new QGroupBox(QString::fromLatin1(caption), parent), name, x, y, w, h);
    g->setAccessibleName(g->title());
    return g;
}

PopupComboBox *list(QWidget *parent, const char *name, int x, int y, int w, int h,
                    const char *accessible) {
    auto *c = place(new PopupComboBox(parent), name, x, y, w, h);
    c->setAccessibleName(QString::fromLatin1(accessible));
    c->setMaxVisibleItems(16);
    return c;
}

namespace {

// Alt with a letter is a control's key (a mnemonic) or nothing: a key that no
// control takes is not typed into the field as its letter.
class AltKeysFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers held = key->modifiers();
        if (!held.testFlag(Qt::AltModifier) || held.testFlag(Qt::ControlModifier) ||
            key->text().isEmpty() || !key->text().front().isPrint())
            return false;
        QApplication::beep();
        return true;
    }
};

} // namespace

void ignoreAltKeys(QWidget *w) {
    static auto *filter = new AltKeysFilter(qApp);
    w->installEventFilter(filter);
}

QLineEdit *field(QWidget *parent, const char *name, int x, int y, int w, int h,
                 const char *accessible) {
    auto *e = place(new QLineEdit(parent), name, x, y, w, h);
    ignoreAltKeys(e);
    e->setAccessibleName(QString::fromLatin1(accessible));
    limitLineLength(e);
    QObject::connect(e, &QLineEdit::inputRejected, e, &QApplication::beep);
    return e;
}

QLabel *label(QWidget *parent, const char *name, const char *text, int x, int y, int w, int h) {
    auto *l = place(new QLabel(QString::fromUtf8(text), parent), name, x, y, w, h);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

void fillSymbols(QComboBox *c, const QStringList &items) {
    c->addItems(items);
    for (int i = 0; i < items.size(); ++i) {
        QString tip;
        for (QChar ch : items[i])
            tip +=
                (tip.isEmpty() ? QString() : QStringLiteral(", ")) + codemap::meaning(ch.unicode());
        if (i == 0)
            tip = QStringLiteral("nothing chosen");
        c->setItemData(i, tip, Qt::ToolTipRole);
        c->setItemData(i, tip, Qt::AccessibleTextRole);
    }
}

void useSymbolFont(std::initializer_list<QComboBox *> lists) {
    const QFont symbols = symbol_font(14);
    for (QComboBox *c : lists) {
        c->setFont(symbols);
        for (int i = 0; i < c->count(); ++i)
            c->setItemData(i, symbols, Qt::FontRole);
    }
}

} // namespace design
