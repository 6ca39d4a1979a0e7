// The status line at the window's foot: what the last publish or copy put on
// the clipboard, or why a shortcut did nothing.
#pragma once

#include "document.h"
#include "weld.h"

#include <QImage>
#include <QWidget>

class StatusLine : public QWidget {
    Q_OBJECT
public:
    explicit StatusLine(QWidget *parent = nullptr);

    // Shows `message`, cut with "…" where it does not fit; the tool tip
    // holds it whole.
    void showMessage(const QString &message);
    QString message() const { return message_; }
    // The message as it fits the line.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // What a publish of `document` put on the clipboard: the picture's size
    // when `newPicture` holds one, else the Top line: in the pipe notation
    // when the frame builder made it, in words when the weld builder made it
    // from the document's weld, else its length.
    static QString publishSummary(const SymbolDocument &document, const QImage *newPicture);

protected:
    // The text is laid out only when painted, once for any number of
    // publishes between two paints.
    void paintEvent(QPaintEvent *event) override;

private:
    QString message_;
};
