/*
 * Writes a read callout as indented JSON, with one writer for each kind of callout: builder
 * frames, frames of the full model, welding symbols and symbols beside a frame, and callout_json
 * chooses among them by kind. Codes become names or letters through codemap lookups. Many fields
 * are written only when they are set, so a reader of the JSON must treat a missing key as unset.
 * The weld writer builds on weld_words and the companion writer on text_form, so their wording
 * follows the text form.
 */
#include "callout_json.h"

#include "characteristics.h"
#include "codemap.h"
#include "companion_text.h"
#include "text_form.h"
#include "weld_words.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {

QJsonObject segment_json(const FrameSelection &sel) {
    QJsonObject o;
    // A symbol code with no codemap characteristic leaves the key out rather than writing an empty
    // name.
    if (const codemap::Characteristic *c = codemap::characteristic(sel.symbol))
        o[QStringLiteral("characteristic")] = QString::fromLatin1(c->name);
    o[QStringLiteral("diameter")] = sel.dia;
    o[QStringLiteral("tolerance")] = sel.tolerance.trimmed();
    if (const codemap::Modifier *m = codemap::modifier(sel.condition))
        o[QStringLiteral("modifier")] = QString(QChar(m->letter));
    QJsonArray datums;
    // A datum slot with letter 0 is empty and is skipped, so slots A, empty, C give an array of
    // two objects.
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

} // namespace

QByteArray frame_json(const FrameCallout &f) {
    // lower and composite appear only for a composite frame, and composite only when its symbol
    // maps to a characteristic.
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
    // A zero code gives an empty string, so an unset end or weld type is written as "" and is not
    // looked up.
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
    // The copy drops both sides and the tail text, which are already written under their own keys,
    // so weld_words::fields gives only the remaining fields; for example "a | b" becomes ["a",
    // "b"], and across is left out when nothing remains.
    WeldSelection rest = w;
    rest.arrow_side = rest.other_side = {};
    rest.tail_text.clear();
    const QString more = weld_words::fields(rest);
    QJsonArray across;
    for (const QString &field : more.split(QStringLiteral(" | "), Qt::SkipEmptyParts))
        across.append(field);
    if (!across.isEmpty())
        o[QStringLiteral("across")] = across;
    if (!w.tail_text.isEmpty())
        o[QStringLiteral("tail_text")] = w.tail_text;
    // The weld's fields sit under a single "weld" key.
    return QJsonDocument(QJsonObject{{QStringLiteral("weld"), o}}).toJson(QJsonDocument::Indented);
}

namespace {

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
    // The enum values index these arrays, so their order must match the enums; index 0 gives "any"
    // for process and empty strings for limit and bound, which are written as they are.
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

} // namespace

QByteArray companion_json(const Companion &c) {
    // std::visit picks the companion_fields overload for the alternative held, so each alternative
    // of Companion needs one; the text form is then added for every kind.
    QJsonObject o = std::visit([](const auto &value) { return companion_fields(value); }, c);
    o[QStringLiteral("text")] = text_form::companion_text(c);
    return QJsonDocument(QJsonObject{{QStringLiteral("companion"), o}})
        .toJson(QJsonDocument::Indented);
}

QByteArray model_json(const frame_model::Frame &f) {
    QJsonArray segments;
    for (std::size_t n = 0; n < f.segments.size(); ++n) {
        const frame_model::Segment &s = f.segments[n];
        QJsonObject o;
        // The characteristic name is found by scanning the codemap list for the segment's kind; no
        // match leaves the key out.
        for (const codemap::Characteristic &c : codemap::characteristics())
            if (c.kind == frame_model::characteristic(f, n))
                o[QStringLiteral("characteristic")] = QString::fromLatin1(c.name);
        static const char *shapes[] = {"", "diameter", "spherical diameter"};
        // Indexed by the ZoneShape value; a shape of none writes no zone key.
        if (s.tolerance.shape != frame_model::ZoneShape::none)
            o[QStringLiteral("zone")] = QString::fromLatin1(shapes[int(s.tolerance.shape)]);
        o[QStringLiteral("tolerance")] = s.tolerance.value;
        // A unit length goes under per_unit_area or per_unit_length as unit_area says, and neither
        // key appears when it is empty.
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
        // datums is an array of cells, each one an array of letter objects, so a cell with two
        // letters gives an inner array of two.
        for (const frame_model::DatumCell &cell : s.datums) {
            QJsonArray letters;
            for (const frame_model::DatumLetter &d : cell.letters) {
                // Indexed by the DatumCondition value; a condition of none writes no modifier.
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
    // Signs beside the frame are written only when set; between is written as a [from, to] pair
    // whenever its start is given.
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

QByteArray callout_json(const callout::Callout &c) {
    // Each case reads the optional that matches its kind; Kind::none breaks out to the empty
    // result.
    switch (c.kind) {
    case callout::Kind::none:
        break;
    case callout::Kind::frame:
        return frame_json(*c.frame);
    case callout::Kind::model_frame:
        return model_json(*c.model);
    case callout::Kind::weld:
        return weld_json(*c.weld);
    case callout::Kind::companion:
        return companion_json(*c.companion);
    }
    return {};
}

} // namespace cli
