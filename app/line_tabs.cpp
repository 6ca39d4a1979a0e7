#include "line_tabs.h"

#include "bundled_font.h"
#include "design.h"
#include "edit_caret.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <algorithm>

using namespace design;

namespace {

constexpr int line_pixel_size = 20;

// A line edit shows the font's line box and cuts what reaches beyond it, as
// the datum target and the surface texture symbol do: such a line is shown
// smaller and whole (what is pasted keeps the paste size).
void fit_line(QLineEdit *e) {
    QFont font = symbol_font(line_pixel_size);
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(e->text());
    const qreal beyond =
        std::max({0.0, -ink.top() - metrics.ascent(), ink.bottom() - metrics.descent()});
    const qreal needed = metrics.ascent() + metrics.descent() + 2 * beyond;
    const qreal room = e->contentsRect().height() - 4;
    if (needed > room && room > 0)
        font.setPixelSize(std::max(8, int(line_pixel_size * room / needed)));
    if (font.pixelSize() != e->font().pixelSize())
        e->setFont(font);
}

} // namespace

LineTabs::LineTabs(QWidget *parent) : TabControl(24, parent) {
    auto *topPage = new QWidget;
    topPage->setObjectName(QStringLiteral("TopTabItem"));
    auto *bottomPage = new QWidget;
    bottomPage->setObjectName(QStringLiteral("BottomTabItem"));
    addPage(topPage, QStringLiteral("Top"), 40);
    addPage(bottomPage, QStringLiteral("Bottom"), 60);
    top_ = field(topPage, "TopDisplayEdit", 8, 5, 373, 35, "Top line");
    bottom_ = field(bottomPage, "BottomDisplayEdit", 7, 5, 374, 35, "Bottom line");
    for (Line line : {Line::Top, Line::Bottom}) {
        QLineEdit *e = edit(line);
        e->setFont(symbol_font(line_pixel_size));
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, line, e](const QString &text) {
            fit_line(e);
            emit textEdited(line, text);
        });
        // Qt tells of an edit before it tells of the change.
        connect(e, &QLineEdit::textEdited, this, [this, line](const QString &text) {
            emit textEdited(line, text);
            if (!keyHeld_)
                emit publishAsked();
        });
    }
    connect(this, &QTabWidget::currentChanged, this, [this] { emit lineChosen(currentLine()); });
}

void LineTabs::showComposite(bool compositeMode, bool bottomAvailable) {
    setPageShown(1, compositeMode && bottomAvailable);
}

void LineTabs::showText(Line line, const QString &text, LineChange why) {
    QLineEdit *e = edit(line);
    switch (why) {
    case LineChange::frame:
        e->setText(text);
        e->setFocus();
        e->setCursorPosition(int(text.size()));
        e->deselect();
        break;
    case LineChange::weld: {
        const EditCaret kept(e);
        e->setText(text);
        kept.restore(e);
        break;
    }
    case LineChange::restored:
    case LineChange::cleared:
        e->setText(text);
        break;
    case LineChange::cleaned:
        // Setting the same text again would drop the caret and selection.
        if (e->text() != text)
            e->setText(text);
        break;
    }
}

bool LineTabs::insertSymbol(char16_t code) {
    QLineEdit *e = edit(currentLine());
    const int caret = e->cursorPosition();
    QString text = e->text();
    if (text.size() + 1 > max_line_length) {
        // A full line takes nothing, as when typing into it.
        e->setFocus();
        emit e->inputRejected();
        return false;
    }
    text.insert(qMin(caret, int(text.size())), QChar(code));
    e->setText(text);
    e->setFocus();
    e->setCursorPosition(caret + 1);
    e->deselect();
    return true;
}

void LineTabs::focusCurrentLine() {
    edit(currentLine())->setFocus();
}

bool LineTabs::eventFilter(QObject *watched, QEvent *event) {
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::FocusOut)
        keyHeld_ = type == QEvent::KeyPress;
    if (type == QEvent::KeyRelease) {
        emit publishAsked();
    } else if (type == QEvent::MouseButtonRelease) {
        // After the edit box has handled the click itself: a click drops a
        // selection of the whole text.
        auto *e = static_cast<QLineEdit *>(watched);
        QMetaObject::invokeMethod(
            e,
            [e] {
                if (e->selectedText().size() == e->text().size())
                    e->deselect();
            },
            Qt::QueuedConnection);
    }
    return false;
}
