// Sizes and positions of the symbol picture, as pure functions of measured text.
//
// All quantities are 32-bit floats in logical units unless named in pixels. The
// five position functions evaluate their formula from the float inputs and the
// decimal constants and round the result once to float; the picture sizes round
// every intermediate sum and product to float.
#pragma once

// Top margin m of both layouts.
inline constexpr float image_margin = 1;

// Text size St: the paste font size, or 10 when none is chosen (paste_size <= 0).
float text_size(int paste_size);
// Composite symbol size Sc: the paste font size times 1.9, or 19 when none is chosen.
float composite_size(int paste_size);

// Top of the Bottom line's text.
float get_bottom_line_y(float m, float T);
// y of the upper frame line.
float get_top_composite_line_y(float m, float T);
// y of the lower frame line.
float get_bottom_composite_line_y(float m, float T);
// x of the composite symbol.
float get_left_composite_offset(float W1);
// y of the composite symbol.
float get_top_composite_offset(float m, float H1);

// Picture size in device pixels before rounding.
struct ImageExtent {
    float W = 0;
    float H = 0;
};

// Composite layout: W1 and H1 measure the composite probe, Wt and Wb the two
// lines; Wb is rounded to a whole number before it is compared with Wt.
ImageExtent composite_image_extent(float W1, float H1, float Wt, float Wb, float s);
// Simple layout: T is the line height, has_bottom whether the Bottom line has text.
ImageExtent simple_image_extent(float Wt, float Wb, float T, bool has_bottom, float s);

// A float to the nearest whole number, an exact half to the even neighbour.
float round_half_even(float x);
