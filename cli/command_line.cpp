#include "command_line.h"

#include "bundled_font.h"
#include "characteristics.h"
#include "clipboard.h"
#include "codemap.h"
#include "folder_writer.h"
#include "frame_check.h"
#include "picture_png.h"
#include "picture_svg.h"
#include "renderer.h"
#include "save_picture.h"
#include "text_form.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRawFont>
#include <QTextStream>
#include <algorithm>
#include <optional>
#include <tuple>

namespace {

const QStringList subcommands = {QStringLiteral("render"), QStringLiteral("check")};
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
  sorvik-wizard --help | --version

A callout is a frame in the text form, "pos dia .005 M | A | B | C", or in Unicode
pipe text, "|⌖|⌀.005Ⓜ|A|B|C|"; ";" starts the lower segment of a composite frame.
A batch file holds one callout a line, NAME<TAB>CALLOUT for render; lines starting
with "#" and empty lines are skipped; FILE "-" is standard input.

Exit status: 0 done, 1 the check found errors, 2 a callout, an option or a file
could not be read or written.
)";

QTextStream &out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream &err() {
    static QTextStream s(stderr);
    return s;
}

struct Options {
    QString command;
    QString format = QStringLiteral("text");
    int size = 36;
    float scale = 1;
    QString output;
    QString batch;
    QString outdir;
    check::Standard standard = check::Standard::AsmeY14_5_2018;
    QStringList callouts;
};

// Reads the options; on a mistake says what is wrong and returns nothing.
std::optional<Options> read_options(const QStringList &args) {
    Options o;
    o.command = args.value(0);
    bool format_given = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) {
                err() << "sorvik-wizard: " << a << " needs a value\n";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == u"--format") {
            const auto v = value();
            if (!v)
                return std::nullopt;
            o.format = *v;
            format_given = true;
        } else if (a == u"--size" || a == u"--scale") {
            const auto v = value();
            if (!v)
                return std::nullopt;
            bool ok = false;
            const double n = v->toDouble(&ok);
            if (!ok || n <= 0 || n > (a == u"--size" ? 1000 : 16)) {
                err() << "sorvik-wizard: " << a << " takes a positive number, not \"" << *v
                      << "\"\n";
                return std::nullopt;
            }
            if (a == u"--size")
                o.size = int(n);
            else
                o.scale = float(n);
        } else if (a == u"-o" || a == u"--output" || a == u"--batch" || a == u"--outdir" ||
                   a == u"--standard") {
            const auto v = value();
            if (!v)
                return std::nullopt;
            if (a == u"--batch")
                o.batch = *v;
            else if (a == u"--outdir")
                o.outdir = *v;
            else if (a == u"--standard") {
                if (*v != u"asme" && *v != u"iso") {
                    err() << "sorvik-wizard: --standard is asme or iso\n";
                    return std::nullopt;
                }
                o.standard =
                    *v == u"iso" ? check::Standard::Iso1101 : check::Standard::AsmeY14_5_2018;
            } else
                o.output = *v;
        } else if (a == u"--") {
            o.callouts += args.mid(i + 1);
            break;
        } else if (a.startsWith(u"--")) {
            err() << "sorvik-wizard: unknown option " << a << "\n";
            return std::nullopt;
        } else {
            o.callouts << a;
        }
    }
    if (!text_formats.contains(o.format) && !picture_formats.contains(o.format)) {
        err() << "sorvik-wizard: unknown format " << o.format << "\n";
        return std::nullopt;
    }
    if (o.command == u"render") {
        if (!o.batch.isEmpty()) {
            if (o.outdir.isEmpty() || !o.callouts.isEmpty()) {
                err() << "sorvik-wizard: render --batch FILE takes --outdir DIR and no callout\n";
                return std::nullopt;
            }
            if (!format_given)
                o.format = QStringLiteral("svg");
            if (!picture_formats.contains(o.format)) {
                err() << "sorvik-wizard: render --batch writes svg or png\n";
                return std::nullopt;
            }
        } else if (o.callouts.size() != 1) {
            err() << "sorvik-wizard: render takes one callout (quote it)\n";
            return std::nullopt;
        }
    } else if (o.batch.isEmpty() && o.callouts.isEmpty()) {
        err() << "sorvik-wizard: check takes callouts or --batch FILE\n";
        return std::nullopt;
    }
    return o;
}

// Writes the whole file or nothing; says why it failed.
bool write_file(const QString &path, const QByteArray &bytes) {
    QString error;
    if (writeOutputFile(path, bytes, error))
        return true;
    err() << "sorvik-wizard: cannot write " << path << ": " << error << "\n";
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
    return QJsonDocument(QJsonObject{{QStringLiteral("weld"), o}}).toJson(QJsonDocument::Indented);
}

// A frame or a welding symbol, as read from its text form.
struct Callout {
    std::optional<FrameCallout> frame;
    std::optional<WeldSelection> weld;
    QString error; // when neither reads
};

Callout read_callout(const QString &text) {
    if (text_form::is_weld(text)) {
        text_form::WeldResult r = text_form::read_weld(text);
        return {std::nullopt, r.weld, r.error};
    }
    text_form::FrameResult r = text_form::read_frame(text);
    return {r.frame, std::nullopt, r.error};
}

// The Top line, and a composite frame's Bottom line.
std::pair<QString, QString> lines_of(const Callout &c) {
    if (c.weld)
        return {compose_weld(*c.weld), QString()};
    const FrameCallout &f = *c.frame;
    return {compose_frame(f.upper), f.composite ? compose_frame(f.lower) : QString()};
}

RenderInput picture_input(const Callout &c, const QString &top, const QString &bottom,
                          const Options &o) {
    RenderInput in;
    in.top = top;
    in.bottom = bottom;
    in.font = symbol_font(o.size);
    if (c.frame && c.frame->composite && c.frame->composite_symbol)
        in.composite = QString(QChar(c.frame->composite_symbol));
    in.paste_size = o.size;
    in.scale = o.scale;
    return in;
}

// The callout in `format`; nothing when it cannot be drawn.
// What draws the pictures, kept for a whole batch: each glyph is drawn once.
struct Drawing {
    SymbolRenderer renderer;
    PictureSvgWriter svg;
};

std::optional<QByteArray> rendered(const Callout &c, const Options &o, Drawing &drawing) {
    const auto [top, bottom] = lines_of(c);
    if (o.format == u"text")
        return (bottom.isEmpty() ? top : top + u'\n' + bottom).toUtf8() + '\n';
    if (o.format == u"unicode")
        return (c.weld ? text_form::weld_text(*c.weld) : text_form::unicode_text(*c.frame))
                   .toUtf8() +
               '\n';
    if (o.format == u"html")
        return line_html(top, symbol_font_family, o.size) + '\n';
    if (o.format == u"json")
        return c.weld ? weld_json(*c.weld) : frame_json(*c.frame);
    const RenderInput in = picture_input(c, top, bottom, o);
    if (o.format == u"svg")
        return drawing.svg.write(drawing.renderer.scene(in), in.scale);
    QImage image;
    if (!drawing.renderer.render(in, image))
        return std::nullopt;
    // The same bytes the clipboard offers.
    const QByteArray png = picture_png(image);
    if (png.isEmpty())
        return std::nullopt;
    return png;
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

// One callout a line; "#" comments and blank lines skipped. Returns the lines
// with their numbers, or nothing when the file cannot be read.
std::optional<QList<std::pair<int, QString>>> read_batch(const QString &path) {
    QFile file;
    const bool opened = path == u"-" ? file.open(stdin, QIODevice::ReadOnly)
                                     : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        err() << "sorvik-wizard: cannot read " << path << ": " << file.errorString() << "\n";
        return std::nullopt;
    }
    QList<std::pair<int, QString>> lines;
    int number = 0;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        ++number;
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            continue;
        lines.append({number, line});
    }
    return lines;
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
        if (!c.frame && !c.weld) {
            err() << "sorvik-wizard: " << c.error << "\n";
            return 2;
        }
        const auto bytes = rendered(c, o, drawing);
        if (!bytes) {
            err() << "sorvik-wizard: the picture is too large to draw\n";
            return 2;
        }
        if (o.output.isEmpty() || o.output == u"-") {
            QFile stdout_file;
            stdout_file.open(stdout, QIODevice::WriteOnly);
            return stdout_file.write(*bytes) == bytes->size() && stdout_file.flush() ? 0 : 2;
        }
        return write_file(o.output, *bytes) ? 0 : 2;
    }

    const auto lines = read_batch(o.batch);
    if (!lines)
        return 2;
    if (!QDir().mkpath(o.outdir)) {
        err() << "sorvik-wizard: cannot make the folder " << o.outdir << "\n";
        return 2;
    }
    // Files are written while the next callouts are drawn.
    FolderWriter writer(o.outdir);
    if (!writer.isOpen()) {
        err() << "sorvik-wizard: cannot open the folder " << o.outdir << ": " << writer.openError()
              << "\n";
        return 2;
    }
    int status = 0;
    std::vector<std::pair<int, QString>> written; // each file's line and name
    for (const auto &[number, line] : *lines) {
        const auto where = [&, n = number] {
            return o.batch + u':' + QString::number(n) + QStringLiteral(": ");
        };
        const qsizetype tab = line.indexOf(u'\t');
        const QString name = line.left(tab).trimmed();
        if (tab < 0 || !plain_file_name(name)) {
            err() << where() << "error: expected NAME<TAB>CALLOUT with a plain file name\n";
            status = 2;
            continue;
        }
        const Callout c = read_callout(line.mid(tab + 1));
        if (!c.frame && !c.weld) {
            err() << where() << "error: " << c.error << "\n";
            status = 2;
            continue;
        }
        auto bytes = rendered(c, o, drawing);
        if (!bytes) {
            err() << where() << "error: the picture is too large to draw\n";
            status = 2;
            continue;
        }
        written.push_back({number, name + u'.' + o.format});
        writer.write(written.back().second, std::move(*bytes));
    }
    for (const FolderWriter::Failure &f : writer.finish()) {
        const auto &[number, file] = written[f.index];
        err() << o.batch << ':' << number << ": error: cannot write "
              << QDir(o.outdir).filePath(file) << ": " << f.error << "\n";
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
    QList<std::pair<int, QString>> callouts;
    const bool batch = !o.batch.isEmpty() || o.callouts == QStringList{QStringLiteral("-")};
    if (batch) {
        const auto lines = read_batch(o.batch.isEmpty() ? QStringLiteral("-") : o.batch);
        if (!lines)
            return 2;
        for (const auto &[n, line] : *lines) // NAME<TAB>CALLOUT or a bare callout
            callouts.append({n, line.mid(line.indexOf(u'\t') + 1)});
    } else {
        for (const QString &c : o.callouts)
            callouts.append({0, c});
    }
    const QString file = o.batch.isEmpty() ? QStringLiteral("-") : o.batch;
    bool errors = false, unreadable = false;
    for (const auto &[number, callout] : callouts) {
        const QString where =
            batch ? file + u':' + QString::number(number) + QStringLiteral(": ") : QString();
        const Callout c = read_callout(callout);
        if (!c.frame && !c.weld) {
            out() << where << "error: " << c.error << "\n";
            unreadable = true;
            continue;
        }
        const auto findings = c.weld ? check::check_weld(*c.weld, o.standard)
                                     : check::check_frame(*c.frame, o.standard);
        for (const check::Finding &f : findings) {
            out() << where << severity_word(f.severity) << ": "
                  << (f.segment == check::Segment::Lower ? "Lower segment: " : "") << f.message
                  << " [" << f.rule << "]\n";
            errors = errors || f.severity == check::Severity::Error;
        }
    }
    out().flush();
    return unreadable ? 2 : errors ? 1 : 0;
}

} // namespace

bool wants_command_line(const QStringList &args) {
    return !args.isEmpty() && (subcommands.contains(args.first()) || args.first() == u"--help" ||
                               args.first() == u"-h" || args.first() == u"--version");
}

int run_command_line(const QStringList &args) {
    const QString first = args.value(0);
    if (first == u"--help" || first == u"-h") {
        out() << usage_text;
        return 0;
    }
    if (first == u"--version") {
        out() << "sorvik-wizard " << QCoreApplication::applicationVersion() << "\n";
        return 0;
    }
    const std::optional<Options> o = read_options(args);
    if (!o) {
        err() << "Try 'sorvik-wizard --help'.\n";
        return 2;
    }
    const int status = o->command == u"render" ? render(*o) : check_callouts(*o);
    out().flush();
    return status;
}
