// The command line's subcommands and their options, read once into plain values.
#pragma once

#include "finding.h"
#include "picture_dxf.h"

#include <QStringList>
#include <optional>

namespace cli {

extern const QStringList subcommands;
extern const char *const usage_text;

// What `render` writes: the lines' text, the pipe notation, the clipboard's
// HTML, the callout as read in JSON, or the picture.
enum class Format { text, unicode, html, json, svg, png, dxf };
// "svg", "png" and "dxf": drawn by the renderer.
bool is_picture(Format format);
// The suffix and the --format word: "svg".
QString format_name(Format format);

struct Options {
    QString command;
    Format format = Format::text;
    int size = 36;
    float scale = 1;
    QString output;
    bool output_given = false;
    QString batch;
    QString outdir;
    check::Standard standard = check::Standard::AsmeY14_5_2018;
    QStringList callouts;
    // The DXF drawing's letter height and unit (its layer is the callout's kind).
    DxfOptions dxf{default_letter_height(DrawingUnit::inch), DrawingUnit::inch};
};

// Reads the subcommand's options; on a mistake says what is wrong and
// returns nothing.
std::optional<Options> read_options(const QStringList &args);

} // namespace cli
