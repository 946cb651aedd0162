/*
 * Tests RangeGroup with Qt Test's data-driven pattern: a _data() function fills a table, and the
 * function of the same name runs once per row, fetching the columns by name. The setter rows go
 * through the property system, so one body covers all the properties, while a SignalRecorder notes
 * which signals arrive and in what order. The calculation rows configure a group, hand it sources
 * with two callbacks that report scripted extremes, and compare the resulting start, end and
 * distance. The last test replaces the scripted extremes with callbacks that log their calls,
 * which pins down the calling order.
 */
#include "arraysource.h"
#include "rangegroup.h"
#include "signalrecorder.h"

#include <QtTest/QtTest>

#include <limits>

using namespace Plotvane;

// The range group: its defaults, which changes it accepts and announces, and how it turns
// sources into a start, an end and a distance.
class tst_RangeGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void setters_data();
    void setters();
    void isValid_data();
    void isValid();
    void calculateRange_data();
    void calculateRange();
    void callbacksPerSourceInOrder();
};

namespace {
// For a floating-point type, min() is the smallest positive normal value, about 2.2e-308, not the
// most negative one. It serves here both as the default minimum and as the end that a calculation
// without any higher maximum returns.
constexpr double SmallestPositive = std::numeric_limits<double>::min();
constexpr double LargestFinite = std::numeric_limits<double>::max();

// Per source: its minimum and maximum as the callbacks report them.
using Extremes = QList<QPair<double, double>>;
}

void tst_RangeGroup::defaults()
{
    const RangeGroup range;
    QCOMPARE(range.from(), 0.0);
    QCOMPARE(range.to(), 100.0);
    QVERIFY(range.automatic());
    // This literal is the value of SmallestPositive, so by default the minimum only has an effect
    // on an end at or below zero.
    QCOMPARE(range.minimum(), 2.2250738585072014e-308);
    QCOMPARE(range.increment(), 0.0);
    QCOMPARE(range.scale(), RangeGroup::Linear);
    QCOMPARE(range.logBase(), 10.0);
    QCOMPARE(range.distance(), 100.0);
    QVERIFY(range.isValid());

    // The meta-object shows what bindings depend on: distance is derived from the two bounds, so
    // it has no setter, and it announces itself through the group's common signal instead of one
    // of its own.
    const QMetaObject *meta = range.metaObject();
    QCOMPARE(meta->property(meta->indexOfProperty("distance")).notifySignal().name(), QByteArray("rangeChanged"));
    QVERIFY(!meta->property(meta->indexOfProperty("distance")).isWritable());
}

void tst_RangeGroup::setters_data()
{
    // Each row writes "initial" before recording starts and "value" afterwards. "accepted" tells
    // whether the second write must change the property and be announced.
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("initial");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");

    // from and to compare fuzzily (relative 1e-12), minimum and increment exactly.
    QTest::newRow("from") << QByteArray("from") << QVariant(1.0) << QVariant(2.0) << true;
    // The relative difference of 1e-14 is a hundredth of the 1e-12 tolerance, so the write counts
    // as a repeat. The next row differs by 1e-11, ten times the tolerance, and must go through.
    QTest::newRow("from, rounding noise") << QByteArray("from") << QVariant(1.0) << QVariant(1.0 + 1e-14) << false;
    QTest::newRow("from, just outside the tolerance")
        << QByteArray("from") << QVariant(1.0) << QVariant(1.0 + 1e-11) << true;
    QTest::newRow("from, same") << QByteArray("from") << QVariant(5.0) << QVariant(5.0) << false;
    QTest::newRow("to") << QByteArray("to") << QVariant(100.0) << QVariant(50.0) << true;
    // The absolute difference here is about 1e-12, yet relative to 100 it is only 1e-14. The row
    // fixes that the tolerance scales with the value.
    QTest::newRow("to, rounding noise") << QByteArray("to") << QVariant(100.0) << QVariant(100.0 * (1 + 1e-14)) << false;
    QTest::newRow("automatic") << QByteArray("automatic") << QVariant(true) << QVariant(false) << true;
    QTest::newRow("automatic, same") << QByteArray("automatic") << QVariant(true) << QVariant(true) << false;
    QTest::newRow("minimum") << QByteArray("minimum") << QVariant(0.0) << QVariant(100.0) << true;
    QTest::newRow("minimum, same") << QByteArray("minimum") << QVariant(100.0) << QVariant(100.0) << false;
    // Doubles next to 1.0 are about 2.2e-16 apart, so 1.0 + 1e-14 is a different number, and an
    // exact comparison has to see it as a change.
    QTest::newRow("minimum, tiny difference")
        << QByteArray("minimum") << QVariant(1.0) << QVariant(1.0 + 1e-14) << true;
    QTest::newRow("increment") << QByteArray("increment") << QVariant(0.0) << QVariant(10.0) << true;
    QTest::newRow("increment, same") << QByteArray("increment") << QVariant(10.0) << QVariant(10.0) << false;
    QTest::newRow("increment, tiny difference")
        << QByteArray("increment") << QVariant(1.0) << QVariant(1.0 + 1e-14) << true;
    QTest::newRow("rounded") << QByteArray("rounded") << QVariant(false) << QVariant(true) << true;
    QTest::newRow("rounded, same") << QByteArray("rounded") << QVariant(true) << QVariant(true) << false;
    QTest::newRow("roundedSteps") << QByteArray("roundedSteps") << QVariant(5) << QVariant(8) << true;
    QTest::newRow("roundedSteps, same") << QByteArray("roundedSteps") << QVariant(8) << QVariant(8) << false;
    QTest::newRow("scale") << QByteArray("scale") << QVariant::fromValue(RangeGroup::Linear)
                           << QVariant::fromValue(RangeGroup::Logarithmic) << true;
    // What is not a scale reads as Linear, as ValueAxisSource's DateTime (1) would.
    QTest::newRow("scale, not a scale") << QByteArray("scale") << QVariant::fromValue(RangeGroup::Linear)
                                        << QVariant::fromValue(RangeGroup::Scale(1)) << false;
    QTest::newRow("logBase") << QByteArray("logBase") << QVariant(10.0) << QVariant(2.0) << true;
    // A logarithm base has to be greater than 1. A refused base leaves the previous one, 10, in
    // place and emits nothing, and NaN in the next row is treated the same way.
    QTest::newRow("logBase, at most 1") << QByteArray("logBase") << QVariant(10.0) << QVariant(1.0) << false;
    QTest::newRow("logBase, NaN") << QByteArray("logBase") << QVariant(10.0) << QVariant(qQNaN()) << false;
}

void tst_RangeGroup::setters()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, initial);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);

    RangeGroup range;
    // This write comes before the recorder is attached, so its signals are not counted. Reading
    // the property back proves that the row really starts from the value it names.
    range.setProperty(property, initial);
    QCOMPARE(range.property(property), initial);

    SignalRecorder recorder;
    QVERIFY(recorder.watchProperty(&range, property));
    QVERIFY(recorder.watch(&range, "rangeChanged"));
    // setProperty() returns true when the property exists and the value converts to its type. It
    // says nothing about whether the setter took the value, so the rejected rows pass here too and
    // are told apart below.
    QVERIFY(range.setProperty(property, value));

    if (accepted) {
        QCOMPARE(range.property(property), value);
        // The group's own forwarding was connected first, so a later listener hears
        // rangeChanged while the property's signal is still being delivered.
        QCOMPARE(recorder.entries(), QByteArrayList({"rangeChanged", property + "Changed"}));
    } else {
        QCOMPARE(range.property(property), initial);
        QVERIFY(recorder.entries().isEmpty());
    }
    // This holds after accepted and rejected writes alike. In the "from" row the group ends at 2
    // to 100, so the distance must have followed to 98.
    QCOMPARE(range.distance(), range.to() - range.from());
}

void tst_RangeGroup::isValid_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<bool>("valid");

    // An automatic group counts as valid whatever its stored bounds, since they are not what the
    // range is computed from. A fixed one needs from to be strictly below to: 5 to 5 is as invalid
    // as 10 to 0.
    QTest::newRow("automatic, inverted bounds") << true << 10.0 << 0.0 << true;
    QTest::newRow("fixed, 0 to 100") << false << 0.0 << 100.0 << true;
    QTest::newRow("fixed, empty") << false << 5.0 << 5.0 << false;
    QTest::newRow("fixed, inverted") << false << 10.0 << 0.0 << false;
    QTest::newRow("fixed, negative") << false << -10.0 << -5.0 << true;
}

void tst_RangeGroup::isValid()
{
    QFETCH(bool, automatic);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(bool, valid);

    RangeGroup range;
    range.setFrom(from);
    range.setTo(to);
    range.setAutomatic(automatic);
    QCOMPARE(range.isValid(), valid);
}

void tst_RangeGroup::calculateRange_data()
{
    // The first five columns configure the group, "extremes" holds one minimum and maximum per
    // source, and the last two are the expected result. The distance has no column because the
    // test derives it as end - start.
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("increment");
    QTest::addColumn<Extremes>("extremes");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");

    const double defaultMinimum = SmallestPositive;
    // The lowest minimum, -2, belongs to the second source and the highest maximum, 5, to the
    // first, so a result taken from one source alone would not pass.
    const Extremes two = {{1.0, 5.0}, {-2.0, 3.0}};

    QTest::newRow("automatic") << true << 0.0 << 100.0 << defaultMinimum << 0.0 << two << -2.0 << 5.0;
    QTest::newRow("automatic, one source") << true << 0.0 << 100.0 << defaultMinimum << 0.0
                                           << Extremes{{0.0, 42.0}} << 0.0 << 42.0;
    // The running end starts just above zero.
    QTest::newRow("all maxima negative") << true << 0.0 << 100.0 << defaultMinimum << 0.0
                                         << Extremes{{-5.0, -1.0}, {-9.0, -3.0}} << -9.0 << SmallestPositive;
    // Without sources nothing lowers the running start or raises the running end, so both keep
    // their initial values. The start then lies far above the end, which is how an automatic group
    // without data shows up in the result.
    QTest::newRow("no sources") << true << 0.0 << 100.0 << defaultMinimum << 0.0 << Extremes() << LargestFinite
                                << SmallestPositive;
    // Minimum and increment still act on the end without any source: the minimum lifts it to 5,
    // and rounding up to a multiple of 2 gives 6. The start keeps its initial value.
    QTest::newRow("no sources, minimum and increment")
        << true << 0.0 << 100.0 << 5.0 << 2.0 << Extremes() << LargestFinite << 6.0;
    // The minimum is a lower limit for the end of the range, not for its start: 42 is raised to
    // 100 while the start stays at 0.
    QTest::newRow("minimum raises the end") << true << 0.0 << 100.0 << 100.0 << 0.0 << Extremes{{0.0, 42.0}}
                                            << 0.0 << 100.0;
    QTest::newRow("minimum below the end") << true << 0.0 << 100.0 << 10.0 << 0.0 << Extremes{{0.0, 42.0}}
                                           << 0.0 << 42.0;
    // The end of 120 already exceeds the minimum of 100 and the start is left alone, so the
    // inverted pair comes out as it went in, with a distance of -30.
    QTest::newRow("minimum never moves the start")
        << true << 0.0 << 100.0 << 100.0 << 0.0 << Extremes{{150.0, 120.0}} << 150.0 << 120.0;
    QTest::newRow("increment rounds up") << true << 0.0 << 100.0 << defaultMinimum << 10.0
                                         << Extremes{{0.0, 42.0}} << 0.0 << 50.0;
    // 40 is four whole increments and has to stay, not move on to 50.
    QTest::newRow("increment, already a multiple")
        << true << 0.0 << 100.0 << defaultMinimum << 10.0 << Extremes{{0.0, 40.0}} << 0.0 << 40.0;
    // Only the end is rounded. The start stays at -7 instead of going down to -10.
    QTest::newRow("increment never moves the start")
        << true << 0.0 << 100.0 << defaultMinimum << 10.0 << Extremes{{-7.0, 42.0}} << -7.0 << 50.0;
    QTest::newRow("negative increment is ignored")
        << true << 0.0 << 100.0 << defaultMinimum << -10.0 << Extremes{{0.0, 42.0}} << 0.0 << 42.0;
    // An infinite increment cannot be rounded to: 42 divided by infinity is 0, and 0 times
    // infinity is NaN, which would spoil the end.
    QTest::newRow("infinite increment is ignored")
        << true << 0.0 << 100.0 << defaultMinimum << std::numeric_limits<double>::infinity()
        << Extremes{{0.0, 42.0}} << 0.0 << 42.0;
    // The minimum applies first, then the increment rounds the result.
    QTest::newRow("minimum, then increment") << true << 0.0 << 100.0 << 43.0 << 10.0 << Extremes{{0.0, 42.0}}
                                             << 0.0 << 50.0;

    QTest::newRow("fixed") << false << 10.0 << 30.0 << defaultMinimum << 0.0 << two << 10.0 << 30.0;
    QTest::newRow("fixed, no sources") << false << 10.0 << 30.0 << defaultMinimum << 0.0 << Extremes() << 10.0
                                       << 30.0;
    // Minimum and increment apply to fixed ranges as well. Here the end of 30 is raised to 50; in
    // the next row 30 / 7 is about 4.3, which rounds up to 5 increments, or 35.
    QTest::newRow("fixed with minimum") << false << 10.0 << 30.0 << 50.0 << 0.0 << two << 10.0 << 50.0;
    QTest::newRow("fixed with increment") << false << 10.0 << 30.0 << defaultMinimum << 7.0 << two << 10.0
                                          << 35.0;
    // A fixed range is not reordered: 30 to 10 stays as set, and its distance is -20.
    QTest::newRow("fixed, inverted") << false << 30.0 << 10.0 << defaultMinimum << 0.0 << two << 30.0 << 10.0;
}

void tst_RangeGroup::calculateRange()
{
    QFETCH(bool, automatic);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, minimum);
    QFETCH(double, increment);
    QFETCH(Extremes, extremes);
    QFETCH(double, start);
    QFETCH(double, end);

    RangeGroup range;
    range.setFrom(from);
    range.setTo(to);
    range.setAutomatic(automatic);
    range.setMinimum(minimum);
    range.setIncrement(increment);

    // The test owns the sources here, while the list and the hash refer to them by plain pointer.
    // Each source is a heap object of its own, so those pointers stay valid when the vector grows.
    std::vector<std::unique_ptr<ArraySource>> owned;
    QList<ChartDataSource *> sources;
    QHash<ChartDataSource *, QPair<double, double>> extremesOf;
    for (const auto &pair : extremes) {
        owned.push_back(std::make_unique<ArraySource>());
        sources.append(owned.back().get());
        extremesOf.insert(owned.back().get(), pair);
    }
    // Both callbacks add to this one counter, so an automatic row with two sources must end at 4:
    // one minimum and one maximum for each.
    int calls = 0;
    const CalculatedRange result = range.calculateRange(
        sources,
        [&](ChartDataSource *source) {
            ++calls;
            return extremesOf.value(source).first;
        },
        [&](ChartDataSource *source) {
            ++calls;
            return extremesOf.value(source).second;
        });

    QCOMPARE(result.start, start);
    QCOMPARE(result.end, end);
    QCOMPARE(result.distance, end - start);
    // A fixed range never asks the sources.
    QCOMPARE(calls, automatic ? 2 * int(extremes.size()) : 0);
}

// The first source is listed twice on purpose: it has to be asked twice, so entries are not
// merged. For each entry the minimum comes before the maximum, and both come before the next entry
// is touched.
void tst_RangeGroup::callbacksPerSourceInOrder()
{
    ArraySource first;
    ArraySource second;
    first.setObjectName(QStringLiteral("first"));
    second.setObjectName(QStringLiteral("second"));

    // A default group is automatic, which is what makes it call the callbacks at all. Being const,
    // it also shows that a calculation does not need a modifiable group.
    const RangeGroup range;
    QStringList calls;
    range.calculateRange(
        {&first, &second, &first},
        [&calls](ChartDataSource *source) {
            calls.append(QStringLiteral("min ") + source->objectName());
            return 0.0;
        },
        [&calls](ChartDataSource *source) {
            calls.append(QStringLiteral("max ") + source->objectName());
            return 1.0;
        });
    QCOMPARE(calls, QStringList({"min first", "max first", "min second", "max second", "min first", "max first"}));
}

// These tests need no GUI, so a core application is enough. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_RangeGroup)
#include "tst_rangegroup.moc"
