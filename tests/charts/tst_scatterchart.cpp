/*
 * Checks which markers a ScatterChart makes from its sources, without showing a window. The tests
 * set up a chart of known size, attach array sources for values, x positions, sizes, colours or
 * names, and ask ChartInspector for the markers of a series, which runs the pass over the current
 * data. The markers are then compared with positions calculated independently from the item size
 * and the ranges. Changes to a source or a property are followed by a new request, since the
 * returned vector is a copy of the earlier state. Picking and the spoken summary are checked on
 * the same charts.
 */
#include "arraysource.h"
#include "chartinspector_p.h"
#include "scatterchart.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <cmath>
#include <map>
#include <random>

using namespace Plotvane;

// The polish pass without a window: markers from values, sizes, colours, the merging of dense
// series, picking.
class tst_ScatterChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void settersBoundTheirInput_data();
    void settersBoundTheirInput();
    void placement_data();
    void placement();
    void badValues();
    void xSource_data();
    void xSource();
    void equalXValuesSitInTheMiddle();
    void logarithmicRanges();
    void sizes();
    void colours_data();
    void colours();
    void hiddenSeriesHasNoMarkers();
    void denseSeriesMergedPerPixel();
    void pictureBounded_data();
    void pictureBounded();
    void pickingFindsTheNearest();
    void summary_data();
    void summary();
};

namespace {
// The item size is chosen for easy numbers: against the range 0 to 10, one unit of value is 10
// pixels high. It also sets the pixel count, 200 * 100 = 20000, that the dense series has to
// exceed.
constexpr double Width = 200.0;
constexpr double Height = 100.0;

// The y range is fixed so that a marker's height depends on its own value alone and not on the
// other values. The x range is left as the chart creates it, and tests that need a fixed one set
// it themselves.
std::unique_ptr<ScatterChart> makeChart(double top = 10.0)
{
    auto chart = std::make_unique<ScatterChart>();
    chart->setSize(QSizeF(Width, Height));
    chart->yRange()->setAutomatic(false);
    chart->yRange()->setFrom(0.0);
    chart->yRange()->setTo(top);
    return chart;
}

// Item i of count against the fixed range 0 ... top: the first on the left edge, the last on
// the right one.
QPointF expectedCentre(qsizetype i, qsizetype count, double value, double top = 10.0)
{
    // Item y grows downwards, so the value is subtracted from 1: item 1 of 5 with the value 2.5
    // lands at x = 50, y = 75. The count must be at least 2, because the width is divided into
    // count - 1 gaps.
    return {Width * double(i) / double(count - 1), Height * (1.0 - value / top)};
}
}

void tst_ScatterChart::defaults()
{
    ScatterChart chart;
    QCOMPARE(chart.markerShape(), ScatterChart::MarkerShape::Circle);
    QCOMPARE(chart.markerSize(), 8.0);
    QCOMPARE(chart.sizeSource(), nullptr);
    QCOMPARE(chart.outlineWidth(), 0.0);
    QCOMPARE(chart.outlineColor(), QColor(Qt::black));
    // Without any series there is nothing to pick, and the answer is an empty map.
    QVERIFY(chart.pointAt(QPointF(10, 10)).isEmpty());
}

void tst_ScatterChart::settersBoundTheirInput_data()
{
    // "input" is what gets written and "stored" is what must be read back, so a row with two
    // different values describes a correction made by the setter.
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("size") << QByteArray("markerSize") << QVariant(12.5) << QVariant(12.5);
    QTest::newRow("negative size") << QByteArray("markerSize") << QVariant(-3.0) << QVariant(0.0);
    // NaN has no nearest allowed size, so it is stored as 0, like a negative one. A finite size
    // that is too large is cut to the maximum instead.
    QTest::newRow("NaN size") << QByteArray("markerSize") << QVariant(qQNaN()) << QVariant(0.0);
    QTest::newRow("huge size") << QByteArray("markerSize") << QVariant(1e300) << QVariant(ScatterChart::MaximumMarkerSize);
    QTest::newRow("outline") << QByteArray("outlineWidth") << QVariant(2.0) << QVariant(2.0);
    QTest::newRow("negative outline") << QByteArray("outlineWidth") << QVariant(-1.0) << QVariant(0.0);
    QTest::newRow("infinite outline") << QByteArray("outlineWidth") << QVariant(qInf()) << QVariant(0.0);
    QTest::newRow("shape") << QByteArray("markerShape") << QVariant(int(ScatterChart::MarkerShape::Plus))
                           << QVariant(int(ScatterChart::MarkerShape::Plus));
    // 42 names no shape and is read as Circle. Since that is also the default, nothing changes and
    // no signal is expected.
    QTest::newRow("no shape") << QByteArray("markerShape") << QVariant(42) << QVariant(int(ScatterChart::MarkerShape::Circle));
    QTest::newRow("outline colour") << QByteArray("outlineColor") << QVariant(QColor(Qt::red)) << QVariant(QColor(Qt::red));
}

// A setter stores what it can draw, and emits once for a change and not for a repeat.
void tst_ScatterChart::settersBoundTheirInput()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, input);
    QFETCH(QVariant, stored);
    ScatterChart chart;
    // Going through the meta-object lets each row name its property as data, and it also provides
    // the matching change signal for the spy.
    const QMetaProperty meta = chart.metaObject()->property(chart.metaObject()->indexOfProperty(property));
    QVERIFY(meta.isValid());
    const QVariant before = meta.read(&chart);
    QSignalSpy changed(&chart, meta.notifySignal());
    QVERIFY(meta.write(&chart, input));
    // Reading the shape gives a variant of the enum type, while the table holds plain integers. It
    // is converted so that the comparison below sees two values of the same type.
    QVariant now = meta.read(&chart);
    if (property == "markerShape")
        now = QVariant(now.toInt());
    if (stored.typeId() == QMetaType::Double)
        QCOMPARE(now.toDouble(), stored.toDouble());
    else
        QCOMPARE(now, stored);
    // The expected count depends on the stored value, not on the input. A size of -3 changes 8 to
    // 0 and is announced once, while an outline of -1 ends at the default 0 and is not announced.
    QCOMPARE(changed.size(), before == meta.read(&chart) ? 0 : 1);
    // Repeating the input must add no signal. This matters for NaN: a setter that compared the raw
    // input would see a change every time, because NaN is not equal to itself.
    QVERIFY(meta.write(&chart, input));
    QCOMPARE(changed.size(), before == meta.read(&chart) ? 0 : 1);
}

void tst_ScatterChart::placement_data()
{
    QTest::addColumn<bool>("fromEnd");
    QTest::newRow("zero at start") << false;
    QTest::newRow("zero at end") << true;
}

void tst_ScatterChart::placement()
{
    QFETCH(bool, fromEnd);
    auto chart = makeChart();
    chart->setDirection(fromEnd ? XYChart::Direction::ZeroAtEnd : XYChart::Direction::ZeroAtStart);
    // The values are neither sorted nor evenly spread, so a marker given the value of another item
    // would end up at a different height.
    const QList<double> values = {0.0, 5.0, 10.0, 2.5, 7.5};
    ArraySource source;
    source.setValues(values);
    chart->insertValueSource(0, &source);
    const std::vector<ScatterMarker> markers = ChartInspector::markers(*chart, 0);
    QCOMPARE(markers.size(), size_t(values.size()));
    for (size_t i = 0; i < markers.size(); ++i) {
        QPointF expected = expectedCentre(qsizetype(i), values.size(), values.at(qsizetype(i)));
        // Running the axis from the other end mirrors x only. The heights and the order of the
        // markers stay the same.
        if (fromEnd)
            expected.setX(Width - expected.x());
        QCOMPARE(markers[i].index, qint32(i));
        // Markers hold floats, so the expected doubles are converted before they are compared.
        QCOMPARE(markers[i].x, float(expected.x()));
        QCOMPARE(markers[i].y, float(expected.y()));
        // The radius is half of the default marker size of 8. The box is empty because this marker
        // stands for a single point and not for several merged ones.
        QCOMPARE(markers[i].radius, 4.0f);
        QCOMPARE(markers[i].halfBoxWidth, 0.0f);
    }
    QVERIFY(!ChartInspector::merged(*chart, 0));
}

// What has no finite value has no marker; text reads 0, as in every chart; values outside
// the fixed range have no marker either.
void tst_ScatterChart::badValues()
{
    auto chart = makeChart();
    ArraySource source;
    // Each item is a case of its own: 0 and 7 are ordinary, 2 is text, 1, 3 and 4 are not finite,
    // and 5 and 6 are finite but outside the range 0 to 10.
    source.setArray({1.0, qQNaN(), QStringLiteral("text"), qInf(), -qInf(), 1e300, -5.0, 4.0});
    chart->insertValueSource(0, &source);
    const std::vector<ScatterMarker> markers = ChartInspector::markers(*chart, 0);
    QList<qint32> indices;
    for (const ScatterMarker &marker : markers) {
        indices.append(marker.index);
        QVERIFY(std::isfinite(marker.x) && std::isfinite(marker.y));
        QVERIFY(marker.x >= 0.0f && marker.x <= Width && marker.y >= 0.0f && marker.y <= Height);
    }
    // The index names the item in the source, so it keeps its gaps when items are left out. The
    // text at index 2 counts as 0 and therefore sits on the bottom edge.
    QCOMPARE(indices, QList<qint32>({0, 2, 7}));
    QCOMPARE(markers[1].y, float(Height));

    // Automatic ranges over values near the largest double stay finite.
    chart->yRange()->setAutomatic(true);
    // The distance between these two values is 3.4e308, more than a double can hold. Placement
    // must not let that overflow reach the coordinates, and the three finite items all need a
    // marker.
    source.setArray({1.7e308, -1.7e308, qQNaN(), 0.0});
    const std::vector<ScatterMarker> huge = ChartInspector::markers(*chart, 0);
    QCOMPARE(huge.size(), size_t(3));
    for (const ScatterMarker &marker : huge)
        QVERIFY(std::isfinite(marker.x) && std::isfinite(marker.y));
}

void tst_ScatterChart::xSource_data()
{
    QTest::addColumn<bool>("fromEnd");
    QTest::addColumn<bool>("reversed");
    QTest::newRow("zero at start") << false << false;
    QTest::newRow("zero at end") << true << false;
    QTest::newRow("reversed range") << false << true;
}

// With an x source every point sits at its x against the x range, in data order, not sorted;
// an x that is not a finite number, or outside a fixed range, leaves the point out.
void tst_ScatterChart::xSource()
{
    QFETCH(bool, fromEnd);
    QFETCH(bool, reversed);
    auto chart = makeChart();
    chart->setDirection(fromEnd ? XYChart::Direction::ZeroAtEnd : XYChart::Direction::ZeroAtStart);
    chart->xRange()->setAutomatic(false);
    // A range from its larger end runs from right to left.
    chart->xRange()->setFrom(reversed ? 8.0 : -2.0);
    chart->xRange()->setTo(reversed ? -2.0 : 8.0);
    ArraySource xs;
    // With the range -2 to 8, items 1 and 2 lie exactly on its ends and stay, items 3 and 4 share
    // one x, items 5 and 6 are not finite, and 9.0 at item 7 is outside.
    xs.setArray({3.0, -2.0, 8.0, 0.5, 0.5, qQNaN(), qInf(), 9.0, -1.0, 7.25});
    ArraySource ys;
    ys.setValues(QList<double>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    chart->setXSource(&xs);
    chart->insertValueSource(0, &ys);
    const std::vector<ScatterMarker> markers = ChartInspector::markers(*chart, 0);
    // Item 9 has an x but no value.
    const QList<qint32> expectedIndices = {0, 1, 2, 3, 4, 8};
    QCOMPARE(markers.size(), size_t(expectedIndices.size()));
    for (size_t m = 0; m < markers.size(); ++m) {
        const qint32 i = expectedIndices.at(qsizetype(m));
        QCOMPARE(markers[m].index, i);
        // The span from -2 to 8 is 10 wide, so x = 3 gives (3 + 2) / 10 * 200 = 100. A reversed
        // direction and a reversed range each mirror that result.
        double x = (xs.item(i).toDouble() + 2.0) / 10.0 * Width;
        if (fromEnd || reversed)
            x = Width - x;
        QCOMPARE(markers[m].x, float(x));
        QCOMPARE(markers[m].y, float(Height * (1.0 - ys.item(i).toDouble() / 10.0)));
    }
    // Picking reads the x back.
    const QVariantMap point = chart->pointAt(QPointF(markers[3].x, markers[3].y + 1.0));
    // Items 3 and 4 have the same x and differ only in height, at y = 60 and y = 50. One pixel
    // below item 3 is therefore clearly closer to item 3.
    QCOMPARE(point.value("index").toInt(), 3);
    QCOMPARE(point.value("position").toPointF(), QPointF(markers[3].x, markers[3].y));

    // Without it the points go back to their indices.
    chart->setXSource(nullptr);
    chart->xRange()->setAutomatic(true);
    // All nine values have markers again, including items 5 to 7, whose x had kept them out.
    QCOMPARE(ChartInspector::markers(*chart, 0).size(), size_t(9));
}

// An x range of one value has no width: its markers stand in the middle, as a line's points do.
void tst_ScatterChart::equalXValuesSitInTheMiddle()
{
    auto chart = makeChart();
    ArraySource xs;
    xs.setValues(QList<double>({4.0, 4.0, 4.0}));
    ArraySource ys;
    ys.setValues(QList<double>({1, 2, 3}));
    chart->setXSource(&xs);
    chart->insertValueSource(0, &ys);
    // The usual placement would divide 4 - 4 by a distance of 0 and give NaN, so the middle of the
    // item, x = 100, is the defined answer.
    const std::vector<ScatterMarker> markers = ChartInspector::markers(*chart, 0);
    QCOMPARE(markers.size(), size_t(3));
    for (const ScatterMarker &marker : markers)
        QCOMPARE(marker.x, float(Width / 2.0));
}

// On logarithmic ranges values are placed by their logarithm; those at or below 0 are left out.
void tst_ScatterChart::logarithmicRanges()
{
    auto chart = makeChart();
    // The range makeChart() set begins at 0, which has no logarithm, so the bounds are replaced as
    // well. From 0.1 to 1000 is four decades, as is 1 to 10000 on the x axis.
    chart->yRange()->setScale(RangeGroup::Logarithmic);
    chart->yRange()->setFrom(0.1);
    chart->yRange()->setTo(1000.0);
    chart->xRange()->setScale(RangeGroup::Logarithmic);
    chart->xRange()->setAutomatic(false);
    chart->xRange()->setFrom(1.0);
    chart->xRange()->setTo(10000.0);
    ArraySource xs;
    // Three items drop out when read together with the values below: item 2 has a y of -5, item 3
    // an x of 0 and item 4 a y of 0.
    xs.setValues(QList<double>({1, 10, 100, 0, 1000, 10000}));
    ArraySource ys;
    ys.setValues(QList<double>({0.1, 1, -5, 10, 0, 1000}));
    chart->setXSource(&xs);
    chart->insertValueSource(0, &ys);
    // The expected warnings have to be registered before the pass that logs them. Each call
    // swallows one matching message, and the test fails if that message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("logarithmic x range"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("logarithmic y range"));
    const std::vector<ScatterMarker> markers = ChartInspector::markers(*chart, 0);
    QCOMPARE(markers.size(), size_t(3));
    const QList<qint32> expected = {0, 1, 5};
    for (size_t m = 0; m < markers.size(); ++m) {
        const qint32 i = expected.at(qsizetype(m));
        QCOMPARE(markers[m].index, i);
        // The logarithms run from 0 to 4, so x = 10 lies a quarter of the way along, at 50 pixels.
        QCOMPARE(markers[m].x, float(Width * std::log10(xs.item(i).toDouble()) / 4.0));
        // Here the logarithms run from -1 to 3, and adding 1 moves them to 0 to 4. The value 1 is
        // a quarter of the way up, at y = 75.
        QCOMPARE(markers[m].y, float(Height * (1.0 - (std::log10(ys.item(i).toDouble()) + 1.0) / 4.0)));
    }
}

void tst_ScatterChart::sizes()
{
    auto chart = makeChart();
    // A size other than the default 8 makes the fallback visible: a radius of 3 can only come from
    // markerSize.
    chart->setMarkerSize(6.0);
    ArraySource values;
    values.setValues(QList<double>({1, 2, 3, 4, 5, 6}));
    ArraySource sizes;
    // A bad size takes markerSize; a huge one is bounded; a short source leaves the rest 0
    // (item() of a missing index), drawn as the smallest dot.
    sizes.setArray({20.0, qQNaN(), -4.0, 1e9, QStringLiteral("12")});
    chart->insertValueSource(0, &values);
    chart->setSizeSource(&sizes);
    std::vector<ScatterMarker> markers = ChartInspector::markers(*chart, 0);
    QCOMPARE(markers.size(), size_t(6));
    QCOMPARE(markers[0].radius, 10.0f);
    // NaN and negative sizes are refused and replaced by markerSize. This differs from the missing
    // item 5 below, which reads as 0 and keeps a radius of 0.
    QCOMPARE(markers[1].radius, 3.0f);
    QCOMPARE(markers[2].radius, 3.0f);
    QCOMPARE(markers[3].radius, float(ScatterChart::MaximumMarkerSize / 2));
    // Text that holds a number is used as that number, so "12" gives a radius of 6.
    QCOMPARE(markers[4].radius, 6.0f);
    QCOMPARE(markers[5].radius, 0.0f);

    // The size source's changes are followed.
    sizes.setArray({8.0});
    // The earlier vector does not update itself, so the markers are requested again after each
    // change to the source or the property.
    markers = ChartInspector::markers(*chart, 0);
    QCOMPARE(markers[0].radius, 4.0f);
    // Without one, every marker takes markerSize.
    chart->setSizeSource(nullptr);
    markers = ChartInspector::markers(*chart, 0);
    for (const ScatterMarker &marker : markers)
        QCOMPARE(marker.radius, 3.0f);
}

void tst_ScatterChart::colours_data()
{
    QTest::addColumn<Chart::IndexingMode>("mode");
    QTest::addColumn<int>("highlight");
    // A highlight of -1 means that no series is singled out, and every colour stays as the source
    // gives it.
    QTest::newRow("per series") << Chart::IndexEachSource << -1;
    QTest::newRow("per point") << Chart::IndexSourceValues << -1;
    QTest::newRow("running") << Chart::IndexAllValues << -1;
    QTest::newRow("per series, second highlighted") << Chart::IndexEachSource << 1;
    QTest::newRow("per point, first highlighted") << Chart::IndexSourceValues << 0;
}

void tst_ScatterChart::colours()
{
    QFETCH(Chart::IndexingMode, mode);
    QFETCH(int, highlight);
    auto chart = makeChart();
    // Two series of three points need six different colours, so that in the running mode each
    // point has an entry of its own and a wrong index shows.
    const QStringList names = {"#e8505b", "#14b1ab", "#f9d56e", "#4c7bd9", "#202020", "#a0a0a0"};
    ArraySource colors;
    colors.setArray(QVariantList(names.cbegin(), names.cend()));
    ArraySource first;
    first.setValues(QList<double>({1, 2, 3}));
    ArraySource second;
    second.setValues(QList<double>({4, 5, 6}));
    chart->setColorSource(&colors);
    chart->setIndexingMode(mode);
    chart->insertValueSource(0, &first);
    chart->insertValueSource(1, &second);
    chart->setHighlight(highlight);
    for (int s = 0; s < 2; ++s) {
        const std::vector<ScatterMarker> markers = ChartInspector::markers(*chart, s);
        QCOMPARE(markers.size(), size_t(3));
        for (int k = 0; k < 3; ++k) {
            // For the last point of the second series (s = 1, k = 2) the entry is 1 per series, 2
            // per point and 3 * 1 + 2 = 5 when running across all values.
            const int entry = mode == Chart::IndexEachSource ? s : (mode == Chart::IndexSourceValues ? k : 3 * s + k);
            QColor expected(names.at(entry));
            // The highlight is a series index in every mode, also when colours go by point. The
            // highlighted series keeps its colours and the other one is desaturated.
            if (highlight >= 0 && highlight != s)
                expected = Chart::desaturate(expected);
            // Comparing names in HexArgb form includes the alpha channel and puts both colours at
            // 8 bits per channel.
            QCOMPARE(QColor::fromRgba(markers[size_t(k)].color).name(QColor::HexArgb), expected.name(QColor::HexArgb));
        }
    }
}

void tst_ScatterChart::hiddenSeriesHasNoMarkers()
{
    auto chart = makeChart();
    ArraySource first;
    first.setValues(QList<double>({1, 2, 3}));
    ArraySource second;
    second.setValues(QList<double>({4, 5, 6}));
    chart->insertValueSource(0, &first);
    chart->insertValueSource(1, &second);
    chart->setSeriesHidden(0, true);
    QVERIFY(ChartInspector::markers(*chart, 0).empty());
    QCOMPARE(ChartInspector::markers(*chart, 1).size(), size_t(3));
    // Nothing of it is picked either.
    const QVariantMap point = chart->pointAt(expectedCentre(0, 3, 1.0));
    QCOMPARE(point.value("series").toInt(), 1);
}

// More markers than pixels: one marker per pixel, whose box holds the centres
// of every marker merged into it, at the largest of their sizes and with the colour of the one
// drawn last.
void tst_ScatterChart::denseSeriesMergedPerPixel()
{
    auto chart = makeChart();
    // 50000 points on 20000 pixels must share pixels, which is what makes the chart merge them.
    constexpr int count = 50000;
    // The seed is fixed, so repeated runs with the same standard library work on the same points.
    std::mt19937 random(20);
    std::normal_distribution<double> spread(5.0, 1.5);
    QList<double> values(count);
    QList<double> sizes(count);
    for (int i = 0; i < count; ++i) {
        // Clamping keeps every value inside the fixed range, so each of the points has a place and
        // must be found in some merged marker.
        values[i] = std::clamp(spread(random), 0.0, 10.0);
        // The sizes cycle through 0 to 6, so points sharing a pixel usually differ in size and the
        // largest has to be picked out.
        sizes[i] = double(i % 7);
    }
    ArraySource source;
    source.setValues(values);
    ArraySource sizeSource;
    sizeSource.setValues(sizes);
    chart->insertValueSource(0, &source);
    chart->setSizeSource(&sizeSource);
    QVERIFY(ChartInspector::merged(*chart, 0));
    const std::vector<ScatterMarker> markers = ChartInspector::markers(*chart, 0);
    // One marker per pixel sets the upper limit. The lower one catches a merge that collapses the
    // series into almost nothing.
    QVERIFY(markers.size() <= size_t(Width * Height));
    QVERIFY(markers.size() > 100);

    // Without a window a device pixel is an item pixel.
    std::map<std::pair<int, int>, std::vector<int>> byPixel;
    for (int i = 0; i < count; ++i) {
        const QPointF c = expectedCentre(i, count, values.at(i));
        // A centre exactly on the right or bottom edge would fall into pixel 200 or 100, which
        // does not exist, so it is counted with the last column or row. Indices are added in
        // rising order, so the last one in each list is the point drawn last.
        byPixel[{std::min(int(c.x()), int(Width) - 1), std::min(int(c.y()), int(Height) - 1)}].push_back(i);
    }
    QCOMPARE(markers.size(), byPixel.size());
    for (const ScatterMarker &marker : markers) {
        const auto pixel = std::make_pair(int(std::floor(marker.x)), int(std::floor(marker.y)));
        // The merged marker's own centre lies in the pixel it stands for, so rounding it down
        // leads back to the group of points. The same limit at the edges is needed for the keys to
        // match.
        const auto it = byPixel.find({std::min(pixel.first, int(Width) - 1), std::min(pixel.second, int(Height) - 1)});
        QVERIFY(it != byPixel.end());
        double largest = 0.0;
        for (int i : it->second) {
            const QPointF c = expectedCentre(i, count, values.at(i));
            // The box reaches half its size to each side of the marker and must contain the centre
            // of every merged point. The small allowance covers the rounding to float.
            QVERIFY(std::abs(c.x() - marker.x) <= marker.halfBoxWidth + 1e-3);
            QVERIFY(std::abs(c.y() - marker.y) <= marker.halfBoxHeight + 1e-3);
            largest = std::max(largest, sizes.at(i));
        }
        QCOMPARE(marker.radius, float(largest / 2));
        // The marker carries the index of the last point drawn, even where the largest size comes
        // from another point.
        QCOMPARE(marker.index, it->second.back());
    }
}

void tst_ScatterChart::pictureBounded_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("markerSize");
    QTest::newRow("ordinary") << QSizeF(300, 200) << 300000 << 4.0;
    // Limited to about 4100 pixels, one picture pixel here has to cover more than 240 pixels of
    // the item's width of 1e6.
    QTest::newRow("very wide") << QSizeF(1e6, 50) << 4000000 << 4.0;
    QTest::newRow("very tall") << QSizeF(40, 3e5) << 1000000 << 4.0;
    QTest::newRow("large") << QSizeF(20000, 2000) << 3000000 << 4.0;
    QTest::newRow("huge markers") << QSizeF(300, 200) << 300000 << ScatterChart::MaximumMarkerSize;
}

// A dense series' picture stays a texture any renderer takes, and its stamping bounded,
// whatever the item's size and the markers': beyond the bounds its pixels cover more of the item.
void tst_ScatterChart::pictureBounded()
{
    QFETCH(QSizeF, size);
    QFETCH(int, count);
    QFETCH(double, markerSize);
    ScatterChart chart;
    chart.setSize(size);
    chart.setMarkerSize(markerSize);
    QList<double> values(count);
    // The values run from 0 to 100 over and over, so the points spread over the full height and
    // the whole picture is used.
    for (qsizetype i = 0; i < values.size(); ++i)
        values[i] = double(i % 101);
    ArraySource source;
    source.setValues(values);
    chart.insertValueSource(0, &source);
    const QSize picture = ChartInspector::pictureSize(chart, 0);
    // A QSize that was never set is invalid, so this check comes first: it would otherwise pass
    // the upper limits below with its negative sides.
    QVERIFY(picture.isValid());
    // Transposed, with a margin for the markers on the edges.
    QVERIFY2(picture.width() <= 4100 && picture.height() <= 4100,
             qPrintable(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height())));
    // Limiting the picture must not lose the series: there still have to be markers to draw.
    QVERIFY(!ChartInspector::markers(chart, 0).empty());
}

// Against every marker: none is nearer to the position than the one found, beyond the pixel
// in which a marker drawn over it hides it.
void tst_ScatterChart::pickingFindsTheNearest()
{
    auto chart = makeChart();
    constexpr int count = 1500;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(0.0, 10.0);
    QList<double> first(count);
    QList<double> second(count);
    for (int i = 0; i < count; ++i) {
        first[i] = value(random);
        second[i] = value(random);
    }
    ArraySource a;
    a.setValues(first);
    ArraySource b;
    b.setValues(second);
    chart->insertValueSource(0, &a);
    chart->insertValueSource(1, &b);
    // Positions also fall up to 20 pixels outside the item on each side, where the nearest marker
    // still has to be found.
    std::uniform_real_distribution<double> x(-20.0, Width + 20.0);
    std::uniform_real_distribution<double> y(-20.0, Height + 20.0);
    for (int query = 0; query < 200; ++query) {
        const QPointF position(x(random), y(random));
        // The reference is a plain search over all points of both series, independent of how the
        // chart finds its answer.
        double nearest = std::numeric_limits<double>::infinity();
        for (int i = 0; i < count; ++i) {
            for (const QList<double> *values : {&first, &second})
                nearest = std::min(nearest, QLineF(position, expectedCentre(i, count, values->at(i))).length());
        }
        const QVariantMap point = chart->pointAt(position);
        QVERIFY(!point.isEmpty());
        const int series = point.value("series").toInt();
        const int index = point.value("index").toInt();
        // The series number selects the list that the index belongs to, so a mix-up between the
        // two series shows as a wrong value.
        const double v = (series == 0 ? first : second).at(index);
        QCOMPARE(point.value("value").toDouble(), v);
        const QPointF centre = expectedCentre(index, count, v);
        QVERIFY(QLineF(point.value("position").toPointF(), centre).length() < 1e-3);
        // The square root of 2 is the diagonal of one pixel, the most by which the marker found
        // may be farther away than the nearest one.
        QVERIFY2(QLineF(position, centre).length() <= nearest + std::sqrt(2.0),
                 qPrintable(QStringLiteral("%1 found, %2 nearest").arg(QLineF(position, centre).length()).arg(nearest)));
    }
}

// The class is declared above, so its remaining functions can be defined after the main function
// this line expands to.
QTEST_MAIN(tst_ScatterChart)
void tst_ScatterChart::summary_data()
{
    QTest::addColumn<QList<QList<double>>>("series");
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<QString>("expected");

    // The chart's text uses the locale's number format with up to six significant digits. Building
    // the expected text the same way makes the rows hold in every locale.
    const auto number = [](double value) { return QLocale().toString(value, 'g', 6); };
    const double nan = qQNaN();
    QTest::newRow("named") << QList<QList<double>>{{3, 7, 1.5}, {10, 2, 8}} << QList<double>() << QStringList{"Alpha", "Beta"}
                           << QList<int>()
                           << QStringLiteral("Scatter chart, 2 series: Alpha from %1 to %2, Beta from %3 to %4.")
                                  .arg(number(1.5), number(7), number(2), number(10));
    // Without names the series are numbered from 1. NaN and infinity do not count, so the first
    // runs from 2 to 4, and a series with a single value is described with "at" and not with a
    // range.
    QTest::newRow("numbered, values without a place left out")
        << QList<QList<double>>{{nan, 4, qInf(), 2}, {5}} << QList<double>() << QStringList() << QList<int>()
        << QStringLiteral("Scatter chart, 2 series: series 1 from %1 to %2, series 2 at %3.").arg(number(2), number(4), number(5));
    // A hidden series is only reported as hidden, although it has values, and an empty one is
    // still mentioned.
    QTest::newRow("hidden and empty") << QList<QList<double>>{{1, 2}, {}} << QList<double>() << QStringList{"Alpha", "Beta"}
                                      << QList<int>{0}
                                      << QStringLiteral("Scatter chart, 2 series: Alpha hidden, Beta without values.");
    // The point at an x that is not a number has no marker, and is not counted.
    QTest::newRow("x source") << QList<QList<double>>{{5, 1, 3}} << QList<double>{0, nan, 2} << QStringList{"Alpha"}
                              << QList<int>()
                              << QStringLiteral("Scatter chart, 1 series: Alpha from %1 to %2.").arg(number(3), number(5));
}

// What a screen reader hears of the chart: each series' range from the values the pass read.
void tst_ScatterChart::summary()
{
    QFETCH(QList<QList<double>>, series);
    QFETCH(QList<double>, xs);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, hidden);
    QFETCH(QString, expected);

    auto chart = makeChart();
    // The sources are kept on the heap, so the pointers given to the chart stay valid while the
    // vector grows.
    std::vector<std::unique_ptr<ArraySource>> sources;
    for (const QList<double> &values : series) {
        sources.push_back(std::make_unique<ArraySource>());
        sources.back()->setValues(values);
        // The source has already been added, so its index is the size less one, and the series
        // keep the order of the row.
        chart->insertValueSource(int(sources.size()) - 1, sources.back().get());
    }
    ArraySource xSource;
    if (!xs.isEmpty()) {
        xSource.setValues(xs);
        chart->setXSource(&xSource);
        // The fixed range 0 to 2 holds both usable x values of the row, so only the NaN removes a
        // point.
        chart->xRange()->setAutomatic(false);
        chart->xRange()->setFrom(0.0);
        chart->xRange()->setTo(2.0);
    }
    ArraySource nameSource;
    if (!names.isEmpty()) {
        nameSource.setArray(QVariantList(names.cbegin(), names.cend()));
        chart->setNameSource(&nameSource);
    }
    for (int s : hidden)
        chart->setSeriesHidden(s, true);
    // The spy is created after the setup, so it counts only what the passes below announce.
    QSignalSpy changed(chart.get(), &Chart::summaryChanged);
    // Runs the pass.
    ChartInspector::markers(*chart, 0);
    QCOMPARE(chart->summary(), expected);
    // One pass announces the summary once, however many series it describes.
    QCOMPARE(changed.size(), 1);

    // New values, a new summary.
    sources.front()->setValues(QList<double>{-2, -2, 0.5});
    // A hidden series would be described as hidden, without its range, so it has to be shown again
    // before the text is checked.
    for (int s : hidden)
        chart->setSeriesHidden(s, false);
    ChartInspector::markers(*chart, 0);
    // Only the range is searched for, since the name and the number of series differ from row to
    // row.
    QVERIFY2(chart->summary().contains(QStringLiteral(" from %1 to %2").arg(QLocale().toString(-2.0, 'g', 6),
                                                                           QLocale().toString(0.5, 'g', 6))),
             qPrintable(chart->summary()));
    // The second pass adds exactly one more signal. Setting new values and showing the series
    // again do not announce a summary by themselves.
    QCOMPARE(changed.size(), 2);
}

#include "tst_scatterchart.moc"
