/*
 * Checks that an axis source divides a chart's computed range into evenly spaced values, integers
 * on x and floats on y, and that it announces changes without repeats. A range reaches the chart
 * in two ways: setComputedRange() sets it directly, while an inserted ArraySource has it computed
 * through onDataChanged(). Tests that count signals create their spies after the set-up, so the
 * counts cover the later steps only.
 */
#include "arraysource.h"
#include "chartaxissource.h"

#include "itemsof.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Plotvane;

namespace {
// The smallest concrete XY chart: its computed range follows its data as in the real charts,
// or is set directly.
class RangeChart : public XYChart
{
public:
    using XYChart::setComputedRange;

protected:
    // The tests that insert an ArraySource rely on this call to turn the data into a range.
    void onDataChanged() override { updateComputedRange(); }
};

// Derives both distances from the ends, so they cannot disagree: rangeOf(2, 12, 0, 1) has
// distanceX 10 and distanceY 1. The subtraction happens in the types of the ends, so these must
// lie close enough together for it not to overflow.
ComputedRange rangeOf(qint32 startX, qint32 endX, float startY, float endY)
{
    ComputedRange range;
    range.startX = startX;
    range.endX = endX;
    range.distanceX = endX - startX;
    range.startY = startY;
    range.endY = endY;
    range.distanceY = endY - startY;
    return range;
}
}

class tst_ChartAxisSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void spacedValues_data();
    void spacedValues();
    void widestRangesStayFinite_data();
    void widestRangesStayFinite();
    void noValidIndexWithoutItems_data();
    void noValidIndexWithoutItems();
    void unchangedValuesDoNothing();
    void followsOnlyCurrentChart();
    void onceForEachRangeChange();
    void destroyedChartReadsAsNone();
    void fromQml();
};

void tst_ChartAxisSource::defaults()
{
    ChartAxisSource source;
    QCOMPARE(source.axis(), ChartAxisSource::XAxis);
    // The two items are counted even without a chart, so a positive itemCount() does not promise
    // that item() is valid.
    QCOMPARE(source.itemCount(), 2);
    QCOMPARE(source.chart(), nullptr);
    QVERIFY(!source.item(0).isValid());
    QVERIFY(!source.minimum().isValid());
    QVERIFY(!source.maximum().isValid());
}

void tst_ChartAxisSource::spacedValues_data()
{
    QTest::addColumn<ChartAxisSource::Axis>("axis");
    QTest::addColumn<ComputedRange>("range");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVariantList>("expected");
    QTest::addColumn<QVariant>("minimum");
    QTest::addColumn<QVariant>("maximum");

    // The step is the distance divided by one less than the count: 100 / 4 = 25.
    QTest::newRow("y, five values") << ChartAxisSource::YAxis << rangeOf(0, 10, 0.0f, 100.0f) << 5
                                    << QVariantList{0.0f, 25.0f, 50.0f, 75.0f, 100.0f} << QVariant(0.0f)
                                    << QVariant(100.0f);
    // Truncated integer steps: the last value falls short of the end.
    QTest::newRow("x, truncated steps") << ChartAxisSource::XAxis << rangeOf(0, 10, 0.0f, 100.0f) << 4
                                        << QVariantList{0, 3, 6, 9} << QVariant(0) << QVariant(10);
    // The step is 10 / 2 = 5 and counts from the range start 2, not from 0; nothing is cut off, so
    // the last value meets the end.
    QTest::newRow("x, offset start") << ChartAxisSource::XAxis << rangeOf(2, 12, 0.0f, 1.0f) << 3
                                     << QVariantList{2, 7, 12} << QVariant(2) << QVariant(12);
    QTest::newRow("y, negative start") << ChartAxisSource::YAxis << rangeOf(0, 1, -50.0f, 50.0f) << 3
                                       << QVariantList{-50.0f, 0.0f, 50.0f} << QVariant(-50.0f)
                                       << QVariant(50.0f);
    // One value has no step: it is the range start, never a NaN.
    QTest::newRow("y, one value") << ChartAxisSource::YAxis << rangeOf(0, 1, 20.0f, 80.0f) << 1
                                  << QVariantList{20.0f} << QVariant(20.0f) << QVariant(80.0f);
    // The maximum is the end of the range, 9, although the only item is 4: the bounds come from
    // the range and not from the items.
    QTest::newRow("x, one value") << ChartAxisSource::XAxis << rangeOf(4, 9, 0.0f, 1.0f) << 1
                                  << QVariantList{4} << QVariant(4) << QVariant(9);
}

void tst_ChartAxisSource::spacedValues()
{
    QFETCH(ChartAxisSource::Axis, axis);
    QFETCH(ComputedRange, range);
    QFETCH(int, count);
    QFETCH(QVariantList, expected);
    QFETCH(QVariant, minimum);
    QFETCH(QVariant, maximum);

    RangeChart chart;
    chart.setComputedRange(range);
    ChartAxisSource source;
    // The chart comes first and the axis and count after it, so the items have to follow the later
    // setters as well.
    source.setChart(&chart);
    source.setAxis(axis);
    source.setItemCount(count);

    const QVariantList items = itemsOf(source);
    QCOMPARE(items, expected);
    for (const QVariant &item : items) {
        // QVariant treats an int 5 and a float 5 as equal, so the list comparison alone would miss
        // a change of type. This pins x to integers and y to floats.
        QCOMPARE(item.metaType(), expected.first().metaType());
        QVERIFY(std::isfinite(item.toDouble()));
    }
    // The indices next to the valid ones on either side, count and -1, must give an invalid value
    // rather than a number extrapolated from the step.
    QVERIFY(!source.item(count).isValid());
    QVERIFY(!source.item(-1).isValid());
    QCOMPARE(source.minimum(), minimum);
    QCOMPARE(source.maximum(), maximum);
}

void tst_ChartAxisSource::widestRangesStayFinite_data()
{
    QTest::addColumn<QVariantList>("values");

    const double most = std::numeric_limits<float>::max();
    // Spans that float cannot hold as a distance: the chart's range and the steps between
    // the axis values must stay finite all the same.
    QTest::newRow("-3e38 to 3e38") << QVariantList{-3e38, 3e38};
    // This distance is twice the largest float, so computing it in float would give infinity.
    QTest::newRow("-max to max") << QVariantList{-most, most};
    // Here the ends themselves lie outside float, not just their distance, so they must be brought
    // into its range before any item can be finite.
    QTest::newRow("beyond float") << QVariantList{-1e300, 1e300};
}

void tst_ChartAxisSource::widestRangesStayFinite()
{
    QFETCH(QVariantList, values);

    // Declared before the chart so that it is destroyed after it.
    ArraySource data;
    data.setArray(values);
    RangeChart chart;
    chart.insertValueSource(0, &data);
    ChartAxisSource source;
    source.setChart(&chart);
    source.setAxis(ChartAxisSource::YAxis);
    source.setItemCount(5);

    const QVariantList items = itemsOf(source);
    QCOMPARE(items.size(), 5);
    for (qsizetype i = 0; i < items.size(); ++i) {
        QVERIFY2(std::isfinite(items.at(i).toFloat()), qPrintable(items.at(i).toString()));
        // Finite values alone would also pass if all five were the same; strictly rising ones show
        // that the step is still a usable number.
        if (i > 0)
            QVERIFY(items.at(i).toFloat() > items.at(i - 1).toFloat());
    }
}

void tst_ChartAxisSource::noValidIndexWithoutItems_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -3;
}

void tst_ChartAxisSource::noValidIndexWithoutItems()
{
    QFETCH(int, count);
    RangeChart chart;
    chart.setComputedRange(rangeOf(0, 10, 0.0f, 100.0f));
    ChartAxisSource source;
    source.setChart(&chart);
    source.setAxis(ChartAxisSource::YAxis);
    source.setItemCount(count);
    // A count below 1 is kept as given and not raised to 0: -3 reads back as -3. The bounds stay
    // valid because they do not depend on there being items.
    QCOMPARE(source.itemCount(), count);
    QVERIFY(!source.item(0).isValid());
    QCOMPARE(source.minimum(), QVariant(0.0f));
    QCOMPARE(source.maximum(), QVariant(100.0f));
}

void tst_ChartAxisSource::unchangedValuesDoNothing()
{
    RangeChart chart;
    ChartAxisSource source;
    source.setChart(&chart);
    QSignalSpy changed(&source, &ChartDataSource::dataChanged);
    QSignalSpy chartChanged(&source, &ChartAxisSource::chartChanged);
    // All three setters get what the source already holds: the same chart, and the default axis
    // and count.
    source.setChart(&chart);
    source.setAxis(ChartAxisSource::XAxis);
    source.setItemCount(2);
    // Counts cannot be negative, so a sum of 0 means that neither signal was emitted.
    QCOMPARE(changed.count() + chartChanged.count(), 0);

    // Each accepted change is announced as dataChanged too.
    QSignalSpy axisChanged(&source, &ChartAxisSource::axisChanged);
    QSignalSpy countChanged(&source, &ChartAxisSource::itemCountChanged);
    source.setAxis(ChartAxisSource::YAxis);
    source.setItemCount(5);
    QCOMPARE(axisChanged.count(), 1);
    QCOMPARE(countChanged.count(), 1);
    // One for the axis and one for the count; the two changes are not merged.
    QCOMPARE(changed.count(), 2);
}

void tst_ChartAxisSource::followsOnlyCurrentChart()
{
    RangeChart first;
    RangeChart second;
    ChartAxisSource source;
    source.setChart(&first);
    source.setChart(&second);

    QSignalSpy changed(&source, &ChartDataSource::dataChanged);
    // A connection left over from the first chart would show up here as a count of 1.
    first.setComputedRange(rangeOf(0, 5, 0.0f, 5.0f));
    QCOMPARE(changed.count(), 0);
    second.setComputedRange(rangeOf(0, 5, 0.0f, 5.0f));
    QCOMPARE(changed.count(), 1);

    QSignalSpy chartChanged(&source, &ChartAxisSource::chartChanged);
    source.setChart(nullptr);
    QCOMPARE(chartChanged.count(), 1);
    // The first came from the second chart's new range, this one from losing the chart, which
    // turns the items invalid.
    QCOMPARE(changed.count(), 2);
    QVERIFY(!source.item(0).isValid());
    // The chart is still alive but no longer set, so its changes must not arrive any more.
    second.setComputedRange(rangeOf(0, 7, 0.0f, 7.0f));
    QCOMPARE(changed.count(), 2);
}

// Through a real range computation: the values track the chart's data and fixed ranges.
void tst_ChartAxisSource::onceForEachRangeChange()
{
    RangeChart chart;
    ArraySource values;
    values.setArray({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    chart.insertValueSource(0, &values);
    // With automatic off, y spans 0 to 100 instead of the data's 1 to 10, as the five items below
    // show. It also keeps edits of the data from moving the y ends.
    chart.yRange()->setAutomatic(false);

    ChartAxisSource source;
    source.setChart(&chart);
    source.setAxis(ChartAxisSource::YAxis);
    source.setItemCount(5);
    QCOMPARE(itemsOf(source), QVariantList({0.0f, 25.0f, 50.0f, 75.0f, 100.0f}));

    QSignalSpy rangeChanged(&chart, &XYChart::computedRangeChanged);
    QSignalSpy changed(&source, &ChartDataSource::dataChanged);
    chart.yRange()->setTo(200.0);
    // Moving one end is a single range change, and the source passes it on exactly once.
    QCOMPARE(rangeChanged.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(source.maximum(), QVariant(200.0f));

    // Data that leaves the range as it was changes nothing here.
    values.setArray({1, 2, 3, 4, 5, 6, 7, 8, 9, 11});
    // There are still ten values and y is fixed, so neither axis moves although the last value
    // went from 10 to 11.
    QCOMPARE(rangeChanged.count(), 1);
    QCOMPARE(changed.count(), 1);

    source.setAxis(ChartAxisSource::XAxis);
    source.setItemCount(3);
    // Three items on x have the step 10 / 2 = 5. If x ended at the last index, 9, the step would
    // be cut to 4 and the items would be 0, 4 and 8.
    QCOMPARE(itemsOf(source), QVariantList({0, 5, 10}));
}

void tst_ChartAxisSource::destroyedChartReadsAsNone()
{
    // Held by pointer so that the chart can be destroyed while the source lives on.
    auto chart = std::make_unique<RangeChart>();
    chart->setComputedRange(rangeOf(0, 10, 0.0f, 100.0f));
    ChartAxisSource source;
    source.setChart(chart.get());
    // With the default two items the step is the whole distance, so item 1 is the end of the
    // range.
    QCOMPARE(source.item(1), QVariant(10));

    // The source is not told through setChart(nullptr); it has to notice the destruction itself,
    // and at once, as no event loop runs before the checks.
    chart.reset();
    QCOMPARE(source.chart(), nullptr);
    QVERIFY(!source.item(0).isValid());
    QVERIFY(!source.minimum().isValid());
    QVERIFY(!source.maximum().isValid());
    // The count is the source's own setting and outlasts the chart.
    QCOMPARE(source.itemCount(), 2);
}

void tst_ChartAxisSource::fromQml()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import org.orvik.plotvane
        ChartAxisSource {
            axis: ChartAxisSource.YAxis
            itemCount: 3
        })", QUrl());
    // The caller owns what create() returns. It is null when the QML does not load, and
    // errorString() then says why.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *source = qobject_cast<ChartAxisSource *>(object.get());
    QVERIFY(source);
    QCOMPARE(source->axis(), ChartAxisSource::YAxis);

    // Declared after the source and so destroyed before it, while still set as its chart: the case
    // that destroyedChartReadsAsNone() covers.
    RangeChart chart;
    chart.setComputedRange(rangeOf(0, 4, 0.0f, 8.0f));
    // The variant has to carry the property's pointer type, so the template argument names the
    // base class; deduced from &chart it would be a RangeChart pointer.
    QVERIFY(object->setProperty("chart", QVariant::fromValue<XYChart *>(&chart)));
    QCOMPARE(itemsOf(*source), QVariantList({0.0f, 4.0f, 8.0f}));
}

QTEST_MAIN(tst_ChartAxisSource)
#include "tst_chartaxissource.moc"
