/*
 * Drives a pie chart through its public setters and sources, then looks at the result in two
 * places. The data tests read section fractions and colours through ChartInspector, which must
 * already reflect the last change. The node tests call updatePaintNode() themselves, keep the
 * returned root in a unique_ptr and pass it back as the old node, as happens between frames. Most
 * of them start from one fixture that owns the colour source and the value sources, while the
 * chart only refers to them.
 */
#include "arraysource.h"
#include "chartinspector_p.h"
#include "piechart.h"
#include "piechartmaterial_p.h"
#include "piechartnode_p.h"
#include "signalrecorder.h"

#include <QtTest/QtTest>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace Plotvane;

// The pie chart's derived data (fractions and colours per ring) and the node tree it hands
// to the render thread, as plain objects: the pixels are checked by the render tests.
class tst_PieChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void drawingProperties_data();
    void drawingProperties();
    void sections_data();
    void sections();
    void nothingToDraw_data();
    void nothingToDraw();
    void rangeChangesRecompute();
    void followsSourcesAndIndexing();
    void rings_data();
    void rings();
    void ringNodesFollowTheSources();
};

namespace {
// Exposes the render-thread entry point, which the tests call as the scene graph would:
// after the polish pass.
class TestPieChart : public PieChart
{
public:
    // Redeclared as public so the tests can call it. The charts here are in no window that would
    // run the polish pass, so ensurePolished() runs it first; otherwise the nodes could be built
    // from data that is not up to date.
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override
    {
        ensurePolished();
        return PieChart::updatePaintNode(node, data);
    }
};

// Written as lowercase "#rrggbb" because sections() looks up QColor::name() in this list, and that
// returns the same form. The lookup compares strings, so uppercase digits would not match.
const QVariantList palette = {QStringLiteral("#ff0000"), QStringLiteral("#00ff00"), QStringLiteral("#0000ff"),
                              QStringLiteral("#ffff00"), QStringLiteral("#ff00ff"), QStringLiteral("#00ffff")};

// Expected colours by palette index; "~" marks a desaturated one.
QList<QColor> colorsFor(const QStringList &expected)
{
    // An entry is a palette index with an optional mark: "2" is blue and "0~" is desaturated red.
    // The loop takes each entry by value because chop() changes it.
    QList<QColor> colors;
    for (QString entry : expected) {
        const bool desaturated = entry.endsWith(QLatin1Char('~'));
        if (desaturated)
            entry.chop(1);
        const QColor color(palette.at(entry.toInt()).toString());
        colors.append(desaturated ? Chart::desaturate(color) : color);
    }
    return colors;
}

// Used only for failure messages. QString::number() keeps six significant digits, so a deviation
// close to the 1e-12 tolerance does not show in the text.
QString describe(const QList<double> &sections)
{
    QStringList parts;
    for (double section : sections)
        parts.append(QString::number(section));
    return parts.join(QLatin1String(", "));
}

struct Fixture
{
    ArraySource colors;
    // The chart is given plain pointers, so each source must keep its address. Holding them by
    // unique_ptr lets the vector grow without moving the sources themselves.
    std::vector<std::unique_ptr<ArraySource>> sources;
    TestPieChart chart; // last: it goes first, before the sources it lists

    explicit Fixture(const QList<QVariantList> &values)
    {
        colors.setArray(palette);
        chart.setColorSource(&colors);
        for (const QVariantList &list : values)
            addSource(list);
    }
    // Appends a ring: the insert position is the current number of sources. The fixture keeps
    // ownership, and the returned pointer is only for later calls such as removeValueSource().
    ArraySource *addSource(const QVariantList &values)
    {
        sources.push_back(std::make_unique<ArraySource>());
        sources.back()->setArray(values);
        chart.insertValueSource(int(chart.valueSources().size()), sources.back().get());
        return sources.back().get();
    }
};
}

void tst_PieChart::defaults()
{
    const PieChart chart;
    QCOMPARE(chart.indexingMode(), Chart::IndexSourceValues);
    QVERIFY(!chart.filled());
    QCOMPARE(chart.thickness(), 10.0);
    QCOMPARE(chart.spacing(), 0.0);
    QCOMPARE(chart.backgroundColor(), QColor(Qt::transparent));
    QCOMPARE(chart.fromAngle(), 0.0);
    QCOMPARE(chart.toAngle(), 360.0);
    QVERIFY(!chart.smoothEnds());
    QVERIFY(chart.range());
    QVERIFY(chart.range()->automatic());
    // The chart owns its range group itself, so it is not among its QObject children.
    QCOMPARE(chart.range()->parent(), nullptr);
    // With no sources at all there are no rings. That differs from an empty source, which still
    // yields a ring with one zero section.
    QVERIFY(ChartInspector::sections(chart).isEmpty());
    QVERIFY(ChartInspector::sectionColors(chart).isEmpty());
}

// The "same" rows repeat the values checked in defaults(), because the fixture leaves these
// properties untouched. Changing a default in the chart therefore means changing its row here as
// well.
void tst_PieChart::drawingProperties_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("filled") << QByteArray("filled") << QVariant(true) << true;
    QTest::newRow("filled, same") << QByteArray("filled") << QVariant(false) << false;
    QTest::newRow("thickness") << QByteArray("thickness") << QVariant(20.0) << true;
    // Exact comparison: however close, a different thickness is a change.
    QTest::newRow("thickness, tiny difference") << QByteArray("thickness") << QVariant(10.0 + 1e-13) << true;
    QTest::newRow("thickness, same") << QByteArray("thickness") << QVariant(10.0) << false;
    QTest::newRow("spacing") << QByteArray("spacing") << QVariant(5.0) << true;
    QTest::newRow("spacing, same") << QByteArray("spacing") << QVariant(0.0) << false;
    QTest::newRow("backgroundColor") << QByteArray("backgroundColor") << QVariant(QColor(Qt::gray)) << true;
    // Transparent written another way: QColor(0, 0, 0, 0) equals QColor(Qt::transparent), so no
    // change may be reported.
    QTest::newRow("backgroundColor, same") << QByteArray("backgroundColor") << QVariant(QColor(0, 0, 0, 0))
                                           << false;
    QTest::newRow("fromAngle") << QByteArray("fromAngle") << QVariant(-90.0) << true;
    QTest::newRow("fromAngle, same") << QByteArray("fromAngle") << QVariant(0.0) << false;
    QTest::newRow("toAngle") << QByteArray("toAngle") << QVariant(180.0) << true;
    // Relative fuzzy comparison for the angles.
    QTest::newRow("toAngle, within the tolerance") << QByteArray("toAngle") << QVariant(360.0 * (1 + 1e-13))
                                                   << false;
    // Together with the row above this brackets the tolerance: at 360 degrees a difference of
    // 3.6e-11 is ignored, while one of 3.6e-8 counts as a change.
    QTest::newRow("toAngle, outside the tolerance") << QByteArray("toAngle") << QVariant(360.0 * (1 + 1e-10))
                                                    << true;
    QTest::newRow("smoothEnds") << QByteArray("smoothEnds") << QVariant(true) << true;
    QTest::newRow("smoothEnds, same") << QByteArray("smoothEnds") << QVariant(false) << false;
}

void tst_PieChart::drawingProperties()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);

    Fixture fixture({{1, 2, 1}});
    PieChart &chart = fixture.chart;
    // Taken before anything is set, as the baseline for the last check: sections 0.25, 0.5 and
    // 0.25.
    const QList<QList<double>> sections = ChartInspector::sections(chart);
    const QVariant before = chart.property(property);

    SignalRecorder recorder;
    QVERIFY(recorder.watch(&chart, "dataChanged"));
    QVERIFY(recorder.watchProperty(&chart, property));
    // True means that the property exists and the value converts, not that anything changed, so it
    // is expected for rejected values too.
    QVERIFY(chart.setProperty(property, value));

    // Drawing only: a repaint, never a recomputation of the sections.
    QCOMPARE(recorder.entries(), accepted ? QByteArrayList{property + "Changed"} : QByteArrayList());
    // A rejected value must leave the old one in place: the toAngle row within the tolerance still
    // reads back 360.
    QCOMPARE(chart.property(property), accepted ? value : before);
    QCOMPARE(ChartInspector::sections(chart), sections);
}

// Each row gives one list of values per ring and expects one list of fractions and one of colours
// per ring. A fraction is a share of the whole sweep, so a ring's fractions may add up to less
// than 1. Colours are palette indices in the notation of colorsFor(), and a highlight of -1 means
// none.
void tst_PieChart::sections_data()
{
    QTest::addColumn<QList<QVariantList>>("values");
    QTest::addColumn<Chart::IndexingMode>("mode");
    QTest::addColumn<QList<double>>("fixedRange"); // from, to; empty: automatic
    QTest::addColumn<int>("highlight");
    QTest::addColumn<QList<QList<double>>>("sections");
    QTest::addColumn<QList<QStringList>>("colors");

    // The totals are 2 and 4. The automatic range ends at 4, so a value of 1 becomes 0.25 and a
    // value of 2 becomes 0.5.
    const QList<QVariantList> twoRings = {{1, 1}, {2, 2}};
    const QList<double> automatic;

    QTest::newRow("one ring") << QList<QVariantList>{{1, 2, 1}} << Chart::IndexSourceValues << automatic << -1
                              << QList<QList<double>>{{0.25, 0.5, 0.25}} << QList<QStringList>{{"0", "1", "2"}};
    // The larger total fills the sweep.
    QTest::newRow("two rings") << twoRings << Chart::IndexSourceValues << automatic << -1
                               << QList<QList<double>>{{0.25, 0.25}, {0.5, 0.5}}
                               << QList<QStringList>{{"0", "1"}, {"0", "1"}};
    // The colour index is the ring's own number here, so all sections of a ring share a colour.
    QTest::newRow("two rings, IndexEachSource") << twoRings << Chart::IndexEachSource << automatic << -1
                                                << QList<QList<double>>{{0.25, 0.25}, {0.5, 0.5}}
                                                << QList<QStringList>{{"0", "0"}, {"1", "1"}};
    // The index runs on across rings: the first ring uses 0 and 1, and the second continues with 2
    // and 3.
    QTest::newRow("two rings, IndexAllValues") << twoRings << Chart::IndexAllValues << automatic << -1
                                               << QList<QList<double>>{{0.25, 0.25}, {0.5, 0.5}}
                                               << QList<QStringList>{{"0", "1"}, {"2", "3"}};
    // The range's start is used up first; the colour index moves on for every value.
    QTest::newRow("fixed 10 to 30") << QList<QVariantList>{{4, 8, 5}} << Chart::IndexSourceValues
                                    << QList<double>{10, 30} << -1 << QList<QList<double>>{{0.1, 0.25}}
                                    << QList<QStringList>{{"1", "2"}};
    // The range holds 5: the 3 takes 0.6, the 4 is cut to the remaining 2 and takes 0.4, and the
    // last value gets 0. It keeps its entry and colour, whereas a value used up by the range's
    // start, as in the row above, leaves none.
    QTest::newRow("capped at the range's end") << QList<QVariantList>{{3, 4, 2}} << Chart::IndexSourceValues
                                               << QList<double>{0, 5} << -1
                                               << QList<QList<double>>{{0.6, 0.4, 0.0}}
                                               << QList<QStringList>{{"0", "1", "2"}};
    // A ring's end is the larger of its sum and its largest value.
    QTest::newRow("negative values") << QList<QVariantList>{{5, -3}} << Chart::IndexSourceValues << automatic
                                     << -1 << QList<QList<double>>{{1.0}} << QList<QStringList>{{"0"}};
    // The three unusable entries add no section and nothing to the total, but each moves the
    // colour index on. The 2 is thus the whole ring, in colour 3. In the row above, the sum is 2
    // and the largest value 5, so the ring ends at 5 and the first value fills it.
    QTest::newRow("values that are no numbers")
        << QList<QVariantList>{{QStringLiteral("x"), qQNaN(), qInf(), 2}} << Chart::IndexSourceValues << automatic
        << -1 << QList<QList<double>>{{1.0}} << QList<QStringList>{{"3"}};
    // Nothing drawn: one zero section in the colour at the index reached.
    QTest::newRow("all zero") << QList<QVariantList>{{0, 0}} << Chart::IndexSourceValues << automatic << -1
                              << QList<QList<double>>{{0.0}} << QList<QStringList>{{"2"}};
    // With one index per source the zero values do not move it, so the placeholder section takes
    // colour 1, the ring's own. In the row above two values had moved it to 2.
    QTest::newRow("all zero, IndexEachSource") << QList<QVariantList>{{1, 3}, {0, 0}} << Chart::IndexEachSource
                                               << automatic << -1
                                               << QList<QList<double>>{{0.25, 0.75}, {0.0}}
                                               << QList<QStringList>{{"0", "0"}, {"1"}};
    // The values add up to 3, less than the start of 5, so both are used up before anything is
    // drawn. The ring falls back to the single zero section, at index 2.
    QTest::newRow("all below the range's start") << QList<QVariantList>{{1, 2}} << Chart::IndexSourceValues
                                                 << QList<double>{5, 10} << -1 << QList<QList<double>>{{0.0}}
                                                 << QList<QStringList>{{"2"}};
    QTest::newRow("empty source") << QList<QVariantList>{{}} << Chart::IndexSourceValues << automatic << -1
                                  << QList<QList<double>>{{0.0}} << QList<QStringList>{{"0"}};

    // The highlight is matched against the colour index, not against a ring or a section. With
    // per-source indexing of values, the second section of every ring therefore keeps its colour.
    QTest::newRow("highlight 1") << twoRings << Chart::IndexSourceValues << automatic << 1
                                 << QList<QList<double>>{{0.25, 0.25}, {0.5, 0.5}}
                                 << QList<QStringList>{{"0~", "1"}, {"0~", "1"}};
    QTest::newRow("highlight 1, IndexEachSource") << twoRings << Chart::IndexEachSource << automatic << 1
                                                  << QList<QList<double>>{{0.25, 0.25}, {0.5, 0.5}}
                                                  << QList<QStringList>{{"0~", "0~"}, {"1", "1"}};
    // Index 3 occurs once across both rings in this mode, so a single section stays at full
    // colour.
    QTest::newRow("highlight 3, IndexAllValues") << twoRings << Chart::IndexAllValues << automatic << 3
                                                 << QList<QList<double>>{{0.25, 0.25}, {0.5, 0.5}}
                                                 << QList<QStringList>{{"0~", "1~"}, {"2~", "3"}};
    // An index that nothing matches still counts as a highlight, so every section is desaturated.
    QTest::newRow("highlight past every index") << twoRings << Chart::IndexSourceValues << automatic << 9
                                                << QList<QList<double>>{{0.25, 0.25}, {0.5, 0.5}}
                                                << QList<QStringList>{{"0~", "1~"}, {"0~", "1~"}};
    // The background entry of an empty ring is never desaturated.
    QTest::newRow("highlight, all zero") << QList<QVariantList>{{0, 0}} << Chart::IndexSourceValues << automatic
                                         << 0 << QList<QList<double>>{{0.0}} << QList<QStringList>{{"2"}};
}

void tst_PieChart::sections()
{
    QFETCH(QList<QVariantList>, values);
    QFETCH(Chart::IndexingMode, mode);
    QFETCH(QList<double>, fixedRange);
    QFETCH(int, highlight);
    QFETCH(QList<QList<double>>, sections);
    QFETCH(QList<QStringList>, colors);

    Fixture fixture(values);
    PieChart &chart = fixture.chart;
    chart.setIndexingMode(mode);
    chart.setHighlight(highlight);
    // Both ends are set while the range is still automatic, so the switch to fixed finds them
    // complete. For the row from 10 to 30 with values 4, 8 and 5, the 4 and 6 of the 8 are used
    // up; the remaining 2 gives 2 / 20 = 0.1, and the 5 gives 0.25.
    if (!fixedRange.isEmpty()) {
        chart.range()->setFrom(fixedRange.at(0));
        chart.range()->setTo(fixedRange.at(1));
        chart.range()->setAutomatic(false);
    }

    const QList<QList<double>> actual = ChartInspector::sections(chart);
    // The sizes come first because the loops index both lists with at(). A failed QCOMPARE returns
    // from the test, so the loops run only when the lengths agree.
    QCOMPARE(actual.size(), sections.size());
    QCOMPARE(ChartInspector::sectionColors(chart).size(), sections.size());
    for (qsizetype ring = 0; ring < sections.size(); ++ring) {
        QCOMPARE(actual.at(ring).size(), sections.at(ring).size());
        for (qsizetype i = 0; i < sections.at(ring).size(); ++i) {
            // The tolerance is absolute because some expected fractions are 0, where a relative
            // comparison would accept nothing but an exact 0.
            QVERIFY2(qAbs(actual.at(ring).at(i) - sections.at(ring).at(i)) < 1e-12,
                     qPrintable(QStringLiteral("ring %1: %2").arg(ring).arg(describe(actual.at(ring)))));
        }
        QCOMPARE(ChartInspector::sectionColors(chart).at(ring), colorsFor(colors.at(ring)));
    }

    // Back to no highlight: every colour as the source gives it.
    chart.setHighlight(-1);
    // This holds for each row because even the placeholder of an empty ring takes its colour from
    // the palette. name() leaves out alpha, while the failure message includes it.
    for (const QList<QColor> &ring : ChartInspector::sectionColors(chart)) {
        for (const QColor &color : ring)
            QVERIFY2(palette.contains(color.name()), qPrintable(color.name(QColor::HexArgb)));
    }
}

// The text is also the key nothingToDraw() branches on. A cause that matches neither of the first
// two names lands in the fixed range branch, so a new row of another kind needs its own branch.
void tst_PieChart::nothingToDraw_data()
{
    QTest::addColumn<QString>("cause");

    QTest::newRow("no colour source") << "no colour source";
    QTest::newRow("no value sources") << "no value sources";
    QTest::newRow("fixed range, empty") << "fixed range, empty";
    QTest::newRow("fixed range, inverted") << "fixed range, inverted";
}

void tst_PieChart::nothingToDraw()
{
    QFETCH(QString, cause);

    Fixture fixture({{1, 2}, {3}});
    TestPieChart &chart = fixture.chart;
    chart.setSize(QSizeF(100, 100));
    // A null old node asks for a new tree, with one child for each value source. The unique_ptr
    // takes over the ownership that the scene graph would otherwise have.
    std::unique_ptr<QSGNode> root(chart.updatePaintNode(nullptr, nullptr));
    QCOMPARE(root->childCount(), 2);
    const auto *outer = static_cast<PieChartNode *>(root->firstChild());
    // A copy, not a reference: the repaint below works on the same nodes, and a change to the
    // material's own list would otherwise change the expected value too.
    const QList<QVector2D> segments = outer->pieMaterial()->segments;
    QCOMPARE(segments.size(), 2);

    if (cause == QLatin1String("no colour source")) {
        chart.setColorSource(nullptr);
    } else if (cause == QLatin1String("no value sources")) {
        QQmlListProperty<ChartDataSource> list = chart.valueSourcesProperty();
        // Clears the list through its QML list property, the route that QML itself uses, so that
        // its clear function is covered as well.
        list.clear(&list);
    } else {
        // From 50 to 50 has no width and from 50 to 10 a negative one, so neither gives a fraction
        // something valid to divide by.
        chart.range()->setFrom(50);
        chart.range()->setTo(cause == QLatin1String("fixed range, empty") ? 50 : 10);
        chart.range()->setAutomatic(false);
    }
    QVERIFY(ChartInspector::sections(chart).isEmpty());
    QVERIFY(ChartInspector::sectionColors(chart).isEmpty());

    // A repaint meanwhile keeps the rings that are already there.
    QCOMPARE(chart.updatePaintNode(root.get(), nullptr), root.get());
    // With the value sources cleared, only the returned root is checked. In the other cases the
    // sources are still listed, and both rings must keep their old segments.
    if (!chart.valueSources().isEmpty()) {
        QCOMPARE(root->childCount(), 2);
        QCOMPARE(static_cast<PieChartNode *>(root->firstChild())->pieMaterial()->segments, segments);
    }

    // Valid again: the sections come back.
    chart.setColorSource(&fixture.colors);
    // This and the line above run for every cause, so whichever one was applied is undone. Cleared
    // sources are not put back by either, hence the extra one added below.
    chart.range()->setAutomatic(true);
    if (chart.valueSources().isEmpty())
        fixture.addSource({1});
    QVERIFY(!ChartInspector::sections(chart).isEmpty());
}

// The values add up to 4, and each step widens the range they are measured against. A fixed end of
// 8 turns the first value into 1 / 8 = 0.125, an increment of 5 rounds the end up to 10 for 0.1,
// and a minimum of 20 stretches the range to 20 for 0.05.
void tst_PieChart::rangeChangesRecompute()
{
    Fixture fixture({{1, 2, 1}});
    PieChart &chart = fixture.chart;
    QSignalSpy dataChanged(&chart, &Chart::dataChanged);

    // The range group drives the recomputation directly, not through dataChanged.
    chart.range()->setTo(8);
    chart.range()->setAutomatic(false);
    QCOMPARE(ChartInspector::sections(chart), QList<QList<double>>({{0.125, 0.25, 0.125}}));
    chart.range()->setIncrement(5);
    QCOMPARE(ChartInspector::sections(chart), QList<QList<double>>({{0.1, 0.2, 0.1}}));
    chart.range()->setMinimum(20);
    QCOMPARE(ChartInspector::sections(chart), QList<QList<double>>({{0.05, 0.1, 0.05}}));
    QCOMPARE(dataChanged.size(), 0);
}

void tst_PieChart::followsSourcesAndIndexing()
{
    Fixture fixture({{1, 1}});
    PieChart &chart = fixture.chart;
    QCOMPARE(ChartInspector::sections(chart), QList<QList<double>>({{0.5, 0.5}}));

    fixture.sources.front()->setArray({1, 3});
    QCOMPARE(ChartInspector::sections(chart), QList<QList<double>>({{0.25, 0.75}}));

    // The new ring's total of 8 replaces 4 as the range's end, so the first ring is recomputed
    // too: 1 / 8 and 3 / 8 instead of 0.25 and 0.75.
    ArraySource *second = fixture.addSource({8});
    QCOMPARE(ChartInspector::sections(chart), QList<QList<double>>({{0.125, 0.375}, {1.0}}));
    // The first ring holds two values, indices 0 and 1, so the only value of the second ring moves
    // from colour 0 to colour 2.
    chart.setIndexingMode(Chart::IndexAllValues);
    QCOMPARE(ChartInspector::sectionColors(chart).at(1), colorsFor({"2"}));

    // The third entry does not parse as a colour. It must come out as an invalid QColor at its own
    // index rather than be skipped, which would shift later colours.
    fixture.colors.setArray({QStringLiteral("black"), QStringLiteral("white"), QStringLiteral("not a colour")});
    QCOMPARE(ChartInspector::sectionColors(chart),
             QList<QList<QColor>>({{QColor(Qt::black), QColor(Qt::white)}, {QColor()}}));

    // Removes by pointer and leaves the object alive in the fixture. The range shrinks back to 4,
    // so the first ring regains its earlier fractions.
    chart.removeValueSource(second);
    QCOMPARE(ChartInspector::sections(chart), QList<QList<double>>({{0.25, 0.75}}));
    // Destroys a source that is still listed, without telling the chart first. The chart has to
    // drop it by itself, or the next line would read a deleted object.
    fixture.sources.front().reset();
    QVERIFY(ChartInspector::sections(chart).isEmpty());
}

void tst_PieChart::rings_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("ringCount");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<bool>("filled");

    QTest::newRow("one ring") << QSizeF(100, 100) << 1 << 10.0 << 0.0 << false;
    QTest::newRow("two rings, 200 x 100") << QSizeF(200, 100) << 2 << 10.0 << 5.0 << false;
    QTest::newRow("three rings, tall") << QSizeF(120, 300) << 3 << 15.0 << 2.5 << false;
    QTest::newRow("filled, one ring") << QSizeF(100, 100) << 1 << 10.0 << 0.0 << true;
    QTest::newRow("filled, two rings") << QSizeF(200, 100) << 2 << 10.0 << 5.0 << true;
}

// Repeats the ring layout independently of the chart and compares every ring's material with it.
// Each row needs enough room for its rings: three rings of 15 with gaps of 2.5 in a side of 120
// run from 120 to 90, 85 to 55 and 50 to 20.
void tst_PieChart::rings()
{
    QFETCH(QSizeF, size);
    QFETCH(int, ringCount);
    QFETCH(double, thickness);
    QFETCH(double, spacing);
    QFETCH(bool, filled);

    Fixture fixture(QList<QVariantList>(ringCount, QVariantList{1, 2, 1}));
    TestPieChart &chart = fixture.chart;
    chart.setSize(size);
    chart.setThickness(thickness);
    chart.setSpacing(spacing);
    chart.setFilled(filled);
    chart.setFromAngle(-90);
    chart.setToAngle(90);
    chart.setSmoothEnds(true);
    chart.setBackgroundColor(Qt::gray);

    std::unique_ptr<QSGNode> root(chart.updatePaintNode(nullptr, nullptr));
    QCOMPARE(root->childCount(), ringCount);

    // The outermost ring touches the shorter sides; each next one lies inside it.
    const double side = std::min(size.width(), size.height());
    // outer and inner are diameters, which is why thickness and spacing count twice. Divided by
    // the side they give the material's radii, with 1 at the item's shorter sides. For 200 x 100
    // with thickness 10 and spacing 5, the first ring runs from 1.0 to 0.8 and the second from 0.7
    // to 0.5.
    double outer = side;
    constexpr double pi = std::numbers::pi;
    for (int i = 0; i < ringCount; ++i) {
        const auto *ring = static_cast<PieChartNode *>(root->childAtIndex(i));
        const PieChartMaterial *material = ring->pieMaterial();
        // Filling affects only the innermost ring, which becomes a full disc; the rings around it
        // keep their holes.
        const double inner = (filled && i == ringCount - 1) ? 0.0 : outer - 2 * thickness;

        // The shorter side maps to 1, so an item of 200 x 100 has the aspect (2, 1).
        QCOMPARE(material->aspect, QVector2D(float(size.width() / side), float(size.height() / side)));
        QCOMPARE(material->outerRadius, float(outer / side));
        QCOMPARE(material->innerRadius, float(inner / side));
        QCOMPARE(material->backgroundColor, QColor(Qt::gray));
        QVERIFY(material->smoothEnds);
        // The chart takes degrees and the material holds radians.
        QCOMPARE(material->fromAngle, float(-pi / 2));
        QCOMPARE(material->toAngle, float(pi / 2));
        QCOMPARE(material->segments.size(), 3);
        // Values 1, 2 and 1 put the middle section between 0.25 and 0.75 of a 180 degree sweep
        // that starts at -90. It therefore runs from -45 to 45 degrees, which is -pi/4 to pi/4.
        const QVector2D middle = material->segments.at(1);
        QVERIFY(qAbs(middle.x() + pi / 4) < 1e-6 && qAbs(middle.y() - pi / 4) < 1e-6);
        QCOMPARE(material->colors.size(), 3);
        // Palette entry 1, opaque green, as red, green, blue and alpha from 0 to 1.
        QCOMPARE(material->colors.at(1), QVector4D(0, 1, 0, 1));

        const QSGGeometry *geometry = ring->geometry();
        // The band grows from the item's centre.
        const auto *vertices = static_cast<const RingVertex *>(geometry->vertexData());
        QCOMPARE(vertices[0].x, float(size.width() / 2));
        QCOMPARE(vertices[0].y, float(size.height() / 2));

        outer = inner - 2 * spacing;
    }
}

void tst_PieChart::ringNodesFollowTheSources()
{
    Fixture fixture({{1}, {2}, {3}});
    TestPieChart &chart = fixture.chart;
    chart.setSize(QSizeF(100, 100));
    std::unique_ptr<QSGNode> root(chart.updatePaintNode(nullptr, nullptr));
    QCOMPARE(root->childCount(), 3);
    // Kept only to compare addresses after later updates; equal pointers show that the nodes were
    // reused and not rebuilt.
    QSGNode *first = root->childAtIndex(0);
    QSGNode *second = root->childAtIndex(1);

    // Reused by index, removed from the end.
    chart.removeValueSource(2);
    QCOMPARE(chart.updatePaintNode(root.get(), nullptr), root.get());
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(root->childAtIndex(0), first);
    QCOMPARE(root->childAtIndex(1), second);

    // Two rings grow to four in a single update: the existing nodes stay in front and the new ones
    // are added behind them.
    fixture.addSource({4});
    fixture.addSource({5});
    chart.updatePaintNode(root.get(), nullptr);
    QCOMPARE(root->childCount(), 4);
    QCOMPARE(root->childAtIndex(0), first);
    // The rings shrink inwards: the new last one is inside the others.
    const auto *last = static_cast<PieChartNode *>(root->childAtIndex(3));
    // Thickness and spacing are at their defaults of 10 and 0, so each ring takes 20 off the
    // diameter. The fourth starts at 100 - 60 = 40, a radius of 0.4.
    QCOMPARE(last->pieMaterial()->outerRadius, float((100.0 - 3 * 20.0) / 100.0));
}

QTEST_MAIN(tst_PieChart)
#include "tst_piechart.moc"
