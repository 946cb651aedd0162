#include "renderfixture.h"

#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>

// Bar charts drawn by the real renderer, sampled inside each bar, above it and between bars
// at positions computed from the chart's layout.
class tst_BarChartRender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layouts_data();
    void layouts();
    void roundedCorners_data();
    void roundedCorners();
    void translucentColours_data();
    void translucentColours();
    void opacityChangeAlone();
    void resizeLaysOutAgain();
    void withoutColourSourceNothingIsDrawn();
    void barsWithoutForeground();
    void valuesOutsideAFixedRangeStayInTheQuad();
    void removedSourcesLeaveTheChart();
    void orientationSwitchRebuildsTheTree();
    void tenThousandBars();
};

namespace {
const QColor Window(Qt::black); // the fixture's window colour
const QColor Background(0x40, 0x40, 0x40);
const QColor First(Qt::red);
const QColor Second(Qt::blue);

// Part of one bar: along the category axis from start over width, along the value axis from
// low to high (fractions of the item's extent), and the colour expected just above it.
struct Band
{
    double start;
    double width;
    double low;
    double high;
    QColor color;
    QColor above;
};

QByteArray chart(const QByteArray &properties)
{
    return "import QtQuick\nimport org.orvik.plotvane\nBarChart {\n"
           "    backgroundColor: \"" + Background.name().toLatin1() + "\"\n"
           "    colorSource: ArraySource { array: [\"red\", \"blue\"] }\n"
           + properties + "\n}\n";
}

const QByteArray TwoSources = "valueSources: [ ArraySource { array: [1, 2, 3] }, ArraySource { array: [4, 5, 6] } ]";
const QList<double> FirstValues = {1, 2, 3};
const QList<double> SecondValues = {4, 5, 6};

// Item coordinates of a point given along the category and the value axis.
QPointF itemPoint(QSize size, bool horizontal, double along, double fraction)
{
    if (horizontal)
        return QPointF(size.width() * fraction, along);
    return QPointF(along, size.height() * (1.0 - fraction));
}

// Side-by-side bars of the two sources, index slot after slot, in bar order.
QList<Band> grouped(double length, double spacing, bool zeroAtEnd)
{
    QList<Band> bands;
    const double maximum = 6.0;
    const double width = length / 6.0 - spacing;
    for (int j = 0; j < 3; ++j) {
        const int slot = zeroAtEnd ? 2 - j : j;
        for (int i = 0; i < 2; ++i) {
            const double value = (i == 0 ? FirstValues : SecondValues).at(j);
            const double start = spacing / 2.0 + (slot * 2 + i) * (width + spacing);
            bands.append({start, width, 0.0, value / maximum, i == 0 ? First : Second, Background});
        }
    }
    return bands;
}
}

void tst_BarChartRender::layouts_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QList<Band>>("bands");
    // Positions along the category axis between bars, where the window shows.
    QTest::addColumn<QList<double>>("gaps");

    QTest::newRow("grouped") << QSize(600, 300) << chart(TwoSources) << false << grouped(600, 0, false)
                             << QList<double>();
    QTest::newRow("grouped with spacing") << QSize(600, 300) << chart(TwoSources + "\nspacing: 10") << false
                                          << grouped(600, 10, false) << QList<double>{100, 300, 595};
    QTest::newRow("zero at end") << QSize(600, 300) << chart(TwoSources + "\ndirection: XYChart.ZeroAtEnd") << false
                                 << grouped(600, 0, true) << QList<double>();
    QTest::newRow("horizontal") << QSize(300, 300)
                                << chart(TwoSources + "\norientation: BarChart.HorizontalOrientation") << true
                                << grouped(300, 0, false) << QList<double>();

    // Stacked: one position per index; the first source at the base, the second on top.
    QList<Band> stacked;
    for (int j = 0; j < 3; ++j) {
        const double low = FirstValues.at(j) / 9.0;
        const double high = (FirstValues.at(j) + SecondValues.at(j)) / 9.0;
        stacked.append({j * 200.0, 200.0, 0.0, low, First, Second});
        stacked.append({j * 200.0, 200.0, low, high, Second, Background});
    }
    QTest::newRow("stacked") << QSize(600, 300) << chart(TwoSources + "\nstacked: true") << false << stacked
                             << QList<double>();

    // Fixed width 20 and spacing 10: each index's pair is centred in its 100 px pitch.
    QList<Band> fixed;
    for (int j = 0; j < 3; ++j) {
        const double groupStart = 50.0 + j * 100.0 - (2 * 20.0 + 10.0) / 2.0;
        for (int i = 0; i < 2; ++i) {
            const double value = (i == 0 ? FirstValues : SecondValues).at(j);
            fixed.append({groupStart + i * 30.0, 20.0, 0.0, value / 6.0, i == 0 ? First : Second, Background});
        }
    }
    QTest::newRow("fixed width") << QSize(300, 300) << chart(TwoSources + "\nbarWidth: 20\nspacing: 10") << false
                                 << fixed << QList<double>{10, 50, 100, 150, 290};

    // Bars three times wider than tall still fill their whole width.
    const QList<Band> wide = {{0.0, 300.0, 0.0, 1.0, First, Background}, {300.0, 300.0, 0.0, 0.5, First, Background}};
    QTest::newRow("wider than tall") << QSize(600, 100) << chart("valueSources: ArraySource { array: [2, 1] }")
                                     << false << wide << QList<double>();
}

void tst_BarChartRender::layouts()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, qml);
    QFETCH(bool, horizontal);
    QFETCH(QList<Band>, bands);
    QFETCH(QList<double>, gaps);

    RenderFixture fixture(size);
    QVERIFY2(fixture.load(qml), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();

    // Across each bar, not just at its middle: the shapes span the whole quad.
    for (const Band &band : std::as_const(bands)) {
        for (double across : {0.2, 0.5, 0.8}) {
            const double along = band.start + band.width * across;
            const QPointF inside = itemPoint(size, horizontal, along, (band.low + band.high) / 2.0);
            const QColor insideColor = pixelAt(image, inside.x(), inside.y());
            QVERIFY2(sameColor(insideColor, band.color),
                     qPrintable(QStringLiteral("inside at (%1, %2): %3").arg(inside.x()).arg(inside.y()).arg(insideColor.name())));
            // 12 px past the top, unless the bar reaches the end of the item.
            const double margin = 12.0 / (horizontal ? size.width() : size.height());
            if (band.high + margin >= 1.0)
                continue;
            const QPointF above = itemPoint(size, horizontal, along, band.high + margin);
            const QColor aboveColor = pixelAt(image, above.x(), above.y());
            QVERIFY2(sameColor(aboveColor, band.above),
                     qPrintable(QStringLiteral("above at (%1, %2): %3").arg(above.x()).arg(above.y()).arg(aboveColor.name())));
        }
    }
    for (double gap : std::as_const(gaps)) {
        const QPointF point = itemPoint(size, horizontal, gap, 0.1);
        PLOTVANE_COMPARE_COLOR(pixelAt(image, point.x(), point.y()), Window, 8);
    }
}

void tst_BarChartRender::roundedCorners_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("drawnRadius");

    QTest::newRow("radius 20") << 20.0 << 20.0;
    // Half the 100 px bar width caps it.
    QTest::newRow("radius 500, capped") << 500.0 << 50.0;
}

void tst_BarChartRender::roundedCorners()
{
    QFETCH(double, radius);
    QFETCH(double, drawnRadius);

    // One bar over the whole item, filled to half its height.
    const QSize size(100, 300);
    RenderFixture fixture(size);
    QVERIFY2(fixture.load(chart("valueSources: ArraySource { array: [1] }\n"
                                "yRange { automatic: false; to: 2 }\n"
                                "radius: " + QByteArray::number(radius))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();

    // Along a corner's diagonal, the arc is (1 - 1/sqrt 2) of the radius in from both edges.
    const double arc = drawnRadius * (1.0 - 1.0 / std::sqrt(2.0));
    const double outside = arc / 2.0;
    const double inside = arc + 4.0;
    const double foregroundTop = size.height() / 2.0;

    // The background's corners at the top and bottom of the quad.
    PLOTVANE_COMPARE_COLOR(pixelAt(image, outside, outside), Window, 8);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, size.width() - outside, outside), Window, 8);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, inside, inside), Background, 8);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, outside, size.height() - outside), Window, 8);
    // The foreground's top corners show the background; its inside is the bar's colour.
    PLOTVANE_COMPARE_COLOR(pixelAt(image, outside, foregroundTop + outside), Background, 8);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, inside, foregroundTop + inside), First, 8);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, size.width() / 2.0, foregroundTop + 3.0), First, 8);
}

void tst_BarChartRender::translucentColours_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("opacity");

    QTest::newRow("half-transparent orange") << QColor(255, 128, 0, 128) << 1.0;
    QTest::newRow("opaque green at opacity 0.5") << QColor(0, 255, 0) << 0.5;
    QTest::newRow("translucent white at opacity 0.5") << QColor(255, 255, 255, 153) << 0.5;
}

void tst_BarChartRender::translucentColours()
{
    QFETCH(QColor, color);
    QFETCH(double, opacity);

    RenderFixture fixture(QSize(200, 200));
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nBarChart {\n"
                          "    valueSources: ArraySource { array: [1] }\n"
                          "    colorSource: ArraySource { array: [\"" + color.name(QColor::HexArgb).toLatin1() + "\"] }\n"
                          "    opacity: " + QByteArray::number(opacity) + "\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();

    // Composited over the window: straight colour times its coverage plus the window's rest.
    QColor covered = color;
    covered.setAlphaF(float(color.alphaF() * opacity));
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 100, 100), compositeOver(covered, Window), 6);
}

void tst_BarChartRender::opacityChangeAlone()
{
    // Four bars with equal materials: only the first of them needs its material written.
    RenderFixture fixture(QSize(200, 200));
    QVERIFY2(fixture.load(chart("valueSources: ArraySource { array: [1, 1, 1, 1] }")), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QImage image = fixture.grab();
    for (int bar = 0; bar < 4; ++bar)
        PLOTVANE_COMPARE_COLOR(pixelAt(image, 25 + bar * 50, 100), First, 6);

    // Only the opacity changes from frame to frame; the materials stay as they are.
    for (double opacity : {0.4, 0.8, 1.0}) {
        fixture.rootItem()->setOpacity(opacity);
        image = fixture.grab();
        const QColor expected(int(std::lround(First.red() * opacity)), 0, 0);
        for (int bar = 0; bar < 4; ++bar)
            PLOTVANE_COMPARE_COLOR(pixelAt(image, 25 + bar * 50, 100), expected, 6);
    }
}

void tst_BarChartRender::resizeLaysOutAgain()
{
    RenderFixture fixture(QSize(600, 300));
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nItem {\n"
                          "    BarChart {\n        objectName: \"chart\"; width: 600; height: 300\n"
                          "        colorSource: ArraySource { array: [\"red\", \"blue\"] }\n"
                          "        " + TwoSources + "\n    }\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QQuickItem *barChart = fixture.find<QQuickItem>(QStringLiteral("chart"));
    QVERIFY(barChart);
    PLOTVANE_COMPARE_COLOR(pixelAt(fixture.grab(), 350, 290), Second, 8);

    // Half the width: six bars of 50 px, and nothing left where the wider chart drew.
    barChart->setWidth(300);
    const QImage image = fixture.grab();
    for (int bar = 0; bar < 6; ++bar)
        PLOTVANE_COMPARE_COLOR(pixelAt(image, 25 + bar * 50, 290), bar % 2 ? Second : First, 8);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 450, 290), Window, 2);
}

void tst_BarChartRender::withoutColourSourceNothingIsDrawn()
{
    RenderFixture fixture(QSize(300, 200));
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nBarChart {\n"
                          "    backgroundColor: \"white\"\n    radius: 5\n    " + TwoSources + "\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    PLOTVANE_VERIFY_EVERY_PIXEL(image, Window, 0);
}

void tst_BarChartRender::barsWithoutForeground()
{
    // All values 0 give a y range of distance 0: only the backgrounds are drawn, and nothing
    // of the foreground reaches the bars' bases either.
    const QSize size(300, 200);
    RenderFixture fixture(size);
    QVERIFY2(fixture.load(chart("valueSources: ArraySource { array: [0, 0, 0] }")), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    for (int slot = 0; slot < 3; ++slot) {
        const double x = 50.0 + slot * 100.0;
        PLOTVANE_COMPARE_COLOR(pixelAt(image, x, size.height() / 2.0), Background, 2);
        PLOTVANE_COMPARE_COLOR(pixelAt(image, x, size.height() - 0.5), Background, 2);
    }
}

void tst_BarChartRender::valuesOutsideAFixedRangeStayInTheQuad()
{
    // The chart covers y 50 ... 250 of the window; its range is 0 ... 10.
    const QRectF chartRect(0, 50, 300, 200);
    RenderFixture fixture(QSize(300, 300));
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nItem {\n"
                          "    BarChart {\n        x: 0; y: 50; width: 300; height: 200\n"
                          "        backgroundColor: \"" + Background.name().toLatin1() + "\"\n"
                          "        yRange { automatic: false; from: 0; to: 10 }\n"
                          "        valueSources: ArraySource { array: [25, -5, 5] }\n"
                          "        colorSource: ArraySource { array: [\"red\"] }\n"
                          "        indexingMode: Chart.IndexEachSource\n    }\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();

    // Far above the range: filled up to the quad's top edge and not one pixel beyond.
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 50, chartRect.top() + 1.5), First, 8);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 50, chartRect.top() - 1.5), Window, 2);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 50, chartRect.top() / 2.0), Window, 2);
    // Below the range: no foreground at all.
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 150, chartRect.bottom() - 1.5), Background, 2);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 150, chartRect.bottom() + 1.5), Window, 2);
    // Inside the range: half the height.
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 250, chartRect.bottom() - chartRect.height() / 4.0), First, 8);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 250, chartRect.top() + chartRect.height() / 4.0), Background, 8);
}

void tst_BarChartRender::removedSourcesLeaveTheChart()
{
    const QSize size(600, 300);
    RenderFixture fixture(size);
    QVERIFY2(fixture.load(chart("valueSources: [ ArraySource { objectName: \"first\"; array: [6, 6, 6] },"
                                " ArraySource { objectName: \"second\"; array: [6, 6, 6] } ]")),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    // Six bars of 100 px: the second source's bars are the odd ones.
    QImage image = fixture.grab();
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 150, 150), Second, 8);

    // Destroyed while shown: the next frame lays out the first source alone, 200 px a bar.
    delete fixture.find<QObject>(QStringLiteral("second"));
    image = fixture.grab();
    for (int slot = 0; slot < 3; ++slot)
        PLOTVANE_COMPARE_COLOR(pixelAt(image, 100 + slot * 200, 150), First, 8);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 150, 150), First, 8);

    // The last one gone: nothing is left on screen.
    delete fixture.find<QObject>(QStringLiteral("first"));
    image = fixture.grab();
    for (int slot = 0; slot < 3; ++slot)
        PLOTVANE_COMPARE_COLOR(pixelAt(image, 100 + slot * 200, 150), Window, 2);
}

void tst_BarChartRender::orientationSwitchRebuildsTheTree()
{
    const QSize size(300, 300);
    RenderFixture fixture(size);
    QVERIFY2(fixture.load(chart("valueSources: ArraySource { array: [1, 3] }")), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    // Vertical: the first bar fills a third of the left half's height.
    QImage image = fixture.grab();
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 75, 280), First, 8);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 75, 100), Background, 8);

    fixture.rootItem()->setProperty("orientation", 1); // BarChart.HorizontalOrientation
    image = fixture.grab();
    // Horizontal: the first bar runs along the top half from the left edge, a third of the way.
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 20, 75), First, 8);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 200, 75), Background, 8);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 280, 225), First, 8);
}

void tst_BarChartRender::tenThousandBars()
{
    const QSize size(1000, 200);
    RenderFixture fixture(size);
    QVERIFY2(fixture.load(chart("valueSources: ArraySource { objectName: \"values\"; array: Array(10000).fill(4) }\n"
                                "yRange { automatic: false; to: 4 }")),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    // Ten bars share a pixel column, so each pixel shows a partly covered one: red, not the
    // window, across the whole width.
    QImage image = fixture.grab();
    for (double x = 5; x < size.width(); x += 99) {
        const QColor pixel = pixelAt(image, x, 100);
        QVERIFY2(pixel.red() > 100 && pixel.green() < 30 && pixel.blue() < 80,
                 qPrintable(QStringLiteral("x %1: %2").arg(x).arg(pixel.name())));
    }

    // Re-valued to a quarter of the range: the upper part shows only the (partly covered)
    // grey background, the lower part still red.
    QObject *values = fixture.find<QObject>(QStringLiteral("values"));
    QVERIFY(values);
    values->setProperty("array", QVariantList(10000, 1));
    image = fixture.grab();
    for (double x = 5; x < size.width(); x += 99) {
        const QColor upper = pixelAt(image, x, 40);
        QVERIFY2(upper.red() > 8 && upper.red() <= Background.red() && sameColor(upper, QColor(upper.red(), upper.red(), upper.red()), 2),
                 qPrintable(QStringLiteral("x %1: %2").arg(x).arg(upper.name())));
        QVERIFY(pixelAt(image, x, 190).red() > 100);
    }
}

QTEST_MAIN(tst_BarChartRender)
#include "tst_barchartrender.moc"
