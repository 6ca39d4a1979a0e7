/*
 * Builds a frame's symbol string from the builder's selections. Five compartments are filled in
 * order, and each gets a divider when something stands before it. The whole is closed by the two
 * end glyphs, or left empty when nothing was chosen.
 */
#include "frame.h"

#include "codemap.h"

QString compose_frame(const FrameSelection &sel) {
    using namespace codemap;
    const bool symbol = sel.symbol != 0;
    const bool tolerance = !sel.tolerance.isEmpty();
    const bool condition = sel.condition != 0;
    QString s[5];

    if (symbol)
        s[0] += QChar(sel.symbol);
    if (symbol && (sel.dia || tolerance || condition))
        s[1] += QChar(compartment_divider);
    if (sel.dia)
        s[1] += QChar(framed_diameter);
    s[1] += convert_tolerance(sel.tolerance);
    if (condition)
        s[1] += QChar(sel.condition);

    // Datum 1 opens with a divider when anything stands before it; each later
    // datum only when the datum right before it is present.
    bool before = symbol || sel.dia || tolerance || condition;
    // A missing datum resets the flag, so with A, none, C chosen, C gets no divider of its own.
    for (int n = 0; n < 3; ++n) {
        const FrameSelection::Datum &d = sel.datums[n];
        if (d.letter == 0) {
            before = false;
            continue;
        }
        QString &c = s[2 + n];
        if (before)
            c += QChar(compartment_divider);
        c += QChar(framed_datum_letter(d.letter));
        if (d.modifier != 0)
            c += QChar(d.modifier);
        before = true;
    }

    const QString body = s[0] + s[1] + s[2] + s[3] + s[4];
    if (body.isEmpty())
        return QString();
    return QChar(frame_left_end) + body + QChar(frame_right_end);
}
