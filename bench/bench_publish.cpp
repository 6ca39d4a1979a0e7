// One publish of the document in text mode and in composite mode (paste
// size 36, two lines of 40 symbols, canvas scale 2), and the picture alone at
// paste sizes 36 and 72 with 40 and 200 symbols a line. Runs on the platform
// QT_QPA_PLATFORM names (offscreen when unset). Every picture is first checked
// to hold the ink of each of its glyphs: timing a blank picture says nothing.
#include "bundled_font.h"
#include "clipboard.h"
#include "codemap.h"
#include "document.h"
#include "glyph_ink.h"
#include "picture_svg.h"
#include "publisher.h"
#include "renderer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <benchmark/benchmark.h>
#include <utility>

namespace {

// The document and publishing as the window wires them, without a window.
struct Session {
    SymbolDocument document;
    Publisher publisher;
    QFont font = symbol_font(20); // the lines' font
    float scale = float(qApp->devicePixelRatio());

    Session() {
        QObject::connect(&document, &SymbolDocument::publishRequested, &publisher,
                         [this] { publisher.publish(document, font, scale); });
    }
};

Session *session = nullptr;

QString symbols(int count, int shift) {
    QString s;
    const QStringList &items = codemap::symbol_items();
    for (int i = 0; i < count; ++i)
        s += items[1 + (i + shift) % (items.size() - 1)];
    return s;
}

// Empty when every glyph whose outline has ink has most of that ink in the
// picture; else which glyph lacks it.
std::string missing_ink(const RenderInput &in, const QImage &picture) {
    const SymbolScene scene = layout_symbol_scene(in);
    if (picture.size() != QSize(scene.layout.width, scene.layout.height))
        return "picture of the wrong size";
    for (const GlyphInk &g : glyph_inks(scene, in.scale, picture))
        if (g.picture < g.outline * 7 / 10)
            return "glyph " + std::to_string(g.glyph) + " lacks its ink";
    return {};
}

void set_lines(bool composite, const QString &top, const QString &bottom) {
    SymbolDocument &d = session->document;
    if (d.compositeMode() != composite)
        d.setCompositeMode(composite);
    d.setText(Line::Top, top);
    d.setText(Line::Bottom, bottom);
}

void text_publish(benchmark::State &state) {
    set_lines(false, symbols(40, 0), symbols(40, 3));
    session->document.publish();
    const QMimeData *put = QGuiApplication::clipboard()->mimeData();
    if (put->text() != session->document.text(Line::Top) ||
        !put->data(QStringLiteral("text/html")).contains("font-family:'Sorvik'")) {
        state.SkipWithError("the Top line is not on the clipboard as text and HTML");
        return;
    }
    for (auto _ : state)
        session->document.publish();
}

QByteArray svg_of(const RenderInput &in) {
    return picture_svg(layout_symbol_scene(in), in.scale);
}

void composite_publish(benchmark::State &state) {
    set_lines(true, symbols(40, 0), symbols(40, 3));
    session->document.publish();
    const RenderInput in = picture_input(session->document, session->font, session->scale, true);
    const QImage &picture = session->publisher.renderer().picture();
    if (const std::string missing = missing_ink(in, picture); !missing.empty()) {
        state.SkipWithError(missing.c_str());
        return;
    }
    for (auto _ : state)
        session->document.publish();
    state.counters["scale"] = in.scale;
    state.counters["width"] = picture.width();
    state.counters["height"] = picture.height();
}

RenderInput picture_input(int paste, int count) {
    return {
        symbols(count, 0), symbols(count, 3), session->font, codemap::composite_items()[1], paste,
        session->scale};
}

// The picture drawn and put on the clipboard as a publish does: into the one
// of two images the clipboard does not hold.
void picture_publish(benchmark::State &state) {
    const RenderInput in = picture_input(int(state.range(0)), int(state.range(1)));
    SymbolRenderer renderer;
    QImage images[2];
    if (!renderer.render(in, images[0])) {
        state.SkipWithError("no picture");
        return;
    }
    if (const std::string missing = missing_ink(in, images[0]); !missing.empty()) {
        state.SkipWithError(missing.c_str());
        return;
    }
    int next = 1;
    for (auto _ : state) {
        renderer.render(in, images[next]);
        copy_picture_to_clipboard(images[next], [in] { return svg_of(in); });
        next = 1 - next;
    }
    state.counters["symbols"] = double(state.range(1));
    state.counters["MB"] = double(images[0].sizeInBytes()) / (1 << 20);
    state.counters["glyphMB"] = double(renderer.glyphCacheBytes()) / (1 << 20);
}

// The same with one image, which the clipboard holds at every render: each
// publish allocates a fresh picture.
void picture_publish_fresh(benchmark::State &state) {
    const RenderInput in = picture_input(int(state.range(0)), int(state.range(1)));
    SymbolRenderer renderer;
    QImage image;
    if (!renderer.render(in, image)) {
        state.SkipWithError("no picture");
        return;
    }
    for (auto _ : state) {
        renderer.render(in, image);
        copy_picture_to_clipboard(image, [in] { return svg_of(in); });
    }
    state.counters["MB"] = double(image.sizeInBytes()) / (1 << 20);
}

// The floor: a white picture of the same size put on the clipboard.
void fill_and_put(benchmark::State &state) {
    const RenderInput in = picture_input(int(state.range(0)), int(state.range(1)));
    const RenderLayout l = layout_symbol_image(in);
    QImage images[2] = {QImage(l.width, l.height, QImage::Format_ARGB32_Premultiplied),
                        QImage(l.width, l.height, QImage::Format_ARGB32_Premultiplied)};
    int next = 0;
    for (auto _ : state) {
        images[next].fill(Qt::white);
        QGuiApplication::clipboard()->setImage(images[next]);
        next = 1 - next;
    }
}

// First drawing of every glyph: rasterising the masks.
void picture_uncached(benchmark::State &state) {
    const RenderInput in = picture_input(int(state.range(0)), int(state.range(1)));
    SymbolRenderer renderer;
    QImage image;
    for (auto _ : state) {
        renderer.clearGlyphCache();
        renderer.render(in, image);
    }
}

// The SVG drawing of the picture, made when a program asks for it (and on
// Save Picture), never on a publish.
void svg_drawing(benchmark::State &state) {
    const RenderInput in = picture_input(int(state.range(0)), int(state.range(1)));
    const QByteArray svg = svg_of(in);
    if (!svg.contains("id=\"composite-symbol\"") || svg.count("<path") < 2 * state.range(1)) {
        state.SkipWithError("a drawing without its glyphs");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(svg_of(in));
    state.counters["KB"] = double(svg.size()) / 1024;
}

constexpr auto unit = benchmark::kMicrosecond;
BENCHMARK(text_publish)->Unit(unit)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(composite_publish)->Unit(unit)->Repetitions(5)->ReportAggregatesOnly();
const std::vector<std::vector<int64_t>> cases = {{36, 72}, {40, 200}};
BENCHMARK(picture_publish)->ArgsProduct(cases)->Unit(unit)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(fill_and_put)->ArgsProduct(cases)->Unit(unit)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(picture_publish_fresh)
    ->Args({72, 200})
    ->Unit(unit)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(svg_drawing)->Args({36, 40})->Unit(unit)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(picture_uncached)->Args({36, 40})->Unit(unit)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication app(argc, argv);
    register_bundled_font(QCoreApplication::applicationDirPath());
    Session s;
    session = &s;
    s.document.setPasteSize(36);
    s.document.setCompositeSymbol(codemap::composite_items()[1]);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
