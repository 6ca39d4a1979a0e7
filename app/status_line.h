// The status line at the window's foot: what the last publish or copy put on
// the clipboard, or why a shortcut did nothing.
#pragma once

#include "document.h"
#include "weld.h"

#include <QImage>
#include <QLabel>

class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget *parent = nullptr);

    // Shows `message`, cut with "…" where it does not fit; the tool tip
    // holds it whole.
    void showMessage(const QString &message);
    QString message() const { return message_; }

    // What a publish of `document` put on the clipboard: the picture's size
    // when `newPicture` holds one, else the Top line: in the pipe notation
    // when the frame builder made it, in words when the weld builder made it
    // from `weld`, else its length.
    static QString publishSummary(const SymbolDocument &document, const WeldSelection &weld,
                                  const QImage *newPicture);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();
    QString message_;
};
