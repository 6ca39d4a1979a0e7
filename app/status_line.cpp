/*
 * Shows a one-line status message through the symbol text helpers and builds the message that
 * reports a publish. showMessage only stores the text, sets the tool tip and accessible
 * description and schedules a repaint; the fitting to the current width happens in paintEvent,
 * through shownText.
 */
#include "status_line.h"

#include "companion_text.h"
#include "symbol_text.h"
#include "text_form.h"

#include <QPainter>

StatusLine::StatusLine(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusLine"));
    setAccessibleName(tr("Status"));
    // A long message is cut rather than widening the fixed window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StatusLine::showMessage(const QString &message) {
    message_ = message;
    setToolTip(message);
    setAccessibleDescription(message);
    update();
}

QString StatusLine::shownText() const {
    return elided_symbol_text(message_, font(), contentsRect().width());
}

QSize StatusLine::sizeHint() const {
    // Width 0 because the Ignored policy takes the width from the layout; the height is one line
    // plus 4 pixels.
    return {0, fontMetrics().height() + 4};
}

void StatusLine::paintEvent(QPaintEvent *) {
    if (message_.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // The symbols of a frame's pipe notation from the symbol font.
    draw_symbol_text(&painter, contentsRect(), shownText(), font());
}

// The cases are tried in order (picture, empty line, frame, weld, companion) and the first match
// wins; a line matching none is reported by length.
QString StatusLine::publishSummary(const SymbolDocument &document, const QImage *newPicture) {
    if (newPicture)
        return tr("Copied picture %1 × %2").arg(newPicture->width()).arg(newPicture->height());
    const QString &top = document.text(Line::Top);
    if (top.isEmpty())
        return tr("Nothing copied: the Top line is empty");
    const FrameSelection &frame = document.callout().upper;
    // The line is compared with what the frame would compose, so a Top line edited by hand falls
    // through to the later cases.
    if (top == compose_frame(frame)) {
        FrameCallout single;
        single.upper = frame;
        return tr("Copied: %1").arg(text_form::unicode_text(single));
    }
    const WeldSelection &weld = document.weld();
    // The composed weld is compared without its U+0000 characters, as publishing strips them from
    // the line.
    if (top == without_nulls(compose_weld(weld)))
        return tr("Copied: %1").arg(text_form::weld_text(weld));
    if (top == compose_companion(document.companion()))
        return tr("Copied: %1").arg(text_form::companion_text(document.companion()));
    // %n with the count picks the singular or plural form.
    return tr("Copied the Top line (%n characters)", nullptr, int(top.size()));
}
