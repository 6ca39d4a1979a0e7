#include "renderer.h"

#include "codemap.h"
#include "glyph_cache.h"
#include "render_geometry.h"

#include <QHash>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The font at one size in logical units. QRawFont keeps a fractional pixel
// size (QFont would round 22.8 to 23), and its design advances and outlines
// scale exactly, so the measures and the drawing agree at every size.
struct SizedFont {
    QFont font; // the font asked for: chooses faces for characters `raw` lacks
    QRawFont raw;
    float size = 0;
};

SizedFont sized_font(FontFaces &faces, const QFont &font, float size) {
    QRawFont raw = faces.face(font);
    if (raw.isValid())
        raw.setPixelSize(size);
    return {font, raw, size};
}

// Glyphs of `text` placed from `origin`, the top-left corner of its line box,
// in runs of one face each; `width` is the sum of their advances.
struct PlacedText {
    QList<QGlyphRun> runs;
    qreal width = 0;
};

PlacedText place(FontFaces &faces, const SizedFont &f, QPointF origin, const QString &text) {
    PlacedText out;
    if (text.isEmpty() || !f.raw.isValid())
        return out;
    constexpr QRawFont::LayoutFlags flags = QRawFont::KernedAdvances | QRawFont::UseDesignMetrics;
    const qreal baseline = origin.y() + f.raw.ascent();
    qreal x = origin.x();
    auto add_run = [&](const QRawFont &raw, const QList<quint32> &glyphs) {
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        for (const QPointF &advance : raw.advancesForGlyphIndexes(glyphs, flags)) {
            positions.append(QPointF(x, baseline));
            x += advance.x();
        }
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        out.runs.append(run);
    };
    const QList<quint32> glyphs = f.raw.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || !glyphs.contains(0)) {
        add_run(f.raw, glyphs);
    } else {
        // Characters the face lacks come from the face a text widget would use.
        qsizetype from = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && glyphs[i] != 0)
                continue;
            if (i > from)
                add_run(f.raw, glyphs.mid(from, i - from));
            if (i == text.size())
                break;
            QRawFont other = faces.fallback(f.font, text[i]);
            if (other.isValid()) {
                other.setPixelSize(f.size);
                add_run(other, other.glyphIndexesForString(text.mid(i, 1)));
            } else {
                add_run(f.raw, {0});
            }
            from = i + 1;
        }
    }
    out.width = x - origin.x();
    return out;
}

float text_width(FontFaces &faces, const SizedFont &f, const QString &text) {
    return static_cast<float>(place(faces, f, QPointF(), text).width);
}

float text_height(const SizedFont &f, const QString &text) {
    if (text.isEmpty() || !f.raw.isValid())
        return 0;
    return static_cast<float>(f.raw.ascent() + f.raw.descent());
}

// How far the glyphs of `text` reach above the top and below the bottom of
// its line box, in logical units rounded up; nothing for glyphs inside it.
struct Overhang {
    float above = 0, below = 0;
};

Overhang overhang(const SizedFont &f, const QString &text) {
    Overhang o;
    if (text.isEmpty() || !f.raw.isValid())
        return o;
    // The outline's own bounds: the font's glyph metrics are rounded to whole
    // pixels, which would grow pictures of glyphs that lie inside the box.
    constexpr qreal within = 1e-3;
    for (quint32 glyph : f.raw.glyphIndexesForString(text)) {
        const QRectF ink = f.raw.pathForGlyph(glyph).boundingRect(); // baseline at 0, y down
        if (ink.isEmpty())
            continue;
        o.above = std::max(o.above, float(std::ceil(-ink.top() - f.raw.ascent() - within)));
        o.below = std::max(o.below, float(std::ceil(ink.bottom() - f.raw.descent() - within)));
    }
    return o;
}

struct Measured {
    RenderLayout layout;
    SizedFont text;
    std::optional<SizedFont> symbol;
};

Measured measure(FontFaces &faces, const RenderInput &in) {
    RenderLayout l;
    l.composite = is_composite_symbol(in.composite);
    l.St = text_size(in.paste_size);
    l.Sc = composite_size(in.paste_size);
    const float s = in.scale;

    std::optional<SizedFont> symbol;
    if (l.composite) {
        symbol = sized_font(faces, in.font, l.Sc);
        const QString probe = in.composite + QChar(codemap::thin_bar);
        l.W1 = text_width(faces, *symbol, probe);
        l.H1 = text_height(*symbol, probe);
    }
    SizedFont text = sized_font(faces, in.font, l.St);
    l.Wt = text_width(faces, text, in.top);
    l.Wb = text_width(faces, text, in.bottom);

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
    // The picture grows by the ink beyond the line boxes, so that nothing is
    // cut; lines whose glyphs keep inside them are laid out as before. The
    // composite frame's lines join the two lines' rules, so there the lines
    // keep their distance.
    const Overhang top = overhang(text, in.top), bottom = overhang(text, in.bottom);
    l.above = in.top.isEmpty()
                  ? std::max(0.0f, std::ceil(bottom.above - (get_bottom_line_y(0, l.T))))
                  : top.above;
    l.between =
        in.top.isEmpty() || in.bottom.isEmpty() || l.composite ? 0 : top.below + bottom.above;
    l.below = in.bottom.isEmpty() ? top.below : bottom.below;
    l.W = e.W;
    l.H = e.H + (l.above + l.between + l.below) * s;
    return {l, std::move(text), std::move(symbol)};
}

// Whole pixels for one side; nothing when the side is too long (or not a number).
std::optional<int> pixel_side(float extent) {
    const float r = round_half_even(extent);
    if (!(r <= static_cast<float>(max_image_side)))
        return std::nullopt;
    return std::max(1, static_cast<int>(r));
}

// Whole device pixels around a line at `at` (logical units), frame_line_width
// wide, at least one pixel.
BandRows line_rows(qreal at, float s) {
    const int n = std::max(1, int(std::lround(frame_line_width * s)));
    const int first = int(std::floor(at * s - n / 2.0 + 0.5));
    return {first, first + n};
}

// Rows of a rule of the text face on the line whose box starts at `line_top`,
// with the glyphs' baseline rounded as place_masks rounds it; a line of its
// own at `fallback` when the face has no rules.
BandRows rule_rows(const SizedFont &text, const QList<RuleBand> &bands, int band, qreal line_top,
                   qreal fallback, float s) {
    if (bands.size() <= band)
        return line_rows(fallback, s);
    const qint64 quarters = std::llround((line_top + text.raw.ascent()) * s * glyph_subpixels);
    const double baseline = double(quarters) / glyph_subpixels;
    return band_rows(bands[band], text.raw.pixelSize() * s / text.raw.unitsPerEm(), baseline);
}

// Top and bottom, in logical units, of a rule of the text face on the line
// whose box starts at `line_top`, where its unhinted outline draws it; a band
// frame_line_width thick around `fallback` when the face has no rules.
std::pair<qreal, qreal> rule_extent(const SizedFont &text, const QList<RuleBand> &bands, int band,
                                    qreal line_top, qreal fallback) {
    if (bands.size() <= band)
        return {fallback - frame_line_width / 2, fallback + frame_line_width / 2};
    const qreal per_unit = text.raw.pixelSize() / text.raw.unitsPerEm();
    const qreal baseline = line_top + text.raw.ascent();
    const RuleBand &b = bands[band];
    return {baseline - std::max(b.anchor, b.other) * per_unit,
            baseline - std::min(b.anchor, b.other) * per_unit};
}

// The composite frame's lines as drawn without pixels: the upper and lower
// lines on the bands of the rules they continue and as thick, the sides
// meeting their outer edges.
QList<FrameLine> frame_lines(const SizedFont &text, qreal top, qreal bottom_top, qreal yT, qreal yB,
                             qreal xL, qreal xR, bool right_side) {
    const QList<RuleBand> bands = text.raw.isValid() ? rule_bands(text.raw) : QList<RuleBand>();
    const auto [upper_top, upper_bottom] = rule_extent(text, bands, 0, top, yT);
    const auto [lower_top, lower_bottom] = rule_extent(text, bands, 1, bottom_top, yB);
    const qreal half_side = frame_line_width / 2;
    const qreal left = xL - half_side, right = right_side ? xR + half_side : xR;
    const qreal upper = (upper_top + upper_bottom) / 2, lower = (lower_top + lower_bottom) / 2;
    QList<FrameLine> lines = {
        {{left, upper, right, upper}, upper_bottom - upper_top},
        {{xL, upper_top, xL, lower_bottom}, frame_line_width},
        {{left, lower, right, lower}, lower_bottom - lower_top},
    };
    if (right_side)
        lines.append({{xR, upper_top, xR, lower_bottom}, frame_line_width});
    return lines;
}

// Top of the Bottom line's box: `bottom_top`, or up to a device pixel from it
// so that its upper rule lies on the rows of the Top line's lower rule, which
// the font's line box makes one rule where the rows are not rounded apart.
qreal shared_rule_top(const SizedFont &text, qreal top, qreal bottom_top, float s) {
    const QList<RuleBand> bands = text.raw.isValid() ? rule_bands(text.raw) : QList<RuleBand>();
    if (bands.size() < 2)
        return bottom_top;
    const int shift =
        rule_rows(text, bands, 1, top, 0, s).top - rule_rows(text, bands, 0, bottom_top, 0, s).top;
    return std::abs(shift) <= 1 ? bottom_top + qreal(shift) / s : bottom_top;
}

// The composite frame's lines in device pixels: the upper and lower lines
// continue the rules of the Top line's top and the Bottom line's bottom, so
// the box and the frames to its right read as one drawn line.
QList<QRect> frame_line_pixels(const SizedFont &text, qreal top, qreal bottom_top, qreal yT,
                               qreal yB, qreal xL, qreal xR, float s) {
    const QList<RuleBand> bands = text.raw.isValid() ? rule_bands(text.raw) : QList<RuleBand>();
    const BandRows upper = rule_rows(text, bands, 0, top, yT, s);
    const BandRows lower = rule_rows(text, bands, 1, bottom_top, yB, s);
    const BandRows left = line_rows(xL, s);
    const BandRows right = line_rows(xR, s);
    const int end = s > 1 ? right.bottom : int(std::floor(xR * s + 0.5));
    const int height = lower.bottom - upper.top;
    QList<QRect> rects = {
        QRect(left.top, upper.top, end - left.top, upper.bottom - upper.top),
        QRect(left.top, upper.top, left.bottom - left.top, height),
        QRect(left.top, lower.top, end - left.top, lower.bottom - lower.top),
    };
    if (s > 1)
        rects.append(QRect(right.top, upper.top, right.bottom - right.top, height));
    return rects;
}

SymbolScene scene_of(FontFaces &faces, const Measured &m, const RenderInput &in) {
    SymbolScene scene;
    scene.layout = m.layout;
    scene.layout.width = pixel_side(m.layout.W).value_or(0);
    scene.layout.height = pixel_side(m.layout.H).value_or(0);
    if (!picture_fits(scene.layout.width, scene.layout.height))
        scene.layout.width = scene.layout.height = 0;
    const RenderLayout &l = m.layout;
    const float top = image_margin + l.above;
    const float x = l.composite ? l.W1 : 0;
    scene.runs += place(faces, m.text, QPointF(x, top), in.top).runs;
    scene.top_runs = scene.runs.size();
    const qreal bottom_top =
        shared_rule_top(m.text, top, get_bottom_line_y(top, l.T) + l.between, in.scale);
    scene.runs += place(faces, m.text, QPointF(x, bottom_top), in.bottom).runs;
    scene.bottom_runs = scene.runs.size() - scene.top_runs;
    if (!l.composite)
        return scene;

    scene.runs +=
        place(faces, *m.symbol,
              QPointF(get_left_composite_offset(l.W1), get_top_composite_offset(top, l.H1)),
              in.composite)
            .runs;
    const qreal yT = get_top_composite_line_y(top, l.T);
    const qreal yB = get_bottom_composite_line_y(top, l.T);
    const qreal xR = l.W1 + 1.0f;
    const qreal xL = 2.5;
    // At scale 1 the Top line's frame supplies the box's right side.
    scene.lines = frame_lines(m.text, top, bottom_top, yT, yB, xL, xR, in.scale > 1);
    scene.line_pixels = frame_line_pixels(m.text, top, bottom_top, yT, yB, xL, xR, in.scale);
    return scene;
}

// The picture is 8-bit grey, black ink on white: what its PNG holds, so the
// encoder reads it as drawn, a byte a pixel.
constexpr uchar white = 255;

// A glyph's mask and where its origin falls, in whole device pixels.
using PlacedMask = std::pair<std::shared_ptr<const GlyphMask>, QPoint>;

std::vector<PlacedMask> place_masks(GlyphCache &cache, const QList<QGlyphRun> &runs, float s) {
    std::vector<PlacedMask> placed;
    for (const QGlyphRun &run : runs) {
        const QRawFont font = run.rawFont();
        const QByteArray key = glyph_font_key(font);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // The origin in quarter pixels, split into a whole pixel and the rest.
            const auto qx = qint64(std::llround(positions[i].x() * s * glyph_subpixels));
            const auto qy = qint64(std::llround(positions[i].y() * s * glyph_subpixels));
            const qint64 px = (qx - (qx < 0 ? glyph_subpixels - 1 : 0)) / glyph_subpixels;
            const qint64 py = (qy - (qy < 0 ? glyph_subpixels - 1 : 0)) / glyph_subpixels;
            auto mask = cache.mask(font, key, glyphs[i], s, int(qx - px * glyph_subpixels),
                                   int(qy - py * glyph_subpixels));
            if (!mask->spans.isEmpty())
                placed.push_back({std::move(mask), QPoint(int(px), int(py))});
        }
    }
    return placed;
}

// Black ink of `mask`'s spans on grey image row `y` (0 black, 255 white), the
// mask's origin at `at`: the ink of a pixel is the most that any glyph gives it.
void put_ink(uchar *row, int width, const GlyphMask &mask, QPoint at, int y) {
    const int r = y - at.y() - mask.top;
    if (r < 0 || r + 1 >= mask.rows.size())
        return;
    const auto *coverage = reinterpret_cast<const uchar *>(mask.coverage.constData());
    for (qsizetype i = mask.rows[r]; i < mask.rows[r + 1]; ++i) {
        const GlyphMask::Span &span = mask.spans[i];
        const int x0 = at.x() + span.x;
        const int last = std::min(x0 + span.length, width);
        const uchar *cover = coverage + span.at - x0;
        for (int x = std::max(x0, 0); x < last; ++x) {
            // The darker of the two keeps overlapping ink of one colour even.
            row[x] = std::min(row[x], uchar(255 - cover[x]));
        }
    }
}

// White over `mask`'s spans on image row `y`.
void erase_ink(uchar *row, int width, const GlyphMask &mask, QPoint at, int y) {
    const int r = y - at.y() - mask.top;
    if (r < 0 || r + 1 >= mask.rows.size())
        return;
    for (qsizetype i = mask.rows[r]; i < mask.rows[r + 1]; ++i) {
        const GlyphMask::Span &span = mask.spans[i];
        const int x0 = at.x() + span.x;
        const int first = std::max(x0, 0);
        const int last = std::min(x0 + span.length, width);
        if (first < last)
            std::fill(row + first, row + last, white);
    }
}

void fill(QImage &image, const QRect &area, uchar grey) {
    const QRect r = area & image.rect();
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        uchar *row = bits + y * stride;
        std::fill(row + r.left(), row + r.right() + 1, grey);
    }
}

using Drawn = SymbolRenderer::Drawn;

// White background and glyphs, one row at a time: a row of a wide picture
// is read and written in order, where a glyph at a time would visit a new
// page of memory on every row. On a picture that still holds `before`, only
// its ink is made white again, so the cost follows the ink, not the area.
void draw_glyphs(QImage &image, const std::vector<PlacedMask> &placed, const Drawn *before) {
    if (before)
        fill(image, before->lines, white);
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = bits + y * stride;
        if (before) {
            for (const auto &[mask, at] : before->glyphs)
                erase_ink(row, width, *mask, at, y);
        } else {
            std::fill(row, row + width, white);
        }
        for (const auto &[mask, at] : placed)
            put_ink(row, width, *mask, at, y);
    }
}

QFont unhinted(QFont font) {
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

QRawFont FontFaces::face(const QFont &font) {
    // Resolving a QFont to its file goes through the font database.
    if (!last_face_.isValid() || font != last_font_) {
        last_face_ = QRawFont::fromFont(unhinted(font));
        last_font_ = font;
    }
    return last_face_;
}

void FontFaces::use(const QFont &font, const QRawFont &face) {
    last_font_ = font;
    last_face_ = face;
}

QRawFont FontFaces::fallback(const QFont &font, QChar c) {
    const QString key = font.key() + c;
    if (const QRawFont *kept = fallbacks_.object(key))
        return *kept;
    QTextLayout layout(QString(c), unhinted(font));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QRawFont raw;
    for (const QGlyphRun &run : layout.glyphRuns())
        if (!run.glyphIndexes().isEmpty() && run.glyphIndexes().constFirst() != 0)
            raw = run.rawFont();
    fallbacks_.insert(key, new QRawFont(raw));
    return raw;
}

QSizeF measure_text(const QFont &font, float size, const QString &text) {
    FontFaces faces;
    const SizedFont f = sized_font(faces, font, size);
    return {text_width(faces, f, text), text_height(f, text)};
}

int picture_dots_per_meter(float scale) {
    return int(std::lround(72.0 * scale / 0.0254));
}

bool is_composite_symbol(const QString &composite) {
    return !composite.isEmpty() && composite != QLatin1String(" ");
}

RenderLayout layout_symbol_image(const RenderInput &in) {
    return layout_symbol_scene(in).layout;
}

SymbolScene layout_symbol_scene(const RenderInput &in) {
    FontFaces faces;
    return scene_of(faces, measure(faces, in), in);
}

SymbolScene SymbolRenderer::scene(const RenderInput &in) {
    if (!(in.scale >= limits::min_scale && in.scale <= limits::max_scale))
        return {};
    return scene_of(faces_, measure(faces_, in), in);
}

bool SymbolRenderer::renderNext(const RenderInput &in) {
    // The clipboard holds the last picture until it takes the next one, so the
    // two images take turns and neither is allocated anew while sizes stay.
    const int next = 1 - current_;
    if (!render(in, images_[next]))
        return false;
    current_ = next;
    return true;
}

bool SymbolRenderer::render(const RenderInput &in, QImage &image) {
    const SymbolScene scene = this->scene(in);
    const RenderLayout &l = scene.layout;
    if (l.width == 0 || l.height == 0)
        return false;

    const QSize size(l.width, l.height);
    constexpr QImage::Format format = picture_format;
    // An image still shared (the clipboard keeps the last picture) would be
    // copied by the first paint; a new one costs no more than that copy.
    if (image.size() != size || image.format() != format || !image.isDetached()) {
        QImage fresh(size, format);
        if (fresh.isNull())
            return false;
        image = std::move(fresh);
    }
    image.setDevicePixelRatio(in.scale);
    // A logical unit is a point of the paste size: a program that sizes a
    // picture by its resolution shows it as tall as text of that size.
    const int dots_per_meter = picture_dots_per_meter(in.scale);
    image.setDotsPerMeterX(dots_per_meter);
    image.setDotsPerMeterY(dots_per_meter);

    std::vector<Drawn> &drawn = drawn_;
    const auto before = std::find_if(drawn.begin(), drawn.end(),
                                     [&](const Drawn &d) { return d.key == image.cacheKey(); });
    Drawn now;
    now.glyphs = place_masks(glyphs_, scene.runs, in.scale);
    draw_glyphs(image, now.glyphs, before != drawn.end() ? &*before : nullptr);
    if (before != drawn.end())
        drawn.erase(before);
    for (const QRect &r : scene.line_pixels) {
        fill(image, r, 0);
        now.lines |= r;
    }
    now.key = image.cacheKey();
    drawn.insert(drawn.begin(), std::move(now));
    if (drawn.size() > 4)
        drawn.pop_back();
    return true;
}
