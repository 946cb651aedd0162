#include "piechartmaterial_p.h"
#include "piechartnode_p.h"
#include "piechartshader_p.h"

#include <QtTest/QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

using namespace Plotvane;

// The pie ring node and its material as plain objects, without a window: the quad, the
// values in shader units, the segments built from the sections, and what gets marked dirty.
class tst_PieChartNode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test function, and for data-driven ones before each row.
    void init();

    void construction();
    void material();
    void rectAndDiameters_data();
    void rectAndDiameters();
    void emptyRectIsGuarded_data();
    void emptyRectIsGuarded();
    void segments_data();
    void segments();
    void incompleteInputLeavesTheMaterial();
    void largeRingsAreSpreadOverBlocks_data();
    void largeRingsAreSpreadOverBlocks();
    void colorsAreNotPremultiplied();
    void unchangedValuesMarkNothing();
    void badInputStaysFinite();
};

namespace {
constexpr double pi = std::numbers::pi;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// The pointers are compared and not followed, so entries of nodes already destroyed do no harm.
QList<std::pair<const QSGNode *, QSGNode::DirtyState>> &dirtyMarks()
{
    static QList<std::pair<const QSGNode *, QSGNode::DirtyState>> marks;
    return marks;
}

// Joins the bits of separate calls, so a setter that marks geometry and material one after the
// other reads the same as one that passes both at once. A node with no entry gives 0.
QSGNode::DirtyState marksOf(const QSGNode *node)
{
    QSGNode::DirtyState state;
    for (const auto &[marked, bits] : std::as_const(dirtyMarks())) {
        if (marked == node)
            state |= bits;
    }
    return state;
}

const RingVertex *verticesOf(const PieChartNode &node)
{
    return static_cast<const RingVertex *>(node.geometry()->vertexData());
}

// Corners of a textured rectangle: top left, bottom left, top right, bottom right, that the
// shader does not move, as two triangles.
void verifyQuad(const PieChartNode &node, const QRectF &rect)
{
    QCOMPARE(node.geometry()->vertexCount(), 4);
    const RingVertex *v = verticesOf(node);
    const QList<QPointF> corners = {rect.topLeft(), rect.bottomLeft(), rect.topRight(), rect.bottomRight()};
    const QList<QPointF> uvs = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(QPointF(v[i].x, v[i].y), corners.at(i));
        QCOMPARE(QPointF(v[i].tx, v[i].ty), uvs.at(i));
        QCOMPARE(QPointF(v[i].pushX, v[i].pushY), QPointF());
        QCOMPARE(QPointF(v[i].sideX, v[i].sideY), QPointF());
    }
    QCOMPARE(node.geometry()->indexCount(), 6);
}

// A ring's band: every vertex starts at the rect's centre (the shader pushes it out from there),
// with the texture coordinate of the centre.
void verifyBand(const PieChartNode &node, const QRectF &rect)
{
    const QSGGeometry *geometry = node.geometry();
    QVERIFY(geometry->vertexCount() > 4);
    QCOMPARE(geometry->indexCount() % 3, 0);
    const RingVertex *v = verticesOf(node);
    for (int i = 0; i < geometry->vertexCount(); ++i) {
        QCOMPARE(QPointF(v[i].x, v[i].y), rect.center());
        QCOMPARE(QPointF(v[i].tx, v[i].ty), QPointF(0.5, 0.5));
    }
    const quint16 *indices = geometry->indexDataAsUShort();
    for (int i = 0; i < geometry->indexCount(); ++i)
        QVERIFY(indices[i] < geometry->vertexCount());
}

// Hues step by 0.1 and repeat after ten, so index 99 has hue 0.9 just like index 9. The colours
// are opaque, and a count of 0 gives an empty list.
QList<QColor> colorsFor(qsizetype count)
{
    QList<QColor> colors;
    for (qsizetype i = 0; i < count; ++i)
        colors.append(QColor::fromHsvF(float(i % 10) / 10.0f, 1.0f, 1.0f));
    return colors;
}

bool isFinite(const QVector2D &v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y());
}
}

// The scene graph reports dirty state only to a window's renderer. This test provides its own
// QSGNode::markDirty, which the dynamic linker prefers to Qt's, to record what the node marks.
void QSGNode::markDirty(DirtyState bits)
{
    // Nothing is passed on to parent nodes as Qt's version would do; the call is only recorded.
    dirtyMarks().append({this, bits});
}

void tst_PieChartNode::init()
{
    dirtyMarks().clear();
}

void tst_PieChartNode::construction()
{
    const QRectF rect(10, 20, 200, 100);
    const PieChartNode node(rect);
    const QSGGeometry *geometry = node.geometry();
    QVERIFY(geometry);
    QCOMPARE(geometry->vertexCount(), 4);
    QCOMPARE(geometry->indexCount(), 6);
    QCOMPARE(geometry->indexType(), int(QSGGeometry::UnsignedShortType));
    QCOMPARE(geometry->sizeOfVertex(), int(sizeof(RingVertex)));
    QCOMPARE(geometry->attributeCount(), 4);
    QCOMPARE(geometry->drawingMode(), QSGGeometry::DrawTriangles);
    verifyQuad(node, rect);
    // Placed from the start, the ring's shape is known without another setRect().
    QCOMPARE(node.pieMaterial()->aspect, QVector2D(2, 1));

    QVERIFY(node.material());
    QCOMPARE(node.material(), node.pieMaterial());
    QVERIFY(node.flags().testFlag(QSGNode::OwnsGeometry));
    QVERIFY(node.flags().testFlag(QSGNode::OwnsMaterial));

    const PieChartNode unplaced;
    verifyQuad(unplaced, QRectF());
}

void tst_PieChartNode::material()
{
    const PieChartMaterial material;
    QVERIFY(material.flags().testFlag(QSGMaterial::Blending));
    QCOMPARE(material.aspect, QVector2D(0, 0));
    QCOMPARE(material.innerRadius, 0.0f);
    QCOMPARE(material.outerRadius, 0.0f);
    QVERIFY(!material.backgroundColor.isValid());
    QVERIFY(!material.smoothEnds);
    QCOMPARE(material.fromAngle, 0.0f);
    // The default sweep is a full turn in radians, whereas the node's angle setters take degrees.
    QCOMPARE(material.toAngle, float(2 * pi));
    QVERIFY(material.segments.isEmpty());
    QVERIFY(material.colors.isEmpty());

    // One type for the class; only the same material compares equal.
    const PieChartMaterial other;
    // The renderer uses the type to find the shader and compare() to see whether two nodes can
    // share material state. A non-zero result for another instance, even with equal values, keeps
    // the rings apart.
    QCOMPARE(material.type(), other.type());
    QCOMPARE(material.compare(&material), 0);
    QVERIFY(material.compare(&other) != 0);

    // createShader() hands over ownership, so the pointer goes straight into a unique_ptr.
    const std::unique_ptr<QSGMaterialShader> shader(material.createShader(QSGRendererInterface::RenderMode2D));
    QVERIFY(dynamic_cast<PieChartShader *>(shader.get()));
}

void tst_PieChartNode::rectAndDiameters_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("inner");
    QTest::addColumn<double>("outer");
    QTest::addColumn<QVector2D>("aspect");
    QTest::addColumn<float>("innerRadius");
    QTest::addColumn<float>("outerRadius");

    // Sides and diameters are divided by the shorter side: 200 / 100 = 2 and 80 / 100 = 0.8.
    QTest::newRow("200 x 100") << QRectF(0, 0, 200, 100) << 80.0 << 100.0 << QVector2D(2, 1) << 0.8f << 1.0f;
    // Here the width is the shorter side, giving 400 / 100 = 4, and the position has no influence.
    QTest::newRow("100 x 400, moved") << QRectF(50, 50, 100, 400) << 0.0 << 100.0 << QVector2D(1, 4) << 0.0f
                                      << 1.0f;
    QTest::newRow("square") << QRectF(0, 0, 300, 300) << 150.0 << 240.0 << QVector2D(1, 1) << 0.5f << 0.8f;
}

void tst_PieChartNode::rectAndDiameters()
{
    QFETCH(QRectF, rect);
    QFETCH(double, inner);
    QFETCH(double, outer);
    QFETCH(QVector2D, aspect);
    QFETCH(float, innerRadius);
    QFETCH(float, outerRadius);

    // Either order: the radii follow the rect as well as the diameters.
    for (const bool rectFirst : {true, false}) {
        dirtyMarks().clear();
        PieChartNode node;
        if (rectFirst)
            node.setRect(rect);
        node.setInnerRadius(inner);
        node.setOuterRadius(outer);
        if (!rectFirst)
            node.setRect(rect);

        const PieChartMaterial *material = node.pieMaterial();
        QCOMPARE(material->aspect, aspect);
        QCOMPARE(material->innerRadius, innerRadius);
        QCOMPARE(material->outerRadius, outerRadius);
        verifyBand(node, rect);
        QVERIFY(marksOf(&node).testFlag(QSGNode::DirtyGeometry));
        QVERIFY(marksOf(&node).testFlag(QSGNode::DirtyMaterial));
    }
}

void tst_PieChartNode::emptyRectIsGuarded_data()
{
    QTest::addColumn<QRectF>("rect");

    QTest::newRow("zero width") << QRectF(0, 0, 0, 100);
    QTest::newRow("zero height") << QRectF(0, 0, 100, 0);
    QTest::newRow("zero size") << QRectF(5, 5, 0, 0);
    // A negative side is treated like a zero one, not by its absolute value.
    QTest::newRow("negative width") << QRectF(0, 0, -50, 100);
}

void tst_PieChartNode::emptyRectIsGuarded()
{
    QFETCH(QRectF, rect);

    // This rect gives radii of 0.8 and 1, so the zeros below come from the empty rect and not from
    // the defaults.
    PieChartNode node(QRectF(0, 0, 100, 100));
    node.setInnerRadius(80);
    node.setOuterRadius(100);
    node.setRect(rect);

    // Nothing is divided by a zero side: the ring has no size and covers no pixels.
    const PieChartMaterial *material = node.pieMaterial();
    QCOMPARE(material->aspect, QVector2D(0, 0));
    QCOMPARE(material->innerRadius, 0.0f);
    QCOMPARE(material->outerRadius, 0.0f);
    // The new diameter is kept, though the radius stays 0 while there is no side to divide by.
    node.setOuterRadius(120);
    QCOMPARE(material->outerRadius, 0.0f);

    // Placed again, the diameters it kept apply.
    node.setRect(QRectF(0, 0, 200, 200));
    // 80 / 200 = 0.4 and, with the diameter set while the rect was empty, 120 / 200 = 0.6.
    QCOMPARE(material->innerRadius, 0.4f);
    QCOMPARE(material->outerRadius, 0.6f);
}

void tst_PieChartNode::segments_data()
{
    QTest::addColumn<QList<double>>("sections");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QList<QVector2D>>("expected"); // in radians

    // Sections are fractions of the sweep laid end to end: 0.25 of 360 degrees ends at pi / 2, and
    // the next section starts there.
    QTest::newRow("quarter, half, quarter")
        << QList<double>{0.25, 0.5, 0.25} << 0.0 << 360.0
        << QList<QVector2D>{{0.0f, float(pi / 2)}, {float(pi / 2), float(3 * pi / 2)}, {float(3 * pi / 2), float(2 * pi)}};
    QTest::newRow("upper half") << QList<double>{0.5, 0.5} << -90.0 << 90.0
                                << QList<QVector2D>{{float(-pi / 2), 0.0f}, {0.0f, float(pi / 2)}};
    QTest::newRow("whole sweep") << QList<double>{1.0} << 0.0 << 360.0 << QList<QVector2D>{{0.0f, float(2 * pi)}};
    // Half of the 90 degree sweep is 45, so the segment ends at 135 degrees, which is 3 * pi / 4.
    QTest::newRow("part of a partial sweep") << QList<double>{0.5} << 90.0 << 180.0
                                             << QList<QVector2D>{{float(pi / 2), float(3 * pi / 4)}};
    // With a negative sweep the segments run downwards, each ending below its start; the two ends
    // are not swapped.
    QTest::newRow("backwards sweep") << QList<double>{0.5, 0.5} << 360.0 << 0.0
                                     << QList<QVector2D>{{float(2 * pi), float(pi)}, {float(pi), 0.0f}};
    // A single zero section is a ring with nothing on it; a zero among others stays.
    QTest::newRow("single zero") << QList<double>{0.0} << 0.0 << 360.0 << QList<QVector2D>{};
    QTest::newRow("zero among others") << QList<double>{0.0, 0.5} << 0.0 << 360.0
                                       << QList<QVector2D>{{0.0f, 0.0f}, {0.0f, float(pi)}};
}

void tst_PieChartNode::segments()
{
    QFETCH(QList<double>, sections);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QList<QVector2D>, expected);

    PieChartNode node(QRectF(0, 0, 100, 100));
    // The chart's order: sections, then colours, then the angles.
    node.setSections(sections);
    node.setColors(colorsFor(sections.size()));
    // Sections and colours are complete by now, so the angle setters have to rebuild the segments
    // for the new sweep.
    node.setFromAngle(from);
    node.setToAngle(to);

    const PieChartMaterial *material = node.pieMaterial();
    QCOMPARE(material->fromAngle, float(from * pi / 180));
    QCOMPARE(material->toAngle, float(to * pi / 180));
    QCOMPARE(material->segments.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QVector2D segment = material->segments.at(i);
        // The tolerance is absolute because a relative one is of no use for angles expected at 0,
        // such as -90 + 0.5 * 180.
        QVERIFY2(qAbs(segment.x() - expected.at(i).x()) < 1e-6 && qAbs(segment.y() - expected.at(i).y()) < 1e-6,
                 qPrintable(QStringLiteral("segment %1: %2 .. %3").arg(i).arg(segment.x()).arg(segment.y())));
        // Each segment starts exactly where the one before ended.
        if (i > 0)
            QCOMPARE(segment.x(), material->segments.at(i - 1).y());
    }
    // Every colour is uploaded, also for a ring without segments.
    QCOMPARE(material->colors.size(), sections.size());
}

// Sections and colours come through separate setters, so differing counts mean an update that is
// only half done. The material is rewritten once both lists have the same length.
void tst_PieChartNode::incompleteInputLeavesTheMaterial()
{
    PieChartNode node(QRectF(0, 0, 100, 100));
    node.setSections({0.5, 0.5});
    QVERIFY(node.pieMaterial()->segments.isEmpty()); // no colours yet
    node.setColors(colorsFor(2));
    // Copies, because the material's own lists are replaced further down.
    const QList<QVector2D> segments = node.pieMaterial()->segments;
    const QList<QVector4D> colors = node.pieMaterial()->colors;
    QCOMPARE(segments.size(), 2);

    // A new ring arrives in two steps; between them the old one stays.
    node.setSections({0.2, 0.3, 0.5});
    QCOMPARE(node.pieMaterial()->segments, segments);
    QCOMPARE(node.pieMaterial()->colors, colors);
    node.setColors(colorsFor(3));
    QCOMPARE(node.pieMaterial()->segments.size(), 3);

    // No sections at all leaves the last complete ring.
    const QList<QVector2D> three = node.pieMaterial()->segments;
    // After the second call the counts agree at 0, yet the ring stays: an empty list is no new
    // ring.
    node.setSections({});
    node.setColors({});
    QCOMPARE(node.pieMaterial()->segments, three);
}

void tst_PieChartNode::largeRingsAreSpreadOverBlocks_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("150 sections") << 150 << 0.0 << 360.0;
    QTest::newRow("10,000 sections") << 10000 << 0.0 << 360.0;
    QTest::newRow("500 sections over half a turn") << 500 << -90.0 << 90.0;
    QTest::newRow("300 sections backwards") << 300 << 360.0 << 0.0;
    QTest::newRow("400 sections over two turns") << 400 << 0.0 << 720.0;
}

// Every segment reaches a block of at most the uniform block's size, each block holds every
// segment that overlaps its part of the turn, and the parts cover the turn once.
void tst_PieChartNode::largeRingsAreSpreadOverBlocks()
{
    QFETCH(int, count);
    QFETCH(double, from);
    QFETCH(double, to);
    PieChartNode node(QRectF(0, 0, 200, 200));
    node.setInnerRadius(120);
    node.setOuterRadius(200);
    node.setFromAngle(from);
    node.setToAngle(to);
    node.setSections(QList<double>(count, 1.0 / count));
    node.setColors(colorsFor(count));

    const QList<PieChartMaterial *> blocks = node.blockMaterials();
    QCOMPARE(blocks.first(), node.pieMaterial());
    QCOMPARE(blocks.size() - 1, node.childCount());
    QVERIFY(blocks.size() > 1);
    // The segments as the whole ring has them, one after the other from the start angle.
    const double start = from * pi / 180.0;
    const double step = (to - from) * pi / 180.0 / count;
    QSet<int> drawn;
    for (qsizetype k = 0; k < blocks.size(); ++k) {
        const PieChartMaterial *block = blocks.at(k);
        QVERIFY(block->segments.size() <= PieChartMaterial::MaximumSegments);
        QCOMPARE(block->colors.size(), block->segments.size());
        QCOMPARE(block->ownOrigin, float(start));
        if (k == 0)
            QVERIFY(block->ownFrom < 0.0f);
        else
            QCOMPARE(block->ownFrom, blocks.at(k - 1)->ownTo);
        if (k == blocks.size() - 1)
            QVERIFY(block->ownTo > float(2 * pi));
        QVERIFY(block->ownFrom < block->ownTo);
        // Shared by every block of the ring.
        QCOMPARE(block->innerRadius, blocks.first()->innerRadius);
        QCOMPARE(block->toAngle, blocks.first()->toAngle);

        QSet<int> held;
        for (const QVector2D &segment : block->segments) {
            const double first = std::min(segment.x(), segment.y());
            held.insert(int(std::lround((first - start) / step)) - (step < 0 ? 1 : 0));
        }
        drawn.unite(held);
        // The segments whose start falls into the block's part, every turn of the sweep.
        for (int i = 0; i < count; ++i) {
            double offset = std::min(start + i * step, start + (i + 1) * step) - start;
            offset -= 2 * pi * std::floor(offset / (2 * pi));
            const double middle = offset + std::abs(step) / 2;
            if (middle > block->ownFrom + 1e-4 && middle < block->ownTo - 1e-4)
                QVERIFY2(held.contains(i), qPrintable(QStringLiteral("segment %1 missing in block %2").arg(i).arg(k)));
        }
    }
    QCOMPARE(drawn.size(), count);
}

void tst_PieChartNode::colorsAreNotPremultiplied()
{
    PieChartNode node(QRectF(0, 0, 100, 100));
    // Alpha 64 is about 0.25, so a premultiplied colour would show as a red of 0.25 in place of 1
    // and a green of 0.13 in place of 0.5.
    const QColor translucent(255, 128, 0, 64);
    node.setSections({1.0});
    node.setColors({translucent});
    node.setBackgroundColor(QColor(0, 0, 255, 128));

    const PieChartMaterial *material = node.pieMaterial();
    QCOMPARE(material->colors.size(), 1);
    QCOMPARE(material->colors.first(),
             QVector4D(1.0f, translucent.greenF(), 0.0f, translucent.alphaF()));
    QCOMPARE(material->backgroundColor, QColor(0, 0, 255, 128));
}

void tst_PieChartNode::unchangedValuesMarkNothing()
{
    PieChartNode node(QRectF(0, 0, 200, 100));
    node.setInnerRadius(80);
    node.setOuterRadius(100);
    node.setSections({0.5, 0.5});
    node.setColors(colorsFor(2));
    node.setBackgroundColor(QColor(160, 160, 164));
    node.setFromAngle(-90);
    node.setToAngle(90);
    node.setSmoothEnds(true);
    const QList<QVector2D> segments = node.pieMaterial()->segments;
    // The setup above leaves marks of its own, which must not count for the calls below.
    dirtyMarks().clear();

    // Equal values, some within the fuzzy tolerance of the setters.
    node.setRect(QRectF(0, 0, 200, 100 * (1 + 1e-14)));
    node.setInnerRadius(80 * (1 + 1e-14));
    node.setOuterRadius(100);
    // Qt::gray is 160, 160, 164, the colour set above, so this assigns an equal value by another
    // route.
    node.setBackgroundColor(QColor(Qt::gray));
    node.setFromAngle(-90 * (1 + 1e-14));
    node.setToAngle(90);
    node.setSmoothEnds(true);
    QCOMPARE(int(marksOf(&node)), 0);
    QCOMPARE(node.pieMaterial()->segments, segments);

    // Any real change marks the material, and only a new rect the geometry.
    node.setToAngle(180);
    // Compared as a whole and not with testFlag(), so an extra geometry mark would fail here.
    QCOMPARE(marksOf(&node), QSGNode::DirtyMaterial);
    QVERIFY(qAbs(node.pieMaterial()->segments.last().y() - pi) < 1e-6);
    dirtyMarks().clear();
    node.setSmoothEnds(false);
    QCOMPARE(marksOf(&node), QSGNode::DirtyMaterial);
    QVERIFY(!node.pieMaterial()->smoothEnds);
    dirtyMarks().clear();
    node.setBackgroundColor(Qt::black);
    QCOMPARE(marksOf(&node), QSGNode::DirtyMaterial);
    QCOMPARE(node.pieMaterial()->backgroundColor, QColor(Qt::black));
    dirtyMarks().clear();
    node.setRect(QRectF(0, 0, 100, 100));
    // The aspect goes from (2, 1) to (1, 1), which is why a new rect marks the material as well.
    QCOMPARE(marksOf(&node), QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
}

void tst_PieChartNode::badInputStaysFinite()
{
    PieChartNode node(QRectF(0, 0, 100, 100));
    node.setInnerRadius(50);
    node.setOuterRadius(100);
    // In a running sum one NaN, or Inf followed by -Inf, would turn the later angles into NaN too,
    // hence the valid section at the end.
    node.setSections({0.25, NaN, Inf, -Inf, 0.25});
    node.setColors(colorsFor(5));
    node.setFromAngle(NaN);
    node.setToAngle(Inf);

    const PieChartMaterial *material = node.pieMaterial();
    QVERIFY(std::isfinite(material->fromAngle));
    QVERIFY(std::isfinite(material->toAngle));
    QCOMPARE(material->segments.size(), 5);
    for (const QVector2D &segment : material->segments)
        QVERIFY2(isFinite(segment), qPrintable(QStringLiteral("%1 .. %2").arg(segment.x()).arg(segment.y())));

    // Finite angles again: the non-finite sections still count as nothing.
    node.setFromAngle(0);
    node.setToAngle(360);
    QCOMPARE(material->segments.size(), 5);
    // Only the two sections of 0.25 add up: 0.5 of 360 degrees is pi.
    QVERIFY(qAbs(material->segments.at(4).y() - pi) < 1e-6);
    // The three sections between them have no length but keep their places, so segments and
    // colours still match by index.
    for (int i = 1; i < 4; ++i)
        QCOMPARE(material->segments.at(i).x(), material->segments.at(i).y());

    // Diameters and rects that are no finite numbers reach the radii and aspect as 0.
    node.setInnerRadius(NaN);
    node.setOuterRadius(Inf);
    QCOMPARE(material->innerRadius, 0.0f);
    QCOMPARE(material->outerRadius, 0.0f);
    // 1e300 is finite as a double but far beyond the largest float, about 3.4e38, so it has to be
    // caught as well.
    node.setOuterRadius(1e300);
    QCOMPARE(material->outerRadius, 0.0f);
    node.setOuterRadius(100);
    QCOMPARE(material->outerRadius, 1.0f);
    node.setRect(QRectF(0, 0, Inf, 100));
    QVERIFY(isFinite(material->aspect));
    // The finite height is the shorter side here, so it still gives 1, and the radius stays at 100
    // / 100.
    QCOMPARE(material->aspect.y(), 1.0f);
    QCOMPARE(material->outerRadius, 1.0f);
    // Both sides are finite, but their quotient of 1e600 is too large even for a double. Only
    // finite results are asked for; the values are left open.
    node.setRect(QRectF(0, 0, 1e300, 1e-300));
    QVERIFY(isFinite(material->aspect));
    QVERIFY(std::isfinite(material->innerRadius) && std::isfinite(material->outerRadius));
}

QTEST_MAIN(tst_PieChartNode)
#include "tst_piechartnode.moc"
