/*
 * Tests the line chart by filling array sources, attaching them to a chart and calling its polish
 * and paint steps directly, without showing a window. The polish step turns values into points, x
 * in pixels from the left and y as a share of the height from the bottom, and a chart inspector
 * reads the stored points back. Small inputs are compared with points worked out by hand; long
 * ones with a plain recomputation or with a second route through the sampling code. Paint tests
 * clear a shared record of dirty marks right before the frame they measure. A chart has to be
 * polished again after a change before its points are read.
 */
#include "arraysource.h"
#include "chartinspector_p.h"
#include "columnreducer_p.h"
#include "dirtymarks.h"
#include "linechart.h"
#include "monotonesmoothing_p.h"
#include "denselinenode_p.h"
#include "linechartnode_p.h"
#include "linepoints_p.h"
#include "pointboundstree_p.h"
#include "seriesextent_p.h"

#include <QtTest/QtTest>

#include <cmath>
#include <cstring>
#include <map>
#include <random>

using namespace Plotvane;

// The polish pass without a window: points from values, stacking, direction and smoothing.
class tst_LineChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    // Qt Test runs a slot ending in _data first and then calls the slot of the same name once for
    // each row it added, so the two have to keep matching names and column types.
    void setters_data();
    void setters();
    void points_data();
    void points();
    void fixedRangeSpansTheWidth();
    void hugeFixedRangeIsCut();
    void stacking_data();
    void stacking();
    void nonFiniteValuesDrawAtZero();
    void interpolateStoresTheSmoothedPoints();
    void smoothingThreePoints();
    void smoothingIsMonotone_data();
    void smoothingIsMonotone();
    void smoothingLeavesDegenerateInput_data();
    void smoothingLeavesDegenerateInput();
    void repaintWithoutChangeMarksNothing_data();
    void repaintWithoutChangeMarksNothing();
    void densePointsKeepEveryColumn_data();
    void densePointsKeepEveryColumn();
    void denseLineIsBoundedByColumns();
    void columnRunsReduceAsPointByPoint_data();
    void columnRunsReduceAsPointByPoint();
    void chunkedDenseLineMatchesPointByPoint_data();
    void chunkedDenseLineMatchesPointByPoint();
    void liveDenseLinePicksAndSummarises_data();
    void liveDenseLinePicksAndSummarises();
    void xSourcePoints_data();
    void xSourcePoints();
    void xSourceSmoothingStaysWithinItsPoints();
    void xSourceDenseLineKeepsEveryColumn();
    void xSourcePicking();
    void xRangeChangeReadsOnlyTheVisibleItems();

private:
    // Rows of setters_data() hold a raw pointer to this source and setters() uses it after that
    // function has returned, so it has to be a member and not a local.
    ArraySource m_fills;
};

namespace {
// Runs the polish pass directly, as the window would before a frame.
class PolishedLineChart : public LineChart
{
public:
    using LineChart::updatePaintNode;
    using LineChart::updatePolish;
};

// Wraps each number in a QVariant, keeping the order, so that number lists can be handed to
// ArraySource::setArray().
QVariantList variants(const QList<double> &values)
{
    QVariantList list;
    for (double value : values)
        list.append(value);
    return list;
}

// The tolerances differ because the units do: x is in pixels, up to a few hundred, so 1e-4 is
// allowed, while y is a share of the height, mostly between 0 and 1, and gets 1e-6.
bool samePoints(const QList<QVector2D> &actual, const QList<QVector2D> &expected)
{
    // The loop below indexes both lists by the first one's size, so lists of different length have
    // to be turned away before it.
    if (actual.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        if (std::abs(actual[i].x() - expected[i].x()) > 1e-4f || std::abs(actual[i].y() - expected[i].y()) > 1e-6f)
            return false;
    }
    return true;
}

// Lists the points in order for failure messages, as in "(0, 0) (100, 0.5)"; an empty list gives
// an empty string.
QString describe(const QList<QVector2D> &points)
{
    QStringList parts;
    for (const QVector2D &p : points)
        parts.append(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()));
    return parts.join(QLatin1Char(' '));
}

// Bit for bit: a 0 is not a -0.
QString firstDifference(const QList<QVector2D> &actual, const QList<QVector2D> &expected)
{
    // An empty result stands for equal lists, so callers test isEmpty(). A difference in length is
    // reported first, which also keeps the indexing below within both lists.
    if (actual.size() != expected.size())
        return QStringLiteral("%1 points, expected %2").arg(actual.size()).arg(expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        if (std::memcmp(&actual[i], &expected[i], sizeof(QVector2D)) != 0) {
            // Nine significant digits tell any two different finite floats apart, so even a
            // difference in the last bit can be seen in the message.
            return QStringLiteral("point %1: (%2, %3), expected (%4, %5)")
                .arg(i).arg(actual[i].x(), 0, 'g', 9).arg(actual[i].y(), 0, 'g', 9)
                .arg(expected[i].x(), 0, 'g', 9).arg(expected[i].y(), 0, 'g', 9);
        }
    }
    return {};
}

// Unlike ==, this keeps 0 and -0 apart and accepts two NaN of the same bits, which suits extents
// that may have met such values.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in: the failing
// test itself has to end. The arguments occur twice in the expansion, so they should have no side
// effects.
#define COMPARE_POINTS(actual, expected)                                                                  \
    QVERIFY2(samePoints((actual), (expected)),                                                            \
             qPrintable(QStringLiteral("got %1, expected %2").arg(describe(actual), describe(expected))))
}

void tst_LineChart::defaults()
{
    LineChart chart;
    QCOMPARE(chart.interpolate(), false);
    QCOMPARE(chart.lineWidth(), 1.0);
    QCOMPARE(chart.fillOpacity(), 0.0);
    QCOMPARE(chart.fillColorSource(), nullptr);
    QCOMPARE(chart.pointDelegate(), nullptr);
}

void tst_LineChart::setters_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    // Equal to value for the setter's comparison; setting it emits nothing.
    QTest::addColumn<QVariant>("same");

    // Each value differs from the default checked in defaults(), so the first write is a real
    // change and has to signal.
    QTest::newRow("interpolate") << QByteArray("interpolate") << QVariant(true) << QVariant(true);
    // A relative step of 1e-14 is dozens of representable doubles away from 2.5. The two numbers
    // are therefore not identical, and a setter comparing with plain != would signal a second
    // time.
    QTest::newRow("lineWidth") << QByteArray("lineWidth") << QVariant(2.5) << QVariant(2.5 * (1.0 + 1e-14));
    QTest::newRow("fillOpacity") << QByteArray("fillOpacity") << QVariant(0.3) << QVariant(0.3 * (1.0 - 1e-14));
    // The same pointer stands in both columns: assigning the source that is already set is no
    // change.
    QTest::newRow("fillColorSource") << QByteArray("fillColorSource")
                                     << QVariant::fromValue(static_cast<ChartDataSource *>(&m_fills))
                                     << QVariant::fromValue(static_cast<ChartDataSource *>(&m_fills));
}

void tst_LineChart::setters()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(QVariant, same);

    LineChart chart;
    // Going through the meta object lets one body serve properties of different types, and checks
    // the declared read, write and notify functions along with it.
    const QMetaProperty meta = chart.metaObject()->property(chart.metaObject()->indexOfProperty(property));
    // indexOfProperty() gives -1 for an unknown name, which leads to an invalid property. Stopping
    // here keeps the spy from being built on a signal that does not exist.
    QVERIFY(meta.isValid() && meta.hasNotifySignal());
    QSignalSpy changed(&chart, meta.notifySignal());
    QSignalSpy dataChanged(&chart, &Chart::dataChanged);

    QVERIFY(meta.write(&chart, value));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(meta.read(&chart), value);
    // The write still reports success, since the property accepted the value; what must stay the
    // same is the signal count, 1 from the first write.
    QVERIFY(meta.write(&chart, same));
    QCOMPARE(changed.count(), 1);
    // None of them is a data change: the range stays as it is.
    QCOMPARE(dataChanged.count(), 0);
}

void tst_LineChart::points_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<XYChart::Direction>("direction");
    QTest::addColumn<QList<QVector2D>>("expected");

    // Three values leave two steps, so each is 200 / (3 - 1) = 100 px wide. The automatic y range
    // reaches from 0 to 10, which puts 5 at 5 / 10 = 0.5.
    QTest::newRow("zero at start") << QList<double> {0, 5, 10} << XYChart::Direction::ZeroAtStart
                                   << QList<QVector2D> {{0, 0}, {100, 0.5f}, {200, 1}};
    // The list still runs from left to right; the first value is at the right edge.
    QTest::newRow("zero at end") << QList<double> {0, 5, 10} << XYChart::Direction::ZeroAtEnd
                                 << QList<QVector2D> {{0, 1}, {100, 0.5f}, {200, 0}};
    // All zero: the y range has no height, and every point lies at the bottom.
    QTest::newRow("y distance 0") << QList<double> {0, 0, 0} << XYChart::Direction::ZeroAtStart
                                  << QList<QVector2D> {{0, 0}, {100, 0}, {200, 0}};
    // One point has no neighbour to step to: nothing is drawn.
    QTest::newRow("single point") << QList<double> {7} << XYChart::Direction::ZeroAtStart << QList<QVector2D> {};
    // An empty source must pass through the polish step as well and leave an empty list.
    QTest::newRow("no values") << QList<double> {} << XYChart::Direction::ZeroAtStart << QList<QVector2D> {};
}

void tst_LineChart::points()
{
    QFETCH(QList<double>, values);
    QFETCH(XYChart::Direction, direction);
    QFETCH(QList<QVector2D>, expected);

    ArraySource source;
    source.setArray(variants(values));
    PolishedLineChart chart;
    chart.setSize(QSizeF(200, 100));
    chart.setDirection(direction);
    chart.insertValueSource(0, &source);
    // Size, direction and source are all set before this call because the stored points are
    // computed here, from the state the chart has at that moment.
    chart.updatePolish();

    COMPARE_POINTS(ChartInspector::points(chart, 0), expected);
}

void tst_LineChart::fixedRangeSpansTheWidth()
{
    // Items 2 to 4 of a fixed x range are the whole width, the first of them at the left edge.
    ArraySource source;
    source.setArray(variants({0, 1, 2, 3, 4, 5}));
    PolishedLineChart chart;
    chart.setSize(QSizeF(200, 100));
    chart.xRange()->setAutomatic(false);
    chart.xRange()->setFrom(2);
    // The end is exclusive: from 2 to 5 shows the three items 2, 3 and 4, again 100 px apart.
    chart.xRange()->setTo(5);
    chart.insertValueSource(0, &source);
    chart.updatePolish();

    // The y range stays automatic and covers the whole array, 0 to 5, not just the visible items:
    // 2 / 5 = 0.4 and 4 / 5 = 0.8. Over the visible items alone the last point would be at 1. The
    // parentheses around the list keep its commas from splitting the macro's arguments.
    COMPARE_POINTS(ChartInspector::points(chart, 0), (QList<QVector2D> {{0, 0.4f}, {100, 0.6f}, {200, 0.8f}}));
}

void tst_LineChart::hugeFixedRangeIsCut()
{
    // A range of two billion items would ask for gigabytes of points; the line is cut, its
    // data still at the left edge, and what is kept is bounded by the pixel columns.
    ArraySource source;
    source.setArray(variants({1, 2}));
    PolishedLineChart chart;
    chart.setSize(QSizeF(200, 100));
    chart.yRange()->setAutomatic(false);
    chart.yRange()->setTo(2);
    chart.xRange()->setAutomatic(false);
    chart.xRange()->setTo(2e9);
    chart.insertValueSource(0, &source);
    chart.updatePolish();

    const QList<QVector2D> points = ChartInspector::points(chart, 0);
    // At most four points are kept for a pixel column, its first, last, lowest and highest, and
    // the chart is 200 columns wide.
    QVERIFY2(points.size() <= 4 * 200, qPrintable(QString::number(points.size())));
    // The value 1 on a y range up to 2 is half way up.
    QCOMPARE(points.first(), QVector2D(0, 0.5f));
    // The source has only two values; the places after them are drawn at 0, and the line still
    // reaches the right edge after the cut.
    QCOMPARE(points.last(), QVector2D(200, 0));
}

void tst_LineChart::stacking_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QList<double>>("first");
    QTest::addColumn<QList<double>>("second");
    QTest::addColumn<float>("firstY");
    QTest::addColumn<float>("secondY");

    // The automatic range has to cover the sum of the lines, 1 + 2 = 3, so the lower line lies at
    // 1 / 3 and the upper at 3 / 3. The two zeros for from and to have no influence in this row.
    QTest::newRow("automatic") << true << 0.0 << 0.0 << QList<double> {1, 1, 1} << QList<double> {2, 2, 2}
                               << 1.0f / 3.0f << 1.0f;
    // Only the bottom line is offset by the range's start: 2 on a range from 1 to 5 is a
    // quarter up, 2 + 1 is half way.
    QTest::newRow("range not starting at 0") << false << 1.0 << 5.0 << QList<double> {2, 2} << QList<double> {1, 1}
                                             << 0.25f << 0.5f;
}

void tst_LineChart::stacking()
{
    QFETCH(bool, automatic);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QList<double>, first);
    QFETCH(QList<double>, second);
    QFETCH(float, firstY);
    QFETCH(float, secondY);

    ArraySource a;
    a.setArray(variants(first));
    ArraySource b;
    b.setArray(variants(second));
    PolishedLineChart chart;
    chart.setSize(QSizeF(200, 100));
    chart.yRange()->setAutomatic(automatic);
    chart.yRange()->setFrom(from);
    chart.yRange()->setTo(to);
    chart.setStacked(true);
    chart.insertValueSource(0, &a);
    chart.insertValueSource(1, &b);
    chart.updatePolish();

    QCOMPARE(ChartInspector::points(chart, 0).size(), first.size());
    // The upper line has a point for each point of the lower one, whose heights it is added to.
    QCOMPARE(ChartInspector::points(chart, 1).size(), first.size());
    // All values within one line are equal, so one expected height does for every point of it.
    for (const QVector2D &point : ChartInspector::points(chart, 0))
        QVERIFY2(qFuzzyCompare(point.y(), firstY), qPrintable(QString::number(point.y())));
    for (const QVector2D &point : ChartInspector::points(chart, 1))
        QVERIFY2(qFuzzyCompare(point.y(), secondY), qPrintable(QString::number(point.y())));
}

void tst_LineChart::nonFiniteValuesDrawAtZero()
{
    ArraySource source;
    // 1e300 is a finite double but too large for a float, which the points are stored in, so it
    // needs the same care as the infinities. The text has no numeric value at all.
    source.setArray({qQNaN(), qInf(), -qInf(), 1e300, 4.0, QStringLiteral("text")});
    PolishedLineChart chart;
    chart.setSize(QSizeF(500, 100));
    // With a fixed range the heights of the ordinary values can be told in advance, whatever an
    // automatic range would make of an infinity.
    chart.yRange()->setAutomatic(false);
    chart.yRange()->setTo(8);
    chart.insertValueSource(0, &source);
    chart.updatePolish();

    const QList<QVector2D> points = ChartInspector::points(chart, 0);
    QCOMPARE(points.size(), 6);
    // A NaN or infinite coordinate would reach the geometry as it is, so it is checked for every
    // point, including the one from 1e300.
    for (const QVector2D &point : points)
        QVERIFY(std::isfinite(point.x()) && std::isfinite(point.y()));
    QCOMPARE(points[0].y(), 0.0f);
    // 4 on a range up to 8 is 0.5: an ordinary value keeps its place and height next to the
    // others.
    QCOMPARE(points[4].y(), 0.5f);
    QCOMPARE(points[5].y(), 0.0f);
}

void tst_LineChart::interpolateStoresTheSmoothedPoints()
{
    ArraySource a;
    a.setArray(variants({1, 4, 2, 6, 3}));
    ArraySource b;
    b.setArray(variants({2, 1, 3, 1, 2}));
    PolishedLineChart chart;
    chart.setSize(QSizeF(400, 150));
    chart.setStacked(true);
    chart.insertValueSource(0, &a);
    chart.insertValueSource(1, &b);
    chart.updatePolish();
    // Taken while interpolation is off. These copies are the input for the expected curves below,
    // as the chart's stored points are replaced in the next polish pass.
    const QList<QVector2D> straightA = ChartInspector::points(chart, 0);
    const QList<QVector2D> straightB = ChartInspector::points(chart, 1);

    chart.setInterpolate(true);
    chart.updatePolish();
    // Stacking adds the unsmoothed points of the line below; each line is smoothed on its own.
    COMPARE_POINTS(ChartInspector::points(chart, 0), smoothMonotone(straightA, 150));
    // The second argument is the chart's height of 150 px, since the slopes are worked out in
    // pixels. Adding the smoothed lower line instead would give other heights here.
    COMPARE_POINTS(ChartInspector::points(chart, 1), smoothMonotone(straightB, 150));
    // smoothMonotone() hands some input back unchanged, and then the comparisons above would hold
    // for unsmoothed lines too. More points than before show that a curve was really made.
    QVERIFY(ChartInspector::points(chart, 0).size() > straightA.size());
}

void tst_LineChart::smoothingThreePoints()
{
    const QList<QVector2D> smoothed = smoothMonotone({{0, 0}, {100, 0.5f}, {200, 0.5f}}, 100);

    // Start point, 50 samples of the rising span, the flat span's end, the final point.
    QCOMPARE(smoothed.size(), 53);
    QCOMPARE(smoothed[0], QVector2D(0, 0));
    // The rising span is sampled every 2 px from its own start, x 0, 2 ... 98. The start point is
    // therefore in the list twice, once by itself and once as the sample for j = 0.
    for (int j = 0; j < 50; ++j)
        QCOMPARE(smoothed[1 + j].x(), float(2 * j));
    QCOMPARE(smoothed[1], QVector2D(0, 0));
    QCOMPARE(smoothed[51], QVector2D(200, 0.5f));
    QCOMPARE(smoothed[52], QVector2D(200, 0.5f));
    // Sampling stops at 98 and the flat span adds only its end, so the middle point at x 100 does
    // not appear itself.
    for (const QVector2D &point : smoothed)
        QVERIFY(point.x() != 100.0f);

    // The flat second span zeroes the middle tangent, the first keeps the secant 0.5 px/px:
    // half way, 0.5 * 100 * 0.125 + 50 * 0.5 = 31.25 px of 100.
    QCOMPARE(smoothed[26].x(), 50.0f);
    // Half way through a span, the cubic Hermite form weighs the start tangent by 1 / 8 and the
    // end height by 1 / 2, the two factors in the sum above. Index 26 is the sample for j = 25, at
    // x 50.
    QVERIFY2(std::abs(smoothed[26].y() - 0.3125f) < 1e-5f, qPrintable(QString::number(smoothed[26].y())));
}

void tst_LineChart::smoothingIsMonotone_data()
{
    QTest::addColumn<QList<double>>("values");

    // Flat stretches, small steps and large jumps side by side are where a plain cubic would swing
    // beyond its points.
    QTest::newRow("steps") << QList<double> {0, 0, 10, 10, 0, 1, 100, 101, 100, 0};
    QTest::newRow("spike") << QList<double> {1, 1, 1, 50, 1, 1, 1};
    QList<double> wave;
    // A sine of height 10 with 25 added at every seventh value. It also goes below zero, so the
    // smoothing meets negative heights.
    for (int i = 0; i < 40; ++i)
        wave.append(std::sin(i * 0.7) * 10 + (i % 7 == 0 ? 25 : 0));
    QTest::newRow("wave") << wave;
}

void tst_LineChart::smoothingIsMonotone()
{
    QFETCH(QList<double>, values);

    const float height = 300;
    const float step = 800.0f / float(values.size() - 1);
    QList<QVector2D> points;
    // Division by 110 brings the largest value of the rows, 101, to just under 1, the scale on
    // which the chart stores y.
    for (qsizetype k = 0; k < values.size(); ++k)
        points.append(QVector2D(float(k) * step, float(values[k] / 110.0)));

    const QList<QVector2D> smoothed = smoothMonotone(points, height);
    QVERIFY(smoothed.size() > points.size());
    // Every sample lies between the two points of the span it belongs to.
    qsizetype span = 1;
    for (const QVector2D &sample : smoothed) {
        // The samples come in order of x, so the span only ever moves forward. A sample exactly on
        // a point counts to the span on its right, which is harmless as both spans share that
        // height; the last span keeps the last sample.
        while (span < points.size() - 1 && sample.x() >= points[span].x())
            ++span;
        const float low = std::min(points[span - 1].y(), points[span].y());
        const float high = std::max(points[span - 1].y(), points[span].y());
        // Room for float rounding: 1e-5 of 300 px is 0.003 px, far less than a visible overshoot.
        const float slack = 1e-5f;
        QVERIFY2(sample.y() >= low - slack && sample.y() <= high + slack,
                 qPrintable(QStringLiteral("sample (%1, %2) outside %3 ... %4")
                                .arg(sample.x()).arg(sample.y()).arg(low).arg(high)));
    }
}

void tst_LineChart::smoothingLeavesDegenerateInput_data()
{
    QTest::addColumn<QList<QVector2D>>("points");
    QTest::addColumn<float>("height");

    QTest::newRow("empty") << QList<QVector2D> {} << 100.0f;
    QTest::newRow("one point") << QList<QVector2D> {{10, 0.5f}} << 100.0f;
    // The two points at x 50 form a span without width, over which no slope can be computed. The
    // whole list stays as it is, not just that span.
    QTest::newRow("repeated x") << QList<QVector2D> {{0, 0}, {50, 0.2f}, {50, 0.8f}, {100, 0.1f}} << 100.0f;
    // Without a height the y shares cannot be turned into pixel slopes.
    QTest::newRow("no height") << QList<QVector2D> {{0, 0}, {50, 0.2f}, {100, 0.1f}} << 0.0f;
}

void tst_LineChart::smoothingLeavesDegenerateInput()
{
    QFETCH(QList<QVector2D>, points);
    QFETCH(float, height);

    // Unchanged means the same points in the same number, without samples in between or a repeated
    // start.
    QCOMPARE(smoothMonotone(points, height), points);
}

void tst_LineChart::repaintWithoutChangeMarksNothing_data()
{
    QTest::addColumn<int>("highlight");

    // -1 stands for no highlighted line; the other rows are indexes of the three sources.
    QTest::newRow("no highlight") << -1;
    QTest::newRow("first highlighted") << 0;
    QTest::newRow("middle highlighted") << 1;
    QTest::newRow("last highlighted") << 2;
}

void tst_LineChart::repaintWithoutChangeMarksNothing()
{
    QFETCH(int, highlight);

    ArraySource sources[3];
    // The first value, 1, 2 or 3, is the one thing that tells the lines apart, which is enough for
    // the check of the order at the end.
    for (int i = 0; i < 3; ++i)
        sources[i].setArray(variants({1.0 + i, 3, 2, 4, 1, 2, 3, 1}));
    PolishedLineChart chart;
    chart.setSize(QSizeF(400, 200));
    for (int i = 0; i < 3; ++i)
        chart.insertValueSource(i, &sources[i]);
    chart.setHighlight(highlight);
    chart.updatePolish();
    // Passing no old node makes the chart build its tree. The root is owned here, and later frames
    // are given the same root to update.
    std::unique_ptr<QSGNode> root(chart.updatePaintNode(nullptr, nullptr));
    QCOMPARE(root->childCount(), 3);
    const QSGNode *top = root->lastChild();

    // Another frame with nothing new: no line rewrites its segments or materials.
    dirtyMarks().clear();
    // The same root has to come back, because the unique_ptr goes on owning it and the pointers to
    // its children are still in use.
    QCOMPARE(chart.updatePaintNode(root.get(), nullptr), root.get());
    QVERIFY2(dirtyMarks().isEmpty(), qPrintable(QStringLiteral("%1 marks").arg(dirtyMarks().size())));
    // A highlighted line is moved to the top when drawn; moving it again in a frame without
    // changes would show as another last child or as a mark.
    QCOMPARE(root->lastChild(), top);

    // The same values again, as a new polish pass hands them over: still nothing to do.
    sources[1].setArray(variants({2, 3, 2, 4, 1, 2, 3, 1}));
    // The list set above equals the old content of source 1, whose first value is 1.0 + 1. The
    // points are recomputed here, so the nodes have to notice for themselves that nothing differs.
    chart.updatePolish();
    dirtyMarks().clear();
    QCOMPARE(chart.updatePaintNode(root.get(), nullptr), root.get());
    QVERIFY2(dirtyMarks().isEmpty(), qPrintable(QStringLiteral("%1 marks").arg(dirtyMarks().size())));

    // Each child still draws its own line: the first source last, the highlighted one on top.
    QList<const LineChartNode *> lines;
    for (QSGNode *child = root->firstChild(); child; child = child->nextSibling())
        lines.append(static_cast<const LineChartNode *>(child));
    // Children are drawn in list order, the last on top. With highlight 1 the list {2, 1, 0}
    // becomes {2, 0} and then {2, 0, 1}; with highlight 0 it stays as it is.
    QList<int> order = {2, 1, 0};
    if (highlight >= 0) {
        order.removeOne(highlight);
        order.append(highlight);
    }
    for (int c = 0; c < 3; ++c)
        QCOMPARE(lines[c]->points(), ChartInspector::points(chart, order[c]));
    // The width setting is left at its default of 1, and the highlighted line is drawn at 3.
    QCOMPARE(lines.last()->lineWidth(), highlight >= 0 ? 3.0f : 1.0f);
}

void tst_LineChart::densePointsKeepEveryColumn_data()
{
    QTest::addColumn<bool>("zeroAtEnd");
    QTest::addColumn<bool>("stacked");

    QTest::newRow("plain") << false << false;
    QTest::newRow("zero at end") << true << false;
    QTest::newRow("stacked") << false << true;
}

// 20,000 noisy points across 200 columns: per column the kept points are points of the line
// with its first and last point and its lowest and highest y.
void tst_LineChart::densePointsKeepEveryColumn()
{
    QFETCH(bool, zeroAtEnd);
    QFETCH(bool, stacked);

    const int count = 20000;
    // Stacked, the sum stays below 4.0 + 4.9 = 8.9, so a top of 10 leaves all points within the
    // range.
    const double top = 10.0;
    std::minstd_rand random(7);
    std::uniform_real_distribution<double> noise(0.0, 4.0);
    QList<double> below(count);
    QList<double> values(count);
    for (int k = 0; k < count; ++k) {
        below[k] = noise(random);
        values[k] = noise(random);
    }
    // The noise ends at 4.0, so this one point is the highest of its column. Keeping, say, every
    // hundredth point would most likely lose it.
    values[12345] = 4.9; // a single spike
    ArraySource lower;
    lower.setArray(variants(below));
    ArraySource source;
    source.setArray(variants(values));
    PolishedLineChart chart;
    chart.setSize(QSizeF(200, 100));
    chart.yRange()->setAutomatic(false);
    chart.yRange()->setTo(top);
    chart.setStacked(stacked);
    chart.setDirection(zeroAtEnd ? XYChart::Direction::ZeroAtEnd : XYChart::Direction::ZeroAtStart);
    chart.insertValueSource(0, &lower);
    chart.insertValueSource(1, &source);
    chart.updatePolish();
    // Series 1 is the one examined, as it is the upper line when stacked and thus depends on both
    // sources.
    const QList<QVector2D> kept = ChartInspector::points(chart, 1);
    QVERIFY2(kept.size() <= 4 * 200, qPrintable(QString::number(kept.size())));

    // The full line, left to right, as the sparse path would compute it.
    const float step = float(200.0 / (count - 1));
    QList<QVector2D> full(count);
    for (int k = 0; k < count; ++k) {
        // With the zero at the end, item 0 belongs at x 200 and so at the end of a list that runs
        // from left to right: k = 0 goes to position 19999.
        const int position = zeroAtEnd ? count - 1 - k : k;
        const float x = zeroAtEnd ? 200.0f - float(k) * step : float(k) * step;
        // The heights are shares of the range. Stacked, the share of the lower line is added to
        // the line's own.
        const float y = stacked ? float(below[k] / top) + float(values[k]) / float(top) : float(values[k] / top);
        full[position] = QVector2D(x, y);
    }
    struct Column
    {
        QVector2D first, last;
        // Both start far outside the possible heights, so the first point of a column replaces
        // them.
        float lowest = 1e9f, highest = -1e9f;
    };
    const auto columnsOf = [](const QList<QVector2D> &points) {
        std::map<int, Column> columns;
        for (const QVector2D &p : points) {
            // The rightmost point lies exactly at x 200, which would be column 200; the clamp
            // counts it to the last column, 199.
            const int c = std::clamp(int(std::floor(p.x())), 0, 199);
            // This has to be asked before columns[c], which creates the entry. Afterwards every
            // column would look known, and its first point would never be stored.
            const bool fresh = !columns.count(c);
            Column &column = columns[c];
            if (fresh)
                column.first = p;
            column.last = p;
            column.lowest = std::min(column.lowest, p.y());
            column.highest = std::max(column.highest, p.y());
        }
        return columns;
    };
    const std::map<int, Column> expected = columnsOf(full);
    const std::map<int, Column> actual = columnsOf(kept);
    // Equal counts rule out extra columns; a missing one would make at() below throw.
    QCOMPARE(actual.size(), expected.size());
    for (const auto &[c, column] : expected) {
        const Column &got = actual.at(c);
        QVERIFY2(qFuzzyCompare(got.first, column.first) && qFuzzyCompare(got.last, column.last),
                 qPrintable(QStringLiteral("column %1: ends differ").arg(c)));
        QVERIFY2(std::abs(got.lowest - column.lowest) < 1e-6f && std::abs(got.highest - column.highest) < 1e-6f,
                 qPrintable(QStringLiteral("column %1: %2..%3, expected %4..%5")
                                .arg(c).arg(got.lowest).arg(got.highest).arg(column.lowest).arg(column.highest)));
    }
    // Within a column the kept points have to stay in the order of the line, otherwise it would be
    // drawn going back.
    for (qsizetype i = 1; i < kept.size(); ++i)
        QVERIFY(kept[i].x() >= kept[i - 1].x());
    // The spike is kept.
    const float spike = stacked ? float(below[12345] / top) + float(4.9 / top) : float(4.9 / top);
    QVERIFY(std::any_of(kept.cbegin(), kept.cend(), [&](const QVector2D &p) { return std::abs(p.y() - spike) < 1e-6f; }));
}

// A million points: what the chart keeps and the vertices it draws grow with the columns.
void tst_LineChart::denseLineIsBoundedByColumns()
{
    // Over 300 px this is more than 3,000 points for each pixel column.
    const int count = 1000000;
    QVariantList values;
    values.reserve(count);
    for (int k = 0; k < count; ++k)
        values.append(std::sin(k * 0.001) + 1.5);
    ArraySource source;
    source.setArray(values);
    PolishedLineChart chart;
    chart.setSize(QSizeF(300, 100));
    chart.insertValueSource(0, &source);
    chart.updatePolish();
    QVERIFY(ChartInspector::points(chart, 0).size() <= 4 * 300);

    std::unique_ptr<QSGNode> root(chart.updatePaintNode(nullptr, nullptr));
    const auto *line = static_cast<const LineChartNode *>(root->firstChild());
    // A line this dense is drawn by a node of its own, the only child of the line's node, and that
    // node has one column per pixel of the chart's width.
    QVERIFY(line->denseLine());
    QCOMPARE(line->childCount(), 1);
    QCOMPARE(line->denseLine()->columnCount(), 300);
    QVERIFY(line->denseLine()->geometry()->vertexCount() <= 4 * 300);

    // Nothing new, or the same values handed over again: nothing is rewritten.
    dirtyMarks().clear();
    chart.updatePaintNode(root.get(), nullptr);
    QVERIFY2(dirtyMarks().isEmpty(), qPrintable(QStringLiteral("%1 marks").arg(dirtyMarks().size())));
    // The source is emptied and filled again, so it changes twice. No polish pass runs in between,
    // and the chart ends up with the points it had before.
    source.setArray({});
    source.setArray(values);
    chart.updatePolish();
    dirtyMarks().clear();
    chart.updatePaintNode(root.get(), nullptr);
    QVERIFY2(dirtyMarks().isEmpty(), qPrintable(QStringLiteral("%1 marks").arg(dirtyMarks().size())));
}

void tst_LineChart::columnRunsReduceAsPointByPoint_data()
{
    QTest::addColumn<float>("columnWidth");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<float>>("xs");
    QTest::addColumn<QList<float>>("ys");

    // A fixed seed gives the same rows in every run. The generator is shared by the rows, so
    // inserting one changes the heights of those after it.
    std::minstd_rand random(11);
    std::uniform_int_distribution<int> level(0, 6);
    // Few levels: many ties for the lowest and highest of a column, 0 and -0 among them.
    const auto heights = [&](qsizetype count) {
        QList<float> ys;
        for (qsizetype i = 0; i < count; ++i) {
            const int l = level(random);
            // Level 0 becomes -0 and level 3 becomes (3 - 3) * 0.25 = 0. The two compare equal but
            // differ in their bits, so the comparison shows which of the tied points was kept.
            ys.append(l == 0 ? -0.0f : float(l - 3) * 0.25f);
        }
        return ys;
    };
    // Points exactly on, just before and just after the boundaries of columns of a width that
    // has no exact float, where dividing and multiplying round apart.
    const float odd = 0.7f;
    QList<float> edges;
    for (int c = 0; c < 60; ++c) {
        const float boundary = float(c) * odd;
        // Four points for each boundary: the float just before it, the boundary twice and the
        // float just after it. At c = 0 the one before is 0 itself.
        edges << std::nextafter(boundary, 0.0f) << boundary << boundary << std::nextafter(boundary, 100.0f);
    }
    QTest::newRow("on the boundaries") << odd << 60 << edges << heights(edges.size());

    // From a few to thousands of points per column, so that short and vector runs both occur.
    for (const int perColumn : {3, 17, 40, 2500}) {
        const int columns = 50;
        QList<float> xs;
        const qsizetype count = qsizetype(perColumn) * columns;
        for (qsizetype i = 0; i < count; ++i)
            xs.append(float(double(i) * columns / double(count - 1)));
        QTest::addRow("%d per column", perColumn) << 1.0f << columns << xs << heights(count);
    }
    // Points piled on one x, and beyond the last column.
    QList<float> piled(100, 3.5f);
    // Altogether 101 points share x 3.5. With 10 columns of width 1, 9.0 starts the last column
    // and 12.0 lies beyond it.
    piled << 3.5f << 9.0f << 12.0f << 12.0f;
    QTest::newRow("piled and beyond") << 1.0f << 10 << piled << heights(piled.size());
}

// Runs fed in pieces of any length reduce to what adding the points one by one keeps.
void tst_LineChart::columnRunsReduceAsPointByPoint()
{
    QFETCH(float, columnWidth);
    QFETCH(int, columns);
    QFETCH(QList<float>, xs);
    QFETCH(QList<float>, ys);

    // The reference: points added one at a time, where no run can hide a column change.
    ColumnReducer single(columnWidth, columns, xs.size());
    for (qsizetype i = 0; i < xs.size(); ++i)
        single.add(QVector2D(xs[i], ys[i]));
    const QList<QVector2D> expected = single.take();

    std::minstd_rand random(3);
    // From single points to the whole list in one run, so that pieces end within columns as well
    // as across several of them. The casts give the list a single element type.
    for (const qsizetype piece : {qsizetype(1), qsizetype(5), qsizetype(1024), xs.size(), qsizetype(0)}) {
        // A fresh reducer for each piece length, as one that has been fed keeps its state.
        ColumnReducer runs(columnWidth, columns, xs.size());
        // The shortest length is 1, so the loop below always moves forward.
        std::uniform_int_distribution<qsizetype> length(1, 300);
        for (qsizetype i = 0; i < xs.size();) {
            // 0: pieces of random length.
            const qsizetype n = std::min(piece > 0 ? piece : length(random), xs.size() - i);
            runs.addRun(xs.constData() + i, ys.constData() + i, n);
            i += n;
        }
        const QString difference = firstDifference(runs.take(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("pieces of %1: %2").arg(piece).arg(difference)));
    }
}

void tst_LineChart::chunkedDenseLineMatchesPointByPoint_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("fromEnd");
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("awkward");
    // 0: items spread evenly; 1: by x values that never go back, unevenly; 2: as 1, some
    // of them without a place; 3: as 1, the first and last beyond the sides; 4: as 3, their
    // neighbours on the sides.
    QTest::addColumn<int>("byX");

    QTest::newRow("plain") << 10000 << false << false << 0.0 << 1.0 << 10.0 << false << 0;
    QTest::newRow("zero at end") << 10000 << true << false << 0.0 << 1.0 << 10.0 << false << 0;
    QTest::newRow("stacked") << 10000 << false << true << 0.0 << 1.0 << 10.0 << false << 0;
    QTest::newRow("stacked, zero at end") << 4321 << true << true << 0.0 << 1.0 << 10.0 << false << 0;
    QTest::newRow("between items") << 3000 << false << false << -0.4 << 1.0 << 10.0 << false << 0;
    QTest::newRow("scaled") << 5000 << false << false << 0.0 << 1024.0 << 10.0 << false << 0;
    QTest::newRow("no height") << 5000 << false << false << 0.0 << 1.0 << 0.0 << false << 0;
    // With a distance of 1e-300 even a value a quarter above the start is 2.5e299 distances up,
    // beyond the largest float, so the conversion of the heights is put to the test.
    QTest::newRow("not finite, zeros, beyond floats") << 7777 << false << false << 0.0 << 1.0 << 1e-300 << true << 0;
    QTest::newRow("not finite, stacked, zero at end") << 7777 << true << true << 0.0 << 1.0 << 10.0 << true << 0;
    QTest::newRow("a million") << 1000000 << false << false << 0.0 << 1.0 << 10.0 << false << 0;
    QTest::newRow("uneven x") << 10000 << false << false << 0.0 << 1.0 << 10.0 << false << 1;
    QTest::newRow("uneven x, stacked, zero at end") << 4321 << true << true << 0.0 << 1.0 << 10.0 << false << 1;
    QTest::newRow("uneven x, not finite values") << 7777 << false << false << 0.0 << 1.0 << 10.0 << true << 1;
    QTest::newRow("uneven x, some without a place") << 7777 << false << false << 0.0 << 1.0 << 10.0 << false << 2;
    QTest::newRow("uneven x, some without a place, zero at end") << 7777 << true << true << 0.0 << 1.0 << 10.0 << false << 2;
    QTest::newRow("uneven x, a million") << 1000000 << false << false << 0.0 << 1.0 << 10.0 << false << 1;
    QTest::newRow("uneven x, ends beyond the sides") << 5000 << false << false << 0.0 << 1.0 << 10.0 << false << 3;
    QTest::newRow("uneven x, ends beyond, stacked, zero at end") << 5000 << true << true << 0.0 << 1.0 << 10.0 << false << 3;
    // One more than 1024: pieces of that length leave a single item over, and here that item is
    // also the one beyond the side.
    QTest::newRow("uneven x, ends beyond, a last chunk of one") << 1025 << false << false << 0.0 << 1.0 << 10.0 << false << 3;
    QTest::newRow("uneven x, ends beyond, neighbours on the sides") << 5000 << false << false << 0.0 << 1.0 << 10.0 << false << 4;
}

// The dense path places and reduces a chunk at a time; the same line through the point by
// point walk (taken when the points also go into a picking tree) gives the same points and
// the same extent, bit for bit.
void tst_LineChart::chunkedDenseLineMatchesPointByPoint()
{
    QFETCH(int, count);
    QFETCH(bool, fromEnd);
    QFETCH(bool, stacked);
    QFETCH(double, offset);
    QFETCH(double, scale);
    QFETCH(double, distance);
    QFETCH(bool, awkward);
    QFETCH(int, byX);

    std::minstd_rand random(5);
    std::uniform_real_distribution<double> noise(0.0, 4.0);
    std::uniform_int_distribution<int> pick(0, 40);
    QList<ArraySource *> sources;
    // Owns the sources for the length of the test; the list above holds plain pointers to them.
    std::vector<std::unique_ptr<ArraySource>> owned;
    for (int s = 0; s < 2; ++s) {
        std::vector<double> values(static_cast<size_t>(count));
        for (double &value : values) {
            // Rounded to quarters, 1.37 becoming 1.25, so that many points of a column tie for
            // lowest or highest and both routes have to choose the same one.
            value = std::round(noise(random) * 4.0) / 4.0;
            if (awkward) {
                // Six of the 41 equally likely numbers replace the value, about one item in seven,
                // so unusual values occur alone as well as next to each other.
                switch (pick(random)) {
                case 0: value = qQNaN(); break;
                case 1: value = qInf(); break;
                case 2: value = -qInf(); break;
                case 3: value = -0.0; break;
                case 4: value = 0.0; break;
                case 5: value = 1e300; break;
                default: break;
                }
            }
        }
        owned.push_back(std::make_unique<ArraySource>());
        owned.back()->setValues(values);
        sources.append(owned.back().get());
    }

    const int columns = 300;
    LineSampling sampling;
    sampling.range.startX = 0;
    sampling.range.endX = count;
    sampling.range.distanceX = count;
    // The end is the start plus the distance, so the range is consistent in every row; with a
    // distance of 0 both ends coincide.
    sampling.heights = ValueRange {1.0, 1.0 + distance, distance, scale};
    sampling.count = count;
    sampling.width = 300.0;
    sampling.fromEnd = fromEnd;
    sampling.columnWidth = 1.0f;
    sampling.columns = columns;
    if (offset != 0.0) {
        sampling.offset = offset;
        // The offset widens the span on both sides: -0.4 with 3000 items gives 2999 + 0.8 = 2999.8
        // steps across the width.
        sampling.span = count - 1.0 + 2.0 * -offset;
    }
    if (byX > 0) {
        // Pixels as XPlacement gives them: never going back along x, mirrored with ZeroAtEnd.
        std::uniform_real_distribution<double> gap(0.0, 2.0);
        std::vector<double> x(static_cast<size_t>(count));
        double at = 0.0;
        for (double &value : x) {
            value = at;
            // About one step in 41 is 0, so some neighbours share an x, but the values never go
            // back.
            at += pick(random) == 0 ? 0.0 : gap(random);
        }
        sampling.xPixels.resize(size_t(count));
        for (size_t k = 0; k < x.size(); ++k) {
            // After the loop, at is one gap past the last x, so dividing by it puts the last item
            // on or slightly before the right side. It is above 0, as far more than one gap was
            // added.
            const float fromLeft = float(x[k] / at * sampling.width);
            sampling.xPixels[k] = fromEnd ? float(sampling.width) - fromLeft : fromLeft;
            // Items 13, 1010, 2007 and so on get NaN, the mark of an item without a place. They
            // are far enough apart to fall into different parts of the line.
            if (byX == 2 && k % 997 == 13)
                sampling.xPixels[k] = qQNaN();
        }
        if (byX >= 3) {
            // As a window of x values gives them: one beyond either side, far from it.
            const size_t first = fromEnd ? size_t(count - 1) : 0;
            const size_t last = fromEnd ? 0 : size_t(count - 1);
            const size_t second = fromEnd ? first - 1 : 1;
            const size_t beforeLast = fromEnd ? 1 : last - 1;
            sampling.xPixels[first] = -37.5f;
            sampling.xPixels[last] = float(sampling.width) + 80.25f;
            // With the neighbours exactly at 0 and 300, the cut at a side meets a point that is
            // already there.
            if (byX == 4) {
                sampling.xPixels[second] = 0.0f;
                sampling.xPixels[beforeLast] = float(sampling.width);
            }
        }
        sampling.clipEnds = true;
    }

    // Each route has its own running sums. They live outside the loop because the second line is
    // added to what the first one left in them.
    std::vector<double> chunkedStack;
    std::vector<double> walkedStack;
    for (int s = 0; s < sources.size(); ++s) {
        SeriesExtent chunkedExtent;
        const QList<QVector2D> chunked = samplePoints(sources.at(s), sampling, stacked ? &chunkedStack : nullptr, nullptr,
                                                      true, nullptr, nullptr, &chunkedExtent);
        // Passing a tree to samplePoints() makes it take the point by point walk; the call above
        // passes none and takes the chunked route.
        PointBoundsTree tree;
        SeriesExtent walkedExtent;
        QList<QVector2D> walked;
        if (byX > 0) {
            // Placed by x values, a line is cut at the sides, then reduced.
            const QList<QVector2D> all = samplePoints(sources.at(s), sampling, stacked ? &walkedStack : nullptr, nullptr,
                                                      false, nullptr, &tree, &walkedExtent);
            // The cut comes before the reduction: it adds points at x 0 and 300, which have to be
            // counted in their columns, and removes the ends beyond them.
            walked = ColumnReducer::reduce(clipLine(all, 0.0f, float(sampling.width)), sampling.columnWidth, columns);
        } else {
            walked = samplePoints(sources.at(s), sampling, stacked ? &walkedStack : nullptr, nullptr, true, nullptr,
                                  &tree, &walkedExtent);
        }
        QVERIFY(walked.size() <= 4 * columns);
        // There are more items than columns in every row, so a result with fewer points than
        // columns would have left gaps.
        QVERIFY(walked.size() >= columns);
        const QString difference = firstDifference(chunked, walked);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("line %1: %2").arg(s).arg(difference)));
        // The extent is compared by bits as well, because a different order of adding would round
        // the total differently, and -0 would pass for 0.
        QVERIFY(sameBits(chunkedExtent.minimum, walkedExtent.minimum));
        QVERIFY(sameBits(chunkedExtent.maximum, walkedExtent.maximum));
        QVERIFY(sameBits(chunkedExtent.total, walkedExtent.total));
        QCOMPARE(chunkedExtent.count, walkedExtent.count);
        if (stacked)
            QVERIFY(std::memcmp(chunkedStack.data(), walkedStack.data(), chunkedStack.size() * sizeof(double)) == 0);
    }
}

void tst_LineChart::liveDenseLinePicksAndSummarises_data()
{
    QTest::addColumn<bool>("stacked");

    QTest::newRow("plain") << false;
    QTest::newRow("stacked") << true;
}

// A dense line re-valued again and again, picked after some of the passes only: every pick
// finds the point nearest by the values of that moment, and the summary follows them.
void tst_LineChart::liveDenseLinePicksAndSummarises()
{
    QFETCH(bool, stacked);

    const int count = 4000;
    const QSizeF size(200, 100);
    const double top = 10.0;
    ArraySource lower;
    ArraySource upper;
    PolishedLineChart chart;
    chart.setSize(size);
    chart.yRange()->setAutomatic(false);
    chart.yRange()->setTo(top);
    chart.setStacked(stacked);
    // The sources are still empty when attached; their values arrive in each frame, as with live
    // data.
    chart.insertValueSource(0, &lower);
    chart.insertValueSource(1, &upper);

    std::minstd_rand random(17);
    // The upper limit of 4.5 and the spike of 5.4 together give 9.9, so a stacked point never
    // leaves the range of 10.
    std::uniform_real_distribution<double> noise(0.5, 4.5);
    std::uniform_real_distribution<double> across(0.0, 1.0);
    for (int frame = 0; frame < 6; ++frame) {
        std::vector<std::vector<double>> values(2, std::vector<double>(size_t(count)));
        for (auto &line : values) {
            for (double &value : line)
                value = noise(random);
        }
        // A spike in another place every frame.
        values[1][size_t((frame * 977) % count)] = 5.4;
        lower.setValues(values[0]);
        upper.setValues(values[1]);
        chart.updatePolish();

        const QLocale locale;
        const auto range = [&locale](const std::vector<double> &line) {
            const auto [low, high] = std::minmax_element(line.cbegin(), line.cend());
            return QStringLiteral("from %1 to %2").arg(locale.toString(*low, 'g', 6), locale.toString(*high, 'g', 6));
        };
        // The summary gives each series its own lowest and highest value, not the stacked sums,
        // which is why the raw lists are used in both rows.
        QCOMPARE(chart.summary(),
                 QStringLiteral("Line chart, 2 series: series 1 %1, series 2 %2.").arg(range(values[0]), range(values[1])));

        // Every other frame goes by without a pick.
        if (frame % 2 == 1)
            continue;
        for (int q = 0; q < 20; ++q) {
            const QPointF at(across(random) * size.width(), across(random) * size.height());
            double best = std::numeric_limits<double>::infinity();
            for (int i = 0; i < count; ++i) {
                double sum = 0.0;
                for (int s = 0; s < 2; ++s) {
                    // Stacked, the sum carries on from series 0 to series 1; otherwise each series
                    // starts again with its own value.
                    sum = stacked ? sum + values[size_t(s)][size_t(i)] : values[size_t(s)][size_t(i)];
                    // Item positions have their y counted from the top, so the height share is
                    // turned round: a sum of 2.5 on 10 lies at (1 - 0.25) * 100 = 75 px.
                    const QPointF point(i * size.width() / (count - 1), (1.0 - sum / top) * size.height());
                    best = std::min(best, QLineF(point, at).length());
                }
            }
            const QVariantMap nearest = chart.pointAt(at);
            const QString where = QStringLiteral("frame %1 at (%2, %3)").arg(frame).arg(at.x()).arg(at.y());
            QVERIFY2(!nearest.isEmpty(), qPrintable(where));
            const QPointF position = nearest.value(QStringLiteral("position")).toPointF();
            // The distance is compared and not the index, since two points can be equally near and
            // either is a right answer.
            QVERIFY2(std::abs(QLineF(position, at).length() - best) < 1e-6, qPrintable(where));
            const int series = nearest.value(QStringLiteral("series")).toInt();
            const int index = nearest.value(QStringLiteral("index")).toInt();
            // The reported value is the series' own one, not the sum it is drawn at.
            QCOMPARE(nearest.value(QStringLiteral("value")).toDouble(), values[size_t(series)][size_t(index)]);
        }
    }
}

void tst_LineChart::xSourcePoints_data()
{
    QTest::addColumn<QVariantList>("xs");
    QTest::addColumn<QList<double>>("first");
    QTest::addColumn<QList<double>>("second"); // stacked on the first; empty: none
    QTest::addColumn<QList<double>>("xRange"); // from, to; empty: automatic
    QTest::addColumn<bool>("logY");
    QTest::addColumn<QList<QVector2D>>("expected"); // the last line's stored points

    const QList<double> none;
    // Width 200, height 100, y fixed 0 ... 4 (log: 1 ... 10000).
    QTest::newRow("uneven") << QVariantList {0.0, 1.0, 4.0} << QList<double> {0, 2, 4} << none << none << false
                            << QList<QVector2D> {{0, 0}, {50, 0.5f}, {200, 1}};
    // The sums are 2, 3 and 4 on a range up to 4, so 0.5, 0.75 and 1.
    QTest::newRow("stacked") << QVariantList {0.0, 1.0, 4.0} << QList<double> {1, 1, 1} << QList<double> {1, 2, 3}
                             << none << false << QList<QVector2D> {{0, 0.5f}, {50, 0.75f}, {200, 1}};
    // Cut at the sides, where the line crosses them.
    QTest::newRow("fixed range") << QVariantList {0.0, 1.0, 4.0} << QList<double> {0, 2, 4} << none
                                 << QList<double> {0.5, 2.5} << false
                                 << QList<QVector2D> {{0, 0.25f}, {50, 0.5f}, {200, 0.75f}};
    // A range from 4 to 0 mirrors the line. The points keep the order of the items, so here the
    // list runs from right to left.
    QTest::newRow("reversed range") << QVariantList {0.0, 1.0, 4.0} << QList<double> {0, 2, 4} << none
                                    << QList<double> {4.0, 0.0} << false
                                    << QList<QVector2D> {{200, 0}, {150, 0.5f}, {0, 1}};
    // The third x lies before the second. The line goes back to x 100 and the points are not
    // sorted.
    QTest::newRow("turning back") << QVariantList {0.0, 4.0, 2.0} << QList<double> {0, 4, 2} << none << none << false
                                  << QList<QVector2D> {{0, 0}, {200, 1}, {100, 0.5f}};
    // An x without a place leaves its point out.
    QTest::newRow("NaN x") << QVariantList {0.0, qQNaN(), 4.0} << QList<double> {0, 3, 4} << none << none << false
                           << QList<QVector2D> {{0, 0}, {200, 1}};
    // The range from 1 to 10000 covers four powers of ten, so 100 is at 2 / 4 = 0.5. The value 0
    // has no logarithm, and its point is left out instead of being drawn at the bottom.
    QTest::newRow("log y") << QVariantList {0.0, 1.0, 2.0, 3.0} << QList<double> {1, 0, 100, 10000} << none << none
                           << true << QList<QVector2D> {{0, 0}, {400.0f / 3.0f, 0.5f}, {200, 1}};
}

void tst_LineChart::xSourcePoints()
{
    QFETCH(QVariantList, xs);
    QFETCH(QList<double>, first);
    QFETCH(QList<double>, second);
    QFETCH(QList<double>, xRange);
    QFETCH(bool, logY);
    QFETCH(QList<QVector2D>, expected);

    ArraySource x;
    x.setArray(xs);
    ArraySource a;
    a.setArray(variants(first));
    ArraySource b;
    b.setArray(variants(second));
    PolishedLineChart chart;
    chart.setSize(QSizeF(200, 100));
    chart.yRange()->setAutomatic(false);
    // A logarithmic range cannot start at 0.
    chart.yRange()->setFrom(logY ? 1.0 : 0.0);
    chart.yRange()->setTo(logY ? 10000.0 : 4.0);
    chart.yRange()->setScale(logY ? RangeGroup::Logarithmic : RangeGroup::Linear);
    if (xRange.size() == 2) {
        chart.xRange()->setAutomatic(false);
        chart.xRange()->setFrom(xRange.at(0));
        chart.xRange()->setTo(xRange.at(1));
    }
    chart.setXSource(&x);
    chart.insertValueSource(0, &a);
    if (!second.isEmpty()) {
        chart.setStacked(true);
        chart.insertValueSource(1, &b);
    }
    // The message has to be announced before the polish pass that writes it. Qt Test also fails
    // the row if it never comes, so this checks the warning too.
    if (logY)
        QTest::ignoreMessage(QtWarningMsg, "XYChart: values at or below 0 on the logarithmic y range are left out");
    chart.updatePolish();
    const QList<QVector2D> points = ChartInspector::points(chart, second.isEmpty() ? 0 : 1);
    QVERIFY2(samePoints(points, expected), qPrintable(describe(points) + QStringLiteral(" instead of ") + describe(expected)));
}

// Uneven steps, smoothed: the curve starts at its first point (not the left edge), its x never
// goes back and it stays between its neighbours' heights.
void tst_LineChart::xSourceSmoothingStaysWithinItsPoints()
{
    ArraySource x;
    x.setArray({2.0, 2.5, 6.0, 6.2, 10.0});
    ArraySource values;
    values.setArray({1.0, 3.0, 3.5, 0.5, 2.0});
    PolishedLineChart chart;
    chart.setSize(QSizeF(400, 100));
    chart.yRange()->setAutomatic(false);
    chart.yRange()->setFrom(0.0);
    chart.yRange()->setTo(4.0);
    chart.xRange()->setAutomatic(false);
    chart.xRange()->setFrom(0.0);
    chart.xRange()->setTo(10.0);
    chart.setXSource(&x);
    chart.setInterpolate(true);
    chart.insertValueSource(0, &values);
    chart.updatePolish();

    const QList<QVector2D> points = ChartInspector::points(chart, 0);
    // There are only five items, so more than 20 points show that the line was really smoothed.
    QVERIFY(points.size() > 20);
    QCOMPARE(points.first().x(), 80.0f);
    QCOMPARE(points.last().x(), 400.0f);
    // 400 px for 10 units is 40 px a unit: 2.0 is at 80 and 6.2 at 248. The heights below are the
    // values divided by 4.
    const QList<double> xs {80, 100, 240, 248, 400};
    const QList<double> ys {0.25, 0.75, 0.875, 0.125, 0.5};
    for (qsizetype i = 1; i < points.size(); ++i) {
        QVERIFY(points[i].x() >= points[i - 1].x());
        // Within the span that holds it, between the heights of its ends.
        const auto k = std::upper_bound(xs.cbegin(), xs.cend(), double(points[i].x()) - 1e-3) - xs.cbegin();
        const qsizetype span = std::clamp<qsizetype>(k - 1, 0, xs.size() - 2);
        const double low = std::min(ys[span], ys[span + 1]);
        const double high = std::max(ys[span], ys[span + 1]);
        QVERIFY2(points[i].y() >= low - 1e-4 && points[i].y() <= high + 1e-4,
                 qPrintable(QStringLiteral("(%1, %2)").arg(points[i].x()).arg(points[i].y())));
    }
}

// 100,000 increasing x bunched into a few places, zoomed in: the dense line reduces by x
// column, so every column the zoomed range shows keeps its own lowest and highest point,
// and the items far outside the range are not part of the line.
void tst_LineChart::xSourceDenseLineKeepsEveryColumn()
{
    constexpr int count = 100000;
    std::vector<double> xs(count);
    std::vector<double> ys(count);
    for (int k = 0; k < count; ++k) {
        // The first half runs from 0 to 50 and the rest starts beyond 1050. Evenly spread by
        // index, the items would land in quite different columns.
        xs[size_t(k)] = double(k) * 0.001 + (k > count / 2 ? 1000.0 : 0.0);
        // Odd items lie between 3.0 and 3.6, even ones between 0.6 and 1.0, so neighbours always
        // jump and each column has both a low and a high end.
        ys[size_t(k)] = k % 2 ? 3.0 + double(k % 7) * 0.1 : 1.0 - double(k % 5) * 0.1;
    }
    ArraySource x;
    x.setValues(xs.data(), count);
    ArraySource values;
    values.setValues(ys.data(), count);
    PolishedLineChart chart;
    chart.setSize(QSizeF(100, 100));
    chart.yRange()->setAutomatic(false);
    chart.yRange()->setFrom(0.0);
    chart.yRange()->setTo(4.0);
    chart.xRange()->setAutomatic(false);
    chart.xRange()->setFrom(10.0);
    chart.xRange()->setTo(20.0);
    chart.setXSource(&x);
    chart.insertValueSource(0, &values);
    chart.updatePolish();

    const QList<QVector2D> points = ChartInspector::points(chart, 0);
    // 10,000 items in 100 columns: a few points per column, not per item.
    QVERIFY2(points.size() <= 4 * 100 + 2, qPrintable(QString::number(points.size())));
    // Both start outside the heights that can occur, so a column without points fails the
    // comparison below.
    std::vector<float> lowest(100, 10.0f);
    std::vector<float> highest(100, -10.0f);
    for (const QVector2D &p : points) {
        QVERIFY(p.x() >= 0.0f && p.x() <= 100.0f);
        const int c = std::clamp(int(p.x()), 0, 99);
        lowest[size_t(c)] = std::min(lowest[size_t(c)], p.y());
        highest[size_t(c)] = std::max(highest[size_t(c)], p.y());
    }
    // The data's own extremes in each column: items 10,000 + 100 c ... of x 10 + 0.1 c ...
    for (int c = 0; c < 100; ++c) {
        float low = 10.0f;
        float high = -10.0f;
        // One item is 0.01 px wide, so column c holds 100 items from 10,000 + 100 c. The lowest
        // value returns every 10 items and the highest every 14, so an item rounded into the
        // neighbouring column does not change the extremes.
        for (int k = 10000 + 100 * c; k < 10000 + 100 * (c + 1); ++k) {
            low = std::min(low, float(ys[size_t(k)] / 4.0));
            high = std::max(high, float(ys[size_t(k)] / 4.0));
        }
        QVERIFY2(std::abs(lowest[size_t(c)] - low) < 1e-5f && std::abs(highest[size_t(c)] - high) < 1e-5f,
                 qPrintable(QStringLiteral("column %1: %2 ... %3, expected %4 ... %5")
                                .arg(c).arg(lowest[size_t(c)]).arg(highest[size_t(c)]).arg(low).arg(high)));
    }
}

// Picking reads the points where the x values put them: nearest by x, not by index.
void tst_LineChart::xSourcePicking()
{
    ArraySource x;
    x.setArray({0.0, 1.0, qQNaN(), 4.0});
    ArraySource values;
    values.setArray({0.0, 2.0, 3.0, 4.0});
    PolishedLineChart chart;
    chart.setSize(QSizeF(200, 100));
    chart.yRange()->setAutomatic(false);
    chart.yRange()->setFrom(0.0);
    chart.yRange()->setTo(4.0);
    chart.setXSource(&x);
    chart.insertValueSource(0, &values);
    chart.updatePolish();

    // x 1 of 4 on 200 px is 50; the value 2 of 4 is half the height. Positions count y from the
    // top, so the value 4 in the next line is at 0.
    QCOMPARE(chart.positionOf(0, 1).toPointF(), QPointF(50, 50));
    QCOMPARE(chart.positionOf(0, 3).toPointF(), QPointF(200, 0));
    // No place, no position.
    QVERIFY(!chart.positionOf(0, 2).isValid());
    // At x 60 the item at x 1 (pixel 50) is nearest, though item 2 is nearer by index.
    const QVariantList points = chart.pointsAt(60);
    QCOMPARE(points.size(), 1);
    QCOMPARE(points.first().toMap().value(QStringLiteral("index")).toInt(), 1);
    // The item at x 4 and value 4 is drawn at (200, 0), the nearest point to (190, 5).
    QCOMPARE(chart.pointAt(QPointF(190, 5)).value(QStringLiteral("index")).toInt(), 3);
}

namespace {
// Counts the values read from it in bulk.
class CountingArraySource : public ArraySource
{
public:
    void readValues(int first, int count, double *values) const override
    {
        // Adds the length of the request and then lets the base class do the reading, so the chart
        // gets the same values as from a plain source.
        read += count;
        ArraySource::readValues(first, count, values);
    }
    // Mutable because readValues() is const. Tests set it back to 0 before the pass they measure.
    mutable qint64 read = 0;
};
}

// A new x range over x values that increase (zooming, panning) reads the items it shows and a
// bisection's worth, not the whole source again; a change of the x values reads them all.
void tst_LineChart::xRangeChangeReadsOnlyTheVisibleItems()
{
    constexpr int count = 200000;
    std::vector<double> xs(count);
    for (int k = 0; k < count; ++k)
        xs[size_t(k)] = double(k);
    CountingArraySource x;
    x.setValues(xs.data(), count);
    ArraySource values;
    values.setValues(xs.data(), count);
    PolishedLineChart chart;
    chart.setSize(QSizeF(200, 100));
    chart.setXSource(&x);
    chart.insertValueSource(0, &values);
    chart.updatePolish();
    // The first pass has to look at all x values, if only to find their range and whether they
    // increase. It also shows that the counter is really reached.
    QVERIFY(x.read >= count);

    x.read = 0;
    chart.xRange()->setAutomatic(false);
    chart.xRange()->setFrom(1000.0);
    chart.xRange()->setTo(1100.0);
    chart.updatePolish();
    // About 100 items are visible and a bisection of 200,000 takes about 18 steps, so 1000 leaves
    // ample room and is still far below a full read.
    QVERIFY2(x.read < 1000, qPrintable(QString::number(x.read)));
    const QList<QVector2D> points = ChartInspector::points(chart, 0);
    QVERIFY(!points.isEmpty());
    // The items at x 1000 and 1100 lie exactly on the ends of the range, so the line reaches both
    // sides.
    QCOMPARE(points.first().x(), 0.0f);
    QCOMPARE(points.last().x(), 200.0f);

    x.read = 0;
    // The values still increase and the changed item is far outside the visible range. Even so all
    // have to be read again, because only that can show that they are still in order.
    xs[0] = -1.0;
    x.setValues(xs.data(), count);
    chart.updatePolish();
    QVERIFY(x.read >= count);
}

// Supplies main(), which runs the slots of the class. The include below brings in the meta object
// code, needed here because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(tst_LineChart)
#include "tst_linechart.moc"
