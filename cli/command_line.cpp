#include "command_line.h"

#include "bundled_font.h"
#include "characteristics.h"
#include "clipboard.h"
#include "codemap.h"
#include "companion_check.h"
#include "companion_text.h"
#include "data_folder.h"
#include "folder_writer.h"
#include "frame_check.h"
#include "weld_check.h"
#include "frame_text.h"
#include "history_file.h"
#include "output_target.h"
#include "picture_png.h"
#include "picture_svg.h"
#include "renderer.h"
#include "save_picture.h"
#include "text_form.h"
#include "weld_words.h"
#include "work_limits.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRawFont>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

const QStringList subcommands = {QStringLiteral("render"), QStringLiteral("check"),
                                 QStringLiteral("history")};
const QStringList text_formats = {QStringLiteral("text"), QStringLiteral("unicode"),
                                  QStringLiteral("html"), QStringLiteral("json")};
const QStringList picture_formats = {QStringLiteral("svg"), QStringLiteral("png")};

const char *usage_text = R"(Usage:
  sorvik-wizard                 start the window
  sorvik-wizard render [--format text|unicode|html|svg|png|json] [--size PT] [--scale N]
                       [-o FILE] CALLOUT
  sorvik-wizard render --batch FILE --outdir DIR [--format svg|png] [--size PT] [--scale N]
  sorvik-wizard check [--standard asme|iso] CALLOUT...
  sorvik-wizard check [--standard asme|iso] --batch FILE
  sorvik-wizard history [--file FILE] [--add CALLOUT [--name NAME]]
  sorvik-wizard --help | --version

A callout is a tolerance frame, a welding symbol or a symbol beside a frame.
A frame in the text form,
"pos dia .005 M | A | B | C", or in Unicode pipe text, "|⌖|⌀.005Ⓜ|A|B|C|"; ";"
starts the lower segment of a composite frame. A welding symbol in words,
"weld LEFT | TYPE | RIGHT" and its texts, each after its own "|":
"weld arrow (down-left) | fillet, arrow side | tail | before below 1/4".
Beside a frame: "datum A", "target A1 dia 6", "basic 25.4",
"surface removal Ra 0.8 lay ⊥".

--size PT     paste size in whole points, 1 to 1000 (36 by default)
--scale N     canvas scale, 1 to 16, fractions allowed (1 by default)
-o FILE       the file to write; "-" is standard output. A link is followed and
              its target replaced, a pipe or device written to, a folder refused.
              png is not written to a terminal unless -o is given.

A batch file holds one callout a line, NAME<TAB>CALLOUT for render (each NAME
once); lines starting with "#" and empty lines are skipped; FILE "-" is
standard input.

history lists the window's History and Favourites, most recent first, a
favourite as "favourite<TAB>NAME<TAB>CALLOUT"; --add puts a callout first in
it, --name makes it a favourite of that name. FILE is the window's history
file, ~/SorvikWizard.history, unless given.

Exit status: 0 done, 1 the check found errors, 2 a callout, an option or a file
could not be read or written.
)";

// Standard output, written in large pieces and checked: a lost output (a full
// disk, /dev/full) is an error like any other file's.
class Output {
public:
    Output &operator<<(const QString &text) { return append(text.toUtf8()); }
    Output &operator<<(const char *text) { return append(QByteArray(text)); }
    Output &append(const QByteArray &bytes) {
        buffer_ += bytes;
        if (buffer_.size() >= 1 << 16)
            flush();
        return *this;
    }
    // Writes what is held; false once any write failed.
    bool flush() {
        if (failure_ == 0 && !buffer_.isEmpty())
            failure_ = writeAllBytes(STDOUT_FILENO, buffer_);
        buffer_.clear();
        return failure_ == 0;
    }
    QString error() const { return QString::fromLocal8Bit(std::strerror(failure_)); }

private:
    QByteArray buffer_;
    int failure_ = 0;
};

Output &out() {
    static Output s;
    return s;
}
QTextStream &err() {
    static QTextStream s(stderr);
    return s;
}

// What a user typed, as a message shows it: control characters (a NUL, an
// escape that would drive the terminal) as escapes, the rest as it was.
QString shown(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            out += u == u'\t' ? QStringLiteral("\\t")
                              : QStringLiteral("\\x%1").arg(int(u), 2, 16, QChar(u'0'));
        else
            out += ch;
    }
    return out;
}

// Writes the status's end to standard output; 2 when the output is lost.
int finish_output(int status) {
    if (out().flush())
        return status;
    err() << "sorvik-wizard: cannot write standard output: " << out().error() << "\n";
    err().flush();
    return 2;
}

struct Options {
    QString command;
    QString format = QStringLiteral("text");
    int size = 36;
    float scale = 1;
    QString output;
    bool output_given = false;
    QString batch;
    QString outdir;
    check::Standard standard = check::Standard::AsmeY14_5_2018;
    QStringList callouts;
};

// The options each subcommand takes.
struct OptionTable {
    QCommandLineOption format{QStringLiteral("format"), {}, QStringLiteral("FORMAT")};
    QCommandLineOption size{QStringLiteral("size"), {}, QStringLiteral("PT")};
    QCommandLineOption scale{QStringLiteral("scale"), {}, QStringLiteral("N")};
    QCommandLineOption output{
        {QStringLiteral("o"), QStringLiteral("output")}, {}, QStringLiteral("FILE")};
    QCommandLineOption batch{QStringLiteral("batch"), {}, QStringLiteral("FILE")};
    QCommandLineOption outdir{QStringLiteral("outdir"), {}, QStringLiteral("DIR")};
    QCommandLineOption standard{QStringLiteral("standard"), {}, QStringLiteral("asme|iso")};

    QList<QCommandLineOption> of(const QString &command) const {
        if (command == u"render")
            return {format, size, scale, output, batch, outdir};
        return {standard, batch};
    }
};

// A whole number of points from `min` to `max`; nothing, with the message
// said, for anything else ("12.9", "nan", "0.5").
std::optional<int> whole_number(const QString &option, const QString &text, int min, int max) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && n >= min && n <= max)
        return n;
    err() << "sorvik-wizard: --" << option << " takes a whole number from " << min << " to " << max
          << ", not \"" << shown(text) << "\"\n";
    return std::nullopt;
}

// A finite number from `min` to `max`, fractions allowed.
std::optional<double> number_in(const QString &option, const QString &text, double min,
                                double max) {
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (ok && std::isfinite(n) && n >= min && n <= max)
        return n;
    err() << "sorvik-wizard: --" << option << " takes a number from " << min << " to " << max
          << ", not \"" << shown(text) << "\"\n";
    return std::nullopt;
}

// Reads the subcommand's options; on a mistake says what is wrong and
// returns nothing.
std::optional<Options> read_options(const QStringList &args) {
    Options o;
    o.command = args.value(0);
    const OptionTable table;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(table.of(o.command));
    // The program's name first, as the parser expects it.
    if (!parser.parse(QStringList{QStringLiteral("sorvik-wizard")} + args.mid(1))) {
        const QString other = o.command == u"render" ? QStringLiteral("check") : "render";
        const QStringList unknown = parser.unknownOptionNames();
        for (const QCommandLineOption &option : table.of(other))
            if (!unknown.isEmpty() && option.names().contains(unknown.first())) {
                err() << "sorvik-wizard: " << (unknown.first().size() > 1 ? "--" : "-")
                      << unknown.first() << " applies to " << other << ", not to " << o.command
                      << "\n";
                return std::nullopt;
            }
        err() << "sorvik-wizard: " << shown(parser.errorText()) << "\n";
        return std::nullopt;
    }
    for (const QCommandLineOption &option : table.of(o.command))
        if (parser.values(option).size() > 1) {
            err() << "sorvik-wizard: --" << option.names().constLast() << " is given twice\n";
            return std::nullopt;
        }
    o.callouts = parser.positionalArguments();
    const bool format_given = parser.isSet(table.format);
    if (format_given)
        o.format = parser.value(table.format);
    if (parser.isSet(table.size)) {
        const auto n = whole_number(QStringLiteral("size"), parser.value(table.size),
                                    limits::min_paste_size, limits::max_paste_size);
        if (!n)
            return std::nullopt;
        o.size = *n;
    }
    if (parser.isSet(table.scale)) {
        const auto n = number_in(QStringLiteral("scale"), parser.value(table.scale),
                                 limits::min_scale, limits::max_scale);
        if (!n)
            return std::nullopt;
        o.scale = float(*n);
    }
    o.output_given = parser.isSet(table.output);
    o.output = parser.value(table.output);
    o.batch = parser.value(table.batch);
    o.outdir = parser.value(table.outdir);
    if (parser.isSet(table.standard)) {
        const QString v = parser.value(table.standard);
        if (v != u"asme" && v != u"iso") {
            err() << "sorvik-wizard: --standard is asme or iso, not \"" << shown(v) << "\"\n";
            return std::nullopt;
        }
        o.standard = v == u"iso" ? check::Standard::Iso1101 : check::Standard::AsmeY14_5_2018;
    }
    if (!text_formats.contains(o.format) && !picture_formats.contains(o.format)) {
        err() << "sorvik-wizard: unknown format \"" << shown(o.format)
              << "\": text, unicode, html, json, svg or png\n";
        return std::nullopt;
    }
    if (o.command == u"check") {
        if (parser.isSet(table.batch) == !o.callouts.isEmpty()) {
            err() << "sorvik-wizard: check takes callouts or --batch FILE\n";
            return std::nullopt;
        }
        return o;
    }
    if (parser.isSet(table.batch)) {
        if (o.outdir.isEmpty() || !o.callouts.isEmpty() || o.output_given) {
            err() << "sorvik-wizard: render --batch FILE takes --outdir DIR, no -o and no "
                     "callout\n";
            return std::nullopt;
        }
        if (!format_given)
            o.format = QStringLiteral("svg");
        if (!picture_formats.contains(o.format)) {
            err() << "sorvik-wizard: render --batch writes svg or png\n";
            return std::nullopt;
        }
        return o;
    }
    if (parser.isSet(table.outdir)) {
        err() << "sorvik-wizard: --outdir applies to render --batch only\n";
        return std::nullopt;
    }
    if (o.callouts.size() != 1) {
        err() << "sorvik-wizard: render takes one callout (quote it)\n";
        return std::nullopt;
    }
    if (o.format == u"png" && !o.output_given && ::isatty(STDOUT_FILENO)) {
        err() << "sorvik-wizard: a PNG is not written to a terminal: give -o FILE (-o - for "
                 "standard output)\n";
        return std::nullopt;
    }
    return o;
}

// Writes the whole file or nothing; says why it failed, naming the file
// written (a link's target).
bool write_file(const QString &path, const QByteArray &bytes) {
    QString error;
    if (writeOutputFile(path, bytes, error))
        return true;
    err() << "sorvik-wizard: cannot write " << shown(outputTarget(path).path) << ": " << error
          << "\n";
    return false;
}

QJsonObject segment_json(const FrameSelection &sel) {
    QJsonObject o;
    if (const codemap::Characteristic *c = codemap::characteristic(sel.symbol))
        o[QStringLiteral("characteristic")] = QString::fromLatin1(c->name);
    o[QStringLiteral("diameter")] = sel.dia;
    o[QStringLiteral("tolerance")] = sel.tolerance.trimmed();
    if (const codemap::Modifier *m = codemap::modifier(sel.condition))
        o[QStringLiteral("modifier")] = QString(QChar(m->letter));
    QJsonArray datums;
    for (const FrameSelection::Datum &d : sel.datums) {
        if (d.letter == 0)
            continue;
        QJsonObject datum{{QStringLiteral("letter"), QString(QChar(d.letter))}};
        if (const codemap::Modifier *m = codemap::modifier(d.modifier))
            datum[QStringLiteral("modifier")] = QString(QChar(m->letter));
        datums.append(datum);
    }
    o[QStringLiteral("datums")] = datums;
    return o;
}

QByteArray frame_json(const FrameCallout &f) {
    QJsonObject o{{QStringLiteral("upper"), segment_json(f.upper)}};
    if (f.composite) {
        o[QStringLiteral("lower")] = segment_json(f.lower);
        if (const codemap::Characteristic *c = codemap::characteristic(f.composite_symbol))
            o[QStringLiteral("composite")] = QString::fromLatin1(c->name);
    }
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

QByteArray weld_json(const WeldSelection &w) {
    QJsonObject o;
    const auto name = [](char16_t code) { return code ? codemap::meaning(code) : QString(); };
    o[QStringLiteral("left_end")] = name(w.front);
    o[QStringLiteral("weld_type")] = name(w.type);
    o[QStringLiteral("right_end")] = name(w.end);
    o[QStringLiteral("before_above")] = w.before_above;
    o[QStringLiteral("before_below")] = w.before_below;
    o[QStringLiteral("after_above")] = w.after_above;
    o[QStringLiteral("after_below")] = w.after_below;
    // Each side's weld, the symbols across the joint, the dashed line and the
    // tail text, in their words, where the symbol has them.
    for (const auto &[key, side] :
         {std::pair{"arrow_side", &w.arrow_side}, std::pair{"other_side", &w.other_side}})
        if (!side->empty())
            o[QLatin1String(key)] = weld_words::side_words(*side);
    WeldSelection rest = w;
    rest.arrow_side = rest.other_side = {};
    rest.tail_text.clear();
    const QString more = weld_words::fields(rest);
    QJsonArray across;
    for (const QString &field : more.split(QStringLiteral(" | "), Qt::SkipEmptyParts))
        across.append(field);
    if (!across.isEmpty())
        o[QStringLiteral("across")] = across;
    if (!w.tail_text.simplified().isEmpty())
        o[QStringLiteral("tail_text")] = w.tail_text.simplified();
    return QJsonDocument(QJsonObject{{QStringLiteral("weld"), o}}).toJson(QJsonDocument::Indented);
}

// A symbol beside a frame: its kind, its fields and its words.
QJsonObject companion_fields(const DatumFeature &d) {
    return {{QStringLiteral("kind"), QStringLiteral("datum feature")},
            {QStringLiteral("letters"), d.letters},
            {QStringLiteral("open_triangle"), d.open}};
}
QJsonObject companion_fields(const DatumTarget &t) {
    return {{QStringLiteral("kind"), QStringLiteral("datum target")},
            {QStringLiteral("letters"), t.letters},
            {QStringLiteral("number"), t.number},
            {QStringLiteral("dia"), t.dia},
            {QStringLiteral("size"), t.size},
            {QStringLiteral("point"), t.point},
            {QStringLiteral("movable"), t.movable}};
}
QJsonObject companion_fields(const BasicDimension &b) {
    return {{QStringLiteral("kind"), QStringLiteral("basic dimension")},
            {QStringLiteral("dia"), b.dia},
            {QStringLiteral("value"), b.value}};
}
QJsonObject companion_fields(const SurfaceTexture &t) {
    static const char *processes[] = {"any", "removal required", "removal prohibited"};
    static const char *limits[] = {"", "upper", "lower"};
    static const char *bounds[] = {"", "max", "min"};
    QJsonArray requirements;
    for (const SurfaceRequirement &q : t.requirements)
        requirements.append(
            QJsonObject{{QStringLiteral("limit"), QString::fromLatin1(limits[int(q.limit)])},
                        {QStringLiteral("parameter"), q.parameter},
                        {QStringLiteral("value"), q.value},
                        {QStringLiteral("bound"), QString::fromLatin1(bounds[int(q.bound)])}});
    return {{QStringLiteral("kind"), QStringLiteral("surface texture")},
            {QStringLiteral("process"), QString::fromLatin1(processes[int(t.process)])},
            {QStringLiteral("requirements"), requirements},
            {QStringLiteral("unit"), t.microinch ? QStringLiteral("µin") : QStringLiteral("µm")},
            {QStringLiteral("lay"), t.lay},
            {QStringLiteral("all_around"), t.all_around},
            {QStringLiteral("method"), t.method},
            {QStringLiteral("allowance"), t.allowance}};
}

QByteArray companion_json(const Companion &c) {
    QJsonObject o = std::visit([](const auto &value) { return companion_fields(value); }, c);
    o[QStringLiteral("text")] = text_form::companion_text(c);
    return QJsonDocument(QJsonObject{{QStringLiteral("companion"), o}})
        .toJson(QJsonDocument::Indented);
}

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

// A model frame's lines: the all-around or all-over sign and the count before
// the first segment, the between sign after it; one line a segment.
QStringList model_lines(const frame_model::Frame &frame) {
    const frame_model::Lines l = frame_model::compose(frame);
    QStringList out(l.lines.begin(), l.lines.end());
    if (out.isEmpty())
        return out;
    if (!l.above.isEmpty())
        out.first().prepend(l.above + u' ');
    out.first().prepend(l.before);
    if (!l.below.isEmpty())
        out.first() += u' ' + l.below;
    return out;
}

QByteArray model_json(const frame_model::Frame &f) {
    QJsonArray segments;
    for (std::size_t n = 0; n < f.segments.size(); ++n) {
        const frame_model::Segment &s = f.segments[n];
        QJsonObject o;
        for (const codemap::Characteristic &c : codemap::characteristics())
            if (c.kind == frame_model::characteristic(f, n))
                o[QStringLiteral("characteristic")] = QString::fromLatin1(c.name);
        static const char *shapes[] = {"", "diameter", "spherical diameter"};
        if (s.tolerance.shape != frame_model::ZoneShape::none)
            o[QStringLiteral("zone")] = QString::fromLatin1(shapes[int(s.tolerance.shape)]);
        o[QStringLiteral("tolerance")] = s.tolerance.value;
        if (!s.tolerance.unit_length.isEmpty())
            o[s.tolerance.unit_area ? QStringLiteral("per_unit_area")
                                    : QStringLiteral("per_unit_length")] = s.tolerance.unit_length;
        QJsonArray entries;
        for (const frame_model::CellEntry &e : s.tolerance.entries) {
            QJsonObject entry{
                {QStringLiteral("entry"), QString::fromLatin1(frame_model::info(e.entry).name)}};
            if (!e.value.isEmpty())
                entry[QStringLiteral("value")] = e.value;
            if (!e.second.isEmpty())
                entry[QStringLiteral("second")] = e.second;
            entries.append(entry);
        }
        o[QStringLiteral("entries")] = entries;
        QJsonArray datums;
        for (const frame_model::DatumCell &cell : s.datums) {
            QJsonArray letters;
            for (const frame_model::DatumLetter &d : cell.letters) {
                static const char *conditions[] = {"", "M", "L", "S"};
                QJsonObject letter{{QStringLiteral("letter"), QString(QChar(d.letter))}};
                if (d.condition != frame_model::DatumCondition::none)
                    letter[QStringLiteral("modifier")] =
                        QString::fromLatin1(conditions[int(d.condition)]);
                if (d.translation)
                    letter[QStringLiteral("translation")] = true;
                if (!d.brackets.isEmpty())
                    letter[QStringLiteral("brackets")] = d.brackets;
                letters.append(letter);
            }
            datums.append(letters);
        }
        o[QStringLiteral("datums")] = datums;
        segments.append(o);
    }
    QJsonObject o{{QStringLiteral("segments"), segments},
                  {QStringLiteral("composite"), f.composite}};
    if (f.beside.count > 0)
        o[QStringLiteral("count")] = f.beside.count;
    if (f.beside.all_around)
        o[QStringLiteral("all_around")] = true;
    if (f.beside.all_over)
        o[QStringLiteral("all_over")] = true;
    if (!f.beside.between_from.isEmpty())
        o[QStringLiteral("between")] = QJsonArray{f.beside.between_from, f.beside.between_to};
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

Callout read_callout_text(const QString &text) {
    if (text.size() > limits::callout_length)
        return {std::nullopt,
                std::nullopt,
                QStringLiteral("the callout is %1 characters long; a callout may be at most %2 "
                               "(the callout length limit)")
                    .arg(text.size())
                    .arg(limits::callout_length),
                {},
                {}};
    if (text_form::is_weld(text)) {
        text_form::WeldResult r = text_form::read_weld(text);
        return {std::nullopt, r.weld, r.error, {}, {}};
    }
    if (text_form::is_companion(text)) {
        text_form::CompanionResult r = text_form::read_companion(text);
        return {std::nullopt, std::nullopt, r.error, r.companion, {}};
    }
    text_form::FrameResult r = text_form::read_frame(text);
    if (r.frame)
        return {r.frame, std::nullopt, {}, {}, {}};
    // What the builder's selections cannot hold: every entry of both standards.
    frame_text::Result model = frame_text::read(text);
    return {std::nullopt, std::nullopt, model.frame ? QString() : r.error, {}, model.frame};
}

// The Top line, and a composite frame's Bottom line.
std::pair<QString, QString> lines_of(const Callout &c) {
    if (c.weld)
        return {compose_weld(*c.weld), QString()};
    if (c.companion)
        return {compose_companion(*c.companion), QString()};
    if (c.model) {
        const QStringList lines = model_lines(*c.model);
        return {lines.value(0), lines.mid(1).join(u'\n')};
    }
    const FrameCallout &f = *c.frame;
    return {compose_frame(f.upper), f.composite ? compose_frame(f.lower) : QString()};
}

// A callout as read, refused as the window's quick entry refuses it when a
// line it makes would pass the line length limit.
Callout read_callout(const QString &text) {
    Callout c = read_callout_text(text);
    if (!c.read())
        return c;
    const auto [top, bottom] = lines_of(c);
    if (const qsizetype longest = std::max(top.size(), bottom.size());
        longest > limits::callout_length)
        return {std::nullopt,
                std::nullopt,
                QStringLiteral("the callout makes a line of %1 characters; a line holds at most "
                               "%2 (the line length limit)")
                    .arg(longest)
                    .arg(limits::callout_length),
                {},
                {}};
    return c;
}

RenderInput picture_input(const Callout &c, const QString &top, const QString &bottom,
                          const Options &o) {
    RenderInput in;
    in.top = top;
    in.bottom = bottom;
    in.font = symbol_font(o.size);
    if (c.frame && c.frame->composite && c.frame->composite_symbol)
        in.composite = QString(QChar(c.frame->composite_symbol));
    if (c.model && c.model->composite)
        in.composite = QString(QChar(frame_model::compose(*c.model).composite_symbol));
    in.paste_size = o.size;
    in.scale = o.scale;
    return in;
}

// What draws the pictures, kept for a whole batch: each glyph is drawn once.
struct Drawing {
    SymbolRenderer renderer;
    PictureSvgWriter svg;
};

// The callout in `format` into `bytes`; why not when it cannot be drawn.
QString rendered(const Callout &c, const Options &o, Drawing &drawing, QByteArray &bytes) {
    const auto [top, bottom] = lines_of(c);
    if (o.format == u"text")
        bytes = (bottom.isEmpty() ? top : top + u'\n' + bottom).toUtf8() + '\n';
    else if (o.format == u"unicode")
        bytes = (c.weld        ? text_form::weld_text(*c.weld)
                 : c.companion ? text_form::companion_text(*c.companion)
                 : c.model     ? frame_text::unicode_text(*c.model)
                               : text_form::unicode_text(*c.frame))
                    .toUtf8() +
                '\n';
    else if (o.format == u"html")
        bytes = line_html(top, symbol_font_family, o.size) + '\n';
    else if (o.format == u"json")
        bytes = c.weld        ? weld_json(*c.weld)
                : c.companion ? companion_json(*c.companion)
                : c.model     ? model_json(*c.model)
                              : frame_json(*c.frame);
    else if (bottom.contains(u'\n'))
        return QStringLiteral("the picture draws two segments, the Top and Bottom lines; this "
                              "frame has %1")
            .arg(bottom.count(u'\n') + 2);
    else // the same bytes the clipboard offers
        return picture_bytes(o.format == u"svg" ? PictureType::svg : PictureType::png,
                             picture_input(c, top, bottom, o), drawing.renderer, drawing.svg,
                             bytes);
    return {};
}

// A name in a batch is a plain file name: it may not lead out of the folder.
bool plain_file_name(const QString &name) {
    if (name.isEmpty() || name.front() == u'.' || name.front() == u'-')
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar ch) {
        const char16_t u = ch.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
               u == u'_' || u == u'.' || u == u'-';
    });
}

struct BatchLine {
    int number;
    QString text;
    QString error; // a line too long to read
};

// One callout a line; "#" comments and blank lines skipped. Returns the lines
// with their numbers, or nothing when the file cannot be read. A line longer
// than the batch line limit is passed over unread, with its error.
std::optional<QList<BatchLine>> read_batch(const QString &path) {
    QFile file;
    const bool opened = path == u"-" ? file.open(stdin, QIODevice::ReadOnly)
                                     : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        err() << "sorvik-wizard: cannot read " << shown(path) << ": " << file.errorString() << "\n";
        return std::nullopt;
    }
    QList<BatchLine> lines;
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        QByteArray raw = file.readLine(limits::batch_line_length + 2);
        if (raw.isEmpty() && file.error() != QFileDevice::NoError) {
            err() << "sorvik-wizard: cannot read " << shown(path) << ": " << file.errorString()
                  << "\n";
            return std::nullopt;
        }
        if (raw.endsWith('\n'))
            raw.chop(1);
        else if (raw.size() > limits::batch_line_length) {
            // The rest of the line is read in pieces and dropped.
            while (!file.atEnd() && !file.readLine(1 << 16).endsWith('\n')) {
            }
            lines.append({number,
                          {},
                          QStringLiteral("the line is longer than %1 bytes (the batch line "
                                         "length limit)")
                              .arg(limits::batch_line_length)});
            continue;
        }
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            continue;
        lines.append({number, line, {}});
    }
    return lines;
}

// Why the folder `path` cannot be made: the first part of it in the way, or
// the system's reason the first missing part cannot be made.
QString why_no_folder(const QString &path) {
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    QString prefix;
    for (const QString &part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        prefix += u'/' + part;
        const QFileInfo info(prefix);
        if (info.isDir())
            continue;
        if (info.exists() || info.isSymLink())
            return info.isFile() ? QStringLiteral("%1 is a file").arg(prefix)
                                 : QStringLiteral("%1 is not a folder").arg(prefix);
        if (::mkdir(QFile::encodeName(prefix).constData(), 0777) != 0)
            return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(std::strerror(errno)),
                                                 prefix);
    }
    return QStringLiteral("it changed while it was made");
}

int render(const Options &o) {
    // One renderer for every callout: a batch draws its glyphs once.
    Drawing drawing;
    if (picture_formats.contains(o.format)) {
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
        drawing.renderer.useFace(symbol_font(o.size), face);
    }
    if (o.batch.isEmpty()) {
        const Callout c = read_callout(o.callouts.first());
        if (!c.read()) {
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
    FolderWriter writer(o.outdir, {u'.' + o.format});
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
        const Callout c = read_callout(line.text.mid(tab + 1));
        if (!c.read()) {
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
        written.push_back({line.number, name + u'.' + o.format});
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

QString severity_word(check::Severity s) {
    switch (s) {
    case check::Severity::Error:
        return QStringLiteral("error");
    case check::Severity::Warning:
        return QStringLiteral("warning");
    case check::Severity::Note:
        break;
    }
    return QStringLiteral("note");
}

int check_callouts(const Options &o) {
    QList<BatchLine> callouts;
    const bool batch = !o.batch.isEmpty() || o.callouts == QStringList{QStringLiteral("-")};
    if (batch) {
        const auto lines = read_batch(o.batch.isEmpty() ? QStringLiteral("-") : o.batch);
        if (!lines)
            return 2;
        for (const BatchLine &line : *lines) // NAME<TAB>CALLOUT or a bare callout
            callouts.append({line.number, line.text.mid(line.text.indexOf(u'\t') + 1), line.error});
    } else {
        for (const QString &c : o.callouts)
            callouts.append({0, c, {}});
    }
    const QString file = o.batch.isEmpty() ? QStringLiteral("-") : shown(o.batch);
    bool errors = false, unreadable = false;
    for (const BatchLine &callout : callouts) {
        const QString where =
            batch ? file + u':' + QString::number(callout.number) + QStringLiteral(": ")
                  : QString();
        const Callout c = callout.error.isEmpty()
                              ? read_callout(callout.text)
                              : Callout{std::nullopt, std::nullopt, callout.error, {}, {}};
        if (!c.read()) {
            out() << where << "error: " << shown(c.error) << "\n";
            unreadable = true;
            continue;
        }
        const auto findings = c.weld        ? check::check_weld(*c.weld, o.standard)
                              : c.companion ? check::check_companion(*c.companion, o.standard)
                              : c.model     ? check::check_frame(*c.model, o.standard)
                                            : check::check_frame(*c.frame, o.standard);
        for (const check::Finding &f : findings) {
            out() << where << severity_word(f.severity) << ": "
                  << (f.segment == check::Segment::Lower ? "Lower segment: " : "") << f.message
                  << " [" << f.rule << "]\n";
            errors = errors || f.severity == check::Severity::Error;
        }
    }
    return unreadable ? 2 : errors ? 1 : 0;
}

// The window's history file: listed, or a callout added first.
int history_command(const QStringList &args) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption file{QStringLiteral("file"), {}, QStringLiteral("FILE")};
    const QCommandLineOption add{QStringLiteral("add"), {}, QStringLiteral("CALLOUT")};
    const QCommandLineOption name{QStringLiteral("name"), {}, QStringLiteral("NAME")};
    parser.addOptions({file, add, name});
    if (!parser.parse(QStringList{QStringLiteral("sorvik-wizard")} + args.mid(1))) {
        err() << "sorvik-wizard: " << shown(parser.errorText()) << "\n";
        return 2;
    }
    if (!parser.positionalArguments().isEmpty() || (parser.isSet(name) && !parser.isSet(add))) {
        err() << "sorvik-wizard: history takes --add CALLOUT, with --name NAME if wanted\n";
        return 2;
    }
    const QString path =
        parser.isSet(file) ? parser.value(file) : data_folder() + history_file_name;
    HistoryLoad loaded = load_history(path);
    if (!loaded.error.isEmpty()) {
        err() << "sorvik-wizard: " << shown(path) << ": " << loaded.error << "\n";
        return 2;
    }
    if (!parser.isSet(add)) {
        const QByteArray text = loaded.history.toText();
        // The entries without the file's comment lines.
        for (const QByteArray &line : text.split('\n'))
            if (!line.isEmpty() && !line.startsWith('#'))
                out().append(line + '\n');
        return 0;
    }
    const Callout c = read_callout(parser.value(add));
    if (!c.frame && !c.weld) {
        err() << "sorvik-wizard: " << shown(c.error) << "\n";
        return 2;
    }
    CalloutHistory &history = loaded.history;
    history.add(c.weld ? text_form::weld_text(*c.weld) : text_form::unicode_text(*c.frame));
    if (parser.isSet(name))
        history.setFavourite(0, true, parser.value(name));
    QString error;
    if (!save_history(path, history, &error)) {
        err() << "sorvik-wizard: " << shown(path) << ": " << error << "\n";
        return 2;
    }
    return 0;
}

} // namespace

bool wants_command_line(const QStringList &args) {
    return !args.isEmpty() && (subcommands.contains(args.first()) || args.first() == u"--help" ||
                               args.first() == u"-h" || args.first() == u"--version");
}

int run_command_line(const QStringList &args) {
    const QString first = args.value(0);
    if (first == u"--help" || first == u"-h" || args.mid(1).contains(QStringLiteral("--help"))) {
        out() << usage_text;
        return finish_output(0);
    }
    if (first == u"--version") {
        out() << "sorvik-wizard " << QCoreApplication::applicationVersion() << "\n";
        return finish_output(0);
    }
    if (first == u"history") {
        const int status = history_command(args);
        err().flush();
        return finish_output(status);
    }
    const std::optional<Options> o = read_options(args);
    if (!o) {
        err() << "Try 'sorvik-wizard --help'.\n";
        return 2;
    }
    const int status = o->command == u"render" ? render(*o) : check_callouts(*o);
    err().flush();
    return finish_output(status);
}
