/*
 * Checks the values a ValueAxisSource places along an axis, the texts it writes for them, their
 * positions and its signals, on linear, logarithmic and date scales. The range comes from a chart,
 * here a RangeChart fed by an ArraySource, or from the source's own from and to when it has none.
 * A typical test sets up a source and compares itemsOf() with the numbers in a parsed() text and
 * labelsOf() with a list of strings. The C locale is made the default before the first test, so
 * number texts do not depend on the machine.
 */
#include "arraysource.h"
#include "valueaxissource.h"

#include "itemsof.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <cmath>
#include <memory>

using namespace Plotvane;

namespace {
// The smallest concrete XY chart: its computed range follows its data as in the real charts.
class RangeChart : public XYChart
{
protected:
    // Recomputes the range as soon as the data changes, so a test can compare bounds right after
    // setArray().
    void onDataChanged() override { updateComputedRange(); }
};

// Expected values as decimal text: the doubles nearest to them, exactly.
QVariantList parsed(const QString &values)
{
    QVariantList result;
    for (const QString &text : values.split(u' ', Qt::SkipEmptyParts))
        result.append(text.toDouble());
    return result;
}

QStringList labelsOf(const ValueAxisSource &source)
{
    QStringList labels;
    for (int i = 0; i < source.itemCount(); ++i)
        labels.append(source.label(i));
    return labels;
}
}

// Round values along a chart's axis, their texts, and when they are announced.
class tst_ValueAxisSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before the first test. In the C locale numbers have a decimal point and
    // no group separators, so "1000" is expected as it stands wherever a test sets no locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void defaults();
    void followsChart_data();
    void followsChart();
    void texts_data();
    void texts();
    void valueTexts_data();
    void valueTexts();
    void formatterFromQml();
    void announcesOnlyChanges();
    void destroyedChartFallsBack();
    void scales_data();
    void scales();
    void logarithmicPositions();
    void scaleSetters();
    void timeZones();
    void timeFormatterFromQml();
};

void tst_ValueAxisSource::defaults()
{
    ValueAxisSource source;
    QCOMPARE(source.chart(), nullptr);
    QCOMPARE(source.axis(), ValueAxisSource::XAxis);
    QCOMPARE(source.steps(), 5);
    // Five steps have six values, since both ends carry one. Index 5 is the last, which makes 6
    // and -1 the nearest invalid ones below.
    QCOMPARE(itemsOf(source), parsed("0 20 40 60 80 100"));
    QCOMPARE(source.minimum(), QVariant(0.0));
    QCOMPARE(source.maximum(), QVariant(100.0));
    QVERIFY(!source.item(6).isValid());
    QVERIFY(!source.item(-1).isValid());
    QCOMPARE(source.label(6), QString());
}

void tst_ValueAxisSource::followsChart_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<ValueAxisSource::Axis>("axis");
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");

    const QVariantList ten{0.3, 9.7, 1, 2, 3, 4, 5, 6, 7, 8};
    // The axis starts at 0 although the smallest value is 0.3, and it ends at the data's 9.7.
    // Steps of 2 then stop at 8, as 10 would lie past the end; in the next row rounding moves the
    // end to 10 and that value appears.
    QTest::newRow("y 0.3 .. 9.7") << ten << ValueAxisSource::YAxis << false << 5 << "0 2 4 6 8" << 0.0 << 9.7;
    QTest::newRow("y 0.3 .. 9.7 rounded") << ten << ValueAxisSource::YAxis << true << 5 << "0 2 4 6 8 10" << 0.0
                                          << 10.0;
    QTest::newRow("y 3 .. 95 rounded") << QVariantList{3, 95} << ValueAxisSource::YAxis << true << 5
                                       << "0 20 40 60 80 100" << 0.0 << 100.0;
    QTest::newRow("y 1234 .. 98765 rounded") << QVariantList{1234, 98765} << ValueAxisSource::YAxis << true << 5
                                             << "0 20000 40000 60000 80000 100000" << 0.0 << 100000.0;
    // Rounding widens both ends to multiples of the step 0.2, from -0.37 to -0.4 and from 0.12 to
    // 0.2. That makes three steps; with 0.1 there would be six, more than the five asked for.
    QTest::newRow("y negative") << QVariantList{-0.37, 0.12} << ValueAxisSource::YAxis << true << 5
                                << "-0.4 -0.2 0 0.2" << -0.4 << 0.2;
    // The first item at the left edge, the last at the right: ten items span 0 .. 9.
    QTest::newRow("x ten items") << ten << ValueAxisSource::XAxis << false << 5 << "0 2 4 6 8" << 0.0 << 9.0;
    // Items lie at whole places, so three items get the values 0, 1 and 2 and no fractions, though
    // five steps were asked for.
    QTest::newRow("x three items") << QVariantList{1, 2, 3} << ValueAxisSource::XAxis << false << 5 << "0 1 2"
                                   << 0.0 << 2.0;
    // A single item spans nothing: start and end are both 0, and the one value sits there.
    QTest::newRow("x one item") << QVariantList{1} << ValueAxisSource::XAxis << false << 5 << "0" << 0.0 << 0.0;
}

void tst_ValueAxisSource::followsChart()
{
    QFETCH(QVariantList, values);
    QFETCH(ValueAxisSource::Axis, axis);
    QFETCH(bool, rounded);
    QFETCH(int, steps);
    QFETCH(QString, expected);
    QFETCH(double, start);
    QFETCH(double, end);

    RangeChart chart;
    // Rounding belongs to the chart's range, not to the axis source, which takes over the bounds
    // that result.
    chart.yRange()->setRounded(rounded);
    ArraySource data;
    data.setArray(values);
    chart.insertValueSource(0, &data);

    ValueAxisSource source;
    source.setAxis(axis);
    source.setSteps(steps);
    source.setChart(&chart);
    QCOMPARE(itemsOf(source), parsed(expected));
    QCOMPARE(source.start(), start);
    QCOMPARE(source.end(), end);
    // Holds without rounding as well: a value past the end, such as 10 on an axis that ends at
    // 9.7, would have no place in the chart.
    for (int i = 0; i < source.itemCount(); ++i) {
        QVERIFY(source.value(i) >= start);
        QVERIFY(source.value(i) <= end);
    }
}

void tst_ValueAxisSource::texts_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("expected");

    const QLocale c = QLocale::c();
    QTest::newRow("whole numbers") << 0.0 << 100.0 << c << "" << "" << QStringList{"0", "20", "40", "60", "80", "100"};
    // The step of 0.2 needs one digit, and the labels share it, so the ends read "0.0" and "1.0"
    // rather than "0" and "1".
    QTest::newRow("to the step's digits") << 0.0 << 1.0 << c << "" << ""
                                          << QStringList{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"};
    QTest::newRow("2.5 steps") << 0.0 << 10.0 << c << "" << "" << QStringList{"0.0", "2.5", "5.0", "7.5", "10.0"};
    QTest::newRow("German") << 0.0 << 10.0 << QLocale(QLocale::German) << "" << ""
                            << QStringList{"0,0", "2,5", "5,0", "7,5", "10,0"};
    // Both are joined to the number as they are; the blank before the k is part of the suffix.
    QTest::newRow("prefix and suffix") << 0.0 << 4.0 << c << "$" << " k"
                                       << QStringList{"$0 k", "$1 k", "$2 k", "$3 k", "$4 k"};
    // The third label is the zero reached from below, and it has to be written without a sign.
    QTest::newRow("negative, no -0") << -0.2 << 0.2 << c << "" << ""
                                     << QStringList{"-0.2", "-0.1", "0.0", "0.1", "0.2"};
}

void tst_ValueAxisSource::texts()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QLocale, locale);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QStringList, expected);

    ValueAxisSource source;
    source.setFrom(from);
    source.setTo(to);
    // The number of steps is one less than the number of labels: five labels from 0 to 10 make
    // four steps of 2.5.
    source.setSteps(expected.size() - 1);
    source.setLocale(locale);
    source.setPrefix(prefix);
    source.setSuffix(suffix);
    QCOMPARE(labelsOf(source), expected);
}

void tst_ValueAxisSource::valueTexts_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    const QLocale c = QLocale::c();
    const int linear = ValueAxisSource::Linear;
    const int logarithmic = ValueAxisSource::Logarithmic;
    // Steps of 0.2 are written with one digit, a value between them with two.
    QTest::newRow("a digit finer than 0.2") << linear << 0.0 << 1.0 << c << "" << 0.1859262 << "0.19";
    // The same rounding as in the row before; only the decimal sign follows the locale.
    QTest::newRow("German") << linear << 0.0 << 1.0 << QLocale(QLocale::German) << "" << 0.1859262 << "0,19";
    // No digit that the value does not have.
    QTest::newRow("whole") << linear << 0.0 << 100.0 << c << "" << 62.0 << "62";
    // Two digits are allowed here and give 0.50, whose last zero is dropped.
    QTest::newRow("a tenth") << linear << 0.0 << 1.0 << c << "" << 0.5000001 << "0.5";
    // Steps of 20 need no digit, so a value gets one: 61.96 rounds to 62.0 and is shown as 62.
    QTest::newRow("rounds to whole") << linear << 0.0 << 100.0 << c << "" << 61.96 << "62";
    QTest::newRow("steps of 20") << linear << 0.0 << 100.0 << c << "$" << 18.59262 << "$18.6";
    // Steps of 20000 allow one digit as well, hence .7 and not .68. The comma comes from the
    // English locale.
    QTest::newRow("groups of thousands") << linear << 0.0 << 100000.0 << QLocale(QLocale::English) << ""
                                         << 12345.678 << "12,345.7";
    // Without a number there is no text at all, not even the prefix.
    QTest::newRow("not a number") << linear << 0.0 << 1.0 << c << "$" << qQNaN() << "";
    // On a logarithmic scale the distance between ticks varies, so the digits follow the value
    // instead: three significant ones make 123.456 into 123, and 0.012345 in the next row into
    // 0.0123.
    QTest::newRow("three digits on a log scale") << logarithmic << 1.0 << 1000.0 << c << "" << 123.456 << "123";
    QTest::newRow("small on a log scale") << logarithmic << 0.001 << 1.0 << c << "" << 0.012345 << "0.0123";
}

// What a read-out beside the labels shows for any value: as they are written, at most a digit
// finer, and without the zeros that value does not need.
void tst_ValueAxisSource::valueTexts()
{
    QFETCH(int, scale);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QLocale, locale);
    QFETCH(QString, prefix);
    QFETCH(double, value);
    QFETCH(QString, expected);

    ValueAxisSource source;
    source.setScale(ValueAxisSource::Scale(scale));
    source.setFrom(from);
    source.setTo(to);
    // Five steps fix the step of the linear rows and with it the digits allowed: 0.2 between 0 and
    // 1, 20 between 0 and 100.
    source.setSteps(5);
    source.setLocale(locale);
    source.setPrefix(prefix);
    QCOMPARE(source.valueText(value), expected);
}

void tst_ValueAxisSource::formatterFromQml()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The formatter is handed the value and the number of digits its step needs. Steps of 0.25
    // need two, which a percentage no longer does: 0.25 becomes 25 with 2 - 2 = 0 digits. The
    // suffix is added outside the formatter.
    component.setData(R"(
        import QtQml
        import org.orvik.plotvane
        ValueAxisSource {
            from: 0
            to: 1
            steps: 4
            suffix: " %"
            formatter: (value, decimals) => (value * 100).toFixed(Math.max(0, decimals - 2))
        })", QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *source = qobject_cast<ValueAxisSource *>(object.get());
    QVERIFY(source);
    QCOMPARE(source->decimals(), 2);
    QCOMPARE(labelsOf(*source), QStringList({"0 %", "25 %", "50 %", "75 %", "100 %"}));
    // A read-out goes through the same formatter, handed one digit more.
    QCOMPARE(source->valueText(0.1234), QStringLiteral("12.3 %"));

    // A formatter that throws leaves the label empty besides prefix and suffix, and warns.
    source->setFormatter(engine.evaluate("(function() { throw new Error('no') })"));
    // Has to be registered before the call that warns. It also makes the test fail if the warning
    // does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("formatter failed"));
    QCOMPARE(source->label(0), QStringLiteral(" %"));
}

void tst_ValueAxisSource::announcesOnlyChanges()
{
    RangeChart chart;
    ArraySource data;
    data.setArray({1, 4});
    chart.insertValueSource(0, &data);
    ValueAxisSource source;
    source.setAxis(ValueAxisSource::YAxis);
    source.setChart(&chart);
    // Attached after the setup, so the announcements made by setAxis() and setChart() are not
    // counted.
    QSignalSpy changes(&source, &ChartDataSource::dataChanged);

    // A new range moves the values' places even when the values stay: announced once.
    data.setArray({1, 4.5});
    QCOMPARE(changes.count(), 1);
    // An axis ending at 4 has these same five values; only the end has moved, to 4.5, and with it
    // the place of each value.
    QCOMPARE(itemsOf(source), parsed("0 1 2 3 4"));
    QCOMPARE(source.end(), 4.5);
    // The same range again: nothing.
    data.setArray({2, 4.5});
    // The axis starts at 0 whether the smallest value is 1 or 2, so its range is still 0 to 4.5.
    QCOMPARE(changes.count(), 1);
    // Five steps are the default, and axis and chart are the ones already set, so none of the
    // three calls changes anything.
    source.setSteps(5);
    source.setAxis(ValueAxisSource::YAxis);
    source.setChart(&chart);
    QCOMPARE(changes.count(), 1);
    source.setSteps(2);
    QCOMPARE(changes.count(), 2);
    // With two steps the step grows to 2.5, and its next multiple, 5, lies past the end at 4.5.
    QCOMPARE(itemsOf(source), parsed("0 2.5"));
}

void tst_ValueAxisSource::destroyedChartFallsBack()
{
    ValueAxisSource source;
    // These bounds wait in the background while a chart is set: the end reads 50 with the chart
    // and 1 again once it is gone.
    source.setFrom(0);
    source.setTo(1);
    {
        // The block destroys the data and then the chart, in reverse order of declaration, while
        // the source still refers to the chart.
        RangeChart chart;
        ArraySource data;
        data.setArray({10, 50});
        chart.insertValueSource(0, &data);
        source.setAxis(ValueAxisSource::YAxis);
        source.setChart(&chart);
        QCOMPARE(source.end(), 50.0);
    }
    QCOMPARE(source.chart(), nullptr);
    // chart() is null at once, but the range may follow only when events are processed, so this
    // comparison is retried until it holds or times out.
    QTRY_COMPARE(source.end(), 1.0);
    QCOMPARE(itemsOf(source), parsed("0 0.2 0.4 0.6 0.8 1"));
}

namespace {
// Milliseconds since the epoch, the unit in which a date axis takes its range and gives its
// values. The hour is read on the clock of the given zone, so the same hour in Berlin and in UTC
// gives different numbers.
qint64 at(int year, int month, int day, int hour, const QTimeZone &zone)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), zone).toMSecsSinceEpoch();
}
}

void tst_ValueAxisSource::scales_data()
{
    QTest::addColumn<ValueAxisSource::Scale>("scale");
    QTest::addColumn<QString>("timeZone");
    QTest::addColumn<double>("logBase");
    QTest::addColumn<bool>("minor");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("labels");

    const QTimeZone berlin("Europe/Berlin");
    const QTimeZone utc = QTimeZone::utc();
    QTest::newRow("days over the leap day")
        << ValueAxisSource::DateTime << "UTC" << 10.0 << false << double(at(2024, 2, 28, 0, utc))
        << double(at(2024, 3, 1, 0, utc)) << 2
        << QVariantList{double(at(2024, 2, 28, 0, utc)), double(at(2024, 2, 29, 0, utc)), double(at(2024, 3, 1, 0, utc))}
        << QStringList{"28 Feb", "29 Feb", "1 Mar"};
    // The night the clocks go back in Berlin has the hour from 02:00 twice.
    const qint64 midnight = at(2024, 10, 27, 0, berlin);
    QVariantList hours;
    // Adds hours of elapsed time, not hours on the clock: two hours after midnight it is 02:00,
    // three hours after it is 02:00 once more, and after four it is 03:00.
    for (int hour = 0; hour <= 4; ++hour)
        hours.append(double(midnight + hour * 3600000));
    QTest::newRow("hours into winter time")
        << ValueAxisSource::DateTime << "Europe/Berlin" << 10.0 << false << double(midnight)
        << double(midnight + 4 * 3600000) << 4 << hours << QStringList{"00:00", "01:00", "02:00", "02:00", "03:00"};
    // Minor ticks are a logarithmic scale's alone.
    QTest::newRow("time") << ValueAxisSource::DateTime << "UTC" << 10.0 << false << 0.0 << 3.6e6 << 4
                          << parsed("0 900000 1800000 2700000 3600000")
                          << QStringList{"00:00", "00:15", "00:30", "00:45", "01:00"};
    QTest::newRow("time, minor") << ValueAxisSource::DateTime << "UTC" << 10.0 << true << 0.0 << 3.6e6 << 4
                                 << QVariantList() << QStringList();
    // The values are the powers of the base within the range, both ends included: 0.01 is 10 to
    // the power of -2 and 1000 is 10 to the power of 3, which makes six.
    QTest::newRow("log 0.01 .. 1000") << ValueAxisSource::Logarithmic << "" << 10.0 << false << 0.01 << 1000.0 << 10
                                      << parsed("0.01 0.1 1 10 100 1000")
                                      << QStringList{"0.01", "0.1", "1", "10", "100", "1000"};
    // Minor values are the multiples between two powers, 2 to 9 and 20 to 90. The powers 1, 10 and
    // 100 are left out, as they are the values of the scale without minor.
    QTest::newRow("log minor") << ValueAxisSource::Logarithmic << "" << 10.0 << true << 1.0 << 100.0 << 10
                               << parsed("2 3 4 5 6 7 8 9 20 30 40 50 60 70 80 90")
                               << QStringList{"2", "3", "4", "5", "6", "7", "8", "9", "20", "30", "40", "50", "60",
                                              "70", "80", "90"};
    QTest::newRow("log base 2") << ValueAxisSource::Logarithmic << "" << 2.0 << false << 0.5 << 16.0 << 10
                                << parsed("0.5 1 2 4 8 16") << QStringList{"0.5", "1", "2", "4", "8", "16"};
    // Zero has no logarithm, so a range that starts there gets no values at all.
    QTest::newRow("log from 0") << ValueAxisSource::Logarithmic << "" << 10.0 << false << 0.0 << 100.0 << 5
                                << QVariantList() << QStringList();
    QTest::newRow("linear, minor") << ValueAxisSource::Linear << "" << 10.0 << true << 0.0 << 100.0 << 5
                                   << QVariantList() << QStringList();
}

void tst_ValueAxisSource::scales()
{
    QFETCH(ValueAxisSource::Scale, scale);
    QFETCH(QString, timeZone);
    QFETCH(double, logBase);
    QFETCH(bool, minor);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, steps);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, labels);

    // Checked first, so that a machine without time zone data fails with this message and not with
    // labels that are hours off.
    QVERIFY2(QTimeZone("Europe/Berlin").isValid(), "the time zone database (tzdata) has no Europe/Berlin");
    ValueAxisSource source;
    source.setScale(scale);
    source.setTimeZone(timeZone);
    source.setLogBase(logBase);
    source.setMinor(minor);
    source.setFrom(from);
    source.setTo(to);
    source.setSteps(steps);
    QCOMPARE(itemsOf(source), values);
    QCOMPARE(labelsOf(source), labels);
    // value() gives as a plain double what item() wraps in a variant, and the two have to agree.
    for (int i = 0; i < source.itemCount(); ++i)
        QCOMPARE(source.value(i), values.at(i).toDouble());
    // The bounds are the ones that were set, even in the rows that end up without values, such as
    // the logarithmic range from 0.
    QCOMPARE(source.minimum(), QVariant(from));
    QCOMPARE(source.maximum(), QVariant(to));
    QVERIFY(!source.item(source.itemCount()).isValid());
}

// Along a logarithmic axis a value lies where its logarithm does; along the others where itself does.
void tst_ValueAxisSource::logarithmicPositions()
{
    ValueAxisSource source;
    source.setFrom(2);
    source.setTo(5000);
    source.setSteps(10);
    for (int i = 0; i < source.itemCount(); ++i)
        QCOMPARE(source.position(i), (source.value(i) - 2.0) / 4998.0);
    source.setScale(ValueAxisSource::Logarithmic);
    // Of the powers of ten, 1 lies below the start at 2 and 10000 beyond the end at 5000, so three
    // are left.
    QCOMPARE(itemsOf(source), parsed("10 100 1000"));
    for (int i = 0; i < source.itemCount(); ++i) {
        const double expected = (std::log10(source.value(i)) - std::log10(2.0)) / (std::log10(5000.0) - std::log10(2.0));
        QVERIFY(qFuzzyCompare(source.position(i), expected));
    }
    // An index outside the values gives 0.0. That is also the place of the axis start, so the
    // result alone does not tell the two apart.
    QCOMPARE(source.position(-1), 0.0);
    QCOMPARE(source.position(source.itemCount()), 0.0);
    // Any value: 20 lies as far above 2 as 500 below 5000; 0 and below have no place.
    QVERIFY(qFuzzyCompare(source.positionOf(20), 1.0 - source.positionOf(500)));
    QCOMPARE(source.positionOf(2), 0.0);
    QCOMPARE(source.positionOf(5000), 1.0);
    // A place beyond the end is not cut off at 1: 50000 lies a whole decade above 5000.
    QVERIFY(source.positionOf(50000) > 1.0);
    QCOMPARE(source.positionOf(0), 0.0);
    QCOMPARE(source.positionOf(-3), 0.0);
    // The step texts say how many digits: the most any value needs.
    source.setFrom(0.001);
    // The smallest value, 0.001, needs three digits, while 1000 needs none.
    QCOMPARE(source.decimals(), 3);
    // The distance between neighbouring powers grows along the axis, so there is no single step to
    // report.
    QCOMPARE(source.step(), 0.0);
}

void tst_ValueAxisSource::scaleSetters()
{
    ValueAxisSource source;
    QCOMPARE(source.scale(), ValueAxisSource::Linear);
    QCOMPARE(source.logBase(), 10.0);
    QCOMPARE(source.timeZone(), QString());
    QVERIFY(!source.minor());
    QSignalSpy scaleChanges(&source, &ValueAxisSource::scaleChanged);
    QSignalSpy baseChanges(&source, &ValueAxisSource::logBaseChanged);
    QSignalSpy changes(&source, &ChartDataSource::dataChanged);

    // What QML hands over that is no scale or no base is the default.
    source.setScale(ValueAxisSource::Scale(7));
    QCOMPARE(source.scale(), ValueAxisSource::Linear);
    // The number 7 became Linear, which the scale already was, so nothing is signalled.
    QCOMPARE(scaleChanges.count(), 0);
    source.setScale(ValueAxisSource::Logarithmic);
    QCOMPARE(scaleChanges.count(), 1);
    QCOMPARE(changes.count(), 1);
    source.setLogBase(2);
    QCOMPARE(baseChanges.count(), 1);
    // A usable base is finite and greater than 1. Each pass ends by setting 2 again, so that the
    // next bad value has a base other than the default to replace.
    for (double bad : {1.0, 0.5, -2.0, qQNaN(), qInf()}) {
        source.setLogBase(bad);
        QCOMPARE(source.logBase(), 10.0);
        source.setLogBase(2);
    }
    // A base that gives the same ticks announces no new data.
    source.setFrom(1);
    // 1 is a power of any base, so a range from 1 to 1 holds the same single value with base 2 and
    // with base 3.
    source.setTo(1);
    // The setters above have announced changes of their own, so the count is compared with what it
    // was just before the new base.
    const int before = changes.count();
    source.setLogBase(3);
    QCOMPARE(changes.count(), before);
    QCOMPARE(itemsOf(source), parsed("1"));
}

void tst_ValueAxisSource::timeZones()
{
    QVERIFY2(QTimeZone("Europe/Berlin").isValid(), "the time zone database (tzdata) has no Europe/Berlin");
    ValueAxisSource source;
    source.setScale(ValueAxisSource::DateTime);
    // Noon to 18:00 UTC on a winter day: Berlin's clock is an hour ahead.
    const qint64 noon = at(2024, 1, 10, 12, QTimeZone::utc());
    source.setFrom(double(noon));
    source.setTo(double(noon + 6 * 3600000));
    source.setSteps(2);
    source.setTimeZone(QStringLiteral("UTC"));
    QCOMPARE(labelsOf(source), QStringList({"12:00", "15:00", "18:00"}));
    QSignalSpy changes(&source, &ChartDataSource::dataChanged);
    source.setTimeZone(QStringLiteral("Europe/Berlin"));
    QCOMPARE(changes.count(), 1);
    // Three-hour steps on Berlin's clock: 15:00, 18:00 there.
    QCOMPARE(labelsOf(source), QStringList({"15:00", "18:00"}));
    // Ticks are round on the zone's own clock and are not counted from the start of the range.
    // Noon UTC is 13:00 in Berlin, so the first tick, 15:00 there, comes two hours after the
    // start.
    QCOMPARE(source.value(0), double(noon + 2 * 3600000));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown time zone.*UTC is used"));
    source.setTimeZone(QStringLiteral("Europe/Nowhere"));
    // The unknown name is kept and reads back as it was set; only the ticks and their labels fall
    // back to UTC.
    QCOMPARE(source.timeZone(), QStringLiteral("Europe/Nowhere"));
    QCOMPARE(labelsOf(source), QStringList({"12:00", "15:00", "18:00"}));
    // Empty: the machine's own zone.
    source.setTimeZone(QString());
    // A machine whose own zone is not valid gets UTC, and the expected value allows for both
    // cases.
    QCOMPARE(source.timeTicks().timeZone(), QTimeZone::systemTimeZone().isValid() ? QTimeZone::systemTimeZone()
                                                                                 : QTimeZone::utc());
    // The step is given in milliseconds, like the values: three hours are 10800000. A date scale
    // has no decimals to report, hence the 0.
    QCOMPARE(source.step(), 3.0 * 3600000);
    QCOMPARE(source.decimals(), 0);
}

void tst_ValueAxisSource::timeFormatterFromQml()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The formatter receives the time in milliseconds since the epoch, which JavaScript's Date
    // takes directly, and 0 as the decimals, so hour 3 becomes "3.0" and then "3.0 h". Date.UTC()
    // counts months from 0, which makes the range the first twelve hours of 1 January; four steps
    // over it are three hours each.
    component.setData(R"(
        import QtQml
        import org.orvik.plotvane
        ValueAxisSource {
            scale: ValueAxisSource.DateTime
            timeZone: "UTC"
            from: Date.UTC(2024, 0, 1)
            to: Date.UTC(2024, 0, 1, 12)
            steps: 4
            suffix: " h"
            formatter: (value, decimals) => new Date(value).getUTCHours() + "." + decimals
        })", QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *source = qobject_cast<ValueAxisSource *>(object.get());
    QVERIFY(source);
    QCOMPARE(labelsOf(*source), QStringList({"0.0 h", "3.0 h", "6.0 h", "9.0 h", "12.0 h"}));
}

// The main() made here also creates the application object, on which the event processing in
// destroyedChartFallsBack() depends.
QTEST_MAIN(tst_ValueAxisSource)
#include "tst_valueaxissource.moc"
