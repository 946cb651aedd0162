#include "chartdatasource.h"
#include "renderfixture.h"

#include <QtCore/QAbstractItemModel>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlListReference>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <algorithm>
#include <memory>

using namespace Plotvane;

// The ready-made LineChartControl and PieChartControl on the real renderer: what they are
// made of, what their aliases reach, how their parts are anchored and what they draw.
class tst_ChartControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
};

namespace {
constexpr QSize WindowSize(480, 360);
const QColor GridGrey = QColor::fromRgbF(0.8f, 0.8f, 0.8f);
const QColor Background(Qt::white);
constexpr double RangeTo = 10.0;
const QList<double> Levels = {8.0, 3.0};

// Two flat series far apart on a fixed range, so that each line has a known height; the
// gradient the control should colour them with is made beside it from the same theme colour.
QByteArray twoSourceScene(const QByteArray &settings = {})
{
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
    return object ? object->property(name).value<QObject *>() : nullptr;
}

QQuickItem *itemProperty(const QObject *object, const char *name)
{
    return qobject_cast<QQuickItem *>(objectProperty(object, name));
}

QColor colorAt(const QObject *source, int index)
{
    const auto *data = qobject_cast<const ChartDataSource *>(source);
    return data ? data->item(index).value<QColor>() : QColor();
}

// A point of the chart item in window coordinates.
QPointF inWindow(const QQuickItem *item, double x, double y)
{
    return item->mapToScene(QPointF(x, y));
}

// Whether the colour is met within a pixel of the point along one direction: thin lines land
// on whichever pixel row or column the rasteriser picks.
bool colourNear(const QImage &image, QPointF point, bool alongX, const QColor &expected, int tolerance = 10)
{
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
    for (QQuickItem *item : std::as_const(items)) {
        // The built-in entry: a LegendDelegate that reads its row through itemData.
        if (item->property("itemData").isValid() && item->property("index").isValid()
            && item->property("name").isValid())
            entries.append(item);
    }
    std::sort(entries.begin(), entries.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->property("index").toInt() < b->property("index").toInt(); });
    return entries;
}

QStringList rowTexts(QObject *modelObject, int role)
{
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
    for (int i = 0; source && i < source->itemCount(); ++i)
        texts.append(source->item(i).toString());
    return texts;
}

// The two GridLines of the control, found by their direction (0 Horizontal, 1 Vertical).
QQuickItem *grid(QObject *control, int direction)
{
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
    QObject *target = inner == "hgrid" ? grid(control, 0)
                    : inner == "vgrid" ? grid(control, 1)
                                       : objectProperty(control, inner.constData());
    QVERIFY(target);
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
    QCOMPARE(control->property("names").toStringList(),
             QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));

    control->setProperty("names", QStringList({QStringLiteral("North"), QStringLiteral("South")}));
    QTRY_COMPARE(rowTexts(model, NameRole), QStringList({QStringLiteral("North"), QStringLiteral("South")}));
    // The entries show the new names.
    QTRY_COMPARE(legendEntries(legend).size(), 2);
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
    QTest::mouseMove(window, QPoint(2, 2));
    QQuickItem *second = legendEntries(legend).at(1);
    QTRY_VERIFY(second->width() > 0);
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
    QCOMPARE(chart->y(), 0.0);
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

QTEST_MAIN(tst_ChartControls)
#include "tst_chartcontrols.moc"
