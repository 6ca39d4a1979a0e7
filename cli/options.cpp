#include "options.h"

#include "console.h"
#include "work_limits.h"

#include <QCommandLineParser>
#include <cmath>
#include <unistd.h>

namespace cli {

const QStringList subcommands = {QStringLiteral("render"), QStringLiteral("check"),
                                 QStringLiteral("explain"), QStringLiteral("history")};

const char *const usage_text = R"(Usage:
  sorvik-wizard                 start the window
  sorvik-wizard render [--format text|unicode|html|svg|png|dxf|json] [--size PT] [--scale N]
                       [--height H] [--units mm|in] [-o FILE] CALLOUT
  sorvik-wizard render --batch FILE --outdir DIR [--format svg|png|dxf] [--size PT]
                       [--scale N] [--height H] [--units mm|in]
  sorvik-wizard check [--standard asme|iso] CALLOUT...
  sorvik-wizard check [--standard asme|iso] --batch FILE
  sorvik-wizard explain [--standard asme|iso] [--format text|json] CALLOUT...
  sorvik-wizard explain [--standard asme|iso] [--format text|json] --batch FILE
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
--height H    dxf: the letter height in the drawing's unit (0.12 in, or 3.5 mm
              with --units mm, by default)
--units U     dxf: the drawing's unit, mm or in (in by default)
-o FILE       the file to write; "-" is standard output. A link is followed and
              its target replaced, a pipe or device written to, a folder refused.
              png is not written to a terminal unless -o is given.

A batch file holds one callout a line, NAME<TAB>CALLOUT for render (each NAME
once); lines starting with "#" and empty lines are skipped; FILE "-" is
standard input.

explain says what each callout means in plain sentences under the standard;
--format json writes one object a line, with each clause and its source.

history lists the window's History and Favourites, most recent first, a
favourite as "favourite<TAB>NAME<TAB>CALLOUT"; --add puts a callout first in
it, --name makes it a favourite of that name. FILE is the window's history
file, ~/SorvikWizard.history, unless given.

Exit status: 0 done, 1 the check found errors, 2 a callout, an option or a file
could not be read or written.
)";

namespace {

constexpr const char *format_names[] = {"text", "unicode", "html", "json", "svg", "png", "dxf"};

std::optional<Format> format_named(const QString &word) {
    for (int n = 0; n < int(std::size(format_names)); ++n)
        if (word == QLatin1String(format_names[n]))
            return Format(n);
    return std::nullopt;
}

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
    QCommandLineOption height{QStringLiteral("height"), {}, QStringLiteral("H")};
    QCommandLineOption units{QStringLiteral("units"), {}, QStringLiteral("mm|in")};

    QList<QCommandLineOption> of(const QString &command) const {
        if (command == u"render")
            return {format, size, scale, output, batch, outdir, height, units};
        if (command == u"explain")
            return {standard, batch, format};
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

} // namespace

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
                      << shown(unknown.first()) << " applies to " << other << ", not to "
                      << o.command << "\n";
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
    if (format_given) {
        const QString word = parser.value(table.format);
        const auto known = format_named(word);
        if (!known) {
            err() << "sorvik-wizard: unknown format \"" << shown(word)
                  << "\": text, unicode, html, json, svg, png or dxf\n";
            return std::nullopt;
        }
        o.format = *known;
    }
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
    if (parser.isSet(table.units)) {
        const QString v = parser.value(table.units);
        if (v != u"mm" && v != u"in") {
            err() << "sorvik-wizard: --units is mm or in, not \"" << shown(v) << "\"\n";
            return std::nullopt;
        }
        o.dxf.unit = v == u"mm" ? DrawingUnit::mm : DrawingUnit::inch;
        o.dxf.letter_height = default_letter_height(o.dxf.unit);
    }
    if (parser.isSet(table.height)) {
        const bool mm = o.dxf.unit == DrawingUnit::mm;
        const double per_mm = mm ? 1 : 1 / 25.4;
        const auto n =
            number_in(QStringLiteral("height"), parser.value(table.height),
                      limits::min_letter_height_mm * per_mm, limits::max_letter_height_mm * per_mm);
        if (!n)
            return std::nullopt;
        o.dxf.letter_height = *n;
    }
    // `-o frame.png` without --format means a PNG, as the name says: text in
    // a file named for a picture would be a broken picture.
    if (!format_given && o.command == u"render" && parser.isSet(table.output))
        for (const Format f : {Format::svg, Format::png, Format::dxf, Format::html, Format::json})
            if (parser.value(table.output).endsWith(u'.' + format_name(f), Qt::CaseInsensitive))
                o.format = f;
    if ((parser.isSet(table.height) || parser.isSet(table.units)) && o.format != Format::dxf) {
        err() << "sorvik-wizard: --height and --units apply to --format dxf only\n";
        return std::nullopt;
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
    if (o.command == u"check" || o.command == u"explain") {
        if (parser.isSet(table.batch) == !o.callouts.isEmpty()) {
            err() << "sorvik-wizard: " << o.command << " takes callouts or --batch FILE\n";
            return std::nullopt;
        }
        if (o.format != Format::text && o.format != Format::json) {
            err() << "sorvik-wizard: explain writes text or json\n";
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
            o.format = Format::svg;
        if (!is_picture(o.format)) {
            err() << "sorvik-wizard: render --batch writes svg, png or dxf\n";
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
    if (o.format == Format::png && !o.output_given && ::isatty(STDOUT_FILENO)) {
        err() << "sorvik-wizard: a PNG is not written to a terminal: give -o FILE (-o - for "
                 "standard output)\n";
        return std::nullopt;
    }
    return o;
}

bool is_picture(Format format) {
    return format == Format::svg || format == Format::png || format == Format::dxf;
}

QString format_name(Format format) {
    return QString::fromLatin1(format_names[int(format)]);
}

} // namespace cli
