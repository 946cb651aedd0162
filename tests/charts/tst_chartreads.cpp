#include "renderfixture.h"

#include <barchart.h>
#include <chartdatasource.h>
#include <linechart.h>
#include <piechart.h>
#include <scatterchart.h>
#include <xychart.h>
#include <arraysource.h>

#include <QtCore/QAtomicInt>
#include <QtCore/QDebug>
#include <QtTest/QTest>

#include <memory>
#include <utility>
#include <vector>

using namespace Plotvane;

// How often the charts read their sources, and how many frames a change costs, in a real
// window: a source that signals many times before a frame is read once, a restyle reads no
// values, and a change is presented in one frame in either render loop.
class tst_ChartReads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void signalsBeforeAFrameReadOnce_data();
    void signalsBeforeAFrameReadOnce();
    void highlightReadsNoValues_data();
    void highlightReadsNoValues();
    void oneFramePerChange_data();
    void oneFramePerChange();
    void fixedRangeReadsNoExtremes_data();
    void fixedRangeReadsNoExtremes();
    void animatedChangeReadsOnce_data();
    void animatedChangeReadsOnce();

private:
    std::unique_ptr<RenderFixture> m_fixture;
};

namespace {
// Numbers that count every way of reading them.
class CountingSource : public ChartDataSource
{
public:
    explicit CountingSource(std::vector<double> values)
        : m_values(std::move(values))
    {
    }

    int itemCount() const override { return int(m_values.size()); }
    QVariant item(int index) const override
    {
        ++itemReads;
        return index >= 0 && index < itemCount() ? QVariant(m_values[size_t(index)]) : QVariant();
    }
    QVariant minimum() const override
    {
        ++extremeReads;
        return *std::min_element(m_values.cbegin(), m_values.cend());
    }
    QVariant maximum() const override
    {
        ++extremeReads;
        return *std::max_element(m_values.cbegin(), m_values.cend());
    }
    void readValues(int first, int count, double *values) const override
    {
        ++bulkReads;
        for (int k = 0; k < count; ++k) {
            const qint64 i = qint64(first) + k;
            values[k] = i >= 0 && i < itemCount() ? m_values[size_t(i)] : 0.0;
        }
    }

    void change(double value)
    {
        m_values[0] = value;
        Q_EMIT dataChanged();
    }
    void resetCounts() { bulkReads = itemReads = extremeReads = 0; }
    int reads() const { return bulkReads + itemReads; }

    mutable int bulkReads = 0;
    mutable int itemReads = 0;
    mutable int extremeReads = 0;

private:
    std::vector<double> m_values;
};

enum class Kind { Bar, Line, Pie, Scatter };

// A chart of the kind over two sources of 1,000 values, in the fixture's window.
struct Scene
{
    Scene(RenderFixture &fixture, Kind kind)
    {
        std::vector<double> values(1000);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = double(i % 17) + 1.0;
        first = std::make_unique<CountingSource>(values);
        second = std::make_unique<CountingSource>(values);
        colors.setArray({QStringLiteral("#e8505b"), QStringLiteral("#14b1ab"), QStringLiteral("#f9d56e")});
        switch (kind) {
        case Kind::Bar:
            chart = std::make_unique<BarChart>();
            break;
        case Kind::Line:
            chart = std::make_unique<LineChart>();
            break;
        case Kind::Pie:
            chart = std::make_unique<PieChart>();
            chart->setIndexingMode(Chart::IndexEachSource);
            break;
        case Kind::Scatter:
            chart = std::make_unique<ScatterChart>();
            break;
        }
        chart->setParentItem(fixture.rootItem());
        chart->setSize(fixture.rootItem()->size());
        chart->setColorSource(&colors);
        chart->insertValueSource(0, first.get());
        chart->insertValueSource(1, second.get());
    }

    // Sources last: the chart lets go of them first.
    std::unique_ptr<CountingSource> first;
    std::unique_ptr<CountingSource> second;
    ArraySource colors;
    std::unique_ptr<Chart> chart;
};

void addKinds()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("bar") << Kind::Bar;
    QTest::newRow("line") << Kind::Line;
    QTest::newRow("pie") << Kind::Pie;
    QTest::newRow("scatter") << Kind::Scatter;
}

// Turns the event loop until no frame has been presented for a while.
void waitUntilIdle(QQuickWindow *window)
{
    QAtomicInt swaps;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                             [&swaps] { swaps.fetchAndAddRelaxed(1); }, Qt::DirectConnection);
    int seen = -1;
    while (seen != swaps.loadRelaxed()) {
        seen = swaps.loadRelaxed();
        // Longer than a frame takes on a busy machine.
        QTest::qWait(500);
    }
    QObject::disconnect(connection);
}
}

void tst_ChartReads::init()
{
    m_fixture = std::make_unique<RenderFixture>(QSize(400, 300));
    QVERIFY2(m_fixture->load("import QtQuick\nItem { anchors.fill: parent }\n"), qPrintable(m_fixture->error()));
    PLOTVANE_VERIFY_RENDERER(*m_fixture);
}

void tst_ChartReads::signalsBeforeAFrameReadOnce_data()
{
    addKinds();
}

void tst_ChartReads::signalsBeforeAFrameReadOnce()
{
    QFETCH(Kind, kind);
    Scene scene(*m_fixture, kind);
    m_fixture->grab();

    // What one change costs is the unit: ten before a frame must cost no more.
    scene.first->resetCounts();
    scene.second->resetCounts();
    scene.first->change(5);
    m_fixture->grab();
    const int firstOnce = scene.first->reads();
    const int secondOnce = scene.second->reads();
    QVERIFY(firstOnce > 0);

    scene.first->resetCounts();
    scene.second->resetCounts();
    for (int i = 0; i < 10; ++i)
        scene.first->change(double(i % 3) + 4.0);
    scene.second->change(2);
    m_fixture->grab();
    QCOMPARE(scene.first->reads(), firstOnce);
    QCOMPARE(scene.second->reads(), secondOnce);
}

void tst_ChartReads::highlightReadsNoValues_data()
{
    addKinds();
}

void tst_ChartReads::highlightReadsNoValues()
{
    QFETCH(Kind, kind);
    Scene scene(*m_fixture, kind);
    const QImage plain = m_fixture->grab();

    scene.first->resetCounts();
    scene.second->resetCounts();
    scene.chart->setHighlight(1);
    const QImage highlighted = m_fixture->grab();
    QCOMPARE(scene.first->reads(), 0);
    QCOMPARE(scene.second->reads(), 0);
    // The restyle did reach the picture: the first entry is faded now.
    QVERIFY(plain != highlighted);

    // A change of the colours alone restyles too.
    scene.colors.setArray({QStringLiteral("#202020"), QStringLiteral("#14b1ab")});
    const QImage recoloured = m_fixture->grab();
    QCOMPARE(scene.first->reads(), 0);
    QCOMPARE(scene.second->reads(), 0);
    QVERIFY(recoloured != highlighted);
}

void tst_ChartReads::oneFramePerChange_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("animatedBefore");
    for (const auto &[name, kind] : {std::pair("bar", Kind::Bar), std::pair("line", Kind::Line), std::pair("pie", Kind::Pie)}) {
        QTest::addRow("%s", name) << kind << false;
        // Animation that ran and was switched off again costs nothing more.
        QTest::addRow("%s, animation switched off", name) << kind << true;
    }
}

void tst_ChartReads::oneFramePerChange()
{
    QFETCH(Kind, kind);
    QFETCH(bool, animatedBefore);
    Scene scene(*m_fixture, kind);
    QQuickWindow *window = m_fixture->view();
    if (animatedBefore)
        scene.chart->animation()->setEnabled(true);
    m_fixture->grab();
    waitUntilIdle(window);
    if (animatedBefore) {
        scene.first->change(11);
        waitUntilIdle(window);
        scene.chart->animation()->setEnabled(false);
        waitUntilIdle(window);
    }

    QAtomicInt swaps;
    connect(window, &QQuickWindow::frameSwapped, window, [&swaps] { swaps.fetchAndAddRelaxed(1); },
            Qt::DirectConnection);
    // Frames per change, over several changes: a window system that exposes the window again
    // on a busy machine may add a frame to one of them, a chart that asks for two frames adds
    // one to every one.
    QList<int> framesPerChange;
    for (int change = 1; change <= 5; ++change) {
        const int before = swaps.loadRelaxed();
        scene.first->change(double(change) * 3.0);
        QTRY_VERIFY_WITH_TIMEOUT(swaps.loadRelaxed() > before, 20000);
        QTest::qWait(500);
        framesPerChange.append(swaps.loadRelaxed() - before);
    }
    QList<int> sorted = framesPerChange;
    std::sort(sorted.begin(), sorted.end());
    QVERIFY2(sorted.at(sorted.size() / 2) == 1, qPrintable(QDebug::toString(framesPerChange)));
}

void tst_ChartReads::fixedRangeReadsNoExtremes_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("bar") << Kind::Bar;
    QTest::newRow("line") << Kind::Line;
}

// The extremes only feed an automatic y range: with a fixed one nothing asks for them, and
// the values are read once, to be drawn.
void tst_ChartReads::fixedRangeReadsNoExtremes()
{
    QFETCH(Kind, kind);
    Scene scene(*m_fixture, kind);
    auto *chart = qobject_cast<XYChart *>(scene.chart.get());
    QVERIFY(chart);
    chart->yRange()->setAutomatic(false);
    chart->yRange()->setFrom(0);
    chart->yRange()->setTo(20);
    m_fixture->grab();

    scene.first->resetCounts();
    scene.second->resetCounts();
    scene.first->change(7);
    scene.second->change(3);
    m_fixture->grab();
    QCOMPARE(scene.first->extremeReads, 0);
    QCOMPARE(scene.second->extremeReads, 0);
    QVERIFY(scene.first->bulkReads > 0);

    // An automatic range does ask, once per source and pass.
    chart->yRange()->setAutomatic(true);
    m_fixture->grab();
    scene.first->resetCounts();
    scene.first->change(8);
    m_fixture->grab();
    QVERIFY(scene.first->extremeReads > 0);
    QVERIFY(scene.first->extremeReads <= 2);
}

void tst_ChartReads::animatedChangeReadsOnce_data()
{
    // A line of 1,000 points is denser than the window's pixels: it shows new values at once.
    QTest::addColumn<Kind>("kind");
    QTest::newRow("bar") << Kind::Bar;
    QTest::newRow("pie") << Kind::Pie;
}

// With animation on, a change is still read once; the frames of the move step between what
// was read, one per tick of the window's animation clock, and end with it.
void tst_ChartReads::animatedChangeReadsOnce()
{
    QFETCH(Kind, kind);
    Scene scene(*m_fixture, kind);
    QQuickWindow *window = m_fixture->view();
    m_fixture->grab();
    waitUntilIdle(window);

    scene.first->resetCounts();
    scene.first->change(5);
    m_fixture->grab();
    waitUntilIdle(window);
    const int readsOnce = scene.first->reads();
    QVERIFY(readsOnce > 0);

    constexpr int Duration = 300;
    scene.chart->animation()->setEnabled(true);
    scene.chart->animation()->setDuration(Duration);
    QAtomicInt swaps;
    connect(window, &QQuickWindow::frameSwapped, window, [&swaps] { swaps.fetchAndAddRelaxed(1); },
            Qt::DirectConnection);
    scene.first->resetCounts();
    scene.first->change(16);
    QTRY_VERIFY_WITH_TIMEOUT(scene.chart->animation()->isRunning(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!scene.chart->animation()->isRunning(), 20000);
    waitUntilIdle(window);
    QCOMPARE(scene.first->reads(), readsOnce);
    // More than the one frame of a change; and waitUntilIdle() came back: nothing runs on
    // after the end.
    const int frames = swaps.loadRelaxed();
    QVERIFY2(frames > 2, qPrintable(QString::number(frames)));
}

QTEST_MAIN(tst_ChartReads)
#include "tst_chartreads.moc"
