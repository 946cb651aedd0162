#include "axislabels.h"
#include "chartdatasource.h"
#include "renderfixture.h"
#include "xychart.h"

#include <QtCore/QAbstractItemModel>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlListReference>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Plotvane;

// The ready-made LineChartControl and PieChartControl on the real renderer: what they are
// made of, what their aliases reach, how their parts are anchored and what they draw.
class tst_ChartControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The controls' layout bindings must settle without a loop.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop"))); }
    void twoSources();
    void aliases_data();
    void aliases();
    void objectAliases();
    void names();
    void color();
    void hoverHighlightsTheLine();
    void hidingLabels();
    void pieControl();
    void pieAliases();
    void labelsMeetLinesAndValues_data();
    void labelsMeetLinesAndValues();
    void crowdedSmallControl();
    void darkThemeFromThemeAlone();
    void highlightKeepsOtherLinesVisible_data();
    void highlightKeepsOtherLinesVisible();
    void pieColoursEverySegment();
    void denseLineKeepsItsGridSparse();
    void liveRangeKeepsItsLabels();
    void liveControlOneFramePerUpdate();
    void legendValuesFollowTheAxis();
    void themeSizesAreBounded_data();
    void themeSizesAreBounded();
    void barControl_data();
    void barControl();
    void mirroredWhole();
    void seriesOnTheRangeEdgesDrawnWhole();
    void timeAndLogarithmicAxes();
    void titlesTakeRoomWhenSet_data();
    void titlesTakeRoomWhenSet();
};

namespace {
// Large enough to leave the chart over 100 pixels in both directions beside its labels and legend,
// which twoSources() checks before it samples pixels.
constexpr QSize WindowSize(480, 360);
// 0.8 is 204 of 255 in each channel. It serves both for pixel checks with a tolerance and for a
// direct comparison with the colour property of the grid layers.
const QColor GridGrey = QColor::fromRgbF(0.8f, 0.8f, 0.8f);
const QColor Background(Qt::white);
// Has to equal yRange.to in twoSourceScene(), since heights in pixels are computed from it with a
// range that starts at 0.
constexpr double RangeTo = 10.0;
// The constant values of the two ArraySources in twoSourceScene(), in the same order, so that the
// index is also the line's number and its index in the colour source.
const QList<double> Levels = {8.0, 3.0};

// Two flat series far apart on a fixed range, so that each line has a known height; the
// gradient the control should colour them with is made beside it from the same theme colour.
QByteArray twoSourceScene(const QByteArray &settings = {})
{
    // The settings are spliced into the body of LineChartControl after its value sources, so they
    // have to be valid QML there, such as "highlightEnabled: true". An empty argument leaves the
    // scene as written.
    return R"(
import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls
Item {
    property alias control: control
    property alias expectedColors: expected
    LineChartControl {
        id: control
        anchors.fill: parent
        lineWidth: 4
        yRange.automatic: false
        yRange.from: 0
        yRange.to: 10
        valueSources: [
            ArraySource { array: [8, 8, 8, 8, 8] },
            ArraySource { array: [3, 3, 3, 3, 3] }
        ]
        )" + settings + R"(
    }
    ColorGradientSource {
        id: expected
        baseColor: Theme.highlightColor
        itemCount: 2
    }
})";
}

QObject *objectProperty(const QObject *object, const char *name)
{
    // Gives null for a null object, for a property that does not exist and for one that holds no
    // QObject. Calls can therefore be nested, as in objectProperty(objectProperty(control,
    // "legend"), "chart"), and the caller checks the end result.
    return object ? object->property(name).value<QObject *>() : nullptr;
}

QQuickItem *itemProperty(const QObject *object, const char *name)
{
    // The cast also turns an object that is not a visual item into null, so one QVERIFY on the
    // result covers a missing property and a wrong type.
    return qobject_cast<QQuickItem *>(objectProperty(object, name));
}

QColor colorAt(const QObject *source, int index)
{
    const auto *data = qobject_cast<const ChartDataSource *>(source);
    // Anything but a ChartDataSource yields an invalid QColor. Tests that compare two results of
    // this function should check isValid() on one of them, or two failures would compare equal.
    return data ? data->item(index).value<QColor>() : QColor();
}

// A point of the chart item in window coordinates.
QPointF inWindow(const QQuickItem *item, double x, double y)
{
    // Needed before sampling because the control puts labels beside the chart, so the chart's own
    // origin is not the window's.
    return item->mapToScene(QPointF(x, y));
}

// Whether the colour is met within a pixel of the point along one direction: thin lines land
// on whichever pixel row or column the rasteriser picks.
bool colourNear(const QImage &image, QPointF point, bool alongX, const QColor &expected, int tolerance = 10)
{
    // Tries the offsets -1, 0 and 1. The direction has to run across the line being sought: along
    // x for a vertical line, along y for a horizontal one. Searching along the line would keep
    // missing it if it were one pixel off.
    for (int d = -1; d <= 1; ++d) {
        const QPointF p = alongX ? point + QPointF(d, 0) : point + QPointF(0, d);
        if (sameColor(pixelAt(image, p.x(), p.y()), expected, tolerance))
            return true;
    }
    return false;
}

// The legend's entry items, in row order.
// Every item below the given one in the visual tree (delegates have no QObject parent).
void collectItems(QQuickItem *item, QList<QQuickItem *> &items)
{
    // Walks childItems() rather than QObject children, and appends a parent before its
    // descendants. The starting item itself is not added.
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        items.append(child);
        collectItems(child, items);
    }
}

QList<QQuickItem *> legendEntries(QQuickItem *legend)
{
    QList<QQuickItem *> entries;
    QList<QQuickItem *> items;
    collectItems(legend, items);
    // property() returns an invalid QVariant for a name the item does not have, so layout items
    // and the inner parts of an entry drop out unless they carry all three properties.
    for (QQuickItem *item : std::as_const(items)) {
        // The built-in entry: a LegendDelegate that reads its row through itemData.
        if (item->property("itemData").isValid() && item->property("index").isValid()
            && item->property("name").isValid())
            entries.append(item);
    }
    // The order of the visual tree need not be the order of the rows. Sorting by index lets
    // callers use at(1) for the entry of the second series.
    std::sort(entries.begin(), entries.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->property("index").toInt() < b->property("index").toInt(); });
    return entries;
}

QStringList rowTexts(QObject *modelObject, int role)
{
    // A null object or one that is no item model gives an empty list, which then fails the
    // comparison in the calling test instead of crashing it.
    QStringList texts;
    auto *model = qobject_cast<QAbstractItemModel *>(modelObject);
    if (!model)
        return texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->data(model->index(row, 0), role).toString());
    return texts;
}

// The texts of the labels in the order they are laid out: left to right, or bottom to top.
QStringList labelTexts(QQuickItem *labels, bool vertical)
{
    QStringList texts;
    auto children = labels->childItems();
    // y grows downwards, so for vertical labels the largest y comes first. With the range 0 to 10
    // this puts "0" at the front and "10" at the end, the order of the axis values.
    std::sort(children.begin(), children.end(), [vertical](QQuickItem *a, QQuickItem *b) {
        return vertical ? a->y() > b->y() : a->x() < b->x();
    });
    for (QQuickItem *child : std::as_const(children))
        texts.append(child->property("text").toString());
    return texts;
}

QStringList sourceTexts(QObject *sourceObject)
{
    QStringList texts;
    const auto *source = qobject_cast<ChartDataSource *>(sourceObject);
    // The null check sits in the loop condition, so an object of another type gives an empty list.
    for (int i = 0; source && i < source->itemCount(); ++i)
        texts.append(source->item(i).toString());
    return texts;
}

// The two GridLines of the control, found by their direction (0 Horizontal, 1 Vertical).
QQuickItem *grid(QObject *control, int direction)
{
    // findChildren() follows QObject parents through all levels, unlike collectItems(). The class
    // name is compared as an exact string including the namespace, so renaming the C++ type would
    // make this return null.
    const auto items = control->findChildren<QQuickItem *>();
    for (QQuickItem *item : items) {
        if (QByteArray(item->metaObject()->className()) == "Plotvane::GridLines"
            && item->property("direction").toInt() == direction)
            return item;
    }
    return nullptr;
}

// The texts of the labels that show, in the order they are laid out.
QStringList shownLabelTexts(QQuickItem *labels, bool vertical)
{
    QStringList texts;
    auto children = labels->childItems();
    children.removeIf([](QQuickItem *item) { return !item->isVisible(); });
    std::sort(children.begin(), children.end(), [vertical](QQuickItem *a, QQuickItem *b) {
        return vertical ? a->y() > b->y() : a->x() < b->x();
    });
    for (QQuickItem *child : std::as_const(children))
        texts.append(child->property("text").toString());
    return texts;
}

QList<double> tickValues(QObject *ticks)
{
    QList<double> values;
    const auto *source = qobject_cast<ChartDataSource *>(ticks);
    for (int i = 0; source && i < source->itemCount(); ++i)
        values.append(source->item(i).toDouble());
    return values;
}

QVariantList themeSeriesColors(RenderFixture &fixture)
{
    QQmlComponent component(fixture.view()->engine());
    component.setData("import QtQml\nimport org.orvik.plotvane.controls\nQtObject { property var colors: Theme.seriesColors }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    return object ? object->property("colors").toList() : QVariantList();
}

// These two values have to match the roles of the legend's model. They are repeated here as
// numbers, so a reordering of the roles there has to be followed here.
constexpr int NameRole = Qt::UserRole;
constexpr int ColorRole = Qt::UserRole + 2;
}

void tst_ChartControls::twoSources()
{
    RenderFixture fixture(WindowSize);
    QVERIFY2(fixture.load(twoSourceScene()), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QObject *control = objectProperty(fixture.rootItem(), "control");
    QQuickItem *chart = itemProperty(control, "chart");
    QQuickItem *xLabels = itemProperty(control, "xLabels");
    QQuickItem *yLabels = itemProperty(control, "yLabels");
    QQuickItem *legend = itemProperty(control, "legend");
    QVERIFY(chart && xLabels && yLabels && legend);

    // Legend entries named by the default name source.
    QObject *model = objectProperty(legend, "model");
    QTRY_COMPARE(rowTexts(model, NameRole), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    QTRY_COMPARE(legendEntries(legend).size(), 2);

    // Round values on both axes: along x the points 0 ... 4, along y the fixed range 0 ... 10.
    QTRY_VERIFY(chart->width() > 100 && chart->height() > 100);
    QTRY_VERIFY(yLabels->width() > 0 && xLabels->height() > 0);
    QTRY_VERIFY(shownLabelTexts(xLabels, false).size() >= 3);
    QTRY_VERIFY(shownLabelTexts(yLabels, true).size() >= 3);
    fixture.grab();
    QCOMPARE(shownLabelTexts(xLabels, false).first(), QStringLiteral("0"));
    QCOMPARE(shownLabelTexts(xLabels, false).last(), QStringLiteral("4"));
    QCOMPARE(shownLabelTexts(yLabels, true).first(), QStringLiteral("0"));
    QCOMPARE(shownLabelTexts(yLabels, true).last(), QStringLiteral("10"));

    // Both lines in the theme's first two series colours.
    const QVariantList palette = themeSeriesColors(fixture);
    QVERIFY(palette.size() >= 2);
    const QColor first = palette.at(0).value<QColor>();
    const QColor second = palette.at(1).value<QColor>();
    QVERIFY(first.isValid() && second.isValid() && first != second);
    QCOMPARE(colorAt(objectProperty(chart, "colorSource"), 0), first);
    QCOMPARE(colorAt(objectProperty(chart, "colorSource"), 1), second);
    QCOMPARE(rowTexts(model, ColorRole).size(), 2);

    const QImage image = fixture.grab();
    const double w = chart->width();
    const double h = chart->height();
    auto lineY = [h](double level) { return h * (1.0 - level / RangeTo); };
    // Between two vertical grid lines (at points 1 and 2).
    const double between = w * 3.0 / 8.0;
    for (int line = 0; line < 2; ++line) {
        const QPointF point = inWindow(chart, between, lineY(Levels.at(line)));
        QVERIFY2(colourNear(image, point, false, line == 0 ? first : second),
                 qPrintable(QStringLiteral("line %1 at %2,%3: %4").arg(line).arg(point.x()).arg(point.y())
                                .arg(pixelAt(image, point.x(), point.y()).name())));
    }

    // Light grey grid on the labels' values: vertical lines at the x ticks, horizontal ones at the y ticks.
    const double clearY = lineY(5.5);
    QObject *xTicks = objectProperty(control, "xTicks");
    QObject *yTicks = objectProperty(control, "yTicks");
    for (const double value : tickValues(xTicks)) {
        const QPointF point = inWindow(chart, w * value / 4.0, clearY);
        QVERIFY2(colourNear(image, point, true, GridGrey),
                 qPrintable(QStringLiteral("no grid at x %1: %2").arg(point.x()).arg(pixelAt(image, point.x(), point.y()).name())));
    }
    for (const double value : tickValues(yTicks)) {
        if (value == Levels.at(0) || value == Levels.at(1))
            continue;
        const QPointF point = inWindow(chart, between, lineY(value));
        QVERIFY2(colourNear(image, point, false, GridGrey),
                 qPrintable(QStringLiteral("no grid at y %1: %2").arg(point.y()).arg(pixelAt(image, point.x(), point.y()).name())));
    }
    // The theme's white between grid lines and data lines.
    const QPointF clear = inWindow(chart, between, clearY);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, clear.x(), clear.y()), Background, 6);
    // Behind the lines: where a grid line crosses a data line, the data line shows.
    const QPointF crossing = inWindow(chart, w / 2.0, lineY(Levels.at(0)));
    QVERIFY(colourNear(image, crossing, false, first));
    QVERIFY(!sameColor(pixelAt(image, crossing.x(), crossing.y()), GridGrey, 20));
}

void tst_ChartControls::aliases_data()
{
    QTest::addColumn<QByteArray>("alias");
    QTest::addColumn<QByteArray>("inner");    // which inner object: chart, legend, xLabels, yLabels, hgrid, vgrid
    QTest::addColumn<QByteArray>("property");
    // Has to differ from what the property holds in twoSourceScene(), since aliases() checks this
    // before writing. For example, lineWidth is 4 in the scene, so the row writes 3.5.
    QTest::addColumn<QVariant>("value");      // written through the alias

    QTest::newRow("lineWidth") << QByteArray("lineWidth") << QByteArray("chart") << QByteArray("lineWidth") << QVariant(3.5);
    QTest::newRow("fillOpacity") << QByteArray("fillOpacity") << QByteArray("chart") << QByteArray("fillOpacity") << QVariant(0.25);
    QTest::newRow("stacked") << QByteArray("stacked") << QByteArray("chart") << QByteArray("stacked") << QVariant(true);
    QTest::newRow("verticalLinesVisible") << QByteArray("verticalLinesVisible") << QByteArray("vgrid") << QByteArray("visible") << QVariant(false);
    QTest::newRow("horizontalLinesVisible") << QByteArray("horizontalLinesVisible") << QByteArray("hgrid") << QByteArray("visible") << QVariant(false);
    QTest::newRow("highlightEnabled") << QByteArray("highlightEnabled") << QByteArray("legend") << QByteArray("highlightEnabled") << QVariant(true);
}

void tst_ChartControls::aliases()
{
    QFETCH(QByteArray, alias);
    QFETCH(QByteArray, inner);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);

    RenderFixture fixture(WindowSize);
    QVERIFY2(fixture.load(twoSourceScene()), qPrintable(fixture.error()));
    auto *control = itemProperty(fixture.rootItem(), "control");
    QVERIFY(control);
    // The grids are looked up by direction, independently of the control's own grid properties.
    // Other names are read as object properties of the control, so a new row may name any of them.
    QObject *target = inner == "hgrid" ? grid(control, 0)
                    : inner == "vgrid" ? grid(control, 1)
                                       : objectProperty(control, inner.constData());
    QVERIFY(target);
    // Equal values before the write show the alias reading through. The next check makes sure that
    // the new value is a change, without which the final comparison would pass even if the write
    // had no effect.
    QCOMPARE(control->property(alias.constData()), target->property(property.constData()));
    QVERIFY(control->property(alias.constData()) != value);
    QVERIFY(control->setProperty(alias.constData(), value));
    QCOMPARE(target->property(property.constData()), value);
}

void tst_ChartControls::objectAliases()
{
    RenderFixture fixture(WindowSize);
    QVERIFY2(fixture.load(twoSourceScene()), qPrintable(fixture.error()));
    QObject *control = objectProperty(fixture.rootItem(), "control");
    QQuickItem *chart = itemProperty(control, "chart");
    QVERIFY(chart);
    QCOMPARE(QByteArray(chart->metaObject()->className()), QByteArray("Plotvane::LineChart"));
    QCOMPARE(QQmlListReference(control, "valueSources").count(), 2);
    QCOMPARE(QQmlListReference(chart, "valueSources").count(), 2);
    QCOMPARE(objectProperty(control, "xRange"), objectProperty(chart, "xRange"));
    QCOMPARE(objectProperty(control, "yRange"), objectProperty(chart, "yRange"));
    QVERIFY(objectProperty(chart, "xRange")->property("automatic").toBool());
    QCOMPARE(objectProperty(control, "pointDelegate"), nullptr);
    QQmlComponent dot(fixture.view()->engine());
    dot.setData("import QtQuick\nRectangle { width: 4; height: 4 }", QUrl());
    QVERIFY(control->setProperty("pointDelegate", QVariant::fromValue(&dot)));
    QCOMPARE(objectProperty(chart, "pointDelegate"), &dot);
    control->setProperty("pointDelegate", QVariant::fromValue<QObject *>(nullptr));
    QCOMPARE(objectProperty(objectProperty(control, "legend"), "chart"), chart);
    QVERIFY(objectProperty(chart, "yRange")->property("rounded").toBool());

    // Each axis has its own source of round values on the chart, shared with its grid.
    for (const auto &[alias, labels, ticks, axis] :
         {std::tuple("xAxisSource", "xLabels", "xTicks", 0), std::tuple("yAxisSource", "yLabels", "yTicks", 1)}) {
        QObject *source = objectProperty(control, alias);
        QVERIFY(source);
        QCOMPARE(objectProperty(itemProperty(control, labels), "source"), source);
        QCOMPARE(objectProperty(control, ticks), source);
        QCOMPARE(QByteArray(source->metaObject()->className()), QByteArray("Plotvane::ValueAxisSource"));
        QCOMPARE(objectProperty(source, "chart"), chart);
        QCOMPARE(source->property("axis").toInt(), axis);
        QCOMPARE(itemProperty(control, labels)->property("placement").toInt(), 1); // AtValues
    }
    QCOMPARE(itemProperty(control, "yLabels")->property("direction").toInt(), 3); // VerticalBottomTop
    QCOMPARE(itemProperty(control, "xLabels")->property("direction").toInt(), 0);

    // The grid layers as the control sets them up: one-pixel lines on the ticks.
    QQuickItem *horizontal = grid(control, 0);
    QQuickItem *vertical = grid(control, 1);
    QVERIFY(horizontal && vertical);
    QCOMPARE(itemProperty(control, "horizontalLines"), horizontal);
    QCOMPARE(itemProperty(control, "verticalLines"), vertical);
    QCOMPARE(objectProperty(horizontal, "chart"), chart);
    QCOMPARE(objectProperty(vertical, "chart"), chart);
    QCOMPARE(objectProperty(horizontal, "ticks"), objectProperty(control, "xTicks"));
    QCOMPARE(objectProperty(vertical, "ticks"), objectProperty(control, "yTicks"));
    const auto layer = [](QQuickItem *grid, const char *name) { return objectProperty(grid, name); };
    for (QQuickItem *g : {horizontal, vertical}) {
        QCOMPARE(g->property("drawing").toInt(), 1); // Rectangles
        QCOMPARE(layer(g, "major")->property("lineWidth").toDouble(), 1.0);
        QCOMPARE(layer(g, "major")->property("color").value<QColor>(), GridGrey);
        QVERIFY(!layer(g, "minor")->property("visible").toBool());
        QTRY_COMPARE(g->position(), chart->position());
        QCOMPARE(g->size(), chart->size());
    }
}

void tst_ChartControls::names()
{
    RenderFixture fixture(WindowSize);
    QVERIFY2(fixture.load(twoSourceScene()), qPrintable(fixture.error()));
    QObject *control = objectProperty(fixture.rootItem(), "control");
    QQuickItem *legend = itemProperty(control, "legend");
    QObject *model = objectProperty(legend, "model");
    QTRY_COMPARE(rowTexts(model, NameRole).size(), 2);
    // The default list is longer than the number of series; the surplus names make no legend rows.
    QCOMPARE(control->property("names").toStringList(),
             QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));

    control->setProperty("names", QStringList({QStringLiteral("North"), QStringLiteral("South")}));
    QTRY_COMPARE(rowTexts(model, NameRole), QStringList({QStringLiteral("North"), QStringLiteral("South")}));
    // The entries show the new names.
    QTRY_COMPARE(legendEntries(legend).size(), 2);
    // The entries are collected anew at each attempt, so the check still works if a new set of
    // names makes the legend replace its delegates.
    QTRY_COMPARE(legendEntries(legend).at(1)->property("name").toString(), QStringLiteral("South"));
}

void tst_ChartControls::color()
{
    RenderFixture fixture(WindowSize);
    QVERIFY2(fixture.load(twoSourceScene()), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QObject *control = objectProperty(fixture.rootItem(), "control");
    QQuickItem *chart = itemProperty(control, "chart");
    QQuickItem *legend = itemProperty(control, "legend");
    QCOMPARE(control->property("color").value<QColor>(), QColor(Qt::blue));
    QTRY_COMPARE(legendEntries(legend).size(), 2);

    // Another colour than the theme's: the lines take shades of it instead of the series colours.
    const QColor base(0xe0, 0x60, 0x20);
    control->setProperty("color", base);
    QObject *colors = objectProperty(chart, "colorSource");
    QCOMPARE(colors->property("baseColor").value<QColor>(), base);
    const QColor first = colorAt(colors, 0);
    const QColor second = colorAt(colors, 1);
    QVERIFY(first != colorAt(objectProperty(fixture.rootItem(), "expectedColors"), 0));

    // Both legend indicators and both lines take the new gradient.
    QTRY_COMPARE(legendEntries(legend).at(0)->property("color").value<QColor>(), first);
    QTRY_COMPARE(legendEntries(legend).at(1)->property("color").value<QColor>(), second);
    const QImage image = fixture.grab();
    const double w = chart->width();
    const double h = chart->height();
    for (int line = 0; line < 2; ++line) {
        const QPointF point = inWindow(chart, w * 3.0 / 8.0, h * (1.0 - Levels.at(line) / RangeTo));
        QVERIFY2(colourNear(image, point, false, line == 0 ? first : second),
                 qPrintable(pixelAt(image, point.x(), point.y()).name()));
    }
}

// Drives the whole path with a simulated mouse: the entry reports being hovered, the legend takes
// its index as highlightedIndex, and the chart's highlight follows. The index -1 stands for no
// highlight.
void tst_ChartControls::hoverHighlightsTheLine()
{
    RenderFixture fixture(WindowSize);
    QVERIFY2(fixture.load(twoSourceScene("highlightEnabled: true")), qPrintable(fixture.error()));
    QObject *control = objectProperty(fixture.rootItem(), "control");
    QQuickItem *chart = itemProperty(control, "chart");
    QQuickItem *legend = itemProperty(control, "legend");
    QTRY_COMPARE(legendEntries(legend).size(), 2);
    QCOMPARE(chart->property("highlight").toInt(), -1);

    QWindow *window = fixture.view();
    // Starts the pointer in the corner, away from the legend, so that the next move really enters
    // the entry. The same point is used at the end to leave it.
    QTest::mouseMove(window, QPoint(2, 2));
    QQuickItem *second = legendEntries(legend).at(1);
    QTRY_VERIFY(second->width() > 0);
    // The centre is computed only once the entry has a width, and in scene coordinates, since
    // mouseMove() takes positions relative to the window.
    const QPoint centre = second->mapToScene(QPointF(second->width() / 2, second->height() / 2)).toPoint();
    QTest::mouseMove(window, centre);
    QTRY_VERIFY(second->property("hovered").toBool());
    QTRY_COMPARE(chart->property("highlight").toInt(), 1);
    QCOMPARE(legend->property("highlightedIndex").toInt(), 1);

    // Leaving the entry ends the highlight.
    QTest::mouseMove(window, QPoint(2, 2));
    QTRY_COMPARE(chart->property("highlight").toInt(), -1);
}

void tst_ChartControls::hidingLabels()
{
    RenderFixture fixture(WindowSize);
    QVERIFY2(fixture.load(twoSourceScene()), qPrintable(fixture.error()));
    QObject *control = objectProperty(fixture.rootItem(), "control");
    QQuickItem *chart = itemProperty(control, "chart");
    QQuickItem *xLabels = itemProperty(control, "xLabels");
    QQuickItem *yLabels = itemProperty(control, "yLabels");
    QQuickItem *legend = itemProperty(control, "legend");
    QTRY_VERIFY(yLabels->width() > 0 && xLabels->height() > 0 && legend->height() > 0);

    // The y labels right-aligned beside the chart and as high as it, the x labels below it
    // (half a label lower, where the lowest y label ends), the legend below them.
    const double spacing = chart->x() - yLabels->x() - yLabels->width();
    QVERIFY(spacing > 0);
    QCOMPARE(xLabels->x(), chart->x());
    QCOMPARE(xLabels->width(), chart->width());
    QCOMPARE(yLabels->y(), chart->y());
    QCOMPARE(yLabels->height(), chart->height());
    QVERIFY(chart->y() > 0);
    QVERIFY(xLabels->y() > chart->y() + chart->height());
    QVERIFY(xLabels->y() + xLabels->height() < legend->y());
    QCOMPARE(legend->x(), chart->x());
    QCOMPARE(legend->x() + legend->width(), control->property("width").toDouble());

    yLabels->setVisible(false);
    QVERIFY(chart->x() < yLabels->width());
    // Without the top label, the chart keeps room above it for the outer half of a line on
    // the range's top and its anti-aliased pixel, in whole pixels.
    const double halfLine = control->property("lineWidth").toDouble() / 2.0;
    QVERIFY2(chart->y() >= halfLine + 1.0 && chart->y() < halfLine + 2.0, qPrintable(QString::number(chart->y())));
    yLabels->setVisible(true);
    QCOMPARE(chart->x(), yLabels->x() + yLabels->width() + spacing);

    const double heightWithLabels = chart->height();
    xLabels->setVisible(false);
    QVERIFY(chart->y() + chart->height() < legend->y());
    QVERIFY(chart->height() > heightWithLabels + xLabels->height());
    // The y labels still span the chart, so that each stays beside its value.
    QCOMPARE(yLabels->y() + yLabels->height(), chart->y() + chart->height());
}

void tst_ChartControls::pieControl()
{
    RenderFixture fixture(QSize(200, 200));
    QVERIFY2(fixture.load(R"(
import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls
Rectangle {
    color: "white"
    property alias control: control
    PieChartControl {
        id: control
        x: 50
        y: 50
        text: "42 %"
        valueSources: SingleValueSource { value: 42 }
        range.to: 100
    }
})"), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    auto *control = itemProperty(fixture.rootItem(), "control");
    QVERIFY(control);
    // Theme.gridUnit × 5 in both directions without an explicit size.
    QCOMPARE(control->implicitWidth(), 100.0);
    QCOMPARE(control->implicitHeight(), 100.0);
    QCOMPARE(control->width(), 100.0);
    QCOMPARE(control->height(), 100.0);

    // The text, centred in the control.
    QQuickItem *label = nullptr;
    for (QQuickItem *item : control->findChildren<QQuickItem *>()) {
        if (item->property("text").toString() == QStringLiteral("42 %") && item != control)
            label = item;
    }
    QVERIFY(label);
    const QPointF labelCentre = label->mapToItem(control, QPointF(label->width() / 2, label->height() / 2));
    QCOMPARE(labelCentre, QPointF(50, 50));
    QCOMPARE(int(label->property("horizontalAlignment").toInt()), int(Qt::AlignHCenter));
    QCOMPARE(int(label->property("verticalAlignment").toInt()), int(Qt::AlignVCenter));

    // The pie chart fills the control; its ring in the theme's colour, the text dark in the
    // white middle, nothing outside.
    QQuickItem *chart = itemProperty(control, "chart");
    QCOMPARE(chart->width(), 100.0);
    QCOMPARE(chart->height(), 100.0);
    const QImage image = fixture.grab();
    bool textDrawn = false;
    const QRectF textRect = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
    for (int y = int(textRect.top()); y < int(textRect.bottom()) && !textDrawn; ++y) {
        for (int x = int(textRect.left()); x < int(textRect.right()) && !textDrawn; ++x)
            textDrawn = pixelAt(image, x, y).lightness() < 128;
    }
    QVERIFY2(textDrawn, "no text in the middle");
    const QColor ring = colorAt(objectProperty(chart, "colorSource"), 0);
    QCOMPARE(ring.rgba(), themeSeriesColors(fixture).value(0).value<QColor>().rgba());
    // The first segment starts at the top: a pixel just right of the top, inside the ring.
    bool ringDrawn = false;
    for (int y = 50; y < 66 && !ringDrawn; ++y)
        ringDrawn = sameColor(pixelAt(image, 104, y), ring, 12);
    QVERIFY2(ringDrawn, "no ring segment near the top");
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 20, 20), QColor(Qt::white), 4);
}

void tst_ChartControls::pieAliases()
{
    RenderFixture fixture(QSize(200, 200));
    QVERIFY2(fixture.load(R"(
import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls
Item {
    property alias control: control
    PieChartControl {
        id: control
        anchors.fill: parent
        valueSources: [SingleValueSource { value: 1 }, SingleValueSource { value: 2 }]
    }
})"), qPrintable(fixture.error()));
    auto *control = itemProperty(fixture.rootItem(), "control");
    QQuickItem *chart = itemProperty(control, "chart");
    QVERIFY(chart);
    QCOMPARE(QQmlListReference(chart, "valueSources").count(), 2);
    QCOMPARE(QQmlListReference(control, "valueSources").count(), 2);
    QCOMPARE(control->property("names").toList().size(), 0);
    QCOMPARE(control->property("text").toString(), QString());
    QCOMPARE(control->property("color").value<QColor>(), QColor(Qt::blue));
    QCOMPARE(objectProperty(control, "range"), objectProperty(chart, "range"));
    // The theme's series colours, one per segment whatever the count.
    QObject *colors = objectProperty(chart, "colorSource");
    QCOMPARE(colorAt(colors, 0), themeSeriesColors(fixture).value(0).value<QColor>());
    QVERIFY(colorAt(colors, 17).isValid());

    control->setProperty("highlight", 1);
    QCOMPARE(chart->property("highlight").toInt(), 1);
    control->setProperty("color", QColor(Qt::red));
    colors = objectProperty(chart, "colorSource");
    QCOMPARE(colors->property("baseColor").value<QColor>(), QColor(Qt::red));
    QCOMPARE(colors->property("itemCount").toInt(), 2);
    control->setProperty("names", QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(objectProperty(chart, "nameSource")->property("array").toStringList(),
             QStringList({QStringLiteral("a"), QStringLiteral("b")}));
}

namespace {
QByteArray numbers(const QList<double> &values)
{
    QByteArrayList parts;
    for (double value : values)
        parts.append(QByteArray::number(value, 'g', 17));
    return "[" + parts.join(", ") + "]";
}

// A control with the given series, the y range automatic unless from < to.
QByteArray controlScene(const QList<QList<double>> &series, double from = 0, double to = 0, const QByteArray &extra = {})
{
    QByteArrayList sourceList;
    for (const QList<double> &values : series)
        sourceList.append("ArraySource { array: " + numbers(values) + " }");
    const QByteArray sources = sourceList.join(",\n");
    QByteArray range;
    if (from < to)
        range = "yRange.automatic: false; yRange.from: " + QByteArray::number(from) + "; yRange.to: " + QByteArray::number(to) + "\n";
    return "import QtQuick\nimport org.orvik.plotvane\nimport org.orvik.plotvane.controls\n"
           "Item {\n property alias control: control\n " + extra + "\n"
           " LineChartControl {\n  id: control\n  anchors.fill: parent\n  lineWidth: 2\n  " + range
           + "  valueSources: [\n" + sources + "  ]\n }\n}\n";
}

struct ShownLabel
{
    QQuickItem *item = nullptr;
    QRectF scene; // in window coordinates
    double value = 0.0;
};

QList<ShownLabel> shownLabels(QQuickItem *labels)
{
    QList<ShownLabel> result;
    const auto children = labels->childItems();
    for (QQuickItem *child : children) {
        auto *attached = qobject_cast<AxisLabelsAttached *>(qmlAttachedPropertiesObject<AxisLabels>(child, false));
        if (!child->isVisible() || !attached)
            continue;
        result.append({child, child->mapRectToScene(QRectF(0, 0, child->width(), child->height())),
                       attached->value().toDouble()});
    }
    return result;
}

bool isRoundStep(double step)
{
    if (!(step > 0))
        return false;
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double mantissa = step / power;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (std::abs(mantissa - m) < 1e-6)
            return true;
    }
    return false;
}

// WCAG contrast ratio of two opaque colours.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any pixel of the rectangle has against the background: the text's
// own colour where a glyph covers a whole pixel.
double textContrast(const QImage &image, const QRectF &rect, const QColor &background)
{
    double best = 1.0;
    for (double y = std::floor(rect.top()) + 0.5; y < rect.bottom(); y += 0.5) {
        for (double x = std::floor(rect.left()) + 0.5; x < rect.right(); x += 0.5)
            best = std::max(best, contrast(pixelAt(image, x, y), background));
    }
    return best;
}
}

void tst_ChartControls::labelsMeetLinesAndValues_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("flatFrom"); // the series is flat at a labelled value from this point on for two points
    QTest::addColumn<double>("flat");

    QTest::newRow("ten points, 0.3 .. 9.7") << QList<double>{0.3, 9.7, 6, 6, 6, 6, 2, 5, 1, 3} << 0.0 << 0.0 << 2 << 6.0;
    QTest::newRow("three points") << QList<double>{3, 95, 95} << 0.0 << 0.0 << -1 << 0.0;
    QTest::newRow("3 .. 95") << QList<double>{3, 40, 40, 95} << 0.0 << 0.0 << 1 << 40.0;
    QTest::newRow("1234 .. 98765") << QList<double>{1234, 40000, 40000, 98765, 5000} << 0.0 << 0.0 << 1 << 40000.0;
    QTest::newRow("fixed 0 .. 100, at the top") << QList<double>{100, 100, 0, 30, 60, 90} << 0.0 << 100.0 << 0 << 100.0;
}

// Every label shows a round value, centred within a pixel on the grid line of that value and
// on the data drawn at it; y labels right-aligned, no two labels overlapping.
void tst_ChartControls::labelsMeetLinesAndValues()
{
    QFETCH(QList<double>, values);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, flatFrom);
    QFETCH(double, flat);

    RenderFixture fixture(QSize(400, 300));
    QVERIFY2(fixture.load(controlScene({values}, from, to)), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QObject *control = objectProperty(fixture.rootItem(), "control");
    auto *chart = qobject_cast<XYChart *>(itemProperty(control, "chart"));
    QQuickItem *xLabels = itemProperty(control, "xLabels");
    QQuickItem *yLabels = itemProperty(control, "yLabels");
    QVERIFY(chart && xLabels && yLabels);
    QTRY_VERIFY(shownLabels(xLabels).size() >= 2 && shownLabels(yLabels).size() >= 2);
    const QImage image = fixture.grab();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QCOMPARE(image.devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());

    // The chart's own mapping of values and items to its area.
    const ValueRange range = chart->valueRange();
    const QRectF area = chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height()));
    const auto yOf = [&](double value) { return area.bottom() - area.height() * range.normalised(value); };
    const qsizetype points = values.size();
    const auto xOf = [&](double item) { return area.left() + area.width() * item / double(points - 1); };
    const QColor line = colorAt(objectProperty(chart, "colorSource"), 0);

    const QList<ShownLabel> xs = shownLabels(xLabels);
    const QList<ShownLabel> ys = shownLabels(yLabels);
    for (const ShownLabel &label : xs) {
        QCOMPARE(label.item->property("text").toString(), QString::number(label.value));
        QVERIFY(label.value >= 0 && label.value <= points - 1 && label.value == std::round(label.value));
        QVERIFY2(std::abs(label.scene.center().x() - xOf(label.value)) <= 1.0,
                 qPrintable(QStringLiteral("x label %1 at %2, its point at %3").arg(label.value).arg(label.scene.center().x()).arg(xOf(label.value))));
        // The vertical grid line under it.
        QVERIFY2(colourNear(image, QPointF(xOf(label.value), area.top() + area.height() * 0.07), true, GridGrey, 16)
                     || colourNear(image, QPointF(xOf(label.value), area.top() + area.height() * 0.93), true, GridGrey, 16),
                 qPrintable(QStringLiteral("no grid line at x label %1").arg(label.value)));
    }
    QList<double> yValues;
    for (const ShownLabel &label : ys) {
        yValues.append(label.value);
        QCOMPARE(QLocale().toDouble(label.item->property("text").toString()), label.value);
        QVERIFY2(std::abs(label.scene.center().y() - yOf(label.value)) <= 1.0,
                 qPrintable(QStringLiteral("y label %1 at %2, its value at %3").arg(label.value).arg(label.scene.center().y()).arg(yOf(label.value))));
        // Right-aligned against the plot.
        QVERIFY(std::abs(label.scene.right() - ys.first().scene.right()) <= 0.5);
        QVERIFY(label.scene.right() < area.left());
        // The horizontal grid line beside it, a little into the plot (the data may cross it further on).
        const QPointF beside(area.left() + 3.0, yOf(label.value));
        QVERIFY2(colourNear(image, beside, false, GridGrey, 16) || colourNear(image, beside, false, line, 40),
                 qPrintable(QStringLiteral("no grid line at y label %1: %2").arg(label.value).arg(pixelAt(image, beside.x(), beside.y()).name())));
    }
    std::sort(yValues.begin(), yValues.end());
    // Both ends of the range carry a label: an automatic range widens to the labels' step.
    QCOMPARE(yValues.first(), range.start * range.scale);
    QCOMPARE(yValues.last(), range.end * range.scale);
    for (qsizetype i = 0; i + 1 < yValues.size(); ++i)
        QVERIFY2(isRoundStep(yValues.at(i + 1) - yValues.at(i)), qPrintable(QString::number(yValues.at(i + 1) - yValues.at(i))));

    // The flat part of the data lies on the label of its value.
    if (flatFrom >= 0) {
        const auto named = std::find_if(ys.begin(), ys.end(), [&](const ShownLabel &label) { return label.value == flat; });
        QVERIFY2(named != ys.end(), "the flat value has no label");
        const QPointF onLine((xOf(flatFrom) + xOf(flatFrom + 1)) / 2.0, named->scene.center().y());
        bool found = false;
        for (double d = -1.5; d <= 1.5 && !found; d += 0.5)
            found = sameColor(pixelAt(image, onLine.x(), std::clamp(onLine.y() + d, area.top(), area.bottom() - 0.01)), line, 40);
        QVERIFY2(found, qPrintable(QStringLiteral("no data line at the label %1").arg(flat)));
    }

    // No two labels overlap, and all lie inside the control.
    QList<ShownLabel> all = xs + ys;
    const QRectF bounds(QPointF(0, 0), QSizeF(fixture.rootItem()->width(), fixture.rootItem()->height()));
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QRectF &rect = all.at(i).scene;
        QVERIFY2(bounds.adjusted(-0.01, -0.01, 0.01, 0.01).contains(rect),
                 qPrintable(QStringLiteral("label %1 at %2,%3 %4 x %5").arg(all.at(i).value).arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())));
        for (qsizetype j = i + 1; j < all.size(); ++j)
            QVERIFY2(!all.at(i).scene.intersects(all.at(j).scene),
                     qPrintable(QStringLiteral("labels %1 and %2 overlap").arg(all.at(i).value).arg(all.at(j).value)));
    }
}

// Twelve series in 300 x 300: the legend keeps to its share and scrolls, its arrows beside the
// entries; no two labels overlap and the plot keeps most of the height.
void tst_ChartControls::crowdedSmallControl()
{
    QList<QList<double>> series;
    for (int s = 0; s < 12; ++s)
        series.append({double(s), double(s * 3 % 7), double(10 + s), double(s % 4), double(12 - s)});
    RenderFixture fixture(QSize(300, 300));
    QVERIFY2(fixture.load(controlScene(series)), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QObject *control = objectProperty(fixture.rootItem(), "control");
    QVERIFY(control->setProperty("names", QStringList({"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf",
                                                       "Hotel", "India", "Juliett", "Kilo", "Lima"})));
    QQuickItem *chart = itemProperty(control, "chart");
    QQuickItem *legend = itemProperty(control, "legend");
    QTRY_COMPARE(legendEntries(legend).size(), 12);
    fixture.grab();

    const double share = control->property("legendMaximumShare").toDouble();
    QVERIFY(legend->height() <= 300 * share + 0.5);
    auto *flickable = qobject_cast<QQuickItem *>(objectProperty(legend, "contentItem"));
    QVERIFY(flickable);
    QVERIFY(flickable->property("contentHeight").toDouble() > flickable->height());
    QQuickItem *down = legend->findChild<QQuickItem *>(QStringLiteral("legendScrollDown"));
    if (!down) {
        QList<QQuickItem *> items;
        collectItems(legend, items);
        for (QQuickItem *item : std::as_const(items)) {
            if (item->objectName() == QStringLiteral("legendScrollDown"))
                down = item;
        }
    }
    QVERIFY(down);
    QTRY_VERIFY(down->isVisible());
    const QRectF arrow = down->mapRectToScene(QRectF(0, 0, down->width(), down->height()));
    const QRectF viewport = flickable->mapRectToScene(QRectF(0, 0, flickable->width(), flickable->height()));
    for (QQuickItem *entry : legendEntries(legend)) {
        const QRectF rect = entry->mapRectToScene(QRectF(0, 0, entry->width(), entry->height())).intersected(viewport);
        QVERIFY2(rect.isEmpty() || !rect.intersects(arrow),
                 qPrintable(QStringLiteral("the arrow covers %1").arg(entry->property("name").toString())));
    }
    QVERIFY(chart->height() > 300 * 0.35);

    QList<ShownLabel> all = shownLabels(itemProperty(control, "xLabels")) + shownLabels(itemProperty(control, "yLabels"));
    QVERIFY(all.size() >= 4);
    for (qsizetype i = 0; i < all.size(); ++i) {
        for (qsizetype j = i + 1; j < all.size(); ++j)
            QVERIFY2(!all.at(i).scene.intersects(all.at(j).scene), "two labels overlap");
    }
    // Each value is beside its own name, not at the far end of the cell.
    for (QQuickItem *entry : legendEntries(legend))
        QVERIFY(entry->property("valueBesideName").toBool());
}

// Only Theme's background changes: every text of both controls reads at 4.5 : 1 or more and
// the grid is neither the light theme's grey nor brighter than the data.
void tst_ChartControls::darkThemeFromThemeAlone()
{
    const QColor dark("#2a2c33");
    RenderFixture fixture(QSize(480, 360));
    QVERIFY2(fixture.load(R"(
import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls
Rectangle {
    color: Theme.backgroundColor
    property alias control: control
    property alias pie: pie
    Binding { target: Theme; property: "backgroundColor"; value: "#2a2c33" }
    LineChartControl {
        id: control
        width: 300; height: 360
        names: ["Web", "Mail"]
        valueSources: [ ArraySource { array: [5, 7, 3, 8] }, ArraySource { array: [2, 1, 4, 3] } ]
        legend.formatValue: (value, index) => "12 %"
    }
    PieChartControl {
        id: pie
        x: 310; y: 20; width: 160; height: 160
        text: "42 %"
        valueSources: ArraySource { array: [1, 2, 3] }
    }
})"), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QObject *control = objectProperty(fixture.rootItem(), "control");
    QQuickItem *legend = itemProperty(control, "legend");
    QTRY_COMPARE(legendEntries(legend).size(), 2);
    QTRY_VERIFY(shownLabels(itemProperty(control, "yLabels")).size() >= 2);
    const QImage image = fixture.grab();
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 475, 355), dark, 3);

    QList<QQuickItem *> texts;
    for (const ShownLabel &label : shownLabels(itemProperty(control, "xLabels")) + shownLabels(itemProperty(control, "yLabels")))
        texts.append(label.item);
    QList<QQuickItem *> items;
    collectItems(legend, items);
    collectItems(itemProperty(fixture.rootItem(), "pie"), items);
    for (QQuickItem *item : std::as_const(items)) {
        const QString text = item->property("text").toString();
        if (item->inherits("QQuickText") && !text.isEmpty() && item->isVisible() && item->width() > 0)
            texts.append(item);
    }
    QVERIFY(texts.size() >= 2 + 4 + 1);
    for (QQuickItem *text : std::as_const(texts)) {
        const QRectF rect = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        const double ratio = textContrast(image, rect, dark);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("\"%1\" at %2 : 1").arg(text->property("text").toString()).arg(ratio)));
    }
    // Grid lines darker than the data: their contrast against the background below the lines'.
    const QColor grid = objectProperty(objectProperty(control, "horizontalLines"), "major")->property("color").value<QColor>();
    const QColor data = colorAt(objectProperty(itemProperty(control, "chart"), "colorSource"), 0);
    QVERIFY(contrast(grid, dark) > 1.1);
    QVERIFY(contrast(grid, dark) < contrast(data, dark));
    QVERIFY(contrast(data, dark) >= 3.0);
}

void tst_ChartControls::highlightKeepsOtherLinesVisible_data()
{
    QTest::addColumn<QColor>("background");

    QTest::newRow("light") << QColor(Qt::white);
    QTest::newRow("dark") << QColor("#2a2c33");
}

// With a line highlighted, the other one stays readable on the gallery's dark background (3 : 1
// or more); on the light theme it is desaturated as it always was.
void tst_ChartControls::highlightKeepsOtherLinesVisible()
{
    QFETCH(QColor, background);

    RenderFixture fixture(WindowSize);
    QVERIFY2(fixture.load(R"(
import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls
Rectangle {
    color: Theme.backgroundColor
    property alias control: control
    Binding { target: Theme; property: "backgroundColor"; value: ")" + background.name().toLatin1() + R"(" }
    LineChartControl {
        id: control
        anchors.fill: parent
        lineWidth: 4
        yRange.automatic: false
        yRange.from: 0
        yRange.to: 10
        valueSources: [ ArraySource { array: [8, 8, 8, 8, 8] }, ArraySource { array: [3, 3, 3, 3, 3] } ]
    }
})"), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QObject *control = objectProperty(fixture.rootItem(), "control");
    QQuickItem *chart = itemProperty(control, "chart");
    QQuickItem *legend = itemProperty(control, "legend");
    QTRY_COMPARE(legendEntries(legend).size(), 2);
    QVERIFY(legend->setProperty("highlightedIndex", 0));
    QCOMPARE(chart->property("highlight").toInt(), 0);
    const QImage image = fixture.grab();
    // Between the lines and off every grid line: the background.
    const double x = chart->width() * 3.0 / 8.0;
    const QPointF between = inWindow(chart, x, chart->height() * (1.0 - 5.5 / RangeTo));
    PLOTVANE_COMPARE_COLOR(pixelAt(image, between.x(), between.y()), background, 3);

    const QColor highlighted = colorAt(objectProperty(chart, "colorSource"), 0);
    const QColor other = colorAt(objectProperty(chart, "colorSource"), 1);
    const QPointF onFirst = inWindow(chart, x, chart->height() * (1.0 - Levels.at(0) / RangeTo));
    const QPointF onSecond = inWindow(chart, x, chart->height() * (1.0 - Levels.at(1) / RangeTo));
    PLOTVANE_COMPARE_COLOR(pixelAt(image, onFirst.x(), onFirst.y()), highlighted, 8);
    const QColor drawn = pixelAt(image, onSecond.x(), onSecond.y());
    if (background.lightnessF() > 0.5) {
        PLOTVANE_COMPARE_COLOR(drawn, compositeOver(Chart::desaturate(other), background), 8);
    } else {
        QVERIFY2(contrast(drawn, background) >= 3.0,
                 qPrintable(QStringLiteral("%1 at %2 : 1").arg(drawn.name()).arg(contrast(drawn, background))));
        // Still dimmed: not the colour it has without a highlight.
        QVERIFY2(!sameColor(drawn, other, 24), qPrintable(drawn.name()));
    }
}

// One source of three values: three segments in three colours.
void tst_ChartControls::pieColoursEverySegment()
{
    RenderFixture fixture(QSize(200, 200));
    QVERIFY2(fixture.load(R"(
import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls
Rectangle {
    color: "white"
    PieChartControl {
        anchors.fill: parent
        valueSources: ArraySource { array: [1, 1, 1] }
    }
})"), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    // The middle of each third of the ring, clockwise from twelve o'clock.
    QList<QColor> colours;
    for (double degrees : {60.0, 180.0, 300.0}) {
        const double radians = qDegreesToRadians(degrees);
        QColor colour = Qt::white;
        for (double radius = 90.0; radius > 10.0 && sameColor(colour, Qt::white, 20); radius -= 5.0)
            colour = pixelAt(image, 100 + radius * std::sin(radians), 100 - radius * std::cos(radians));
        QVERIFY2(!sameColor(colour, Qt::white, 20), qPrintable(colour.name()));
        colours.append(colour);
    }
    QVERIFY(!sameColor(colours.at(0), colours.at(1), 30));
    QVERIFY(!sameColor(colours.at(1), colours.at(2), 30));
    QVERIFY(!sameColor(colours.at(0), colours.at(2), 30));
}

// A thousand points: the vertical grid lines follow the x labels, not every point.
void tst_ChartControls::denseLineKeepsItsGridSparse()
{
    QList<double> values;
    for (int i = 0; i < 1000; ++i)
        values.append(50 + 40 * std::sin(i / 30.0));
    RenderFixture fixture(QSize(600, 300));
    QVERIFY2(fixture.load(controlScene({values})), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QObject *control = objectProperty(fixture.rootItem(), "control");
    QQuickItem *chart = itemProperty(control, "chart");
    QTRY_VERIFY(shownLabels(itemProperty(control, "xLabels")).size() >= 2);
    const QImage image = fixture.grab();
    const QRectF area = chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height()));
    // Runs of grid colour along a row near the top, where the data does not reach.
    const double y = area.top() + 2.5;
    int runs = 0;
    bool inRun = false;
    for (double x = area.left() + 0.5; x < area.right(); x += 1.0) {
        const bool grid = sameColor(pixelAt(image, x, y), GridGrey, 16);
        runs += grid && !inRun;
        inRun = grid;
    }
    QVERIFY(runs >= 2);
    QVERIFY2(runs <= area.width() / 50.0 + 1.0, qPrintable(QString::number(runs)));
}

// A y range that moves every frame: the same label items throughout, and every frame that is
// presented shows each shown label centred on its value.
void tst_ChartControls::liveRangeKeepsItsLabels()
{
    RenderFixture fixture(QSize(400, 300));
    QVERIFY2(fixture.load(controlScene({{1, 5, 3, 8, 2}})), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QObject *control = objectProperty(fixture.rootItem(), "control");
    auto *chart = qobject_cast<XYChart *>(itemProperty(control, "chart"));
    QQuickItem *yLabels = itemProperty(control, "yLabels");
    auto *source = qobject_cast<ChartDataSource *>(QQmlListReference(chart, "valueSources").at(0));
    QVERIFY(chart && yLabels && source);
    QTRY_VERIFY(shownLabels(yLabels).size() >= 2);
    fixture.grab();
    // Enough label items for any range of this height.
    QList<QPointer<QQuickItem>> items;
    for (QQuickItem *child : yLabels->childItems())
        items.append(child);

    int frames = 0;
    QString failure;
    const auto check = [&] {
        ++frames;
        const ValueRange range = chart->valueRange();
        const QRectF area = chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height()));
        for (const ShownLabel &label : shownLabels(yLabels)) {
            const double expected = area.bottom() - area.height() * range.normalised(label.value);
            if (failure.isEmpty() && std::abs(label.scene.center().y() - expected) > 1.0)
                failure = QStringLiteral("frame %1: label %2 at %3, its value at %4").arg(frames).arg(label.value)
                              .arg(label.scene.center().y()).arg(expected);
        }
        if (failure.isEmpty() && shownLabels(yLabels).size() < 2)
            failure = QStringLiteral("frame %1 shows no labels").arg(frames);
    };
    const auto connection = QObject::connect(fixture.view(), &QQuickWindow::beforeSynchronizing, fixture.view(), check,
                                             Qt::DirectConnection);
    for (int step = 0; step < 40; ++step) {
        QVERIFY(source->setProperty("array", QVariantList({1, 5, 3, 8 + step * 0.7, 2})));
        fixture.grab();
    }
    QObject::disconnect(connection);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(frames >= 40);
    for (const QPointer<QQuickItem> &item : std::as_const(items))
        QVERIFY(item);
    QCOMPARE(yLabels->childItems().size(), items.size());
}

namespace {
constexpr int LiveSeries = 4;

// The values of each series in a live update: waves in bands of their own that move along, so
// that the legend's latest values change too.
QVariantList liveValues(int series, int step)
{
    QVariantList values;
    for (int i = 0; i < 300; ++i)
        values.append((series + 0.5 + 0.35 * std::sin(0.06 * i + 0.25 * step + series)) / LiveSeries);
    return values;
}
}

// Every update of a live control, its y range moving by no round amount, is presented as one
// frame in either render loop, and each frame shows the labels at their values with the label
// items made at the start.
void tst_ChartControls::liveControlOneFramePerUpdate()
{
    RenderFixture fixture(QSize(1200, 600));
    QVERIFY2(fixture.load(controlScene(QList<QList<double>>(LiveSeries, {0.2, 0.5}), 0, 1)), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QObject *control = objectProperty(fixture.rootItem(), "control");
    // Names longer than the default ones: the legend's entries and values take room of their own.
    QVariantList names;
    for (int series = 0; series < LiveSeries; ++series)
        names.append(QStringLiteral("series %1").arg(series));
    QVERIFY(control && control->setProperty("names", names));
    auto *chart = qobject_cast<XYChart *>(itemProperty(control, "chart"));
    QQuickItem *yLabels = itemProperty(control, "yLabels");
    QQuickItem *xLabels = itemProperty(control, "xLabels");
    QVERIFY(chart && yLabels && xLabels);
    QQmlListReference sources(chart, "valueSources");
    QCOMPARE(sources.count(), LiveSeries);
    // Both ends move by no round amount: the labels move along their values and now and then
    // change step.
    const auto update = [&](int step) {
        chart->yRange()->setFrom(-0.05 - 0.2 * (0.5 + 0.5 * std::sin(step * 0.7)));
        chart->yRange()->setTo(1.05 + 0.2 * (0.5 + 0.5 * std::cos(step * 0.45)));
        for (int series = 0; series < LiveSeries; ++series)
            sources.at(series)->setProperty("array", liveValues(series, step));
    };
    QQuickWindow *window = fixture.view();
    QAtomicInt swaps;
    const auto counting = QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                           [&swaps] { swaps.fetchAndAddRelaxed(1); }, Qt::DirectConnection);
    // Until nothing more is presented: the labels built and laid out with room for the ranges
    // to come.
    const auto settle = [&] {
        int seen = -1;
        while (seen != swaps.loadRelaxed()) {
            seen = swaps.loadRelaxed();
            QTest::qWait(400);
        }
    };
    update(0);
    settle();
    update(1);
    settle();
    QVERIFY(shownLabels(yLabels).size() >= 2 && shownLabels(xLabels).size() >= 2);
    QSet<QQuickItem *> items;
    for (QQuickItem *labels : {xLabels, yLabels}) {
        for (QQuickItem *child : labels->childItems())
            items.insert(child);
    }

    // Read while the GUI thread is held for the frame's synchronisation: what the frame shows.
    int frames = 0;
    QString failure;
    const auto check = [&] {
        ++frames;
        const auto fail = [&](const QString &message) {
            if (failure.isEmpty())
                failure = QStringLiteral("frame %1: %2").arg(frames).arg(message);
        };
        const ValueRange range = chart->valueRange();
        const QRectF area = chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height()));
        const QList<ShownLabel> ys = shownLabels(yLabels);
        if (ys.size() < 2)
            fail(QStringLiteral("%1 y labels").arg(ys.size()));
        for (const ShownLabel &label : ys) {
            const double expected = area.bottom() - area.height() * range.normalised(label.value);
            if (std::abs(label.scene.center().y() - expected) > 1.0)
                fail(QStringLiteral("y label %1 at %2, its value at %3").arg(label.value).arg(label.scene.center().y()).arg(expected));
            const QString text = label.item->property("text").toString();
            if (text.isEmpty() || std::abs(QLocale().toDouble(text) - label.value) > 1e-9 * std::max(1.0, std::abs(label.value)))
                fail(QStringLiteral("y label %1 reads \"%2\"").arg(label.value).arg(text));
        }
        const QList<ShownLabel> xs = shownLabels(xLabels);
        if (xs.size() < 2)
            fail(QStringLiteral("%1 x labels").arg(xs.size()));
        for (QQuickItem *labels : {xLabels, yLabels}) {
            for (QQuickItem *child : labels->childItems()) {
                if (!items.contains(child))
                    fail(QStringLiteral("a label item was made"));
            }
        }
    };
    const auto checking = QObject::connect(window, &QQuickWindow::afterSynchronizing, window, check,
                                           Qt::DirectConnection);
    // Frames per update, over several updates: a window system that exposes the window again on
    // a busy machine may add a frame to one of them, a control that asks for two adds one to each.
    QList<int> framesPerUpdate;
    for (int step = 2; step < 14; ++step) {
        const int before = swaps.loadRelaxed();
        update(step);
        QTRY_VERIFY_WITH_TIMEOUT(swaps.loadRelaxed() > before, 20000);
        QTest::qWait(300);
        framesPerUpdate.append(swaps.loadRelaxed() - before);
    }
    QObject::disconnect(checking);
    QObject::disconnect(counting);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(frames >= 12);
    // Counted only where the test runs alone on the machine, in the runs that name their render
    // loop: other tests' load adds frames of its own.
    if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP"))
        return;
    QList<int> sorted = framesPerUpdate;
    std::sort(sorted.begin(), sorted.end());
    QVERIFY2(sorted.at(sorted.size() / 2) == 1, qPrintable(QDebug::toString(framesPerUpdate)));
    // A label that takes a new value, or a legend that follows the y labels' width, now and then:
    // each such update asking for a frame more would show here.
    const auto more = std::count_if(framesPerUpdate.cbegin(), framesPerUpdate.cend(), [](int n) { return n > 1; });
    QVERIFY2(more <= 1, qPrintable(QDebug::toString(framesPerUpdate)));
}

// The legend writes each series' value as the value axis writes its labels, at most a digit
// finer (these values need it), and again when the axis' step changes.
void tst_ChartControls::legendValuesFollowTheAxis()
{
    RenderFixture fixture(QSize(400, 300));
    QVERIFY2(fixture.load(controlScene({{0.1859262, 0.3}, {0.7312345678, 0.5}}, 0, 1)), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QObject *control = objectProperty(fixture.rootItem(), "control");
    QObject *ticks = objectProperty(control, "yAxisSource");
    QQuickItem *legend = itemProperty(control, "legend");
    QVERIFY(ticks && legend);
    const QList<double> shown = {0.1859262, 0.7312345678};
    const auto check = [&](const QString &suffix) {
        QTRY_COMPARE(legendEntries(legend).size(), 2);
        const int decimals = ticks->property("decimals").toInt() + 1;
        const QList<QQuickItem *> entries = legendEntries(legend);
        for (int i = 0; i < 2; ++i) {
            const QString text = entries.at(i)->property("value").toString();
            QVERIFY2(text.endsWith(suffix), qPrintable(text));
            const QString number = text.chopped(suffix.size());
            QCOMPARE(number.size() - number.indexOf(QLatin1Char('.')) - 1, decimals);
            QVERIFY2(std::abs(number.toDouble() - shown.at(i)) <= 0.5 * std::pow(10.0, -decimals) + 1e-12, qPrintable(text));
        }
    };
    check(QString());
    // Prefix, suffix and a step ten times finer: the texts follow.
    QVERIFY(ticks->setProperty("suffix", QStringLiteral(" V")));
    QObject *range = objectProperty(control, "yRange");
    QVERIFY(range->setProperty("to", 0.1) && range->setProperty("from", 0.0));
    QTRY_VERIFY(ticks->property("decimals").toInt() >= 2);
    QTRY_VERIFY(legendEntries(legend).value(0) && legendEntries(legend).value(0)->property("value").toString().endsWith(QStringLiteral(" V")));
    check(QStringLiteral(" V"));
}

void tst_ChartControls::themeSizesAreBounded_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("gridUnit NaN") << QByteArray("gridUnit") << QByteArray("NaN");
    QTest::newRow("gridUnit -5") << QByteArray("gridUnit") << QByteArray("-5");
    QTest::newRow("gridUnit infinite") << QByteArray("gridUnit") << QByteArray("Infinity");
    QTest::newRow("gridUnit 1e9") << QByteArray("gridUnit") << QByteArray("1e9");
    QTest::newRow("smallIconSize 1e9") << QByteArray("smallIconSize") << QByteArray("1e9");
    QTest::newRow("smallSpacing NaN") << QByteArray("smallSpacing") << QByteArray("NaN");
    QTest::newRow("cornerRadius -1") << QByteArray("cornerRadius") << QByteArray("-1");
}

// Theme values that would be absurd sizes give bounded, finite ones.
void tst_ChartControls::themeSizesAreBounded()
{
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, value);

    RenderFixture fixture(QSize(300, 300));
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nimport org.orvik.plotvane.controls\n"
                          "Item {\n property alias pie: pie\n property alias line: line\n"
                          " Binding { target: Theme; property: \"" + property + "\"; value: " + value + " }\n"
                          " PieChartControl { id: pie; valueSources: ArraySource { array: [1, 2] } }\n"
                          " LineChartControl { id: line; y: 100; width: 300; height: 200\n"
                          "  valueSources: [ArraySource { array: [1, 2, 3] }, ArraySource { array: [3, 1, 2] }] }\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QQuickItem *pie = itemProperty(fixture.rootItem(), "pie");
    QQuickItem *line = itemProperty(fixture.rootItem(), "line");
    QTRY_COMPARE(legendEntries(itemProperty(line, "legend")).size(), 2);
    fixture.grab();
    for (const double size : {pie->implicitWidth(), pie->implicitHeight()}) {
        QVERIFY(std::isfinite(size));
        QVERIFY(size > 0 && size <= 1000);
    }
    QList<QQuickItem *> items;
    collectItems(line, items);
    for (QQuickItem *item : std::as_const(items)) {
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QVERIFY2(std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
                     && std::isfinite(rect.height()),
                 item->metaObject()->className());
        QVERIFY2(rect.width() <= 10000 && rect.height() <= 10000, item->metaObject()->className());
    }
}

void tst_ChartControls::barControl_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<bool>("mirrored");
    // Made the other way round and turned once it has shown: the layout settles anew.
    QTest::addColumn<bool>("turned");

    QTest::newRow("grouped") << false << false << false << false;
    QTest::newRow("stacked") << false << true << false << false;
    QTest::newRow("horizontal") << true << false << false << false;
    QTest::newRow("right to left") << false << false << true << false;
    QTest::newRow("horizontal, right to left") << true << false << true << false;
    QTest::newRow("turned horizontal") << true << false << false << true;
    QTest::newRow("turned vertical") << false << true << false << true;
    QTest::newRow("turned horizontal, right to left") << true << false << true << true;
}

// Category labels centred on their groups of bars, value labels on their grid lines, titles
// that show, and no two labels overlapping.
void tst_ChartControls::barControl()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, stacked);
    QFETCH(bool, mirrored);
    QFETCH(bool, turned);

    RenderFixture fixture(QSize(480, 360));
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nimport org.orvik.plotvane.controls\n"
                          "Item {\n property alias control: control\n"
                          " LayoutMirroring.enabled: " + QByteArray(mirrored ? "true" : "false") + "\n"
                          " LayoutMirroring.childrenInherit: true\n"
                          " BarChartControl {\n  id: control\n  anchors.fill: parent\n"
                          "  horizontal: " + QByteArray(horizontal != turned ? "true" : "false") + "\n"
                          "  stacked: " + QByteArray(stacked ? "true" : "false") + "\n"
                          "  title: \"Sales\"; valueTitle: \"Units\"; categoryTitle: \"Region\"\n"
                          "  names: [\"2025\", \"2026\"]\n  categories: [\"North\", \"East\", \"South\", \"West\"]\n"
                          "  valueSources: [ArraySource { array: [9, 14, 6, 11] }, ArraySource { array: [5, 8, 12, 7] }]\n }\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QObject *control = objectProperty(fixture.rootItem(), "control");
    auto *chart = qobject_cast<XYChart *>(itemProperty(control, "chart"));
    QQuickItem *categoryLabels = itemProperty(control, "categoryLabels");
    QQuickItem *valueLabels = itemProperty(control, "valueLabels");
    QVERIFY(chart && categoryLabels && valueLabels);
    if (turned) {
        QTRY_COMPARE(shownLabels(categoryLabels).size(), 4);
        fixture.grab();
        // A binding loop on the way fails the test (see init()).
        QVERIFY(control->setProperty("horizontal", horizontal));
        fixture.grab();
    }
    QTRY_COMPARE(shownLabels(categoryLabels).size(), 4);
    QTRY_VERIFY(shownLabels(valueLabels).size() >= 3);
    QTRY_COMPARE(legendEntries(itemProperty(control, "legend")).size(), 2);
    const QImage image = fixture.grab();

    // Four slots across the plot: each name centred on its slot, within a pixel.
    const QRectF area = chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height()));
    const QList<ShownLabel> categories = shownLabels(categoryLabels);
    const QStringList names = {"North", "East", "South", "West"};
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const ShownLabel &label = categories.at(i);
        const int slot = names.indexOf(label.item->property("text").toString());
        QVERIFY(slot >= 0);
        const double expected = horizontal ? area.top() + area.height() * (slot + 0.5) / 4.0
                              : mirrored   ? area.right() - area.width() * (slot + 0.5) / 4.0
                                           : area.left() + area.width() * (slot + 0.5) / 4.0;
        const double centre = horizontal ? label.scene.center().y() : label.scene.center().x();
        QVERIFY2(std::abs(centre - expected) <= 1.0, qPrintable(QStringLiteral("%1 at %2, its slot at %3")
                                                                     .arg(names.at(slot)).arg(centre).arg(expected)));
    }
    // The value labels on the chart's value range, with a grid line at each.
    const ValueRange range = chart->valueRange();
    QCOMPARE(range.start * range.scale, 0.0);
    for (const ShownLabel &label : shownLabels(valueLabels)) {
        const double fraction = range.normalised(label.value);
        const double expected = !horizontal ? area.bottom() - area.height() * fraction
                              : mirrored  ? area.right() - area.width() * fraction
                                          : area.left() + area.width() * fraction;
        const double centre = horizontal ? label.scene.center().x() : label.scene.center().y();
        QVERIFY2(std::abs(centre - expected) <= 1.0, qPrintable(QStringLiteral("value %1 at %2, expected %3")
                                                                     .arg(label.value).arg(centre).arg(expected)));
        // Beside the plot's start edge, where no bar reaches across.
        const QPointF onGrid = horizontal ? QPointF(expected, area.top() + 1.5)
                             : mirrored   ? QPointF(area.left() + 1.5, expected)
                                          : QPointF(area.right() - 1.5, expected);
        // Beside the plot: at its right when mirrored, else at its left (or below it).
        if (!horizontal)
            QVERIFY(mirrored ? label.scene.left() > area.right() : label.scene.right() < area.left());
        QVERIFY2(colourNear(image, onGrid, horizontal, GridGrey, 16) || label.value == 0.0,
                 qPrintable(QStringLiteral("no grid line at %1").arg(label.value)));
    }
    // Horizontal bars grow from the side of their names: the right one when mirrored.
    if (horizontal) {
        for (const ShownLabel &label : categories)
            QVERIFY(mirrored ? label.scene.left() > area.right() : label.scene.right() < area.left());
        const QColor first = colorAt(objectProperty(chart, "colorSource"), 0);
        const auto foundNear = [&](double x) {
            // Somewhere across the upper half of the first group, where its first bar is.
            for (double y = area.top() + 1.5; y < area.top() + area.height() / 8.0; y += 1.0) {
                if (sameColor(pixelAt(image, x, y), first, 16))
                    return true;
            }
            return false;
        };
        QVERIFY(foundNear(mirrored ? area.right() - 3.0 : area.left() + 3.0));
        QVERIFY(!foundNear(mirrored ? area.left() + 3.0 : area.right() - 3.0));
    }
    // The stacked range holds the sums: 14 + 8 is the largest.
    QVERIFY(range.end * range.scale >= (stacked ? 22.0 : 14.0));

    // Titles shown; no two texts overlap.
    QList<QRectF> texts;
    for (const ShownLabel &label : categories + shownLabels(valueLabels))
        texts.append(label.scene);
    QList<QQuickItem *> items;
    collectItems(qobject_cast<QQuickItem *>(control), items);
    QStringList titles;
    for (QQuickItem *item : std::as_const(items)) {
        const QString text = item->property("text").toString();
        if (item->inherits("QQuickText") && (text == "Sales" || text == "Units" || text == "Region") && item->isVisible()) {
            titles.append(text);
            texts.append(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        }
    }
    titles.sort();
    QCOMPARE(titles, QStringList({"Region", "Sales", "Units"}));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            QVERIFY2(!texts.at(i).intersects(texts.at(j)), qPrintable(QStringLiteral("texts %1 and %2 overlap").arg(i).arg(j)));
    }
}

// Right to left: the first point and the y labels at the right, the x labels and the grid on
// the points they name from there, each legend entry mirrored as one.
void tst_ChartControls::mirroredWhole()
{
    RenderFixture fixture(QSize(400, 300));
    QVERIFY2(fixture.load(controlScene({{2, 9, 4, 7, 5}, {1, 3, 2, 6, 8}}, 0, 0,
                                       "LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true")),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QObject *control = objectProperty(fixture.rootItem(), "control");
    QVERIFY(control->property("mirrored").toBool());
    auto *chart = qobject_cast<XYChart *>(itemProperty(control, "chart"));
    QQuickItem *xLabels = itemProperty(control, "xLabels");
    QQuickItem *yLabels = itemProperty(control, "yLabels");
    QQuickItem *legend = itemProperty(control, "legend");
    QTRY_VERIFY(shownLabels(xLabels).size() >= 2 && shownLabels(yLabels).size() >= 2);
    QTRY_COMPARE(legendEntries(legend).size(), 2);
    const QImage image = fixture.grab();

    const QRectF area = chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height()));
    for (const ShownLabel &label : shownLabels(yLabels)) {
        QVERIFY(label.scene.left() > area.right());
        QVERIFY(std::abs(label.scene.left() - shownLabels(yLabels).first().scene.left()) <= 0.5);
    }
    for (const ShownLabel &label : shownLabels(xLabels)) {
        const double expected = area.right() - area.width() * label.value / 4.0;
        QVERIFY2(std::abs(label.scene.center().x() - expected) <= 1.0,
                 qPrintable(QStringLiteral("x label %1 at %2, its point at %3").arg(label.value).arg(label.scene.center().x()).arg(expected)));
        QVERIFY2(colourNear(image, QPointF(expected, area.top() + 2.5), true, GridGrey, 16),
                 qPrintable(QStringLiteral("no grid line at x label %1").arg(label.value)));
    }
    // The first series' first value, 2, is drawn at the right edge.
    const ValueRange range = chart->valueRange();
    const QColor first = colorAt(objectProperty(chart, "colorSource"), 0);
    bool found = false;
    // A pixel in from the edge the line climbs steeply: within a few pixels of the value.
    for (double d = -5.0; d <= 5.0 && !found; d += 0.5)
        found = sameColor(pixelAt(image, area.right() - 1.0, area.bottom() - area.height() * range.normalised(2.0) + d), first, 40);
    QVERIFY(found);

    // An entry's swatch, name and value right to left, side by side.
    for (QQuickItem *entry : legendEntries(legend)) {
        auto *row = qobject_cast<QQuickItem *>(objectProperty(entry, "contentItem"));
        QVERIFY(row);
        QList<QQuickItem *> parts = row->childItems();
        QCOMPARE(parts.size(), 3);
        QVERIFY(parts.at(0)->x() > parts.at(1)->x());
        QVERIFY(parts.at(1)->x() > parts.at(2)->x());
    }
}

// x values through xSource on a time axis, y on a logarithmic one: the labels name clock times
// and powers of ten, each centred where the chart places its value, found from the chart's
// geometry and the data.
void tst_ChartControls::timeAndLogarithmicAxes()
{
    RenderFixture fixture(WindowSize);
    // Six hours of samples at uneven times, over four powers of ten.
    const double start = 1798761600000.0; // 2027-01-01 00:00 UTC
    const QList<double> hours {0.0, 0.4, 1.5, 2.0, 4.25, 6.0};
    QByteArrayList times;
    for (double h : hours)
        times.append(QByteArray::number(start + h * 3600000.0, 'f', 0));
    // Once, however many passes read the 0.
    QTest::ignoreMessage(QtWarningMsg, "XYChart: values at or below 0 on the logarithmic y range are left out");
    QVERIFY2(fixture.load(R"(
import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls
Item {
    property alias control: control
    LineChartControl {
        id: control
        anchors.fill: parent
        xSource: ArraySource { array: [)" + times.join(", ") + R"(] }
        xScale: ValueAxisSource.DateTime
        xTicks.timeZone: "UTC"
        yScale: ValueAxisSource.Logarithmic
        valueSources: ArraySource { array: [1, 30, 200, 0, 5000, 10000] }
    }
})"), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QObject *control = objectProperty(fixture.rootItem(), "control");
    auto *chart = qobject_cast<XYChart *>(itemProperty(control, "chart"));
    QQuickItem *xLabels = itemProperty(control, "xLabels");
    QQuickItem *yLabels = itemProperty(control, "yLabels");
    QVERIFY(chart && xLabels && yLabels);
    QVERIFY(chart->xSource());
    QCOMPARE(chart->yRange()->scale(), RangeGroup::Logarithmic);
    QTRY_VERIFY(shownLabelTexts(xLabels, false).size() >= 3);
    QTRY_VERIFY(shownLabelTexts(yLabels, true).size() >= 3);
    fixture.grab();

    // x: from the first sample to the last, labels on whole hours.
    const double first = start;
    const double last = start + 6.0 * 3600000.0;
    QCOMPARE(chart->xValueRange().start, first);
    QCOMPARE(chart->xValueRange().end, last);
    for (QQuickItem *label : xLabels->childItems()) {
        if (!label->isVisible())
            continue;
        const QTime time = QTime::fromString(label->property("text").toString(), QStringLiteral("HH:mm"));
        QVERIFY2(time.isValid() && time.minute() == 0, qPrintable(label->property("text").toString()));
        const double value = start + time.hour() * 3600000.0;
        const double expected = chart->mapToScene(QPointF((value - first) / (last - first) * chart->width(), 0)).x();
        const double centre = label->mapToScene(QPointF(label->width() / 2, 0)).x();
        QVERIFY2(std::abs(centre - expected) < 1.5, qPrintable(QStringLiteral("%1 at %2, expected %3")
                                                                   .arg(label->property("text").toString())
                                                                   .arg(centre).arg(expected)));
    }
    // y: rounded out to whole powers of ten around 1 ... 10,000 (the 0 has no place), each
    // label at the height of its logarithm.
    QCOMPARE(chart->valueRange().start, 1.0);
    QCOMPARE(chart->valueRange().end, 10000.0);
    for (QQuickItem *label : yLabels->childItems()) {
        if (!label->isVisible())
            continue;
        const double value = QLocale().toDouble(label->property("text").toString());
        QVERIFY2(value > 0.0 && std::abs(std::log10(value) - std::round(std::log10(value))) < 1e-9,
                 qPrintable(label->property("text").toString()));
        const double expected = chart->mapToScene(QPointF(0, (1.0 - std::log10(value) / 4.0) * chart->height())).y();
        const double centre = label->mapToScene(QPointF(0, label->height() / 2)).y();
        QVERIFY2(std::abs(centre - expected) < 1.5, qPrintable(QStringLiteral("%1 at %2, expected %3")
                                                                   .arg(label->property("text").toString())
                                                                   .arg(centre).arg(expected)));
    }
}

QTEST_MAIN(tst_ChartControls)
// A series at the top and one at the bottom of a fixed range show their whole line width,
// centred on the range's ends, as wide as the line drawn in the middle of the plot.
void tst_ChartControls::seriesOnTheRangeEdgesDrawnWhole()
{
    constexpr double LineWidth = 4.0;
    const QList<double> values = {10.0, 5.0, 0.0};
    QByteArrayList sources;
    for (double value : values)
        sources.append("ArraySource { array: " + numbers(QList<double>(5, value)) + " }");
    const QByteArray scene = "import QtQuick\nimport org.orvik.plotvane\nimport org.orvik.plotvane.controls\n"
                             "Item {\n property alias control: control\n LineChartControl {\n  id: control\n"
                             "  anchors.fill: parent\n  lineWidth: " + QByteArray::number(LineWidth) + "\n"
                             "  yRange.automatic: false; yRange.from: 0; yRange.to: 10\n"
                             "  valueSources: [" + sources.join(", ") + "]\n }\n}\n";
    RenderFixture fixture(WindowSize);
    QVERIFY2(fixture.load(scene), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QVariantList palette = themeSeriesColors(fixture);
    QVERIFY(palette.size() >= int(values.size()));
    const QImage image = fixture.grab();
    const double ratio = image.devicePixelRatio();
    QObject *control = objectProperty(fixture.rootItem(), "control");
    QQuickItem *chart = itemProperty(control, "chart");
    QVERIFY(chart);

    const auto distance = [](const QColor &a, const QColor &b) {
        return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
    };
    const double deviceWidth = LineWidth * ratio;
    for (double fraction : {0.3, 0.5, 0.7}) {
        const int column = int(inWindow(chart, chart->width() * fraction, 0).x() * ratio);
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QColor colour = palette.at(i).value<QColor>();
            // The rows near the value's own that are nearer to the series' colour than to the
            // background and the grid (the legend's swatches and the other series lie farther).
            const double expected = inWindow(chart, 0, (1.0 - values.at(i) / 10.0) * chart->height()).y();
            QList<int> rows;
            const int from = std::max(0, int((expected - 2.0 * LineWidth) * ratio));
            const int to = std::min(image.height(), int((expected + 2.0 * LineWidth) * ratio));
            for (int row = from; row < to; ++row) {
                const QColor pixel = image.pixelColor(column, row);
                const double d = distance(pixel, colour);
                if (d < distance(pixel, Background) && d < distance(pixel, GridGrey) && d < 128)
                    rows.append(row);
            }
            QVERIFY2(!rows.isEmpty(), qPrintable(QStringLiteral("series %1 not found").arg(i)));
            QVERIFY2(std::abs(rows.size() - deviceWidth) <= 1.0,
                     qPrintable(QStringLiteral("series %1: %2 device rows, expected %3").arg(i).arg(rows.size()).arg(deviceWidth)));
            QCOMPARE(rows.last() - rows.first() + 1, rows.size());
            const double middle = (rows.first() + rows.last() + 1) / 2.0 / ratio;
            QVERIFY2(std::abs(middle - expected) <= 0.5 + 0.5 / ratio,
                     qPrintable(QStringLiteral("series %1 centred on %2, expected %3").arg(i).arg(middle).arg(expected)));
        }
    }
}

void tst_ChartControls::titlesTakeRoomWhenSet_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QStringList>("properties");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("mirrored");

    QTest::newRow("line, heading") << QByteArray("LineChartControl") << QStringList{"title"} << QStringList{"Traffic"} << false;
    QTest::newRow("line, axis titles") << QByteArray("LineChartControl") << QStringList{"xTitle", "yTitle"}
                                       << QStringList{"Hour", "Requests"} << false;
    QTest::newRow("line, all titles") << QByteArray("LineChartControl") << QStringList{"title", "xTitle", "yTitle"}
                                      << QStringList{"Traffic", "Hour", "Requests"} << false;
    QTest::newRow("line, all titles, right to left") << QByteArray("LineChartControl") << QStringList{"title", "xTitle", "yTitle"}
                                                     << QStringList{"Traffic", "Hour", "Requests"} << true;
    QTest::newRow("pie, heading") << QByteArray("PieChartControl") << QStringList{"title"} << QStringList{"Share"} << false;
}

// A title drawn where it is set and nowhere else: the chart gives up room for it, gets it back
// when it is cleared, and no text overlaps another or the plot.
void tst_ChartControls::titlesTakeRoomWhenSet()
{
    QFETCH(QByteArray, type);
    QFETCH(QStringList, properties);
    QFETCH(QStringList, texts);
    QFETCH(bool, mirrored);

    RenderFixture fixture(QSize(400, 300));
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nimport org.orvik.plotvane.controls\n"
                          "Rectangle {\n color: \"white\"\n property alias control: control\n"
                          " LayoutMirroring.enabled: " + QByteArray(mirrored ? "true" : "false") + "\n"
                          " LayoutMirroring.childrenInherit: true\n"
                          " " + type + " {\n  id: control\n  anchors.fill: parent\n  names: [\"One\", \"Two\"]\n"
                          "  valueSources: [ArraySource { array: [2, 9, 4, 7, 5] }, ArraySource { array: [1, 3, 2, 6, 8] }]\n }\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QObject *control = objectProperty(fixture.rootItem(), "control");
    QQuickItem *chart = itemProperty(control, "chart");
    QVERIFY(chart);
    const bool line = type == "LineChartControl";
    const auto chartRect = [chart] { return chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height())); };
    const auto shownTexts = [control](const QString &text) {
        QList<QQuickItem *> items;
        collectItems(qobject_cast<QQuickItem *>(control), items);
        QList<QQuickItem *> found;
        for (QQuickItem *item : std::as_const(items)) {
            if (item->inherits("QQuickText") && item->isVisible() && item->property("text").toString() == text)
                found.append(item);
        }
        return found;
    };
    if (line)
        QTRY_VERIFY(shownLabels(itemProperty(control, "yLabels")).size() >= 3);
    fixture.grab();
    const QRectF bare = chartRect();
    QVERIFY(!bare.isEmpty());

    // A binding loop on the way fails the test (see init()).
    for (qsizetype i = 0; i < properties.size(); ++i)
        QVERIFY(control->setProperty(properties.at(i).toUtf8(), texts.at(i)));
    const QImage image = fixture.grab();
    const QRectF titled = chartRect();
    QList<QRectF> occupied;
    if (line) {
        for (const char *axis : {"xLabels", "yLabels"}) {
            for (const ShownLabel &label : shownLabels(itemProperty(control, axis)))
                occupied.append(label.scene);
        }
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QList<QQuickItem *> found = shownTexts(texts.at(i));
        QCOMPARE(found.size(), 1);
        QQuickItem *text = found.first();
        // Rotated titles map to their rectangle on the page.
        const QRectF rect = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        QVERIFY2(!rect.intersects(titled), qPrintable(texts.at(i) + " over the plot"));
        for (const QRectF &other : std::as_const(occupied))
            QVERIFY2(!rect.intersects(other), qPrintable(texts.at(i) + " over a label"));
        occupied.append(rect);
        // Drawn: dark text on the white background.
        int ink = 0;
        for (int y = int(rect.top()); y < int(rect.bottom()); ++y) {
            for (int x = int(rect.left()); x < int(rect.right()); ++x)
                ink += pixelAt(image, x, y).lightness() < 160 ? 1 : 0;
        }
        QVERIFY2(ink > 10, qPrintable(texts.at(i) + " not drawn"));
        // The plot gave up at least the title's extent across it.
        const QString property = properties.at(i);
        if (property == "title") {
            QVERIFY(rect.bottom() <= titled.top());
            QVERIFY(std::abs(rect.center().x() - 200.0) <= 1.0);
        }
        if (property == "yTitle") {
            QVERIFY(titled.width() <= bare.width() - rect.width() + 0.5);
            // Beside the y labels, on their side of the plot.
            QVERIFY(mirrored ? rect.left() >= titled.right() : rect.right() <= titled.left());
        }
        if (property == "xTitle")
            QVERIFY(rect.top() >= titled.bottom());
    }
    const qreal heading = properties.contains("title") ? shownTexts(texts.first()).first()->height() : 0.0;
    const qreal xTitle = properties.contains("xTitle") ? shownTexts(texts.at(properties.indexOf("xTitle"))).first()->height() : 0.0;
    QVERIFY(titled.height() <= bare.height() - heading - xTitle + 0.5);
    QCOMPARE(chart->property("title").toString(), properties.contains("title") ? texts.first() : QString());

    // Cleared: nothing drawn, the room given back.
    for (const QString &property : properties)
        QVERIFY(control->setProperty(property.toUtf8(), QString()));
    fixture.grab();
    for (const QString &text : texts)
        QVERIFY(shownTexts(text).isEmpty());
    QCOMPARE(chartRect(), bare);
    QCOMPARE(chart->property("title").toString(), QString());
}

#include "tst_chartcontrols.moc"
