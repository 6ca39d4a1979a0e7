#include "work_limits.h"

#include <cmath>

QString picture_size_refusal(double width, double height) {
    if (!(std::round(width) <= limits::picture_side && std::round(height) <= limits::picture_side))
        return QStringLiteral("The picture would be %1 × %2 pixels; a side may be at most %3 "
                              "pixels (the limit of the drawing engine).")
            .arg(std::llround(std::min(width, 1e15)))
            .arg(std::llround(std::min(height, 1e15)))
            .arg(limits::picture_side);
    const double area = std::max(1.0, std::round(width)) * std::max(1.0, std::round(height));
    if (area > double(limits::picture_area))
        return QStringLiteral("The picture would be %1 × %2 pixels, %3 megapixels; it may be at "
                              "most %4 megapixels (the picture area limit).")
            .arg(std::llround(width))
            .arg(std::llround(height))
            .arg(std::llround(area / (1 << 20)))
            .arg(limits::picture_area >> 20);
    return {};
}
