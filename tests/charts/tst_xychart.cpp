/*
 * Drives an XY chart through array sources and its two range groups, and checks the numbers that
 * come out: the item and value bounds in computedRange(), and the double-precision xValueRange()
 * and valueRange(). The data functions supply value lists, group settings and expected bounds; the
 * matching test function builds a fresh chart from each row and compares. Results are compared
 * field by field, because the record's own equality is tolerant. Other tests use signal spies and
 * a recorder to pin down when a change is announced and in what order. Chart and sources share the
 * stack, so declaration order decides which is destroyed first, and both orders occur.
 */
#include "arraysource.h"
#include "valueaxissource.h"
#include "countingchart.h"
#include "signalrecorder.h"
#include "xychart.h"

#include <QtTest/QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace Plotvane;

using TestXYChart = CountingChart<XYChart>;

// Lets the record travel in a QVariant, which the addColumn() and QFETCH() calls below rely on.
// The macro specialises a template of the global namespace, so it has to stand outside any other
// namespace.
Q_DECLARE_METATYPE(ComputedRange)

// The XY chart base: equality of computed ranges, how values, stacking and both range
// groups make the computed range, and when it is announced.
class tst_XYChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    // Qt Test pairs a slot named with the suffix _data with the slot of the same name without it,
    // and runs the latter once per row. Renaming one of a pair means renaming both.
    void computedRangeEquality_data();
    void computedRangeEquality();
    void computedRange_data();
    void computedRange();
    void withoutSourcesTheRangeStays();
    void sameRangeIsNotAnnounced();
    void rangeGroupChanges();
    void directionAndStacked_data();
    void directionAndStacked();
    void xSourceRange_data();
    void xSourceRange();
    void xSourceFollowsItsSource();
    void xSourceThatLeadsBackIsRefused();
    void logarithmicValueRange_data();
    void logarithmicValueRange();
};

namespace {
// The distances are passed in and not derived from the ends, because some rows expect a distance
// that differs from end minus start, such as 0 .. 3 with a distance of 2.
ComputedRange makeRange(qint32 startX, qint32 endX, qint32 distanceX, float startY, float endY, float distanceY)
{
    ComputedRange range;
    range.startX = startX;
    range.endX = endX;
    range.distanceX = distanceX;
    range.startY = startY;
    range.endY = endY;
    range.distanceY = distanceY;
    return range;
}

// Prints the fields in the order that makeRange() takes them, with the distances in parentheses,
// so a failure message can be turned into an expected row directly.
QString describe(const ComputedRange &range)
{
    return QStringLiteral("x %1 .. %2 (%3), y %4 .. %5 (%6)")
        .arg(range.startX)
        .arg(range.endX)
        .arg(range.distanceX)
        .arg(double(range.startY))
        .arg(double(range.endY))
        .arg(double(range.distanceY));
}

// Every field exactly, the distances too: equality alone would hide a wrong distance.
bool sameFields(const ComputedRange &a, const ComputedRange &b)
{
    // The floats are compared with == on purpose. A NaN in any field makes the result false, even
    // for a record compared with itself.
    return a.startX == b.startX && a.endX == b.endX && a.distanceX == b.distanceX && a.startY == b.startY
        && a.endY == b.endY && a.distanceY == b.distanceY;
}

// Fixed bounds for a range group; an empty list keeps it automatic.
struct Bounds
{
    // Exactly two entries count as fixed bounds; with any other number applyTo() leaves from, to
    // and the automatic flag alone.
    QList<double> fixed; // from, to
    // This is the smallest positive normal double, not the most negative one, so as a minimum it
    // raises no ordinary end. Rows that want just an increment repeat it to reach the third
    // member.
    double minimum = std::numeric_limits<double>::min();
    double increment = 0.0;

    void applyTo(RangeGroup *range) const
    {
        if (fixed.size() == 2) {
            range->setFrom(fixed.at(0));
            range->setTo(fixed.at(1));
            range->setAutomatic(false);
        }
        // Minimum and increment are set for fixed bounds as well, because a minimum can still push
        // a fixed end outwards: the row with 0 .. 1 and a minimum of 3 expects 0 .. 3.
        range->setMinimum(minimum);
        range->setIncrement(increment);
    }
};
}

// Stands after the unnamed namespace has been closed, since the macro needs global scope; Bounds
// can still be named from here without a qualifier.
Q_DECLARE_METATYPE(Bounds)

void tst_XYChart::defaults()
{
    TestXYChart chart;
    QVERIFY(chart.xRange());
    QVERIFY(chart.yRange());
    QVERIFY(chart.xRange() != chart.yRange());
    // Being children of the chart, the groups are destroyed with it, so a pointer to one must not
    // be kept longer than the chart.
    QCOMPARE(chart.xRange()->parent(), &chart);
    QCOMPARE(chart.yRange()->parent(), &chart);
    QCOMPARE(chart.direction(), XYChart::Direction::ZeroAtStart);
    // Pins the number behind the enumerator, so reordering the enumeration fails here.
    QCOMPARE(int(XYChart::Direction::ZeroAtEnd), 1);
    QVERIFY(!chart.stacked());
    // A new chart holds the all-zero record until a source is there to compute from;
    // withoutSourcesTheRangeStays() builds on this.
    QVERIFY(sameFields(chart.computedRange(), ComputedRange()));
    QVERIFY(sameFields(ComputedRange(), makeRange(0, 0, 0, 0, 0, 0)));

    // The groups are constant properties, read from QML as xRange.from and so on.
    const QMetaObject *meta = chart.metaObject();
    for (const char *name : {"xRange", "yRange"}) {
        const QMetaProperty property = meta->property(meta->indexOfProperty(name));
        QVERIFY(property.isConstant());
        QVERIFY(!property.isWritable());
    }
    // The property must hand out the very same object as the getter, or settings made through the
    // property would go to another group.
    QCOMPARE(chart.property("xRange").value<RangeGroup *>(), chart.xRange());
}

void tst_XYChart::computedRangeEquality_data()
{
    QTest::addColumn<ComputedRange>("a");
    QTest::addColumn<ComputedRange>("b");
    QTest::addColumn<bool>("equal");

    // Most rows differ from this record in one respect, so a failing row names the field whose
    // comparison is wrong.
    const ComputedRange base = makeRange(0, 5, 5, 0.0f, 10.0f, 10.0f);
    QTest::newRow("same") << base << base << true;
    QTest::newRow("startX") << base << makeRange(1, 5, 5, 0.0f, 10.0f, 10.0f) << false;
    QTest::newRow("endX") << base << makeRange(0, 6, 5, 0.0f, 10.0f, 10.0f) << false;
    QTest::newRow("distances are not compared") << base << makeRange(0, 5, 7, 0.0f, 10.0f, 3.0f) << true;
    // The difference of 0.00005 is 5 millionths of 10 and still counts as equal. In the next row
    // 0.001 is a ten-thousandth of 10 and does not.
    QTest::newRow("endY within the tolerance") << base << makeRange(0, 5, 5, 0.0f, 10.00005f, 10.0f) << true;
    QTest::newRow("endY outside the tolerance") << base << makeRange(0, 5, 5, 0.0f, 10.001f, 10.0f) << false;
    QTest::newRow("startY") << makeRange(0, 5, 5, 2.0f, 10.0f, 8.0f) << makeRange(0, 5, 5, 2.001f, 10.0f, 8.0f)
                            << false;
    // Relative comparison: nothing but zero itself is close to zero.
    QTest::newRow("startY 0 against a tiny value") << base << makeRange(0, 5, 5, 1e-30f, 10.0f, 10.0f) << false;
    // The tolerance must use the magnitude of the values: -5.00001 is 2 millionths away from -5,
    // and a test against a signed product could reject it.
    QTest::newRow("negative values") << makeRange(0, 5, 5, -5.0f, 0.0f, 5.0f)
                                     << makeRange(0, 5, 5, -5.00001f, 0.0f, 5.0f) << true;
}

void tst_XYChart::computedRangeEquality()
{
    QFETCH(ComputedRange, a);
    QFETCH(ComputedRange, b);
    QFETCH(bool, equal);
    // Both directions are checked since a relative tolerance can depend on which operand it is
    // scaled by; != must be the exact opposite of ==.
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
    QCOMPARE(a != b, !equal);
}

void tst_XYChart::computedRange_data()
{
    QTest::addColumn<QList<QVariantList>>("values");
    // Applies to the first source of a row alone; the others keep their default and give nothing
    // past their end.
    QTest::addColumn<bool>("wrapFirst");
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<Bounds>("x");
    QTest::addColumn<Bounds>("y");
    QTest::addColumn<ComputedRange>("expected");

    const Bounds automatic;
    const QVariantList oneToFive = {1, 2, 3, 4, 5};
    const QList<QVariantList> two = {{1, 2, 3}, {4, 5, 6}};

    // Automatic ranges of positive data begin at 0, not at the smallest value, so five items from
    // 1 to 5 give y 0 .. 5. The x bounds count items, with the end one past the last index.
    QTest::newRow("1 to 5") << QList<QVariantList>{oneToFive} << false << false << automatic << automatic
                            << makeRange(0, 5, 5, 0, 5, 5);
    QTest::newRow("two sources") << two << false << false << automatic << automatic << makeRange(0, 3, 3, 0, 6, 6);
    // The sums per item are 1+4, 2+5 and 3+6, so the end is 9, where the same data unstacked ends
    // at 6.
    QTest::newRow("two sources, stacked") << two << false << true << automatic << automatic
                                          << makeRange(0, 3, 3, 0, 9, 9);
    QTest::newRow("sources of different lengths") << QList<QVariantList>{{1, 2}, {1, 2, 3, 4}} << false << false
                                                  << automatic << automatic << makeRange(0, 4, 4, 0, 4, 4);
    // Past its end a source adds what item() gives there: nothing, or its first values again.
    QTest::newRow("stacked, shorter source") << QList<QVariantList>{{1, 2}, {0, 0, 8}} << false << true
                                             << automatic << automatic << makeRange(0, 3, 3, 0, 8, 8);
    QTest::newRow("stacked, shorter source wraps") << QList<QVariantList>{{1, 2}, {0, 0, 8}} << true << true
                                                   << automatic << automatic << makeRange(0, 3, 3, 0, 9, 9);
    // The stacked sums run over the x range as adjusted by its own bounds.
    QTest::newRow("stacked over a fixed x range") << QList<QVariantList>{{9, 2, 3}, {0, 1, 1}} << false << true
                                                  << Bounds{{1.0, 3.0}} << automatic
                                                  << makeRange(1, 3, 2, 0, 4, 4);
    // The minimum stretches the fixed 0 .. 1 to 0 .. 3, which brings item 2 with its sum of 9 into
    // the range. Summing over the unadjusted bounds would stop at 1.
    QTest::newRow("stacked over an x range raised by its minimum")
        << QList<QVariantList>{{1, 1, 9}, {0, 0, 0}} << false << true << Bounds{{0.0, 1.0}, 3.0} << automatic
        << makeRange(0, 3, 3, 0, 9, 9);
    // The end is the largest sum, 2+4 = 6, but the start is the lowest single value, -3, although
    // the lowest sum is -3+1 = -2.
    QTest::newRow("stacked with negative values")
        << QList<QVariantList>{{-3, 2}, {1, 4}} << false << true << automatic << automatic
        << makeRange(0, 2, 2, -3, 6, 9);
    // The counterpart of starting at 0 for positive data: an automatic y range below zero ends at
    // 0, giving -5 .. 0.
    QTest::newRow("all negative") << QList<QVariantList>{{-5, -4, -3, -2, -1}} << false << false << automatic
                                  << automatic << makeRange(0, 5, 5, -5, 0, 5);
    // The end moves up to the next multiple of the increment: 42 with steps of 10 becomes 50.
    QTest::newRow("y increment") << QList<QVariantList>{{42, 7}} << false << false << automatic
                                 << Bounds{{}, std::numeric_limits<double>::min(), 10.0}
                                 << makeRange(0, 2, 2, 0, 50, 50);
    // A minimum above the data replaces the end, 42 becoming 100; it is no lower bound for the
    // start, which stays 0.
    QTest::newRow("y minimum") << QList<QVariantList>{{42, 7}} << false << false << automatic << Bounds{{}, 100.0}
                               << makeRange(0, 2, 2, 0, 100, 100);
    // Five items with steps of 4 end at 8, so the range may reach past the last item while y is
    // still taken from the data.
    QTest::newRow("x increment") << QList<QVariantList>{oneToFive} << false << false
                                 << Bounds{{}, std::numeric_limits<double>::min(), 4.0} << automatic
                                 << makeRange(0, 8, 8, 0, 5, 5);
    QTest::newRow("x minimum") << QList<QVariantList>{oneToFive} << false << false << Bounds{{}, 12.0}
                               << automatic << makeRange(0, 12, 12, 0, 5, 5);
    // Truncated toward zero one by one, so the distance is not endX - startX.
    QTest::newRow("fractional fixed x") << QList<QVariantList>{oneToFive} << false << false << Bounds{{0.5, 3.2}}
                                        << automatic << makeRange(0, 3, 2, 0, 5, 5);
    // Tells truncation from rounding down: -1.5 becomes -1 and not -2, and the distance of 3.5
    // becomes 3.
    QTest::newRow("negative fractional fixed x")
        << QList<QVariantList>{oneToFive} << false << false << Bounds{{-1.5, 2.0}} << automatic
        << makeRange(-1, 2, 3, 0, 5, 5);
    // Fixed y bounds replace the data's extremes altogether, so neither the 5 nor the zero
    // baseline shows up.
    QTest::newRow("fixed y") << QList<QVariantList>{oneToFive} << false << false << automatic
                             << Bounds{{-10.0, 10.0}} << makeRange(0, 5, 5, -10, 10, 20);
    // Summing over two billion items would take minutes: the sums stop after
    // XYChart::MaximumItems past the data.
    QTest::newRow("stacked over a huge fixed x range")
        << QList<QVariantList>{{1, 2}, {3, 4}} << false << true << Bounds{{0.0, 1e12}} << automatic
        << makeRange(0, std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::max(), 0, 6, 6);
    // Bounds past the 32-bit range saturate rather than overflow.
    QTest::newRow("huge fixed x") << QList<QVariantList>{oneToFive} << false << false << Bounds{{-1e12, 1e12}}
                                  << automatic
                                  << makeRange(std::numeric_limits<qint32>::lowest(),
                                               std::numeric_limits<qint32>::max(),
                                               std::numeric_limits<qint32>::max(), 0, 5, 5);
    // Values that are no finite numbers count as 0, also where they leave a source's own
    // extremes unordered (NaN first) or infinite.
    QTest::newRow("NaN and infinity") << QList<QVariantList>{{qQNaN(), 2}, {qInf(), -qInf()}} << false << false
                                      << automatic << automatic << makeRange(0, 2, 2, 0, 2, 2);
    // With the infinities counted as 0, the finite -3 and 4 set the bounds, for a distance of 7.
    QTest::newRow("infinity and a negative value")
        << QList<QVariantList>{{1, -qInf(), -3}, {qInf(), 4}} << false << false << automatic << automatic
        << makeRange(0, 3, 3, -3, 4, 7);
    // Past single precision the record's bounds saturate instead of becoming infinite.
    QTest::newRow("sums beyond double") << QList<QVariantList>{{1e308}, {1e308}} << false << true << automatic
                                        << automatic
                                        << makeRange(0, 1, 1, 0, std::numeric_limits<float>::max(),
                                                     std::numeric_limits<float>::max());
    // The replacement by 0 happens per value before adding: 0+0 = 0 and 2+3 = 5. Adding first
    // would let the NaN spoil the whole sum.
    QTest::newRow("NaN and infinity, stacked")
        << QList<QVariantList>{{qQNaN(), 2}, {qInf(), 3}} << false << true << automatic << automatic
        << makeRange(0, 2, 2, 0, 5, 5);
    // Text that is no number counts as 0 but still counts as an item, so x covers two items while
    // y collapses to a distance of 0.
    QTest::newRow("words") << QList<QVariantList>{{QStringLiteral("x"), QStringLiteral("y")}} << false << true
                           << automatic << automatic << makeRange(0, 2, 2, 0, 0, 0);
}

void tst_XYChart::computedRange()
{
    QFETCH(QList<QVariantList>, values);
    QFETCH(bool, wrapFirst);
    QFETCH(bool, stacked);
    QFETCH(Bounds, x);
    QFETCH(Bounds, y);
    QFETCH(ComputedRange, expected);

    TestXYChart chart;
    x.applyTo(chart.xRange());
    y.applyTo(chart.yRange());
    chart.setStacked(stacked);

    // Held by pointer so that the addresses given to the chart stay valid when the vector grows.
    // Declared after the chart, the sources are destroyed while it still exists.
    std::vector<std::unique_ptr<ArraySource>> sources;
    for (const QVariantList &list : values) {
        sources.push_back(std::make_unique<ArraySource>());
        sources.back()->setArray(list);
        chart.insertValueSource(int(sources.size()) - 1, sources.back().get());
    }
    // Set after the sources were inserted, so the wrapping row gets its 9 just if the chart takes
    // up a later change of a source. front() needs every row to have at least one list.
    sources.front()->setWrap(wrapFirst);

    const ComputedRange range = chart.computedRange();
    QVERIFY2(sameFields(range, expected), qPrintable(describe(range) + QStringLiteral(" instead of ") + describe(expected)));
    QVERIFY(std::isfinite(range.startY) && std::isfinite(range.endY) && std::isfinite(range.distanceY));
}

void tst_XYChart::withoutSourcesTheRangeStays()
{
    TestXYChart chart;
    QSignalSpy changed(&chart, &XYChart::computedRangeChanged);
    chart.updateComputedRange();
    // With no source nothing is recomputed, but the group keeps the setting: once the source
    // arrives below, its end of 3 becomes 10.
    chart.yRange()->setIncrement(10.0);
    QVERIFY(sameFields(chart.computedRange(), ComputedRange()));
    QCOMPARE(changed.size(), 0);

    ArraySource source;
    source.setArray({1, 2, 3});
    chart.insertValueSource(0, &source);
    // Inserting the source gives one announcement, not one for x and another for y.
    QCOMPARE(changed.size(), 1);
    const ComputedRange withSource = chart.computedRange();
    QVERIFY2(sameFields(withSource, makeRange(0, 3, 3, 0, 10, 10)), qPrintable(describe(withSource)));

    // The last computed range outlives its sources.
    chart.removeValueSource(0);
    // Recomputing here would move the x end from 3 to 50, so an unchanged record shows that the
    // chart left it alone.
    chart.xRange()->setMinimum(50.0);
    QVERIFY(sameFields(chart.computedRange(), withSource));
    QCOMPARE(changed.size(), 1);
}

void tst_XYChart::sameRangeIsNotAnnounced()
{
    TestXYChart chart;
    ArraySource source;
    source.setArray({1, 4, 2});
    chart.insertValueSource(0, &source);
    QSignalSpy changed(&chart, &XYChart::computedRangeChanged);

    // Other values, same extremes and count.
    source.setArray({4, 1, 3});
    // The chart reacts to the source directly, with no event loop in between, so the count can be
    // read right after the change.
    QCOMPARE(changed.size(), 0);
    chart.updateComputedRange();
    QCOMPARE(changed.size(), 0);
    // A y end within the float tolerance is the same range.
    source.setArray({4.00001, 1, 3});
    // 4.00001 differs from 4 by 2.5 millionths, which the record's == treats as equal.
    QCOMPARE(changed.size(), 0);

    source.setArray({5, 1, 3});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(chart.computedRange().endY, 5.0f);
    // The added 0 leaves the y extremes as they are, so this second signal comes from the x end
    // alone, which goes from 3 to 4.
    source.setArray({5, 1, 3, 0});
    QCOMPARE(changed.size(), 2);
    QCOMPARE(chart.computedRange().endX, 4);
}

void tst_XYChart::rangeGroupChanges()
{
    TestXYChart chart;
    ArraySource source;
    source.setArray({1, 2, 3, 4, 42});
    chart.insertValueSource(0, &source);
    QSignalSpy changed(&chart, &XYChart::computedRangeChanged);
    // Inserting the source has already made calls, so the test compares against this count and not
    // against zero.
    const int calls = chart.dataChangedCalls();

    // Each group recomputes the computed range at once, without running onDataChanged().
    chart.yRange()->setIncrement(10.0);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(chart.computedRange().endY, 50.0f);
    chart.xRange()->setMinimum(8.0);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(chart.computedRange().endX, 8);
    // Switching to fixed bounds brings in the group's to, which nothing here has set: the 100
    // checked below is its initial value.
    chart.xRange()->setAutomatic(false);
    QCOMPARE(changed.size(), 3);
    QCOMPARE(chart.computedRange().endX, 100);
    chart.xRange()->setFrom(2.0);
    QCOMPARE(changed.size(), 4);
    QCOMPARE(chart.computedRange().startX, 2);
    QCOMPARE(chart.dataChangedCalls(), calls);

    // An accepted change that leaves the result as it was is not announced.
    chart.xRange()->setMinimum(50.0);
    // The fixed end of 100 already lies above the new minimum of 50.
    QCOMPARE(changed.size(), 4);
    // 45 lies above the data's 42 but below the 50 that the increment produces, so the end does
    // not move.
    chart.yRange()->setMinimum(45.0);
    QCOMPARE(changed.size(), 4);
}

void tst_XYChart::directionAndStacked_data()
{
    // The property goes by name, so one test body can drive both setters through the meta-object
    // system.
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("direction") << QByteArray("direction") << QVariant::fromValue(XYChart::Direction::ZeroAtEnd);
    QTest::newRow("stacked") << QByteArray("stacked") << QVariant(true);
}

void tst_XYChart::directionAndStacked()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);

    SignalRecorder recorder; // outlives the chart, which notes into it until its sources are gone
    ArraySource first;
    ArraySource second;
    TestXYChart chart;
    first.setArray({1, 2});
    second.setArray({3, 4});
    chart.insertValueSource(0, &first);
    chart.insertValueSource(1, &second);

    // The handler notes into the same recorder as the watched signals, which puts the virtual call
    // and the signals into one sequence.
    chart.setOnDataChanged([&recorder] { recorder.note("onDataChanged"); });
    QVERIFY(recorder.watch(&chart, "dataChanged"));
    QVERIFY(recorder.watch(&chart, "computedRangeChanged"));
    QVERIFY(recorder.watchProperty(&chart, property));

    // The recomputation runs directly, not through the chart's dataChanged.
    QVERIFY(chart.setProperty(property, value));
    QCOMPARE(chart.property(property), value);
    // For stacked the new range is in place before onDataChanged() runs, and the property's own
    // signal comes last. The direction leaves the range alone, so it has no range entry.
    // dataChanged is watched but expected in neither list.
    const QByteArrayList expected = property == "stacked"
        ? QByteArrayList({"computedRangeChanged", "onDataChanged", "stackedChanged"})
        : QByteArrayList({"onDataChanged", "directionChanged"});
    QCOMPARE(recorder.entries(), expected);
    if (property == "stacked")
        QCOMPARE(chart.computedRange().endY, 6.0f);

    // Setting the value that is already there must produce no entry at all.
    recorder.clear();
    QVERIFY(chart.setProperty(property, value));
    QVERIFY(recorder.entries().isEmpty());
}

void tst_XYChart::xSourceRange_data()
{
    QTest::addColumn<QVariantList>("xs");
    QTest::addColumn<QList<double>>("fixed"); // from, to; empty: automatic
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<bool>("logarithmic");
    // Doubles, because floats near 1.8e12 lie 131072 apart and could not keep the timestamp row's
    // ends, 1000 apart, distinct.
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");

    const QList<double> automatic;
    // The bounds are the extremes of the values, not the first and last: 10.25 stands third.
    // Unlike an item range, the start is not pulled down to 0.
    QTest::newRow("uneven") << QVariantList {3.5, 4.0, 10.25, 7.0} << automatic << false << false << 3.5 << 10.25;
    // No end floor at 0, unlike a range of items.
    QTest::newRow("all negative") << QVariantList {-9.0, -4.0, -2.5} << automatic << false << false << -9.0 << -2.5;
    QTest::newRow("decreasing") << QVariantList {5.0, 1.0, -1.0} << automatic << false << false << -1.0 << 5.0;
    // Values without a place take none in the range, wherever they stand.
    QTest::newRow("NaN first") << QVariantList {qQNaN(), 2.0, 6.0} << automatic << false << false << 2.0 << 6.0;
    QTest::newRow("infinities") << QVariantList {2.0, qInf(), -qInf(), 6.0} << automatic << false << false << 2.0 << 6.0;
    // Text that reads as a number takes part like one, so "12.5" sets the end.
    QTest::newRow("number text") << QVariantList {QStringLiteral("12.5"), 2.0} << automatic << false << false << 2.0 << 12.5;
    // With no usable value the range falls back to 0 .. 1, which keeps the distance away from
    // zero.
    QTest::newRow("nothing finite") << QVariantList {qQNaN(), qInf()} << automatic << false << false << 0.0 << 1.0;
    QTest::newRow("empty") << QVariantList {} << automatic << false << false << 0.0 << 1.0;
    // Rounding moves both ends outwards, 3.5 down to 0 and 97 up to 100.
    QTest::newRow("rounded") << QVariantList {3.5, 97.0} << automatic << true << false << 0.0 << 100.0;
    QTest::newRow("fixed") << QVariantList {3.5, 97.0} << QList<double> {-20.0, 20.0} << false << false << -20.0 << 20.0;
    // Timestamps keep their precision: a second in 2027 in milliseconds.
    QTest::newRow("timestamps") << QVariantList {1798761600000.0, 1798761601000.0} << automatic << false << false
                                << 1798761600000.0 << 1798761601000.0;
    // Zero and negative values have no logarithm and are passed over, so the start is 0.02 and not
    // -5.
    QTest::newRow("log") << QVariantList {-5.0, 0.0, 0.02, 300.0} << automatic << false << true << 0.02 << 300.0;
    // Rounding on this scale goes to whole powers of the base: 0.02 down to 0.01 and 300 up to
    // 1000.
    QTest::newRow("log rounded") << QVariantList {0.02, 300.0} << automatic << true << true << 0.01 << 1000.0;
    // The logarithmic fallback is 1 .. 10, as a start of 0 would have no place on the scale.
    QTest::newRow("log nothing above 0") << QVariantList {-1.0, 0.0} << automatic << false << true << 1.0 << 10.0;
}

void tst_XYChart::xSourceRange()
{
    QFETCH(QVariantList, xs);
    QFETCH(QList<double>, fixed);
    QFETCH(bool, rounded);
    QFETCH(bool, logarithmic);
    QFETCH(double, start);
    QFETCH(double, end);

    TestXYChart chart;
    ArraySource values;
    values.setArray({1, 2, 3, 4, 5});
    ArraySource x;
    x.setArray(xs);
    chart.insertValueSource(0, &values);
    // Taken while the x group is still untouched. In the fixed row the bounds would move the items
    // read to -20 .. 20, so the final check shows that the x source takes them over for positions.
    const ComputedRange indexRange = chart.computedRange();
    chart.xRange()->setRounded(rounded);
    chart.xRange()->setScale(logarithmic ? RangeGroup::Logarithmic : RangeGroup::Linear);
    if (fixed.size() == 2) {
        chart.xRange()->setAutomatic(false);
        chart.xRange()->setFrom(fixed.at(0));
        chart.xRange()->setTo(fixed.at(1));
    }
    chart.setXSource(&x);
    QCOMPARE(chart.xSource(), &x);
    // The x values are taken in by an explicit update, which the test calls after setting the
    // source and before reading the range.
    chart.updateComputedRange();

    const ValueRange range = chart.xValueRange();
    QCOMPARE(range.start, start);
    QCOMPARE(range.end, end);
    QCOMPARE(range.distance, end - start);
    QCOMPARE(range.logarithmic, logarithmic);
    // The items read stay those of the value sources, whatever the x range says.
    QVERIFY2(sameFields(chart.computedRange(), indexRange), qPrintable(describe(chart.computedRange())));
}

void tst_XYChart::xSourceFollowsItsSource()
{
    TestXYChart chart;
    ArraySource values;
    values.setArray({1, 2, 3});
    chart.insertValueSource(0, &values);
    QSignalSpy sourceChanged(&chart, &XYChart::xSourceChanged);
    QSignalSpy rangeChanged(&chart, &XYChart::computedRangeChanged);

    // On the heap so that the test can destroy it while the chart is still in use.
    auto x = std::make_unique<ArraySource>();
    x->setArray({10.0, 20.0, 40.0});
    chart.setXSource(x.get());
    // Setting the same source again must neither signal a second time nor list it twice among the
    // inputs.
    chart.setXSource(x.get());
    QCOMPARE(sourceChanged.size(), 1);
    QCOMPARE(chart.inputs().count(x.get()), 1);
    chart.updateComputedRange();
    QCOMPARE(chart.xValueRange().end, 40.0);
    // Axis sources follow the x values, not the items.
    ValueAxisSource axis;
    axis.setChart(&chart);
    QCOMPARE(axis.start(), 10.0);
    QCOMPARE(axis.end(), 40.0);
    // x values that move while the items and the y range stay are announced.
    QCOMPARE(rangeChanged.size(), 1);
    // Item count and y values stay the same here, so an announcement that looked at the computed
    // record alone would miss the move from 40 to 80.
    x->setArray({10.0, 20.0, 80.0});
    chart.updateComputedRange();
    QCOMPARE(rangeChanged.size(), 2);
    QCOMPARE(chart.xValueRange().end, 80.0);
    QCOMPARE(axis.end(), 80.0);
    chart.updateComputedRange();
    QCOMPARE(rangeChanged.size(), 2);

    // A destroyed x source leaves the points at their indices.
    x.reset();
    QVERIFY(!chart.xSource());
    // The destroyed source must leave the list of inputs too, not stay there as a null entry.
    QVERIFY(!chart.inputs().contains(nullptr));
    chart.updateComputedRange();
    // Back to the item range: three values give 0 .. 3, and the switch is announced as a third
    // change.
    QCOMPARE(chart.xValueRange().start, 0.0);
    QCOMPARE(chart.xValueRange().end, 3.0);
    QCOMPARE(rangeChanged.size(), 3);
}

void tst_XYChart::xSourceThatLeadsBackIsRefused()
{
    TestXYChart chart;
    ArraySource values;
    values.setArray({1, 2, 3});
    chart.insertValueSource(0, &values);
    ValueAxisSource axis;
    // The axis source reads its range from this chart, so using it as the chart's x source would
    // make each depend on the other.
    axis.setChart(&chart);
    // The expected message has to be registered before the call that triggers it; Qt Test also
    // fails the test if the message never comes.
    QTest::ignoreMessage(QtWarningMsg, "XYChart: an x source that leads back to the chart is ignored");
    chart.setXSource(&axis);
    QVERIFY(!chart.xSource());

    // The other way round: a chart that reads the axis source through its x source.
    TestXYChart other;
    other.insertValueSource(0, &values);
    ValueAxisSource otherAxis;
    // Accepted because the axis source has no chart yet. The loop would be closed by setChart()
    // below, so that side needs a check of its own.
    other.setXSource(&otherAxis);
    QCOMPARE(other.xSource(), &otherAxis);
    QTest::ignoreMessage(QtWarningMsg, "ValueAxisSource: a chart that leads back to itself is ignored");
    otherAxis.setChart(&other);
    QVERIFY(!otherAxis.chart());
}

void tst_XYChart::logarithmicValueRange_data()
{
    QTest::addColumn<QList<QVariantList>>("values");
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");

    QTest::newRow("decay") << QList<QVariantList> {{1000.0, 100.0, 3.0, 0.5}} << false << false << 10.0 << 0.5 << 1000.0;
    // Values without a place on the axis take none in its range.
    QTest::newRow("with zero and negatives") << QList<QVariantList> {{0.0, -4.0, 0.25, 8.0}, {qQNaN(), 2.0}} << false
                                             << false << 10.0 << 0.25 << 8.0;
    // With base 2 the ends go to 2^-2 = 0.25 below 0.3 and 2^3 = 8 above 5; the next row puts the
    // same data between 0.1 and 10.
    QTest::newRow("rounded base 2") << QList<QVariantList> {{0.3, 5.0}} << false << true << 2.0 << 0.25 << 8.0;
    QTest::newRow("rounded base 10") << QList<QVariantList> {{0.3, 5.0}} << false << true << 10.0 << 0.1 << 10.0;
    // The end is the largest sum, 2+8 = 10, while the start is the smallest single value, 1, and
    // not the smallest sum, 5.
    QTest::newRow("stacked") << QList<QVariantList> {{1.0, 2.0}, {4.0, 8.0}} << true << false << 10.0 << 1.0 << 10.0;
    // The fallback runs from 1 to the base, so base 2 gives 1 .. 2.
    QTest::newRow("nothing above 0") << QList<QVariantList> {{0.0, -1.0}} << false << false << 2.0 << 1.0 << 2.0;
}

void tst_XYChart::logarithmicValueRange()
{
    QFETCH(QList<QVariantList>, values);
    QFETCH(bool, stacked);
    QFETCH(bool, rounded);
    QFETCH(double, base);
    QFETCH(double, start);
    QFETCH(double, end);

    TestXYChart chart;
    chart.setStacked(stacked);
    chart.yRange()->setScale(RangeGroup::Logarithmic);
    chart.yRange()->setLogBase(base);
    chart.yRange()->setRounded(rounded);
    std::vector<std::unique_ptr<ArraySource>> sources;
    for (const QVariantList &list : values) {
        sources.push_back(std::make_unique<ArraySource>());
        sources.back()->setArray(list);
        chart.insertValueSource(int(sources.size()) - 1, sources.back().get());
    }
    const ValueRange range = chart.valueRange();
    QVERIFY(range.logarithmic);
    QCOMPARE(range.start, start);
    QCOMPARE(range.end, end);
    // The record holds the same bounds in single precision, hence the casts; 0.1, for one, is a
    // different number as a float.
    QCOMPARE(chart.computedRange().startY, float(start));
    QCOMPARE(chart.computedRange().endY, float(end));
    // The logarithm places: the geometric middle of the range is half way up.
    QCOMPARE(range.normalised(std::sqrt(start * end)) + 1.0, 1.5);
    // Zero lies infinitely far down a logarithmic axis, so normalised() gives no finite place for
    // it, and code that draws with the result has to check for that.
    QVERIFY(!std::isfinite(range.normalised(0.0)));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_XYChart)
#include "tst_xychart.moc"
