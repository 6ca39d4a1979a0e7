#include "companion_text.h"

#include "companion_check.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace text_form {
namespace {

struct Word {
    QString text;
    int column; // 1-based
};

struct Unreadable {
    QString message;
};

[[noreturn]] void fail(const QString &what, int column) {
    throw Unreadable{QStringLiteral("%1 at column %2").arg(what).arg(column)};
}

QString quoted(const QString &word) {
    return QStringLiteral("\u201C%1\u201D").arg(word);
}

std::vector<Word> words(const QString &text) {
    std::vector<Word> out;
    static const QRegularExpression word(QStringLiteral("\\S+"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.push_back({m.captured(), int(m.capturedStart()) + 1});
    }
    return out;
}

bool is(const Word &w, const char *word) {
    return w.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool is_diameter(const QString &w) {
    return w.compare(u"dia", Qt::CaseInsensitive) == 0 || w == u"⌀" || w == u"ø" || w == u"Ø";
}

// A diameter sign written against its number ("⌀6") is read as two words.
std::pair<bool, QString> split_diameter(const QString &w) {
    if (w.size() > 1 && (w[0] == u'⌀' || w[0] == u'ø' || w[0] == u'Ø'))
        return {true, w.mid(1)};
    return {false, w};
}

bool is_number(const QString &w) {
    static const QRegularExpression number(QStringLiteral("^(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    return number.match(w).hasMatch();
}

// The reader's position in the words after the first.
struct Reader {
    std::vector<Word> words;
    std::size_t at = 1;
    int end_column;
    QString text; // the callout as given: "method" takes the rest of it as it is

    bool done() const { return at >= words.size(); }
    const Word &peek() const { return words[at]; }
    const Word &take() { return words[at++]; }
    int column() const { return done() ? end_column : words[at].column; }
};

QString datum_letters(const Word &w) {
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]{1,2}$"));
    if (!letters.match(w.text).hasMatch())
        fail(quoted(w.text) + QStringLiteral(" is not a datum letter"), w.column);
    return w.text.toUpper();
}

DatumFeature read_datum(Reader &r) {
    if (r.done())
        fail(QStringLiteral("a datum letter is missing"), r.column());
    DatumFeature d{datum_letters(r.take())};
    if (!r.done() && (is(r.peek(), "open") || is(r.peek(), "filled")))
        d.open = is(r.take(), "open");
    return d;
}

DatumTarget read_target(Reader &r) {
    if (r.done())
        fail(QStringLiteral("a datum target's label (A1) is missing"), r.column());
    static const QRegularExpression label(QStringLiteral("^([A-Za-z]{0,2})(\\d{0,3})$"));
    const Word &l = r.take();
    const QRegularExpressionMatch m = label.match(l.text);
    if (!m.hasMatch())
        fail(quoted(l.text) + QStringLiteral(" is not a datum target's label (A1)"), l.column);
    DatumTarget t;
    t.letters = m.captured(1).toUpper();
    t.number = m.captured(2);
    static const QRegularExpression size(
        QStringLiteral("^(\\d+([.,]\\d*)?|[.,]\\d+)([x×*](\\d+([.,]\\d*)?|[.,]\\d+))?$"));
    if (!r.done() && is(r.peek(), "point")) {
        r.take();
        t.point = true;
    }
    if (!r.done() && is_diameter(r.peek().text)) {
        r.take();
        t.dia = true;
    }
    if (!r.done() && !is(r.peek(), "movable")) {
        const Word &w = r.take();
        auto [dia, rest] = split_diameter(w.text);
        if (!size.match(rest).hasMatch())
            fail(quoted(w.text) + QStringLiteral(" is not a target size (6, or 10x20 for an area)"),
                 w.column);
        t.dia = t.dia || dia;
        t.size = rest;
    }
    if (!r.done() && is(r.peek(), "movable")) {
        r.take();
        t.movable = true;
    }
    return t;
}

BasicDimension read_basic(Reader &r) {
    BasicDimension b;
    if (!r.done() && is_diameter(r.peek().text)) {
        r.take();
        b.dia = true;
    }
    if (r.done())
        fail(QStringLiteral("the basic dimension's value is missing"), r.column());
    const Word &w = r.take();
    auto [dia, rest] = split_diameter(w.text);
    static const QRegularExpression value(QStringLiteral("^(\\d+([.,]\\d*)?|[.,]\\d+)°?$"));
    if (!value.match(rest).hasMatch())
        fail(quoted(w.text) + QStringLiteral(" is not a basic dimension's value"), w.column);
    b.dia = b.dia || dia;
    b.value = rest;
    return b;
}

QString lay_sign(const QString &w) {
    if (w.compare(u"perp", Qt::CaseInsensitive) == 0 || w == u"⟂")
        return QStringLiteral("⊥");
    if (w.size() == 1) {
        const QChar c = w[0].toUpper();
        if (std::find(std::begin(lay_signs), std::end(lay_signs), c.unicode()) !=
            std::end(lay_signs))
            return c;
    }
    return {};
}

bool is_parameter(const QString &w) {
    static const QRegularExpression name(QStringLiteral("^[A-Z][A-Za-z0-9]{0,5}$"));
    return name.match(w).hasMatch();
}

SurfaceTexture read_surface(Reader &r) {
    SurfaceTexture t;
    auto limit = SurfaceRequirement::Limit::none;
    int limit_column = 0;
    QStringList method;
    // Each entry once, as a frame's modifiers are.
    QStringList given;
    const auto once = [&](const Word &w, const QString &entry) {
        if (given.contains(entry))
            fail(quoted(w.text) + QStringLiteral(" is written twice"), w.column);
        given << entry;
    };
    while (!r.done()) {
        const Word &w = r.take();
        const auto next_is_value = [&] { return !r.done() && is_number(r.peek().text); };
        if (is(w, "removal") || is(w, "removal-required")) {
            once(w, QStringLiteral("process"));
            t.process = SurfaceTexture::Process::removal_required;
        } else if (is(w, "no-removal") || is(w, "prohibited")) {
            once(w, QStringLiteral("process"));
            t.process = SurfaceTexture::Process::removal_prohibited;
        } else if (is(w, "all-around") || is(w, "around")) {
            once(w, QStringLiteral("all-around"));
            t.all_around = true;
        } else if (is(w, "lay")) {
            once(w, QStringLiteral("lay"));
            if (r.done() || lay_sign(r.peek().text).isEmpty())
                fail(QStringLiteral("“lay” needs one of = ⊥ X M C R P"), r.column());
            t.lay = lay_sign(r.take().text);
        } else if (is(w, "allowance")) {
            once(w, QStringLiteral("allowance"));
            if (!next_is_value())
                fail(QStringLiteral("“allowance” needs a value"), r.column());
            t.allowance = r.take().text;
        } else if (is(w, "uin") || w.text == u"µin" || w.text == u"μin") {
            once(w, QStringLiteral("unit"));
            t.microinch = true;
        } else if (is(w, "um") || w.text == u"µm" || w.text == u"μm") {
            once(w, QStringLiteral("unit"));
            t.microinch = false;
        } else if (is(w, "method") && method.isEmpty()) {
            // The rest of the callout, spaces and all, whatever words it holds.
            once(w, QStringLiteral("method"));
            QString rest = r.text.mid(w.column - 1 + w.text.size());
            if (rest.startsWith(u' '))
                rest.remove(0, 1);
            if (rest.trimmed().isEmpty())
                fail(QStringLiteral("“method” needs the production method"), r.column());
            t.method = rest;
            r.at = r.words.size();
            break;
        } else if ((is(w, "max") || is(w, "min")) && !t.requirements.empty() &&
                   t.requirements.back().bound == SurfaceRequirement::Bound::none) {
            t.requirements.back().bound =
                is(w, "max") ? SurfaceRequirement::Bound::max : SurfaceRequirement::Bound::min;
        } else if ((w.text == u"U" || w.text == u"L") && !r.done() &&
                   (is_parameter(r.peek().text) || is_number(r.peek().text))) {
            limit = w.text == u"U" ? SurfaceRequirement::Limit::upper
                                   : SurfaceRequirement::Limit::lower;
            limit_column = w.column;
        } else if (is_number(w.text) || (is_parameter(w.text) && next_is_value())) {
            SurfaceRequirement q;
            q.limit = limit;
            if (!is_number(w.text))
                q.parameter = w.text;
            q.value = is_number(w.text) ? w.text : r.take().text;
            if (t.requirements.size() == 2)
                fail(QStringLiteral("a surface texture symbol holds at most two requirements"),
                     w.column);
            t.requirements.push_back(q);
            limit = SurfaceRequirement::Limit::none;
        } else if (is_parameter(w.text) &&
                   (check::known_surface_parameter(w.text) || w.text.size() == 1)) {
            fail(quoted(w.text) + QStringLiteral(" needs a value"), r.column());
        } else if (w.text[0].isLetter()) {
            method << w.text;
        } else {
            fail(quoted(w.text) + QStringLiteral(" cannot be read"), w.column);
        }
    }
    if (limit != SurfaceRequirement::Limit::none)
        fail(QStringLiteral("a limit needs a parameter and a value after it"), limit_column);
    if (!method.isEmpty())
        t.method = method.join(u' ');
    return t;
}

QString write(const DatumFeature &d) {
    return QStringLiteral("datum ") + d.letters + (d.open ? QStringLiteral(" open") : QString());
}

QString write(const DatumTarget &t) {
    QString s = QStringLiteral("target ") + t.letters + t.number;
    if (t.point)
        s += QStringLiteral(" point");
    if (t.dia)
        s += QStringLiteral(" dia");
    if (!t.size.isEmpty())
        s += u' ' + t.size;
    if (t.movable)
        s += QStringLiteral(" movable");
    return s;
}

QString write(const BasicDimension &b) {
    return QStringLiteral("basic ") + (b.dia ? QStringLiteral("dia ") : QString()) + b.value;
}

QString write(const SurfaceTexture &t) {
    QStringList s{QStringLiteral("surface")};
    if (t.process == SurfaceTexture::Process::removal_required)
        s << QStringLiteral("removal");
    else if (t.process == SurfaceTexture::Process::removal_prohibited)
        s << QStringLiteral("no-removal");
    for (const SurfaceRequirement &q : t.requirements) {
        if (q.limit != SurfaceRequirement::Limit::none)
            s << (q.limit == SurfaceRequirement::Limit::upper ? QStringLiteral("U")
                                                              : QStringLiteral("L"));
        if (!q.parameter.isEmpty())
            s << q.parameter;
        s << q.value;
        if (q.bound != SurfaceRequirement::Bound::none)
            s << (q.bound == SurfaceRequirement::Bound::max ? QStringLiteral("max")
                                                            : QStringLiteral("min"));
    }
    if (t.microinch)
        s << QStringLiteral("µin");
    if (!t.lay.isEmpty())
        s << QStringLiteral("lay") << t.lay;
    if (t.all_around)
        s << QStringLiteral("all-around");
    if (!t.allowance.isEmpty())
        s << QStringLiteral("allowance") << t.allowance;
    // Last, after a keyword, so that no word of it is read as an entry (a
    // "max" after a value would bind to the value).
    if (!t.method.isEmpty())
        s << QStringLiteral("method") << t.method;
    return s.join(u' ');
}

} // namespace

bool is_companion(const QString &callout) {
    const std::vector<Word> w = words(callout);
    return !w.empty() &&
           (is(w[0], "datum") || is(w[0], "target") || is(w[0], "basic") || is(w[0], "surface"));
}

CompanionResult read_companion(const QString &callout) {
    Reader r{words(callout), 1, int(callout.size()) + 1, callout};
    try {
        if (r.words.empty())
            fail(QStringLiteral("the callout is empty"), 1);
        const Word &first = r.words[0];
        Companion c;
        if (is(first, "datum"))
            c = read_datum(r);
        else if (is(first, "target"))
            c = read_target(r);
        else if (is(first, "basic"))
            c = read_basic(r);
        else if (is(first, "surface"))
            c = read_surface(r);
        else
            fail(quoted(first.text) + QStringLiteral(" is not datum, target, basic or surface"),
                 first.column);
        if (!r.done())
            fail(quoted(r.peek().text) + QStringLiteral(" is not expected here"), r.peek().column);
        return {c, {}};
    } catch (const Unreadable &e) {
        return {std::nullopt, e.message};
    }
}

QString companion_text(const Companion &companion) {
    return std::visit([](const auto &c) { return write(c); }, companion);
}

} // namespace text_form
