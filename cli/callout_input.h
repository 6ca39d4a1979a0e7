// A callout given on the command line: read from its text form, its lines
// composed, its picture's input.
#pragma once

#include "companion.h"
#include "frame.h"
#include "options.h"
#include "renderer.h"
#include "tolerance_frame.h"
#include "weld.h"

#include <QString>
#include <optional>
#include <utility>

namespace cli {

// A frame, a welding symbol or a symbol beside a frame, as read from its text form.
struct Callout {
    std::optional<FrameCallout> frame;
    std::optional<WeldSelection> weld;
    QString error; // when none reads
    std::optional<Companion> companion;
    // A frame with entries the builder's selections cannot hold.
    std::optional<frame_model::Frame> model;
    bool read() const { return frame || weld || companion || model; }
};

// A callout as read, refused as the window's quick entry refuses it when a
// line it makes would pass the line length limit.
Callout read_callout(const QString &text);

// The Top line, and a composite frame's Bottom line.
std::pair<QString, QString> lines_of(const Callout &c);

RenderInput picture_input(const Callout &c, const QString &top, const QString &bottom,
                          const Options &o);

} // namespace cli
