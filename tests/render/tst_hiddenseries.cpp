#include "xychart.h"
#include "renderfixture.h"

#include <QtTest/QtTest>

#include <algorithm>

using namespace Plotvane;

// Hidden series against what the real renderer drew: a hidden source leaves the picture, the
// automatic ranges follow the visible ones unless frozen, and showing it again brings it back.
class tst_HiddenSeries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hiddenSeriesLeaveThePicture_data();
    void hiddenSeriesLeaveThePicture();
    void rangesFollowTheVisibleSeries_data();
    void rangesFollowTheVisibleSeries();
};

namespace {
constexpr int Width = 200;
constexpr int Height = 100;
const QColor Window(Qt::black); // the fixture's window colour
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

// A pixel of a point well inside a shape, and what it shows before and after the second
// source is hidden.
struct Sample
{
    QPointF at;
    QColor before;
    QColor after;
};
using Samples = QList<Sample>;

// A red first and a blue second source, the second to be hidden.
QByteArray scene(const QByteArray &type, const QByteArray &properties)
{
    return "import QtQuick\nimport org.orvik.plotvane\nItem {\n"
           "    width: " + QByteArray::number(Width) + "; height: " + QByteArray::number(Height) + "\n"
           "    " + type + " {\n"
           "        objectName: \"chart\"\n"
           "        anchors.fill: parent\n"
           "        colorSource: ArraySource { array: [\"#ff0000\", \"#0000ff\"] }\n"
           "        " + properties + "\n"
           "    }\n}\n";
}

int bluePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.blue() > 128 && pixel.red() < 64 && pixel.green() < 64 ? 1 : 0;
        }
    }
    return count;
}

// Pixels red all but at the shapes' edges, where they blend with whatever is beside them.
int redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.red() > 200 && pixel.blue() < 40 && pixel.green() < 40 ? 1 : 0;
        }
    }
    return count;
}

// The y of value on a chart whose range ends at end (and starts at 0).
double yOf(double value, double end)
{
    return Height * (1.0 - value / end);
}
}

void tst_HiddenSeries::hiddenSeriesLeaveThePicture_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<bool>("frozen");
    QTest::addColumn<Samples>("samples");

    // One item, two lanes: red (2) in the left half, blue (4) in the right. Hidden, blue
    // leaves its lane empty and red, alone in the range, reaches the top.
    const QByteArray bars = "valueSources: [ ArraySource { array: [2] }, ArraySource { array: [4] } ]";
    const double redTop = yOf(2, 4);
    QTest::newRow("grouped bars")
        << scene("BarChart", bars) << false
        << Samples{{{50, redTop / 2}, Window, Red}, {{50, (redTop + Height) / 2}, Red, Red},
                   {{150, Height / 2.0}, Blue, Window}};
    QTest::newRow("grouped bars, range frozen")
        << scene("BarChart", bars + "\nfreezeRangeOnHide: true") << true
        << Samples{{{50, redTop / 2}, Window, Window}, {{50, (redTop + Height) / 2}, Red, Red},
                   {{150, Height / 2.0}, Blue, Window}};
    // Stacked, red (2) under blue (4): hidden, blue leaves and red fills the range.
    const double stackTop = yOf(2, 6);
    QTest::newRow("stacked bars")
        << scene("BarChart", bars + "\nstacked: true") << false
        << Samples{{{100, stackTop / 2}, Blue, Red}, {{100, (stackTop + Height) / 2}, Red, Red}};
    // Lines from 0 to 2 (red) and to 4 (blue): at the middle red is at 1, a quarter of the
    // range, and half of it once blue is hidden.
    const QByteArray lines = "lineWidth: 6\n"
                             "valueSources: [ ArraySource { array: [0, 2] }, ArraySource { array: [0, 4] } ]";
    QTest::newRow("lines")
        << scene("LineChart", lines) << false
        << Samples{{{100, yOf(1, 4)}, Red, Window}, {{100, yOf(1, 2)}, Blue, Red}};
    QTest::newRow("lines, range frozen")
        << scene("LineChart", lines + "\nfreezeRangeOnHide: true") << true
        << Samples{{{100, yOf(1, 4)}, Red, Red}, {{100, yOf(1, 2)}, Blue, Window}};
    // Stacked, blue at the middle is at 1 + 2 of 6; hidden, red alone reaches 1 of 2 there.
    QTest::newRow("stacked lines")
        << scene("LineChart", lines + "\nstacked: true") << false
        << Samples{{{100, yOf(1, 6)}, Red, Window}, {{100, yOf(3, 6)}, Blue, Red}};
    // Two rings of one value each: the hidden ring empties, the other keeps its place.
    QTest::newRow("pie rings")
        << scene("PieChart", "indexingMode: Chart.IndexEachSource\n"
                             "valueSources: [ ArraySource { array: [1] }, ArraySource { array: [1] } ]")
        << false << Samples{};
}

void tst_HiddenSeries::hiddenSeriesLeaveThePicture()
{
    QFETCH(QByteArray, qml);
    QFETCH(bool, frozen);
    QFETCH(Samples, samples);

    RenderFixture fixture(QSize(Width, Height));
    QVERIFY2(fixture.load(qml), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    auto *chart = fixture.find<Chart>(QStringLiteral("chart"));
    QVERIFY(chart);

    const QImage before = fixture.grab();
    const int redBefore = redPixels(before);
    QVERIFY(bluePixels(before) > 0);
    QVERIFY(redBefore > 0);
    for (const Sample &sample : std::as_const(samples))
        PLOTVANE_COMPARE_COLOR(pixelAt(before, sample.at.x(), sample.at.y()), sample.before, 24);

    chart->setSeriesHidden(1, true);
    const QImage hidden = fixture.grab();
    QCOMPARE(bluePixels(hidden), 0);
    for (const Sample &sample : std::as_const(samples))
        PLOTVANE_COMPARE_COLOR(pixelAt(hidden, sample.at.x(), sample.at.y()), sample.after, 24);
    if (samples.isEmpty() || frozen) {
        // Where nothing moves, the visible series covers what it covered (edges may blend).
        QVERIFY2(std::abs(redPixels(hidden) - redBefore) <= redBefore / 50,
                 qPrintable(QStringLiteral("%1 red pixels, %2 before").arg(redPixels(hidden)).arg(redBefore)));
    }

    // Shown again, the picture is as it was.
    chart->setSeriesHidden(1, false);
    const QImage shown = fixture.grab();
    QCOMPARE(bluePixels(shown), bluePixels(before));
    for (const Sample &sample : std::as_const(samples))
        PLOTVANE_COMPARE_COLOR(pixelAt(shown, sample.at.x(), sample.at.y()), sample.before, 24);
}

void tst_HiddenSeries::rangesFollowTheVisibleSeries_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QList<QList<double>>>("values");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<bool>("frozen");

    const QList<QList<double>> values{{1, 5, 2}, {7, 3}, {2, 2, 2, 9}};
    for (const QByteArray &type : {QByteArray("BarChart"), QByteArray("LineChart")}) {
        for (bool stacked : {false, true}) {
            const QByteArray name = type + (stacked ? " stacked" : "");
            QTest::addRow("%s, none hidden", name.constData()) << type << values << QList<int>{} << stacked << false;
            QTest::addRow("%s, longest and largest hidden", name.constData())
                << type << values << QList<int>{2} << stacked << false;
            QTest::addRow("%s, two hidden", name.constData()) << type << values << QList<int>{0, 2} << stacked << false;
            QTest::addRow("%s, frozen", name.constData()) << type << values << QList<int>{0, 2} << stacked << true;
        }
    }
}

void tst_HiddenSeries::rangesFollowTheVisibleSeries()
{
    QFETCH(QByteArray, type);
    QFETCH(QList<QList<double>>, values);
    QFETCH(QList<int>, hidden);
    QFETCH(bool, stacked);
    QFETCH(bool, frozen);

    QStringList sourceList;
    for (const QList<double> &list : std::as_const(values)) {
        QStringList items;
        for (double value : list)
            items.append(QString::number(value));
        sourceList.append(QStringLiteral("ArraySource { array: [%1] }").arg(items.join(QLatin1Char(','))));
    }
    const QByteArray sources = sourceList.join(QStringLiteral(", ")).toUtf8();
    RenderFixture fixture(QSize(Width, Height));
    QVERIFY2(fixture.load(scene(type, "valueSources: [" + sources + "]\nstacked: " + (stacked ? "true" : "false"))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    auto *chart = fixture.find<XYChart>(QStringLiteral("chart"));
    QVERIFY(chart);
    fixture.grab();
    const ComputedRange all = chart->computedRange();

    chart->setFreezeRangeOnHide(frozen);
    chart->setHiddenSeries(hidden);
    fixture.grab();
    const ComputedRange range = chart->computedRange();
    if (frozen) {
        QCOMPARE(range, all);
        return;
    }

    // The extent and the largest value (or stacked sum) of the visible sources alone.
    int items = 0;
    double largest = 0;
    QList<double> sums;
    for (int s = 0; s < values.size(); ++s) {
        if (hidden.contains(s))
            continue;
        items = std::max(items, int(values.at(s).size()));
        sums.resize(std::max(sums.size(), values.at(s).size()));
        for (int i = 0; i < values.at(s).size(); ++i) {
            largest = std::max(largest, values.at(s).at(i));
            sums[i] += values.at(s).at(i);
        }
    }
    if (stacked)
        largest = *std::max_element(sums.cbegin(), sums.cend());
    QCOMPARE(range.startX, 0);
    QCOMPARE(range.endX, items);
    QCOMPARE(range.startY, 0.0f);
    QCOMPARE(range.endY, float(largest));
}

QTEST_MAIN(tst_HiddenSeries)

#include "tst_hiddenseries.moc"
