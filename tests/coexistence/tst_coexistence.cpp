// Qt Charts' ChartView and Plotvane's charts in one QApplication scene. Built twice, with
// Plotvane's libraries before or after Qt Charts on the link line (PLOTVANE_LOADS_FIRST).

#include "barchart.h"
#include "linechart.h"
#include "piechart.h"
#include "plotvanecontrolsmodule.h"
#include "renderfixture.h"

#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

#include <link.h>

using namespace Plotvane;

namespace {
// These six values repeat the colour strings inside Scene, for example 0x20, 0x40, 0xc0 for
// "#2040c0". Change a colour in both places, or the pixel checks look for something the scene no
// longer draws.
const QColor ChartBackground(0x20, 0x40, 0xc0);
const QColor Series(0xff, 0xff, 0x00);
const QColor Pie(0xe8, 0x50, 0x5b);
const QColor Bar(0x14, 0xb1, 0xab);
const QColor Fill(0xff, 0x00, 0xff);
const QColor Grid(0x00, 0xff, 0x00);

// The items do not overlap in the 800 by 600 window: ChartView fills the left 400 by 400, the pie
// and the bars share the row at the top right, the line chart lies under them, and the grid takes
// the bottom 200 rows. So a pixel area belongs to a single item. The test finds the items by
// objectName.
const QByteArray Scene = R"(
import QtQuick
import QtCharts
import org.orvik.plotvane
import org.orvik.plotvane.controls

Item {
    ChartView {
        objectName: "chartView"
        width: 400; height: 400
        legend.visible: false
        antialiasing: false
        dropShadowEnabled: false
        backgroundRoundness: 0
        backgroundColor: "#2040c0"
        ValueAxis { id: axisX; min: 0; max: 10 }
        ValueAxis { id: axisY; min: 0; max: 10 }
        LineSeries {
            axisX: axisX; axisY: axisY
            color: "#ffff00"; width: 8
            XYPoint { x: 0; y: 0 }
            XYPoint { x: 10; y: 10 }
        }
    }
    PieChart {
        objectName: "pie"
        x: 400; width: 200; height: 200
        thickness: 100
        valueSources: ArraySource { array: [1] }
        colorSource: ArraySource { array: ["#e8505b"] }
    }
    BarChart {
        id: bars
        objectName: "bars"
        x: 600; width: 200; height: 200
        yRange { automatic: false; from: 0; to: 1 }
        valueSources: ArraySource { array: [1] }
        colorSource: ArraySource { array: ["#14b1ab"] }
    }
    LineChart {
        objectName: "line"
        x: 400; y: 200; width: 400; height: 200
        lineWidth: 4
        fillOpacity: 1
        yRange { automatic: false; from: 0; to: 2 }
        valueSources: ArraySource { array: [1, 1, 1] }
        colorSource: ArraySource { array: ["#ff00ff"] }
    }
    // The controls library's item, typed against the charts library's XYChart.
    GridLines {
        objectName: "grid"
        y: 400; width: 800; height: 200
        chart: bars
        minor.visible: false
        major.color: "#00ff00"
        major.lineWidth: 4
        major.count: 3
    }
}
)";

// Every message of the process while the scene loads and draws, render thread included.
struct MessageLog
{
    // Guards messages, which the GUI and render threads may both append to.
    QMutex mutex;
    QStringList messages;
    // The handler found at installation. It still gets every message and is put back at the end.
    QtMessageHandler previous = nullptr;
};
// A Qt message handler is a plain function without a context argument, so it reaches its log
// through this pointer. It must be set for as long as logMessage() is installed.
MessageLog *messageLog = nullptr;

void logMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Warnings and anything more severe are recorded; debug and info output is only passed on.
    if (type != QtDebugMsg && type != QtInfoMsg) {
        // The lock ends with this block, so the previous handler runs without it.
        QMutexLocker locker(&messageLog->mutex);
        messageLog->messages.append(message);
    }
    messageLog->previous(type, context, message);
}

// The loaded objects in the loader's search order, as file names.
QStringList linkMap()
{
    QStringList names;
    // The callback is a C function pointer, so the lambda captures nothing and gets the list
    // through the data argument. Returning 0 continues the walk; any other value would end it.
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            static_cast<QStringList *>(data)->append(QFileInfo(QString::fromLocal8Bit(info->dlpi_name)).fileName());
            return 0;
        },
        &names);
    return names;
}

// Returns the first match or -1. The prefix leaves room for a version suffix, while its ".so"
// keeps "libPlotvane.so" from matching "libPlotvaneControls.so".
qsizetype indexOf(const QStringList &names, const QString &prefix)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).startsWith(prefix))
            return i;
    }
    return -1;
}

// The offsets are in the item's own coordinates. The pie, at x 400 and 200 by 200 in size, gives
// (500, 100) without them.
QPointF sceneCenter(const QQuickItem *item, double dx = 0, double dy = 0)
{
    return item->mapToScene(QPointF(item->width() / 2 + dx, item->height() / 2 + dy));
}

// The area is in image pixels. QRect's right() and bottom() are the last column and row inside it,
// hence the inclusive loops: a 400 wide area at 0 covers 0 to 399.
int pixelsLike(const QImage &image, const QRect &area, const QColor &color)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (sameColor(image.pixelColor(x, y), color, 24))
                ++count;
        }
    }
    return count;
}
}

class tst_Coexistence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void loadOrder();
    void sceneDrawsWithoutWarnings();
    void cleanupTestCase();

private:
    MessageLog m_log;
};

void tst_Coexistence::initTestCase()
{
    // Qt Charts' QML types draw through the widgets' graphics scene.
    QVERIFY(qobject_cast<QApplication *>(QCoreApplication::instance()));
    // Runs before the handler is installed, so messages from the registration itself are not
    // recorded.
    Plotvane::registerControlsQmlModule();
    // Set before the installation, because logMessage() uses the pointer unchecked.
    messageLog = &m_log;
    m_log.previous = qInstallMessageHandler(logMessage);
}

void tst_Coexistence::cleanupTestCase()
{
    // The handler goes before the pointer it depends on. If initTestCase() stopped at its check,
    // previous is still null, which restores Qt's default handler.
    qInstallMessageHandler(m_log.previous);
    messageLog = nullptr;
}

void tst_Coexistence::loadOrder()
{
    const QStringList names = linkMap();
    const qsizetype charts = indexOf(names, QStringLiteral("libQt6Charts.so"));
    const qsizetype plotvane = indexOf(names, QStringLiteral("libPlotvane.so"));
    const qsizetype controls = indexOf(names, QStringLiteral("libPlotvaneControls.so"));
    const QString map = names.join(QLatin1Char(' '));
    // All three must be present before positions are compared: a missing library's -1 would
    // otherwise count as loaded first.
    QVERIFY2(charts >= 0 && plotvane >= 0 && controls >= 0, qPrintable(map));
    QVERIFY2(PLOTVANE_LOADS_FIRST ? plotvane < charts : charts < plotvane, qPrintable(map));
    QVERIFY2(PLOTVANE_LOADS_FIRST ? controls < charts : charts < controls, qPrintable(map));
}

void tst_Coexistence::sceneDrawsWithoutWarnings()
{
    RenderFixture fixture(QSize(800, 600));
    QVERIFY2(fixture.load(Scene), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    auto *pie = fixture.find<PieChart>(QStringLiteral("pie"));
    auto *bars = fixture.find<BarChart>(QStringLiteral("bars"));
    auto *line = fixture.find<LineChart>(QStringLiteral("line"));
    QVERIFY(pie && bars && line);
    // Each object's meta-object is Plotvane's own, whoever loaded first.
    QCOMPARE(pie->metaObject()->className(), "Plotvane::PieChart");
    // Qt Charts has an XYChart too, so the base class is where a mix-up of the two libraries would
    // show.
    QCOMPARE(bars->metaObject()->superClass()->className(), "Plotvane::XYChart");
    QCOMPARE(line->metaObject()->superClass()->className(), "Plotvane::XYChart");
    QCOMPARE(line->yRange()->to(), 2.0);
    auto *grid = fixture.find<QQuickItem>(QStringLiteral("grid"));
    QVERIFY(grid);
    QCOMPARE(grid->metaObject()->className(), "Plotvane::GridLines");
    // Compares addresses: the grid must hold the very BarChart found above, passed across the two
    // libraries.
    QCOMPARE(grid->property("chart").value<QObject *>(), bars);

    // Qt Charts paints its scene asynchronously: wait until the series shows.
    auto *chartView = fixture.find<QQuickItem>(QStringLiteral("chartView"));
    QVERIFY(chartView);
    QCOMPARE(QByteArray(chartView->metaObject()->className()).startsWith("Plotvane"), false);
    const QRect chartArea = chartView->mapRectToScene(QRectF(0, 0, chartView->width(), chartView->height())).toRect();
    QImage image;
    // The comma expression grabs a new frame on each try and then counts in it. The frame that
    // passes stays in image, and all pixel checks below read that one.
    QTRY_VERIFY_WITH_TIMEOUT((image = fixture.grab(), pixelsLike(image, chartArea, Series) > 200), 10000);
    QVERIFY(pixelsLike(image, chartArea, ChartBackground) > 1000);

    // Full pie, one bar from bottom to top, and the line's fill below its middle height.
    PLOTVANE_COMPARE_COLOR(pixelAt(image, sceneCenter(pie).x(), sceneCenter(pie).y() - 40), Pie, 8);
    // With the range 0 to 1, the value 1 fills the full height, so the centre at (700, 100) lies
    // inside the bar.
    PLOTVANE_COMPARE_COLOR(pixelAt(image, sceneCenter(bars).x(), sceneCenter(bars).y()), Bar, 8);
    // The value 1 in the range 0 to 2 puts the line at half height, scene y 300. A quarter of the
    // height to either side gives y 350 inside the fill and y 250 above it.
    const QPointF below = sceneCenter(line, 0, line->height() / 4);
    const QPointF above = sceneCenter(line, 0, -line->height() / 4);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, below.x(), below.y()), Fill, 8);
    // Nothing is drawn above the line, so the black that RenderFixture gives the window shows
    // through.
    PLOTVANE_COMPARE_COLOR(pixelAt(image, above.x(), above.y()), QColor(Qt::black), 8);
    const QRect gridArea = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height())).toRect();
    QVERIFY(pixelsLike(image, gridArea, Grid) > 1000);

    // The render thread may still be logging. Declared after the fixture, the locker is destroyed
    // first, so messages from the window's teardown do not wait on a mutex held here.
    QMutexLocker locker(&m_log.mutex);
    QVERIFY2(m_log.messages.isEmpty(), qPrintable(m_log.messages.join(QLatin1Char('\n'))));
}

// Built with QtWidgets, this macro creates the QApplication that initTestCase() asks for.
QTEST_MAIN(tst_Coexistence)

#include "tst_coexistence.moc"
