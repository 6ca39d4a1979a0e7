// The font's design grid as the font tests check it: units per em and the
// vertical bands of the frame rules and the weld reference line.
#pragma once

namespace design {

constexpr double upm = 2000;
struct Band {
    double low, high;
};
constexpr Band top_rule{1683, 1747};
constexpr Band bottom_rule{-298, -235};
constexpr Band weld_line{867, 947};

} // namespace design
