/*
 * Tests a picture's pixel size against the side and area limits, and words the refusal for a size
 * that passes one.
 */
#include "work_limits.h"

#include "render_geometry.h"

#include <algorithm>
#include <cmath>

// The side tests run first, so the product is at most about 2^30 and cannot overflow.
bool picture_fits(qint64 width, qint64 height) {
    return width >= 0 && height >= 0 && width <= limits::picture_side &&
           height <= limits::picture_side && width * height <= limits::picture_area;
}

QString picture_size_refusal(double width, double height) {
    // Whole pixels as the renderer counts them; no number (NaN) is too large.
    const auto pixels = [](double extent) {
        // NaN and huge extents become 1e15, which fails the side test and keeps llround in range.
        if (!(extent <= 1e15))
            return 1e15;
        // Rounds half to even at float precision, as the renderer does, to at least one pixel: 2.5
        // gives 2, and 0.3 gives 1.
        return std::max(1.0, double(round_half_even(float(extent))));
    };
    const double w = pixels(width), h = pixels(height);
    if (!(w <= limits::picture_side && h <= limits::picture_side))
        return QStringLiteral("The picture would be %1 × %2 pixels; a side may be at most %3 "
                              "pixels (the limit of the drawing engine).")
            .arg(std::llround(w))
            .arg(std::llround(h))
            .arg(limits::picture_side);
    // For 9000 × 9000, both sides pass, but 81,000,000 exceeds 67,108,864, so the message reads 77
    // megapixels against a limit of 64.
    if (!picture_fits(qint64(w), qint64(h)))
        return QStringLiteral("The picture would be %1 × %2 pixels, %3 megapixels; it may be at "
                              "most %4 megapixels (the picture area limit).")
            .arg(std::llround(w))
            .arg(std::llround(h))
            .arg(std::llround(w * h / (1 << 20)))
            .arg(limits::picture_area >> 20);
    return {};
}
