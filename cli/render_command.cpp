#include "commands.h"

#include "batch.h"
#include "bundled_font.h"
#include "callout.h"
#include "callout_json.h"
#include "clipboard.h"
#include "console.h"
#include "folder_writer.h"
#include "output_target.h"
#include "picture_svg.h"
#include "renderer.h"
#include "save_picture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRawFont>
#include <optional>
#include <vector>

namespace cli {
namespace {

// What draws the pictures, kept for a whole batch: each glyph is drawn once.
struct Drawing {
    SymbolRenderer renderer;
    PictureSvgWriter svg;
    PictureDxfWriter dxf;
};

// The DXF layer: the kind of callout.
QString layer_of(const callout::Callout &c) {
    if (c.weld)
        return QStringLiteral("WELD");
    if (c.companion)
        return std::visit(
            [](const auto &symbol) {
                using T = std::decay_t<decltype(symbol)>;
                if constexpr (std::is_same_v<T, DatumFeature>)
                    return QStringLiteral("DATUM-FEATURE");
                else if constexpr (std::is_same_v<T, DatumTarget>)
                    return QStringLiteral("DATUM-TARGET");
                else if constexpr (std::is_same_v<T, BasicDimension>)
                    return QStringLiteral("BASIC-DIMENSION");
                else
                    return QStringLiteral("SURFACE-TEXTURE");
            },
            *c.companion);
    const bool composite = (c.frame && c.frame->composite) || (c.model && c.model->composite);
    const bool stacked = c.model && !c.model->composite && c.model->segments.size() > 1;
    return composite ? QStringLiteral("COMPOSITE-FRAME")
           : stacked ? QStringLiteral("STACKED-FRAME")
                     : QStringLiteral("FRAME");
}

RenderInput picture_input(const callout::Callout &c, const Options &o) {
    RenderInput in;
    in.top = c.lines.top();
    in.bottom = c.lines.below();
    in.font = symbol_font(o.size);
    if (c.lines.composite)
        in.composite = QString(QChar(c.lines.composite));
    in.paste_size = o.size;
    in.scale = o.scale;
    return in;
}

// The callout in `format` into `bytes`; why not when it cannot be drawn.
QString rendered(const callout::Callout &c, const Options &o, std::optional<Drawing> &drawing,
                 QByteArray &bytes) {
    const QString top = c.lines.top(), bottom = c.lines.below();
    if (o.format == Format::text)
        bytes = (bottom.isEmpty() ? top : top + u'\n' + bottom).toUtf8() + '\n';
    else if (o.format == Format::unicode)
        bytes = callout::text(c).toUtf8() + '\n';
    else if (o.format == Format::html)
        bytes = line_html(top, symbol_font_family, o.size) + '\n';
    else if (o.format == Format::json)
        bytes = callout_json(c);
    else if (bottom.contains(u'\n'))
        return QStringLiteral("the picture draws two segments, the Top and Bottom lines; this "
                              "frame has %1")
            .arg(bottom.count(u'\n') + 2);
    else if (o.format == Format::dxf) {
        DxfOptions dxf = o.dxf;
        dxf.layer = layer_of(c);
        return picture_bytes(PictureType::dxf, picture_input(c, o), drawing->renderer, drawing->svg,
                             bytes, &drawing->dxf, dxf);
    } else // the same bytes the clipboard offers
        return picture_bytes(o.format == Format::svg ? PictureType::svg : PictureType::png,
                             picture_input(c, o), drawing->renderer, drawing->svg, bytes);
    return {};
}

} // namespace

int render(const Options &o) {
    // One renderer for every callout: a batch draws its glyphs once.
    std::optional<Drawing> drawing;
    if (is_picture(o.format)) {
        // The face from the file's bytes: the font database would first list
        // every font on the system, a good part of a render's time.
        QFile file(find_bundled_font(QCoreApplication::applicationDirPath(), embeddable_font_file));
        const QRawFont face(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), o.size,
                            QFont::PreferNoHinting);
        if (!face.isValid()) {
            err() << "sorvik-wizard: the symbol font " << embeddable_font_file
                  << " is missing beside the program and in its data folder\n";
            return 2;
        }
        drawing.emplace();
        drawing->renderer.useFace(symbol_font(o.size), face);
    }
    if (o.batch.isEmpty()) {
        const callout::Callout c = callout::read(o.callouts.first());
        if (!c) {
            err() << "sorvik-wizard: " << shown(c.error) << "\n";
            return 2;
        }
        QByteArray bytes;
        if (const QString refusal = rendered(c, o, drawing, bytes); !refusal.isEmpty()) {
            err() << "sorvik-wizard: " << refusal << "\n";
            return 2;
        }
        if (!o.output_given || o.output == u"-") {
            out().append(bytes);
            return 0;
        }
        return write_file(o.output, bytes) ? 0 : 2;
    }

    const auto lines = read_batch(o.batch);
    if (!lines)
        return 2;
    if (!QDir().mkpath(o.outdir)) {
        err() << "sorvik-wizard: cannot make the folder " << shown(o.outdir) << ": "
              << shown(why_no_folder(o.outdir)) << "\n";
        return 2;
    }
    // Files are written while the next callouts are drawn; temporary files a
    // killed run left are removed first.
    FolderWriter writer(o.outdir, {u'.' + format_name(o.format)});
    if (!writer.isOpen()) {
        err() << "sorvik-wizard: cannot open the folder " << shown(o.outdir) << ": "
              << writer.openError() << "\n";
        return 2;
    }
    int status = 0;
    std::vector<std::pair<int, QString>> written; // each file's line and name
    QHash<QString, int> named;                    // each name and the line that gave it
    for (const BatchLine &line : *lines) {
        const auto where = [&, n = line.number] {
            return shown(o.batch) + u':' + QString::number(n) + QStringLiteral(": ");
        };
        if (!line.error.isEmpty()) {
            err() << where() << "error: " << line.error << "\n";
            status = 2;
            continue;
        }
        const qsizetype tab = line.text.indexOf(u'\t');
        const QString name = line.text.left(tab).trimmed();
        if (tab < 0 || !plain_file_name(name)) {
            err() << where() << "error: expected NAME<TAB>CALLOUT with a plain file name\n";
            status = 2;
            continue;
        }
        // A second drawing of one name would silently take the first's place.
        if (const auto first = named.constFind(name); first != named.cend()) {
            err() << where() << "error: the name " << name << " is already used on line " << *first
                  << "\n";
            status = 2;
            continue;
        }
        named.insert(name, line.number);
        const callout::Callout c = callout::read(line.text.mid(tab + 1));
        if (!c) {
            err() << where() << "error: " << shown(c.error) << "\n";
            status = 2;
            continue;
        }
        QByteArray bytes;
        if (const QString refusal = rendered(c, o, drawing, bytes); !refusal.isEmpty()) {
            err() << where() << "error: " << refusal << "\n";
            status = 2;
            continue;
        }
        written.push_back({line.number, name + u'.' + format_name(o.format)});
        writer.write(written.back().second, std::move(bytes));
    }
    for (const FolderWriter::Failure &f : writer.finish()) {
        const auto &[number, file] = written[f.index];
        err() << shown(o.batch) << ':' << number << ": error: cannot write "
              << shown(outputTarget(QDir(o.outdir).filePath(file)).path) << ": " << f.error << "\n";
        status = 2;
    }
    return status;
}

} // namespace cli
