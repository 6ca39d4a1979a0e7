// One publish of the document in text mode and in composite mode (paste
// size 36, two lines of 40 symbols, canvas scale 2), and the picture alone at
// paste sizes 36 and 72 with 40 and 200 symbols a line; the picture's PNG
// bytes, and what a program's request for them costs the user-interface thread. Runs on the
// platform QT_QPA_PLATFORM names (offscreen when unset). Every picture is first checked to hold the
// ink of each of its glyphs: timing a blank picture says nothing.
#include "bundled_font.h"
#include "clipboard.h"
#include "codemap.h"
#include "document.h"
#include "glyph_ink.h"
#include "picture_png.h"
#include "picture_svg.h"
#include "publisher.h"
#include "renderer.h"
#include "symbol_line.h"

#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <benchmark/benchmark.h>
#include <cstdio>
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
    set_lines(false, symbol_line(40, 0), symbol_line(40, 3));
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
    set_lines(true, symbol_line(40, 0), symbol_line(40, 3));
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
    return {symbol_line(count, 0),
            symbol_line(count, 3),
            session->font,
            codemap::composite_items()[1],
            paste,
            session->scale};
}

// The picture drawn and put on the clipboard as a publish does: into an image
// that neither the clipboard nor the encoder holds.
void picture_publish(benchmark::State &state) {
    const RenderInput in = picture_input(int(state.range(0)), int(state.range(1)));
    SymbolRenderer renderer;
    if (!renderer.renderNext(in)) {
        state.SkipWithError("no picture");
        return;
    }
    if (const std::string missing = missing_ink(in, renderer.picture()); !missing.empty()) {
        state.SkipWithError(missing.c_str());
        return;
    }
    QThreadPool encoder;
    encoder.setMaxThreadCount(1);
    for (auto _ : state) {
        renderer.renderNext(in);
        copy_picture_to_clipboard(
            renderer.picture(), [in] { return svg_of(in); }, encoder);
    }
    state.counters["symbols"] = double(state.range(1));
    state.counters["MB"] = double(renderer.picture().sizeInBytes()) / (1 << 20);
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
    QThreadPool encoder;
    encoder.setMaxThreadCount(1);
    for (auto _ : state) {
        renderer.render(in, image);
        copy_picture_to_clipboard(
            image, [in] { return svg_of(in); }, encoder);
    }
    state.counters["MB"] = double(image.sizeInBytes()) / (1 << 20);
}

// The floor: a white picture of the same size put on the clipboard.
void fill_and_put(benchmark::State &state) {
    const RenderInput in = picture_input(int(state.range(0)), int(state.range(1)));
    const RenderLayout l = layout_symbol_image(in);
    QImage images[2] = {QImage(l.width, l.height, picture_format),
                        QImage(l.width, l.height, picture_format)};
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
    // Each line is one path of its glyphs' closed outlines, at least one a glyph.
    if (!svg.contains("id=\"composite-symbol\"") || svg.count("<path") != 3 ||
        svg.count('z') < 2 * state.range(1)) {
        state.SkipWithError("a drawing without its glyphs");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(svg_of(in));
    state.counters["KB"] = double(svg.size()) / 1024;
}

// The PNG bytes of the picture (range 2: 1 this program's 8-bit grey, 0 Qt's
// writer on the picture as it was drawn before, 32-bit ARGB, as the clipboard
// made them at every request).
void png_bytes(benchmark::State &state) {
    const RenderInput in = picture_input(int(state.range(0)), int(state.range(1)));
    SymbolRenderer renderer;
    QImage picture;
    renderer.render(in, picture);
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    auto encode = [&] {
        if (state.range(2))
            return picture_png(picture);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        argb.save(&buffer, "PNG");
        return png;
    };
    const QByteArray png = encode();
    if (QImage::fromData(png, "PNG").convertToFormat(picture.format()) != picture) {
        state.SkipWithError("the PNG does not read back as the picture");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(encode());
    state.counters["KB"] = double(png.size()) / 1024;
    state.counters["width"] = picture.width();
    state.counters["height"] = picture.height();
}

// A composite publish and the PNG bytes a program then reads: the time until
// the clipboard can hand them over.
void publish_and_png(benchmark::State &state) {
    set_lines(true, symbol_line(int(state.range(1)), 0), symbol_line(int(state.range(1)), 3));
    session->document.setPasteSize(int(state.range(0)));
    session->document.publish();
    auto png = [] { return QGuiApplication::clipboard()->mimeData()->data(png_mime_type); };
    if (QImage::fromData(png(), "PNG").convertToFormat(picture_format) !=
        session->publisher.renderer().picture()) {
        state.SkipWithError("the clipboard's PNG is not the picture");
        return;
    }
    for (auto _ : state) {
        session->document.publish();
        benchmark::DoNotOptimize(png());
    }
    session->document.setPasteSize(36);
}

// What a program's request costs the user-interface thread: at once after a
// publish (the request waits for what the encoder has left to do; range 2 = 0)
// and once the bytes are made (range 2 = 1).
void png_request(benchmark::State &state) {
    set_lines(true, symbol_line(int(state.range(1)), 0), symbol_line(int(state.range(1)), 3));
    session->document.setPasteSize(int(state.range(0)));
    for (auto _ : state) {
        session->document.publish();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        if (state.range(2))
            data->data(png_mime_type);
        QElapsedTimer request;
        request.start();
        benchmark::DoNotOptimize(data->data(png_mime_type));
        state.SetIterationTime(double(request.nsecsElapsed()) / 1e9);
    }
    session->document.setPasteSize(36);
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
BENCHMARK(png_bytes)
    ->ArgsProduct({{36}, {40}, {1, 0}})
    ->Args({72, 200, 1})
    ->Args({72, 200, 0})
    ->Unit(unit)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(publish_and_png)
    ->Args({36, 40})
    ->Args({72, 200})
    ->Unit(unit)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(png_request)
    ->ArgsProduct({{36, 72}, {40, 200}, {1, 0}})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(unit)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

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
    s.document.setCompositeSymbol(codemap::composite_items()[1].front().unicode());

    // --serve PASTE COUNT: publishes two lines of COUNT symbols at paste size
    // PASTE and serves the clipboard until ended (bench/clipboard_png).
    if (argc == 4 && qstrcmp(argv[1], "--serve") == 0) {
        s.document.setPasteSize(QByteArray(argv[2]).toInt());
        set_lines(true, symbol_line(QByteArray(argv[3]).toInt(), 0),
                  symbol_line(QByteArray(argv[3]).toInt(), 3));
        s.document.publish();
        const QImage &picture = s.publisher.renderer().picture();
        printf("ready %dx%d\n", picture.width(), picture.height());
        fflush(stdout);
        return app.exec();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
