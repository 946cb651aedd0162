/*
 * Checks how BarChartNode turns a list of bars into BarNode children and which parts of them it
 * rewrites later. The tests pass rect, bars, radius and background through layOut(), which ends in
 * rebuild(), and then read the result back from child pointers, vertices and materials. Position,
 * uv, colour and value live in the vertices, while aspect, radius and background colour live in
 * the material, so a change can dirty one without the other. Tests of a second pass clear the
 * shared dirty marks after the first one, because building a new bar sets marks itself.
 */
#include "barchartmaterial_p.h"
#include "barchartnode_p.h"
#include "barnode_p.h"
#include "dirtymarks.h"

#include <QtTest/QtTest>

#include <cmath>
#include <limits>

using namespace Plotvane;

// The bar nodes as plain objects, without a window: which children exist, what their
// vertices and materials hold, and what they mark dirty.
class tst_BarChartNode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void childrenFollowTheBars();
    // Qt Test runs a slot ending in _data first to fill a table, then calls the slot of the same
    // name without the suffix once per row. The two must keep matching names, and the column names
    // and types must agree with the QFETCH lines.
    void nothingToLayOutLeavesChildren_data();
    void nothingToLayOutLeavesChildren();
    void aspectAndRadius_data();
    void aspectAndRadius();
    void vertexData_data();
    void vertexData();
    void quadCoversOnlyTheForegroundRows_data();
    void quadCoversOnlyTheForegroundRows();
    void backgroundVisibilityMovesTheTop_data();
    void backgroundVisibilityMovesTheTop();
    void marksDirtyOnlyWhatChanged_data();
    void marksDirtyOnlyWhatChanged();
    void stackedBarsPaintTheBackgroundOnce();
    void badInputKeepsVertexDataFinite();
};

namespace {
// Comparisons with NaN are false, even with itself, so the tests below look for it with
// std::isfinite or a negated comparison rather than with ==.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// The cast is unchecked: it relies on the chart node having BarNode children and on the index
// being below the child count.
BarNode *barAt(const BarChartNode &node, int index)
{
    return static_cast<BarNode *>(node.childAtIndex(index));
}

// Returns the pointers in sibling order, the same order barAt() counts in. Comparing two such
// lists therefore checks node identity as well as order, so a child that was deleted and recreated
// would not pass as reused.
QList<QSGNode *> childrenOf(const BarChartNode &node)
{
    QList<QSGNode *> children;
    for (QSGNode *child = node.firstChild(); child; child = child->nextSibling())
        children.append(child);
    return children;
}

// Points into the live geometry and owns nothing. To compare with a state from before a rebuild,
// take vertexBytes() instead.
const BarNode::Vertex *verticesOf(const BarNode *bar)
{
    return static_cast<const BarNode::Vertex *>(bar->geometry()->vertexData());
}

// Makes a deep copy of the whole vertex buffer, so it still holds the old contents after a rebuild
// writes to the geometry in place.
QByteArray vertexBytes(const BarNode *bar)
{
    const QSGGeometry *geometry = bar->geometry();
    return QByteArray(static_cast<const char *>(geometry->vertexData()),
                      geometry->vertexCount() * geometry->sizeOfVertex());
}

// The bars lie at 0-20, 30-50 and 60-80 with different values, so none shares its x with another
// and none counts as stacked.
QList<BarItem> threeBars()
{
    return {{0.0f, 20.0f, 0.25f, Qt::red}, {30.0f, 20.0f, 0.5f, Qt::green}, {60.0f, 20.0f, 1.0f, Qt::blue}};
}

// Passes the four inputs on each call, so leaving out radius or background resets them to 0 and
// transparent instead of keeping the earlier ones. rebuild() comes last because it is the step
// that has to see the complete set of inputs.
void layOut(BarChartNode &node, const QRectF &rect, const QList<BarItem> &bars, double radius = 0.0,
            const QColor &background = Qt::transparent)
{
    node.setRect(rect);
    node.setBars(bars);
    node.setRadius(radius);
    node.setBackgroundColor(background);
    node.rebuild();
}
}

// Qt Test calls this before each test function and before each data row. The marks are shared by
// the whole process, so without it a test could see those left by the one before.
void tst_BarChartNode::init()
{
    dirtyMarks().clear();
}

void tst_BarChartNode::childrenFollowTheBars()
{
    BarChartNode node;
    const QRectF rect(0, 0, 100, 100);
    layOut(node, rect, threeBars());
    const QList<QSGNode *> first = childrenOf(node);
    QCOMPARE(first.size(), 3);
    // rect() is the bar's full slot even where the quad is cropped: the first bar, with value 0.25
    // and a transparent background, still reports height 100 although its foreground is 25 tall.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(barAt(node, i)->rect(), QRectF(threeBars().at(i).x, 0, 20, 100));

    // New values reuse the nodes by index.
    QList<BarItem> changed = threeBars();
    // Halving takes the last bar from 1.0 to 0.5, which is the value checked below to show that
    // the reused node took the new data.
    for (BarItem &bar : changed)
        bar.value *= 0.5f;
    layOut(node, rect, changed);
    QCOMPARE(childrenOf(node), first);
    QCOMPARE(barAt(node, 2)->value(), 0.5f);

    // More bars append nodes after the existing ones.
    changed.append({90.0f, 5.0f, 0.1f, Qt::black});
    layOut(node, rect, changed);
    QCOMPARE(childrenOf(node).size(), 4);
    QCOMPARE(childrenOf(node).mid(0, 3), first);

    // Fewer bars remove the surplus from the end.
    changed.resize(2);
    layOut(node, rect, changed);
    QCOMPARE(childrenOf(node), first.mid(0, 2));
}

void tst_BarChartNode::nothingToLayOutLeavesChildren_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QList<BarItem>>("bars");

    QTest::newRow("empty bar list") << QRectF(0, 0, 100, 100) << QList<BarItem>();
    // A bar brings its own x and width, so nothing in the bar itself shows that the chart has no
    // width; the rect has to be checked for it.
    QTest::newRow("zero width") << QRectF(0, 0, 0, 100) << QList<BarItem>{{0.0f, 50.0f, 0.1f, Qt::yellow}};
    QTest::newRow("zero height") << QRectF(0, 0, 100, 0) << QList<BarItem>{{0.0f, 50.0f, 0.1f, Qt::yellow}};
    // A test such as height <= 0 is false for NaN and would let this row through to the layout.
    QTest::newRow("NaN height") << QRectF(0, 0, 100, qQNaN()) << QList<BarItem>{{0.0f, 50.0f, 0.1f, Qt::yellow}};
}

void tst_BarChartNode::nothingToLayOutLeavesChildren()
{
    QFETCH(QRectF, rect);
    QFETCH(QList<BarItem>, bars);

    BarChartNode node;
    layOut(node, QRectF(0, 0, 100, 100), threeBars());
    // Pointers and bytes are saved from a good layout. The rows below use another colour and
    // value, so any bar laid out from them would show up as changed bytes.
    const QList<QSGNode *> children = childrenOf(node);
    QList<QByteArray> vertices;
    for (QSGNode *child : children)
        vertices.append(vertexBytes(static_cast<BarNode *>(child)));
    dirtyMarks().clear();

    // The setters still receive the unusable input here. The empty mark list afterwards covers
    // them and the chart node as well, not just rebuild() and the bars.
    layOut(node, rect, bars);
    QCOMPARE(childrenOf(node), children);
    for (int i = 0; i < children.size(); ++i)
        QCOMPARE(vertexBytes(barAt(node, i)), vertices.at(i));
    QVERIFY(dirtyMarks().isEmpty());
}

void tst_BarChartNode::aspectAndRadius_data()
{
    QTest::addColumn<QSizeF>("barSize");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QVector2D>("aspect");
    QTest::addColumn<float>("materialRadius");

    // Half the smaller side caps the radius; one shader unit is half the smaller side.
    QTest::newRow("20x100, radius 50 capped at 10") << QSizeF(20, 100) << 50.0 << QVector2D(1, 5) << 1.0f;
    // Half the smaller side is min(20, 100) / 2 = 10, so a radius of 5 becomes 5 / 10 = 0.5. The
    // aspect divides both sides by the whole smaller side: 20 / 20 = 1 and 100 / 20 = 5.
    QTest::newRow("20x100, radius 5") << QSizeF(20, 100) << 5.0 << QVector2D(1, 5) << 0.5f;
    QTest::newRow("100x20 (wider than tall), radius 50") << QSizeF(100, 20) << 50.0 << QVector2D(5, 1) << 1.0f;
    QTest::newRow("square, no radius") << QSizeF(40, 40) << 0.0 << QVector2D(1, 1) << 0.0f;
    // A radius below zero is raised to 0, so the material value stays within 0 to 1.
    QTest::newRow("negative radius") << QSizeF(20, 100) << -8.0 << QVector2D(1, 5) << 0.0f;
}

void tst_BarChartNode::aspectAndRadius()
{
    QFETCH(QSizeF, barSize);
    QFETCH(double, radius);
    QFETCH(QVector2D, aspect);
    QFETCH(float, materialRadius);

    BarChartNode node;
    // The rect is 300 wide whatever the bar's width, so the expected aspect can come only from the
    // bar's own width and the rect's height.
    layOut(node, QRectF(0, 10, 300, barSize.height()), {{5.0f, float(barSize.width()), 0.5f, Qt::red}}, radius);
    const BarChartMaterial *material = barAt(node, 0)->barMaterial();
    QCOMPARE(material->aspect, aspect);
    QCOMPARE(material->radius, materialRadius);
    // Blending has to be on even for this opaque red bar with no radius, since the flag does not
    // depend on the row.
    QVERIFY(material->flags().testFlag(QSGMaterial::Blending));
}

void tst_BarChartNode::vertexData_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<BarItem>("bar");
    QTest::addColumn<float>("vertexValue");

    // With alpha 0.5 the straight red is 0.8 and a premultiplied one would be 0.4, so this colour
    // tells the two apart; an opaque one could not.
    const QColor translucent = QColor::fromRgbF(0.8f, 0.4f, 0.2f, 0.5f);
    // The vertex value is the bar value times the quad's height in shader units.
    QTest::newRow("20x100, value 0.5") << QRectF(0, 0, 200, 100) << BarItem{10.0f, 20.0f, 0.5f, translucent} << 2.5f;
    // The rect's x of 7 does not shift the bar: its left edge stays at 10, while its rows move to
    // 30-130. The value stays 0.5 * 5 = 2.5, as it depends on the size alone.
    QTest::newRow("offset rect") << QRectF(7, 30, 200, 100) << BarItem{10.0f, 20.0f, 0.5f, translucent} << 2.5f;
    QTest::newRow("100x20, value 0.25") << QRectF(0, 0, 200, 20) << BarItem{50.0f, 100.0f, 0.25f, Qt::red} << 0.25f;
    // Past the range the bar is clipped to its quad; the value is capped where that no
    // longer shows, at twice the range.
    QTest::newRow("value 40, capped") << QRectF(0, 0, 200, 100) << BarItem{10.0f, 20.0f, 40.0f, Qt::red} << 10.0f;
    QTest::newRow("negative value") << QRectF(0, 0, 200, 100) << BarItem{10.0f, 20.0f, -3.0f, Qt::red} << 0.0f;
    QTest::newRow("NaN value") << QRectF(0, 0, 200, 100) << BarItem{10.0f, 20.0f, NaN, Qt::red} << 0.0f;
    // Infinity counts as no value and gives 0; it is not capped like the finite 40 above, which
    // ends at 2 * 5 = 10.
    QTest::newRow("infinite value") << QRectF(0, 0, 200, 100) << BarItem{10.0f, 20.0f, Inf, Qt::red} << 0.0f;
    QTest::newRow("invalid colour") << QRectF(0, 0, 200, 100) << BarItem{10.0f, 20.0f, 0.5f, QColor()} << 2.5f;
}

void tst_BarChartNode::vertexData()
{
    QFETCH(QRectF, rect);
    QFETCH(BarItem, bar);
    QFETCH(float, vertexValue);

    BarChartNode node;
    // A visible background keeps the quad at the rect's full height.
    layOut(node, rect, {bar}, 0.0, Qt::gray);
    const BarNode *child = barAt(node, 0);
    QCOMPARE(child->geometry()->vertexCount(), 4);
    // Nine floats of 4 bytes: x, y, u, v, four colour channels and the value.
    // badInputKeepsVertexDataFinite() walks the buffer with the same count, so a new vertex field
    // has to be added there too.
    QCOMPARE(child->geometry()->sizeOfVertex(), 36);
    QCOMPARE(child->geometry()->drawingMode(), uint(QSGGeometry::DrawTriangleStrip));
    QCOMPARE(child->geometry()->vertexDataPattern(), QSGGeometry::DynamicPattern);

    // The bar keeps its own x; y and height come from the node rect.
    const float left = bar.x;
    const float right = bar.x + bar.width;
    const float top = float(rect.top());
    const float bottom = float(rect.bottom());
    // Triangle strip order: top left, bottom left, top right, bottom right. Even indices are the
    // top corners, which the cropping tests rely on when they read vertices 0 and 2.
    const struct { float x, y, u, v; } corners[] = {
        {left, top, 0, 0}, {left, bottom, 0, 1}, {right, top, 1, 0}, {right, bottom, 1, 1}};
    // Straight colour, not premultiplied; an invalid colour draws nothing.
    const QColor color = bar.color.isValid() ? bar.color : QColor(Qt::transparent);

    const BarNode::Vertex *vertices = verticesOf(child);
    for (int i = 0; i < 4; ++i) {
        const BarNode::Vertex &vertex = vertices[i];
        QCOMPARE(vertex.x, corners[i].x);
        QCOMPARE(vertex.y, corners[i].y);
        QCOMPARE(vertex.u, corners[i].u);
        QCOMPARE(vertex.v, corners[i].v);
        // An invalid QColor reports alpha 1, so comparing with bar.color directly would expect
        // opaque black in the "invalid colour" row instead of four zeros.
        QCOMPARE(vertex.red, color.redF());
        QCOMPARE(vertex.green, color.greenF());
        QCOMPARE(vertex.blue, color.blueF());
        QCOMPARE(vertex.alpha, color.alphaF());
        QCOMPARE(vertex.value, vertexValue);
    }
}

void tst_BarChartNode::quadCoversOnlyTheForegroundRows_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<BarItem>("bar");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<float>("top");

    const BarItem half{10.0f, 20.0f, 0.5f, Qt::red};
    // The foreground is value * height tall; the quad reaches two pixels above it.
    QTest::newRow("transparent, value 0.5") << QRectF(0, 0, 200, 100) << half << QColor(Qt::transparent) << 48.0f;
    // The rect's bottom is 130, so the top is 130 - 0.5 * 100 - 2 = 78.
    QTest::newRow("offset rect") << QRectF(7, 30, 200, 100) << half << QColor(Qt::transparent) << 78.0f;
    QTest::newRow("alpha 0 of another colour") << QRectF(0, 0, 200, 100) << half << QColor(255, 0, 0, 0) << 48.0f;
    // 20 - 0.25 * 20 - 2 = 13: the two rows are pixels and do not scale with the height.
    QTest::newRow("100x20, value 0.25") << QRectF(0, 0, 200, 20) << BarItem{50.0f, 100.0f, 0.25f, Qt::red}
                                        << QColor(Qt::transparent) << 13.0f;
    // 100 - 99 - 2 would be -1, above the rect, so the top stops at 0.
    QTest::newRow("value 0.99, clamped to the rect") << QRectF(0, 0, 200, 100) << BarItem{10.0f, 20.0f, 0.99f, Qt::red}
                                                     << QColor(Qt::transparent) << 0.0f;
    QTest::newRow("value 40, clamped") << QRectF(0, 5, 200, 100) << BarItem{10.0f, 20.0f, 40.0f, Qt::red}
                                       << QColor(Qt::transparent) << 5.0f;
    // No foreground: nothing to cover.
    QTest::newRow("value 0") << QRectF(0, 0, 200, 100) << BarItem{10.0f, 20.0f, 0.0f, Qt::red}
                             << QColor(Qt::transparent) << 100.0f;
    // A value that is not finite acts as 0 here too: the top meets the bottom at 100 and the quad
    // has no area.
    QTest::newRow("NaN value") << QRectF(0, 0, 200, 100) << BarItem{10.0f, 20.0f, NaN, Qt::red}
                               << QColor(Qt::transparent) << 100.0f;
    // Any visible background needs the full height.
    QTest::newRow("opaque background") << QRectF(0, 0, 200, 100) << half << QColor(Qt::gray) << 0.0f;
    // Alpha 1 of 255 already counts as visible; the top is then the rect's own, 30.
    QTest::newRow("faint background") << QRectF(0, 30, 200, 100) << half << QColor(0, 0, 0, 1) << 30.0f;
}

void tst_BarChartNode::quadCoversOnlyTheForegroundRows()
{
    QFETCH(QRectF, rect);
    QFETCH(BarItem, bar);
    QFETCH(QColor, background);
    QFETCH(float, top);

    BarChartNode node;
    // The radius of 6 is there to show that rounding leaves the crop unchanged: the expected tops
    // follow from value and height alone.
    layOut(node, rect, {bar}, 6.0, background);
    const BarNode *child = barAt(node, 0);
    const BarNode::Vertex *vertices = verticesOf(child);
    const float left = bar.x;
    const float right = bar.x + bar.width;
    const float bottom = float(rect.bottom());
    const struct { float x, y, u; } corners[] = {{left, top, 0}, {left, bottom, 0}, {right, top, 1}, {right, bottom, 1}};
    for (int i = 0; i < 4; ++i) {
        const BarNode::Vertex &vertex = vertices[i];
        QCOMPARE(vertex.x, corners[i].x);
        QCOMPARE(vertex.y, corners[i].y);
        QCOMPARE(vertex.u, corners[i].u);
        // v is the corner's fraction of the full rect, so uv at every pixel is the full quad's.
        QCOMPARE(vertex.v, float((vertex.y - rect.top()) / rect.height()));
    }
    // Holds for an empty quad as well, where top and bottom corners share row 100 and v is 1 for
    // both.
    QCOMPARE(vertices[1].v, 1.0f);
    // The material still sees the full rect.
    const double side = std::min(rect.height(), double(bar.width));
    // For the 100x20 bar cropped to 7 rows the aspect must still be (5, 1). Taken from the cropped
    // quad it would change with the value and distort the shape.
    QCOMPARE(child->barMaterial()->aspect, QVector2D(float(bar.width / side), float(rect.height() / side)));
}

void tst_BarChartNode::backgroundVisibilityMovesTheTop_data()
{
    QTest::addColumn<QColor>("before");
    QTest::addColumn<QColor>("after");
    QTest::addColumn<bool>("geometryDirty");
    QTest::addColumn<bool>("materialDirty");
    QTest::addColumn<float>("top");

    // Bar of value 0.5 in a 100 pixel tall rect: cropped at row 48.
    QTest::newRow("shown to transparent") << QColor(Qt::gray) << QColor(Qt::transparent) << true << true << 48.0f;
    QTest::newRow("transparent to shown") << QColor(Qt::transparent) << QColor(Qt::gray) << true << true << 0.0f;
    QTest::newRow("shown to alpha 0") << QColor(Qt::gray) << QColor(128, 128, 128, 0) << true << true << 48.0f;
    QTest::newRow("transparent again") << QColor(Qt::transparent) << QColor(Qt::transparent) << false << false << 48.0f;
    // The two colours differ although neither is visible, so the material is marked; the crop
    // depends on visibility alone and leaves the vertices as they were.
    QTest::newRow("another alpha 0") << QColor(Qt::transparent) << QColor(255, 0, 0, 0) << false << true << 48.0f;
    QTest::newRow("shown to translucent") << QColor(Qt::gray) << QColor(0, 0, 0, 40) << false << true << 0.0f;
}

void tst_BarChartNode::backgroundVisibilityMovesTheTop()
{
    QFETCH(QColor, before);
    QFETCH(QColor, after);
    QFETCH(bool, geometryDirty);
    QFETCH(bool, materialDirty);
    QFETCH(float, top);

    BarChartNode node;
    const QRectF rect(0, 0, 200, 100);
    const QList<BarItem> bars{{10.0f, 20.0f, 0.5f, Qt::red}};
    layOut(node, rect, bars, 4.0, before);
    const BarNode *child = barAt(node, 0);
    dirtyMarks().clear();
    const QByteArray bytes = vertexBytes(child);

    layOut(node, rect, bars, 4.0, after);
    QCOMPARE(marksOf(child).testFlag(QSGNode::DirtyGeometry), geometryDirty);
    QCOMPARE(marksOf(child).testFlag(QSGNode::DirtyMaterial), materialDirty);
    // Compares the bytes as well as the mark, so it catches both a rewrite that marks nothing and
    // a mark without a rewrite.
    QCOMPARE(vertexBytes(child) != bytes, geometryDirty);
    QCOMPARE(verticesOf(child)[0].y, top);
    QCOMPARE(verticesOf(child)[2].y, top);
    // Dividing by the height is enough because this rect starts at y 0.
    QCOMPARE(verticesOf(child)[0].v, top / 100.0f);
}

void tst_BarChartNode::marksDirtyOnlyWhatChanged_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<BarItem>("bar");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("geometryDirty");
    QTest::addColumn<bool>("materialDirty");

    const QRectF rect(0, 0, 200, 100);
    const BarItem bar{10.0f, 20.0f, 0.5f, Qt::red};
    const QColor background(Qt::gray);
    // Applies the change to a copy, so each row differs from the common bar in one field and the
    // rows do not affect one another.
    auto with = [bar](auto change) {
        BarItem changed = bar;
        change(changed);
        return changed;
    };

    QTest::newRow("nothing") << rect << bar << 4.0 << background << false << false;
    QTest::newRow("value") << rect << with([](BarItem &b) { b.value = 0.75f; }) << 4.0 << background << true << false;
    QTest::newRow("colour") << rect << with([](BarItem &b) { b.color = Qt::blue; }) << 4.0 << background << true << false;
    QTest::newRow("x") << rect << with([](BarItem &b) { b.x = 50.0f; }) << 4.0 << background << true << false;
    // The width moves the right edge and also changes the aspect, from (1, 5) to (1, 4), so both
    // parts are dirty. A new x moves the corners and leaves the aspect alone.
    QTest::newRow("width") << rect << with([](BarItem &b) { b.width = 25.0f; }) << 4.0 << background << true << true;
    QTest::newRow("node height") << QRectF(0, 0, 200, 80) << bar << 4.0 << background << true << true;
    // In the material the radius goes from 4 / 10 to 6 / 10; no vertex holds it. The background
    // row is similar, as both greys are visible and the quad keeps its full height.
    QTest::newRow("radius") << rect << bar << 6.0 << background << false << true;
    QTest::newRow("background") << rect << bar << 4.0 << QColor(Qt::darkGray) << false << true;
}

void tst_BarChartNode::marksDirtyOnlyWhatChanged()
{
    QFETCH(QRectF, rect);
    QFETCH(BarItem, bar);
    QFETCH(double, radius);
    QFETCH(QColor, background);
    QFETCH(bool, geometryDirty);
    QFETCH(bool, materialDirty);

    BarChartNode node;
    layOut(node, QRectF(0, 0, 200, 100), {{10.0f, 20.0f, 0.5f, Qt::red}}, 4.0, Qt::gray);
    const BarNode *child = barAt(node, 0);
    // A new bar is written and its material set up once.
    QVERIFY(marksOf(child).testFlag(QSGNode::DirtyGeometry));
    QVERIFY(marksOf(child).testFlag(QSGNode::DirtyMaterial));

    dirtyMarks().clear();
    const QByteArray before = vertexBytes(child);
    layOut(node, rect, {bar}, radius, background);
    // The same node must be reused, or the saved pointer and the marks looked up through it would
    // say nothing about the current bar.
    QCOMPARE(barAt(node, 0), child);
    QCOMPARE(marksOf(child).testFlag(QSGNode::DirtyGeometry), geometryDirty);
    QCOMPARE(marksOf(child).testFlag(QSGNode::DirtyMaterial), materialDirty);
    QCOMPARE(vertexBytes(child) != before, geometryDirty);
}

void tst_BarChartNode::stackedBarsPaintTheBackgroundOnce()
{
    BarChartNode node;
    // Two bars on one quad, the full sum first, then one at another x.
    layOut(node, QRectF(0, 0, 100, 100),
           {{0.0f, 40.0f, 1.0f, Qt::blue}, {0.0f, 40.0f, 0.3f, Qt::red}, {50.0f, 40.0f, 0.5f, Qt::red}}, 0.0,
           Qt::gray);
    QCOMPARE(barAt(node, 0)->barMaterial()->backgroundColor, QColor(Qt::gray));
    // The later bar is drawn over the earlier one, so an opaque grey behind the red part would
    // hide the blue bar above it.
    QCOMPARE(barAt(node, 1)->barMaterial()->backgroundColor, QColor(Qt::transparent));
    QCOMPARE(barAt(node, 2)->barMaterial()->backgroundColor, QColor(Qt::gray));
    // So only the bars that paint it keep the full height; the one stacked on top is cropped
    // to its own foreground.
    QCOMPARE(verticesOf(barAt(node, 0))[0].y, 0.0f);
    // 100 - 0.3 * 100 - 2 = 68.
    QCOMPARE(verticesOf(barAt(node, 1))[0].y, 68.0f);
    QCOMPARE(verticesOf(barAt(node, 2))[0].y, 0.0f);
}

void tst_BarChartNode::badInputKeepsVertexDataFinite()
{
    BarChartNode node;
    const QList<BarItem> bars = {
        {NaN, 20.0f, 0.5f, Qt::red},  {10.0f, NaN, 0.5f, Qt::red}, {10.0f, Inf, 0.5f, Qt::red},
        {10.0f, 0.0f, 0.5f, Qt::red},     {10.0f, -15.0f, 0.5f, Qt::red},  {10.0f, 20.0f, NaN, Qt::red},
        {10.0f, 20.0f, -Inf, Qt::red}, {-Inf, 20.0f, 0.5f, Qt::red},
    };
    // The NaN radius applies to all the bars, so it is combined with every bad position, width and
    // value in the list.
    layOut(node, QRectF(0, 0, 200, 100), bars, NaN);
    // A bar that cannot be drawn still gets its child, which keeps child indices equal to bar
    // indices for the loop below.
    QCOMPARE(childrenOf(node).size(), bars.size());

    for (int i = 0; i < bars.size(); ++i) {
        const BarNode *child = barAt(node, i);
        const auto *floats = static_cast<const float *>(child->geometry()->vertexData());
        for (int f = 0; f < 4 * 9; ++f)
            QVERIFY2(std::isfinite(floats[f]), qPrintable(QStringLiteral("bar %1, float %2").arg(i).arg(f)));
        const BarChartMaterial *material = child->barMaterial();
        // A width of 0 makes the smaller side 0, so the aspect and radius divisions need a guard
        // to stay finite.
        QVERIFY(std::isfinite(material->aspect.x()) && std::isfinite(material->aspect.y()));
        QVERIFY(std::isfinite(material->radius));
        // A bar that cannot be placed gets an empty quad, not one that covers other pixels.
        if (!std::isfinite(bars.at(i).x) || !(bars.at(i).width > 0.0f) || !std::isfinite(bars.at(i).width))
            QCOMPARE(child->rect().width(), 0.0);
    }
}

// Runs the tests under a QCoreApplication without a GUI, which is enough because the nodes are
// built and read without rendering.
QTEST_GUILESS_MAIN(tst_BarChartNode)
#include "tst_barchartnode.moc"
