#include "arraysource.h"
#include "dirtymarks.h"
#include "gridlines.h"
#include "linechart.h"
#include "linegridnode_p.h"
#include "linepropertiesgroup.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Plotvane;

// GridLines, its two layer groups and the geometry its LineGridNodes build, read back from
// the nodes without a window.
class tst_GridLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void groupSetters_data();
    void groupSetters();
    void itemSetters();
    void nodeTree();
    void geometry_data();
    void geometry();
    void spacingsThatPlaceNoLines_data();
    void spacingsThatPlaceNoLines();
    void tooManyLines_data();
    void tooManyLines();
    void emptyItem_data();
    void emptyItem();
    void chartRanges_data();
    void chartRanges();
    void destroyedChart();
    void spacingFollowsChart();
    void hiddenLayerKeepsItsGeometry();
    void lineWidth_data();
    void lineWidth();
    void qml();
};

namespace {
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// Gives the tests the render-thread side, which they call on their own thread.
class PaintedGridLines : public GridLines
{
public:
    using GridLines::updatePaintNode;
};

// Borrowed pointers: the tree in `root` owns the nodes. Both are null when the grid did not return
// a root with exactly two children. Tests go on using them after later paints, which works because
// the grid reuses its nodes, as nodeTree() checks.
struct Layers
{
    LineGridNode *minor = nullptr;
    LineGridNode *major = nullptr;
};

// One repaint; the grid keeps its tree in `root`.
Layers paint(PaintedGridLines &grid, std::unique_ptr<QSGNode> &root)
{
    // Ownership passes to the grid and back. release() empties `root` before reset() stores the
    // result, so reset() deletes nothing, and the grid may return the old tree or another one. The
    // first call passes null, which asks for a new tree.
    root.reset(grid.updatePaintNode(root.release(), nullptr));
    if (!root || root->childCount() != 2)
        return {};
    // Child order is drawing order, so the minor layer at index 0 lies beneath the major one. The
    // casts are unchecked and rely on both children being LineGridNodes.
    return {static_cast<LineGridNode *>(root->childAtIndex(0)), static_cast<LineGridNode *>(root->childAtIndex(1))};
}

// Where the layer's lines lie across the item, in drawing order.
QList<double> positions(const LineGridNode &node)
{
    QList<double> result;
    const QSGGeometry *geometry = node.geometry();
    const QSGGeometry::Point2D *vertices = geometry->vertexDataAsPoint2D();
    // Two vertices make one line, and the first is enough to place it. A vertical grid stacks its
    // lines along y and a horizontal one along x, so that coordinate is the one that varies. A
    // node without vertices gives an empty list.
    for (int i = 0; i + 1 < geometry->vertexCount(); i += 2)
        result.append(node.vertical() ? vertices[i].y : vertices[i].x);
    return result;
}

// Empty when the geometry is sound lines over the rectangle: 16-bit indices 0, 1, 2, ...,
// finite vertices inside it, every line across it, the first and last on its edges, in order.
QString malformed(const LineGridNode &node, const QRectF &rect)
{
    const QSGGeometry *geometry = node.geometry();
    const int count = geometry->vertexCount();
    if (geometry->drawingMode() != QSGGeometry::DrawLines || geometry->indexType() != QSGGeometry::UnsignedShortType)
        return QStringLiteral("not 16-bit indexed lines");
    // Four vertices are the least a layer may have, since the two edge lines remain even when no
    // inner line fits. An item without an area has none at all, so its layers must not be passed
    // here.
    if (count > LineGridNode::MaximumVertices || count % 2 != 0 || count < 4 || geometry->indexCount() != count)
        return QStringLiteral("%1 vertices, %2 indices").arg(count).arg(geometry->indexCount());
    const quint16 *indices = geometry->indexDataAsUShort();
    for (int i = 0; i < count; ++i) {
        // With index i naming vertex i, the vertex order is the drawing order, and the checks
        // below can walk the vertices and leave the indices aside.
        if (indices[i] != i)
            return QStringLiteral("index %1 is %2").arg(i).arg(indices[i]);
    }
    const bool vertical = node.vertical();
    const double start = vertical ? rect.top() : rect.left();
    const double end = vertical ? rect.bottom() : rect.right();
    const QSGGeometry::Point2D *vertices = geometry->vertexDataAsPoint2D();
    // Starting at the near edge makes the order test below also refuse a first line that lies
    // before the rectangle.
    double previous = start;
    for (int i = 0; i < count; i += 2) {
        const auto &a = vertices[i];
        const auto &b = vertices[i + 1];
        // This must come before the order test: comparisons with NaN are false, so a NaN position
        // would pass there unnoticed.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
            return QStringLiteral("line %1 is not finite").arg(i / 2);
        // The expected line takes its position from the first vertex alone. The second vertex must
        // therefore share that position, and both ends must lie on opposite sides of the
        // rectangle.
        const QLineF across = vertical ? QLineF(rect.left(), a.y, rect.right(), a.y)
                                       : QLineF(a.x, rect.top(), a.x, rect.bottom());
        if (QLineF(a.x, a.y, b.x, b.y) != across)
            return QStringLiteral("line %1 does not cross the item").arg(i / 2);
        const double at = vertical ? a.y : a.x;
        // Vertices are floats: allow for their rounding.
        const double slack = 1e-6 * std::max(1.0, std::abs(end));
        // Equal neighbours are allowed, because an inner line may fall on the far edge: a spacing
        // of 20 over 100 gives 100 twice, once as the inner line and once as the edge line.
        if (at < previous - slack || at > end + slack)
            return QStringLiteral("line %1 at %2 is out of order or outside").arg(i / 2).arg(at);
        previous = at;
    }
    const QList<double> at = positions(node);
    // The edges are narrowed to float before the comparison because the vertices hold floats. A
    // width such as 1e30 has no exact float, so comparing with the double would fail for a correct
    // edge line.
    if (at.first() != double(float(start)) || at.last() != double(float(end)))
        return QStringLiteral("edge lines at %1 and %2").arg(at.first()).arg(at.last());
    return {};
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in: here that
// ends the test itself and reports the line of the caller. The do-while makes it a single
// statement.
#define VERIFY_WELL_FORMED(node, rect)                                                                    \
    do {                                                                                                  \
        const QString failure_ = malformed((node), (rect));                                               \
        QVERIFY2(failure_.isEmpty(), qPrintable(failure_));                                               \
    } while (false)

// The edges and every whole multiple of the spacing up to the far edge.
QList<double> expectedPositions(double spacing, double extent)
{
    // The spacing must be above 0, or the loop condition would hold for every k. For 20 over 100
    // the result is 0, 20, 40, 60, 80, 100, 100: the near edge, five multiples and the far edge.
    QList<double> result = {0.0};
    // The small tolerance keeps a multiple that should meet the far edge but lands just past it
    // through rounding.
    for (int k = 1; k * spacing <= extent * (1.0 + 1e-7); ++k)
        result.append(k * spacing);
    result.append(extent);
    return result;
}

bool samePositions(const QList<double> &actual, const QList<double> &expected)
{
    // The sizes must match exactly, so a missing or doubled line fails even where the positions
    // agree. The size check also keeps the loop from reading past the shorter list.
    if (actual.size() != expected.size())
        return false;
    for (qsizetype k = 0; k < actual.size(); ++k) {
        // The tolerance is relative above 1 and absolute below it: 0.1 at position 100, but 0.001
        // near 0, where a relative one would shrink to nothing.
        if (std::abs(actual[k] - expected[k]) > 1e-3 * std::max(1.0, std::abs(expected[k])))
            return false;
    }
    return true;
}
}

void tst_GridLines::defaults()
{
    GridLines grid;
    QCOMPARE(grid.direction(), GridLines::Horizontal);
    QCOMPARE(grid.chart(), nullptr);
    QCOMPARE(grid.spacing(), 10.0f);
    QVERIFY(grid.flags().testFlag(QQuickItem::ItemHasContents));
    QVERIFY(grid.majorGroup() && grid.minorGroup() && grid.majorGroup() != grid.minorGroup());
    for (LinePropertiesGroup *group : {grid.majorGroup(), grid.minorGroup()}) {
        QCOMPARE(group->parent(), &grid);
        QCOMPARE(group->gridLines(), &grid);
        QCOMPARE(group->visible(), true);
        QCOMPARE(group->color(), QColor(Qt::black));
        QCOMPARE(group->lineWidth(), 1.0f);
        QCOMPARE(group->frequency(), 2);
        // A count of -1 leaves the layer to its frequency. With the defaults that means a line
        // every 10 * 2 = 20 pixels.
        QCOMPARE(group->count(), -1);
    }
}

void tst_GridLines::groupSetters_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");

    // Each value differs from the default checked in defaults(), otherwise the first set would be
    // no change and emit nothing.
    QTest::newRow("visible") << QByteArray("visible") << QVariant(false);
    QTest::newRow("color") << QByteArray("color") << QVariant(QColor(Qt::red));
    QTest::newRow("lineWidth") << QByteArray("lineWidth") << QVariant(2.5f);
    // NaN differs from itself, so a setter with a plain inequality test would emit again on the
    // second set. This row asks for exactly one signal there too.
    QTest::newRow("lineWidth NaN") << QByteArray("lineWidth") << QVariant(NaN);
    QTest::newRow("frequency") << QByteArray("frequency") << QVariant(5);
    QTest::newRow("count") << QByteArray("count") << QVariant(3);
}

// Each change emits one propertiesChanged; setting the same value again emits nothing.
void tst_GridLines::groupSetters()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);

    GridLines grid;
    LinePropertiesGroup &group = *grid.majorGroup();
    QSignalSpy changed(&group, &LinePropertiesGroup::propertiesChanged);
    // The spy on the other group shows that the two layers share no state: a change to the major
    // group must stay silent on the minor one.
    QSignalSpy otherChanged(grid.minorGroup(), &LinePropertiesGroup::propertiesChanged);
    // Going through the property system tests the declared properties as well as their setters,
    // since setProperty() returns false for a name that the class does not declare.
    QVERIFY(group.setProperty(property, value));
    QCOMPARE(changed.size(), 1);
    QVERIFY(group.setProperty(property, value));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(otherChanged.size(), 0);
    const QVariant stored = group.property(property);
    // Two QVariants that hold NaN do not compare equal, so the NaN row needs its own check.
    if (value.typeId() == QMetaType::Float && std::isnan(value.toFloat()))
        QVERIFY(std::isnan(stored.toFloat()));
    else
        QCOMPARE(stored, value);
}

void tst_GridLines::itemSetters()
{
    GridLines grid;
    QSignalSpy directionChanged(&grid, &GridLines::directionChanged);
    QSignalSpy spacingChanged(&grid, &GridLines::spacingChanged);
    QSignalSpy chartChanged(&grid, &GridLines::chartChanged);

    grid.setDirection(GridLines::Vertical);
    grid.setDirection(GridLines::Vertical);
    QCOMPARE(grid.direction(), GridLines::Vertical);
    QCOMPARE(directionChanged.size(), 1);

    grid.setSpacing(7.5f);
    grid.setSpacing(7.5f);
    QCOMPARE(grid.spacing(), 7.5f);
    QCOMPARE(spacingChanged.size(), 1);

    // A chart dictates the spacing: the setter does nothing while it is set.
    LineChart chart;
    // Setting a chart does not change the spacing by itself: it still reads 7.5 below, as no paint
    // has taken a value from the chart yet.
    grid.setChart(&chart);
    grid.setChart(&chart);
    QCOMPARE(grid.chart(), &chart);
    QCOMPARE(chartChanged.size(), 1);
    grid.setSpacing(3.0f);
    QCOMPARE(grid.spacing(), 7.5f);
    QCOMPARE(spacingChanged.size(), 1);

    // Clearing the chart counts as a second change and gives the spacing back to its setter.
    grid.setChart(nullptr);
    QCOMPARE(chartChanged.size(), 2);
    grid.setSpacing(3.0f);
    QCOMPARE(grid.spacing(), 3.0f);
    QCOMPARE(spacingChanged.size(), 2);
}

// A plain root with the minor layer under the major one, kept from paint to paint.
void tst_GridLines::nodeTree()
{
    PaintedGridLines grid;
    grid.setSize(QSizeF(100, 100));
    grid.minorGroup()->setColor(Qt::red);
    grid.majorGroup()->setColor(Qt::green);
    std::unique_ptr<QSGNode> root;
    const Layers layers = paint(grid, root);
    QVERIFY(layers.minor && layers.major);
    QCOMPARE(root->type(), QSGNode::BasicNodeType);
    QCOMPARE(layers.minor->color(), QColor(Qt::red));
    QCOMPARE(layers.major->color(), QColor(Qt::green));
    QVERIFY(layers.major->flags().testFlag(QSGNode::OwnsGeometry));
    QVERIFY(layers.major->flags().testFlag(QSGNode::OwnsMaterial));

    // The same addresses after a second paint show that the nodes are updated in place. Other
    // tests depend on this when they read `layers` after repainting.
    QSGNode *before = root.get();
    const Layers again = paint(grid, root);
    QCOMPARE(root.get(), before);
    QCOMPARE(again.minor, layers.minor);
    QCOMPARE(again.major, layers.major);
}

void tst_GridLines::geometry_data()
{
    QTest::addColumn<GridLines::Direction>("direction");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<float>("spacing");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("count");
    // The distance expected between the inner lines of the major layer: the extent divided by
    // (count + 1) for a positive count, otherwise spacing * frequency.
    QTest::addColumn<double>("layerSpacing");

    // Edge lines at 0 and 100, inner lines at 20 ... 100: 14 vertices.
    QTest::newRow("defaults") << GridLines::Horizontal << QSizeF(100, 100) << 10.0f << 2 << -1 << 10.0 * 2;
    // One inner line halfway and a second on the far edge.
    QTest::newRow("count vertical") << GridLines::Vertical << QSizeF(100, 90) << 10.0f << 2 << 1 << 90.0 / 2;
    // The count wins over spacing and frequency: 5 lines cut the width of 120 into 6 steps of 20.
    // The multiple at 120 joins them on the far edge, so 8 lines are expected with both edge
    // lines.
    QTest::newRow("count") << GridLines::Horizontal << QSizeF(120, 40) << 10.0f << 2 << 5 << 120.0 / 6;
    // Fractional spacings place their lines up to the far edge: 13 inner lines, the last at 94.9.
    QTest::newRow("fractional") << GridLines::Horizontal << QSizeF(100, 100) << 7.3f << 1 << -1 << double(7.3f);
    // Below 1: 200 lines spread over the whole item, not only its first half.
    QTest::newRow("below one") << GridLines::Vertical << QSizeF(100, 100) << 0.5f << 1 << -1 << 0.5;
    // A count of 0 falls back to the frequency just as -1 does: 4 * 3 = 12 pixels, so 12 to 96
    // over the height of 100. The width of 30 would give only 12 and 24, so taking the wrong side
    // of the item shows.
    QTest::newRow("frequency") << GridLines::Vertical << QSizeF(30, 100) << 4.0f << 3 << 0 << 12.0;
}

void tst_GridLines::geometry()
{
    QFETCH(GridLines::Direction, direction);
    QFETCH(QSizeF, size);
    QFETCH(float, spacing);
    QFETCH(int, frequency);
    QFETCH(int, count);
    QFETCH(double, layerSpacing);

    PaintedGridLines grid;
    grid.setSize(size);
    grid.setDirection(direction);
    grid.setSpacing(spacing);
    grid.majorGroup()->setFrequency(frequency);
    grid.majorGroup()->setCount(count);
    std::unique_ptr<QSGNode> root;
    const Layers layers = paint(grid, root);
    QVERIFY(layers.major);

    const QRectF rect(QPointF(0, 0), size);
    VERIFY_WELL_FORMED(*layers.major, rect);
    // The minor layer keeps its default frequency and count in all rows, so only its shape is
    // checked here and not its positions.
    VERIFY_WELL_FORMED(*layers.minor, rect);
    QCOMPARE(layers.major->vertical(), direction == GridLines::Vertical);
    const double extent = direction == GridLines::Vertical ? size.height() : size.width();
    const QList<double> expected = expectedPositions(layerSpacing, extent);
    QVERIFY2(samePositions(positions(*layers.major), expected),
             qPrintable(QStringLiteral("%1 lines, expected %2").arg(positions(*layers.major).size()).arg(expected.size())));
    // Two vertices per line, with no spare ones left at the end of the geometry.
    QCOMPARE(layers.major->geometry()->vertexCount(), 2 * int(expected.size()));
}

void tst_GridLines::spacingsThatPlaceNoLines_data()
{
    QTest::addColumn<float>("spacing");
    QTest::addColumn<int>("frequency");

    QTest::newRow("zero") << 0.0f << 2;
    QTest::newRow("negative") << -5.0f << 2;
    QTest::newRow("NaN") << NaN << 2;
    QTest::newRow("infinite") << Inf << 2;
    QTest::newRow("minus infinite") << -Inf << 2;
    QTest::newRow("frequency zero") << 10.0f << 0;
    QTest::newRow("frequency negative") << 10.0f << -1;
    // Each factor is valid alone, but 1e30 * 1e9 = 1e39 lies beyond the largest float, about
    // 3.4e38, so the product is infinite as a float.
    QTest::newRow("product overflows") << 1e30f << 1000000000;
}

// A layer spacing that places no inner line leaves the two edge lines, also where the layer
// had more lines before.
void tst_GridLines::spacingsThatPlaceNoLines()
{
    QFETCH(float, spacing);
    QFETCH(int, frequency);

    PaintedGridLines grid;
    grid.setSize(QSizeF(100, 50));
    std::unique_ptr<QSGNode> root;
    // The first paint uses the defaults and gives the layer lines to lose: five inner ones at 20
    // to 100 plus two edges, 7 lines or 14 vertices.
    QCOMPARE(paint(grid, root).major->geometry()->vertexCount(), 14);

    grid.setSpacing(spacing);
    grid.majorGroup()->setFrequency(frequency);
    // Both directions run on the same tree, so the second pass also checks that existing nodes
    // turn to the other axis.
    for (GridLines::Direction direction : {GridLines::Horizontal, GridLines::Vertical}) {
        grid.setDirection(direction);
        const Layers layers = paint(grid, root);
        VERIFY_WELL_FORMED(*layers.major, grid.boundingRect());
        QCOMPARE(layers.major->geometry()->vertexCount(), 4);
        // The minor layer has its own frequency and may still place inner lines, for example where
        // only the major frequency is 0. Its vertex count is therefore left open.
        VERIFY_WELL_FORMED(*layers.minor, grid.boundingRect());
    }
}

void tst_GridLines::tooManyLines_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<float>("spacing");
    QTest::addColumn<int>("count");

    QTest::newRow("tiny spacing") << QSizeF(100, 100) << 1e-30f << -1;
    // The smallest positive float is about 1.4e-45, so 100 divided by it is about 7e46: even the
    // number of lines is beyond float.
    QTest::newRow("denormal spacing") << QSizeF(100, 100) << std::numeric_limits<float>::denorm_min() << -1;
    // 32767 / 0.5 = 65534 inner lines. Keeping every second one leaves 32767, and with the two
    // edges 32769 lines or 65538 vertices, still 2 more than 16-bit indices can address, so the
    // lines must be thinned further.
    QTest::newRow("just over") << QSizeF(32767, 10) << 0.5f << -1;
    QTest::newRow("huge item") << QSizeF(1e30, 10) << 10.0f << -1;
    QTest::newRow("huge count") << QSizeF(100, 100) << 10.0f << std::numeric_limits<int>::max();
}

// More lines than 16-bit indices reach: the layer keeps every m-th line, evenly spaced over
// the whole item.
void tst_GridLines::tooManyLines()
{
    QFETCH(QSizeF, size);
    QFETCH(float, spacing);
    QFETCH(int, count);

    PaintedGridLines grid;
    grid.setSize(size);
    grid.setSpacing(spacing);
    // With a frequency of 1 the layer spacing equals the item spacing, which is what `intended`
    // assumes below.
    grid.majorGroup()->setFrequency(1);
    grid.majorGroup()->setCount(count);
    std::unique_ptr<QSGNode> root;
    const LineGridNode &major = *paint(grid, root).major;
    VERIFY_WELL_FORMED(major, grid.boundingRect());
    QVERIFY(major.geometry()->vertexCount() <= LineGridNode::MaximumVertices);

    const QList<double> at = positions(major);
    // Thinning must not go too far: a layer cut down to its edge lines would pass the shape check
    // above.
    QVERIFY(at.size() > 100);
    // The first position is the near edge at 0, so the second one gives the step after thinning.
    const double step = at[1] - at[0];
    // The sum is done in double because the largest int plus 1 would overflow as an int.
    const double intended = count > 0 ? size.width() / (double(count) + 1.0) : double(spacing);
    QVERIFY(step >= intended);
    // The first and last entries are edge lines and are left out. Comparing with k * step and not
    // with the neighbour also catches an error that builds up along the item.
    for (qsizetype k = 1; k + 1 < at.size(); ++k)
        QVERIFY2(std::abs(at[k] - k * step) <= 1e-3 * std::max(1.0, at[k]), qPrintable(QString::number(k)));
    // The last inner line lies within one step of the far edge.
    QVERIFY(size.width() - at[at.size() - 2] < step * (1.0 + 1e-3));
}

void tst_GridLines::emptyItem_data()
{
    QTest::addColumn<QSizeF>("size");

    QTest::newRow("no width") << QSizeF(0, 100);
    QTest::newRow("no height") << QSizeF(100, 0);
    QTest::newRow("nothing") << QSizeF(0, 0);
    // Qt Quick items accept a negative size, so the grid itself has to treat it as empty.
    QTest::newRow("negative") << QSizeF(-20, 100);
    QTest::newRow("infinite") << QSizeF(qInf(), 100);
    // 1e39 is finite as a double but exceeds the largest float, about 3.4e38, so a vertex could
    // not hold the far edge.
    QTest::newRow("beyond float") << QSizeF(1e39, 100);
}

// An item without a usable area draws no lines, instead of the old ones outside it; lines
// come back with the size.
void tst_GridLines::emptyItem()
{
    QFETCH(QSizeF, size);

    PaintedGridLines grid;
    grid.setSize(QSizeF(100, 100));
    std::unique_ptr<QSGNode> root;
    // Gives both layers lines first, so that the counts of 0 below prove that old geometry is
    // removed.
    paint(grid, root);

    grid.setSize(size);
    Layers layers = paint(grid, root);
    // No vertices at all, unlike a spacing that places no lines, which keeps the two edge lines.
    QCOMPARE(layers.minor->geometry()->vertexCount(), 0);
    QCOMPARE(layers.major->geometry()->vertexCount(), 0);

    grid.setSize(QSizeF(60, 40));
    layers = paint(grid, root);
    VERIFY_WELL_FORMED(*layers.major, QRectF(0, 0, 60, 40));
    // The default spacing of 10 and frequency of 2 apply again: 20, 40 and 60 over the width of
    // 60, plus both edges.
    QVERIFY(samePositions(positions(*layers.major), expectedPositions(20, 60)));
}

void tst_GridLines::chartRanges_data()
{
    QTest::addColumn<GridLines::Direction>("direction");
    QTest::addColumn<QVariantList>("values");
    // Fixed x or y range as (from, to), or none for automatic.
    QTest::addColumn<QPointF>("fixedX");
    QTest::addColumn<QPointF>("fixedY");
    QTest::addColumn<float>("spacing");

    const QVariantList eleven = {1, 2, 3, 4, 3, 2, 1, 2, 3, 4, 3};
    // NaN stands for "no fixed range". The lambda in chartRanges() tests only the x part of the
    // point and then leaves the range automatic.
    const QPointF automatic(qQNaN(), qQNaN());
    // 11 items: 10 steps over the width.
    QTest::newRow("x steps") << GridLines::Horizontal << eleven << automatic << automatic << float(100.0 / (11 - 1));
    // A y range from 0 to 4: one step per unit.
    QTest::newRow("y steps") << GridLines::Vertical << eleven << automatic << automatic << float(100.0 / 4);
    // No step to take: edge lines only, through a spacing of 0.
    QTest::newRow("one item") << GridLines::Horizontal << QVariantList({5}) << automatic << automatic << 0.0f;
    // No items and one item must both end at 0: the number of steps is items - 1, which would be
    // -1 and 0 here.
    QTest::newRow("no items") << GridLines::Horizontal << QVariantList() << automatic << automatic << 0.0f;
    QTest::newRow("x backwards") << GridLines::Horizontal << eleven << QPointF(5, 0) << automatic << 0.0f;
    QTest::newRow("no height") << GridLines::Vertical << eleven << automatic << QPointF(0, 0) << 0.0f;
    QTest::newRow("y backwards") << GridLines::Vertical << eleven << automatic << QPointF(5, 1) << 0.0f;
    // A height far below one pixel per unit gives a spacing beyond float: no inner lines.
    QTest::newRow("y tiny") << GridLines::Vertical << eleven << automatic << QPointF(0, 1e-44) << 0.0f;
}

void tst_GridLines::chartRanges()
{
    QFETCH(GridLines::Direction, direction);
    QFETCH(QVariantList, values);
    QFETCH(QPointF, fixedX);
    QFETCH(QPointF, fixedY);
    QFETCH(float, spacing);

    LineChart chart;
    ArraySource source;
    source.setArray(values);
    chart.insertValueSource(0, &source);
    const auto fix = [](RangeGroup *range, QPointF bounds) {
        if (std::isnan(bounds.x()))
            return;
        range->setAutomatic(false);
        range->setFrom(bounds.x());
        range->setTo(bounds.y());
    };
    fix(chart.xRange(), fixedX);
    fix(chart.yRange(), fixedY);
    // The chart computes its range in its polish pass, which needs a window.
    chart.updateComputedRange();

    PaintedGridLines grid;
    grid.setSize(QSizeF(100, 100));
    grid.setDirection(direction);
    grid.setChart(&chart);
    // With a frequency of 1 the lines lie at the chart's own spacing, so the `spacing` column
    // serves for both the item and the layer.
    grid.majorGroup()->setFrequency(1);
    std::unique_ptr<QSGNode> root;
    const Layers layers = paint(grid, root);
    // Read after the paint, by which time the grid has taken its spacing from the chart. Rows with
    // an unusable range must give exactly 0, not a negative or infinite value.
    QCOMPARE(grid.spacing(), spacing);
    QVERIFY(std::isfinite(layers.major->spacing()) && layers.major->spacing() >= 0.0f);
    VERIFY_WELL_FORMED(*layers.major, grid.boundingRect());
    VERIFY_WELL_FORMED(*layers.minor, grid.boundingRect());
    // A spacing of 0 must not reach expectedPositions(), whose loop needs a positive one.
    QVERIFY(samePositions(positions(*layers.major),
                          spacing > 0 ? expectedPositions(spacing, 100) : QList<double>({0, 100})));
}

// A destroyed chart reads as none: the grid is told, paints with its own spacing again and
// never reads the chart.
void tst_GridLines::destroyedChart()
{
    // Held by pointer so that the chart can be destroyed in mid-test while the grid lives on.
    auto chart = std::make_unique<LineChart>();
    ArraySource source;
    source.setArray({1, 2, 3, 4, 5, 6});
    chart->insertValueSource(0, &source);
    chart->updateComputedRange();

    PaintedGridLines grid;
    grid.setSize(QSizeF(100, 100));
    grid.setChart(chart.get());
    std::unique_ptr<QSGNode> root;
    paint(grid, root);
    // Six items make five steps over the width of 100, so 20 pixels each.
    QCOMPARE(grid.spacing(), float(100.0 / 5));

    // Created after setChart(), so the spy counts only the signal caused by the destruction.
    QSignalSpy chartChanged(&grid, &GridLines::chartChanged);
    chart.reset();
    QCOMPARE(grid.chart(), nullptr);
    QCOMPARE(chartChanged.size(), 1);
    const Layers layers = paint(grid, root);
    // The grid keeps the last spacing it took from the chart, 20, and does not return to the
    // default of 10. With the major frequency of 2 the lines fall at 40 and 80.
    QVERIFY(samePositions(positions(*layers.major), expectedPositions(2 * 100.0 / 5, 100)));
    grid.setSpacing(25.0f);
    QCOMPARE(grid.spacing(), 25.0f);
}

// The spacing a chart dictates is taken on the GUI thread and announced, stored before its
// signal, whenever the chart, its range, the item's size or the direction changes; a paint only
// reads it. An item without extent has no step to measure and keeps its spacing.
void tst_GridLines::spacingFollowsChart()
{
    LineChart chart;
    ArraySource source;
    source.setArray({1, 2, 3, 4, 3, 2, 1, 2, 3, 4, 3});
    chart.insertValueSource(0, &source);
    chart.yRange()->setAutomatic(false);
    chart.yRange()->setFrom(0);
    chart.yRange()->setTo(4);
    chart.updateComputedRange();

    PaintedGridLines grid;
    grid.setSize(QSizeF(100, 100));
    grid.setSpacing(7.0f);
    grid.majorGroup()->setFrequency(1);
    QList<float> announced;
    connect(&grid, &GridLines::spacingChanged, this, [&] { announced.append(grid.spacing()); });

    // 11 items: 10 steps over the width.
    grid.setChart(&chart);
    QCOMPARE(announced, QList<float>({10.0f}));
    std::unique_ptr<QSGNode> root;
    Layers layers = paint(grid, root);
    QCOMPARE(grid.spacing(), 10.0f);
    QCOMPARE(announced.size(), 1);
    QVERIFY(samePositions(positions(*layers.major), expectedPositions(10, 100)));

    // 5 items: 4 steps.
    source.setArray({1, 2, 3, 4, 3});
    chart.updateComputedRange();
    QCOMPARE(announced, QList<float>({10.0f, 25.0f}));
    grid.setWidth(200);
    QCOMPARE(announced, QList<float>({10.0f, 25.0f, 50.0f}));
    // Along y, the range from 0 to 4 over the height.
    grid.setDirection(GridLines::Vertical);
    QCOMPARE(announced, QList<float>({10.0f, 25.0f, 50.0f, 25.0f}));
    grid.setHeight(50);
    QCOMPARE(announced, QList<float>({10.0f, 25.0f, 50.0f, 25.0f, 12.5f}));
    layers = paint(grid, root);
    QCOMPARE(announced.size(), 5);
    QVERIFY(samePositions(positions(*layers.major), expectedPositions(12.5, 50)));

    // A width changes nothing along y; no extent keeps the spacing.
    grid.setWidth(300);
    grid.setSize(QSizeF(0, 0));
    QCOMPARE(grid.spacing(), 12.5f);
    QCOMPARE(announced.size(), 5);
}

// Hiding blocks the layer's subtree and leaves its geometry as it is; showing unblocks it.
void tst_GridLines::hiddenLayerKeepsItsGeometry()
{
    PaintedGridLines grid;
    grid.setSize(QSizeF(100, 100));
    std::unique_ptr<QSGNode> root;
    const Layers layers = paint(grid, root);
    const QList<double> before = positions(*layers.minor);
    QVERIFY(!layers.minor->isSubtreeBlocked());

    // Cleared before each step, so the marks read below come from the one change and repaint that
    // follow.
    dirtyMarks().clear();
    grid.minorGroup()->setVisible(false);
    paint(grid, root);
    QVERIFY(layers.minor->isSubtreeBlocked());
    QVERIFY(!layers.major->isSubtreeBlocked());
    QVERIFY(marksOf(layers.minor).testFlag(QSGNode::DirtySubtreeBlocked));
    // The other layer must stay unmarked: hiding one layer should cost the other no update.
    QVERIFY(!marksOf(layers.major).testFlag(QSGNode::DirtySubtreeBlocked));
    QCOMPARE(positions(*layers.minor), before);

    dirtyMarks().clear();
    grid.minorGroup()->setVisible(true);
    paint(grid, root);
    QVERIFY(!layers.minor->isSubtreeBlocked());
    QVERIFY(marksOf(layers.minor).testFlag(QSGNode::DirtySubtreeBlocked));
    QCOMPARE(positions(*layers.minor), before);

    // A colour change marks the material of its own layer only.
    dirtyMarks().clear();
    grid.majorGroup()->setColor(Qt::blue);
    paint(grid, root);
    QCOMPARE(layers.major->color(), QColor(Qt::blue));
    QVERIFY(marksOf(layers.major).testFlag(QSGNode::DirtyMaterial));
    QVERIFY(!marksOf(layers.minor).testFlag(QSGNode::DirtyMaterial));
}

void tst_GridLines::lineWidth_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<bool>("drawn");

    QTest::newRow("wide") << 3.0f << true;
    QTest::newRow("thin") << 0.5f << true;
    // Widths the graphics API refuses draw nothing rather than reaching it.
    QTest::newRow("zero") << 0.0f << false;
    QTest::newRow("negative") << -2.0f << false;
    QTest::newRow("NaN") << NaN << false;
    QTest::newRow("infinite") << Inf << false;
}

void tst_GridLines::lineWidth()
{
    QFETCH(float, width);
    QFETCH(bool, drawn);

    PaintedGridLines grid;
    grid.setSize(QSizeF(100, 100));
    std::unique_ptr<QSGNode> root;
    const Layers layers = paint(grid, root);

    dirtyMarks().clear();
    grid.majorGroup()->setLineWidth(width);
    paint(grid, root);
    QCOMPARE(layers.major->isSubtreeBlocked(), !drawn);
    // The geometry must hold a usable width even in the rows that draw nothing. A refused value is
    // therefore not stored there, and the blocked subtree does the hiding.
    QVERIFY(std::isfinite(layers.major->geometry()->lineWidth()) && layers.major->geometry()->lineWidth() > 0);
    if (drawn)
        QCOMPARE(layers.major->geometry()->lineWidth(), width);
    // The layer starts unblocked, so a width that is drawn changes nothing about blocking and must
    // not set this mark.
    QCOMPARE(marksOf(layers.major).testFlag(QSGNode::DirtySubtreeBlocked), !drawn);
    QCOMPARE(layers.minor->geometry()->lineWidth(), 1.0f);

    // A valid width has to bring back a layer that an earlier one had hidden.
    grid.majorGroup()->setLineWidth(2.0f);
    paint(grid, root);
    QVERIFY(!layers.major->isSubtreeBlocked());
    QCOMPARE(layers.major->geometry()->lineWidth(), 2.0f);
}

// What QML sees: the groups as grouped properties that refuse to be created, a chart from
// the charts module and the direction enumeration.
void tst_GridLines::qml()
{
    QQmlEngine engine;
    QQmlComponent refused(&engine);
    // The type is registered for use but not for creation, so the component already fails while
    // compiling, and no create() call is needed to see the error.
    refused.setData("import org.orvik.plotvane.controls\nLinePropertiesGroup {}\n", QUrl());
    QVERIFY(refused.isError());
    QVERIFY2(refused.errorString().contains(QStringLiteral("Grouped Property")), qPrintable(refused.errorString()));

    QQmlComponent component(&engine);
    // Sets the major group with the block form and the minor one with the dotted form, so both
    // ways of writing grouped properties are covered.
    component.setData("import QtQuick\nimport org.orvik.plotvane\nimport org.orvik.plotvane.controls\n"
                      "Item {\n"
                      "    LineChart { id: chart; objectName: \"chart\" }\n"
                      "    GridLines {\n"
                      "        objectName: \"grid\"; chart: chart; direction: GridLines.Vertical\n"
                      "        major { color: \"red\"; count: 3 }\n"
                      "        minor.lineWidth: 2\n"
                      "    }\n"
                      "}\n",
                      QUrl());
    // Declared after the engine, so the objects are destroyed before the engine that created them.
    // create() returns null on an error, which the next line reports with the component's message.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *grid = root->findChild<GridLines *>(QStringLiteral("grid"));
    QVERIFY(grid);
    QCOMPARE(grid->chart(), root->findChild<XYChart *>(QStringLiteral("chart")));
    QCOMPARE(grid->direction(), GridLines::Vertical);
    QCOMPARE(grid->majorGroup()->color(), QColor(Qt::red));
    QCOMPARE(grid->majorGroup()->count(), 3);
    QCOMPARE(grid->minorGroup()->lineWidth(), 2.0f);
}

// Supplies main() with an application object, which must exist before the items and the QML engine
// are used. The .moc include has to follow because a class with Q_OBJECT is defined in this source
// file.
QTEST_MAIN(tst_GridLines)
#include "tst_gridlines.moc"
