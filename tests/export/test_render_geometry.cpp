/*
 * Checks the layout arithmetic of render_geometry.h against exact float values: text and composite
 * sizes from a paste size, line and frame positions in one reference layout, the extents of
 * composite and simple pictures at several scales, and round-half-to-even. Each data-driven slot
 * pairs a _data table with a body that fetches a row and compares through COMPARE_EXACT, so a
 * drift of one unit in the last place fails. QTEST_APPLESS_MAIN builds no application object.
 */
#include "render_geometry.h"

#include <QTest>

// Float results are compared bit for bit: QCOMPARE on floats is fuzzy.
#define COMPARE_EXACT(actual, expected)                                                            \
    do {                                                                                           \
        const float a_ = (actual), e_ = (expected);                                                \
        QVERIFY2(a_ == e_, qPrintable(QString::asprintf("%s is %.9g, expected %.9g", #actual,      \
                                                        double(a_), double(e_))));                 \
    } while (false)

class TestRenderGeometry : public QObject {
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
    void positions();
    void composite_extent_data();
    void composite_extent();
    void simple_extent_data();
    void simple_extent();
    void rounding_data();
    void rounding();
};

void TestRenderGeometry::sizes_data() {
    QTest::addColumn<int>("paste");
    QTest::addColumn<float>("St");
    QTest::addColumn<float>("Sc");
    // A paste of 0 expects the same sizes as 10. In every row Sc is 1.9 × St, for example 12 →
    // 22.8.
    QTest::newRow("none") << 0 << 10.0f << 19.0f;
    QTest::newRow("8") << 8 << 8.0f << 15.2f;
    QTest::newRow("10") << 10 << 10.0f << 19.0f;
    QTest::newRow("12") << 12 << 12.0f << 22.8f;
    QTest::newRow("36") << 36 << 36.0f << 68.4f;
}

void TestRenderGeometry::sizes() {
    QFETCH(int, paste);
    QFETCH(float, St);
    QFETCH(float, Sc);
    COMPARE_EXACT(text_size(paste), St);
    COMPARE_EXACT(composite_size(paste), Sc);
}

// Measures of the reference layout: W1 = 40, H1 = 50, T = 26, m = 1. The
// literals are the floats nearest to the exact decimal results 22.97,
// 2.606741573..., 47.363258427..., 5 and 1.
void TestRenderGeometry::positions() {
    // The top frame line is m plus a rise of (26 / 0.89 − 26) / 2 ≈ 1.6067, so 2.6067. The lower
    // frame line is 22.97 + 26 − 1.6067 ≈ 47.3633.
    COMPARE_EXACT(get_bottom_line_y(1, 26), 22.97f);
    COMPARE_EXACT(get_top_composite_line_y(1, 26), 2.60674167f);
    COMPARE_EXACT(get_bottom_composite_line_y(1, 26), 47.3632584f);
    COMPARE_EXACT(get_left_composite_offset(40), 5.0f);
    COMPARE_EXACT(get_top_composite_offset(1, 50), 1.0f);
    // The lower frame line builds on the already rounded top of the Bottom line.
    const float t = 14.3125f;
    // The rise is taken in double. The expected value adds it to the float result of
    // get_bottom_line_y and rounds to float only once, so a function that recomputed the Bottom
    // line unrounded could differ here.
    const double rise = (double(t) / 0.89 - t) / 2;
    COMPARE_EXACT(get_bottom_composite_line_y(1, t),
                  static_cast<float>(double(get_bottom_line_y(1, t)) + t - rise));
}

void TestRenderGeometry::composite_extent_data() {
    QTest::addColumn<float>("Wt");
    QTest::addColumn<float>("Wb");
    QTest::addColumn<float>("s");
    QTest::addColumn<float>("W");
    QTest::addColumn<float>("H");
    // W1 = 40, H1 = 50 throughout.
    QTest::newRow("reference s=1") << 100.25f << 80.5f << 1.0f << 144.25f << 53.0f;
    QTest::newRow("reference s=2") << 100.25f << 80.5f << 2.0f << 288.5f << 106.0f;
    // 80.5 rounds to 80, which does not beat 80.4.
    QTest::newRow("bottom 80.5 vs top 80.4") << 80.4f << 80.5f << 1.0f << 124.4f << 53.0f;
    // 80.6 rounds to 81, which beats 80.4: 81 + 44 = 125.
    QTest::newRow("bottom 80.6 vs top 80.4") << 80.4f << 80.6f << 1.0f << 125.0f << 53.0f;
    QTest::newRow("bottom 81.5 rounds up") << 80.4f << 81.5f << 1.0f << 126.0f << 53.0f;
    QTest::newRow("both lines empty") << 0.0f << 0.0f << 2.0f << 88.0f << 106.0f;
    QTest::newRow("fractional scale") << 100.25f << 0.0f << 1.25f << 180.3125f << 66.25f;
}

void TestRenderGeometry::composite_extent() {
    QFETCH(float, Wt);
    QFETCH(float, Wb);
    QFETCH(float, s);
    QFETCH(float, W);
    QFETCH(float, H);
    const ImageExtent e = composite_image_extent(40, 50, Wt, Wb, s);
    COMPARE_EXACT(e.W, W);
    COMPARE_EXACT(e.H, H);
}

void TestRenderGeometry::simple_extent_data() {
    QTest::addColumn<float>("Wt");
    QTest::addColumn<float>("Wb");
    QTest::addColumn<float>("T");
    QTest::addColumn<bool>("has_bottom");
    QTest::addColumn<float>("s");
    QTest::addColumn<float>("W");
    QTest::addColumn<float>("H");
    // Width is max(Wt, Wb) + 4, times s, with Wb unrounded. The top line alone gives a height of T
    // + 2, so 28 for T = 26.
    QTest::newRow("both empty s=1") << 0.0f << 0.0f << 0.0f << false << 1.0f << 4.0f << 2.0f;
    QTest::newRow("both empty s=2") << 0.0f << 0.0f << 0.0f << false << 2.0f << 8.0f << 4.0f;
    QTest::newRow("top only") << 100.25f << 0.0f << 26.0f << false << 1.0f << 104.25f << 28.0f;
    QTest::newRow("two lines s=2") << 100.25f << 80.5f << 26.0f << true << 2.0f << 208.5f << 104.0f;
    // The simple layout does not round the Bottom line's width.
    QTest::newRow("bottom 80.5 vs top 80.4")
        << 80.4f << 80.5f << 26.0f << true << 1.0f << 84.5f << 52.0f;
}

void TestRenderGeometry::simple_extent() {
    QFETCH(float, Wt);
    QFETCH(float, Wb);
    QFETCH(float, T);
    QFETCH(bool, has_bottom);
    QFETCH(float, s);
    QFETCH(float, W);
    QFETCH(float, H);
    const ImageExtent e = simple_image_extent(Wt, Wb, T, has_bottom, s);
    COMPARE_EXACT(e.W, W);
    COMPARE_EXACT(e.H, H);
}

void TestRenderGeometry::rounding_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("rounded");
    QTest::newRow("144.25") << 144.25f << 144.0f;
    // Ties go to the even neighbour: 288.5 falls to 288 and 289.5 rises to 290. The 80.5 row is
    // the tie the composite extent rows depend on.
    QTest::newRow("288.5 to even") << 288.5f << 288.0f;
    QTest::newRow("289.5 to even") << 289.5f << 290.0f;
    QTest::newRow("80.5 to even") << 80.5f << 80.0f;
    QTest::newRow("0.5 to even") << 0.5f << 0.0f;
    // 80.50001 is the float just above the tie, so it rounds up.
    QTest::newRow("above half") << 80.50001f << 81.0f;
}

void TestRenderGeometry::rounding() {
    QFETCH(float, x);
    QFETCH(float, rounded);
    COMPARE_EXACT(round_half_even(x), rounded);
}

QTEST_APPLESS_MAIN(TestRenderGeometry)
#include "test_render_geometry.moc"
