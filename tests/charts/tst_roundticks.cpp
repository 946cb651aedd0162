/*
 * Tests how RoundTicks picks a round step, lists the round values inside a range and finds round
 * bounds around it, and how RangeGroup::roundedRange() turns such bounds into a range. A raw step
 * is the width divided by the wanted number of steps, and it is rounded up to a round one.
 * inside() then keeps the multiples that lie within the range, while enclosing() goes outwards to
 * the multiples that contain it. Expected lists are written as text and parsed, and a small helper
 * reads the ticks out into a list for comparison.
 */
#include "rangegroup.h"
#include "roundticks.h"

#include <QtTest/QtTest>

#include <cmath>
#include <limits>

using namespace Plotvane;

namespace {
// Expected values are written as decimal text: parsing gives the double nearest to each, which
// is what a round value must be exactly (0.3, not 0.1 + 0.2).
QList<double> parsed(const QString &values)
{
    QList<double> result;
    // Skipping empty parts turns the empty string into an empty list, which is how the rows say
    // that no ticks are expected.
    for (const QString &text : values.split(u' ', Qt::SkipEmptyParts))
        result.append(text.toDouble());
    return result;
}

QList<double> valuesOf(const RoundTicks &ticks)
{
    QList<double> result;
    for (int i = 0; i < ticks.count(); ++i)
        result.append(ticks.value(i));
    return result;
}
}

// Round steps, the round values inside a range and round bounds around it.
class tst_RoundTicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundStep_data();
    void roundStep();
    void inside_data();
    void inside();
    void enclosing_data();
    void enclosing();
    void roundedRange_data();
    void roundedRange();
};

// The rows use steps of 1, 2, 2.5 or 5 times a power of ten, and the result is the smallest of
// these that is not below the raw step. For example, 0.0019 is 1.9 thousandths and becomes 2
// thousandths, and 5.1 skips past 5 to 10.
void tst_RoundTicks::roundStep_data()
{
    QTest::addColumn<double>("raw");
    QTest::addColumn<bool>("wholeNumbers");
    QTest::addColumn<double>("expected");

    QTest::newRow("1 stays") << 1.0 << false << 1.0;
    QTest::newRow("1.2 -> 2") << 1.2 << false << 2.0;
    QTest::newRow("2 stays") << 2.0 << false << 2.0;
    QTest::newRow("2.1 -> 2.5") << 2.1 << false << 2.5;
    QTest::newRow("2.424 -> 2.5") << 2.424 << false << 2.5;
    QTest::newRow("3 -> 5") << 3.0 << false << 5.0;
    QTest::newRow("5.1 -> 10") << 5.1 << false << 10.0;
    QTest::newRow("23.75 -> 25") << 23.75 << false << 25.0;
    QTest::newRow("24691.25 -> 25000") << 24691.25 << false << 25000.0;
    QTest::newRow("0.0019 -> 0.002") << 0.0019 << false << 0.002;
    QTest::newRow("0.1 stays") << 0.1 << false << 0.1;
    QTest::newRow("1e-300 stays") << 1e-300 << false << 1e-300;
    // With whole numbers a step may not be smaller than 1, and 2.5 is not available, so 2.2 goes
    // on to 5. At ten times that size 25 is whole again, so 22 still becomes 25.
    QTest::newRow("whole 0.3 -> 1") << 0.3 << true << 1.0;
    QTest::newRow("whole 2.2 -> 5") << 2.2 << true << 5.0;
    QTest::newRow("whole 22 -> 25") << 22.0 << true << 25.0;
    // A raw step that is zero, negative or not finite has no round counterpart, and 0 stands for
    // "no step".
    QTest::newRow("zero") << 0.0 << false << 0.0;
    QTest::newRow("negative") << -1.0 << false << 0.0;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << false << 0.0;
    QTest::newRow("inf") << std::numeric_limits<double>::infinity() << false << 0.0;
}

void tst_RoundTicks::roundStep()
{
    QFETCH(double, raw);
    QFETCH(bool, wholeNumbers);
    QFETCH(double, expected);
    const double step = RoundTicks::roundStep(raw, wholeNumbers);
    // qFuzzyCompare() does not work for values at 0, hence the added 1. That addition swallows a
    // tiny step such as 1e-300, so a second condition checks that zero is returned exactly when
    // zero is expected.
    QVERIFY2(qFuzzyCompare(step + 1.0, expected + 1.0) && (expected == 0.0) == (step == 0.0),
             qPrintable(QString::number(step, 'g', 17)));
    // A step below the raw one would give more steps than asked for. The factor leaves room for
    // rounding noise only.
    if (expected > 0.0)
        QVERIFY(step >= raw * (1.0 - 1e-9));
}

void tst_RoundTicks::inside_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("wholeNumbers");
    QTest::addColumn<QString>("values");
    QTest::addColumn<int>("decimals");

    // 9.7 / 4 is 2.425, which rounds up to 2.5. The multiples up to 7.5 fit, 10 would lie outside,
    // and 2.5 needs one decimal.
    QTest::newRow("0..9.7") << 0.0 << 9.7 << 4 << false << "0 2.5 5 7.5" << 1;
    QTest::newRow("0..95") << 0.0 << 95.0 << 4 << false << "0 25 50 75" << 0;
    QTest::newRow("0..100") << 0.0 << 100.0 << 4 << false << "0 25 50 75 100" << 0;
    QTest::newRow("0..98765") << 0.0 << 98765.0 << 4 << false << "0 25000 50000 75000" << 0;
    // Three times the double nearest to 0.1 is 0.30000000000000004, so adding up or multiplying
    // the step would miss 0.3. Both ends are round values themselves and must be included.
    QTest::newRow("0.3..0.9 tenths") << 0.3 << 0.9 << 6 << false << "0.3 0.4 0.5 0.6 0.7 0.8 0.9" << 1;
    // The step is 10 / 5 = 2. The first multiple not below -7 is -6 and the last not above 3 is 2,
    // so neither end gets a tick of its own.
    QTest::newRow("negative") << -7.0 << 3.0 << 5 << false << "-6 -4 -2 0 2" << 0;
    QTest::newRow("small") << 0.0 << 0.001 << 5 << false << "0 0.0002 0.0004 0.0006 0.0008 0.001" << 4;
    QTest::newRow("large") << 1e12 << 1.5e12 << 5 << false << "1e12 1.1e12 1.2e12 1.3e12 1.4e12 1.5e12" << 0;
    // 9 / 4 is 2.25, and the next whole round step is 5, which leaves only 0 and 5. Asking for 9
    // steps in the next row gives a step of 1 and every index.
    QTest::newRow("indices 0..9") << 0.0 << 9.0 << 4 << true << "0 5" << 0;
    QTest::newRow("indices 0..9 many") << 0.0 << 9.0 << 9 << true << "0 1 2 3 4 5 6 7 8 9" << 0;
    QTest::newRow("indices 0..2") << 0.0 << 2.0 << 4 << true << "0 1 2" << 0;
    // A range without width still has one value to show. Reversed, NaN and infinite ranges have
    // none and give no ticks and no decimals.
    QTest::newRow("no width") << 4.0 << 4.0 << 5 << false << "4" << 0;
    QTest::newRow("reversed") << 5.0 << 4.0 << 5 << false << "" << 0;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 4.0 << 5 << false << "" << 0;
    QTest::newRow("infinite") << 0.0 << std::numeric_limits<double>::infinity() << 5 << false << "" << 0;
    // Doubles near 1e17 are 16 apart, while 64 / 100 asks for a step below 1. Neighbouring ticks
    // would fall on the same double, so the result is empty.
    QTest::newRow("narrower than doubles") << 1e17 << 1e17 + 64.0 << 100 << false << "" << 0;
}

void tst_RoundTicks::inside()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(int, steps);
    QFETCH(bool, wholeNumbers);
    QFETCH(QString, values);
    QFETCH(int, decimals);

    const RoundTicks ticks = RoundTicks::inside(start, end, steps, wholeNumbers);
    QCOMPARE(valuesOf(ticks), parsed(values));
    QCOMPARE(ticks.decimals(), decimals);
}

void tst_RoundTicks::enclosing_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("values");

    QTest::newRow("0..9.7") << 0.0 << 9.7 << 5 << "0 2 4 6 8 10";
    QTest::newRow("0..95") << 0.0 << 95.0 << 5 << "0 20 40 60 80 100";
    // 92 / 5 is 18.4, so the step is 20. The start then moves down to 0 and the end up to 100.
    QTest::newRow("3..95") << 3.0 << 95.0 << 5 << "0 20 40 60 80 100";
    QTest::newRow("0..98765") << 0.0 << 98765.0 << 5 << "0 20000 40000 60000 80000 100000";
    QTest::newRow("already round") << 0.0 << 100.0 << 4 << "0 25 50 75 100";
    // 0.49 / 5 is 0.098, giving a step of 0.1. Going outwards on both sides, to -0.4 and 0.2,
    // makes six steps, so the requested number is not a strict limit here.
    QTest::newRow("negative") << -0.37 << 0.12 << 5 << "-0.4 -0.3 -0.2 -0.1 0 0.1 0.2";
    // There is no width to divide, so the range 0 to 0 is treated like 0 to 1, with a step of 0.2.
    QTest::newRow("no width") << 0.0 << 0.0 << 5 << "0 0.2 0.4 0.6 0.8 1";
    QTest::newRow("reversed") << 2.0 << 1.0 << 5 << "";
}

void tst_RoundTicks::enclosing()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(int, steps);
    QFETCH(QString, values);

    const RoundTicks ticks = RoundTicks::enclosing(start, end, steps);
    QCOMPARE(valuesOf(ticks), parsed(values));
    // The reversed row has no ticks, and so no first or last one to compare with the range.
    if (!ticks.isEmpty()) {
        QVERIFY(ticks.first() <= start);
        QVERIFY(ticks.last() >= end);
    }
}

void tst_RoundTicks::roundedRange_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("expectedStart");
    QTest::addColumn<double>("expectedEnd");

    QTest::newRow("0..9.7") << 0.0 << 9.7 << 1.0 << 0.0 << 10.0;
    QTest::newRow("1234..98765") << 0.0 << 98765.0 << 1.0 << 0.0 << 100000.0;
    // Round in the values' units, handed back in the scale's.
    QTest::newRow("scaled") << 0.0 << 9.7 / 4.0 << 4.0 << 0.0 << 2.5;
    // This is the pair that an automatic group returns when it has no sources. The start is above
    // the end, so it must come back unchanged and not be rounded into something that looks like
    // data.
    QTest::newRow("no range stays") << RangeGroup::LargestFinite << RangeGroup::SmallestPositive << 1.0
                                    << RangeGroup::LargestFinite << RangeGroup::SmallestPositive;
}

void tst_RoundTicks::roundedRange()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, scale);
    QFETCH(double, expectedStart);
    QFETCH(double, expectedEnd);

    // The scale multiplies the bounds before rounding and divides them afterwards. In the "scaled"
    // row 2.425 * 4 is 9.7, which rounds to 10 and comes back as 2.5.
    const CalculatedRange range = RangeGroup::roundedRange({start, end, end - start}, 5, scale);
    QCOMPARE(range.start, expectedStart);
    QCOMPARE(range.end, expectedEnd);
    // The distance has to belong to the rounded bounds: 10 for the first row, not the 9.7 that was
    // passed in.
    QCOMPARE(range.distance, range.end - range.start);
}

QTEST_GUILESS_MAIN(tst_RoundTicks)
#include "tst_roundticks.moc"
