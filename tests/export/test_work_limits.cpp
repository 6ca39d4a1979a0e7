// The limits of the work one callout may ask for, at their edges: the last
// picture drawn and the first refused, as the renderer counts pixels.
#include "work_limits.h"

#include <QTest>
#include <cmath>
#include <limits>

class WorkLimitsTest : public QObject {
    Q_OBJECT
private slots:
    void picture_edges_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("refused"); // a part of the message, or empty
        const QString side = QStringLiteral("a side may be at most 32767 pixels");
        const QString area = QStringLiteral("at most 64 megapixels (the picture area limit)");
        QTest::newRow("a side of 32767") << 32767.0 << 1.0 << QString();
        QTest::newRow("a side of 32768") << 32768.0 << 1.0 << side;
        QTest::newRow("a height of 32767") << 1.0 << 32767.0 << QString();
        QTest::newRow("a height of 32768") << 1.0 << 32768.0 << side;
        // Halves round to even, as the renderer rounds them.
        QTest::newRow("32766.5 is 32766") << 32766.5 << 1.0 << QString();
        QTest::newRow("32767.5 is 32768") << 32767.5 << 1.0 << side;
        QTest::newRow("64 megapixels") << 8192.0 << 8192.0 << QString();
        QTest::newRow("64 megapixels and a row") << 8192.0 << 8193.0 << area;
        QTest::newRow("64 megapixels, long") << 32768.0 / 2 << 4096.0 << QString();
        QTest::newRow("a longest side, 2048 rows") << 32767.0 << 2048.0 << QString();
        QTest::newRow("a longest side, 2049 rows") << 32767.0 << 2049.0 << area;
        QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << 1.0 << side;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.0 << side;
    }
    void picture_edges() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, refused);
        const QString message = picture_size_refusal(width, height);
        if (refused.isEmpty())
            QVERIFY2(message.isEmpty(), qPrintable(message));
        else
            QVERIFY2(message.contains(refused), qPrintable(message));
        if (std::isfinite(width))
            QCOMPARE(picture_fits(qint64(std::nearbyint(width)), qint64(std::nearbyint(height))),
                     refused.isEmpty());
    }
};

QTEST_GUILESS_MAIN(WorkLimitsTest)
#include "test_work_limits.moc"
