// Composing a feature control frame from the builder's selections.
#pragma once

#include <QString>

// The selections of the frame builder, as plain values: glyphs are the
// symbol table's code points, a zero character means "nothing chosen", and
// the tolerance is kept as typed until the line is composed.
struct FrameSelection {
    char16_t symbol = 0; // a characteristic's framed glyph
    bool dia = false;
    QString tolerance; // as typed: ".005"
    char16_t condition = 0;
    struct Datum {
        char16_t letter = 0; // plain "A"..."Z"
        char16_t modifier = 0;
        bool operator==(const Datum &) const = default;
    };
    Datum datums[3];
    bool operator==(const FrameSelection &) const = default;
};

// A whole callout: the Top line's frame and, in composite mode, the Bottom
// line's and the composite symbol the two share (zero when none is chosen).
struct FrameCallout {
    FrameSelection upper;
    bool composite = false;
    FrameSelection lower;
    char16_t composite_symbol = 0; // a free-standing characteristic; zero for none
};

// The frame as a symbol string: left end, compartments with dividers, right end;
// empty when nothing is chosen. The tolerance's digits and point become framed
// characters here.
QString compose_frame(const FrameSelection &sel);
