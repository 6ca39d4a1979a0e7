#include "render_geometry.h"

#include <cmath>

float text_size(int paste_size) {
    return paste_size > 0 ? static_cast<float>(paste_size) : 10.0f;
}

float composite_size(int paste_size) {
    return paste_size > 0 ? static_cast<float>(paste_size * 1.9) : 19.0f;
}

// Each formula is evaluated in double, from the float inputs and the decimal
// constants, and rounded to float once at the end.

float get_bottom_line_y(float m, float T) {
    return static_cast<float>(double(m) + 0.845 * double(T));
}

float get_top_composite_line_y(float m, float T) {
    const double t = T;
    return static_cast<float>(double(m) + (t / 0.89 - t) / 2);
}

float get_bottom_composite_line_y(float m, float T) {
    const double t = T;
    return static_cast<float>(double(get_bottom_line_y(m, T)) + t - (t / 0.89 - t) / 2);
}

float get_left_composite_offset(float W1) {
    const double w = W1;
    return static_cast<float>((w - 0.8 * w) / 2 + 1);
}

float get_top_composite_offset(float m, float H1) {
    const double h = H1;
    return static_cast<float>(double(m) / 2 + (h - 0.98 * h) / 2);
}

float round_half_even(float x) {
    // nearbyint follows the current rounding mode, which the program leaves at
    // its default: to nearest, ties to even.
    return std::nearbyint(x);
}

ImageExtent composite_image_extent(float W1, float H1, float Wt, float Wb, float s) {
    const float wb = round_half_even(Wb);
    const float wider = Wt > wb ? Wt : wb;
    float w = W1 + wider;
    w = w + 4.0f;
    float h = H1 + 3.0f;
    return {w * s, h * s};
}

ImageExtent simple_image_extent(float Wt, float Wb, float T, bool has_bottom, float s) {
    const float wider = Wt > Wb ? Wt : Wb;
    const float w = wider + 4.0f;
    float h;
    if (has_bottom) {
        h = 2.0f * T;
    } else {
        h = T + 2.0f;
    }
    return {w * s, h * s};
}
