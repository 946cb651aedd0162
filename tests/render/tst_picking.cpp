#include "arraysource.h"
#include "barchart.h"
#include "linechart.h"
#include "piechart.h"
#include "renderfixture.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExpression>
#include <QtTest/QtTest>

#include <cmath>
#include <memory>
#include <numbers>

using namespace Plotvane;

// Picking read back against what the real renderer drew: every element has a colour of its
// own, so the pixel under a position names the element that picking must return there.
class tst_Picking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void barsUnderPixels_data();
    void barsUnderPixels();
    void segmentsUnderPixels_data();
    void segmentsUnderPixels();
    void pointsOnLines_data();
    void pointsOnLines();
    void pointsOnADenseLine();
    void nearestPointExactly_data();
    void nearestPointExactly();
    void pickingFollowsChangesBeforeTheFrame();
    void readableFromQml_data();
    void readableFromQml();
};

namespace {
const QColor Window(Qt::black); // the fixture's window colour
// Far from every palette colour, so that a pixel of it is never taken for an element.
const QColor Background(16, 32, 8);
// Palette channels 32 apart: a pixel within this of one entry is that entry.
constexpr int PaletteTolerance = 10;
// Pixels this far around a sample show one colour: it lies well inside its shape.
constexpr int Inside = 2;
// Every other pixel is sampled: enough to cross every shape many times.
constexpr int SampleStep = 2;

// Distinct colours, none of them dark: entry k of a grid of 7 levels per channel.
QList<QColor> palette(int count)
{
    QList<QColor> colors;
    for (int k = 0; k < count; ++k)
        colors.append(QColor(60 + 32 * (k % 7), 60 + 32 * (k / 7 % 7), 60 + 32 * (k / 49 % 7)));
    return colors;
}

// Whether the pixels up to reach away (along x and along y) show the colour of the pixel at
// (x, y), image pixels.
bool uniformAround(const QImage &image, int x, int y, int reachX, int reachY)
{
    const QColor centre = image.pixelColor(x, y);
    for (int dy = -reachY; dy <= reachY; ++dy) {
        for (int dx = -reachX; dx <= reachX; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (!image.rect().contains(p) || !sameColor(image.pixelColor(p), centre, 2))
                return false;
        }
    }
    return true;
}

// The entry of the palette that the pixel shows, or -1.
int paletteIndex(const QList<QColor> &colors, const QColor &pixel)
{
    const auto level = [](int channel) { return int(std::lround((channel - 60) / 32.0)); };
    const int k = level(pixel.red()) + 7 * level(pixel.green()) + 49 * level(pixel.blue());
    return k >= 0 && k < colors.size() && sameColor(pixel, colors.at(k), PaletteTolerance) ? k : -1;
}

// Per palette entry, the bounding box of the pixels that show it and only it up to reach
// away (a blend at an edge may look like another entry), in item coordinates.
QList<QRectF> boundsOfColors(const QImage &image, const QList<QColor> &colors, int reachX, int reachY)
{
    QList<QRectF> bounds(colors.size());
    const qreal ratio = image.devicePixelRatio();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int k = uniformAround(image, x, y, reachX, reachY) ? paletteIndex(colors, image.pixelColor(x, y)) : -1;
            if (k >= 0)
                bounds[k] |= QRectF(x / ratio, y / ratio, 1 / ratio, 1 / ratio);
        }
    }
    return bounds;
}

QByteArray colorArray(const QList<QColor> &colors)
{
    QByteArrayList parts;
    for (const QColor &color : colors)
        parts.append('"' + color.name().toLatin1() + '"');
    return "ArraySource { array: [" + parts.join(", ") + "] }";
}

QByteArray valueArrays(const QList<QList<double>> &sources)
{
    QByteArrayList arrays;
    for (const QList<double> &values : sources) {
        QByteArrayList parts;
        for (double value : values)
            parts.append(QByteArray::number(value, 'g', 17));
        arrays.append("ArraySource { array: [" + parts.join(", ") + "] }");
    }
    return "valueSources: [" + arrays.join(", ") + "]\n";
}

QString describe(const QVariantMap &map)
{
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts.append(it.key() + QLatin1Char('=') + it.value().toString());
    return parts.isEmpty() ? QStringLiteral("{}") : parts.join(QLatin1String(", "));
}

// A pixel well inside what it shows: the palette entry it shows (-1 for none) and the
// position of its centre in item coordinates.
struct Sample
{
    QPointF position;
    int shown;
};

QList<Sample> insideSamples(const QImage &image, const QList<QColor> &colors, int reachX, int reachY)
{
    QList<Sample> samples;
    for (int y = 0; y < image.height(); y += SampleStep) {
        for (int x = 0; x < image.width(); x += SampleStep) {
            if (uniformAround(image, x, y, reachX, reachY))
                samples.append({QPointF(x + 0.5, y + 0.5) / image.devicePixelRatio(),
                                paletteIndex(colors, image.pixelColor(x, y))});
        }
    }
    return samples;
}

QString describeSample(const Sample &sample, const QVariantMap &picked)
{
    return QStringLiteral("at (%1, %2), showing colour %3: %4")
        .arg(sample.position.x()).arg(sample.position.y()).arg(sample.shown).arg(describe(picked));
}

// Values of no pattern, 0 among them: source s, item i.
QList<QList<double>> scatteredValues(int sources, int items)
{
    QList<QList<double>> values;
    for (int s = 0; s < sources; ++s) {
        QList<double> list;
        for (int i = 0; i < items; ++i)
            list.append(double((i * 7 + s * 3 + i * i) % 9));
        values.append(list);
    }
    return values;
}

constexpr double DegreesToRadians = std::numbers::pi / 180.0;

// The clockwise angle from twelve o'clock, in degrees from 0 to 360, of a point around centre.
double clockAngle(QPointF centre, QPointF point)
{
    const double degrees = std::atan2(point.x() - centre.x(), centre.y() - point.y()) / DegreesToRadians;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

// Whether the clockwise angle lies within the sweep from one angle to another (either way round).
bool withinSweep(double angle, double from, double to)
{
    const double low = std::min(from, to);
    const double turns = std::floor((angle - low) / 360.0);
    const double unwound = angle - turns * 360.0;
    return unwound >= low && unwound <= std::max(from, to);
}
}

void tst_Picking::barsUnderPixels_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QList<QList<double>>>("values");
    QTest::addColumn<QSize>("size");
    // Bars narrower than a pixel each get one column: only the rows around a sample must agree.
    QTest::addColumn<bool>("dense");
    // Bars that reach under their neighbours show only part of their rect.
    QTest::addColumn<bool>("overlapping");

    const QSize size(300, 200);
    const QList<QList<double>> three = scatteredValues(3, 6);
    QTest::newRow("grouped") << QByteArray("spacing: 6") << three << size << false << false;
    QTest::newRow("grouped, fixed width") << QByteArray("barWidth: 12; spacing: 3") << three << size << false << false;
    QTest::newRow("stacked") << QByteArray("stacked: true; spacing: 8") << three << size << false << false;
    QTest::newRow("stacked, horizontal")
        << QByteArray("stacked: true; spacing: 8; orientation: BarChart.HorizontalOrientation") << three << size << false << false;
    QTest::newRow("grouped, horizontal, zero at end")
        << QByteArray("spacing: 4; orientation: BarChart.HorizontalOrientation; direction: XYChart.ZeroAtEnd") << three
        << size << false << false;
    QTest::newRow("stacked, zero at end, fixed width, background")
        << QByteArray("stacked: true; barWidth: 30; direction: XYChart.ZeroAtEnd; backgroundColor: \"")
            + Background.name().toLatin1() + "\""
        << three << size << false << false;
    // Each bar reaches over its neighbours; the one drawn later is on top, background and all.
    QTest::newRow("overlapping, background")
        << QByteArray("barWidth: 40; spacing: -10; backgroundColor: \"") + Background.name().toLatin1() + "\""
        << scatteredValues(2, 6) << size << false << true;
    QTest::newRow("overlapping, horizontal")
        << QByteArray("barWidth: 40; spacing: -10; orientation: BarChart.HorizontalOrientation")
        << scatteredValues(2, 6) << size << false << true;
    QTest::newRow("denser than the pixels") << QByteArray() << scatteredValues(2, 120) << QSize(150, 120) << true << false;
    QTest::newRow("denser than the pixels, stacked, zero at end")
        << QByteArray("stacked: true; direction: XYChart.ZeroAtEnd") << scatteredValues(2, 170) << QSize(150, 120)
        << true << false;
}

void tst_Picking::barsUnderPixels()
{
    QFETCH(QByteArray, properties);
    QFETCH(QList<QList<double>>, values);
    QFETCH(QSize, size);
    QFETCH(bool, dense);
    QFETCH(bool, overlapping);

    const int sources = int(values.size());
    const int items = int(values.first().size());
    // With every value its own colour index, bar (series, index) has colour index * sources + series.
    const QList<QColor> colors = palette(sources * items);
    RenderFixture fixture(size);
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nBarChart {\n"
                          "indexingMode: Chart.IndexAllValues\n" + properties + "\n" + valueArrays(values)
                          + "colorSource: " + colorArray(colors) + "\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    auto *chart = qobject_cast<BarChart *>(fixture.rootItem());
    QVERIFY(chart);
    const bool horizontal = chart->orientation() == BarChart::HorizontalOrientation;

    const auto colorOf = [&](const QVariantMap &bar) {
        return bar.value("index").toInt() * sources + bar.value("series").toInt();
    };
    int barPixels = 0;
    int emptyPixels = 0;
    const int reachAlong = dense ? 0 : Inside;
    for (const Sample &sample : insideSamples(image, colors, horizontal ? Inside : reachAlong, horizontal ? reachAlong : Inside)) {
        const QVariantMap bar = chart->barAt(sample.position);
        const QString where = describeSample(sample, bar);
        if (sample.shown < 0) {
            QVERIFY2(bar.isEmpty(), qPrintable(where));
            ++emptyPixels;
            continue;
        }
        QVERIFY2(!bar.isEmpty(), qPrintable(where));
        QCOMPARE(colorOf(bar), sample.shown);
        const QRectF rect = bar.value("rect").toRectF();
        QVERIFY2(rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(sample.position),
                 qPrintable(where + QStringLiteral(" outside its rect")));
        QCOMPARE(bar.value("value").toDouble(), values.at(bar.value("series").toInt()).at(bar.value("index").toInt()));
        ++barPixels;
    }
    // The scene shows both, plenty of each.
    QVERIFY2(barPixels > 200 && emptyPixels > 200, qPrintable(QStringLiteral("%1 bar and %2 empty samples")
                                                                  .arg(barPixels).arg(emptyPixels)));

    // Where each bar is drawn: its colour nowhere outside its rect and, unless a neighbour
    // reaches over it, all over it; the same bar picked at its centre.
    const QList<QRectF> bounds = boundsOfColors(image, colors, horizontal ? 1 : reachAlong / 2, horizontal ? reachAlong / 2 : 1);
    int rects = 0;
    for (int series = 0; series < sources; ++series) {
        for (int index = 0; index < items; ++index) {
            const QVariant variant = chart->rectOf(series, index);
            if (!variant.isValid()) {
                // Only a column that shows another bar hides one.
                QVERIFY2(dense, qPrintable(QStringLiteral("no rect for %1, %2").arg(series).arg(index)));
                continue;
            }
            const QRectF rect = variant.toRectF();
            const QRectF drawn = bounds.at(index * sources + series);
            const QString which = QStringLiteral("bar %1, %2 in (%3, %4 %5 x %6), drawn in (%7, %8 %9 x %10)")
                                      .arg(series).arg(index).arg(rect.x()).arg(rect.y()).arg(rect.width())
                                      .arg(rect.height()).arg(drawn.x()).arg(drawn.y()).arg(drawn.width())
                                      .arg(drawn.height());
            // Of no height, it shows nothing.
            if (rect.isEmpty()) {
                QVERIFY2(drawn.isEmpty(), qPrintable(which));
                continue;
            }
            QVERIFY2(rect.adjusted(-1, -1, 1, 1).contains(drawn), qPrintable(which));
            if (!overlapping) {
                QVERIFY2(drawn.adjusted(-2.5, -2.5, 2.5, 2.5).contains(rect), qPrintable(which));
                const QVariantMap picked = chart->barAt(rect.center());
                QCOMPARE(picked.value("series").toInt(), series);
                QCOMPARE(picked.value("index").toInt(), index);
                QCOMPARE(picked.value("rect").toRectF(), rect);
            }
            ++rects;
        }
    }
    QVERIFY(rects > 0);
    QVERIFY(chart->rectOf(sources, 0).isNull());
    QVERIFY(chart->rectOf(0, items).isNull());
    QVERIFY(chart->rectOf(-1, 0).isNull());
    QVERIFY(chart->barAt(QPointF(-5, -5)).isEmpty());
    QVERIFY(chart->barAt(QPointF(qQNaN(), 10)).isEmpty());
}

void tst_Picking::segmentsUnderPixels_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QList<QList<double>>>("values");
    QTest::addColumn<double>("fromAngle");
    QTest::addColumn<double>("toAngle");
    // The renderer leaves a backwards sweep blank.
    QTest::addColumn<bool>("drawnBlank");
    // Round ends reach past a segment's own angles, over its neighbour's.
    QTest::addColumn<bool>("roundEnds");

    const QList<QList<double>> one = {{3, 1, 4, 1, 5}};
    // Zeros are not drawn: the items after them keep their own indices.
    const QList<QList<double>> three = {{2, 0, 3, 1}, {1, 1, 1, 1, 1, 1}, {5, 0, 0, 2, 3}};
    QTest::newRow("donut") << QByteArray("thickness: 30") << one << 0.0 << 360.0 << false << false;
    QTest::newRow("rings, spacing") << QByteArray("thickness: 22; spacing: 5") << three << 0.0 << 360.0 << false
                                    << false;
    QTest::newRow("rings, the last filled")
        << QByteArray("thickness: 20; spacing: 4; filled: true") << three << 0.0 << 360.0 << false << false;
    QTest::newRow("partial sweep, background")
        << QByteArray("thickness: 25; spacing: 3; backgroundColor: \"") + Background.name().toLatin1() + "\""
        << QList<QList<double>>{{2, 1}, {1, 2, 1}} << -100.0 << 130.0 << false << false;
    QTest::newRow("backwards partial sweep")
        << QByteArray("thickness: 25; spacing: 3") << QList<QList<double>>{{2, 1}, {1, 2, 1}} << 200.0 << 20.0
        << true << false;
    // Thick rings: their round ends reach far over the neighbours, short segments are discs.
    QTest::newRow("donut, round ends") << QByteArray("thickness: 30; smoothEnds: true") << one << 0.0 << 360.0
                                       << false << true;
    QTest::newRow("rings, round ends, a short segment")
        << QByteArray("thickness: 24; spacing: 4; smoothEnds: true") << QList<QList<double>>{{6, 0.3, 3, 2}, {1, 1, 1, 1, 1, 1}}
        << 0.0 << 360.0 << false << true;
    QTest::newRow("partial sweep, round ends, background")
        << QByteArray("thickness: 25; spacing: 3; smoothEnds: true; backgroundColor: \"") + Background.name().toLatin1() + "\""
        << QList<QList<double>>{{2, 1}, {1, 2, 1}} << -100.0 << 130.0 << false << true;
}

void tst_Picking::segmentsUnderPixels()
{
    QFETCH(QByteArray, properties);
    QFETCH(QList<QList<double>>, values);
    QFETCH(double, fromAngle);
    QFETCH(double, toAngle);
    QFETCH(bool, drawnBlank);
    QFETCH(bool, roundEnds);

    // With every value its own colour index, ring r's item k has the colour after the items of
    // the rings before it.
    QList<int> firstColor;
    int colorCount = 0;
    for (const QList<double> &ring : values) {
        firstColor.append(colorCount);
        colorCount += int(ring.size());
    }
    const QList<QColor> colors = palette(colorCount);
    const QSize size(240, 220);
    RenderFixture fixture(size);
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nPieChart {\n"
                          "indexingMode: Chart.IndexAllValues\nfromAngle: " + QByteArray::number(fromAngle)
                          + "; toAngle: " + QByteArray::number(toAngle) + "\n" + properties + "\n"
                          + valueArrays(values) + "colorSource: " + colorArray(colors) + "\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    auto *chart = qobject_cast<PieChart *>(fixture.rootItem());
    QVERIFY(chart);

    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    if (drawnBlank) {
        // The middle of the first segment of the outer ring, counted from the sweep's start.
        const double first = fromAngle + (toAngle - fromAngle) * values.at(0).at(0) / 3.0 / 2.0;
        const double radius = std::min(size.width(), size.height()) / 2.0 - 12.0;
        const QPointF middle = centre + radius * QPointF(std::sin(first * DegreesToRadians), -std::cos(first * DegreesToRadians));
        QCOMPARE(chart->segmentAt(middle).value("index").toInt(), 0);
        QEXPECT_FAIL("", "the pie shader draws nothing of a sweep that runs backwards", Abort);
        QCOMPARE(paletteIndex(colors, pixelAt(image, middle.x(), middle.y())), 0);
    }

    int segmentPixels = 0;
    int emptyPixels = 0;
    for (const Sample &sample : insideSamples(image, colors, Inside, Inside)) {
        const QVariantMap segment = chart->segmentAt(sample.position);
        const QString where = describeSample(sample, segment);
        if (sample.shown < 0) {
            QVERIFY2(segment.isEmpty(), qPrintable(where));
            ++emptyPixels;
            continue;
        }
        QVERIFY2(!segment.isEmpty(), qPrintable(where));
        const int ring = segment.value("ring").toInt();
        const int index = segment.value("index").toInt();
        QVERIFY2(firstColor.value(ring, -1) + index == sample.shown, qPrintable(where));
        QCOMPARE(segment.value("value").toDouble(), values.at(ring).at(index));
        if (!roundEnds)
            QVERIFY2(withinSweep(clockAngle(centre, sample.position), segment.value("fromAngle").toDouble(),
                             segment.value("toAngle").toDouble()),
                 qPrintable(where + QStringLiteral(" outside its angles")));
        ++segmentPixels;
    }
    QVERIFY2(segmentPixels > 200 && emptyPixels > 200, qPrintable(QStringLiteral("%1 segment and %2 empty samples")
                                                                      .arg(segmentPixels).arg(emptyPixels)));
    QVERIFY(chart->segmentAt(centre + QPointF(size.width(), 0)).isEmpty());
}

void tst_Picking::pointsOnLines_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<bool>("zeroAtEnd");

    QTest::newRow("lines") << QByteArray() << false << false;
    QTest::newRow("zero at end") << QByteArray("direction: XYChart.ZeroAtEnd") << false << true;
    QTest::newRow("stacked") << QByteArray("stacked: true") << true << false;
    QTest::newRow("stacked, zero at end") << QByteArray("stacked: true; direction: XYChart.ZeroAtEnd") << true << true;
}

void tst_Picking::pointsOnLines()
{
    QFETCH(QByteArray, properties);
    QFETCH(bool, stacked);
    QFETCH(bool, zeroAtEnd);

    // Lines far apart at every point, whether stacked or not.
    const QList<QList<double>> values = {{1, 1.5, 0.5, 1, 1.5, 0.8}, {4, 3.5, 4.5, 4, 3, 4.2}, {8, 9, 7.5, 8.5, 9, 8}};
    const double top = stacked ? 24.0 : 10.0;
    const QList<QColor> colors = palette(3);
    const QSize size(300, 240);
    RenderFixture fixture(size);
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nLineChart {\n"
                          "yRange { automatic: false; from: 0; to: " + QByteArray::number(top) + " }\n"
                          "lineWidth: 6; fillOpacity: 0\n" + properties + "\n" + valueArrays(values)
                          + "colorSource: " + colorArray(colors) + "\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    auto *chart = qobject_cast<LineChart *>(fixture.rootItem());
    QVERIFY(chart);

    const int count = int(values.first().size());
    const double step = size.width() / double(count - 1);
    for (int index = 0; index < count; ++index) {
        double sum = 0.0;
        QList<QPointF> expected;
        for (int series = 0; series < values.size(); ++series) {
            sum = stacked ? sum + values.at(series).at(index) : values.at(series).at(index);
            expected.append(QPointF(zeroAtEnd ? size.width() - index * step : index * step,
                                    (1.0 - sum / top) * size.height()));
        }
        const QVariantList column = chart->pointsAt(expected.first().x() + step / 4.0);
        QCOMPARE(column.size(), values.size());
        for (int series = 0; series < values.size(); ++series) {
            const QString which = QStringLiteral("point %1 of line %2").arg(index).arg(series);
            const QVariant position = chart->positionOf(series, index);
            QVERIFY2(position.isValid(), qPrintable(which));
            const QPointF point = position.toPointF();
            QVERIFY2(std::abs(point.x() - expected.at(series).x()) < 0.01
                         && std::abs(point.y() - expected.at(series).y()) < 0.01,
                     qPrintable(which));
            // The line is drawn there, in its own colour; at the item's edges half of it is.
            const QPointF inside(std::clamp(point.x(), 1.0, size.width() - 1.0), point.y());
            QVERIFY2(paletteIndex(colors, pixelAt(image, inside.x(), inside.y())) == series, qPrintable(which));

            const QVariantMap near = chart->pointAt(point + QPointF(zeroAtEnd ? 6 : -6, 5));
            QCOMPARE(near.value("series").toInt(), series);
            QCOMPARE(near.value("index").toInt(), index);
            QCOMPARE(near.value("value").toDouble(), values.at(series).at(index));
            QCOMPARE(near.value("position").toPointF(), point);
            const QVariantMap atX = column.at(series).toMap();
            QCOMPARE(atX.value("index").toInt(), index);
            QCOMPARE(atX.value("position").toPointF(), point);
        }
    }
    QVERIFY(chart->positionOf(0, count).isNull());
    QVERIFY(chart->positionOf(3, 0).isNull());
}

void tst_Picking::pointsOnADenseLine()
{
    // Ten points per pixel column: each column draws from the lowest to the highest of its points.
    const int count = 3000;
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values.append(5.0 + 3.0 * std::sin(i / 150.0) + ((i * 7919) % 13) / 13.0);
    const QList<QColor> colors = palette(1);
    const QSize size(300, 200);
    RenderFixture fixture(size);
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nLineChart {\n"
                          "yRange { automatic: false; from: 0; to: 10 }\nlineWidth: 2; fillOpacity: 0\n"
                          + valueArrays({values}) + "colorSource: " + colorArray(colors) + "\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    auto *chart = qobject_cast<LineChart *>(fixture.rootItem());
    QVERIFY(chart);

    for (int index = 5; index < count - 5; index += 97) {
        const QString which = QStringLiteral("point %1").arg(index);
        const QVariant position = chart->positionOf(0, index);
        QVERIFY2(position.isValid(), qPrintable(which));
        const QPointF point = position.toPointF();
        QVERIFY2(std::abs(point.x() - index * size.width() / (count - 1.0)) < 0.01, qPrintable(which));
        QVERIFY2(std::abs(point.y() - (1.0 - values.at(index) / 10.0) * size.height()) < 0.01, qPrintable(which));
        QVERIFY2(paletteIndex(colors, pixelAt(image, point.x(), point.y())) == 0, qPrintable(which));
        // Among ten points in a pixel, the one at the position is the nearest.
        const QVariantMap near = chart->pointAt(point);
        QCOMPARE(near.value("index").toInt(), index);
        QCOMPARE(near.value("value").toDouble(), values.at(index));
    }
}

void tst_Picking::nearestPointExactly_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<bool>("zeroAtEnd");
    QTest::addColumn<QList<double>>("xValues");

    // x values a little uneven but never going back, and x values all over the place.
    const auto uneven = [](int count) {
        QList<double> xs;
        for (int i = 0; i < count; ++i)
            xs.append(i + ((i * 37) % 10) / 20.0);
        return xs;
    };
    QList<double> turning;
    for (int i = 0; i < 40; ++i)
        turning.append((i * 17) % 40 - 3.5);

    QTest::newRow("sparse") << QByteArray() << 40 << false << false << QList<double>();
    QTest::newRow("dense") << QByteArray() << 5000 << false << false << QList<double>();
    QTest::newRow("dense, zero at end") << QByteArray("direction: XYChart.ZeroAtEnd") << 5000 << false << true << QList<double>();
    QTest::newRow("dense, stacked") << QByteArray("stacked: true") << 5000 << true << false << QList<double>();
    QTest::newRow("sparse, uneven x") << QByteArray() << 40 << false << false << uneven(40);
    QTest::newRow("dense, uneven x") << QByteArray() << 5000 << false << false << uneven(5000);
    QTest::newRow("x turning back") << QByteArray() << 40 << false << false << turning;
}

// Spikes far from their neighbours: the nearest point to a position beside a spike's tip is
// the tip, many pixel columns away from the point straight under the position.
void tst_Picking::nearestPointExactly()
{
    QFETCH(QByteArray, properties);
    QFETCH(int, count);
    QFETCH(bool, stacked);
    QFETCH(bool, zeroAtEnd);
    QFETCH(QList<double>, xValues);

    QList<QList<double>> values(2);
    for (int i = 0; i < count; ++i) {
        const bool spike = (i * 7919) % 397 == 0;
        values[0].append(spike ? 9.0 : 1.0 + ((i * 31) % 17) / 17.0);
        values[1].append(spike ? 0.0 : 0.5 + ((i * 13) % 11) / 11.0);
    }
    const double top = stacked ? 12.0 : 10.0;
    const QSize size(320, 200);
    // With x values, the automatic x range runs from the smallest to the largest.
    QByteArray xSource;
    double xLow = 0.0;
    double xHigh = 0.0;
    if (!xValues.isEmpty()) {
        QByteArrayList numbers;
        for (const double x : std::as_const(xValues))
            numbers.append(QByteArray::number(x, 'g', 17));
        xSource = "xSource: ArraySource { array: [" + numbers.join(", ") + "] }\n";
        xLow = *std::min_element(xValues.cbegin(), xValues.cend());
        xHigh = *std::max_element(xValues.cbegin(), xValues.cend());
    }
    RenderFixture fixture(size);
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nLineChart {\n"
                          "yRange { automatic: false; from: 0; to: " + QByteArray::number(top) + " }\n"
                          + properties + "\n" + valueArrays(values) + xSource + "colorSource: " + colorArray(palette(2)) + "\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    auto *chart = qobject_cast<LineChart *>(fixture.rootItem());
    QVERIFY(chart);

    // Every point where the scene's geometry puts it, and the nearest of them at positions
    // all over the chart.
    const auto verifyNearest = [&](const QList<QList<double>> &values, const char *when) {
        const int count = int(values.first().size());
        QList<QPointF> points;
        const double step = size.width() / double(count - 1);
        for (int i = 0; i < count; ++i) {
            double sum = 0.0;
            for (int s = 0; s < 2; ++s) {
                sum = stacked ? sum + values.at(s).at(i) : values.at(s).at(i);
                const double x = xValues.isEmpty() ? (zeroAtEnd ? size.width() - i * step : i * step)
                                                   : (xValues.at(i) - xLow) / (xHigh - xLow) * size.width();
                points.append(QPointF(x, (1.0 - sum / top) * size.height()));
            }
        }
        int checked = 0;
        for (int y = 3; y < size.height(); y += 23) {
            for (int x = 2; x < size.width(); x += 17) {
                const QPointF at(x + 0.25, y + 0.5);
                double best = std::numeric_limits<double>::infinity();
                for (const QPointF &point : std::as_const(points)) {
                    const QPointF d = point - at;
                    best = std::min(best, d.x() * d.x() + d.y() * d.y());
                }
                const QVariantMap near = chart->pointAt(at);
                const QString where = QStringLiteral("%1, at (%2, %3): %4").arg(when).arg(at.x()).arg(at.y()).arg(describe(near));
                if (near.isEmpty())
                    return QStringLiteral("nothing ") + where;
                const QPointF d = near.value("position").toPointF() - at;
                // x values are placed in single precision: distances agree to a thousandth of a pixel.
                if (std::abs(std::hypot(d.x(), d.y()) - std::sqrt(best)) >= 1e-3)
                    return QStringLiteral("not the nearest ") + where;
                if (near.value("value").toDouble() != values.at(near.value("series").toInt()).at(near.value("index").toInt()))
                    return QStringLiteral("another value ") + where;
                ++checked;
            }
        }
        return checked > 100 ? QString() : QStringLiteral("%1: only %2 positions").arg(when).arg(checked);
    };
    QString failure = verifyNearest(values, "first");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // A line of fewer points is searched as exactly: nothing is left of the longer one.
    QList<QList<double>> shorter = {values.at(0).mid(0, count / 3), values.at(1).mid(0, count / 3)};
    QList<ChartDataSource *> valueSources = chart->valueSources();
    QCOMPARE(valueSources.size(), 2);
    for (int s = 0; s < 2; ++s) {
        auto *array = qobject_cast<ArraySource *>(valueSources.at(s));
        QVERIFY(array);
        array->setValues(shorter.at(s).constData(), shorter.at(s).size());
    }
    failure = verifyNearest(shorter, "shortened");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_Picking::pickingFollowsChangesBeforeTheFrame()
{
    const QList<QColor> colors = palette(2);
    RenderFixture fixture(QSize(200, 200));
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nBarChart {\n"
                          "yRange { automatic: false; from: 0; to: 4 }\nindexingMode: Chart.IndexAllValues\n"
                          "valueSources: ArraySource { objectName: \"values\"; array: [1, 2] }\n"
                          "colorSource: " + colorArray(colors) + "\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    auto *chart = qobject_cast<BarChart *>(fixture.rootItem());
    QVERIFY(chart);
    const QPointF high(50, 20);
    QCOMPARE(paletteIndex(colors, pixelAt(fixture.grab(), high.x(), high.y())), -1);
    QVERIFY(chart->barAt(high).isEmpty());

    // Read as the next frame will draw it, before that frame.
    QObject *values = fixture.rootItem()->findChild<QObject *>("values");
    QVERIFY(values);
    values->setProperty("array", QVariantList{4, 2});
    const QVariantMap bar = chart->barAt(high);
    QCOMPARE(bar.value("index").toInt(), 0);
    QCOMPARE(bar.value("value").toDouble(), 4.0);
    QCOMPARE(bar.value("rect").toRectF(), QRectF(0, 0, 100, 200));
    QCOMPARE(paletteIndex(colors, pixelAt(fixture.grab(), high.x(), high.y())), 0);
}

void tst_Picking::readableFromQml_data()
{
    QTest::addColumn<QByteArray>("chart");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");

    const QByteArray bars = "BarChart { width: 200; height: 100; yRange { automatic: false; from: 0; to: 4 }\n"
                            "valueSources: ArraySource { array: [1, 4] }\ncolorSource: ArraySource { array: [\"red\"] } }";
    QTest::newRow("bar") << bars << "barAt(Qt.point(150, 50)).value" << QVariant(4.0);
    QTest::newRow("bar rect") << bars << "barAt(Qt.point(150, 50)).rect.x" << QVariant(100.0);
    QTest::newRow("bar, none") << bars << "barAt(Qt.point(50, 10)).index === undefined" << QVariant(true);
    QTest::newRow("rect of a bar") << bars << "rectOf(0, 0).y" << QVariant(75.0);
    QTest::newRow("rect of no bar") << bars << "rectOf(0, 2) === undefined" << QVariant(true);
    const QByteArray pie = "PieChart { width: 100; height: 100; thickness: 20\n"
                           "valueSources: ArraySource { array: [1, 3] }\ncolorSource: ArraySource { array: [\"red\", \"blue\"] } }";
    // Twelve o'clock, then three o'clock: a quarter of the way round is the second segment.
    QTest::newRow("pie") << pie << "segmentAt(Qt.point(50, 5)).index" << QVariant(0);
    QTest::newRow("pie angles") << pie << "segmentAt(Qt.point(95, 50)).fromAngle" << QVariant(90.0);
    QTest::newRow("pie, centre") << pie << "segmentAt(Qt.point(50, 50)).ring === undefined" << QVariant(true);
    const QByteArray lines = "LineChart { width: 100; height: 100; yRange { automatic: false; from: 0; to: 4 }\n"
                             "valueSources: ArraySource { array: [1, 3, 2] }\ncolorSource: ArraySource { array: [\"red\"] } }";
    QTest::newRow("line") << lines << "pointAt(Qt.point(60, 20)).index" << QVariant(1);
    QTest::newRow("line position") << lines << "positionOf(0, 2).y" << QVariant(50.0);
}

void tst_Picking::readableFromQml()
{
    QFETCH(QByteArray, chart);
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport org.orvik.plotvane\n" + chart + "\n", QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QQmlExpression evaluated(engine.rootContext(), object.get(), expression);
    const QVariant result = evaluated.evaluate();
    QVERIFY2(!evaluated.hasError(), qPrintable(evaluated.error().toString()));
    QCOMPARE(result.toString(), expected.toString());
}

QTEST_MAIN(tst_Picking)
#include "tst_picking.moc"
