#include "renderfixture.h"

#include "barchart.h"
#include "piechartmaterial_p.h"
#include "piechartnode_p.h"

#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

// Hostile data and properties drawn by the real renderer: each attacked scene must show the
// same pixels as a reference scene that says what the attack should amount to (0 in place of
// a bad value, transparent in place of an invalid colour, ...).
class tst_HostilePictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void badValuesCountAsZero_data();
    void badValuesCountAsZero();
    void valuesBeyondFloat_data();
    void valuesBeyondFloat();
    void denseBarsShowAllData_data();
    void denseBarsShowAllData();
    void barsStayInsideTheirItem_data();
    void barsStayInsideTheirItem();
    void pieAnglesBeyondFloat_data();
    void pieAnglesBeyondFloat();
    void pieMaterialAnglesStayFinite();
    void invalidColoursDrawNothing_data();
    void invalidColoursDrawNothing();
    void invalidPieColoursDrawNothing_data();
    void invalidPieColoursDrawNothing();
    void barsOutliveTheirColourSource();
    void linesStayInsideTheirItem_data();
    void linesStayInsideTheirItem();
    void pieRingsOfManySections_data();
    void pieRingsOfManySections();
};

namespace {
const QColor Backdrop(0x80, 0x80, 0x80);
// The dense cases take their number of pixel columns from this width.
const QSize ChartSize(200, 100);

// Arrays handed to the ArraySource of that objectName after loading: too long for QML text.
using Arrays = QList<QPair<QString, QVariantList>>;

// Holds either a grabbed image or the reason there is none, so error has to be checked before
// image is used.
struct Picture
{
    QImage image;
    QString error;
};

// Failures are returned as text because QVERIFY2 leaves its function with a plain return, which a
// function returning a Picture cannot do.
Picture render(const QByteArray &qml, QSize size = ChartSize, const Arrays &arrays = {},
               const std::function<void(RenderFixture &)> &change = {})
{
    RenderFixture fixture(size);
    if (!fixture.load(qml))
        return {{}, fixture.error()};
    // Another renderer would not exercise the materials under test, so it counts as an error and
    // not as a pass.
    if (!fixture.usesHardwareRenderer())
        return {{}, QStringLiteral("not on the real renderer: ") + fixture.graphicsApiName()};
    // The arrays are set after loading but before the first grab, so the first picture already
    // contains them.
    for (const auto &[name, values] : arrays) {
        QObject *source = fixture.find<QObject>(name);
        if (!source)
            return {{}, QStringLiteral("no source ") + name};
        source->setProperty("array", values);
    }
    if (change) {
        // The scene is drawn once before the change, so that the change meets existing bars and
        // not a chart still to be built.
        fixture.grab();
        change(fixture);
    }
    return {fixture.grab(), {}};
}

// Empty when both images are equal pixel for pixel.
QString difference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("sizes differ");
    int count = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            // There is no tolerance, unlike in pictureDifference(): one step in one colour channel
            // already counts.
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                if (count++ == 0)
                    first = QPoint(x, y);
            }
        }
    }
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels differ, the first at (%2, %3): %4 instead of %5")
        .arg(count)
        .arg(first.x())
        .arg(first.y())
        .arg(QColor(actual.pixel(first)).name(QColor::HexArgb), QColor(expected.pixel(first)).name(QColor::HexArgb));
}

// Renders both scenes; the reference must draw something, so that equal blank pictures fail.
#define COMPARE_PICTURES(attacked, reference)                                                             \
    do {                                                                                                  \
        const Picture attacked_ = (attacked);                                                             \
        QVERIFY2(attacked_.error.isEmpty(), qPrintable(attacked_.error));                                 \
        const Picture reference_ = (reference);                                                           \
        QVERIFY2(reference_.error.isEmpty(), qPrintable(reference_.error));                               \
        QVERIFY2(!pixelsDifferingFrom(reference_.image, reference_.image.pixelColor(0, 0), 0).isEmpty(),         \
                 "the reference draws nothing");                                                          \
        const QString difference_ = difference(attacked_.image, reference_.image);                        \
        QVERIFY2(difference_.isEmpty(), qPrintable(difference_));                                         \
    } while (false)

// A grey backdrop: black, the window's colour, would hide opaque black.
QByteArray onBackdrop(const char *type, const QByteArray &body)
{
    // The body is pasted between the chart's braces as QML property lines. The objectName is what
    // barsOutliveTheirColourSource() finds the chart by.
    return "import QtQuick\nimport org.orvik.plotvane\nRectangle {\n    color: \"" + Backdrop.name().toLatin1()
        + "\"\n    " + type + " {\n        objectName: \"chart\"\n        anchors.fill: parent\n" + body
        + "\n    }\n}\n";
}

QByteArray barChart(const QByteArray &body)
{
    // A body must not set backgroundColor again, since QML rejects a property that is assigned
    // twice in one object.
    return onBackdrop("BarChart", "backgroundColor: \"#404040\"\n" + body);
}

QByteArray lineChart(const QByteArray &body)
{
    // With a wide line and a half-transparent fill, both parts of a line chart take part in the
    // comparison.
    return onBackdrop("LineChart", "lineWidth: 3\nfillOpacity: 0.5\n" + body);
}

QByteArray pieChart(const QByteArray &body)
{
    // Leaves the background colour to the body, so that a case can set its own.
    return onBackdrop("PieChart", "thickness: 20\n" + body);
}

QByteArray colors(const QByteArray &array)
{
    // The array is JavaScript source pasted in unchanged, so it can hold NaN, undefined or a call
    // such as Qt.rgba().
    return "colorSource: ArraySource { array: " + array + " }\n";
}

QByteArray values(const QList<QByteArray> &arrays)
{
    // Two arrays "[1, 2]" and "[3]" become "valueSources: [ ArraySource { array: [1, 2] },
    // ArraySource { array: [3] } ]". The separator is left out only before the first one.
    QByteArray sources;
    for (const QByteArray &array : arrays)
        sources += (sources.isEmpty() ? "" : ", ") + QByteArray("ArraySource { array: ") + array + " }";
    return "valueSources: [ " + sources + " ]\n";
}
}

void tst_HostilePictures::badValuesCountAsZero_data()
{
    QTest::addColumn<QByteArray>("attacked");
    QTest::addColumn<QByteArray>("reference");

    // Bad values first leave the extremes unordered; infinities make them non-finite.
    const QList<std::pair<QByteArray, QByteArray>> cases = {
        {"[NaN, 3, 5]", "[0, 3, 5]"},
        {"[null, 3, 5]", "[0, 3, 5]"},
        {"[undefined, 3, 5]", "[0, 3, 5]"},
        {"[\"\", 3, 5]", "[0, 3, 5]"},
        {"[\"many\", 3, 5]", "[0, 3, 5]"},
        {"[{}, 3, 5]", "[0, 3, 5]"},
        {"[NaN, -3, 5]", "[0, -3, 5]"},
        {"[1, Infinity, 3]", "[1, 0, 3]"},
        {"[1, -Infinity, -3]", "[1, 0, -3]"},
        {"[-2, 4, Infinity]", "[-2, 4, 0]"},
    };
    // Each pair is drawn as plain bars, as stacked bars and as a line, since a bad value has to
    // count as 0 in all three.
    for (const auto &[bad, good] : cases) {
        QTest::addRow("bars %s", bad.constData())
            << barChart(colors("[\"red\"]") + values({bad})) << barChart(colors("[\"red\"]") + values({good}));
        // The second source puts a good value on top of the bad one: [NaN, 3, 5] with ones must
        // give totals of 1, 4 and 6, so the bad value may not spoil its whole slot.
        QTest::addRow("stacked bars %s", bad.constData())
            << barChart("stacked: true\n" + colors("[\"red\", \"blue\"]") + values({bad, "[1, 1, 1]"}))
            << barChart("stacked: true\n" + colors("[\"red\", \"blue\"]") + values({good, "[1, 1, 1]"}));
        QTest::addRow("line %s", bad.constData())
            << lineChart(colors("[\"red\"]") + values({bad})) << lineChart(colors("[\"red\"]") + values({good}));
    }
}

void tst_HostilePictures::badValuesCountAsZero()
{
    QFETCH(QByteArray, attacked);
    QFETCH(QByteArray, reference);
    COMPARE_PICTURES(render(attacked), render(reference));
}

void tst_HostilePictures::valuesBeyondFloat_data()
{
    QTest::addColumn<QByteArray>("attacked");
    QTest::addColumn<QByteArray>("reference");

    // The pictures depend only on the values' ratios, so scaled values draw the same.
    const QByteArray red = colors("[\"red\", \"blue\"]");
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so narrowing the values
    // before scaling them would give infinities.
    QTest::newRow("bars beyond float") << barChart(red + values({"[1e39, 3e39, 2e39]"}))
                                       << barChart(red + values({"[1, 3, 2]"}));
    // Here even a double is too small for the range: from -1e308 to 1e308 is 2e308, above the
    // largest double of about 1.8e308.
    QTest::newRow("bars across all doubles") << barChart(red + values({"[-1e308, 1e308, 5e307]"}))
                                             << barChart(red + values({"[-1, 1, 0.5]"}));
    // The first slot's total, 2e308, overflows a double, while the second's, 1.5e308, does not.
    // The reference totals of 2 and 1.5 have the same ratio.
    QTest::newRow("stacked bars") << barChart("stacked: true\n" + red + values({"[1e308, 5e307]", "[1e308, 1e308]"}))
                                  << barChart("stacked: true\n" + red + values({"[1, 0.5]", "[1, 1]"}));
    QTest::newRow("line beyond float") << lineChart(red + values({"[1e39, 3e39, 2e39]"}))
                                       << lineChart(red + values({"[1, 3, 2]"}));
    // The totals are 2e308, 1.5e308 and 1e308, so just the first point of the upper line
    // overflows.
    QTest::newRow("stacked lines") << lineChart("stacked: true\n" + red + values({"[1e308, 5e307, 1e308]", "[1e308, 1e308, 0]"}))
                                   << lineChart("stacked: true\n" + red + values({"[1, 0.5, 1]", "[1, 1, 0]"}));
    // Two halves: the sum of the ring overflows a double.
    QTest::newRow("pie of two huge halves") << pieChart(red + values({"[1e308, 1e308]"}))
                                            << pieChart(red + values({"[1, 1]"}));
    // Only the first source's sum overflows; the second holds a single 1e308. Both rings still
    // have to come out right side by side.
    QTest::newRow("pie rings of huge halves") << pieChart(red + values({"[1e308, 1e308]", "[1e308]"}))
                                              << pieChart(red + values({"[1, 1]", "[1]"}));
}

void tst_HostilePictures::valuesBeyondFloat()
{
    QFETCH(QByteArray, attacked);
    QFETCH(QByteArray, reference);
    COMPARE_PICTURES(render(attacked), render(reference));
}

namespace {
// Slot values that put the tallest bar of the data far past the first 100,000 items.
QList<QVariantList> denseValues(int count, int sources)
{
    // The outer list has one entry for each source, the inner ones one value for each slot.
    QList<QVariantList> result(sources);
    for (int i = 0; i < count; ++i) {
        for (int s = 0; s < sources; ++s) {
            // A repeatable scatter from 0 to 99.9: slot 1 gives 91.9 in source 0 and 64.8 in
            // source 1. The product is taken in 64 bits, as an int would overflow from about
            // 271,000 slots on. With 150,000 slots on 200 columns, a column holds 750 slots and so
            // exactly one of the peaks added below.
            double value = double((qint64(i) * 7919 + s * 104729) % 1000) / 10.0;
            // One slot in the middle of every 750 stands out, so that no two stacks tie.
            if (i % 750 == 375 && s == 0)
                value += 200.0;
            // 400 is above any other value, which stay below 300. For 150,000 slots it sits at
            // index 149,993, in the last pixel column, so a chart that stops early misses it.
            if (i == count - 7 && s == sources - 1)
                value = 400.0;
            result[s].append(value);
        }
    }
    return result;
}

// The first index of column c when count positions share columns columns.
qint64 columnStart(qint64 column, qint64 count, qint64 columns)
{
    // The division rounds down, and a column ends where the next one starts, so no position is
    // lost or counted twice. With 300 positions on 200 columns the starts are 0, 1, 3, 4: column 1
    // holds positions 1 and 2.
    return column * count / columns;
}
}

void tst_HostilePictures::denseBarsShowAllData_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("sources");
    QTest::addColumn<bool>("stacked");

    QTest::newRow("150,000 bars") << 150000 << 1 << false;
    QTest::newRow("150,000 stacked pairs") << 150000 << 2 << true;
    // 300 bars on 200 columns: a column gets one or two bars, so this case lies just past the
    // point where bars become denser than pixels.
    QTest::newRow("150 pairs side by side") << 150 << 2 << false;
    // 240,000 bars on 200 columns, or 1200 bars from 600 slots in each column.
    QTest::newRow("120,000 pairs side by side") << 120000 << 2 << false;
}

// Denser than the pixels, every pixel column shows its tallest bar (the slot with the
// largest total when stacked), in its colour: the picture of a chart of those bars alone.
void tst_HostilePictures::denseBarsShowAllData()
{
    QFETCH(int, count);
    QFETCH(int, sources);
    QFETCH(bool, stacked);

    const QList<QVariantList> data = denseValues(count, sources);
    const QStringList palette = {"red", "blue"};
    const qint64 columns = ChartSize.width();

    // The QML text only names the sources; render() sets their values by these names, numbered in
    // the same way in both places.
    QByteArray attackedSources;
    Arrays attackedArrays;
    for (int s = 0; s < sources; ++s) {
        attackedSources += QByteArray(s ? ", " : "") + "ArraySource { objectName: \"values" + QByteArray::number(s) + "\" }";
        attackedArrays.append({QStringLiteral("values%1").arg(s), data.at(s)});
    }
    const QByteArray stacking = stacked ? "stacked: true\n" : "";
    const QByteArray attacked = barChart(stacking + "colorSource: ArraySource { array: [\"red\", \"blue\"] }\n"
                                         "valueSources: [ " + attackedSources + " ]");

    QByteArray reference;
    Arrays referenceArrays;
    if (stacked) {
        // The whole stack of the slot with the largest total.
        QList<QVariantList> stacks(sources);
        for (qint64 c = 0; c < columns; ++c) {
            // -1 marks that no slot has been seen yet, so the first one is taken whatever its
            // total. This needs at least as many slots as columns, or best would still be -1 when
            // it is used as an index.
            qint64 best = -1;
            double bestTotal = 0.0;
            for (qint64 i = columnStart(c, count, columns); i < columnStart(c + 1, count, columns); ++i) {
                double total = 0.0;
                for (int s = 0; s < sources; ++s)
                    total += data.at(s).at(i).toDouble();
                // The comparison is strict, so the first of several equal totals wins.
                if (best < 0 || total > bestTotal) {
                    best = i;
                    bestTotal = total;
                }
            }
            // One value is copied from each source at the same slot, which keeps the parts of the
            // winning stack together. The reference has one slot for each pixel column.
            for (int s = 0; s < sources; ++s)
                stacks[s].append(data.at(s).at(best));
        }
        QByteArray names;
        for (int s = 0; s < sources; ++s) {
            names += QByteArray(s ? ", " : "") + "ArraySource { objectName: \"reference" + QByteArray::number(s) + "\" }";
            referenceArrays.append({QStringLiteral("reference%1").arg(s), stacks.at(s)});
        }
        reference = barChart(stacking + "colorSource: ArraySource { array: [\"red\", \"blue\"] }\n"
                             "valueSources: [ " + names + " ]");
    } else {
        // Bars in drawing order: slot after slot, source after source within a slot.
        const qint64 bars = qint64(count) * sources;
        // With fewer bars than columns some column would be empty and best would stay -1. The
        // smallest case, 150 pairs, gives 300 bars for 200 columns.
        if (bars <= columns)
            QFAIL("the case must be denser than the pixels");
        QVariantList tallest;
        QVariantList tallestColors;
        for (qint64 c = 0; c < columns; ++c) {
            qint64 best = -1;
            for (qint64 b = columnStart(c, bars, columns); b < columnStart(c + 1, bars, columns); ++b) {
                // Bar b belongs to source b % sources and slot b / sources: with two sources, bar
                // 5 is slot 2 of source 1. Of equal bars the earlier one is kept.
                if (best < 0 || data.at(b % sources).at(b / sources).toDouble() > data.at(best % sources).at(best / sources).toDouble())
                    best = b;
            }
            tallest.append(data.at(best % sources).at(best / sources));
            // The winner's colour depends on its source, so it is recorded along with the value.
            tallestColors.append(palette.at(best % sources));
        }
        referenceArrays = {{QStringLiteral("reference"), tallest}, {QStringLiteral("colors"), tallestColors}};
        // All the tallest bars sit in a single source here, so colours have to be indexed by
        // value; indexed by source, every bar would take the first colour.
        reference = barChart("indexingMode: Chart.IndexSourceValues\n"
                             "colorSource: ArraySource { objectName: \"colors\" }\n"
                             "valueSources: [ ArraySource { objectName: \"reference\" } ]");
    }

    COMPARE_PICTURES(render(attacked, ChartSize, attackedArrays), render(reference, ChartSize, referenceArrays));
}

void tst_HostilePictures::barsStayInsideTheirItem_data()
{
    QTest::addColumn<QByteArray>("attacked");
    QTest::addColumn<QByteArray>("reference");

    // A 100 px chart in the middle of a 300 px window; the fixed y range is shared.
    const auto scene = [](bool horizontal, const QByteArray &chart) {
        // The chart is moved along the direction in which its bars are laid out. That leaves 100
        // px on either side where a bar reaching outside the item would show.
        const QByteArray place = horizontal ? "y: 100; width: 100; height: 100\n"
                                              "orientation: BarChart.HorizontalOrientation\n"
                                            : "x: 100; width: 100; height: 100\n";
        // Attacked and reference charts hold different values in some cases, such as [3], [4], [5]
        // against [4] alone. An automatic range could scale them differently, so that the shared
        // bar would not have the same length.
        return "import QtQuick\nimport org.orvik.plotvane\nItem {\nBarChart {\n" + place
            + "backgroundColor: \"#404040\"\nyRange.automatic: false\nyRange.to: 6\n" + chart + "\n}\n}\n";
    };
    for (bool horizontal : {false, true}) {
        const char *name = horizontal ? "horizontal" : "vertical";
        // Each of the two bars is 1050 px wide, starting 500 px before the item: clipped to
        // the item, both cover it, as two bars of its width placed over each other do.
        QTest::addRow("%s spacing -1000", name)
            << scene(horizontal, "spacing: -1000\n" + colors("[\"red\", \"blue\"]") + values({"[3]", "[5]"}))
            << scene(horizontal, "barWidth: 100\nspacing: -100\n" + colors("[\"red\", \"blue\"]") + values({"[3]", "[5]"}));
        // Three bars of one slot's width centred on the slot: only the middle one is inside.
        QTest::addRow("%s bar width of the pitch", name)
            << scene(horizontal, "barWidth: 100\n" + colors("[\"red\", \"lime\", \"blue\"]") + values({"[3]", "[4]", "[5]"}))
            << scene(horizontal, colors("[\"lime\"]") + values({"[4]"}));
        // The reference leaves the width of its one stack to the chart; the 400 px stack, clipped
        // to the 100 px item, has to look the same.
        QTest::addRow("%s stacked bar wider than the item", name)
            << scene(horizontal, "stacked: true\nbarWidth: 400\n" + colors("[\"red\", \"blue\"]") + values({"[3]", "[2]"}))
            << scene(horizontal, "stacked: true\n" + colors("[\"red\", \"blue\"]") + values({"[3]", "[2]"}));
    }
}

void tst_HostilePictures::barsStayInsideTheirItem()
{
    QFETCH(QByteArray, attacked);
    QFETCH(QByteArray, reference);
    // The window has to be 300 px in both directions, as the scene puts a 100 px chart at an
    // offset of 100.
    COMPARE_PICTURES(render(attacked, QSize(300, 300)), render(reference, QSize(300, 300)));
}

void tst_HostilePictures::pieAnglesBeyondFloat_data()
{
    QTest::addColumn<QByteArray>("attacked");
    QTest::addColumn<QByteArray>("reference");

    // An angle that is no finite float in radians counts as 0, as an infinite one does.
    const QByteArray ring = "backgroundColor: \"#404040\"\n" + colors("[\"red\", \"blue\"]") + values({"[1, 2]"});
    // 1e308 degrees are about 1.7e306 radians, far above the largest float of about 3.4e38. The
    // end angle becomes 0 and the ring runs from -90 to 0.
    QTest::newRow("to 1e308") << pieChart("fromAngle: -90\ntoAngle: 1e308\n" + ring)
                              << pieChart("fromAngle: -90\ntoAngle: 0\n" + ring);
    // The same for the start angle: it becomes 0, which leaves a sweep from 0 to 135.
    QTest::newRow("from -1e308") << pieChart("fromAngle: -1e308\ntoAngle: 135\n" + ring)
                                 << pieChart("fromAngle: 0\ntoAngle: 135\n" + ring);
    QTest::newRow("to 1e300") << pieChart("fromAngle: -90\ntoAngle: 1e300\n" + ring)
                                     << pieChart("fromAngle: -90\ntoAngle: 0\n" + ring);
}

void tst_HostilePictures::pieAnglesBeyondFloat()
{
    QFETCH(QByteArray, attacked);
    QFETCH(QByteArray, reference);
    COMPARE_PICTURES(render(attacked), render(reference));
}

void tst_HostilePictures::pieMaterialAnglesStayFinite()
{
    // The node is used directly, without a window or scene, because the numbers handed to the
    // material are what matters here.
    Plotvane::PieChartNode node(QRectF(0, 0, 100, 100));
    node.setSections({0.25, 0.75});
    node.setColors({Qt::red, Qt::blue});
    // 1e38 degrees still fit a float in radians, at about 1.7e36, so this one tests large but
    // valid input; the other three are out of range.
    for (double degrees : {1e308, -1e308, 1e38, 1e300}) {
        // The start angle goes back to 0 before each round, as the previous round left it huge.
        // Each half of the loop then tests one extreme angle at a time.
        node.setFromAngle(0.0);
        node.setToAngle(degrees);
        auto *material = static_cast<Plotvane::PieChartMaterial *>(node.material());
        QVERIFY2(std::isfinite(material->toAngle), qPrintable(QString::number(degrees)));
        // An empty list would let the loops over the segments pass without checking anything.
        QCOMPARE(material->segments.size(), 2);
        for (const QVector2D &segment : std::as_const(material->segments)) {
            QVERIFY(std::isfinite(segment.x()));
            QVERIFY(std::isfinite(segment.y()));
        }
        node.setToAngle(90.0);
        node.setFromAngle(-degrees);
        // The material pointer from above is used again after two more setters, which relies on
        // the node updating its material in place.
        QVERIFY2(std::isfinite(material->fromAngle), qPrintable(QString::number(degrees)));
        for (const QVector2D &segment : std::as_const(material->segments)) {
            QVERIFY(std::isfinite(segment.x()));
            QVERIFY(std::isfinite(segment.y()));
        }
    }
}

void tst_HostilePictures::invalidColoursDrawNothing_data()
{
    QTest::addColumn<QByteArray>("attacked");
    QTest::addColumn<QByteArray>("reference");

    // Two sources take the first two entries of a palette, so the second source is the one that
    // meets the bad entry.
    const QByteArray two = values({"[1, 3, 2]", "[2, 1, 3]"});
    const QByteArray ring = values({"[1, 2, 1]"});
    // "bleu" names no colour, and the short list has no entry for the second source. Both amount
    // to a transparent second entry.
    const QList<std::tuple<const char *, QByteArray, QByteArray>> palettes = {
        {"misspelt", "[\"red\", \"bleu\", \"lime\"]", "[\"red\", \"transparent\", \"lime\"]"},
        {"too short", "[\"red\"]", "[\"red\", \"transparent\", \"transparent\"]"},
    };
    for (const auto &[name, bad, good] : palettes) {
        // Every case runs again with the first item highlighted, since a colour that is invalid
        // must stay undrawn there too.
        for (const QByteArray highlight : {QByteArray(), QByteArray("highlight: 0\n")}) {
            const char *h = highlight.isEmpty() ? "" : ", highlight";
            QTest::addRow("bars %s%s", name, h) << barChart(highlight + colors(bad) + two)
                                                << barChart(highlight + colors(good) + two);
            // A transparent line would still get a fill at fillOpacity; an invalid one gets none.
            QTest::addRow("lines %s%s", name, h)
                << lineChart(highlight + colors(bad) + two)
                << lineChart(highlight + colors("[\"red\", \"transparent\"]")
                             + "fillColorSource: ArraySource { array: [Qt.rgba(1, 0, 0, 0.5), \"transparent\"] }\n" + two);
            // Here the lines have valid colours and only the fills take the bad palette, so the
            // second line must be drawn in full over a missing fill.
            QTest::addRow("line fills %s%s", name, h)
                << lineChart(highlight + colors("[\"red\", \"lime\"]") + "fillColorSource: ArraySource { array: " + bad
                             + " }\n" + two)
                << lineChart(highlight + colors("[\"red\", \"lime\"]") + "fillColorSource: ArraySource { array: " + good
                             + " }\n" + two);
        }
    }
}

// A pie segment of an invalid colour is left out: the picture is that of the other segments
// drawn alone. Over three quarters of a turn the segments of valid colours do not touch.
void tst_HostilePictures::invalidPieColoursDrawNothing_data()
{
    QTest::addColumn<QByteArray>("attacked");
    QTest::addColumn<QByteArray>("reference");

    // Takes any number of pies, which all fill the same rectangle and so lie on top of each other.
    const auto scene = [](const QByteArray &pies) {
        return "import QtQuick\nimport org.orvik.plotvane\nRectangle {\ncolor: \"" + Backdrop.name().toLatin1() + "\"\n"
            + pies + "}\n";
    };
    // The background is transparent, so that the upper of two pies does not cover the ring of the
    // lower one.
    const auto pie = [](const QByteArray &body) {
        return "PieChart {\nanchors.fill: parent\nthickness: 20\nbackgroundColor: \"transparent\"\n" + body + "}\n";
    };
    // Over a sweep of 270 degrees the shares 1, 2 and 1 are 67.5, 135 and 67.5 degrees, with
    // borders at 67.5 and 202.5. The reference pies use these angles.
    const QByteArray ring = values({"[1, 2, 1]"});
    // With the first segment highlighted the others are dimmed. The reference draws lime in a pie
    // of its own that has no highlight, so it names the dimmed colour outright: lime is hue 1/3
    // with saturation 1, lightness 0.5 and alpha 1, and the last three are halved.
    for (const QByteArray highlight : {QByteArray(), QByteArray("highlight: 0\n")}) {
        const char *h = highlight.isEmpty() ? "" : ", highlight";
        // The first quarter of the sweep in red, the middle half not drawn, the last in lime.
        QTest::addRow("misspelt%s", h)
            << scene(pie(highlight + "toAngle: 270\n" + colors("[\"red\", \"bleu\", \"lime\"]") + ring))
            << scene(pie(highlight + "toAngle: 67.5\n" + colors("[\"red\"]") + values({"[1]"}))
                     + pie("fromAngle: 202.5\ntoAngle: 270\n" + colors(highlight.isEmpty() ? "[\"lime\"]" : "[Qt.hsla(1/3, 0.5, 0.25, 0.5)]") + values({"[1]"})));
        // Only the first segment has a colour, so the reference is a single red pie that ends at
        // 67.5 degrees.
        QTest::addRow("too short%s", h)
            << scene(pie(highlight + "toAngle: 270\n" + colors("[\"red\"]") + ring))
            << scene(pie(highlight + "toAngle: 67.5\n" + colors("[\"red\"]") + values({"[1]"})));
    }
}

void tst_HostilePictures::invalidPieColoursDrawNothing()
{
    QFETCH(QByteArray, attacked);
    QFETCH(QByteArray, reference);
    COMPARE_PICTURES(render(attacked), render(reference));
}

void tst_HostilePictures::invalidColoursDrawNothing()
{
    QFETCH(QByteArray, attacked);
    QFETCH(QByteArray, reference);
    COMPARE_PICTURES(render(attacked), render(reference));
}

// Without a colour source a bar chart keeps the bars it has while its value sources stay
// the same list; a change of that list drops them.
void tst_HostilePictures::barsOutliveTheirColourSource()
{
    const QByteArray scene = barChart(colors("[\"red\", \"blue\"]") + values({"[1, 3, 2]", "[2, 1, 3]"}));
    const Picture before = render(scene);
    QVERIFY2(before.error.isEmpty(), qPrintable(before.error));

    // Run by render() after its first grab, so the colour source goes away when the bars already
    // exist.
    const auto removeColours = [](RenderFixture &fixture) { fixture.find<Plotvane::Chart>("chart")->setColorSource(nullptr); };
    const Picture removed = render(scene, ChartSize, {}, removeColours);
    QVERIFY2(removed.error.isEmpty(), qPrintable(removed.error));
    QVERIFY2(difference(removed.image, before.image).isEmpty(), qPrintable(difference(removed.image, before.image)));

    // A value changing meanwhile has nothing to be painted with: the old bars stay.
    const Picture changed = render(scene, ChartSize, {}, [&](RenderFixture &fixture) {
        removeColours(fixture);
        auto *chart = fixture.find<Plotvane::BarChart>("chart");
        // A failed QVERIFY leaves only this lambda, but the test is still recorded as failed. It
        // comes before at(0), which needs a source in the list.
        QVERIFY(chart->valueSources().size() == 2);
        // Three equal values would give bars of equal height, so a repaint with the new data could
        // not be mistaken for the old picture.
        chart->valueSources().at(0)->setProperty("array", QVariantList{5, 5, 5});
        // A range change recomputes too.
        chart->yRange()->setIncrement(7);
    });
    QVERIFY2(changed.error.isEmpty(), qPrintable(changed.error));
    QVERIFY2(difference(changed.image, before.image).isEmpty(), qPrintable(difference(changed.image, before.image)));

    const Picture dropped = render(scene, ChartSize, {}, [&](RenderFixture &fixture) {
        removeColours(fixture);
        // One source with valid values remains, yet its bars must go too, because the list is no
        // longer the one they were made from.
        fixture.find<Plotvane::Chart>("chart")->removeValueSource(1);
    });
    QVERIFY2(dropped.error.isEmpty(), qPrintable(dropped.error));
    // Every pixel has to be the backdrop, so the chart's own #404040 bar background must be gone
    // as well.
    PLOTVANE_VERIFY_EVERY_PIXEL(dropped.image, Backdrop, 0);
}

void tst_HostilePictures::linesStayInsideTheirItem_data()
{
    QTest::addColumn<QByteArray>("scene");
    QTest::addColumn<int>("overhang");
    QTest::addColumn<bool>("drawsInside");

    // Values on the range, beyond it and far beyond it on both sides.
    const QByteArray list = "[0.75, 1.2, 0.5, -1e6, 1e6, 1, 0.3, -0.2, 0.6, 4, 0]";
    const QByteArray values = "valueSources: [ ArraySource { array: " + list + " } ]\n";
    const QByteArray dense = "valueSources: [ ArraySource { array: Array.from({length: 600}, (v, i) => " + list
        + "[i % 11]) } ]\n";
    const QList<std::tuple<const char *, QByteArray, int>> styles = {
        {"line", "lineWidth: 16\n" + values, 0},
        {"filled smooth line", "lineWidth: 16\nfillOpacity: 0.5\ninterpolate: true\n" + values, 0},
        {"dense line", "lineWidth: 16\nfillOpacity: 0.5\n" + dense, 0},
        // A delegate on a point at the range's end reaches past the item by half its size.
        {"point delegates", "lineWidth: 3\npointDelegate: Rectangle { width: 8; height: 8; color: \"white\" }\n" + values, 4},
    };
    const QList<std::tuple<const char *, double, double>> ranges = {
        {"0.5 to 0.5", 0.5, 0.5}, {"1 to 1", 1.0, 1.0}, {"0.5 to 1", 0.5, 1.0}, {"0 to 0.5", 0.0, 0.5},
        {"0 to 1", 0.0, 1.0}, {"0.5 to 0.5000001", 0.5, 0.5000001},
    };
    for (const auto &[styleName, style, overhang] : styles) {
        for (const auto &[rangeName, from, to] : ranges) {
            const QByteArray range = "yRange { automatic: false; from: " + QByteArray::number(from, 'g', 17)
                + "; to: " + QByteArray::number(to, 'g', 17) + " }\n";
            const QByteArray scene = "import QtQuick\nimport org.orvik.plotvane\nRectangle {\ncolor: \""
                + Backdrop.name().toLatin1() + "\"\nLineChart {\nx: 200; y: 200; width: 100; height: 100\n"
                + colors("[\"red\"]") + range + style + "}\n}\n";
            QTest::addRow("%s, %s", styleName, rangeName) << scene << overhang << (to > from);
        }
    }
}

// However far the values lie beyond a fixed y range, or however thin the range is, nothing is
// drawn outside the item (but for a point delegate's own size on a point at the range's end).
void tst_HostilePictures::linesStayInsideTheirItem()
{
    QFETCH(QByteArray, scene);
    QFETCH(int, overhang);
    QFETCH(bool, drawsInside);
    // The window leaves room on every side for what would be drawn beyond the item.
    const Picture picture = render(scene, QSize(500, 500));
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));

    const QRect item(200, 200, 100, 100);
    const QRect allowed = item.adjusted(-overhang, -overhang, overhang, overhang);
    int outside = 0;
    QPoint first;
    for (int y = 0; y < picture.image.height(); ++y) {
        for (int x = 0; x < picture.image.width(); ++x) {
            if (!allowed.contains(x, y) && !sameColor(picture.image.pixelColor(x, y), Backdrop, 0) && outside++ == 0)
                first = QPoint(x, y);
        }
    }
    QVERIFY2(outside == 0, qPrintable(QStringLiteral("%1 pixels drawn outside the item, the first at (%2, %3)")
                                          .arg(outside).arg(first.x()).arg(first.y())));
    if (drawsInside)
        QVERIFY2(!pixelsDifferingFrom(picture.image.copy(item), Backdrop, 0).isEmpty(), "nothing is drawn");
}

void tst_HostilePictures::pieRingsOfManySections_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("palette");
    QTest::addColumn<bool>("smoothEnds");
    QTest::newRow("200 sections, alternating") << 200 << QStringList{"red", "blue"} << false;
    QTest::newRow("200 sections, alternating, round ends") << 200 << QStringList{"red", "blue"} << true;
    QTest::newRow("1,000 sections, three colours") << 1000 << QStringList{"red", "lime", "blue"} << false;
    QTest::newRow("10,000 sections, one colour") << 10000 << QStringList{"red"} << false;
}

// Equal sections, more than one block of the shader holds: every one of them is drawn in its
// colour at its place around the ring, over a background that would show through any gap.
void tst_HostilePictures::pieRingsOfManySections()
{
    QFETCH(int, count);
    QFETCH(QStringList, palette);
    QFETCH(bool, smoothEnds);
    constexpr int Side = 400;
    constexpr double Thickness = 40.0;
    QByteArray colorList;
    for (const QString &name : std::as_const(palette))
        colorList += (colorList.isEmpty() ? "\"" : ", \"") + name.toLatin1() + "\"";
    const QByteArray scene = onBackdrop("PieChart",
        "thickness: " + QByteArray::number(Thickness) + "\nbackgroundColor: \"#404040\"\nsmoothEnds: "
        + (smoothEnds ? "true" : "false") + "\nindexingMode: Chart.IndexSourceValues\n"
        "colorSource: ArraySource { array: Array.from({length: " + QByteArray::number(count) + "}, (v, i) => ["
        + colorList + "][i % " + QByteArray::number(palette.size()) + "]) }\n"
        "valueSources: [ ArraySource { array: Array(" + QByteArray::number(count) + ").fill(1) } ]\n");
    const Picture picture = render(scene, QSize(Side, Side));
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));

    // Sections run clockwise from twelve o'clock over the ring between the outer edge of the
    // item's smaller side and Thickness inside it.
    const double centre = Side / 2.0;
    const double outer = Side / 2.0;
    const double arc = 2.0 * std::numbers::pi / count;
    const auto sample = [&](double angle, double radius) {
        return pixelAt(picture.image, centre + radius * std::sin(angle), centre - radius * std::cos(angle));
    };
    // Round ends shrink a section by its thickness along the middle of the ring only at its
    // two ends; sections of a few pixels are drawn as overlapping round caps there.
    const double middle = outer - Thickness / 2.0;
    // The middle of every section that is a few pixels wide there, in its colour.
    if (palette.size() > 1 && !smoothEnds && arc * middle > 4.0) {
        for (int i = 0; i < count; ++i) {
            const QColor expected(palette.at(i % palette.size()));
            const QColor actual = sample((i + 0.5) * arc, middle);
            QVERIFY2(sameColor(actual, expected, 16),
                     qPrintable(QStringLiteral("section %1: %2 instead of %3")
                                    .arg(i).arg(actual.name(), expected.name())));
        }
    }
    // All around, across the ring: no pixel of it is left to the background or the backdrop.
    const QColor background(0x40, 0x40, 0x40);
    for (int step = 0; step < 720; ++step) {
        for (double radius : {outer - Thickness + 6.0, middle, outer - 6.0}) {
            const QColor actual = sample(step * std::numbers::pi / 360.0, radius);
            const bool covered = !sameColor(actual, background, 24) && !sameColor(actual, Backdrop, 24);
            QVERIFY2(covered, qPrintable(QStringLiteral("%1 at %2 degrees, radius %3")
                                             .arg(actual.name()).arg(step / 2.0).arg(radius)));
            if (palette.size() == 1)
                PLOTVANE_COMPARE_COLOR(actual, QColor(palette.first()), 16);
        }
    }
}

QTEST_MAIN(tst_HostilePictures)
#include "tst_hostilepictures.moc"
