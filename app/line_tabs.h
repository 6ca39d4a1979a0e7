// The Top and Bottom lines on their tabs (EditTabControl): what the user
// types, and where the document's lines are shown.
#pragma once

#include "document.h"
#include "widgets.h"

class QLineEdit;

class LineTabs : public TabControl {
    Q_OBJECT
public:
    explicit LineTabs(QWidget *parent = nullptr);

    QLineEdit *edit(Line line) const { return line == Line::Bottom ? bottom_ : top_; }
    Line currentLine() const { return currentIndex() == 1 ? Line::Bottom : Line::Top; }
    void showCurrentLine(Line line) { setCurrentIndex(line == Line::Bottom ? 1 : 0); }
    // Composite mode shows the Bottom tab (unless the Weld page is shown);
    // the Top tab keeps its caption in either mode.
    void showComposite(bool compositeMode, bool bottomAvailable);

    // Shows a line the document rewrote, its caret placed by why.
    void showText(Line line, const QString &text, LineChange why);
    // Inserts a symbol at the caret of the current line, which takes the
    // focus; a full line takes nothing and beeps. Whether it was inserted.
    bool insertSymbol(char16_t code);
    void focusCurrentLine();

signals:
    void textEdited(Line line, const QString &text);
    // A key released in a line, or a line edited without keys (a paste by the
    // mouse or the context menu, a drop).
    void publishAsked();
    void lineChosen(Line line);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *top_, *bottom_;
    bool keyHeld_ = false; // between a key's press and release in a line
};
