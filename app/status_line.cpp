#include "status_line.h"

#include "text_form.h"

StatusLine::StatusLine(QWidget *parent) : QLabel(parent) {
    setObjectName(QStringLiteral("StatusLine"));
    setAccessibleName(tr("Status"));
    // A long message is cut rather than widening the fixed window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

void StatusLine::showMessage(const QString &message) {
    message_ = message;
    setToolTip(message);
    fit();
}

void StatusLine::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    fit();
}

void StatusLine::fit() {
    // No message needs no font metrics: start-up would load the font for them.
    if (message_.isEmpty()) {
        setText(message_);
        return;
    }
    setText(fontMetrics().elidedText(message_, Qt::ElideRight, contentsRect().width()));
}

QString StatusLine::publishSummary(const SymbolDocument &document, const WeldSelection &weld,
                                   const QImage *newPicture) {
    if (newPicture)
        return tr("Copied picture %1 × %2").arg(newPicture->width()).arg(newPicture->height());
    const QString &top = document.text(Line::Top);
    if (top.isEmpty())
        return tr("Nothing copied: the Top line is empty");
    const FrameSelection &frame = document.callout().upper;
    if (top == compose_frame(frame)) {
        FrameCallout single;
        single.upper = frame;
        return tr("Copied: %1").arg(text_form::unicode_text(single));
    }
    if (top == without_nulls(compose_weld(weld)))
        return tr("Copied: %1").arg(text_form::weld_text(weld));
    return tr("Copied the Top line (%n characters)", nullptr, int(top.size()));
}
