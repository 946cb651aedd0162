/*
 * Runs one static function, LogTicks::inside(), over tables of ranges, step counts and bases, and
 * compares the marks it returns; a last table checks how single values are written as text. Each
 * slot draws its rows from the _data slot of the same name, and the column names there must match
 * the QFETCH names. Where the marks can be listed, the expected lists are exact. For odd bases and
 * huge ranges the tests check properties instead: count, bounds and even spacing.
 */
#include "logticks.h"

#include <QtTest/QtTest>

#include <cmath>
#include <limits>

using namespace Plotvane;

namespace {
// Expected values as decimal text ("1e-3", "0.25"): parsing gives the double nearest to each,
// which is what a tick must be exactly.
QList<double> parsed(const QString &values)
{
    QList<double> result;
    for (const QString &text : values.split(u' ', Qt::SkipEmptyParts))
        result.append(text.toDouble());
    return result;
}

// The multiples 2 .. 9 of every power of ten from 10^first to 10^last, as decimal text.
QList<double> decimalMultiples(int first, int last)
{
    // Each value goes through text because multiplying would round twice: 3 * 0.1 gives
    // 0.30000000000000004, while "3e-1" parses to the double nearest 0.3. Arguments -2 and 1 give
    // 32 values, from 0.02 to 90, in ascending order.
    QList<double> result;
    for (int exponent = first; exponent <= last; ++exponent) {
        for (int multiple = 2; multiple <= 9; ++multiple)
            result.append(QStringLiteral("%1e%2").arg(multiple).arg(exponent).toDouble());
    }
    return result;
}
}

// Powers of a base and the marks between them, thinned for wide ranges; bad ranges and bases.
class tst_LogTicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ticks_data();
    void ticks();
    void otherBases_data();
    void otherBases();
    void wideRanges_data();
    void wideRanges();
    void badInput_data();
    void badInput();
    void texts_data();
    void texts();
};

void tst_LogTicks::ticks_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("base");
    QTest::addColumn<QList<double>>("majors");
    QTest::addColumn<QList<double>>("minors");

    // Ten powers fit ten steps, so none is thinned out, and the nine decades between them supply 8
    // minors each, 72 in all.
    QTest::newRow("1e-3 .. 1e6") << 1e-3 << 1e6 << 10 << 10.0
                                 << parsed("1e-3 1e-2 1e-1 1 1e1 1e2 1e3 1e4 1e5 1e6") << decimalMultiples(-3, 5);
    // Half the steps: every other power, the others as minor ticks.
    QTest::newRow("1e-3 .. 1e6, 5 steps") << 1e-3 << 1e6 << 5 << 10.0 << parsed("1e-2 1 1e2 1e4 1e6")
                                          << parsed("1e-3 1e-1 1e1 1e3 1e5");
    QTest::newRow("inside powers") << 0.0042 << 420.0 << 10 << 10.0 << parsed("0.01 0.1 1 10 100")
                                   << parsed("0.005 0.006 0.007 0.008 0.009") + decimalMultiples(-2, 1)
                                          + parsed("200 300 400");
    // Within one decade the multiples are the marks.
    QTest::newRow("2 .. 8") << 2.0 << 8.0 << 5 << 10.0 << parsed("2 3 4 5 6 7 8") << QList<double>();
    // The range spans more than a decade, yet 1 is the only power inside it. The multiples
    // therefore become majors, and the result may hold more marks than the steps asked: 11 against
    // 5.
    QTest::newRow("0.15 .. 3") << 0.15 << 3.0 << 5 << 10.0 << parsed("0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1 2 3")
                               << QList<double>();
    // Both ends count as inside. With two powers present the multiples drop back to minors, unlike
    // in the two rows above.
    QTest::newRow("1 .. 10") << 1.0 << 10.0 << 5 << 10.0 << parsed("1 10") << parsed("2 3 4 5 6 7 8 9");
    // Equal ends are a valid range with one mark, not bad input.
    QTest::newRow("no width") << 5.0 << 5.0 << 5 << 10.0 << parsed("5") << QList<double>();
    QTest::newRow("base 2") << 0.25 << 64.0 << 10 << 2.0 << parsed("0.25 0.5 1 2 4 8 16 32 64") << QList<double>();
    // The 21 powers from 2^0 to 2^20 are cut to every fifth one, and the 16 skipped powers become
    // the minors.
    QTest::newRow("base 2, thinned") << 1.0 << 1048576.0 << 5 << 2.0 << parsed("1 32 1024 32768 1048576")
                                     << parsed("2 4 8 16 64 128 256 512 2048 4096 8192 16384 65536 131072 262144 "
                                               "524288");
    // Only the multiple 2 lies between powers of 3. The next minor would be 2 * 27 = 54, past the
    // end.
    QTest::newRow("base 3") << 1.0 << 30.0 << 5 << 3.0 << parsed("1 3 9 27") << parsed("2 6 18");
}

void tst_LogTicks::ticks()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(int, steps);
    QFETCH(double, base);
    QFETCH(QList<double>, majors);
    QFETCH(QList<double>, minors);

    const LogTicks ticks = LogTicks::inside(start, end, steps, base);
    QCOMPARE(ticks.majors(), majors);
    // The comparison depends on order, and minors() must be ascending. Sorting here lets a row
    // list its minors in groups; majors get no such help and must be written in ascending order.
    QList<double> sortedMinors = minors;
    std::sort(sortedMinors.begin(), sortedMinors.end());
    QCOMPARE(ticks.minors(), sortedMinors);
    QCOMPARE(ticks.count(), majors.size());
}

void tst_LogTicks::otherBases_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("powers");

    QTest::newRow("e") << M_E << 100.0 << 5; // e^0 .. e^4 = 54.6
    QTest::newRow("1.5") << 1.5 << 10.0 << 6;   // 1.5^5 = 7.59
    // 16^4 = 65536 is the last power inside. This is the table's one whole base, so it alone
    // covers the case with minors.
    QTest::newRow("16") << 16.0 << 70000.0 << 5;
}

// A base that is no whole number has powers only; each is base times the one before.
void tst_LogTicks::otherBases()
{
    QFETCH(double, base);
    QFETCH(double, end);
    QFETCH(int, powers);

    // Starting at 1, which is base^0, makes the first major 1 for every base. Ten steps exceed the
    // largest expected count, 6, so no power is thinned out and neighbours differ by exactly one
    // factor of the base.
    const LogTicks ticks = LogTicks::inside(1.0, end, 10, base);
    QCOMPARE(ticks.count(), powers);
    QCOMPARE(ticks.majors().first(), 1.0);
    for (int i = 1; i < ticks.count(); ++i)
        QVERIFY(qFuzzyCompare(ticks.majors().at(i), ticks.majors().at(i - 1) * base));
    // Holds for the bases listed, but a row with base 2 and few powers would fail: 2 is whole, yet
    // no whole multiple lies between its powers.
    QCOMPARE(ticks.minors().isEmpty(), base != std::floor(base));
    for (double minor : ticks.minors())
        QVERIFY(minor > 1.0 && minor < end);
}

void tst_LogTicks::wideRanges_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("base");

    QTest::newRow("1e-300 .. 1e300") << 1e-300 << 1e300 << 5 << 10.0;
    QTest::newRow("1e-300 .. 1e300, 40 steps") << 1e-300 << 1e300 << 40 << 10.0;
    // Here end / start overflows to infinity, so the width in powers cannot come from that
    // quotient.
    QTest::newRow("smallest to largest double") << std::numeric_limits<double>::denorm_min()
                                                << std::numeric_limits<double>::max() << 8 << 10.0;
    // About 13,800 powers of 1.001 lie below 1e6, so nearly all of them must be dropped to get
    // near ten.
    QTest::newRow("base 1.001") << 1.0 << 1e6 << 10 << 1.001;
    QTest::newRow("base 2, 1000 steps") << 1e-300 << 1e300 << 1000 << 2.0;
}

// However wide the range, the majors stay near the count asked, evenly spread in exponent.
void tst_LogTicks::wideRanges()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(int, steps);
    QFETCH(double, base);

    const LogTicks ticks = LogTicks::inside(start, end, steps, base);
    // The division is integral: 5 steps allow 2 to 12 majors. In every row the lower bound is at
    // least 2, which majors.at(1) below relies on.
    QVERIFY2(ticks.count() >= steps / 2 && ticks.count() <= 2 * (steps + 1),
             qPrintable(QString::number(ticks.count())));
    QVERIFY(ticks.minors().size() <= LogTicks::MaximumMinorCount);
    const QList<double> majors = ticks.majors();
    const double logBase = std::log(base);
    // The gap is measured in powers of the base: majors 1 and 1000 in base 10 would give 3. The
    // first gap is the reference for the others.
    const double spacing = std::log(majors.at(1) / majors.at(0)) / logBase;
    for (int i = 0; i < majors.size(); ++i) {
        QVERIFY(majors.at(i) >= start && majors.at(i) <= end);
        if (i > 0)
            QVERIFY(std::abs(std::log(majors.at(i) / majors.at(i - 1)) / logBase - spacing) < 1e-6 * spacing);
    }
}

void tst_LogTicks::badInput_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("base");

    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("from 0") << 0.0 << 100.0 << 10.0;
    QTest::newRow("from below 0") << -1.0 << 100.0 << 10.0;
    // The ends are in ascending order, so this row is about sign alone.
    QTest::newRow("all below 0") << -100.0 << -1.0 << 10.0;
    QTest::newRow("reversed") << 100.0 << 1.0 << 10.0;
    QTest::newRow("nan start") << nan << 100.0 << 10.0;
    QTest::newRow("nan end") << 1.0 << nan << 10.0;
    QTest::newRow("infinite end") << 1.0 << inf << 10.0;
    QTest::newRow("base 1") << 1.0 << 100.0 << 1.0;
    QTest::newRow("base 0.5") << 1.0 << 100.0 << 0.5;
    QTest::newRow("base 0") << 1.0 << 100.0 << 0.0;
    QTest::newRow("base -10") << 1.0 << 100.0 << -10.0;
    QTest::newRow("base nan") << 1.0 << 100.0 << nan;
    QTest::newRow("base inf") << 1.0 << 100.0 << inf;
}

void tst_LogTicks::badInput()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, base);

    // One bad argument must give an empty result, not a partial one. The step count stays valid,
    // so only the row's own values can be the cause.
    const LogTicks ticks = LogTicks::inside(start, end, 5, base);
    QVERIFY(ticks.isEmpty());
    QVERIFY(ticks.majors().isEmpty());
    QVERIFY(ticks.minors().isEmpty());
}

void tst_LogTicks::texts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");

    const QLocale c = QLocale::c();
    QTest::newRow("1e-3") << 1e-3 << c << "0.001" << 3;
    QTest::newRow("0.25") << 0.25 << c << "0.25" << 2;
    QTest::newRow("1") << 1.0 << c << "1" << 0;
    QTest::newRow("1e6") << 1e6 << c << "1000000" << 0;
    QTest::newRow("1e6 US") << 1e6 << QLocale(QLocale::English, QLocale::UnitedStates) << "1,000,000" << 0;
    QTest::newRow("0.5 German") << 0.5 << QLocale(QLocale::German) << "0,5" << 1;
    // Once the text switches to exponent form, the decimals expected are 0, although 1e-5 written
    // out would need five.
    QTest::newRow("1e-5") << 1e-5 << c << "1e-05" << 0;
    QTest::newRow("1e9") << 1e9 << c << "1e+09" << 0;
}

void tst_LogTicks::texts()
{
    QFETCH(double, value);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(int, decimals);

    QCOMPARE(LogTicks::text(value, locale), text);
    QCOMPARE(LogTicks::decimalsOf(value), decimals);
}

QTEST_GUILESS_MAIN(tst_LogTicks)
#include "tst_logticks.moc"
