#include "arraysource.h"
#include "valueaxissource.h"

#include "itemsof.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

using namespace Plotvane;

namespace {
// The smallest concrete XY chart: its computed range follows its data as in the real charts.
class RangeChart : public XYChart
{
protected:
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
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void defaults();
    void followsChart_data();
    void followsChart();
    void texts_data();
    void texts();
    void formatterFromQml();
    void announcesOnlyChanges();
    void destroyedChartFallsBack();
};

void tst_ValueAxisSource::defaults()
{
    ValueAxisSource source;
    QCOMPARE(source.chart(), nullptr);
    QCOMPARE(source.axis(), ValueAxisSource::XAxis);
    QCOMPARE(source.steps(), 5);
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
    QTest::newRow("y 0.3 .. 9.7") << ten << ValueAxisSource::YAxis << false << 5 << "0 2 4 6 8" << 0.0 << 9.7;
    QTest::newRow("y 0.3 .. 9.7 rounded") << ten << ValueAxisSource::YAxis << true << 5 << "0 2 4 6 8 10" << 0.0
                                          << 10.0;
    QTest::newRow("y 3 .. 95 rounded") << QVariantList{3, 95} << ValueAxisSource::YAxis << true << 5
                                       << "0 20 40 60 80 100" << 0.0 << 100.0;
    QTest::newRow("y 1234 .. 98765 rounded") << QVariantList{1234, 98765} << ValueAxisSource::YAxis << true << 5
                                             << "0 20000 40000 60000 80000 100000" << 0.0 << 100000.0;
    QTest::newRow("y negative") << QVariantList{-0.37, 0.12} << ValueAxisSource::YAxis << true << 5
                                << "-0.4 -0.2 0 0.2" << -0.4 << 0.2;
    // The first item at the left edge, the last at the right: ten items span 0 .. 9.
    QTest::newRow("x ten items") << ten << ValueAxisSource::XAxis << false << 5 << "0 2 4 6 8" << 0.0 << 9.0;
    QTest::newRow("x three items") << QVariantList{1, 2, 3} << ValueAxisSource::XAxis << false << 5 << "0 1 2"
                                   << 0.0 << 2.0;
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
    QTest::newRow("to the step's digits") << 0.0 << 1.0 << c << "" << ""
                                          << QStringList{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"};
    QTest::newRow("2.5 steps") << 0.0 << 10.0 << c << "" << "" << QStringList{"0.0", "2.5", "5.0", "7.5", "10.0"};
    QTest::newRow("German") << 0.0 << 10.0 << QLocale(QLocale::German) << "" << ""
                            << QStringList{"0,0", "2,5", "5,0", "7,5", "10,0"};
    QTest::newRow("prefix and suffix") << 0.0 << 4.0 << c << "$" << " k"
                                       << QStringList{"$0 k", "$1 k", "$2 k", "$3 k", "$4 k"};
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
    source.setSteps(expected.size() - 1);
    source.setLocale(locale);
    source.setPrefix(prefix);
    source.setSuffix(suffix);
    QCOMPARE(labelsOf(source), expected);
}

void tst_ValueAxisSource::formatterFromQml()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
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

    // A formatter that throws leaves the label empty besides prefix and suffix, and warns.
    source->setFormatter(engine.evaluate("(function() { throw new Error('no') })"));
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
    QSignalSpy changes(&source, &ChartDataSource::dataChanged);

    // A new range moves the values' places even when the values stay: announced once.
    data.setArray({1, 4.5});
    QCOMPARE(changes.count(), 1);
    QCOMPARE(itemsOf(source), parsed("0 1 2 3 4"));
    QCOMPARE(source.end(), 4.5);
    // The same range again: nothing.
    data.setArray({2, 4.5});
    QCOMPARE(changes.count(), 1);
    source.setSteps(5);
    source.setAxis(ValueAxisSource::YAxis);
    source.setChart(&chart);
    QCOMPARE(changes.count(), 1);
    source.setSteps(2);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(itemsOf(source), parsed("0 2.5"));
}

void tst_ValueAxisSource::destroyedChartFallsBack()
{
    ValueAxisSource source;
    source.setFrom(0);
    source.setTo(1);
    {
        RangeChart chart;
        ArraySource data;
        data.setArray({10, 50});
        chart.insertValueSource(0, &data);
        source.setAxis(ValueAxisSource::YAxis);
        source.setChart(&chart);
        QCOMPARE(source.end(), 50.0);
    }
    QCOMPARE(source.chart(), nullptr);
    QTRY_COMPARE(source.end(), 1.0);
    QCOMPARE(itemsOf(source), parsed("0 0.2 0.4 0.6 0.8 1"));
}

QTEST_MAIN(tst_ValueAxisSource)
#include "tst_valueaxissource.moc"
