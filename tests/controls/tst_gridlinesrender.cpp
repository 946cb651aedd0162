#include "gridlines.h"
#include "linepropertiesgroup.h"
#include "renderfixture.h"

#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>

using namespace Plotvane;

// Grid lines drawn by the real renderer: the pixels on every expected line show its layer's
// colour and the pixels between lines show the background.
class tst_GridLinesRender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults_data();
    void defaults();
    void layers_data();
    void layers();
    void followsTheChart_data();
    void followsTheChart();
    void hiddenLayerReturns();
    void colourChange();
    void resize();
    void wideLines();
    void rectanglesAtTicks_data();
    void rectanglesAtTicks();
    void logarithmicMinorLines_data();
    void logarithmicMinorLines();
    void nothingOutsideTheItem_data();
    void nothingOutsideTheItem();
};

namespace {
const QColor Background(Qt::white);
const QColor Minor(Qt::red);
const QColor Major(0, 0xa0, 0);
// Where the grid lies in the window.
constexpr double Left = 20.0;
constexpr double Top = 20.0;

QByteArray scene(const QByteArray &grid, const QByteArray &extra = {})
{
    return "import QtQuick\nimport org.orvik.plotvane\nimport org.orvik.plotvane.controls\n"
           "Rectangle {\n    color: \"" + Background.name().toLatin1() + "\"\n"
           "    GridLines {\n        objectName: \"grid\"\n        x: " + QByteArray::number(Left)
           + "; y: " + QByteArray::number(Top) + "\n" + grid + "\n    }\n" + extra + "\n}\n";
}

QByteArray colours()
{
    return "minor.color: \"" + Minor.name().toLatin1() + "\"; major.color: \"" + Major.name().toLatin1() + "\"\n";
}

// Where a layer with this spacing draws on an extent: both edges and every whole multiple
// of the spacing that fits.
QList<double> linePositions(double spacing, double extent)
{
    QList<double> positions = {0.0};
    for (int k = 1; k * spacing <= extent + 1e-9; ++k)
        positions.append(k * spacing);
    positions.append(extent);
    return positions;
}

// One grid's geometry in the window: lines across `along` = x (Horizontal) or y (Vertical).
struct Grid
{
    bool vertical = false;
    QSizeF size {100, 100};

    double extent() const { return vertical ? size.height() : size.width(); }

    // The colour of the line at position p, read halfway along the line. A 1-pixel line on a
    // pixel boundary lands on either neighbour; whichever is not background is the line's.
    QColor lineColor(const QImage &image, double p) const
    {
        const double at = (vertical ? Top : Left) + p;
        QColor found = Background;
        for (double pixel : {std::floor(at - 0.5), std::floor(at)}) {
            const QColor color = sample(image, pixel + 0.5);
            if (!sameColor(color, Background))
                found = color;
        }
        return found;
    }

    // The pixel at window coordinate `at` across the lines, a quarter along them (off the
    // middle, where a line of the other direction could run).
    QColor sample(const QImage &image, double at) const
    {
        return vertical ? pixelAt(image, Left + size.width() * 0.37, at) : pixelAt(image, at, Top + size.height() * 0.37);
    }

    // Every point halfway between neighbouring lines that lie far enough apart.
    QList<double> gaps(QList<double> positions) const
    {
        std::sort(positions.begin(), positions.end());
        QList<double> result;
        for (qsizetype k = 0; k + 1 < positions.size(); ++k) {
            if (positions[k + 1] - positions[k] >= 4.0)
                result.append((positions[k] + positions[k + 1]) / 2.0);
        }
        return result;
    }
};

// Empty when the line at p shows the colour; otherwise what it shows.
QString checkLine(const Grid &grid, const QImage &image, double p, const QColor &expected)
{
    const QColor actual = grid.lineColor(image, p);
    if (sameColor(actual, expected))
        return {};
    return QStringLiteral("line at %1 is %2, expected %3").arg(p).arg(actual.name(), expected.name());
}

// Empty when major lines show their colour over minor ones and the background lies between.
QString checkLayers(const Grid &grid, const QImage &image, const QList<double> &minor, const QList<double> &major,
                    const QColor &minorColor, const QColor &majorColor)
{
    for (double p : major) {
        if (const QString failure = checkLine(grid, image, p, majorColor); !failure.isEmpty())
            return QStringLiteral("major ") + failure;
    }
    for (double p : minor) {
        const bool underMajor = std::any_of(major.begin(), major.end(), [p](double q) { return std::abs(q - p) < 1.5; });
        if (const QString failure = checkLine(grid, image, p, minorColor); !underMajor && !failure.isEmpty())
            return QStringLiteral("minor ") + failure;
    }
    for (double gap : grid.gaps(minor + major)) {
        const QColor actual = grid.sample(image, (grid.vertical ? Top : Left) + gap);
        if (!sameColor(actual, Background))
            return QStringLiteral("between lines at %1: %2").arg(gap).arg(actual.name());
    }
    return {};
}
}

#define VERIFY_EMPTY(failure)                                                                             \
    do {                                                                                                  \
        const QString failure_ = (failure);                                                               \
        QVERIFY2(failure_.isEmpty(), qPrintable(failure_));                                               \
    } while (false)

#define VERIFY_LAYERS(...) VERIFY_EMPTY(checkLayers(__VA_ARGS__))

void tst_GridLinesRender::defaults_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::newRow("horizontal") << false;
    QTest::newRow("vertical") << true;
}

// Both layers black and 1 wide, every 10 x 2 = 20 units, on both edges.
void tst_GridLinesRender::defaults()
{
    QFETCH(bool, vertical);

    RenderFixture fixture(QSize(140, 140));
    const QByteArray direction = vertical ? "direction: GridLines.Vertical\n" : "";
    QVERIFY2(fixture.load(scene("width: 100; height: 100\n" + direction)), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();

    const Grid grid {vertical};
    const QList<double> positions = linePositions(10.0 * 2, grid.extent());
    QCOMPARE(positions, QList<double>({0, 20, 40, 60, 80, 100, 100}));
    VERIFY_LAYERS(grid, image, positions, positions, Qt::black, Qt::black);
    // Nothing outside the item.
    QVERIFY(sameColor(grid.sample(image, (vertical ? Top : Left) - 5), Background));
    QVERIFY(sameColor(grid.sample(image, (vertical ? Top : Left) + grid.extent() + 5), Background));
}

void tst_GridLinesRender::layers_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<double>("minorSpacing");
    QTest::addColumn<double>("majorSpacing");

    QTest::newRow("frequencies") << false << QSizeF(100, 100) << QByteArray("minor.frequency: 1")
                                 << 10.0 * 1 << 10.0 * 2;
    QTest::newRow("frequencies vertical") << true << QSizeF(100, 100)
                                          << QByteArray("spacing: 8; minor.frequency: 1; major.frequency: 4")
                                          << 8.0 * 1 << 8.0 * 4;
    QTest::newRow("counts") << false << QSizeF(100, 100) << QByteArray("minor.count: 9; major.count: 1")
                            << 100.0 / (9 + 1) << 100.0 / (1 + 1);
    // One major line halfway and the far edge; minor thirds.
    QTest::newRow("counts vertical") << true << QSizeF(100, 90) << QByteArray("minor.count: 2; major.count: 1")
                                     << 90.0 / (2 + 1) << 90.0 / (1 + 1);
    // A count overrides the frequency only in its own layer.
    QTest::newRow("count and frequency") << false << QSizeF(100, 100)
                                         << QByteArray("minor.frequency: 1; major.count: 3")
                                         << 10.0 * 1 << 100.0 / (3 + 1);
}

void tst_GridLinesRender::layers()
{
    QFETCH(bool, vertical);
    QFETCH(QSizeF, size);
    QFETCH(QByteArray, properties);
    QFETCH(double, minorSpacing);
    QFETCH(double, majorSpacing);

    RenderFixture fixture(QSize(140, 140));
    const QByteArray grid = "width: " + QByteArray::number(size.width()) + "; height: "
        + QByteArray::number(size.height()) + "\n" + (vertical ? "direction: GridLines.Vertical\n" : "")
        + colours() + properties;
    QVERIFY2(fixture.load(scene(grid)), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();

    const Grid geometry {vertical, size};
    const QList<double> minor = linePositions(minorSpacing, geometry.extent());
    const QList<double> major = linePositions(majorSpacing, geometry.extent());
    VERIFY_LAYERS(geometry, image, minor, major, Minor, Major);
}

void tst_GridLinesRender::followsTheChart_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<int>>("grown");

    // Along x one step per item: 5 items give 4 steps, 11 give 10.
    QTest::newRow("x range") << false << QList<int>({1, 2, 3, 2, 1}) << QList<int>({1, 2, 3, 2, 1, 2, 3, 2, 1, 2, 3});
    // Along y one step per unit of the range from 0 to the largest value.
    QTest::newRow("y range") << true << QList<int>({1, 4, 2}) << QList<int>({1, 4, 2, 10});
}

// The grid spaces its lines by one step of the chart's computed range and follows it when
// the data grows.
void tst_GridLinesRender::followsTheChart()
{
    QFETCH(bool, vertical);
    QFETCH(QList<int>, values);
    QFETCH(QList<int>, grown);

    const auto array = [](const QList<int> &list) {
        QByteArrayList parts;
        for (int value : list)
            parts.append(QByteArray::number(value));
        return "[" + parts.join(", ") + "]";
    };
    const auto step = [vertical](const QList<int> &list, double extent) {
        return vertical ? extent / *std::max_element(list.begin(), list.end()) : extent / double(list.size() - 1);
    };

    RenderFixture fixture(QSize(260, 140));
    const QByteArray chart = "LineChart {\n id: chart; x: 140; y: 20; width: 100; height: 100\n"
                             " valueSources: ArraySource { objectName: \"values\"; array: " + array(values) + " }\n}\n";
    const QByteArray grid = "width: 100; height: 100\nchart: chart\n" + QByteArray(vertical ? "direction: GridLines.Vertical\n" : "")
        + colours() + "minor.visible: false; major.frequency: 1\nspacing: 3\n";
    QVERIFY2(fixture.load(scene(grid, chart)), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const Grid geometry {vertical};
    auto *source = fixture.find<QObject>(QStringLiteral("values"));
    QVERIFY(source);

    QImage image = fixture.grab();
    const QList<double> before = linePositions(step(values, geometry.extent()), geometry.extent());
    VERIFY_LAYERS(geometry, image, QList<double>(), before, Minor, Major);

    QVariantList list;
    for (int value : grown)
        list.append(value);
    QVERIFY(source->setProperty("array", list));
    image = fixture.grab();
    const QList<double> after = linePositions(step(grown, geometry.extent()), geometry.extent());
    QVERIFY(after.size() > before.size());
    VERIFY_LAYERS(geometry, image, QList<double>(), after, Minor, Major);
}

// A hidden layer draws nothing; shown again, it is back at once.
void tst_GridLinesRender::hiddenLayerReturns()
{
    RenderFixture fixture(QSize(140, 140));
    QVERIFY2(fixture.load(scene("width: 100; height: 100\n" + colours() + "minor.frequency: 1\n")),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    auto *grid = fixture.find<GridLines>(QStringLiteral("grid"));
    QVERIFY(grid);
    const Grid geometry;
    const QList<double> minor = linePositions(10, geometry.extent());
    const QList<double> major = linePositions(20, geometry.extent());

    grid->minorGroup()->setVisible(false);
    QImage image = fixture.grab();
    VERIFY_LAYERS(geometry, image, QList<double>(), major, Minor, Major);

    grid->minorGroup()->setVisible(true);
    image = fixture.grab();
    VERIFY_LAYERS(geometry, image, minor, major, Minor, Major);

    // The same for the major layer: the minor lines show where it lay over them.
    grid->majorGroup()->setVisible(false);
    image = fixture.grab();
    VERIFY_LAYERS(geometry, image, minor, QList<double>(), Minor, Major);
}

void tst_GridLinesRender::colourChange()
{
    RenderFixture fixture(QSize(140, 140));
    QVERIFY2(fixture.load(scene("width: 100; height: 100\n" + colours() + "minor.frequency: 1\n")),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    auto *grid = fixture.find<GridLines>(QStringLiteral("grid"));
    QVERIFY(grid);
    const Grid geometry;
    const QList<double> minor = linePositions(10, geometry.extent());
    const QList<double> major = linePositions(20, geometry.extent());
    VERIFY_LAYERS(geometry, fixture.grab(), minor, major, Minor, Major);

    const QColor blue(Qt::blue);
    grid->majorGroup()->setColor(blue);
    VERIFY_LAYERS(geometry, fixture.grab(), minor, major, Minor, blue);
    // A translucent colour blends with what lies under it.
    const QColor translucent(0, 0, 0xff, 0x80);
    grid->minorGroup()->setColor(translucent);
    VERIFY_LAYERS(geometry, fixture.grab(), minor, major, compositeOver(translucent, Background), blue);
}

// The lines span the item at its current size: a new size repaints.
void tst_GridLinesRender::resize()
{
    RenderFixture fixture(QSize(140, 140));
    QVERIFY2(fixture.load(scene("width: 100; height: 100\n" + colours())), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    auto *grid = fixture.find<GridLines>(QStringLiteral("grid"));
    QVERIFY(grid);
    fixture.grab();

    grid->setWidth(70);
    const QImage image = fixture.grab();
    const Grid geometry {false, QSizeF(70, 100)};
    const QList<double> positions = linePositions(20, geometry.extent());
    VERIFY_LAYERS(geometry, image, positions, positions, Minor, Major);
    // Nothing left where the wider grid had its lines.
    QVERIFY(sameColor(geometry.sample(image, Left + 80 + 0.5), Background));
    QVERIFY(sameColor(geometry.sample(image, Left + 100 - 0.5), Background));
}

// The lines are line primitives, so their width is the graphics API's: Qt Quick's OpenGL
// context (a compatibility profile) and Vulkan with the wideLines feature draw it, while a
// core-profile context, Direct3D and Metal draw every line 1 pixel wide.
void tst_GridLinesRender::wideLines()
{
    constexpr int Width = 5;
    RenderFixture fixture(QSize(140, 140));
    QVERIFY2(fixture.load(scene("width: 100; height: 100\n" + colours() + "minor.visible: false; major.count: 1\n"
                                + "major.lineWidth: " + QByteArray::number(Width) + "\n")),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();

    // The line at 50 covers the pixels within half its width on either side.
    const Grid geometry;
    QList<int> covered;
    for (int pixel = int(Left) + 40; pixel < int(Left) + 60; ++pixel) {
        if (sameColor(geometry.sample(image, pixel + 0.5), Major))
            covered.append(pixel);
    }
    QCOMPARE(covered.size(), Width);
    const double centre = (covered.first() + covered.last() + 1) / 2.0;
    QVERIFY2(std::abs(centre - (Left + 50)) <= 0.5, qPrintable(QString::number(centre)));
    QCOMPARE(covered.last() - covered.first() + 1, Width);
}

namespace {
// Runs of pixels not of the background along one device-pixel column (or row) across the lines.
struct Run
{
    int first = 0;
    int length = 0;
    bool solid = true; // every pixel of the run is the line's full colour
};

QList<Run> runsAcross(const QImage &image, bool vertical, int at, int from, int to, const QColor &color)
{
    QList<Run> runs;
    for (int p = from; p < to; ++p) {
        const QColor pixel = vertical ? image.pixelColor(at, p) : image.pixelColor(p, at);
        if (sameColor(pixel, Background, 8))
            continue;
        if (runs.isEmpty() || runs.last().first + runs.last().length != p)
            runs.append(Run {p, 0, true});
        ++runs.last().length;
        runs.last().solid = runs.last().solid && sameColor(pixel, color, 8);
    }
    return runs;
}
}

void tst_GridLinesRender::rectanglesAtTicks_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<bool>("logarithmic");

    QTest::newRow("y ticks, 1 wide") << true << 0.0 << 9.7 << 1 << false;
    QTest::newRow("y ticks, 2 wide") << true << 0.0 << 9.7 << 2 << false;
    QTest::newRow("y ticks to the top, 3 wide") << true << 0.0 << 10.0 << 3 << false;
    QTest::newRow("x ticks, 2 wide") << false << 0.0 << 97.0 << 2 << false;
    QTest::newRow("y log ticks, 2 wide") << true << 0.3 << 4000.0 << 2 << true;
    QTest::newRow("x log ticks, 1 wide") << false << 1.0 << 1e5 << 1 << true;
}

// Lines at a tick source's values, as wide in logical pixels at every scale factor, covering
// whole device pixels in their full colour (the edges on pixel boundaries), inside the item.
void tst_GridLinesRender::rectanglesAtTicks()
{
    QFETCH(bool, vertical);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, lineWidth);
    QFETCH(bool, logarithmic);

    RenderFixture fixture(QSize(160, 240));
    const QByteArray grid = "width: 120; height: 200\n" + QByteArray(vertical ? "direction: GridLines.Vertical\n" : "")
        + colours() + "minor.visible: false; major.lineWidth: " + QByteArray::number(lineWidth)
        + "\nticks: ValueAxisSource { objectName: \"ticks\"; from: " + QByteArray::number(from) + "; to: "
        + QByteArray::number(to) + (logarithmic ? "; scale: ValueAxisSource.Logarithmic; steps: 10" : "") + " }\n";
    QVERIFY2(fixture.load(scene(grid)), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    auto *ticks = fixture.find<QObject>(QStringLiteral("ticks"));
    QVERIFY(ticks);
    const QImage image = fixture.grab();
    const double ratio = image.devicePixelRatio();
    // The run at another scale factor must really draw at it.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());

    // Where the values lie: along the height from the bottom, along the width from the left.
    const Grid geometry {vertical, QSizeF(120, 200)};
    const double extent = geometry.extent();
    QList<double> expected;
    const int count = ticks->property("itemCount").toInt();
    QVERIFY(count >= 3);
    for (int i = 0; i < count; ++i) {
        double value = 0.0;
        QVERIFY(QMetaObject::invokeMethod(ticks, "value", Q_RETURN_ARG(double, value), Q_ARG(int, i)));
        // A logarithmic axis spaces its values by their logarithm: 10 and 100 as far apart as 100 and 1000.
        const double fraction = logarithmic ? std::log2(value / from) / std::log2(to / from) : (value - from) / (to - from);
        expected.append(vertical ? extent * (1.0 - fraction) : extent * fraction);
    }
    std::sort(expected.begin(), expected.end());

    const double origin = vertical ? Top : Left;
    const int across = int(((vertical ? Left : Top) + 37.0) * ratio);
    // One device pixel beyond the item on either side, to see that nothing lies there.
    const QList<Run> runs = runsAcross(image, vertical, across, int(origin * ratio) - 2,
                                       int((origin + extent) * ratio) + 2, Major);
    QCOMPARE(runs.size(), expected.size());
    const int deviceWidth = int(std::lround(lineWidth * ratio));
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const Run &run = runs.at(i);
        QVERIFY2(run.solid, qPrintable(QStringLiteral("line %1 is blended").arg(i)));
        QVERIFY(run.first >= int(origin * ratio));
        QVERIFY(run.first + run.length <= int((origin + extent) * ratio));
        const double centre = (run.first + run.length / 2.0) / ratio - origin;
        // A line on an edge lies just inside it, whole.
        const bool atEdge = expected.at(i) < lineWidth || expected.at(i) > extent - lineWidth;
        QCOMPARE(run.length, deviceWidth);
        QVERIFY2(std::abs(centre - expected.at(i)) <= 0.5 + 0.5 / ratio + (atEdge ? lineWidth / 2.0 : 0.0),
                 qPrintable(QStringLiteral("line %1 at %2, its tick at %3").arg(i).arg(centre).arg(expected.at(i))));
    }
}

void tst_GridLinesRender::logarithmicMinorLines_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<bool>("minorSource");
    QTest::addColumn<bool>("minorLines");

    QTest::newRow("powers and the multiples between") << QByteArray() << false << true;
    QTest::newRow("minor frequency 1: powers alone") << QByteArray("minor.frequency: 1") << false << false;
    // A source of the minor ticks draws them as its major lines, with nothing between.
    QTest::newRow("a source of the multiples") << QByteArray() << true << false;
}

// On a logarithmic axis from 1 to 1000 the minor lines lie at 2 .. 9, 20 .. 90 and 200 .. 900,
// where their logarithms put them, in the minor colour beside the major lines at the powers.
void tst_GridLinesRender::logarithmicMinorLines()
{
    QFETCH(QByteArray, properties);
    QFETCH(bool, minorSource);
    QFETCH(bool, minorLines);

    RenderFixture fixture(QSize(160, 240));
    const QByteArray grid = "width: 120; height: 200; direction: GridLines.Vertical\n" + colours()
        + "minor.lineWidth: 1; major.lineWidth: 1\n" + properties
        + "\nticks: ValueAxisSource { scale: ValueAxisSource.Logarithmic; from: 1; to: 1000; steps: 10; minor: "
        + (minorSource ? "true" : "false") + " }\n";
    QVERIFY2(fixture.load(scene(grid)), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    const double ratio = image.devicePixelRatio();

    // Expected from the decimal values: the height times the share of the three decades below each.
    const double extent = 200.0;
    struct Expected
    {
        double at;
        bool major;
    };
    QList<Expected> expected;
    for (int exponent = 0; exponent <= 3; ++exponent) {
        for (int multiple = 1; multiple <= 9 && (exponent < 3 || multiple == 1); ++multiple) {
            const bool power = multiple == 1;
            if (power ? minorSource : !(minorSource || minorLines))
                continue;
            const double value = QStringLiteral("%1e%2").arg(multiple).arg(exponent).toDouble();
            expected.append({extent * (1.0 - std::log10(value) / 3.0), power || minorSource});
        }
    }
    std::sort(expected.begin(), expected.end(), [](const Expected &a, const Expected &b) { return a.at < b.at; });

    const int across = int((Left + 37.0) * ratio);
    const int from = int(Top * ratio) - 2;
    const int to = int((Top + extent) * ratio) + 2;
    const QList<Run> majorRuns = runsAcross(image, true, across, from, to, Major);
    const QList<Run> minorRuns = runsAcross(image, true, across, from, to, Minor);
    QCOMPARE(majorRuns.size(), expected.size());
    for (qsizetype i = 0; i < majorRuns.size(); ++i) {
        const Run &run = expected.at(i).major ? majorRuns.at(i) : minorRuns.at(i);
        QVERIFY2(run.solid, qPrintable(QStringLiteral("line %1 is not in its layer's colour").arg(i)));
        const double centre = (run.first + run.length / 2.0) / ratio - Top;
        const bool atEdge = expected.at(i).at < 1.0 || expected.at(i).at > extent - 1.0;
        QVERIFY2(std::abs(centre - expected.at(i).at) <= 0.5 + 0.5 / ratio + (atEdge ? 0.5 : 0.0),
                 qPrintable(QStringLiteral("line %1 at %2, its value at %3").arg(i).arg(centre).arg(expected.at(i).at)));
    }
}

void tst_GridLinesRender::nothingOutsideTheItem_data()
{
    QTest::addColumn<QByteArray>("drawing");
    QTest::addColumn<QByteArray>("lineWidth");

    QTest::newRow("lines, huge") << QByteArray("GridLines.Lines") << QByteArray("2147483647");
    QTest::newRow("lines, 9") << QByteArray("GridLines.Lines") << QByteArray("9");
    QTest::newRow("rectangles, huge") << QByteArray("GridLines.Rectangles") << QByteArray("2147483647");
    QTest::newRow("rectangles, 9") << QByteArray("GridLines.Rectangles") << QByteArray("9");
}

// However wide the lines, the pixels around the item keep the background.
void tst_GridLinesRender::nothingOutsideTheItem()
{
    QFETCH(QByteArray, drawing);
    QFETCH(QByteArray, lineWidth);

    RenderFixture fixture(QSize(140, 140));
    QVERIFY2(fixture.load(scene("width: 100; height: 100\n" + colours() + "drawing: " + drawing
                                + "\nmajor.lineWidth: " + lineWidth + "; minor.lineWidth: " + lineWidth + "\n")),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    const QRect item(int(Left), int(Top), 100, 100);
    int outside = 0;
    int inside = 0;
    for (int y = 0; y < 140; ++y) {
        for (int x = 0; x < 140; ++x) {
            const bool drawn = !sameColor(pixelAt(image, x + 0.5, y + 0.5), Background);
            if (item.contains(x, y))
                inside += drawn;
            else
                outside += drawn;
        }
    }
    QCOMPARE(outside, 0);
    QVERIFY(inside > 0);
}

QTEST_MAIN(tst_GridLinesRender)
#include "tst_gridlinesrender.moc"
