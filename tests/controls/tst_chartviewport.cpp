#include "chartviewport.h"
#include "linechart.h"
#include "renderfixture.h"

#include <QtGui/QPointingDevice>
#include <QtTest/QtTest>

#include <cmath>

using namespace Plotvane;

// Zoom and pan of a line chart through real wheel, mouse, touch and key events on the real
// renderer: the pictures are compared with the same chart drawn at fixed ranges, and with
// themselves moved by the pan.
class tst_ChartViewport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rectangleShowsItsRanges_data();
    void rectangleShowsItsRanges();
    void panMovesThePicture_data();
    void panMovesThePicture();
    void pinchZoomsAroundItsCentre();
    void wheelAndKeys_data();
    void wheelAndKeys();
    void limitsHold_data();
    void limitsHold();
    void resetRestoresTheDeclaredRanges_data();
    void resetRestoresTheDeclaredRanges();
    void liveChartFollowsUntilPanned();
    void hoverFollowsTheView();
    void stepsReadTheShownItemsOnly();

private:
    QPointingDevice *m_touch = nullptr;
};

namespace {
// Both charts are W x H; 101 items put one item every 4 pixels, values 0 ... 100 one every 3.
constexpr int W = 400;
constexpr int H = 300;
constexpr int Items = 101;
// Where the reference chart lies, right of the zoomed one.
constexpr int ReferenceLeft = W + 20;

QByteArray data()
{
    return "numbers: Array.from({length: " + QByteArray::number(Items)
        + "}, (_, i) => 50 + 40 * Math.sin(i / 4) * Math.cos(i / 17))";
}

QByteArray chart(const QByteArray &name, int left, const QByteArray &ranges)
{
    return "    LineChart {\n"
           "        id: " + name + "\n"
           "        objectName: \"" + name + "\"\n"
           "        x: " + QByteArray::number(left) + "; width: " + QByteArray::number(W)
        + "; height: " + QByteArray::number(H) + "\n"
           "        lineWidth: 3; fillOpacity: 0.3\n"
           "        colorSource: ArraySource { array: [\"#2050c0\"] }\n"
           "        valueSources: [ ArraySource { " + data() + " } ]\n"
           "        " + ranges + "\n"
           "    }\n";
}

// The zoomed chart with its viewport and, at ReferenceLeft, the same chart at the ranges given.
QByteArray scene(const QByteArray &declared, const QByteArray &reference = "xRange.automatic: true",
                 const QByteArray &viewport = {})
{
    return "import QtQuick\nimport org.orvik.plotvane\nimport org.orvik.plotvane.controls\n"
           "Rectangle {\n    color: \"white\"\n    width: " + QByteArray::number(ReferenceLeft + W)
        + "; height: " + QByteArray::number(H) + "\n"
        + chart("zoomed", 0, declared) + chart("reference", ReferenceLeft, reference)
        + "    ChartViewport { objectName: \"viewport\"; anchors.fill: zoomed; chart: zoomed; " + viewport + " }\n"
          "}\n";
}

QByteArray fixed(double xFrom, double xTo, double yFrom, double yTo)
{
    return "xRange.automatic: false; xRange.from: " + QByteArray::number(xFrom) + "; xRange.to: "
        + QByteArray::number(xTo) + "; yRange.automatic: false; yRange.from: " + QByteArray::number(yFrom)
        + "; yRange.to: " + QByteArray::number(yTo);
}

// How many pixels of the area of a differ by more than tolerance in a channel from those of b
// at the offset.
int differingPixels(const QImage &a, const QRect &area, const QImage &b, const QPoint &offset, int tolerance = 24)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!sameColor(pixelAt(a, x, y), pixelAt(b, x + offset.x(), y + offset.y()), tolerance))
                ++count;
        }
    }
    return count;
}

// Pixels of the line's blue (not the pale fill): proof that something was drawn.
int linePixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = pixelAt(image, x, y);
            count += c.blue() > 150 && c.red() < 80 ? 1 : 0;
        }
    }
    return count;
}

void dragTo(QWindow *window, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mousePress(window, Qt::LeftButton, modifiers, from);
    constexpr int Steps = 4;
    for (int i = 1; i <= Steps; ++i)
        QTest::mouseMove(window, from + (to - from) * i / Steps);
    QTest::mouseRelease(window, Qt::LeftButton, modifiers, to);
}

void wheel(QWindow *window, QPointF at, int notches)
{
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window, &event);
}

// Numbers that count the items read.
class CountingSource : public ChartDataSource
{
public:
    explicit CountingSource(int count)
        : m_count(count)
    {
    }
    int itemCount() const override { return m_count; }
    QVariant item(int index) const override
    {
        ++itemsRead;
        return index >= 0 && index < m_count ? QVariant(value(index)) : QVariant();
    }
    QVariant minimum() const override { return 0.0; }
    QVariant maximum() const override { return 100.0; }
    void readValues(int first, int count, double *values) const override
    {
        itemsRead += count;
        for (int k = 0; k < count; ++k)
            values[k] = value(first + k);
    }
    static double value(int i) { return 50.0 + 40.0 * std::sin(i / 50.0); }

    mutable qint64 itemsRead = 0;

private:
    int m_count;
};

struct Fixture
{
    RenderFixture render {QSize(ReferenceLeft + W, H)};
    LineChart *zoomed = nullptr;
    ChartViewport *viewport = nullptr;

    bool load(const QByteArray &qml)
    {
        if (!render.load(qml))
            return false;
        zoomed = render.find<LineChart>(QStringLiteral("zoomed"));
        viewport = render.find<ChartViewport>(QStringLiteral("viewport"));
        return zoomed && viewport;
    }
};

#define LOAD(fixture, qml)                                                                                \
    QVERIFY2((fixture).load(qml), qPrintable((fixture).render.error()));                                  \
    PLOTVANE_VERIFY_RENDERER((fixture).render)
}

void tst_ChartViewport::initTestCase()
{
    m_touch = QTest::createTouchDevice();
}

// A rectangle dragged out with Shift shows exactly its ranges: the same picture as the chart
// declared with those ranges fixed. Rectangles lie on whole items and values, in pixels of
// the scene's geometry.
void tst_ChartViewport::rectangleShowsItsRanges_data()
{
    QTest::addColumn<QByteArray>("declared");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QByteArray>("reference");

    // Declared 0 ... 100 on both axes: 4 px per item, 3 px per unit of value.
    QTest::newRow("middle") << fixed(0, 101, 0, 100) << QRect(QPoint(80, 75), QPoint(240, 225))
                            << fixed(20, 61, 25, 75);
    QTest::newRow("dragged up and left") << fixed(0, 101, 0, 100) << QRect(QPoint(360, 270), QPoint(200, 30))
                                         << fixed(50, 91, 10, 90);
    // An automatic x range is 0 ... 101: the same items.
    // x values 0, 0.5, ... 50 from an x source, edge to edge: 8 px per unit; the rectangle need
    // not lie on items.
    const QByteArray xs = "xSource: ArraySource { numbers: Array.from({length: " + QByteArray::number(Items)
        + "}, (_, i) => i / 2) }\n        ";
    QTest::newRow("x values") << xs + fixed(0, 50, 0, 100) << QRect(QPoint(90, 75), QPoint(250, 225))
                              << xs + fixed(11.25, 31.25, 25, 75);
    // Items between whole ones, against the same items placed as x values.
    const QByteArray indices = "xSource: ArraySource { numbers: Array.from({length: " + QByteArray::number(Items)
        + "}, (_, i) => i) }\n        ";
    QTest::newRow("between items") << fixed(0, 101, 0, 100) << QRect(QPoint(85, 75), QPoint(245, 225))
                                   << indices + fixed(21.25, 61.25, 25, 75);
    // Four decades of 75 px each: the middle two.
    const QByteArray log = "; yRange.scale: Range.Logarithmic";
    QTest::newRow("logarithmic y") << fixed(0, 101, 1, 10000) + log << QRect(QPoint(80, 75), QPoint(240, 225))
                                   << fixed(20, 61, 10, 1000) + log;
    // (QTest presses a null point at the window's centre: no corner at 0, 0.)
    QTest::newRow("automatic x") << QByteArray("yRange.automatic: false; yRange.from: 0; yRange.to: 100")
                                 << QRect(QPoint(200, 0), QPoint(400, 150)) << fixed(50, 101, 50, 100);
}

void tst_ChartViewport::rectangleShowsItsRanges()
{
    QFETCH(QByteArray, declared);
    QFETCH(QRect, rect);
    QFETCH(QByteArray, reference);
    Fixture f;
    LOAD(f, scene(declared, reference));
    const QImage before = f.render.grab();
    dragTo(f.render.view(), rect.topLeft(), rect.bottomRight(), Qt::ShiftModifier);
    QVERIFY(f.viewport->zoomed());
    QVERIFY(f.viewport->selection().isEmpty());
    const QImage after = f.render.grab();

    const QRect area(0, 0, W, H);
    QVERIFY(linePixels(after, area) > 100);
    QCOMPARE(differingPixels(after, area, after, QPoint(ReferenceLeft, 0)), 0);
    // It did change what the chart shows.
    QVERIFY(differingPixels(before, area, before, QPoint(ReferenceLeft, 0)) > 100);
}

// A drag by n pixels moves the picture by n pixels: the new picture, moved back, is the old
// one wherever both show the data. Zoomed first to 10 px per item; a move by a part of an
// item places the items between the edges.
void tst_ChartViewport::panMovesThePicture_data()
{
    QTest::addColumn<QPoint>("move");
    QTest::newRow("right") << QPoint(40, 0);
    QTest::newRow("left and down") << QPoint(-70, 30);
    QTest::newRow("up") << QPoint(0, -45);
    QTest::newRow("a part of an item") << QPoint(13, 7);
    QTest::newRow("parts of items to the left") << QPoint(-27, -2);
}

void tst_ChartViewport::panMovesThePicture()
{
    QFETCH(QPoint, move);
    Fixture f;
    LOAD(f, scene(fixed(0, 101, 0, 100)));
    // Items 30 ... 70 and values 25 ... 75.
    f.viewport->zoomTo(QRectF(QPointF(120, 75), QPointF(280, 225)));
    const QImage before = f.render.grab();
    const QPoint start(200, 150);
    dragTo(f.render.view(), start, start + move);
    const QImage after = f.render.grab();

    // Inside the part that was drawn before and after, with the lines' edges clear of the rect.
    constexpr int Margin = 4;
    const QRect overlap = QRect(0, 0, W, H).intersected(QRect(move, QSize(W, H))).adjusted(Margin, Margin, -Margin, -Margin);
    QVERIFY(linePixels(after, overlap) > 100);
    QCOMPARE(differingPixels(after, overlap, before, -move), 0);
    QVERIFY(differingPixels(after, overlap, before, QPoint()) > 50);
}

// Two fingers spread from 100 to 200 px apart around the middle: twice the zoom around it.
void tst_ChartViewport::pinchZoomsAroundItsCentre()
{
    Fixture f;
    LOAD(f, scene(fixed(0, 101, 0, 100)));
    QWindow *window = f.render.view();
    const QPoint c(200, 150);
    QTest::touchEvent(window, m_touch).press(0, c - QPoint(50, 0)).press(1, c + QPoint(50, 0));
    for (int d = 60; d <= 100; d += 10)
        QTest::touchEvent(window, m_touch).move(0, c - QPoint(d, 0)).move(1, c + QPoint(d, 0));
    QTest::touchEvent(window, m_touch).release(0, c - QPoint(100, 0)).release(1, c + QPoint(100, 0));
    const ComputedRange range = f.zoomed->computedRange();
    QCOMPARE(range.startX, 25);
    QCOMPARE(range.endX, 76);
    QCOMPARE(range.startY, 25.0f);
    QCOMPARE(range.endY, 75.0f);

    // One finger pans: 40 px right is 5 items at 8 px each.
    QTest::touchEvent(window, m_touch).press(0, c);
    QTest::touchEvent(window, m_touch).move(0, c + QPoint(20, 0));
    QTest::touchEvent(window, m_touch).move(0, c + QPoint(40, 0));
    QTest::touchEvent(window, m_touch).release(0, c + QPoint(40, 0));
    QCOMPARE(f.zoomed->computedRange().startX, 20);
    QCOMPARE(f.zoomed->computedRange().endX, 71);
}

// The wheel zooms around the pointer, + and - around the middle, the arrows pan a tenth.
void tst_ChartViewport::wheelAndKeys_data()
{
    QTest::addColumn<int>("notches");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");

    // Two notches: a span of 100 / 1.5625 = 64 around the item under the pointer.
    QTest::newRow("wheel at the left edge") << 2 << QPointF(0, 150) << QList<int>() << 0.0 << 64.0;
    QTest::newRow("wheel at item 75") << 2 << QPointF(300, 150) << QList<int>() << 27.0 << 91.0;
    QTest::newRow("plus twice") << 0 << QPointF() << QList<int> {Qt::Key_Plus, Qt::Key_Plus} << 18.0 << 82.0;
    QTest::newRow("plus twice, minus once") << 0 << QPointF()
                                            << QList<int> {Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus} << 10.0 << 90.0;
    // 6.4 items of a span of 64 per press.
    QTest::newRow("wheel, then right") << 2 << QPointF(0, 150) << QList<int> {Qt::Key_Right} << 6.4 << 70.4;
}

void tst_ChartViewport::wheelAndKeys()
{
    QFETCH(int, notches);
    QFETCH(QPointF, at);
    QFETCH(QList<int>, keys);
    QFETCH(double, first);
    QFETCH(double, last);
    Fixture f;
    LOAD(f, scene(fixed(0, 101, 0, 100)));
    if (notches)
        wheel(f.render.view(), at, notches);
    // A click gives the viewport the focus.
    QTest::mouseClick(f.render.view(), Qt::LeftButton, {}, QPoint(200, 150));
    QVERIFY(f.viewport->hasActiveFocus());
    for (int key : keys)
        QTest::keyClick(f.render.view(), Qt::Key(key));
    QVERIFY(f.zoomed->viewX());
    QCOMPARE_LE(std::abs(f.zoomed->viewX()->from - first), 1e-9);
    QCOMPARE_LE(std::abs(f.zoomed->viewX()->to - 1.0 - last), 1e-9);
}

// No span below the minimum, no view outside the data while bounded, nothing on a locked axis.
void tst_ChartViewport::limitsHold_data()
{
    QTest::addColumn<QByteArray>("viewport");
    QTest::addColumn<int>("notches");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<double>("xFirst");
    QTest::addColumn<double>("xLast");
    QTest::addColumn<double>("yFirst");
    QTest::addColumn<double>("yLast");

    QTest::newRow("minimum spans") << QByteArray("minimumXSpan: 10; minimumYSpan: 20") << 40 << QPoint()
                                   << 45.0 << 55.0 << 40.0 << 60.0;
    QTest::newRow("zoomed out past the data") << QByteArray() << -5 << QPoint() << 0.0 << 100.0 << 0.0 << 100.0;
    QTest::newRow("panned past the start") << QByteArray() << 4 << QPoint(400, -300) << 0.0 << 100.0 / std::pow(1.25, 4)
                                           << 0.0 << 100.0 / std::pow(1.25, 4);
    QTest::newRow("unbounded pan") << QByteArray("boundedByData: false") << 0 << QPoint(100, 0)
                                   << -25.0 << 75.0 << 0.0 << 100.0;
    QTest::newRow("y locked") << QByteArray("yLocked: true; minimumXSpan: 10") << 40 << QPoint(0, 100)
                              << 45.0 << 55.0 << 0.0 << 100.0;
    QTest::newRow("x locked") << QByteArray("xLocked: true") << 2 << QPoint(100, 0)
                              << 0.0 << 100.0 << 18.0 << 82.0;
}

void tst_ChartViewport::limitsHold()
{
    QFETCH(QByteArray, viewport);
    QFETCH(int, notches);
    QFETCH(QPoint, drag);
    QFETCH(double, xFirst);
    QFETCH(double, xLast);
    QFETCH(double, yFirst);
    QFETCH(double, yLast);
    Fixture f;
    LOAD(f, scene(fixed(0, 101, 0, 100), "xRange.automatic: true", viewport));
    const QPoint middle(200, 150);
    // Notch by notch, as a wheel turns.
    for (int i = 0; i < std::abs(notches); ++i)
        wheel(f.render.view(), middle, notches > 0 ? 1 : -1);
    if (!drag.isNull())
        dragTo(f.render.view(), middle, middle + drag);
    const AxisBounds x = f.zoomed->viewX().value_or(f.zoomed->declaredX());
    const AxisBounds y = f.zoomed->viewY().value_or(f.zoomed->declaredY());
    QCOMPARE_LE(std::abs(x.from - xFirst), 1e-6);
    QCOMPARE_LE(std::abs(x.to - 1.0 - xLast), 1e-6);
    QCOMPARE_LE(std::abs(y.from - yFirst), 1e-6);
    QCOMPARE_LE(std::abs(y.to - yLast), 1e-6);
}

// A double click, Escape or reset() brings back the picture and ranges as declared; the range
// groups were never touched.
void tst_ChartViewport::resetRestoresTheDeclaredRanges_data()
{
    QTest::addColumn<QByteArray>("declared");
    QTest::addColumn<QString>("how");
    for (const QString how : {QStringLiteral("double click"), QStringLiteral("escape")}) {
        QTest::addRow("fixed, %s", qPrintable(how)) << fixed(0, 101, 0, 100) << how;
        QTest::addRow("automatic, %s", qPrintable(how)) << QByteArray("yRange.rounded: true") << how;
    }
}

void tst_ChartViewport::resetRestoresTheDeclaredRanges()
{
    QFETCH(QByteArray, declared);
    QFETCH(QString, how);
    Fixture f;
    LOAD(f, scene(declared));
    const bool automatic = f.zoomed->xRange()->automatic();
    const QImage before = f.render.grab();
    QVERIFY(linePixels(before, QRect(0, 0, W, H)) > 100);
    const ComputedRange declaredRange = f.zoomed->computedRange();
    wheel(f.render.view(), QPointF(100, 100), 3);
    dragTo(f.render.view(), QPoint(200, 150), QPoint(230, 170));
    QVERIFY(f.viewport->zoomed());
    QVERIFY(f.zoomed->computedRange() != declaredRange);

    if (how == QLatin1String("double click")) {
        QTest::mouseDClick(f.render.view(), Qt::LeftButton, {}, QPoint(200, 150));
    } else {
        QTest::mouseClick(f.render.view(), Qt::LeftButton, {}, QPoint(200, 150));
        QTest::keyClick(f.render.view(), Qt::Key_Escape);
    }
    QVERIFY(!f.viewport->zoomed());
    QVERIFY(f.zoomed->computedRange() == declaredRange);
    QCOMPARE(f.zoomed->xRange()->automatic(), automatic);
    QCOMPARE(f.render.grab().copy(0, 0, W, H), before.copy(0, 0, W, H));
}

// A live chart in the ready-made control follows its newest data; panned, it holds its view
// while data comes; the reset button brings it back to following.
void tst_ChartViewport::liveChartFollowsUntilPanned()
{
    RenderFixture render(QSize(500, 400));
    QVERIFY2(render.load("import QtQuick\nimport org.orvik.plotvane\nimport org.orvik.plotvane.controls\n"
                         "LineChartControl {\n    width: 500; height: 400; zoomEnabled: true\n"
                         "    valueSources: [ ArraySource { objectName: \"live\"; numbers: [1, 3, 2, 4, 3, 5, 4, 6] } ]\n}\n"),
             qPrintable(render.error()));
    PLOTVANE_VERIFY_RENDERER(render);
    auto *chart = render.rootItem()->findChild<LineChart *>();
    auto *viewport = render.rootItem()->findChild<ChartViewport *>();
    QObject *live = render.rootItem()->findChild<QObject *>(QStringLiteral("live"));
    auto *reset = render.rootItem()->findChild<QQuickItem *>(QStringLiteral("resetZoomButton"));
    QVERIFY(chart && viewport && live && reset);
    QVERIFY(!reset->isVisible());

    QList<double> numbers = {1, 3, 2, 4, 3, 5, 4, 6};
    const auto append = [&](int n) {
        for (int i = 0; i < n; ++i)
            numbers.append(double(numbers.size() % 7));
        live->setProperty("numbers", QVariant::fromValue(numbers));
        render.grab();
    };
    append(20);
    QCOMPARE(chart->computedRange().endX, int(numbers.size()));

    // Zoomed in and panned by the user: held while data comes.
    const QPointF middle = chart->mapToScene(QPointF(chart->width() / 2, chart->height() / 2));
    wheel(render.view(), middle, 3);
    dragTo(render.view(), middle.toPoint(), middle.toPoint() + QPoint(-30, 0));
    QVERIFY(viewport->zoomed());
    render.grab();
    QVERIFY(reset->isVisible());
    const ComputedRange held = chart->computedRange();
    QVERIFY(held.endX < numbers.size());
    append(10);
    QVERIFY(chart->computedRange() == held);

    // The visible way back.
    const QPointF button = reset->mapToScene(QPointF(reset->width() / 2, reset->height() / 2));
    QTest::mouseClick(render.view(), Qt::LeftButton, {}, button.toPoint());
    QVERIFY(!viewport->zoomed());
    render.grab();
    QVERIFY(!reset->isVisible());
    QCOMPARE(chart->computedRange().endX, int(numbers.size()));
    append(5);
    QCOMPARE(chart->computedRange().endX, int(numbers.size()));
}

// The hover's read-out under a pointer that stays put names the item the view moved under it.
void tst_ChartViewport::hoverFollowsTheView()
{
    RenderFixture render(QSize(500, 400));
    QVERIFY2(render.load("import QtQuick\nimport org.orvik.plotvane\nimport org.orvik.plotvane.controls\n"
                         "LineChartControl {\n    width: 500; height: 400; zoomEnabled: true\n"
                         "    valueSources: [ ArraySource { " + data() + " } ]\n}\n"),
             qPrintable(render.error()));
    PLOTVANE_VERIFY_RENDERER(render);
    auto *chart = render.rootItem()->findChild<LineChart *>();
    auto *viewport = render.rootItem()->findChild<ChartViewport *>();
    QObject *hover = render.rootItem()->property("hover").value<QObject *>();
    QVERIFY(chart && viewport && hover);
    const auto hoveredIndex = [hover] {
        const QVariantList entries = hover->property("entries").toList();
        return entries.isEmpty() ? -1 : entries.first().toMap().value(QStringLiteral("index")).toInt();
    };
    // The item under the pointer, from where the chart lies: items 0 ... last across its width.
    render.grab();
    const QPoint pointer = chart->mapToScene(QPointF(chart->width() / 2, chart->height() / 2)).toPoint();
    const auto itemUnder = [&](double last) {
        return int(std::lround(chart->mapFromScene(QPointF(pointer)).x() / chart->width() * last));
    };
    QTest::mouseMove(render.view(), pointer);
    QTRY_COMPARE(hoveredIndex(), itemUnder(Items - 1));
    // Twice the zoom around the left edge: 0 ... 50 across the chart.
    viewport->zoom(2.0, viewport->mapFromItem(chart, QPointF(0, chart->height() / 2)));
    QTRY_COMPARE(hoveredIndex(), itemUnder((Items - 1) / 2));
    viewport->reset();
    QTRY_COMPARE(hoveredIndex(), itemUnder(Items - 1));
}

// A zoom or pan step reads the items it shows, not the whole series again.
void tst_ChartViewport::stepsReadTheShownItemsOnly()
{
    constexpr int Count = 200000;
    CountingSource source(Count);
    Fixture f;
    LOAD(f, scene(fixed(0, Count, 0, 100)));
    f.zoomed->insertValueSource(1, &source);
    f.render.grab();
    QVERIFY(source.itemsRead >= Count);
    // A hundredth of the series across the chart: 2,000 items.
    f.viewport->zoomTo(QRectF(QPointF(200, 0), QPointF(204, 300)));
    f.render.grab();
    const auto shown = [&] { return qint64(f.zoomed->computedRange().distanceX); };
    QCOMPARE_LE(shown(), 2002);
    // Items read by the step beyond those it then shows.
    const auto extraReads = [&](const std::function<void()> &change) {
        source.itemsRead = 0;
        change();
        f.render.grab();
        return source.itemsRead - shown();
    };
    QCOMPARE_LE(extraReads([&] { f.viewport->pan(30, 0); }), 0);
    QCOMPARE_LE(extraReads([&] { f.viewport->zoom(1.25, QPointF(100, 100)); }), 0);
    QCOMPARE_LE(extraReads([&] { f.viewport->zoom(0.8, QPointF(100, 100)); }), 0);
    // Changed data is read again.
    QVERIFY(extraReads([&] { Q_EMIT source.dataChanged(); }) >= 0);
    f.zoomed->removeValueSource(&source);
}

QTEST_MAIN(tst_ChartViewport)
#include "tst_chartviewport.moc"
