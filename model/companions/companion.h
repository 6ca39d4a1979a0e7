// The symbols that stand beside a frame, as plain values: the datum feature
// symbol, the datum target, the basic dimension and the surface texture
// symbol. Composition turns them into one line of the symbol font.
#pragma once

#include <QString>
#include <variant>
#include <vector>

// The framed datum letter on a leader ending in a triangle on the feature.
struct DatumFeature {
    QString letters;   // "A"; a double letter ("AA") once the alphabet is used up
    bool open = false; // an open triangle instead of a filled one
    bool operator==(const DatumFeature &) const = default;
};

// The divided circle: the target's size above, its datum letter and number below.
struct DatumTarget {
    QString letters;      // "A"; empty when only a number was given
    QString number;       // "1"
    bool dia = false;     // the size is a diameter
    QString size;         // as typed: "6", "10x20"; empty for a point or a line
    bool point = false;   // a target point: the cross on the feature, led to the circle
    bool movable = false; // the circle comes to a point where the leader meets it
    bool operator==(const DatumTarget &) const = default;
};

// A theoretically exact dimension: the number in a box.
struct BasicDimension {
    bool dia = false;
    QString value; // as typed: "25.4", "30°"
    bool operator==(const BasicDimension &) const = default;
};

// One requirement of a surface texture symbol: "U Ra 3.2", "Rz 12.5 max".
struct SurfaceRequirement {
    enum class Limit { none, upper, lower };
    enum class Bound { none, max, min };
    Limit limit = Limit::none;
    QString parameter; // "Ra"; empty for a bare value
    QString value;     // as typed: "0.8"
    Bound bound = Bound::none;
    bool operator==(const SurfaceRequirement &) const = default;
};

struct SurfaceTexture {
    enum class Process { any, removal_required, removal_prohibited };
    Process process = Process::any;
    std::vector<SurfaceRequirement> requirements; // at most two: the rows under the bar
    bool microinch = false;                       // values in µin rather than µm
    QString lay;                                  // one of = ⊥ X M C R P, or empty
    bool all_around = false;
    QString method;    // the production method: "ground"
    QString allowance; // the machining allowance, as typed
    bool operator==(const SurfaceTexture &) const = default;
};

using Companion = std::variant<DatumFeature, DatumTarget, BasicDimension, SurfaceTexture>;

// The lay signs in the standards' order.
inline constexpr char16_t lay_signs[] = {u'=', u'⊥', u'X', u'M', u'C', u'R', u'P'};

// The companion as a symbol string of one line. Characters the symbol's
// glyphs lack are left out.
QString compose_companion(const Companion &companion);
