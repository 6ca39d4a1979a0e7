#include "renderer.h"

#include "codemap.h"
#include "render_geometry.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// QFont resolves every size to whole pixels, so 22.8 would become 23. A
// fractional size (the composite symbol's P × 1.9) is therefore taken from the
// font at ten times that size and drawn under a painter scale of 1/10: measures
// and glyphs stay true to a tenth of a unit. Whole sizes use the font directly,
// with the hinting the platform gives any text at that size.
struct SizedFont {
    QFont font;
    qreal unit; // font pixels per logical unit
    QFontMetricsF metrics;
};

SizedFont sized_font(const QFont &base, float size) {
    const qreal unit = size == std::nearbyint(size) ? 1 : 10;
    QFont font(base);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * unit))));
    return {font, unit, QFontMetricsF(font)};
}

float text_width(const SizedFont &f, const QString &text) {
    return text.isEmpty() ? 0 : static_cast<float>(f.metrics.horizontalAdvance(text) / f.unit);
}

float text_height(const SizedFont &f, const QString &text) {
    return text.isEmpty() ? 0 : static_cast<float>(f.metrics.height() / f.unit);
}

// Places the text's line box with its top-left corner at `at`. Drawing from the
// baseline point clips nothing but the image's edge.
void draw_text(QPainter &p, const SizedFont &f, QPointF at, const QString &text) {
    if (text.isEmpty())
        return;
    p.setFont(f.font);
    if (f.unit == 1) {
        p.drawText(QPointF(at.x(), at.y() + f.metrics.ascent()), text);
        return;
    }
    p.save();
    p.translate(at);
    p.scale(1 / f.unit, 1 / f.unit);
    p.drawText(QPointF(0, f.metrics.ascent()), text);
    p.restore();
}

bool is_composite(const QString &composite) {
    return !composite.isEmpty() && composite != QLatin1String(" ");
}

struct Measured {
    RenderLayout layout;
    SizedFont text;
    std::optional<SizedFont> symbol;
};

Measured measure(const RenderInput &in) {
    RenderLayout l;
    l.composite = is_composite(in.composite);
    l.St = text_size(in.paste_size);
    l.Sc = composite_size(in.paste_size);
    const float s = in.scale;

    std::optional<SizedFont> symbol;
    if (l.composite) {
        symbol = sized_font(in.font, l.Sc);
        const QString probe = in.composite + QChar(codemap::thin_bar);
        l.W1 = text_width(*symbol, probe);
        l.H1 = text_height(*symbol, probe);
    }
    SizedFont text = sized_font(in.font, l.St);
    l.Wt = text_width(text, in.top);
    l.Wb = text_width(text, in.bottom);

    ImageExtent e;
    if (l.composite) {
        const QString probe =
            QChar(codemap::frame_left_end) + in.composite + QChar(codemap::empty_compartment);
        l.T = text_height(text, probe);
        e = composite_image_extent(l.W1, l.H1, l.Wt, l.Wb, s);
    } else {
        // The line height comes from the Top line; with the Top line empty the
        // Bottom line's own height keeps its text in the picture.
        l.T = text_height(text, in.top.isEmpty() ? in.bottom : in.top);
        e = simple_image_extent(l.Wt, l.Wb, l.T, !in.bottom.isEmpty(), s);
    }
    l.W = e.W;
    l.H = e.H;
    return {l, std::move(text), std::move(symbol)};
}

// Whole pixels for one side; nothing when the side is too long (or not a number).
std::optional<int> pixel_side(float extent) {
    const float r = round_half_even(extent);
    if (!(r <= static_cast<float>(max_image_side)))
        return std::nullopt;
    return std::max(1, static_cast<int>(r));
}

void draw_composite(QPainter &p, const Measured &m, const RenderInput &in) {
    const RenderLayout &l = m.layout;
    const float top = image_margin;
    draw_text(p, m.text, QPointF(l.W1, top), in.top);
    draw_text(p, m.text, QPointF(l.W1, get_bottom_line_y(top, l.T)), in.bottom);
    draw_text(p, *m.symbol,
              QPointF(get_left_composite_offset(l.W1), get_top_composite_offset(top, l.H1)),
              in.composite);

    const qreal yT = get_top_composite_line_y(top, l.T);
    const qreal yB = get_bottom_composite_line_y(top, l.T);
    const qreal xR = l.W1 + 1.0f;
    const qreal xL = 2.5;
    const QLineF lines[] = {{xL, yT, xR, yT}, {xL, yT, xL, yB}, {xL, yB, xR, yB}, {xR, yT, xR, yB}};
    // At scale 1 the Top line's frame supplies the box's right side.
    p.setPen(QPen(Qt::black, 0.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLines(lines, in.scale > 1 ? 4 : 3);
}

void draw_simple(QPainter &p, const Measured &m, const RenderInput &in) {
    const float top = image_margin;
    draw_text(p, m.text, QPointF(0, top), in.top);
    draw_text(p, m.text, QPointF(0, get_bottom_line_y(top, m.layout.T)), in.bottom);
}

} // namespace

QSizeF measure_text(const QFont &font, float size, const QString &text) {
    const SizedFont f = sized_font(font, size);
    return {text_width(f, text), text_height(f, text)};
}

RenderLayout layout_symbol_image(const RenderInput &in) {
    RenderLayout l = measure(in).layout;
    l.width = pixel_side(l.W).value_or(0);
    l.height = pixel_side(l.H).value_or(0);
    return l;
}

bool render_symbol_image(const RenderInput &in, QImage &image) {
    if (!(in.scale > 0))
        return false;
    const Measured m = measure(in);
    const std::optional<int> width = pixel_side(m.layout.W);
    const std::optional<int> height = pixel_side(m.layout.H);
    if (!width || !height)
        return false;

    const QSize size(*width, *height);
    constexpr QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    // An image still shared (the clipboard keeps the last picture) would be
    // copied by the first paint; a new one costs no more than that copy.
    if (image.size() != size || image.format() != format || !image.isDetached()) {
        QImage fresh(size, format);
        if (fresh.isNull())
            return false;
        image = std::move(fresh);
    }
    image.setDevicePixelRatio(in.scale);
    image.fill(Qt::white);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    if (m.layout.composite)
        draw_composite(p, m, in);
    else
        draw_simple(p, m, in);
    return true;
}

void enable_large_glyph_cache() {
    if (!qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE"))
        qputenv("QT_MAX_CACHED_GLYPH_SIZE", "160");
}
