#include "chart.h"
#include "renderfixture.h"

#include <QtTest/QtTest>

#include <algorithm>

using namespace Plotvane;

// Legend entries that hide and show their series, with real mouse and key events on the real
// renderer: a click or Space on an entry toggles its series, the chart drops it, and the entry
// shows dimmed while it is hidden.
class tst_LegendToggle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clickAndSpaceToggle_data();
    void clickAndSpaceToggle();
};

namespace {
const QColor Window(Qt::black); // the fixture's window colour
constexpr int ChartHeight = 100;

QByteArray legendScene(const QByteArray &legendProperties)
{
    return "import QtQuick\nimport org.orvik.plotvane\nimport org.orvik.plotvane.controls\n"
           "Item {\n"
           "    width: 300; height: 200\n"
           "    LineChart {\n"
           "        id: lineChart\n"
           "        objectName: \"chart\"\n"
           "        width: 300; height: " + QByteArray::number(ChartHeight) + "\n"
           "        lineWidth: 6\n"
           "        nameSource: ArraySource { array: [\"One\", \"Two\"] }\n"
           "        colorSource: ArraySource { array: [\"#ff0000\", \"#0000ff\"] }\n"
           "        valueSources: [ ArraySource { array: [1, 2] }, ArraySource { array: [2, 1] } ]\n"
           "    }\n"
           "    Legend {\n"
           "        objectName: \"legend\"\n"
           "        y: 130; width: 300; height: 40\n"
           "        chart: lineChart\n"
           "        " + legendProperties + "\n"
           "    }\n"
           "}\n";
}

// Pixels of the chart's picture in the red of the first series.
int redChartPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < std::min(image.height(), ChartHeight); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.red() > 128 && pixel.green() < 64 && pixel.blue() < 64 ? 1 : 0;
        }
    }
    return count;
}

// The legend's entries by row.
QList<QQuickItem *> entries(QQuickItem *root)
{
    // A repeater's items are children in the item tree only.
    QList<QQuickItem *> found;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        if (QByteArray(item->metaObject()->className()).startsWith("LegendDelegate"))
            found.append(item);
        pending.append(item->childItems());
    }
    std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->property("index").toInt() < b->property("index").toInt();
    });
    return found;
}

// The centre of the entry's colour indicator, in scene coordinates.
QPointF indicatorCentre(QQuickItem *entry)
{
    auto *content = entry->property("contentItem").value<QQuickItem *>();
    QQuickItem *loader = content ? content->childItems().value(0) : nullptr;
    auto *indicator = loader ? loader->property("item").value<QQuickItem *>() : nullptr;
    if (!indicator)
        return {};
    return indicator->mapToScene(QPointF(indicator->width() / 2, indicator->height() / 2));
}
}

void tst_LegendToggle::clickAndSpaceToggle_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<bool>("toggles");
    QTest::addColumn<bool>("checkPixels");

    QTest::newRow("legend, toggling on") << legendScene("toggleEnabled: true") << true << true;
    // By default a legend only shows: clicks and Space change nothing.
    QTest::newRow("legend, by default") << legendScene("") << false << true;
    // The ready-made controls toggle by default.
    for (const char *control : {"LineChartControl", "BarChartControl"}) {
        QTest::addRow("%s", control)
            << "import QtQuick\nimport org.orvik.plotvane.controls\n"
               "Item {\n    width: 300; height: 200\n"
               "    " + QByteArray(control) + " {\n"
               "        anchors.fill: parent\n"
               "        names: [\"One\", \"Two\"]\n"
               "        valueSources: [ ArraySource { array: [1, 2] }, ArraySource { array: [2, 1] } ]\n"
               "    }\n}\n"
            << true << false;
    }
}

void tst_LegendToggle::clickAndSpaceToggle()
{
    QFETCH(QByteArray, qml);
    QFETCH(bool, toggles);
    QFETCH(bool, checkPixels);

    RenderFixture fixture(QSize(300, 200));
    QVERIFY2(fixture.load(qml), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    QQuickItem *root = fixture.rootItem();
    auto *chart = root->findChild<Chart *>();
    QVERIFY(chart);
    QTRY_COMPARE(entries(root).size(), 2);
    QTRY_VERIFY(entries(root).at(0)->width() > 0);
    QQuickItem *first = entries(root).at(0);
    QCOMPARE(first->property("hidden").toBool(), false);

    const QImage before = fixture.grab();
    const QPointF indicator = indicatorCentre(first);
    QVERIFY(!indicator.isNull());
    const QColor shownIndicator = pixelAt(before, indicator.x(), indicator.y());
    if (checkPixels) {
        QVERIFY(redChartPixels(before) > 0);
        PLOTVANE_COMPARE_COLOR(shownIndicator, QColor(Qt::red), 8);
    }

    // A real click on the entry.
    const QPoint centre = first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint();
    QTest::mouseClick(fixture.view(), Qt::LeftButton, {}, centre);
    if (!toggles) {
        QCoreApplication::processEvents();
        QCOMPARE(chart->hiddenSeries(), QList<int>{});
        first->forceActiveFocus();
        QTest::keyClick(fixture.view(), Qt::Key_Space);
        QCOMPARE(chart->hiddenSeries(), QList<int>{});
        QCOMPARE(first->property("hidden").toBool(), false);
        return;
    }
    QCOMPARE(chart->hiddenSeries(), QList<int>{0});
    QTRY_COMPARE(first->property("hidden").toBool(), true);
    QCOMPARE(entries(root).at(1)->property("hidden").toBool(), false);

    // Hidden: the series leaves the picture and its entry shows dimmed, its indicator blended
    // with what is behind the entry as far as the entry's opacity says.
    const QImage hidden = fixture.grab();
    const double opacity = first->opacity();
    QVERIFY(opacity > 0.0 && opacity < 1.0);
    const QColor dimmedIndicator = pixelAt(hidden, indicator.x(), indicator.y());
    if (checkPixels) {
        QCOMPARE(redChartPixels(hidden), 0);
        QColor translucent(Qt::red);
        translucent.setAlphaF(float(opacity));
        PLOTVANE_COMPARE_COLOR(dimmedIndicator, compositeOver(translucent, Window), 8);
    } else {
        QVERIFY2(!sameColor(dimmedIndicator, shownIndicator, 24), qPrintable(dimmedIndicator.name()));
    }

    // Space on the focused entry shows the series again.
    first->forceActiveFocus();
    QVERIFY(first->hasActiveFocus());
    QTest::keyClick(fixture.view(), Qt::Key_Space);
    QCOMPARE(chart->hiddenSeries(), QList<int>{});
    QTRY_COMPARE(first->property("hidden").toBool(), false);
    const QImage shown = fixture.grab();
    PLOTVANE_COMPARE_COLOR(pixelAt(shown, indicator.x(), indicator.y()), shownIndicator, 8);
    if (checkPixels)
        QCOMPARE(redChartPixels(shown), redChartPixels(before));
}

QTEST_MAIN(tst_LegendToggle)

#include "tst_legendtoggle.moc"
