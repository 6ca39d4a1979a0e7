#include "companion_check.h"

#include "rule_table.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace check {
namespace {

using namespace rule_table;

bool excluded_letter(const QString &letters) {
    return letters.contains(u'I') || letters.contains(u'O') || letters.contains(u'Q');
}

const Rule<DatumFeature> datum_rules[] = {
    {"datum.letter", Error, Error, [](const DatumFeature &d) { return excluded_letter(d.letters); },
     "I, O and Q are not used as datum letters.", "ASME Y14.5: datum feature identifiers"},
};

bool area(const DatumTarget &t) {
    return t.size.contains(u'x') || t.size.contains(u'X') || t.size.contains(u'×') ||
           t.size.contains(u'*');
}

const Rule<DatumTarget> target_rules[] = {
    {"datum.letter", Error, Error, [](const DatumTarget &t) { return excluded_letter(t.letters); },
     "I, O and Q are not used as datum letters.", "ASME Y14.5: datum feature identifiers"},
    {"target.letter-missing", Error, Error,
     [](const DatumTarget &t) { return t.letters.isEmpty(); },
     "A datum target's number needs its datum letter before it (A1).",
     "ASME Y14.5, ISO 5459: datum target symbol"},
    {"target.number-missing", Error, Error,
     [](const DatumTarget &t) { return !t.letters.isEmpty() && t.number.isEmpty(); },
     "A datum target needs its number after the datum letter (A1).",
     "ASME Y14.5, ISO 5459: datum target symbol"},
    {"target.area-diameter", Error, Error, [](const DatumTarget &t) { return t.dia && area(t); },
     "A rectangular target area (10x20) takes no diameter sign.",
     "ASME Y14.5, ISO 5459: datum target areas"},
    {"target.point-size", Error, Error,
     [](const DatumTarget &t) { return t.point && (t.dia || !t.size.isEmpty()); },
     "A datum target point has no size: the circle's upper half stays empty.",
     "ASME Y14.5, ISO 5459: datum target points"},
};

const Rule<BasicDimension> basic_rules[] = {
    {"basic.angle-diameter", Error, Error,
     [](const BasicDimension &b) { return b.dia && b.value.endsWith(u'°'); },
     "An angle takes no diameter sign.", "ASME Y14.5, ISO 129-1: dimensions"},
};

// A surface texture symbol as the rules look at it.
struct Surface {
    const SurfaceTexture &t;
    bool any(bool (*test)(const SurfaceRequirement &)) const {
        for (const SurfaceRequirement &q : t.requirements)
            if (test(q))
                return true;
        return false;
    }
};

bool limits_reversed(const Surface &s) {
    const SurfaceRequirement *upper = nullptr, *lower = nullptr;
    for (const SurfaceRequirement &q : s.t.requirements) {
        if (q.limit == SurfaceRequirement::Limit::upper)
            upper = &q;
        else if (q.limit == SurfaceRequirement::Limit::lower)
            lower = &q;
    }
    if (!upper || !lower || upper->parameter != lower->parameter)
        return false;
    QString u = upper->value, l = lower->value;
    bool ok_u = false, ok_l = false;
    const double vu = u.replace(u',', u'.').toDouble(&ok_u),
                 vl = l.replace(u',', u'.').toDouble(&ok_l);
    return ok_u && ok_l && vu < vl;
}

const Rule<Surface> surface_rules[] = {
    {"surface.parameter", Warning, Error,
     [](const Surface &s) {
         return s.any([](const SurfaceRequirement &q) {
             return !q.parameter.isEmpty() && !known_surface_parameter(q.parameter);
         });
     },
     "The parameter is not one of the profile parameters the standards define (Ra, Rz, Rq, Rt, "
     "Rsk, Rsm, Wt, Pt, …).",
     "ISO 21920-2, ISO 13565: parameters; ASME B46.1"},
    {"surface.value-without-parameter", Note, Error,
     [](const Surface &s) {
         return s.any([](const SurfaceRequirement &q) { return q.parameter.isEmpty(); });
     },
     "The value has no parameter: ISO requires its name (Ra 0.8); ASME Y14.36 reads a bare value "
     "as Ra.",
     "ISO 21920-1, ASME Y14.36: indication of the parameter"},
    {"surface.microinch", Off, Error, [](const Surface &s) { return s.t.microinch; },
     "ISO gives surface texture values in micrometres, not microinches.",
     "ISO 21920-1: values in micrometres"},
    {"surface.limits", Error, Error, limits_reversed,
     "The upper limit (U) is smaller than the lower limit (L).",
     "ISO 21920-1: upper and lower limits"},
    {"surface.allowance", Error, Error,
     [](const Surface &s) {
         return !s.t.allowance.isEmpty() &&
                s.t.process == SurfaceTexture::Process::removal_prohibited;
     },
     "A machining allowance needs material removal, which this symbol prohibits.",
     "ISO 21920-1: machining allowance"},
    {"surface.basic-alone", Warning, Warning,
     [](const Surface &s) {
         return s.t.process == SurfaceTexture::Process::any && s.t.requirements.empty() &&
                s.t.method.isEmpty() && s.t.lay.isEmpty() && s.t.allowance.isEmpty();
     },
     "The basic symbol alone has no meaning: add a requirement or a production method.",
     "ISO 1302, ISO 21920-1: basic graphical symbol"},
};

} // namespace

bool known_surface_parameter(const QString &name) {
    // Profile parameters of the primary (P), roughness (R) and waviness (W)
    // profiles, the material ratio parameters and the motif parameters.
    static const QStringList profile_suffixes{u"p"_qs,  u"v"_qs,  u"z"_qs,  u"c"_qs,  u"t"_qs,
                                              u"a"_qs,  u"q"_qs,  u"sk"_qs, u"ku"_qs, u"sm"_qs,
                                              u"dq"_qs, u"mr"_qs, u"dc"_qs};
    static const QStringList others{u"Rk"_qs,  u"Rpk"_qs, u"Rvk"_qs, u"Mr1"_qs, u"Mr2"_qs,
                                    u"Rpq"_qs, u"Rvq"_qs, u"Rmq"_qs, u"R"_qs,   u"Rx"_qs,
                                    u"AR"_qs,  u"W"_qs,   u"Wx"_qs,  u"AW"_qs,  u"Wte"_qs};
    if (others.contains(name))
        return true;
    return name.size() > 1 && (name[0] == u'P' || name[0] == u'R' || name[0] == u'W') &&
           profile_suffixes.contains(name.mid(1));
}

std::vector<Finding> check_companion(const Companion &companion, Standard standard) {
    std::vector<Finding> out;
    if (const auto *d = std::get_if<DatumFeature>(&companion))
        apply(datum_rules, *d, standard, Segment::Upper, out);
    else if (const auto *t = std::get_if<DatumTarget>(&companion))
        apply(target_rules, *t, standard, Segment::Upper, out);
    else if (const auto *b = std::get_if<BasicDimension>(&companion))
        apply(basic_rules, *b, standard, Segment::Upper, out);
    else if (const auto *s = std::get_if<SurfaceTexture>(&companion))
        apply(surface_rules, Surface{*s}, standard, Segment::Upper, out);
    sort_by_severity(out);
    return out;
}

} // namespace check
