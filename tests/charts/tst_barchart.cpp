/*
 * Drives BarChart through Qt Test and compares its bar values, colours, layout and scene graph
 * nodes with figures worked out by hand. Fixture builds a chart with its sources, and the tests
 * then change the chart or the sources and read the derived data back through ChartInspector. The
 * paint tests call updatePaintNode() themselves and pass the returned root into the next call, as
 * the scene graph would. Ownership of that root matters, because the chart may keep it, replace it
 * or return nothing. Many expected numbers rest on the fixture's 600 x 300 size and on the values
 * in TwoSources.
 */
#include "arraysource.h"
#include "chartinspector_p.h"
#include "barchart.h"
#include "barchartnode_p.h"
#include "barnode_p.h"
#include "dirtymarks.h"

#include <QtQuick/QSGTransformNode>
#include <QtTest/QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Plotvane;

// BarChart's derived data (bar values and colours), its layout and its node tree.
class tst_BarChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots as test functions. One whose name ends in _data is not a test
    // itself: it fills the table for the function of the same name, which then runs once per row
    // and reads its columns with QFETCH.
    void defaults();
    void layoutSetters_data();
    void layoutSetters();
    void barValues_data();
    void barValues();
    void dimmedTowardBackground_data();
    void dimmedTowardBackground();
    void noColourSourceNoBars();
    void removedSourcesDropTheirBars();
    void wideFixedRangeIsBounded();
    void denseBarsFollowTheColumns();
    void layout_data();
    void layout();
    void nodeTree();
    void repeatedPaintTouchesNothing_data();
    void repeatedPaintTouchesNothing();
};

namespace {
// These feed the row that checks how items without a finite value are drawn.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// The rows name colours by their position here, so reordering the list changes what they expect.
// Six entries are just enough for two sources of three items when each bar takes its own colour.
const QList<QColor> Palette = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};

// Gives the tests the render-thread side, which they call on their own thread: no window
// exists, so nothing else touches the chart. As in a frame, the polish pass runs first.
class LaidOutBarChart : public BarChart
{
public:
    // QQuickItem declares this function protected; the public override is what lets the tests call
    // it directly.
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override
    {
        // Without a window no frame loop runs the polish pass, so it has to be requested here,
        // before the nodes are built from its results.
        ensurePolished();
        return BarChart::updatePaintNode(node, data);
    }
};

// A chart with its value sources (destroyed first, as sources often are) and a colour source.
struct Fixture
{
    // An empty list gives a chart with colours but no value sources, for tests that insert their
    // own later. With withColors false the colour source still exists, but it stays empty and is
    // not attached to the chart.
    explicit Fixture(const QList<QVariantList> &values, bool withColors = true)
    {
        // The width is part of the expected results: tests that count pixel columns expect 600 of
        // them, or 300 once the bars are horizontal.
        chart->setSize(QSizeF(600, 300));
        if (withColors) {
            QVariantList colorList;
            for (const QColor &color : Palette)
                colorList.append(color);
            colors->setArray(colorList);
            chart->setColorSource(colors.get());
        }
        for (const QVariantList &array : values) {
            sources.push_back(std::make_unique<ArraySource>());
            sources.back()->setArray(array);
            // Inserting at the current count appends, so a source has the same index in the chart
            // as in the list. The chart gets a raw pointer; the fixture stays the owner.
            chart->insertValueSource(int(chart->valueSources().size()), sources.back().get());
        }
    }

    // Members are destroyed in reverse order of declaration: the value sources, then the colour
    // source, then the chart. The chart is therefore still alive when its sources go away, and
    // moving this line down would change that.
    std::unique_ptr<LaidOutBarChart> chart = std::make_unique<LaidOutBarChart>();
    std::unique_ptr<ArraySource> colors = std::make_unique<ArraySource>();
    std::vector<std::unique_ptr<ArraySource>> sources;
};

// The largest value is 6 and the largest sum at one index is 3 + 6 = 9, which is where the sixths
// and ninths in the expected values come from.
const QList<QVariantList> TwoSources = {{1, 2, 3}, {4, 5, 6}};
}

void tst_BarChart::defaults()
{
    BarChart chart;
    QCOMPARE(chart.spacing(), 0.0);
    QCOMPARE(chart.barWidth(), double(BarChart::AutoWidth));
    // The number is checked as well as the name: if the constant got another value, the comparison
    // above would still pass but this one would fail.
    QCOMPARE(chart.barWidth(), -2.0);
    QCOMPARE(chart.radius(), 0.0);
    QCOMPARE(chart.orientation(), BarChart::VerticalOrientation);
    QCOMPARE(chart.backgroundColor(), QColor(Qt::transparent));
    QVERIFY(ChartInspector::barValues(chart).isEmpty());
    // Qt Quick calls updatePaintNode() only for items that have this flag, so a chart without it
    // would draw nothing.
    QVERIFY(chart.flags().testFlag(QQuickItem::ItemHasContents));
}

// Each row's value must differ from the default checked in defaults(). Setting a property to the
// value it already has emits no signal, and the test expects exactly one.
void tst_BarChart::layoutSetters_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("spacing") << QByteArray("spacing") << QVariant(4.0);
    QTest::newRow("barWidth") << QByteArray("barWidth") << QVariant(20.0);
    QTest::newRow("radius") << QByteArray("radius") << QVariant(6.0);
    // fromValue() keeps the enum type in the QVariant, so it can be compared with what reading the
    // property returns.
    QTest::newRow("orientation") << QByteArray("orientation") << QVariant::fromValue(BarChart::HorizontalOrientation);
    QTest::newRow("backgroundColor") << QByteArray("backgroundColor") << QVariant(QColor(Qt::darkGray));
}

void tst_BarChart::layoutSetters()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);

    Fixture fixture(TwoSources);
    LaidOutBarChart &chart = *fixture.chart;
    const QList<QList<BarValue>> values = ChartInspector::barValues(chart);
    // The notify signal is looked up from the property's name, so a new row needs just a name and
    // a value. The property must have a NOTIFY signal, or the spy has nothing to watch.
    const QMetaProperty meta = chart.metaObject()->property(chart.metaObject()->indexOfProperty(property));
    // Both spies are created after the fixture has filled the chart, so they count what the setter
    // causes and not the setup.
    QSignalSpy changed(&chart, meta.notifySignal());
    QSignalSpy dataChanged(&chart, &Chart::dataChanged);

    QVERIFY(chart.setProperty(property, value));
    QCOMPARE(chart.property(property), value);
    QCOMPARE(changed.size(), 1);
    // Only the layout changes; the bar values are not recomputed.
    QCOMPARE(dataChanged.size(), 0);
    QCOMPARE(ChartInspector::barValues(chart).size(), values.size());

    // The same value again: nothing.
    QVERIFY(chart.setProperty(property, value));
    QCOMPARE(changed.size(), 1);
}

void tst_BarChart::barValues_data()
{
    QTest::addColumn<QList<QVariantList>>("sources");
    QTest::addColumn<QVariantMap>("properties");
    // The outer list has one entry per slot along the x axis, the inner one a bar per source.
    // Values are fractions of the y range: with an automatic range up to 6, the item 4 becomes 4 /
    // 6.
    QTest::addColumn<QList<QList<double>>>("values");
    // Palette indices of the bars' colours; -1 is an invalid colour. Indices other than a
    // "highlight" property are expected desaturated.
    QTest::addColumn<QList<QList<int>>>("colors");

    // By default a bar's colour index is the index of its source, so the two bars of a slot have
    // colours 0 and 1 in all three slots.
    const QList<QList<int>> eachSource = {{0, 1}, {0, 1}, {0, 1}};
    QTest::newRow("grouped") << TwoSources << QVariantMap()
                             << QList<QList<double>>{{1 / 6.0, 4 / 6.0}, {2 / 6.0, 5 / 6.0}, {3 / 6.0, 1.0}} << eachSource;
    // A stacked bar holds the running sum up to its source, not its own share. In the second slot
    // that is 2 and then 2 + 5 = 7, out of the largest total, 9.
    QTest::newRow("stacked") << TwoSources << QVariantMap{{"stacked", true}}
                             << QList<QList<double>>{{1 / 9.0, 5 / 9.0}, {2 / 9.0, 7 / 9.0}, {3 / 9.0, 9 / 9.0}}
                             << eachSource;
    // The items fill the slots backwards, so the first slot holds the last items, 3 and 6. The
    // order of the sources within a slot stays as it was.
    QTest::newRow("zero at end") << TwoSources << QVariantMap{{"direction", QVariant::fromValue(XYChart::Direction::ZeroAtEnd)}}
                                 << QList<QList<double>>{{3 / 6.0, 1.0}, {2 / 6.0, 5 / 6.0}, {1 / 6.0, 4 / 6.0}}
                                 << eachSource;
    // Here the colour index is the item's index within its source, so both bars of a slot share a
    // colour.
    QTest::newRow("index source values") << TwoSources << QVariantMap{{"indexingMode", Chart::IndexSourceValues}}
                                         << QList<QList<double>>{{1 / 6.0, 4 / 6.0}, {2 / 6.0, 5 / 6.0}, {3 / 6.0, 1.0}}
                                         << QList<QList<int>>{{0, 0}, {1, 1}, {2, 2}};
    // The colour index runs on through all bars, slot by slot: with two sources, the bars of the
    // second slot have indices 2 and 3.
    QTest::newRow("index all values") << TwoSources << QVariantMap{{"indexingMode", Chart::IndexAllValues}}
                                      << QList<QList<double>>{{1 / 6.0, 4 / 6.0}, {2 / 6.0, 5 / 6.0}, {3 / 6.0, 1.0}}
                                      << QList<QList<int>>{{0, 1}, {2, 3}, {4, 5}};
    // With ZeroAtEnd the colours follow the items, not the slots.
    QTest::newRow("index source values, zero at end")
        << TwoSources
        << QVariantMap{{"indexingMode", Chart::IndexSourceValues},
                       {"direction", QVariant::fromValue(XYChart::Direction::ZeroAtEnd)}}
        << QList<QList<double>>{{3 / 6.0, 1.0}, {2 / 6.0, 5 / 6.0}, {1 / 6.0, 4 / 6.0}}
        << QList<QList<int>>{{2, 2}, {1, 1}, {0, 0}};
    // The highlighted colour index keeps its colour, every other one is desaturated.
    QTest::newRow("highlight, each source") << TwoSources << QVariantMap{{"highlight", 1}}
                                            << QList<QList<double>>{{1 / 6.0, 4 / 6.0}, {2 / 6.0, 5 / 6.0}, {3 / 6.0, 1.0}}
                                            << eachSource;
    // Index 2 is the first bar of the second slot. It alone stays blue, and the other five bars
    // are expected desaturated, including the other bar in its slot.
    QTest::newRow("highlight, all values") << TwoSources
                                           << QVariantMap{{"highlight", 2}, {"indexingMode", Chart::IndexAllValues}}
                                           << QList<QList<double>>{{1 / 6.0, 4 / 6.0}, {2 / 6.0, 5 / 6.0}, {3 / 6.0, 1.0}}
                                           << QList<QList<int>>{{0, 1}, {2, 3}, {4, 5}};
    // The short source still has a bar in each slot, with the value 0 where it has no item. The
    // number of bars per slot therefore stays equal to the number of sources.
    QTest::newRow("shorter source") << QList<QVariantList>{{1, 2, 3}, {3}} << QVariantMap()
                                    << QList<QList<double>>{{1 / 3.0, 1.0}, {2 / 3.0, 0.0}, {1.0, 0.0}} << eachSource;
    // The upper limit is exclusive: from 1 to 3 shows the items at indices 1 and 2, which are 2
    // and 3. They are still divided by 4, so the automatic y range also covers the items that are
    // not shown.
    QTest::newRow("fixed x range") << QList<QVariantList>{{1, 2, 3, 4}} << QVariantMap{{"x.from", 1}, {"x.to", 3}}
                                   << QList<QList<double>>{{2 / 4.0}, {3 / 4.0}} << QList<QList<int>>{{0}, {0}};
    // Values are not clamped to the range at this stage: 25 in a range of 0 to 10 stays 2.5, and
    // -5 stays -0.5.
    QTest::newRow("outside a fixed y range") << QList<QVariantList>{{25, -5}} << QVariantMap{{"y.from", 0}, {"y.to", 10}}
                                             << QList<QList<double>>{{2.5}, {-0.5}} << QList<QList<int>>{{0}, {0}};
    // Normalising against a range of distance 0 gives NaN; such bars keep a finite 0.
    QTest::newRow("distance 0") << QList<QVariantList>{{0, 0}, {0, 0}} << QVariantMap()
                                << QList<QList<double>>{{0, 0}, {0, 0}} << QList<QList<int>>{{0, 1}, {0, 1}};
    QTest::newRow("distance 0, stacked") << QList<QVariantList>{{0, 0}, {0, 0}} << QVariantMap{{"stacked", true}}
                                         << QList<QList<double>>{{0, 0}, {0, 0}} << QList<QList<int>>{{0, 1}, {0, 1}};
    // NaN and both infinities become 0, while 2 in a range of 0 to 8 gives 0.25. The y range is
    // fixed so that the result does not depend on what an automatic range makes of such items.
    QTest::newRow("non-finite items") << QList<QVariantList>{{NaN, 2, Inf, -Inf}} << QVariantMap{{"y.from", 0}, {"y.to", 8}}
                                      << QList<QList<double>>{{0}, {0.25}, {0}, {0}} << QList<QList<int>>{{0}, {0}, {0}, {0}};
    // The seventh bar has index 6, one past the palette. It keeps its value and gets an invalid
    // colour; the indices do not wrap round to the first colour.
    QTest::newRow("fewer colours than bars") << QList<QVariantList>{{1, 2, 3, 4, 5, 6, 7}}
                                             << QVariantMap{{"indexingMode", Chart::IndexAllValues}}
                                             << QList<QList<double>>{{1 / 7.0}, {2 / 7.0}, {3 / 7.0}, {4 / 7.0},
                                                                     {5 / 7.0}, {6 / 7.0}, {1.0}}
                                             << QList<QList<int>>{{0}, {1}, {2}, {3}, {4}, {5}, {-1}};
}

void tst_BarChart::barValues()
{
    QFETCH(QList<QVariantList>, sources);
    QFETCH(QVariantMap, properties);
    QFETCH(QList<QList<double>>, values);
    QFETCH(QList<QList<int>>, colors);

    // "x.NAME" and "y.NAME" are properties of a fixed x or y range, the others of the chart.
    const auto setProperties = [&properties](LaidOutBarChart &chart) {
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            // A row that names a limit needs a fixed range, so automatic ranging is switched off
            // before the limit is set.
            if (it.key().startsWith(QLatin1String("x.")))
                chart.xRange()->setAutomatic(false);
            if (it.key().startsWith(QLatin1String("y.")))
                chart.yRange()->setAutomatic(false);
            // The cast gives the conditional expression a common type, since a range and a chart
            // are different classes that share QObject as a base.
            QObject *target = it.key().startsWith(QLatin1String("x.")) ? chart.xRange()
                : it.key().startsWith(QLatin1String("y.")) ? chart.yRange() : static_cast<QObject *>(&chart);
            const QString name = it.key().contains(QLatin1Char('.')) ? it.key().mid(2) : it.key();
            // setProperty() returns false for a property the class does not declare, so a misspelt
            // key in a row fails here. QVERIFY returns from the lambda only: the test is marked as
            // failed, but its caller carries on.
            QVERIFY(target->setProperty(name.toLatin1(), it.value()));
        }
    };

    // The same bars whether the properties come before the sources or change afterwards.
    for (const bool propertiesFirst : {true, false}) {
        // Each pass starts with a new chart, so nothing set in the first pass can hide a missing
        // update in the second.
        Fixture fixture({});
        LaidOutBarChart &chart = *fixture.chart;
        if (propertiesFirst)
            setProperties(chart);
        for (const QVariantList &array : sources) {
            fixture.sources.push_back(std::make_unique<ArraySource>());
            fixture.sources.back()->setArray(array);
            chart.insertValueSource(int(chart.valueSources().size()), fixture.sources.back().get());
        }
        if (!propertiesFirst)
            setProperties(chart);

        const QList<QList<BarValue>> bars = ChartInspector::barValues(chart);
        QCOMPARE(bars.size(), values.size());
        for (qsizetype slot = 0; slot < bars.size(); ++slot) {
            // The sizes are checked before the elements are read, because at() asserts on an index
            // out of range.
            QCOMPARE(bars.at(slot).size(), values.at(slot).size());
            for (qsizetype i = 0; i < bars.at(slot).size(); ++i) {
                const BarValue &bar = bars.at(slot).at(i);
                // An absolute tolerance treats an expected 0 like any other value, which a
                // relative one would not. A NaN also fails, since a comparison with NaN is false.
                QVERIFY2(std::abs(bar.value - values.at(slot).at(i)) < 1e-6,
                         qPrintable(QStringLiteral("properties %1, slot %2 bar %3: %4")
                                        .arg(propertiesFirst ? "first" : "last").arg(slot).arg(i).arg(bar.value)));
                const int index = colors.at(slot).at(i);
                // Rows without a highlight get -1 here, which switches off the desaturation below.
                // With highlight 1, a bar with colour index 0 is expected desaturated and one with
                // index 1 keeps its plain palette colour.
                const int highlight = properties.value(QStringLiteral("highlight"), -1).toInt();
                QColor expected = index < 0 ? QColor() : Palette.at(index);
                if (index >= 0 && highlight >= 0 && index != highlight)
                    expected = Chart::desaturate(expected);
                QCOMPARE(bar.color, expected);
            }
        }
    }
}

namespace {
// WCAG relative luminance and contrast ratio of opaque colours.
double luminance(const QColor &color)
{
    // Turns a gamma-encoded sRGB channel into linear light, with a straight segment near black.
    // Alpha plays no part, so callers have to deal with translucent colours themselves.
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the lighter colour over the darker makes the order of the arguments irrelevant. Equal
    // colours give 1, and white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
}

void tst_BarChart::dimmedTowardBackground_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("background");

    // Series colours of the controls against a dark and a light background.
    QTest::newRow("blue on dark") << QColor("#327be2") << QColor("#2a2c33");
    QTest::newRow("olive on dark") << QColor("#84840b") << QColor("#2a2c33");
    QTest::newRow("orange on white") << QColor("#e24612") << QColor(Qt::white);
    // Room to fade: far more contrast than needed.
    QTest::newRow("yellow on black") << QColor(Qt::yellow) << QColor(Qt::black);
    // About 16 : 1, so the test also demands that the contrast drops here.
    QTest::newRow("navy on white") << QColor(0, 0, 128) << QColor(Qt::white);
    // Already hard to read: it keeps the contrast it has.
    QTest::newRow("yellow on white") << QColor(Qt::yellow) << QColor(Qt::white);
    // About 1.6 : 1 to begin with, so the limit for this row is its own contrast and not 3 : 1.
    QTest::newRow("purple on dark") << QColor("#6a2c9c") << QColor("#2a2c33");
    // Shows that dimming keeps the alpha. Contrast is measured with the alpha dropped, and opaque
    // red on black has 5.25 : 1, so this row has to fade as well.
    QTest::newRow("translucent red on black") << QColor::fromRgbF(1, 0, 0, 0.4f) << QColor(Qt::black);
}

// With a dimColor, the bars of the other series lose most of their colour and fade toward the
// background, but never below 3 : 1 against it (nor below the contrast they had); without one,
// they are desaturated as before.
void tst_BarChart::dimmedTowardBackground()
{
    QFETCH(QColor, color);
    QFETCH(QColor, background);

    Fixture fixture({{1, 2}, {3, 4}});
    LaidOutBarChart &chart = *fixture.chart;
    // These two colours replace the palette. Colours go by source, so the first source is red and,
    // with highlight 0, keeps its colour, while the second has the row's colour and is dimmed.
    fixture.colors->setArray({QColor(Qt::red), color});
    chart.setHighlight(0);
    QSignalSpy dimChanged(&chart, &Chart::dimColorChanged);
    chart.setDimColor(background);
    QCOMPARE(dimChanged.size(), 1);

    const QColor dimmed = ChartInspector::barValues(chart).at(0).at(1).color;
    QCOMPARE(ChartInspector::barValues(chart).at(0).at(0).color, QColor(Qt::red));
    QCOMPARE(ChartInspector::barValues(chart).at(1).at(1).color, dimmed);
    QVERIFY(qAbs(dimmed.alphaF() - color.alphaF()) < 0.002);

    // Both colours are made opaque because contrast() is defined for opaque colours; the alpha has
    // already been checked on its own.
    const QColor opaque = QColor::fromRgbF(color.redF(), color.greenF(), color.blueF());
    const QColor dimmedOpaque = QColor::fromRgbF(dimmed.redF(), dimmed.greenF(), dimmed.blueF());
    const double own = contrast(opaque, background);
    const double after = contrast(dimmedOpaque, background);
    // The lower bound is 3 : 1, or the colour's own contrast if that is less. Navy on white may
    // fall from about 16 to 3, while yellow on white starts near 1.07 and has to stay there. The
    // 0.01 allows for rounding.
    QVERIFY2(after >= std::min(3.0, own) - 0.01, qPrintable(QStringLiteral("%1 : 1 from %2 : 1").arg(after).arg(own)));
    // Dimmed: greyer, and nearer the background wherever there was room.
    QVERIFY2(dimmed.hsvSaturationF() < 0.6 * color.hsvSaturationF(), qPrintable(dimmed.name()));
    // Between 3 and 3.5 there is too little room above the limit to demand a clear drop, so the
    // contrast is required to fall only from 3.5 upwards.
    if (own > 3.5)
        QVERIFY2(after < own - 0.1, qPrintable(QStringLiteral("%1 : 1 from %2 : 1").arg(after).arg(own)));

    chart.resetDimColor();
    QVERIFY(!chart.dimColor().isValid());
    // The spy's count is a running total: one signal from setting the colour and one from
    // resetting it.
    QCOMPARE(dimChanged.size(), 2);
    QCOMPARE(ChartInspector::barValues(chart).at(0).at(1).color, Chart::desaturate(color));
}

void tst_BarChart::noColourSourceNoBars()
{
    Fixture fixture(TwoSources, false);
    LaidOutBarChart &chart = *fixture.chart;
    QVERIFY(ChartInspector::barValues(chart).isEmpty());
    QVERIFY(ChartInspector::calculateBars(chart).isEmpty());

    // This colour source is empty, as the fixture fills it only when it attaches it. The three
    // slots appear all the same: what counts is that a source is set, not how many colours it has.
    chart.setColorSource(fixture.colors.get());
    QCOMPARE(ChartInspector::barValues(chart).size(), 3);

    // Without colours the bars stay while the value sources are the same list; a change of
    // that list drops them.
    const QList<QList<BarValue>> values = ChartInspector::barValues(chart);
    chart.setColorSource(nullptr);
    QCOMPARE(ChartInspector::barValues(chart).size(), values.size());
    QCOMPARE(ChartInspector::barValues(chart).first().first().value, values.first().first().value);
    // Recomputed bars would now start with 9 / 9 = 1, so finding the old 1 / 6 shows that the
    // earlier values were kept.
    fixture.sources.front()->setArray({9, 9, 9});
    QCOMPARE(ChartInspector::barValues(chart).first().first().value, values.first().first().value);
    chart.removeValueSource(1);
    QVERIFY(ChartInspector::barValues(chart).isEmpty());
}

void tst_BarChart::removedSourcesDropTheirBars()
{
    Fixture fixture({{1, 2, 3}, {4, 5, 6}, {7, 8}});
    LaidOutBarChart &chart = *fixture.chart;
    QCOMPARE(ChartInspector::barValues(chart).size(), 3);
    // Three slots of three bars, counting the bar of value 0 that stands in for the third source's
    // missing item.
    QCOMPARE(ChartInspector::calculateBars(chart).size(), 9);

    chart.removeValueSource(0);
    QCOMPARE(ChartInspector::barValues(chart).size(), 3);
    QCOMPARE(ChartInspector::barValues(chart).first().size(), 2);
    // The largest remaining value is 8, so the range is unchanged and the first bar is now the 4
    // of the second source.
    QCOMPARE(ChartInspector::barValues(chart).first().first().value, 4 / 8.0);

    // A destroyed source leaves through its destroyed signal.
    fixture.sources.at(2).reset();
    // Removing a source from the chart did not shift the fixture's own list, so index 2 is still
    // the source with 7 and 8. With it gone the largest value is 6, and the first bar becomes 4 /
    // 6.
    QCOMPARE(ChartInspector::barValues(chart).first().size(), 1);
    QCOMPARE(ChartInspector::barValues(chart).first().first().value, 4 / 6.0);
    QCOMPARE(ChartInspector::calculateBars(chart).size(), 3);

    fixture.sources.at(1).reset();
    QVERIFY(chart.valueSources().isEmpty());
    QVERIFY(ChartInspector::barValues(chart).isEmpty());
    QVERIFY(ChartInspector::calculateBars(chart).isEmpty());

    // A destroyed colour source reads as none: the bars stay until the value sources change.
    Fixture other(TwoSources);
    QCOMPARE(ChartInspector::barValues(*other.chart).size(), 3);
    other.colors.reset();
    other.sources.front()->setArray({2, 2, 2});
    QCOMPARE(ChartInspector::barValues(*other.chart).size(), 3);
    // Destroying a value source changes the list of sources, and with no colour source left that
    // drops the bars, although the second value source is still there.
    other.sources.front().reset();
    QVERIFY(ChartInspector::barValues(*other.chart).isEmpty());
}

void tst_BarChart::wideFixedRangeIsBounded()
{
    Fixture fixture({});
    fixture.chart->xRange()->setAutomatic(false);
    // This is more than a 32-bit int can hold, so the number of slots must be limited before
    // anything is read or allocated per slot. The range is set before the source is inserted, so
    // the first computation already meets it.
    fixture.chart->xRange()->setTo(4e9);
    fixture.sources.push_back(std::make_unique<ArraySource>());
    fixture.sources.back()->setArray({1, 2});
    fixture.chart->insertValueSource(0, fixture.sources.back().get());

    // The slots past the data are read up to the item limit, far more than the item's
    // 600 pixel columns: the bars are reduced to those.
    const QList<QList<BarValue>> bars = ChartInspector::barValues(*fixture.chart);
    QVERIFY(ChartInspector::reducedToColumns(*fixture.chart));
    QCOMPARE(bars.size(), 600);
    QCOMPARE(bars.at(0).size(), 1);
    // Both items fall into the first column, which keeps the taller one: 2 / 2 = 1. The columns
    // after it cover slots without data and stay at 0.
    QCOMPARE(bars.at(0).first().value, 1.0);
    QCOMPARE(bars.at(1).first().value, 0.0);
}

// Bars denser than the item's pixels become one bar (or stack) per pixel column, and the
// reduction follows the item's length along the category axis.
void tst_BarChart::denseBarsFollowTheColumns()
{
    // 1000 slots on 600 pixels put more than one slot in a column, so the bars have to be merged.
    Fixture fixture({QVariantList(1000, 1), QVariantList(1000, 2)});
    LaidOutBarChart &chart = *fixture.chart;
    QVERIFY(ChartInspector::reducedToColumns(chart));
    QCOMPARE(ChartInspector::barValues(chart).size(), 600);
    // The tallest bar of each column alone: the second source's.
    QCOMPARE(ChartInspector::barValues(chart).first().size(), 1);
    QCOMPARE(ChartInspector::barValues(chart).first().first().value, 1.0);
    QCOMPARE(ChartInspector::barValues(chart).first().first().color, Palette.at(1));

    // At 2000 pixels each of the 2 x 1000 bars has a pixel of its own, so both bars of a slot come
    // back.
    chart.setWidth(2000);
    QVERIFY(!ChartInspector::reducedToColumns(chart));
    QCOMPARE(ChartInspector::barValues(chart).size(), 1000);
    QCOMPARE(ChartInspector::barValues(chart).first().size(), 2);

    chart.setWidth(99.5);
    QVERIFY(ChartInspector::reducedToColumns(chart));
    // A fraction of a pixel still gets a column: 99.5 pixels give 100.
    QCOMPARE(ChartInspector::barValues(chart).size(), 100);

    // Horizontal bars divide the height.
    chart.setOrientation(BarChart::HorizontalOrientation);
    QCOMPARE(ChartInspector::barValues(chart).size(), 300);
    chart.setStacked(true);
    QCOMPARE(ChartInspector::barValues(chart).size(), 300);
    // A stack is kept whole when it is reduced, with one bar per source, whereas bars side by side
    // shrink to the tallest one.
    QCOMPARE(ChartInspector::barValues(chart).first().size(), 2);
    const QList<BarItem> bars = ChartInspector::calculateBars(chart);
    QCOMPARE(bars.size(), 600);
    QCOMPARE(bars.first().x, 0.0f);
    // x and width run along the category axis, here the item's height. The last stack has to end
    // exactly at 300, with no gap left by the reduction.
    QCOMPARE(bars.last().x + bars.last().width, 300.0f);
}

void tst_BarChart::layout_data()
{
    QTest::addColumn<QList<QVariantList>>("sources");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QSizeF>("size");
    // One position per bar in drawing order: slot by slot, and within a slot in the order the bars
    // are painted. The width is shared by all bars of a row.
    QTest::addColumn<QList<float>>("x");
    QTest::addColumn<float>("width");
    QTest::addColumn<QList<float>>("values");

    const QSizeF wide(600, 300);
    // 600 pixels over three slots are 200 each, and two bars per slot make 100 each.
    QTest::newRow("automatic width") << TwoSources << QVariantMap() << wide
                                     << QList<float>{0, 100, 200, 300, 400, 500} << 100.0f
                                     << QList<float>{1 / 6.0f, 4 / 6.0f, 2 / 6.0f, 5 / 6.0f, 3 / 6.0f, 1.0f};
    // Spacing is taken from the bar's own share, half on each side: 100 - 10 = 90 wide, starting 5
    // pixels in.
    QTest::newRow("automatic width, spacing") << TwoSources << QVariantMap{{"spacing", 10.0}} << wide
                                              << QList<float>{5, 105, 205, 305, 405, 505} << 90.0f
                                              << QList<float>{1 / 6.0f, 4 / 6.0f, 2 / 6.0f, 5 / 6.0f, 3 / 6.0f, 1.0f};
    // The full running sum first, then the shorter bar over it, at one position per index.
    QTest::newRow("stacked") << TwoSources << QVariantMap{{"stacked", true}} << wide
                             << QList<float>{0, 0, 200, 200, 400, 400} << 200.0f
                             << QList<float>{5 / 9.0f, 1 / 9.0f, 7 / 9.0f, 2 / 9.0f, 1.0f, 3 / 9.0f};
    // The bars of a slot are centred as a group. A slot is 100 wide and the group 20 + 10 + 20 =
    // 50, so the first bar starts at 25 and the second at 25 + 20 + 10 = 55.
    QTest::newRow("fixed width") << TwoSources << QVariantMap{{"barWidth", 20.0}, {"spacing", 10.0}} << QSizeF(300, 300)
                                 << QList<float>{25, 55, 125, 155, 225, 255} << 20.0f
                                 << QList<float>{1 / 6.0f, 4 / 6.0f, 2 / 6.0f, 5 / 6.0f, 3 / 6.0f, 1.0f};
    // A stack takes one bar's width, so it starts at (100 - 20) / 2 = 40 within its slot, and both
    // of its bars share that position.
    QTest::newRow("fixed width, stacked") << TwoSources << QVariantMap{{"barWidth", 20.0}, {"stacked", true}}
                                          << QSizeF(300, 300) << QList<float>{40, 40, 140, 140, 240, 240} << 20.0f
                                          << QList<float>{5 / 9.0f, 1 / 9.0f, 7 / 9.0f, 2 / 9.0f, 1.0f, 3 / 9.0f};
    // Horizontal bars divide the item's height.
    QTest::newRow("horizontal") << TwoSources
                                << QVariantMap{{"orientation", QVariant::fromValue(BarChart::HorizontalOrientation)}}
                                << QSizeF(900, 300) << QList<float>{0, 50, 100, 150, 200, 250} << 50.0f
                                << QList<float>{1 / 6.0f, 4 / 6.0f, 2 / 6.0f, 5 / 6.0f, 3 / 6.0f, 1.0f};
}

void tst_BarChart::layout()
{
    QFETCH(QList<QVariantList>, sources);
    QFETCH(QVariantMap, properties);
    QFETCH(QSizeF, size);
    QFETCH(QList<float>, x);
    QFETCH(float, width);
    QFETCH(QList<float>, values);

    Fixture fixture(sources);
    LaidOutBarChart &chart = *fixture.chart;
    // Replaces the fixture's 600 x 300 with the size for which the row's positions were worked
    // out.
    chart.setSize(size);
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        QVERIFY(chart.setProperty(it.key().toLatin1(), it.value()));

    const QList<BarItem> bars = ChartInspector::calculateBars(chart);
    QCOMPARE(bars.size(), x.size());
    for (qsizetype i = 0; i < bars.size(); ++i) {
        // QCOMPARE compares floats relative to their size, so small rounding passes, but an
        // expected 0 has to be met exactly.
        QCOMPARE(bars.at(i).x, x.at(i));
        QCOMPARE(bars.at(i).width, width);
        QCOMPARE(bars.at(i).value, values.at(i));
    }
}

void tst_BarChart::nodeTree()
{
    Fixture fixture(TwoSources);
    LaidOutBarChart &chart = *fixture.chart;
    chart.setSize(QSizeF(600, 300));

    // Vertical: the bar node is the root.
    std::unique_ptr<QSGNode> root(chart.updatePaintNode(nullptr, nullptr));
    QVERIFY(root);
    // The type is checked before the cast below, because a static_cast to BarChartNode would not
    // notice a different root.
    QCOMPARE(root->type(), QSGNode::BasicNodeType);
    auto *bars = static_cast<BarChartNode *>(root.get());
    QCOMPARE(bars->rect(), QRectF(0, 0, 600, 300));
    QCOMPARE(bars->childCount(), 6);
    // The same tree is kept from paint to paint.
    QCOMPARE(chart.updatePaintNode(root.get(), nullptr), root.get());

    // Horizontal: a new tree, a transform over a bar node whose rect has width and height
    // exchanged. The old root is deleted by the chart.
    chart.setOrientation(BarChart::HorizontalOrientation);
    // release() gives up the old root first, because the chart deletes it. If the unique_ptr still
    // held it, reset() would delete it a second time.
    root.reset(chart.updatePaintNode(root.release(), nullptr));
    QVERIFY(root);
    QCOMPARE(root->type(), QSGNode::TransformNodeType);
    QCOMPARE(root->childCount(), 1);
    bars = static_cast<BarChartNode *>(root->firstChild());
    QCOMPARE(bars->rect(), QRectF(0, 0, 300, 600));
    QCOMPARE(bars->childCount(), 6);
    // A node point (x, y) lands on the item point (width - y, x).
    const QMatrix4x4 matrix = static_cast<QSGTransformNode *>(root.get())->matrix();
    // The node's top edge, y = 0, becomes the item's right edge, and its bottom edge, y = 600, the
    // left one. Node x runs down the item's height.
    QCOMPARE(matrix.map(QPointF(0, 0)), QPointF(600, 0));
    QCOMPARE(matrix.map(QPointF(50, 600)), QPointF(0, 50));
    QCOMPARE(matrix.map(QPointF(300, 100)), QPointF(500, 300));
    QCOMPARE(chart.updatePaintNode(root.get(), nullptr), root.get());

    // Nothing to draw: no tree at all, rather than bars left over from before.
    fixture.sources.clear();
    // No node comes back, so ownership of the old tree ends with this call and root is left empty.
    QCOMPARE(chart.updatePaintNode(root.release(), nullptr), nullptr);
}

void tst_BarChart::repeatedPaintTouchesNothing_data()
{
    QTest::addColumn<BarChart::Orientation>("orientation");
    QTest::addColumn<bool>("stacked");

    QTest::newRow("vertical") << BarChart::VerticalOrientation << false;
    QTest::newRow("horizontal") << BarChart::HorizontalOrientation << false;
    QTest::newRow("stacked") << BarChart::VerticalOrientation << true;
}

void tst_BarChart::repeatedPaintTouchesNothing()
{
    QFETCH(BarChart::Orientation, orientation);
    QFETCH(bool, stacked);

    // Large enough that rewriting every bar on each paint would show up as thousands of marks.
    constexpr int Count = 10000;
    constexpr int Changed = 1234;
    Fixture fixture({QVariantList(Count, 4), QVariantList(Count, 2)});
    LaidOutBarChart &chart = *fixture.chart;
    // A pixel for each bar: denser bars would be reduced to the item's pixel columns.
    chart.setSize(orientation == BarChart::VerticalOrientation ? QSizeF(2 * Count, 200) : QSizeF(200, 2 * Count));
    chart.setOrientation(orientation);
    chart.setStacked(stacked);

    std::unique_ptr<QSGNode> root(chart.updatePaintNode(nullptr, nullptr));
    QVERIFY(root);
    // A horizontal chart has its bar node one level down, under the transform.
    const QSGNode *bars = orientation == BarChart::VerticalOrientation ? root.get() : root->firstChild();
    QCOMPARE(bars->childCount(), 2 * Count);
    // Keeps a bar's addresses along with a copy of its contents: the addresses show whether
    // anything was allocated anew, the bytes whether the vertices were rewritten in place.
    struct Bar
    {
        const QSGNode *node;
        const QSGGeometry *geometry;
        const void *vertices;
        QByteArray bytes;
    };
    QList<Bar> before;
    for (const QSGNode *child = bars->firstChild(); child; child = child->nextSibling()) {
        const QSGGeometry *geometry = static_cast<const BarNode *>(child)->geometry();
        // This QByteArray constructor copies the data, so the saved bytes stay as they are when
        // the buffer is written later. Four vertices are saved per bar.
        before.append({child, geometry, geometry->vertexData(),
                       QByteArray(static_cast<const char *>(geometry->vertexData()), 4 * geometry->sizeOfVertex())});
    }

    // Nothing changed: the same nodes and vertex buffers, and no bar marked dirty.
    dirtyMarks().clear();
    QCOMPARE(chart.updatePaintNode(root.get(), nullptr), root.get());
    QVERIFY2(dirtyMarks().isEmpty(), qPrintable(QStringLiteral("%1 marks").arg(dirtyMarks().size())));
    qsizetype i = 0;
    for (const QSGNode *child = bars->firstChild(); child; child = child->nextSibling(), ++i) {
        const QSGGeometry *geometry = static_cast<const BarNode *>(child)->geometry();
        QCOMPARE(child, before.at(i).node);
        QCOMPARE(geometry, before.at(i).geometry);
        QCOMPARE(geometry->vertexData(), before.at(i).vertices);
    }

    // One value changed: only its bar's geometry is rewritten.
    QVariantList values(Count, 4);
    // The other items are still 4, so the largest value, and the largest total of 6 when stacked,
    // stays the same. If the range moved, every bar would be rescaled and the count below would
    // not hold.
    values[Changed] = 3;
    fixture.sources.front()->setArray(values);
    dirtyMarks().clear();
    QCOMPARE(chart.updatePaintNode(root.get(), nullptr), root.get());
    // Side by side, the first source's bar of an index comes first; stacked, it comes last.
    const int changedBar = 2 * Changed + (stacked ? 1 : 0);
    // In a stack, the running sum of both sources changes along with the first source's own bar,
    // from 6 to 5 next to 4 to 3, so two bars are marked. Side by side, the second source's bar is
    // untouched.
    QCOMPARE(dirtyMarks().size(), stacked ? 2 : 1);
    for (const DirtyMark &mark : std::as_const(dirtyMarks())) {
        QCOMPARE(mark.state, QSGNode::DirtyGeometry);
        // With Changed at 1234, the bar is number 2468 side by side. Stacked it is 2469, and 2468
        // is the full sum drawn beneath it.
        QVERIFY(mark.node == before.at(changedBar).node || (stacked && mark.node == before.at(changedBar - 1).node));
    }
    const QSGGeometry *geometry = static_cast<const BarNode *>(before.at(changedBar).node)->geometry();
    QVERIFY(QByteArray(static_cast<const char *>(geometry->vertexData()), 4 * geometry->sizeOfVertex())
            != before.at(changedBar).bytes);
}

// Supplies main() and runs the test class. The .moc file has to be included after it because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_BarChart)
#include "tst_barchart.moc"
