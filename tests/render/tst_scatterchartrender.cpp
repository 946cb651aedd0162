#include "arraysource.h"
#include "renderfixture.h"
#include "scatterchart.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtTest/QtTest>

#include <cmath>
#include <functional>

using namespace Plotvane;

// Scatter charts drawn by the real renderer, every pixel compared with a QPainter picture of
// the same markers: pixels well inside the reference's shapes carry the marker colour, pixels
// well outside them the background.
class tst_ScatterChartRender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shapesMatchPainter_data();
    void shapesMatchPainter();
    void outline_data();
    void outline();
    void denseCoverage_data();
    void denseCoverage();
    void denseColor_data();
    void denseColor();
    void badValuesLeftOut();
    void pickingDenseData();
    void densePhaseBoundaries_data();
    void densePhaseBoundaries();
    void densePictureFollowsChanges();
};

namespace {
const QColor Background(Qt::black);
const QColor Marker(Qt::red);
// The chart's place in the window: markers on its edges are drawn whole.
const QRectF Plot(30, 30, 240, 160);
// Values are plotted on a fixed range from 0 to this.
constexpr double Top = 4.0;
// How far the coverage of an edge pixel may differ from QPainter's: the two renderers estimate
// the share of a pixel differently (a linear ramp over the distance, an area), by up to a
// third where a corner crosses the pixel.
constexpr double MaximumEdgeError = 0.4;

QByteArray numbers(const QList<double> &values)
{
    QByteArray list = "[";
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i)
            list += ',';
        list += std::isnan(values.at(i)) ? QByteArray("NaN")
            : std::isinf(values.at(i))   ? QByteArray(values.at(i) > 0 ? "Infinity" : "-Infinity")
                                         : QByteArray::number(values.at(i), 'g', 17);
    }
    return list + "]";
}

QByteArray scene(const QByteArray &properties)
{
    return "import QtQuick\nimport org.orvik.plotvane\nRectangle {\n    color: \"black\"\n"
           "    ScatterChart {\n        objectName: \"chart\"\n"
           "        x: " + QByteArray::number(Plot.x()) + "; y: " + QByteArray::number(Plot.y())
           + "; width: " + QByteArray::number(Plot.width()) + "; height: " + QByteArray::number(Plot.height()) + "\n"
           "        yRange { automatic: false; from: 0; to: " + QByteArray::number(Top) + " }\n"
           "        colorSource: ArraySource { array: [\"red\"] }\n"
           + properties + "\n    }\n}\n";
}

// Where item i of count sits, in window coordinates: the first on the plot's left edge, the
// last on its right one; the value against the fixed range.
QPointF centreOf(qsizetype i, qsizetype count, double value)
{
    return {Plot.left() + Plot.width() * double(i) / double(count - 1), Plot.bottom() - Plot.height() * value / Top};
}

// The marker's outline in window coordinates, as documented: a circle's diameter and a
// square's side are the size; the triangle has its side the size and its centroid on the
// point; the plus has arms a quarter of the size thick, the cross is the plus turned by 45°.
QPainterPath markerPath(ScatterChart::MarkerShape shape, QPointF c, double size)
{
    const double r = size / 2.0;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    switch (shape) {
    case ScatterChart::MarkerShape::Circle:
        path.addEllipse(c, r, r);
        break;
    case ScatterChart::MarkerShape::Square:
        path.addRect(QRectF(c.x() - r, c.y() - r, size, size));
        break;
    case ScatterChart::MarkerShape::Diamond:
        path.addPolygon(QPolygonF({c + QPointF(0, -r), c + QPointF(r, 0), c + QPointF(0, r), c + QPointF(-r, 0)}));
        path.closeSubpath();
        break;
    case ScatterChart::MarkerShape::Triangle: {
        const double k = std::sqrt(3.0);
        path.addPolygon(QPolygonF({c + QPointF(0, -2 * r / k), c + QPointF(r, r / k), c + QPointF(-r, r / k)}));
        path.closeSubpath();
        break;
    }
    case ScatterChart::MarkerShape::Plus:
    case ScatterChart::MarkerShape::Cross: {
        QPainterPath plus;
        plus.setFillRule(Qt::WindingFill);
        plus.addRect(QRectF(-r, -r / 4, size, r / 2));
        plus.addRect(QRectF(-r / 4, -r, r / 2, size));
        QTransform transform;
        transform.translate(c.x(), c.y());
        if (shape == ScatterChart::MarkerShape::Cross)
            transform.rotate(45);
        path = transform.map(plus);
        break;
    }
    }
    return path;
}

// A mask of the window's device pixels: 255 where the reference covers them fully.
QImage referenceMask(QSize size, qreal ratio, const std::function<void(QPainter &)> &paint)
{
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(ratio, ratio);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    paint(painter);
    return mask;
}

// Whether the reference is alpha in the pixel and its eight neighbours: away from the
// anti-aliased edges, where two renderers may differ by a pixel.
bool everywhere(const QImage &mask, int x, int y, int alpha)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = std::clamp(x + dx, 0, mask.width() - 1);
            const int py = std::clamp(y + dy, 0, mask.height() - 1);
            if (qAlpha(mask.pixel(px, py)) != alpha)
                return false;
        }
    }
    return true;
}

struct Comparison
{
    int inside = 0;
    int outside = 0;
    QString failure;
};

// Every pixel well inside the mask is colour, every one well outside it the background.
Comparison compare(const QImage &image, const QImage &mask, const QColor &colour)
{
    Comparison result;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor actual = image.pixelColor(x, y);
            if (everywhere(mask, x, y, 255)) {
                ++result.inside;
                if (result.failure.isEmpty() && !sameColor(actual, colour, 12))
                    result.failure = QStringLiteral("pixel (%1, %2) inside is %3").arg(x).arg(y).arg(actual.name());
            } else if (everywhere(mask, x, y, 0)) {
                ++result.outside;
                if (result.failure.isEmpty() && !sameColor(actual, Background, 12))
                    result.failure = QStringLiteral("pixel (%1, %2) outside is %3").arg(x).arg(y).arg(actual.name());
            }
        }
    }
    return result;
}
}

void tst_ScatterChartRender::shapesMatchPainter_data()
{
    QTest::addColumn<ScatterChart::MarkerShape>("shape");
    QTest::addColumn<double>("size");
    const QMetaEnum shapes = QMetaEnum::fromType<ScatterChart::MarkerShape>();
    for (int k = 0; k < shapes.keyCount(); ++k) {
        for (double size : {9.0, 27.0}) {
            QTest::addRow("%s %g", shapes.key(k), size) << ScatterChart::MarkerShape(shapes.value(k)) << size;
        }
    }
}

void tst_ScatterChartRender::shapesMatchPainter()
{
    QFETCH(ScatterChart::MarkerShape, shape);
    QFETCH(double, size);
    // Uneven x, not in order, two points sharing one.
    const QList<double> xs = {0.5, 3.7, 1.1, 2.0, 5.0, 2.0, 0.0};
    const QList<double> values = {1.0, 3.0, 2.0, 0.5, 3.5, 2.6, 1.8};
    RenderFixture fixture(QSize(300, 220));
    const QByteArray name = QMetaEnum::fromType<ScatterChart::MarkerShape>().valueToKey(int(shape));
    QVERIFY2(fixture.load(scene("markerShape: ScatterChart." + name + "\n        markerSize: " + QByteArray::number(size)
                                + "\n        xRange { automatic: false; from: 0; to: 5 }"
                                + "\n        xSource: ArraySource { numbers: " + numbers(xs) + " }"
                                + "\n        valueSources: ArraySource { numbers: " + numbers(values) + " }")),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    const qreal ratio = image.devicePixelRatio();
    const QImage mask = referenceMask(image.size(), ratio, [&](QPainter &painter) {
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QPointF centre(Plot.left() + Plot.width() * xs.at(i) / 5.0, Plot.bottom() - Plot.height() * values.at(i) / Top);
            painter.drawPath(markerPath(shape, centre, size));
        }
    });
    const Comparison result = compare(image, mask, Marker);
    QVERIFY2(result.failure.isEmpty(), qPrintable(result.failure));
    QVERIFY(result.outside > image.width() * image.height() / 2);
    // On the edges too, red over black: the coverage is the reference's within a share of a
    // pixel, so a shape drawn a fraction of a pixel too large or too small fails.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double drawn = image.pixelColor(x, y).redF();
            const double expected = qAlpha(mask.pixel(x, y)) / 255.0;
            QVERIFY2(std::abs(drawn - expected) <= MaximumEdgeError,
                     qPrintable(QStringLiteral("pixel (%1, %2): coverage %3, reference %4").arg(x).arg(y).arg(drawn).arg(expected)));
        }
    }
    // The thin arms of small crosses have no pixel away from their edges.
    if (size > 20.0 || (shape != ScatterChart::MarkerShape::Cross && shape != ScatterChart::MarkerShape::Plus))
        QVERIFY2(result.inside >= values.size(), qPrintable(QString::number(result.inside)));
}

void tst_ScatterChartRender::outline_data()
{
    QTest::addColumn<ScatterChart::MarkerShape>("shape");
    QTest::newRow("circle") << ScatterChart::MarkerShape::Circle;
    QTest::newRow("square") << ScatterChart::MarkerShape::Square;
}

// The outline lies inside the marker's edge: the fill is the marker inset by the outline width.
void tst_ScatterChartRender::outline()
{
    QFETCH(ScatterChart::MarkerShape, shape);
    constexpr double size = 30.0;
    constexpr double width = 5.0;
    const QColor outline(Qt::green);
    const QList<double> values = {1.0, 3.0, 2.0};
    RenderFixture fixture(QSize(300, 220));
    const QByteArray name = QMetaEnum::fromType<ScatterChart::MarkerShape>().valueToKey(int(shape));
    QVERIFY2(fixture.load(scene("markerShape: ScatterChart." + name + "\n        markerSize: " + QByteArray::number(size)
                                + "\n        outlineWidth: " + QByteArray::number(width) + "; outlineColor: \"lime\""
                                + "\n        valueSources: ArraySource { numbers: " + numbers(values) + " }")),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    const qreal ratio = image.devicePixelRatio();
    const auto paint = [&](double markerSize) {
        return [&, markerSize](QPainter &painter) {
            for (qsizetype i = 0; i < values.size(); ++i)
                painter.drawPath(markerPath(shape, centreOf(i, values.size(), values.at(i)), markerSize));
        };
    };
    const QImage whole = referenceMask(image.size(), ratio, paint(size));
    const QImage fill = referenceMask(image.size(), ratio, paint(size - 2 * width));
    int fillPixels = 0;
    int outlinePixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor actual = image.pixelColor(x, y);
            if (everywhere(fill, x, y, 255)) {
                ++fillPixels;
                QVERIFY2(sameColor(actual, Marker, 12), qPrintable(QStringLiteral("fill (%1, %2): %3").arg(x).arg(y).arg(actual.name())));
            } else if (everywhere(whole, x, y, 255) && everywhere(fill, x, y, 0)) {
                ++outlinePixels;
                QVERIFY2(sameColor(actual, outline, 12), qPrintable(QStringLiteral("outline (%1, %2): %3").arg(x).arg(y).arg(actual.name())));
            } else if (everywhere(whole, x, y, 0)) {
                QVERIFY2(sameColor(actual, Background, 12), qPrintable(QStringLiteral("outside (%1, %2): %3").arg(x).arg(y).arg(actual.name())));
            }
        }
    }
    QVERIFY(fillPixels > 0);
    QVERIFY(outlinePixels > 0);
}

void tst_ScatterChartRender::denseCoverage_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("size");
    // Markers of two sizes, from a size source.
    QTest::addColumn<bool>("sized");
    // An outline in the markers' colour: the same picture, composited marker over marker.
    QTest::addColumn<bool>("outlined");
    QTest::newRow("200,000 of 5 pixels") << 200000 << 5.0 << false << false;
    QTest::newRow("200,000 of 12 pixels") << 200000 << 12.0 << false << false;
    QTest::newRow("1,000,000 of 3 pixels") << 1000000 << 3.0 << false << false;
    QTest::newRow("200,000 of 4 and 7 pixels") << 200000 << 4.0 << true << false;
    QTest::newRow("200,000 outlined") << 200000 << 6.0 << false << true;
}

// Many markers share every pixel (the dense path): the picture is the union of all markers,
// and a lone marker among them is inked.
void tst_ScatterChartRender::denseCoverage()
{
    QFETCH(int, count);
    QFETCH(double, size);
    QFETCH(bool, sized);
    QFETCH(bool, outlined);
    // Three bands of markers at many heights each, and one marker alone.
    QList<double> values(count);
    QList<double> sizes(count);
    for (int i = 0; i < count; ++i) {
        values[i] = i % 3 == 0 ? 0.5 + 0.001 * (i % 500) : (i % 3 == 1 ? 2.0 : 3.2 + 0.0003 * (i % 997));
        sizes[i] = sized && i % 2 ? 7.0 : size;
    }
    const int lone = count / 3 + 1;
    values[lone] = 1.3;
    RenderFixture fixture(QSize(300, 220));
    QVERIFY2(fixture.load(scene("markerSize: " + QByteArray::number(size)
                                + (outlined ? "\n        outlineWidth: 1.5; outlineColor: \"red\"" : ""))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    auto *chart = fixture.find<ScatterChart>(QStringLiteral("chart"));
    QVERIFY(chart);
    ArraySource source;
    source.setValues(values);
    ArraySource sizeSource;
    sizeSource.setValues(sizes);
    if (sized)
        chart->setSizeSource(&sizeSource);
    chart->insertValueSource(0, &source);
    const QImage image = fixture.grab();
    const qreal ratio = image.devicePixelRatio();
    const QImage mask = referenceMask(image.size(), ratio, [&](QPainter &painter) {
        for (int i = 0; i < count; ++i)
            painter.drawEllipse(centreOf(i, count, values.at(i)), sizes.at(i) / 2, sizes.at(i) / 2);
    });
    const Comparison result = compare(image, mask, Marker);
    QVERIFY2(result.failure.isEmpty(), qPrintable(result.failure));
    QVERIFY(result.inside > 0);
    const QPointF alone = centreOf(lone, count, values.at(lone));
    PLOTVANE_COMPARE_COLOR(pixelAt(image, alone.x(), alone.y()), Marker, 40);
    chart->removeValueSource(&source);
    chart->setSizeSource(nullptr);
}

void tst_ScatterChartRender::denseColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("opacity");
    QTest::newRow("opaque") << QColor(32, 96, 192) << 1.0;
    QTest::newRow("translucent") << QColor(255, 128, 0, 128) << 1.0;
    QTest::newRow("item opacity") << QColor(64, 224, 160) << 0.5;
}

// A dense series of one colour is drawn in that colour, its alpha and the item's opacity
// applied once: the shared pixels of the bands show the colour over the background.
void tst_ScatterChartRender::denseColor()
{
    QFETCH(QColor, color);
    QFETCH(double, opacity);
    constexpr int Count = 200'000;
    constexpr double Size = 5.0;
    QList<double> values(Count);
    for (int i = 0; i < Count; ++i)
        values[i] = i % 2 ? 1.0 : 2.5 + 0.0004 * (i % 1000);
    RenderFixture fixture(QSize(300, 220));
    QVERIFY2(fixture.load(scene("markerSize: " + QByteArray::number(Size))), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    auto *chart = fixture.find<ScatterChart>(QStringLiteral("chart"));
    QVERIFY(chart);
    ArraySource colors;
    colors.setArray({color});
    chart->setColorSource(&colors);
    chart->setOpacity(opacity);
    ArraySource source;
    source.setValues(values);
    chart->insertValueSource(0, &source);
    const QImage image = fixture.grab();
    const QImage mask = referenceMask(image.size(), image.devicePixelRatio(), [&](QPainter &painter) {
        for (int i = 0; i < Count; ++i)
            painter.drawEllipse(centreOf(i, Count, values.at(i)), Size / 2, Size / 2);
    });
    // Over the black background.
    const double share = color.alphaF() * opacity;
    const QColor expected = QColor::fromRgbF(float(color.redF() * share), float(color.greenF() * share), float(color.blueF() * share));
    const Comparison result = compare(image, mask, expected);
    QVERIFY2(result.failure.isEmpty(), qPrintable(result.failure));
    QVERIFY(result.inside > 1000);
    chart->removeValueSource(&source);
    chart->setColorSource(nullptr);
}

// What has no finite value has no marker; the others keep their places.
void tst_ScatterChartRender::badValuesLeftOut()
{
    const QList<double> values = {1.0, qQNaN(), 3.0, qInf(), -qInf(), 2.0};
    RenderFixture fixture(QSize(300, 220));
    QVERIFY2(fixture.load(scene("markerSize: 10\n        valueSources: ArraySource { numbers: " + numbers(values)
                                + " }\n        sizeSource: ArraySource { numbers: [NaN, -3, 10, 10, 10, Infinity] }")),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    const qreal ratio = image.devicePixelRatio();
    const QImage mask = referenceMask(image.size(), ratio, [&](QPainter &painter) {
        for (qsizetype i = 0; i < values.size(); ++i) {
            // A bad size takes markerSize.
            if (std::isfinite(values.at(i)))
                painter.drawEllipse(centreOf(i, values.size(), values.at(i)), 5.0, 5.0);
        }
    });
    const Comparison result = compare(image, mask, Marker);
    QVERIFY2(result.failure.isEmpty(), qPrintable(result.failure));
    QVERIFY(result.inside >= 3);

    auto *chart = fixture.find<ScatterChart>(QStringLiteral("chart"));
    QVERIFY(chart);
    // Picking never lands on a point without a marker.
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QPointF at = centreOf(i, values.size(), 2.0) - Plot.topLeft();
        const QVariantMap point = chart->pointAt(at);
        QVERIFY(!point.isEmpty());
        QVERIFY(std::isfinite(values.at(point.value("index").toInt())));
    }
}

// The topmost marker nearest to a position, among a million.
void tst_ScatterChartRender::pickingDenseData()
{
    constexpr int count = 1000000;
    QList<double> values(count);
    for (int i = 0; i < count; ++i)
        values[i] = 1.0 + 2.0 * double(i % 1000) / 1000.0;
    const int lone = 777777;
    values[lone] = 3.7;
    RenderFixture fixture(QSize(300, 220));
    QVERIFY2(fixture.load(scene("markerSize: 4")), qPrintable(fixture.error()));
    auto *chart = fixture.find<ScatterChart>(QStringLiteral("chart"));
    QVERIFY(chart);
    ArraySource source;
    source.setValues(values);
    chart->insertValueSource(0, &source);
    fixture.grab();
    const QPointF alone = centreOf(lone, count, values.at(lone)) - Plot.topLeft();
    QVariantMap point = chart->pointAt(alone + QPointF(0.3, -2.0));
    QCOMPARE(point.value("index").toInt(), lone);
    QCOMPARE(point.value("series").toInt(), 0);
    QCOMPARE(point.value("value").toDouble(), 3.7);
    const QPointF position = point.value("position").toPointF();
    QVERIFY(std::abs(position.x() - alone.x()) < 1e-3 && std::abs(position.y() - alone.y()) < 1e-3);
    // Far above everything, the nearest is still found.
    point = chart->pointAt(QPointF(10, -500));
    QVERIFY(!point.isEmpty());
    // New values take effect for picking too.
    values[lone] = 1.0;
    source.setValues(values);
    point = chart->pointAt(alone);
    QVERIFY(point.value("index").toInt() != lone || point.value("value").toDouble() == 1.0);
    chart->removeValueSource(&source);
}

void tst_ScatterChartRender::densePhaseBoundaries_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("offset");
    // Centres an eighth of a pixel off whole pixels fall between two quarter steps; the
    // others between those boundaries.
    QTest::newRow("5 pixels, on the step boundaries") << 5.0 << 0.125;
    QTest::newRow("5 pixels, between them") << 5.0 << 0.3;
    QTest::newRow("9 pixels, on the step boundaries") << 9.0 << 0.125;
    QTest::newRow("15 pixels, on the step boundaries") << 15.0 << 0.125;
}

// A dense series of markers apart from each other, on every quarter step of a pixel, over the
// whole plot and on its edges (where a marker is drawn whole, and the stamps near the bottom of
// the picture are clipped differently): every pixel is covered at least as QPainter covers it,
// within a share of a pixel, and at most as QPainter covers the marker grown by half a device
// pixel (the picture rounds centres to quarter pixels, outward).
void tst_ScatterChartRender::densePhaseBoundaries()
{
    QFETCH(double, size);
    QFETCH(double, offset);
    // An x range of one unit per item pixel.
    const double spacing = size + 4.0;
    QList<QPointF> centres;
    for (double y = 0.0; y <= Plot.height() + 0.5; y += spacing) {
        for (double x = 0.0; x <= Plot.width() + 0.5; x += spacing) {
            const int k = int(centres.size());
            // Each quarter step in both directions in turn, the edges themselves too.
            const double px = std::min(x + (k % 5 == 4 ? 0.0 : offset + 0.25 * (k % 4)), Plot.width());
            const double py = std::min(y + (k % 7 == 6 ? 0.0 : offset + 0.25 * ((k / 4) % 4)), Plot.height());
            centres.append(QPointF(px, py));
        }
    }
    // Each marker several times over, in turn: dense enough for the picture, and the union of
    // one marker with itself is that marker.
    QList<double> xs;
    QList<double> values;
    const int repeats = int(Plot.width() * Plot.height() / 16.0 / double(centres.size())) + 2;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        for (const QPointF &c : centres) {
            xs.append(c.x());
            values.append((Plot.height() - c.y()) / Plot.height() * Top);
        }
    }
    QVERIFY(xs.size() * 16 > qsizetype(Plot.width() * Plot.height()));
    RenderFixture fixture(QSize(300, 220));
    QVERIFY2(fixture.load(scene("markerSize: " + QByteArray::number(size) + "\n        xRange { automatic: false; from: 0; to: "
                                + QByteArray::number(Plot.width()) + " }")),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    auto *chart = fixture.find<ScatterChart>(QStringLiteral("chart"));
    QVERIFY(chart);
    ArraySource xSource;
    xSource.setValues(xs);
    ArraySource source;
    source.setValues(values);
    chart->setXSource(&xSource);
    chart->insertValueSource(0, &source);
    const QImage image = fixture.grab();
    const QImage mask = referenceMask(image.size(), image.devicePixelRatio(), [&](QPainter &painter) {
        for (const QPointF &c : centres)
            painter.drawEllipse(Plot.topLeft() + c, size / 2, size / 2);
    });
    const double grown = size / 2 + 0.5 / image.devicePixelRatio();
    const QImage grownMask = referenceMask(image.size(), image.devicePixelRatio(), [&](QPainter &painter) {
        for (const QPointF &c : centres)
            painter.drawEllipse(Plot.topLeft() + c, grown, grown);
    });
    const Comparison result = compare(image, mask, Marker);
    QVERIFY2(result.failure.isEmpty(), qPrintable(result.failure));
    // No marker vanishes: each one's centre is inked.
    for (const QPointF &c : centres) {
        const QPointF at = Plot.topLeft() + c;
        QVERIFY2(pixelAt(image, at.x(), at.y()).redF() >= 0.5, qPrintable(QStringLiteral("centre (%1, %2)").arg(c.x()).arg(c.y())));
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double drawn = image.pixelColor(x, y).redF();
            const double least = qAlpha(mask.pixel(x, y)) / 255.0;
            const double most = qAlpha(grownMask.pixel(x, y)) / 255.0;
            QVERIFY2(drawn >= least - MaximumEdgeError && drawn <= most + MaximumEdgeError,
                     qPrintable(QStringLiteral("pixel (%1, %2): coverage %3, reference %4 ... %5").arg(x).arg(y).arg(drawn).arg(least).arg(most)));
        }
    }
    chart->removeValueSource(&source);
    chart->setXSource(nullptr);
}

// A dense picture is painted anew for every change, into storage kept from frame to frame:
// new values leave nothing of the old ones, and a new size a picture of that size.
void tst_ScatterChartRender::densePictureFollowsChanges()
{
    constexpr int Count = 60000;
    constexpr double Size = 5.0;
    // Two bands, at heights that move from step to step.
    const auto valuesAt = [](double low, double high) {
        QList<double> values(Count);
        for (int i = 0; i < Count; ++i)
            values[i] = i % 2 ? low + 0.0002 * (i % 1000) : high;
        return values;
    };
    struct Step
    {
        QSizeF size;
        QList<double> values;
    };
    const QList<Step> steps = {
        {Plot.size(), valuesAt(0.5, 3.0)},
        {Plot.size(), valuesAt(1.5, 2.2)},
        {Plot.size(), valuesAt(0.3, 3.5)},
        // Larger, then smaller than the first picture.
        {QSizeF(260, 180), valuesAt(2.5, 1.0)},
        {QSizeF(200, 120), valuesAt(1.2, 3.1)},
        {Plot.size(), valuesAt(0.5, 3.0)},
    };
    RenderFixture fixture(QSize(300, 220));
    QVERIFY2(fixture.load(scene("markerSize: " + QByteArray::number(Size))), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    auto *chart = fixture.find<ScatterChart>(QStringLiteral("chart"));
    QVERIFY(chart);
    ArraySource source;
    chart->insertValueSource(0, &source);
    for (qsizetype s = 0; s < steps.size(); ++s) {
        const Step &step = steps.at(s);
        chart->setSize(step.size);
        source.setValues(step.values);
        const QImage image = fixture.grab();
        const QRectF plot(Plot.topLeft(), step.size);
        const QImage mask = referenceMask(image.size(), image.devicePixelRatio(), [&](QPainter &painter) {
            for (int i = 0; i < Count; ++i) {
                const QPointF c(plot.left() + plot.width() * double(i) / double(Count - 1),
                                plot.bottom() - plot.height() * step.values.at(i) / Top);
                painter.drawEllipse(c, Size / 2, Size / 2);
            }
        });
        const Comparison result = compare(image, mask, Marker);
        QVERIFY2(result.failure.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(s).arg(result.failure)));
        QVERIFY(result.inside > 1000);
        QVERIFY(result.outside > 1000);
    }
    chart->removeValueSource(&source);
}

QTEST_MAIN(tst_ScatterChartRender)
#include "tst_scatterchartrender.moc"
