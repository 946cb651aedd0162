#include "chart.h"
#include "renderfixture.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

using namespace Plotvane;

// Line charts drawn by the real renderer: pixels on the polyline, below it and above it, at
// positions computed from the values and the chart's size.
class tst_LineChartRender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineFillAndBackground_data();
    void lineFillAndBackground();
    void stackedPair();
    void highlightedLineOnTop_data();
    void highlightedLineOnTop();
    void noSeamAtSegmentBoundaries_data();
    void noSeamAtSegmentBoundaries();
    void translucentColours_data();
    void translucentColours();
    void singlePointDrawsNothing();
    void nonFiniteValuesDrawAtTheBottom();
    void hundredThousandPoints();
    void pixelTruth_data();
    void pixelTruth();
    void denseLooksLikeSparse_data();
    void denseLooksLikeSparse();
    void linesOnTheRangeEdges_data();
    void linesOnTheRangeEdges();
};

namespace {
const QColor Window(Qt::black); // the fixture's window colour
const QColor Backdrop(0x40, 0x40, 0x40);
const QColor Line(Qt::red);
const QColor Fill(Qt::blue);
// Values are plotted on a fixed range from 0 to this.
constexpr double Top = 4.0;

// A line chart filling the window, on a fixed y range from 0 to Top.
QByteArray lineChart(const QByteArray &properties)
{
    return "import QtQuick\nimport org.orvik.plotvane\nLineChart {\n"
           "    yRange { automatic: false; from: 0; to: " + QByteArray::number(Top) + " }\n"
           + properties + "\n}\n";
}

QByteArray array(const QList<double> &values)
{
    QByteArrayList parts;
    for (double value : values)
        parts.append(QByteArray::number(value, 'g', 17));
    return "ArraySource { array: [" + parts.join(", ") + "] }";
}

QByteArray colors(const QList<QColor> &list)
{
    QByteArrayList parts;
    for (const QColor &color : list)
        parts.append('"' + color.name(QColor::HexArgb).toLatin1() + '"');
    return "ArraySource { array: [" + parts.join(", ") + "] }";
}

// The polyline through values spread evenly over the width, in window pixels.
struct Polyline
{
    QList<double> values;
    QSizeF size;

    double step() const { return size.width() / double(values.size() - 1); }
    double x(qsizetype k) const { return double(k) * step(); }
    double y(qsizetype k) const { return (1.0 - values.at(k) / Top) * size.height(); }
    double yAt(double x) const
    {
        const qsizetype k = std::clamp<qsizetype>(qsizetype(x / step()), 0, values.size() - 2);
        const double t = (x - this->x(k)) / step();
        return y(k) + (y(k + 1) - y(k)) * t;
    }
    // Distance from a window point to the nearest span.
    double distance(QPointF p) const
    {
        double nearest = std::numeric_limits<double>::max();
        for (qsizetype k = 0; k + 1 < values.size(); ++k) {
            const QPointF a(x(k), y(k));
            const QPointF e = QPointF(x(k + 1), y(k + 1)) - a;
            const double t = std::clamp(QPointF::dotProduct(p - a, e) / QPointF::dotProduct(e, e), 0.0, 1.0);
            const QPointF d = p - (a + e * t);
            nearest = std::min(nearest, std::hypot(d.x(), d.y()));
        }
        return nearest;
    }
    // The first y straight above (direction -1) or below (1) the line at x that lies at least
    // clearance pixels from every span, so that it shows the window or the fill, not the line.
    double clear(double x, int direction, double clearance) const
    {
        double y = yAt(x);
        while (distance(QPointF(x, y)) < clearance)
            y += direction;
        return y;
    }
};

#define COMPARE_PIXEL(image, x, y, expected, tolerance)                                                   \
    do {                                                                                                  \
        const QColor actual_ = pixelAt((image), (x), (y));                                                \
        QVERIFY2(sameColor(actual_, (expected), (tolerance)),                                             \
                 qPrintable(QStringLiteral("(%1, %2) is %3, expected %4")                                 \
                                .arg(x).arg(y).arg(actual_.name(), QColor(expected).name())));            \
    } while (false)
}

void tst_LineChartRender::lineFillAndBackground_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QByteArray>("properties");
    // The values from left to right, and whether the spans between points are straight.
    QTest::addColumn<QList<double>>("drawn");
    QTest::addColumn<bool>("straight");

    const QList<double> values = {1, 3, 2, 3.5, 1.5, 2.5, 1, 2, 3};
    QList<double> reversed = values;
    std::reverse(reversed.begin(), reversed.end());
    QTest::newRow("plain") << values << QByteArray() << values << true;
    QTest::newRow("zero at end") << values << QByteArray("direction: XYChart.ZeroAtEnd") << reversed << true;
    // A smoothed line still passes through every point.
    QTest::newRow("smoothed") << values << QByteArray("interpolate: true") << values << false;
}

void tst_LineChartRender::lineFillAndBackground()
{
    QFETCH(QList<double>, values);
    QFETCH(QByteArray, properties);
    QFETCH(QList<double>, drawn);
    QFETCH(bool, straight);

    const QSize size(400, 300);
    RenderFixture fixture(size);
    QVERIFY2(fixture.load(lineChart("valueSources: " + array(values) + "\nlineWidth: 4\n"
                                    "colorSource: " + colors({Line}) + "\nfillColorSource: " + colors({Fill}) + "\n"
                                    + properties)),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();

    const Polyline line {drawn, size};
    QList<double> xs;
    for (qsizetype k = 1; k + 1 < drawn.size(); ++k)
        xs.append(line.x(k));
    // Between points only where the line is straight.
    for (qsizetype k = 0; straight && k + 1 < drawn.size(); ++k)
        xs.append(line.x(k) + line.step() * 0.5);
    for (double x : std::as_const(xs)) {
        const double y = line.yAt(x);
        COMPARE_PIXEL(image, x, y, Line, 8);
        COMPARE_PIXEL(image, x, y + 20, Fill, 8);
        COMPARE_PIXEL(image, x, y - 20, Window, 8);
    }
    // The fill reaches the chart's bottom edge across the whole width.
    for (double x = 2; x < size.width(); x += 50)
        COMPARE_PIXEL(image, x, size.height() - 1.5, Fill, 8);
}

void tst_LineChartRender::stackedPair()
{
    const QSize size(400, 300);
    const QList<double> first = {1, 1.5, 0.5, 1, 1.5};
    const QList<double> second = {1, 0.5, 2, 1.5, 2};
    const QList<QColor> lineColors = {Qt::red, Qt::green};
    const QList<QColor> fillColors = {QColor(0x80, 0, 0), QColor(0, 0x80, 0)};
    RenderFixture fixture(size);
    QVERIFY2(fixture.load(lineChart("stacked: true\nlineWidth: 4\n"
                                    "valueSources: [" + array(first) + ", " + array(second) + "]\n"
                                    "colorSource: " + colors(lineColors) + "\nfillColorSource: " + colors(fillColors))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();

    QList<double> sums;
    for (qsizetype k = 0; k < first.size(); ++k)
        sums.append(first[k] + second[k]);
    const Polyline bottom {first, size};
    const Polyline top {sums, size};
    for (double x = 25; x < size.width(); x += 50) {
        const double low = bottom.yAt(x);
        const double high = top.yAt(x);
        // The first source at the base, the second on top of it, the window above both.
        COMPARE_PIXEL(image, x, low, lineColors[0], 8);
        COMPARE_PIXEL(image, x, (low + size.height()) / 2.0, fillColors[0], 8);
        COMPARE_PIXEL(image, x, high, lineColors[1], 8);
        COMPARE_PIXEL(image, x, (low + high) / 2.0, fillColors[1], 8);
        COMPARE_PIXEL(image, x, high - 20, Window, 8);
    }
}

void tst_LineChartRender::highlightedLineOnTop_data()
{
    QTest::addColumn<int>("highlight");

    QTest::newRow("none") << -1;
    QTest::newRow("first") << 0;
    QTest::newRow("second") << 1;
}

void tst_LineChartRender::highlightedLineOnTop()
{
    QFETCH(int, highlight);

    // Two lines of width 1 on top of each other over the first half, apart over the second.
    const QSize size(400, 300);
    const QList<double> first = {2, 2, 2, 2, 2};
    const QList<double> second = {2, 2, 2, 3, 3};
    const QList<QColor> lineColors = {Qt::red, Qt::blue};
    RenderFixture fixture(size);
    QVERIFY2(fixture.load(lineChart("valueSources: [" + array(first) + ", " + array(second) + "]\n"
                                    "colorSource: " + colors(lineColors) + "\n"
                                    "highlight: " + QByteArray::number(highlight))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();

    // The shared line runs along y 150, between the rows 149 and 150, each half a pixel off it.
    for (double x : {20.0, 100.0, 180.0}) {
        const QColor row149 = pixelAt(image, x, 149);
        const QColor row150 = pixelAt(image, x, 150);
        if (highlight < 0) {
            // One pixel wide and the first source on top: red over blue, neither covering fully.
            QVERIFY2(row150.red() > row150.blue() && row150.blue() > 0, qPrintable(row150.name()));
        } else {
            // At least 3 px wide, drawn over the other and in its own colour.
            PLOTVANE_COMPARE_COLOR(row149, lineColors[highlight], 8);
            PLOTVANE_COMPARE_COLOR(row150, lineColors[highlight], 8);
        }
    }

    // Where the lines part, the other line is desaturated: half-transparent over the window.
    const Polyline apart[] = {{first, size}, {second, size}};
    for (int i = 0; i < 2; ++i) {
        const double x = 350;
        const QColor expected = highlight >= 0 && highlight != i
                                    ? compositeOver(Chart::desaturate(lineColors[i]), Window)
                                    : lineColors[i];
        const QColor pixel = pixelAt(image, x, apart[i].yAt(x));
        if (highlight == i) {
            PLOTVANE_COMPARE_COLOR(pixel, expected, 8);
        } else {
            // A line of one pixel covers the pixel centre half a pixel from it only in part.
            const double coverage = std::max({pixel.redF(), pixel.greenF(), pixel.blueF()})
                / std::max({expected.redF(), expected.greenF(), expected.blueF()});
            QVERIFY2(coverage > 0.3 && coverage < 1.1, qPrintable(pixel.name() + QLatin1Char(' ') + expected.name()));
            const QColor scaled = QColor::fromRgbF(float(expected.redF() * coverage), float(expected.greenF() * coverage),
                                                   float(expected.blueF() * coverage));
            PLOTVANE_COMPARE_COLOR(pixel, scaled, 10);
        }
    }
}

void tst_LineChartRender::noSeamAtSegmentBoundaries_data()
{
    QTest::addColumn<QList<double>>("values");

    // Six points a segment: the boundaries are at the 6th, 11th, 16th ... point.
    QList<double> slope;
    QList<double> zigzag;
    QList<double> wave;
    QList<double> steep;
    for (int k = 0; k < 19; ++k) {
        slope.append(0.5 + 3.0 * k / 18.0);
        zigzag.append(k % 5 == 0 ? 3.0 : 1.0 + (k % 2) * 0.5);
        wave.append(2.0 + std::sin(k * 0.9) * 1.2);
        steep.append(k % 2 ? 3.5 : 0.5);
    }
    QTest::newRow("straight slope") << slope;
    // Peaks and valleys at the points where segments meet.
    QTest::newRow("zigzag") << zigzag;
    QTest::newRow("wave") << wave;
    // Steep spans on both sides of every boundary, where the band's edges show any notch.
    QTest::newRow("steep") << steep;
    // Flat across the first boundary, then a drop: the first segment's quad must continue
    // the line with the point right after it, or a spur towards the drop shows left of it.
    QList<double> drop(19, 1.5);
    std::fill(drop.begin(), drop.begin() + 7, 2.5);
    drop[7] = 0.5;
    QTest::newRow("drop after a boundary") << drop;
}

void tst_LineChartRender::noSeamAtSegmentBoundaries()
{
    QFETCH(QList<double>, values);

    const QSize size(360, 300);
    RenderFixture fixture(size);
    QVERIFY2(fixture.load(lineChart("valueSources: " + array(values) + "\nlineWidth: 4\n"
                                    "colorSource: " + colors({Line}) + "\nfillColorSource: " + colors({Fill}))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();

    const Polyline line {values, size};
    const double halfWidth = 2.0;
    // Each segment's quad ends at its last point, where the next one begins. Around each
    // such point every pixel whose centre lies well inside the band of the line shows the
    // line, and every pixel well outside it the fill below or the window above.
    for (qsizetype last = 5; last + 1 < values.size(); last += 6) {
        const double boundary = line.x(last);
        for (double x = std::floor(boundary) - 5.5; x < boundary + 6.0; x += 1.0) {
            const double middle = line.yAt(x);
            for (double y = std::floor(middle) - 11.5; y < middle + 12.0; y += 1.0) {
                const double distance = line.distance(QPointF(x, y));
                if (distance <= halfWidth - 1.0)
                    COMPARE_PIXEL(image, x, y, Line, 8);
                else if (distance >= halfWidth + 1.5)
                    COMPARE_PIXEL(image, x, y, y > middle ? Fill : Window, 8);
            }
            COMPARE_PIXEL(image, x, size.height() - 1.5, Fill, 8);
        }
    }
}

void tst_LineChartRender::translucentColours_data()
{
    QTest::addColumn<QColor>("line");
    QTest::addColumn<QByteArray>("fill");
    QTest::addColumn<QColor>("fillColor");

    // The fill defaults to the line's colour at fillOpacity: a red line fills with half-opaque red.
    QTest::newRow("default fill") << QColor(Qt::red) << QByteArray("fillOpacity: 0.5") << QColor(255, 0, 0, 128);
    QTest::newRow("translucent line") << QColor(255, 255, 0, 102) << QByteArray("fillOpacity: 0.25")
                                      << QColor(255, 255, 0, 64);
    QTest::newRow("fill from a source") << QColor(Qt::red) << "fillColorSource: " + colors({QColor(0, 255, 0, 64)})
                                        << QColor(0, 255, 0, 64);
}

void tst_LineChartRender::translucentColours()
{
    QFETCH(QColor, line);
    QFETCH(QByteArray, fill);
    QFETCH(QColor, fillColor);

    // The chart over a grey backdrop: straight and premultiplied colours differ there.
    const QSize size(400, 300);
    RenderFixture fixture(size);
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nRectangle {\n"
                          "    color: \"" + Backdrop.name().toLatin1() + "\"\n"
                          "    LineChart {\n        anchors.fill: parent\n        lineWidth: 6\n"
                          "        yRange { automatic: false; from: 0; to: 4 }\n"
                          "        valueSources: ArraySource { array: [2, 2] }\n"
                          "        colorSource: " + colors({line}) + "\n        " + fill + "\n    }\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();

    for (double x : {50.0, 200.0, 350.0}) {
        // The line replaces the fill within its band; both are composited over the backdrop.
        COMPARE_PIXEL(image, x, 150, compositeOver(line, Backdrop), 6);
        COMPARE_PIXEL(image, x, 225, compositeOver(fillColor, Backdrop), 6);
        COMPARE_PIXEL(image, x, 75, Backdrop, 3);
    }
}

void tst_LineChartRender::singlePointDrawsNothing()
{
    const QSize size(200, 150);
    RenderFixture fixture(size);
    QVERIFY2(fixture.load(lineChart("valueSources: ArraySource { array: [3] }\nlineWidth: 4\nfillOpacity: 1\n"
                                    "colorSource: " + colors({Line}))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    PLOTVANE_VERIFY_EVERY_PIXEL(image, Window, 0);
}

void tst_LineChartRender::nonFiniteValuesDrawAtTheBottom()
{
    // NaN and the infinities count as 0; the finite points around them keep their places.
    const QSize size(400, 300);
    RenderFixture fixture(size);
    QVERIFY2(fixture.load(lineChart("valueSources: ArraySource { array: [2, NaN, 2, Infinity, 2, -Infinity, 2] }\n"
                                    "lineWidth: 4\ncolorSource: " + colors({Line}) + "\nfillColorSource: "
                                    + colors({Fill}))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();

    const Polyline line {{2, 0, 2, 0, 2, 0, 2}, size};
    for (double x = 10; x < size.width(); x += 20) {
        const double y = line.yAt(x);
        COMPARE_PIXEL(image, x, y, Line, 8);
        COMPARE_PIXEL(image, x, y - 20, Window, 8);
        if (y + 20 < size.height())
            COMPARE_PIXEL(image, x, y + 20, Fill, 8);
    }
}

void tst_LineChartRender::hundredThousandPoints()
{
    // One period of a sine over 100,000 points: 16,667 segments, each far below a pixel wide.
    const QSize size(400, 300);
    const int count = 100000;
    RenderFixture fixture(size);
    QVERIFY2(fixture.load(lineChart("lineWidth: 4\ncolorSource: " + colors({Line}) + "\nfillColorSource: "
                                    + colors({Fill}) + "\n"
                                    "valueSources: ArraySource {\n"
                                    "    array: Array.from({ length: " + QByteArray::number(count) + " },\n"
                                    "        (_, k) => 2 + 1.5 * Math.sin(2 * Math.PI * k / " + QByteArray::number(count - 1) + "))\n"
                                    "}")),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();

    for (double x = 10; x < size.width(); x += 30) {
        const double value = 2 + 1.5 * std::sin(2 * std::numbers::pi * x / size.width());
        const double y = (1.0 - value / Top) * size.height();
        COMPARE_PIXEL(image, x, y, Line, 8);
        COMPARE_PIXEL(image, x, y + 20, Fill, 8);
        COMPARE_PIXEL(image, x, y - 20, Window, 8);
    }
}

void tst_LineChartRender::pixelTruth_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("lineWidth");

    // A fixed generator, so that every run draws the same noise.
    std::minstd_rand random(12);
    const auto noise = [&random] { return std::uniform_real_distribution<double>(0.3, 3.7)(random); };

    QList<double> sparse;
    for (int k = 0; k < 40; ++k)
        sparse.append(2.0 + std::sin(k * 0.7) * 1.2 + (k % 3) * 0.3);
    QTest::newRow("sparse") << sparse << 1.0;

    QList<double> sparseSteep;
    for (int k = 0; k < 80; ++k)
        sparseSteep.append(k % 2 ? 3.6 : 0.4);
    QTest::newRow("sparse steep") << sparseSteep << 1.0;

    // A highlighted line, 3 px, over steep spans about a pixel apart: its band reaches spans
    // beyond the neighbours of a segment.
    QList<double> closeSteep;
    for (int k = 0; k < 330; ++k)
        closeSteep.append(k % 2 ? 3.6 : 0.4);
    QTest::newRow("sparse steep, 3 px") << closeSteep << 3.0;

    QList<double> dense;
    for (int k = 0; k < 5000; ++k)
        dense.append(2.0 + 1.5 * std::sin(2 * std::numbers::pi * k / 5000.0 * 3.0));
    QTest::newRow("dense") << dense << 1.0;

    // Smooth and steep, at 8 points per pixel column: 40 periods across 400 pixels.
    QList<double> steep;
    for (int k = 0; k < 3200; ++k)
        steep.append(2.0 + 1.7 * std::sin(2 * std::numbers::pi * k / 3200.0 * 40.0));
    QTest::newRow("steep") << steep << 1.0;
    QTest::newRow("steep, 3 px") << steep << 3.0;

    QList<double> noisy;
    for (int k = 0; k < 4000; ++k)
        noisy.append(noise());
    QTest::newRow("noisy") << noisy << 1.0;

    QList<double> flat(3000, 1.0);
    std::fill(flat.begin() + 1500, flat.end(), 3.0);
    for (int k = 2200; k < 2400; ++k)
        flat[k] = 3.0 - (k - 2200) / 200.0;
    QTest::newRow("flat run") << flat << 1.0;

    QList<double> spike(100000, 1.0);
    spike[61234] = 3.5;
    QTest::newRow("single spike") << spike << 1.0;

    // Rows the dense quads must reach: spikes one point wide up to the top and down to the
    // bottom of the range, and a wider band around them.
    QList<double> edges(20000, 2.0);
    edges[4321] = Top;
    edges[9876] = 0.0;
    edges[15000] = 3.2;
    // Single points up and down inside the range, where the whole band shows.
    for (int k = 500; k < 4000; k += 350)
        edges[k] = (k / 350) % 2 ? 3.5 : 0.5;
    for (int k = 16000; k < 17000; ++k)
        edges[k] = k % 2 ? Top : 0.0;
    QTest::newRow("spikes to the edges") << edges << 1.0;
    QTest::newRow("spikes to the edges, 3 px") << edges << 3.0;
}

// The line against QPainter's anti-aliased polyline of 1 pixel: every pixel that the reference
// covers has the line's colour within 1 pixel, and no pixel farther from the polyline than half
// the line width plus 1.5 pixels has it. A wider line also covers every pixel well inside its band.
// At a scale factor the reference is drawn at the same scale and the pixels are device pixels;
// distances stay in item pixels.
void tst_LineChartRender::pixelTruth()
{
    QFETCH(QList<double>, values);
    QFETCH(double, lineWidth);

    const QSize size(400, 300);
    RenderFixture fixture(size);
    QByteArray array = "ArraySource { array: [";
    for (qsizetype k = 0; k < values.size(); ++k)
        array += (k ? "," : "") + QByteArray::number(values[k], 'g', 17);
    array += "] }";
    QVERIFY2(fixture.load(lineChart("valueSources: " + array + "\ncolorSource: " + colors({Line})
                                    + "\nlineWidth: " + QByteArray::number(lineWidth))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab().convertToFormat(QImage::Format_ARGB32);
    const double ratio = image.devicePixelRatio();
    const QSize device = image.size();

    const Polyline line {values, size};
    QImage reference(device, QImage::Format_ARGB32_Premultiplied);
    reference.fill(Window);
    {
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.setPen(QPen(Line, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        QPolygonF polygon;
        for (qsizetype k = 0; k < values.size(); ++k)
            polygon.append(QPointF(line.x(k), line.y(k)));
        painter.drawPolyline(polygon);
    }
    reference = reference.convertToFormat(QImage::Format_ARGB32);

    // Half covered or more counts as the line's colour; a faint trace is still looked for far away.
    const auto covered = [](const QImage &picture, int x, int y) { return qRed(picture.pixel(x, y)) >= 112; };
    const auto traced = [](const QImage &picture, int x, int y) { return qRed(picture.pixel(x, y)) >= 48; };
    // The spans within reach of a pixel column, so that 100,000 points stay quick.
    const auto distance = [&](QPointF p) {
        const qsizetype from = std::max<qsizetype>(0, qsizetype((p.x() - 4.0) / line.step()));
        const qsizetype to = std::min<qsizetype>(values.size() - 1, qsizetype((p.x() + 4.0) / line.step()) + 1);
        double nearest = std::numeric_limits<double>::max();
        for (qsizetype k = from; k < to; ++k) {
            const QPointF a(line.x(k), line.y(k));
            const QPointF e = QPointF(line.x(k + 1), line.y(k + 1)) - a;
            const double length2 = QPointF::dotProduct(e, e);
            const double t = length2 > 0.0 ? std::clamp(QPointF::dotProduct(p - a, e) / length2, 0.0, 1.0) : 0.0;
            const QPointF d = p - (a + e * t);
            nearest = std::min(nearest, std::hypot(d.x(), d.y()));
        }
        return nearest;
    };
    const double halfWidth = lineWidth / 2.0;

    int referencePixels = 0;
    QStringList missing;
    QStringList stray;
    QStringList hollow;
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
            if (covered(reference, x, y)) {
                ++referencePixels;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy) {
                    for (int dx = -1; dx <= 1 && !found; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        found = nx >= 0 && ny >= 0 && nx < device.width() && ny < device.height() && covered(image, nx, ny);
                    }
                }
                if (!found)
                    missing.append(QStringLiteral("(%1, %2)").arg(x).arg(y));
            }
            // The distance only where a check needs it: the background of a thin line needs none.
            const bool tracedHere = traced(image, x, y);
            const bool coveredHere = covered(image, x, y);
            if (!tracedHere && (coveredHere || halfWidth <= 0.6))
                continue;
            const double fromLine = distance(QPointF((x + 0.5) / ratio, (y + 0.5) / ratio));
            if (tracedHere && fromLine > halfWidth + 1.5)
                stray.append(QStringLiteral("(%1, %2)").arg(x).arg(y));
            if (fromLine < halfWidth - 0.6 && !coveredHere)
                hollow.append(QStringLiteral("(%1, %2)").arg(x).arg(y));
        }
    }
    QVERIFY(referencePixels > size.width() / 2);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 of %2 reference pixels lack the line within 1 px: %3")
                                               .arg(missing.size()).arg(referencePixels)
                                               .arg(missing.mid(0, 12).join(QLatin1Char(' ')))));
    QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("%1 pixels show the line too far from it: %2")
                                             .arg(stray.size()).arg(stray.mid(0, 12).join(QLatin1Char(' ')))));
    QVERIFY2(hollow.isEmpty(), qPrintable(QStringLiteral("%1 pixels inside the band lack the line: %2")
                                              .arg(hollow.size()).arg(hollow.mid(0, 12).join(QLatin1Char(' ')))));
}

void tst_LineChartRender::denseLooksLikeSparse_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<int>("sources");
    // Half the widest line's width, for the band left out of the comparison.
    QTest::addColumn<double>("halfWidth");

    const QByteArray fill = "colorSource: " + colors({Line, Qt::green}) + "\nfillColorSource: " + colors({Fill, QColor(0, 0x80, 0)});
    QTest::newRow("fill") << "lineWidth: 2\n" + fill << 1 << 1.0;
    // A band wider than the neighbour columns over the fill.
    QTest::newRow("fill, 6 px") << "lineWidth: 6\n" + fill << 1 << 3.0;
    QTest::newRow("zero at end") << "lineWidth: 2\ndirection: XYChart.ZeroAtEnd\n" + fill << 1 << 1.0;
    QTest::newRow("smoothed") << "lineWidth: 2\ninterpolate: true\n" + fill << 1 << 1.0;
    QTest::newRow("stacked") << "lineWidth: 2\nstacked: true\n" + fill << 2 << 1.0;
    QTest::newRow("highlighted") << "highlight: 1\n" + fill << 2 << 1.5;
    QTest::newRow("translucent") << "lineWidth: 4\nfillOpacity: 0.25\ncolorSource: " + colors({QColor(255, 255, 0, 102)})
                                 << 1 << 2.0;
}

// The same curves sampled sparser and denser than the pixel columns: away from the band of the
// lines every pixel matches, and well inside the band of the top line both show its colour.
void tst_LineChartRender::denseLooksLikeSparse()
{
    QFETCH(QByteArray, properties);
    QFETCH(int, sources);
    QFETCH(double, halfWidth);

    const QSize size(400, 300);
    const auto curve = [](int source, double t) {
        return source == 0 ? 1.5 + 0.9 * std::sin(2 * std::numbers::pi * t * 1.5) : 1.0 + 0.5 * std::cos(2 * std::numbers::pi * t);
    };
    const auto render = [&](int count, QImage *image) {
        QByteArrayList arrays;
        for (int i = 0; i < sources; ++i) {
            QList<double> values;
            for (int k = 0; k < count; ++k)
                values.append(curve(i, double(k) / (count - 1)));
            arrays.append(array(values));
        }
        RenderFixture fixture(size);
        QVERIFY2(fixture.load(lineChart("valueSources: [" + arrays.join(", ") + "]\n" + properties)),
                 qPrintable(fixture.error()));
        PLOTVANE_VERIFY_RENDERER(fixture);
        *image = fixture.grab();
    };
    QImage sparse;
    QImage dense;
    render(100, &sparse);
    render(4000, &dense);
    QVERIFY(!sparse.isNull() && !dense.isNull());

    // The curves in window pixels, stacked like the chart stacks them.
    const bool stacked = properties.contains("stacked: true");
    const bool reversed = properties.contains("ZeroAtEnd");
    QList<Polyline> lines;
    for (int i = 0; i < sources; ++i) {
        QList<double> values;
        for (int k = 0; k < 2000; ++k) {
            const double t = double(k) / 1999.0;
            const double u = reversed ? 1.0 - t : t;
            values.append(curve(i, u) + (stacked && i == 1 ? curve(0, u) : 0.0));
        }
        lines.append(Polyline {values, size});
    }
    const bool highlighted = properties.contains("highlight: 1");
    const Polyline &topLine = lines.at(highlighted ? 1 : 0);

    int compared = 0;
    int inBand = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 1; x + 1 < size.width(); ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            double nearest = std::numeric_limits<double>::max();
            for (const Polyline &line : std::as_const(lines)) {
                if (std::abs(line.yAt(centre.x()) - centre.y()) < 40.0)
                    nearest = std::min(nearest, line.distance(centre));
            }
            const QColor a = pixelAt(sparse, centre.x(), centre.y());
            const QColor b = pixelAt(dense, centre.x(), centre.y());
            if (nearest > halfWidth + 2.5) {
                ++compared;
                QVERIFY2(sameColor(b, a, 10), qPrintable(QStringLiteral("(%1, %2): dense %3, sparse %4")
                                                             .arg(x).arg(y).arg(b.name(QColor::HexArgb), a.name(QColor::HexArgb))));
            } else if (halfWidth >= 1.0 && std::abs(topLine.yAt(centre.x()) - centre.y()) < 40.0
                       && topLine.distance(centre) < halfWidth - 0.75) {
                ++inBand;
                QVERIFY2(sameColor(b, a, 24), qPrintable(QStringLiteral("(%1, %2) on the line: dense %3, sparse %4")
                                                             .arg(x).arg(y).arg(b.name(QColor::HexArgb), a.name(QColor::HexArgb))));
            }
        }
    }
    QVERIFY(compared > size.width() * size.height() / 2);
    QVERIFY(halfWidth < 1.0 || inBand > size.width() / 2);
}

void tst_LineChartRender::linesOnTheRangeEdges_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("overdraw");
    // The line drawn with a fill: -1 none, 0 the bottom one, 2 the top one.
    QTest::addColumn<int>("filled");
    for (const auto &[pathName, points] : {std::pair("segments", 5), std::pair("dense", 2000)}) {
        QTest::addRow("%s, clipped at the item", pathName) << points << false << -1;
        QTest::addRow("%s, overdrawn edges", pathName) << points << true << -1;
        QTest::addRow("%s, overdrawn edges, top filled", pathName) << points << true << 2;
        QTest::addRow("%s, overdrawn edges, bottom filled", pathName) << points << true << 0;
    }
}

// Constant lines at the top, the middle and the bottom of a fixed range: the middle one shows
// its whole width; at the edges the item cuts the line in half unless the chart may overdraw
// them, and then they are as wide as the middle one, centred on the item's edges, with the
// fill still inside the item.
void tst_LineChartRender::linesOnTheRangeEdges()
{
    QFETCH(int, points);
    QFETCH(bool, overdraw);
    QFETCH(int, filled);

    constexpr double LineWidth = 4.0;
    const QRectF item(20, 40, 160, 120);
    // The first source is drawn on top: the bottom line over the fill of the top one.
    const QColor colours[] = {Qt::blue, Qt::green, Qt::red};
    const double values[] = {0.0, 5.0, 10.0};
    const QColor fill(Qt::yellow);
    QByteArrayList sources;
    for (double value : values)
        sources.append("ArraySource { array: Array(" + QByteArray::number(points) + ").fill(" + QByteArray::number(value) + ") }");
    const QByteArray scene = "import QtQuick\nimport org.orvik.plotvane\nRectangle {\ncolor: \""
        + Backdrop.name().toLatin1() + "\"\nLineChart {\nx: " + QByteArray::number(item.x()) + "; y: "
        + QByteArray::number(item.y()) + "; width: " + QByteArray::number(item.width()) + "; height: "
        + QByteArray::number(item.height()) + "\nyRange { automatic: false; from: 0; to: 10 }\n"
        + "lineWidth: " + QByteArray::number(LineWidth) + "\noverdrawEdges: " + (overdraw ? "true" : "false")
        + "\nfillColorSource: " + colors({filled == 0 ? fill : QColor(Qt::transparent), Qt::transparent,
                                          filled == 2 ? fill : QColor(Qt::transparent)})
        + "\ncolorSource: " + colors({colours[0], colours[1], colours[2]})
        + "\nvalueSources: [" + sources.join(", ") + "]\n}\n}\n";

    RenderFixture fixture(QSize(200, 200));
    QVERIFY2(fixture.load(scene), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    const double ratio = image.devicePixelRatio();

    // The device rows of a column nearer to a line's colour than to the backdrop.
    const auto distance = [](const QColor &a, const QColor &b) {
        return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
    };
    const auto rowsOf = [&](const QColor &colour, int column) {
        QList<int> rows;
        for (int row = 0; row < image.height(); ++row) {
            const QColor pixel = image.pixelColor(column, row);
            if (distance(pixel, colour) < distance(pixel, Backdrop) && distance(pixel, colour) < 128)
                rows.append(row);
        }
        return rows;
    };
    const double deviceWidth = LineWidth * ratio;
    const double centres[] = {item.bottom(), item.center().y(), item.top()};
    for (double x : {item.left() + 10.0, item.center().x(), item.right() - 10.0}) {
        const int column = int(x * ratio);
        for (int i = 0; i < 3; ++i) {
            const QList<int> rows = rowsOf(colours[i], column);
            const bool edge = i != 1;
            // Half the band shows where the item cuts it, and the anti-aliased edges may add a row.
            const double expected = edge && !overdraw ? deviceWidth / 2.0 : deviceWidth;
            QVERIFY2(std::abs(rows.size() - expected) <= 1.0,
                     qPrintable(QStringLiteral("line %1 at x %2: %3 rows, expected %4")
                                    .arg(i).arg(x).arg(rows.size()).arg(expected)));
            // The rows are contiguous and lie about the value's row, inside the item when clipped.
            QCOMPARE(rows.last() - rows.first() + 1, rows.size());
            const double middle = (rows.first() + rows.last() + 1) / 2.0 / ratio;
            const double expectedMiddle = !edge || overdraw ? centres[i]
                : centres[i] + (i == 0 ? -LineWidth / 4.0 : LineWidth / 4.0);
            QVERIFY2(std::abs(middle - expectedMiddle) <= 0.5 + 0.5 / ratio,
                     qPrintable(QStringLiteral("line %1 at x %2 centred on %3, expected %4")
                                    .arg(i).arg(x).arg(middle).arg(expectedMiddle)));
        }
    }
    // Nothing beyond the half width the edge lines may reach, and their anti-aliased edge.
    const double reach = overdraw ? LineWidth / 2.0 + 1.0 : 0.0;
    const QRect allowed = QRectF(item.left() * ratio, (item.top() - reach) * ratio, item.width() * ratio,
                                 (item.height() + 2.0 * reach) * ratio).toAlignedRect();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPoint pixel(x, y);
            // A line's fill reaches the item's bottom and no further.
            if (filled >= 0 && !QRectF(item.topLeft() * ratio, item.size() * ratio).contains(QPointF(pixel) + QPointF(0.5, 0.5))) {
                QVERIFY2(distance(image.pixelColor(pixel), fill) > 128,
                         qPrintable(QStringLiteral("fill outside at device pixel (%1, %2)").arg(x).arg(y)));
            }
            if (!allowed.contains(pixel)) {
                QVERIFY2(sameColor(image.pixelColor(x, y), Backdrop, 0),
                         qPrintable(QStringLiteral("drawn outside at device pixel (%1, %2)").arg(x).arg(y)));
            }
        }
    }
}

QTEST_MAIN(tst_LineChartRender)
#include "tst_linechartrender.moc"
