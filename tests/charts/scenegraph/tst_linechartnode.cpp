#include "denselinenode_p.h"
#include "linechartmaterial_p.h"
#include "linechartnode_p.h"
#include "linesegmentnode_p.h"

#include "dirtymarks.h"

#include <QtTest/QtTest>

#include <cmath>

using namespace Plotvane;

// Cutting a line into segments and building each segment's outline, without a window.
class tst_LineChartNode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void denseColumns_data();
    void denseColumns();
    void segments_data();
    void segments();
    void neighboursAcrossSegments();
    void emptyListKeepsSegments();
    void fewerPointsRemoveSegmentsFromTheEnd();
    void outlineInChartWidths();
    void quadCoversOnlyDrawnRows_data();
    void quadCoversOnlyDrawnRows();
    void rangeChangeMovesTheQuad_data();
    void rangeChangeMovesTheQuad();
    void lineWidthInChartWidths_data();
    void lineWidthInChartWidths();
    void devicePixelRatioAloneKeepsSmoothing();
    void segmentWithoutPointsCoversNothing();
    void nonFiniteValuesStayOutOfVertices();
    void materialsWithEqualValuesCompareEqual();
    void rewritesOnlyWhatChanged_data();
    void rewritesOnlyWhatChanged();
};

namespace {
QList<QVector2D> line(int count, double width = 400.0)
{
    QList<QVector2D> points;
    for (int i = 0; i < count; ++i)
        points.append(QVector2D(float(i * width / std::max(count - 1, 1)), float((i % 4) * 0.25)));
    return points;
}

QList<LineSegmentNode *> segmentsOf(const LineChartNode &node)
{
    QList<LineSegmentNode *> segments;
    for (QSGNode *child = node.firstChild(); child; child = child->nextSibling())
        segments.append(static_cast<LineSegmentNode *>(child));
    return segments;
}

const LineSegmentNode::Vertex *verticesOf(const LineSegmentNode *segment)
{
    return static_cast<const LineSegmentNode::Vertex *>(segment->geometry()->vertexData());
}

void build(LineChartNode &node, const QList<QVector2D> &values, QRectF rect = QRectF(0, 0, 400, 100))
{
    node.setRect(rect, 1.0);
    node.setLineColor(Qt::red);
    node.setFillColor(Qt::blue);
    node.setLineWidth(2.0f);
    node.setPoints(values);
    node.rebuild();
}
}

void tst_LineChartNode::segments_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QList<int>>("sizes");

    QTest::newRow("13") << 13 << QList<int> {6, 6, 1};
    QTest::newRow("12") << 12 << QList<int> {6, 6};
    QTest::newRow("7") << 7 << QList<int> {6, 1};
    QTest::newRow("2") << 2 << QList<int> {2};
}

void tst_LineChartNode::segments()
{
    QFETCH(int, points);
    QFETCH(QList<int>, sizes);

    const QList<QVector2D> values = line(points);
    LineChartNode node;
    build(node, values, QRectF(0, 10, 400, 100));

    const QList<LineSegmentNode *> segments = segmentsOf(node);
    QCOMPARE(segments.size(), sizes.size());
    // The quads tile the line: each starts where the previous one ended, at its last point.
    double start = 0.0;
    int offset = 0;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const LineSegmentNode *segment = segments[i];
        QCOMPARE(int(segment->points().size()), sizes[i]);
        QCOMPARE(segment->points().front(), values[offset]);
        const float end = values[offset + sizes[i] - 1].x();
        QCOMPARE(segment->rect(), QRectF(start, 10, end - start, 100));
        QCOMPARE(segment->xAspect(), float((end - start) / 400.0));
        QCOMPARE(segment->yAspect(), 0.25f);
        start = end;
        offset += sizes[i];
    }
}

void tst_LineChartNode::neighboursAcrossSegments()
{
    // Each segment sees the point before it and the one after it, so its outline continues
    // the line beyond both quad edges; the ends of the line have themselves.
    const QList<QVector2D> values = line(13);
    LineChartNode node;
    build(node, values);

    const QList<LineSegmentNode *> segments = segmentsOf(node);
    QCOMPARE(segments.size(), 3);
    QCOMPARE(segments[0]->farLeft(), values[0]);
    QCOMPARE(segments[0]->farRight(), values[6]);
    QCOMPARE(segments[1]->farLeft(), values[5]);
    QCOMPARE(segments[1]->farRight(), values[12]);
    QCOMPARE(segments[2]->farLeft(), values[11]);
    QCOMPARE(segments[2]->farRight(), values[12]);
    // The span that leads to the far left point enters the outline too.
    QCOMPARE(segments[0]->beforeFarLeft(), std::nullopt);
    QCOMPARE(segments[1]->beforeFarLeft(), std::optional(values[4]));
    QCOMPARE(segments[2]->beforeFarLeft(), std::optional(values[10]));

    // In the outline of the middle segment, right after its left bottom corner, in chart widths
    // from the segment's start.
    const auto *vertex = verticesOf(segments[1]);
    const float start = values[5].x();
    const auto outlinePoint = [&](int i) { return QVector2D(vertex->outline[2 * i], vertex->outline[2 * i + 1]); };
    QCOMPARE(int(vertex->count), 13);
    QCOMPARE(outlinePoint(1), QVector2D(-0.5f, values[4].y() * 0.25f));
    QCOMPARE(outlinePoint(2), QVector2D((values[4].x() - start) / 400.0f, values[4].y() * 0.25f));
    QCOMPARE(outlinePoint(3), QVector2D(0.0f, values[5].y() * 0.25f));
    QCOMPARE(outlinePoint(4), QVector2D((values[6].x() - start) / 400.0f, values[6].y() * 0.25f));
    // The bounds take in all three.
    QCOMPARE(vertex->bounds[0], 0.0f);
    QCOMPARE(vertex->bounds[1], 0.75f * 0.25f);
}

void tst_LineChartNode::emptyListKeepsSegments()
{
    LineChartNode node;
    build(node, line(12));
    const QList<LineSegmentNode *> before = segmentsOf(node);

    node.setPoints({});
    node.rebuild();
    QCOMPARE(segmentsOf(node), before);
    QCOMPARE(int(before[1]->points().size()), 6);

    node.removeSegments();
    QCOMPARE(node.childCount(), 0);
}

void tst_LineChartNode::fewerPointsRemoveSegmentsFromTheEnd()
{
    LineChartNode node;
    build(node, line(13));
    const QList<LineSegmentNode *> before = segmentsOf(node);

    build(node, line(7));
    const QList<LineSegmentNode *> after = segmentsOf(node);
    QCOMPARE(after.size(), 2);
    QCOMPARE(after[0], before[0]);
    QCOMPARE(after[1], before[1]);
    QCOMPARE(int(after[1]->points().size()), 1);
}

void tst_LineChartNode::outlineInChartWidths()
{
    // (0, 0.2), (40, 0.4), ... in a chart of 400 x 100: both axes in units of 400 px.
    QList<QVector2D> values;
    for (int i = 0; i < 8; ++i)
        values.append(QVector2D(40.0f * i, 0.2f + 0.2f * (i % 2)));
    LineChartNode node;
    build(node, values);
    const LineSegmentNode *segment = segmentsOf(node).first();
    QCOMPARE(segment->rect(), QRectF(0, 0, 200, 100));

    const float yAspect = 0.25f;
    const float xAspect = 0.5f;
    const LineSegmentNode::Vertex *vertices = verticesOf(segment);
    // Strip order: top left, bottom left, top right, bottom right. The visible fill takes the
    // quad to the bottom; above, it ends a pixel over the band of the points: highest y 0.4,
    // and half the line width 1 px plus twice the smoothing 1 / 412 px, in units of 400 px.
    const float range = 1.0f / 400.0f + 2.0f / std::hypot(400.0f, 100.0f);
    const float top = 100.0f - (0.4f * yAspect + range) / yAspect * 100.0f - 1.0f;
    const float corners[4][4] = {{0, top, 0, top / 100.0f}, {0, 100, 0, 1},
                                 {200, top, xAspect, top / 100.0f}, {200, 100, xAspect, 1}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(vertices[i].x, corners[i][0]);
        QVERIFY2(std::abs(vertices[i].y - corners[i][1]) < 1e-3f, qPrintable(QString::number(vertices[i].y)));
        QCOMPARE(vertices[i].u, corners[i][2]);
        QVERIFY2(std::abs(vertices[i].v - corners[i][3]) < 1e-5f, qPrintable(QString::number(vertices[i].v)));
        QCOMPARE(vertices[i].lineColor[0], 1.0f);
        QCOMPARE(vertices[i].fillColor[2], 1.0f);
    }

    // The bottom left corner, the far left (here the first point itself) and its level
    // continued to the left, six points, the far right and its level continued to the
    // right, the bottom right corner.
    const QList<QVector2D> expected = {
        {-0.5f, -0.5f},
        {-0.5f, 0.2f * yAspect}, {0, 0.2f * yAspect},
        {0, 0.2f * yAspect}, {0.1f, 0.4f * yAspect}, {0.2f, 0.2f * yAspect},
        {0.3f, 0.4f * yAspect}, {0.4f, 0.2f * yAspect}, {0.5f, 0.4f * yAspect},
        {0.6f, 0.2f * yAspect}, {1.5f, 0.2f * yAspect},
        {1.5f, -0.5f},
    };
    const LineSegmentNode::Vertex &vertex = vertices[0];
    QCOMPARE(int(vertex.count), int(expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QVector2D actual(vertex.outline[2 * i], vertex.outline[2 * i + 1]);
        QVERIFY2(qFuzzyCompare(actual, expected[i]),
                 qPrintable(QStringLiteral("outline point %1: (%2, %3)").arg(i).arg(actual.x()).arg(actual.y())));
    }
    QCOMPARE(vertex.outline[2 * 4 + 1], 0.1f); // y 0.4 of a chart a quarter as high as wide
    QCOMPARE(vertex.bounds[0], 0.2f * yAspect);
    QCOMPARE(vertex.bounds[1], 0.4f * yAspect);
    for (int i = 1; i < 4; ++i)
        QVERIFY(std::equal(vertex.outline, vertex.outline + 28, vertices[i].outline));
}

void tst_LineChartNode::quadCoversOnlyDrawnRows_data()
{
    QTest::addColumn<QList<float>>("ys");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<float>("lineWidth");
    // Whether the quad stops short of the rect's top and bottom edge.
    QTest::addColumn<bool>("cropTop");
    QTest::addColumn<bool>("cropBottom");

    const QList<float> middle = {0.4f, 0.6f, 0.5f, 0.45f};
    QTest::newRow("transparent fill") << middle << QColor(Qt::transparent) << 2.0f << true << true;
    QTest::newRow("transparent fill, wide line") << middle << QColor(Qt::transparent) << 12.0f << true << true;
    QTest::newRow("transparent fill of a colour") << middle << QColor(0, 0, 255, 0) << 2.0f << true << true;
    QTest::newRow("opaque fill") << middle << QColor(Qt::blue) << 2.0f << true << false;
    QTest::newRow("translucent fill") << middle << QColor(0, 0, 255, 1) << 2.0f << true << false;
    // The band reaches past the rect's edges: the quad stops at them.
    QTest::newRow("at the top") << QList<float> {1.0f, 0.9f} << QColor(Qt::transparent) << 2.0f << false << true;
    QTest::newRow("at the bottom") << QList<float> {0.0f, 0.1f} << QColor(Qt::transparent) << 2.0f << true << false;
}

void tst_LineChartNode::quadCoversOnlyDrawnRows()
{
    QFETCH(QList<float>, ys);
    QFETCH(QColor, fill);
    QFETCH(float, lineWidth);
    QFETCH(bool, cropTop);
    QFETCH(bool, cropBottom);

    // A chart of 400 x 100 at y 10, so that the rect's own top counts.
    const QRectF chart(0, 10, 400, 100);
    QList<QVector2D> values;
    for (qsizetype i = 0; i < ys.size(); ++i)
        values.append(QVector2D(40.0f * float(i), ys[i]));
    LineChartNode node;
    node.setRect(chart, 1.0);
    node.setLineColor(Qt::red);
    node.setFillColor(fill);
    node.setLineWidth(lineWidth);
    node.setPoints(values);
    node.rebuild();
    const LineSegmentNode *segment = segmentsOf(node).first();
    const QRectF rect = segment->rect();
    const LineSegmentNode::Vertex *vertices = verticesOf(segment);

    // The rows in which the shader can draw anything: within half the line width and the
    // twice the smoothing of the points, plus one pixel; below them only when the fill shows.
    const float aspect = 0.25f;
    const float range = lineWidth / 2.0f / 400.0f + 2.0f / std::hypot(400.0f, 100.0f);
    const float pixel = aspect / 100.0f;
    const float highest = *std::max_element(ys.begin(), ys.end()) * aspect;
    const float lowest = *std::min_element(ys.begin(), ys.end()) * aspect;
    const float uvTop = cropTop ? highest + range + pixel : aspect;
    const float uvBottom = cropBottom ? lowest - range - pixel : 0.0f;
    QVERIFY(uvTop <= aspect && uvBottom >= 0.0f);

    for (int i = 0; i < 4; ++i) {
        const LineSegmentNode::Vertex &vertex = vertices[i];
        const bool isTop = i % 2 == 0;
        // uv.y as the vertex shader makes it: the same place in the band whatever the crop.
        const float uv = (1.0f - vertex.v) * aspect;
        QVERIFY2(std::abs(uv - (isTop ? uvTop : uvBottom)) < 1e-5f,
                 qPrintable(QStringLiteral("corner %1: uv.y %2").arg(i).arg(uv)));
        // v is the corner's fraction of the whole rect, so the interpolated uv at every pixel
        // is what the full quad gave.
        QVERIFY2(std::abs(float(rect.top() + vertex.v * rect.height()) - vertex.y) < 1e-3f,
                 qPrintable(QStringLiteral("corner %1: y %2, v %3").arg(i).arg(vertex.y).arg(vertex.v)));
        QCOMPARE(vertex.x, float(i < 2 ? rect.left() : rect.right()));
        if (!cropTop && isTop)
            QCOMPARE(vertex.v, 0.0f);
        if (!cropBottom && !isTop)
            QCOMPARE(vertex.v, 1.0f);
    }
}

void tst_LineChartNode::rangeChangeMovesTheQuad_data()
{
    QTest::addColumn<float>("lineWidth");
    QTest::addColumn<float>("smoothing");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<bool>("moved");

    QTest::newRow("nothing") << 0.02f << 0.001f << QColor(Qt::transparent) << false;
    QTest::newRow("wider line") << 0.04f << 0.001f << QColor(Qt::transparent) << true;
    QTest::newRow("more smoothing") << 0.02f << 0.005f << QColor(Qt::transparent) << true;
    QTest::newRow("visible fill") << 0.02f << 0.001f << QColor(Qt::blue) << true;
    // There is no least range: a thinner line crops its quad closer to the band.
    QTest::newRow("thinner line") << 0.0f << 0.001f << QColor(Qt::transparent) << true;
}

void tst_LineChartNode::rangeChangeMovesTheQuad()
{
    QFETCH(float, lineWidth);
    QFETCH(float, smoothing);
    QFETCH(QColor, fill);
    QFETCH(bool, moved);

    const auto start = [](LineSegmentNode &segment, float width) {
        const QList<QVector2D> values = {{0, 0.5f}, {50, 0.6f}};
        segment.setAspect(1.0f, 0.5f);
        segment.setSmoothing(0.001f);
        segment.setLineWidth(width);
        segment.setFillColor(Qt::transparent);
        segment.setPoints(values);
        segment.rebuild();
    };
    LineSegmentNode segment(QRectF(0, 0, 50, 100));
    start(segment, lineWidth == 0.0f ? 0.005f : 0.02f);
    const LineSegmentNode::Vertex before[2] = {verticesOf(&segment)[0], verticesOf(&segment)[1]};

    dirtyMarks().clear();
    segment.setSmoothing(smoothing);
    segment.setLineWidth(lineWidth);
    segment.setFillColor(fill);
    segment.rebuild();
    QCOMPARE(marksOf(&segment).testFlag(QSGNode::DirtyGeometry), moved);
    const LineSegmentNode::Vertex *after = verticesOf(&segment);
    QCOMPARE(after[0].y != before[0].y || after[1].y != before[1].y, moved);
    QCOMPARE(segment.lineMaterial()->lineWidth, lineWidth);
    QCOMPARE(segment.lineMaterial()->smoothing, smoothing);
}

void tst_LineChartNode::lineWidthInChartWidths_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("segmentWidth");

    QTest::newRow("2 px") << 2.0f << 0.0025f;
    QTest::newRow("none") << 0.0f << 0.0f;
    QTest::newRow("not a number") << float(qQNaN()) << 0.0f;
}

void tst_LineChartNode::lineWidthInChartWidths()
{
    QFETCH(float, width);
    QFETCH(float, segmentWidth);

    LineChartNode node;
    build(node, line(9));
    node.setLineWidth(width);
    node.rebuild();
    for (const LineSegmentNode *segment : segmentsOf(node)) {
        QCOMPARE(segment->lineWidth(), segmentWidth);
        QCOMPARE(segment->lineMaterial()->lineWidth, segmentWidth);
    }
}

void tst_LineChartNode::devicePixelRatioAloneKeepsSmoothing()
{
    LineChartNode node;
    node.setRect(QRectF(0, 0, 300, 400), 1.0);
    QCOMPARE(node.smoothing(), 1.0f / 500.0f);
    QCOMPARE(node.aspect(), 4.0f / 3.0f);

    node.setRect(QRectF(0, 0, 300, 400), 2.0);
    QCOMPARE(node.smoothing(), 1.0f / 500.0f);

    node.setRect(QRectF(0, 0, 600, 800), 2.0);
    QCOMPARE(node.smoothing(), 1.0f / 2000.0f);
}

void tst_LineChartNode::segmentWithoutPointsCoversNothing()
{
    LineSegmentNode segment(QRectF(0, 0, 100, 50));
    segment.setLineColor(Qt::green);
    segment.rebuild();
    const LineSegmentNode::Vertex *vertices = verticesOf(&segment);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(vertices[i].x, 0.0f);
        QCOMPARE(vertices[i].y, 0.0f);
        QCOMPARE(vertices[i].count, 0.0f);
        QCOMPARE(vertices[i].lineColor[1], 1.0f);
    }
}

void tst_LineChartNode::nonFiniteValuesStayOutOfVertices()
{
    LineChartNode node;
    build(node, {{0, 0.5f}, {50, float(qQNaN())}, {100, float(qInf())}, {150, 0.2f}});
    const LineSegmentNode *segment = segmentsOf(node).first();
    const auto *floats = reinterpret_cast<const float *>(verticesOf(segment));
    for (size_t i = 0; i < 4 * sizeof(LineSegmentNode::Vertex) / sizeof(float); ++i)
        QVERIFY2(std::isfinite(floats[i]), qPrintable(QString::number(i)));
}

void tst_LineChartNode::materialsWithEqualValuesCompareEqual()
{
    LineChartMaterial a;
    LineChartMaterial b;
    a.aspect = b.aspect = 0.5f;
    a.lineWidth = b.lineWidth = 0.0025f;
    a.smoothing = b.smoothing = 0.002f;
    QCOMPARE(a.compare(&b), 0);
    QCOMPARE(a.type(), b.type());

    b.lineWidth = 0.005f;
    QVERIFY(a.compare(&b) != 0);
    QCOMPARE(a.compare(&b), -b.compare(&a));
}

void tst_LineChartNode::rewritesOnlyWhatChanged_data()
{
    QTest::addColumn<int>("changed");
    QTest::addColumn<QList<int>>("rewritten");

    // 19 points: segments of points 0-5, 6-11, 12-17 and 18. Each also sees the two points
    // before it and the one after it.
    QTest::newRow("nothing") << -1 << QList<int> {};
    QTest::newRow("inside a segment") << 8 << QList<int> {1};
    QTest::newRow("right after a segment") << 6 << QList<int> {0, 1};
    QTest::newRow("last of a segment") << 11 << QList<int> {1, 2};
    QTest::newRow("two before a segment") << 10 << QList<int> {1, 2};
}

void tst_LineChartNode::rewritesOnlyWhatChanged()
{
    QFETCH(int, changed);
    QFETCH(QList<int>, rewritten);

    QList<QVector2D> values = line(19);
    LineChartNode node;
    build(node, values);
    const QList<LineSegmentNode *> before = segmentsOf(node);
    QCOMPARE(before.size(), 4);

    // A new list, as every polish pass makes, equal except for one value.
    values = line(19);
    if (changed >= 0)
        values[changed].setY(values[changed].y() + 0.1f);
    dirtyMarks().clear();
    build(node, values);

    QCOMPARE(segmentsOf(node), before);
    for (int i = 0; i < before.size(); ++i) {
        QCOMPARE(marksOf(before[i]).testFlag(QSGNode::DirtyGeometry), rewritten.contains(i));
        QVERIFY(!marksOf(before[i]).testFlag(QSGNode::DirtyMaterial));
    }
    QCOMPARE(marksOf(&node), QSGNode::DirtyState());
}

void tst_LineChartNode::denseColumns_data()
{
    QTest::addColumn<QList<QVector2D>>("points");
    // Per column of a chart 10 px wide and 100 high: the rows the line covers (top > bottom: none).
    QTest::addColumn<QList<QPointF>>("rows");
    QTest::addColumn<int>("quads");

    const QPointF none(1e9, -1e9);
    // From (0.5, 70) to (3.5, 10) in rows: 20 rows down per pixel, crossing the columns' edges.
    QTest::newRow("slope") << QList<QVector2D> {{0.5f, 0.3f}, {3.5f, 0.9f}}
                           << QList<QPointF> {{60, 70}, {40, 60}, {20, 40}, {10, 20}, none, none, none, none, none, none}
                           << 1;
    // A spike at one x among flat points: its column covers all the rows between.
    QTest::newRow("spike") << QList<QVector2D> {{4.5f, 0.1f}, {5.2f, 0.1f}, {5.2f, 0.9f}, {5.3f, 0.1f}, {9.5f, 0.1f}}
                           << QList<QPointF> {none, none, none, none, {90, 90}, {10, 90}, {90, 90}, {90, 90}, {90, 90}, {90, 90}}
                           << 2;
}

void tst_LineChartNode::denseColumns()
{
    QFETCH(QList<QVector2D>, points);
    QFETCH(QList<QPointF>, rows);
    QFETCH(int, quads);

    LineChartNode node;
    node.setRect(QRectF(0, 0, 10, 100), 1.0);
    node.setLineColor(Qt::red);
    node.setFillColor(Qt::transparent);
    node.setLineWidth(1.0f);
    node.setColumnWidth(1.0f);
    node.setPoints(points);
    node.rebuild();
    const DenseLineNode *dense = node.denseLine();
    QVERIFY(dense);
    QCOMPARE(node.childCount(), 1);
    QCOMPARE(dense->columnCount(), 10);
    for (int c = 0; c < 10; ++c) {
        const QPointF expected = rows.at(c);
        if (expected.x() > expected.y()) {
            QVERIFY2(dense->columnTop(c) > dense->columnBottom(c), qPrintable(QString::number(c)));
            continue;
        }
        QVERIFY2(std::abs(dense->columnTop(c) - expected.x()) < 1e-3 && std::abs(dense->columnBottom(c) - expected.y()) < 1e-3,
                 qPrintable(QStringLiteral("column %1: %2..%3").arg(c).arg(dense->columnTop(c)).arg(dense->columnBottom(c))));
    }
    // One quad per four columns that show the line.
    QCOMPARE(dense->geometry()->vertexCount(), 4 * quads);

    // Back to segments: the dense child goes.
    node.setColumnWidth(0.0f);
    node.rebuild();
    QVERIFY(!node.denseLine());
    QVERIFY(node.childCount() > 0);
    QVERIFY(dynamic_cast<LineSegmentNode *>(node.firstChild()));
}

QTEST_MAIN(tst_LineChartNode)
#include "tst_linechartnode.moc"
