#include "linesegmentnode_p.h"

#include "linechartmaterial_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotvane {

namespace {
// Shader input locations of the outline; 6 and 7 stay free (7 is the batchable variant's _qt_order).
constexpr int FirstOutlineLocation = 8;
constexpr int OutlineAttributes = LineSegmentNode::MaximumOutlinePoints / 2;

// Where the outline reaches beyond the segment, in chart widths: far enough that its extra
// edges never come near the quad.
constexpr float OutlineBottom = -0.5f;
constexpr float OutlineLeft = -0.5f;
constexpr float OutlineRight = 1.5f;

// Kept in step with linechart.frag: beyond the band of the line and its edge ramp nothing
// shows, so the cut-off is that band with a second ramp's width to spare.
constexpr float RangeSmoothings = 2.0f;
// The quad reaches this far, in item pixels, beyond the rows where the shader starts to
// draw, so that rounding in the rasteriser never drops a row it would have drawn.
constexpr double RowMargin = 1.0;

float shaderRange(float lineWidth, float smoothing)
{
    return std::max(0.0f, lineWidth) + RangeSmoothings * smoothing;
}

float finiteOrZero(double value)
{
    const float result = float(value);
    return std::isfinite(result) ? result : 0.0f;
}

void writeColor(float *target, const QColor &color)
{
    target[0] = float(color.redF());
    target[1] = float(color.greenF());
    target[2] = float(color.blueF());
    target[3] = float(color.alphaF());
}

bool isNone(const QVector2D &point)
{
    return point.x() == 0.0f && point.y() == 0.0f;
}

// Collects the outline in shader units together with the bounds of its y.
class Outline
{
public:
    void append(float x, float y)
    {
        Q_ASSERT(m_count < LineSegmentNode::MaximumOutlinePoints);
        m_points[2 * m_count] = x;
        m_points[2 * m_count + 1] = y;
        ++m_count;
    }
    void widen(float y)
    {
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    int count() const { return m_count; }
    const float *data() const { return m_points.data(); }

    float lowest = std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::min();

private:
    std::array<float, 2 * LineSegmentNode::MaximumOutlinePoints> m_points {};
    int m_count = 0;
};
}

const QSGGeometry::AttributeSet &LineSegmentNode::attributes()
{
    using Attribute = QSGGeometry::Attribute;
    static const Attribute data[] = {
        Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::TexCoordAttribute),
        Attribute::createWithAttributeType(2, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(3, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(4, 2, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(5, 1, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(FirstOutlineLocation + 0, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(FirstOutlineLocation + 1, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(FirstOutlineLocation + 2, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(FirstOutlineLocation + 3, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(FirstOutlineLocation + 4, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(FirstOutlineLocation + 5, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(FirstOutlineLocation + 6, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
    };
    static_assert(std::size(data) == 6 + OutlineAttributes);
    static const QSGGeometry::AttributeSet set = {int(std::size(data)), int(sizeof(Vertex)), data};
    return set;
}

LineSegmentNode::LineSegmentNode(const QRectF &rect)
    : m_rect(rect)
    , m_geometry(new QSGGeometry(attributes(), 4, 0, QSGGeometry::UnsignedShortType))
    , m_material(new LineChartMaterial)
{
    m_geometry->setVertexDataPattern(QSGGeometry::DynamicPattern);
    setGeometry(m_geometry);
    setMaterial(m_material);
    setFlags(OwnsGeometry | OwnsMaterial);
}

void LineSegmentNode::setRect(const QRectF &rect)
{
    if (rect == m_rect)
        return;
    m_rect = rect;
    m_verticesDirty = true;
}

void LineSegmentNode::setClipRect(const QRectF &rect)
{
    if (rect == m_clipRect)
        return;
    m_clipRect = rect;
    m_verticesDirty = true;
}

void LineSegmentNode::setAspect(float xAspect, float yAspect)
{
    if (qFuzzyCompare(xAspect, m_xAspect) && qFuzzyCompare(yAspect, m_yAspect))
        return;
    m_xAspect = xAspect;
    m_yAspect = yAspect;
    m_material->aspect = yAspect;
    markDirty(DirtyMaterial);
    m_verticesDirty = true;
}

void LineSegmentNode::setSmoothing(float smoothing)
{
    if (qFuzzyCompare(smoothing, m_smoothing))
        return;
    // The quad's height follows the range the shader draws in.
    if (shaderRange(m_lineWidth, smoothing) != shaderRange(m_lineWidth, m_smoothing))
        m_verticesDirty = true;
    m_smoothing = smoothing;
    m_material->smoothing = smoothing;
    markDirty(DirtyMaterial);
}

void LineSegmentNode::setLineWidth(float width)
{
    if (qFuzzyCompare(width, m_lineWidth))
        return;
    if (shaderRange(width, m_smoothing) != shaderRange(m_lineWidth, m_smoothing))
        m_verticesDirty = true;
    m_lineWidth = width;
    m_material->lineWidth = width;
    markDirty(DirtyMaterial);
}

void LineSegmentNode::setLineColor(const QColor &color)
{
    if (color == m_lineColor)
        return;
    m_lineColor = color;
    m_verticesDirty = true;
}

void LineSegmentNode::setFillColor(const QColor &color)
{
    if (color == m_fillColor)
        return;
    m_fillColor = color;
    m_verticesDirty = true;
}

void LineSegmentNode::setPoints(std::span<const QVector2D> points)
{
    const int count = int(std::min(points.size(), size_t(MaximumPoints)));
    if (count == m_pointCount && std::equal(points.begin(), points.begin() + count, m_points.begin()))
        return;
    std::copy_n(points.begin(), count, m_points.begin());
    m_pointCount = count;
    m_verticesDirty = true;
}

void LineSegmentNode::setFarLeft(const QVector2D &point)
{
    if (point == m_farLeft)
        return;
    m_farLeft = point;
    m_verticesDirty = true;
}

void LineSegmentNode::setBeforeFarLeft(std::optional<QVector2D> point)
{
    if (point == m_beforeFarLeft)
        return;
    m_beforeFarLeft = point;
    m_verticesDirty = true;
}

void LineSegmentNode::setFarRight(const QVector2D &point)
{
    if (point == m_farRight)
        return;
    m_farRight = point;
    m_verticesDirty = true;
}

void LineSegmentNode::rebuild()
{
    if (!m_verticesDirty)
        return;
    m_verticesDirty = false;

    // The four vertices differ only in their corner: everything else is written once and
    // copied, which halves the stores and converts each colour once instead of four times.
    auto *vertices = static_cast<Vertex *>(m_geometry->vertexData());
    Vertex shared {};
    writeColor(shared.lineColor, m_lineColor);
    writeColor(shared.fillColor, m_fillColor);
    markDirty(DirtyGeometry);

    // Nothing to draw: a quad of no size.
    if (m_pointCount == 0 || m_rect.width() <= 0.0 || m_rect.height() <= 0.0) {
        std::fill_n(vertices, 4, shared);
        return;
    }

    // Outline units are chart widths on both axes, x measured from the segment's start.
    const auto outlineX = [this](const QVector2D &point) {
        return finiteOrZero((point.x() - m_rect.x()) / m_rect.width() * m_xAspect);
    };
    const auto outlineY = [this](const QVector2D &point) { return finiteOrZero(point.y() * m_yAspect); };

    // The polygon closes by itself along the bottom, so no corner is repeated; that leaves
    // room for the point before the far left one.
    Outline outline;
    outline.append(OutlineLeft, OutlineBottom);
    if (isNone(m_farLeft)) {
        outline.append(OutlineLeft, outlineY(m_points.front()));
    } else {
        const float y = outlineY(m_farLeft);
        outline.lowest = y;
        outline.highest = std::max(y, std::numeric_limits<float>::min());
        // The far left point sits on the quad's left edge; without the span that leads to
        // it, the band of the line would be thinner just right of that edge.
        if (m_beforeFarLeft) {
            const float beforeY = outlineY(*m_beforeFarLeft);
            outline.append(OutlineLeft, beforeY);
            outline.append(outlineX(*m_beforeFarLeft), beforeY);
            outline.widen(beforeY);
        } else {
            outline.append(OutlineLeft, y);
        }
        outline.append(outlineX(m_farLeft), y);
    }
    for (int i = 0; i < m_pointCount; ++i) {
        const float y = outlineY(m_points[i]);
        outline.append(outlineX(m_points[i]), y);
        outline.widen(y);
    }
    if (isNone(m_farRight)) {
        outline.append(OutlineRight, outlineY(m_points[m_pointCount - 1]));
    } else {
        const float y = outlineY(m_farRight);
        outline.append(outlineX(m_farRight), y);
        outline.append(OutlineRight, y);
        outline.widen(y);
    }
    outline.append(OutlineRight, OutlineBottom);

    // The shader draws nothing above the band of the points and only the fill below it, yet
    // every fragment of the quad costs rasterising and interpolating all of the outline. So
    // the quad covers just the rows that can show something, and its v stays the fraction of
    // the full rect, which leaves uv, and so every pixel, as it was.
    const double rectTop = m_rect.top();
    const double rectBottom = m_rect.bottom();
    const QRectF clip = m_clipRect.isEmpty() ? m_rect : m_clipRect;
    const double clipTop = std::min(clip.top(), rectTop);
    const double clipBottom = std::max(clip.bottom(), rectBottom);
    double top = rectTop;
    double bottom = rectBottom;
    if (std::isfinite(m_yAspect) && m_yAspect > 0.0f) {
        const float range = shaderRange(m_lineWidth, m_smoothing);
        // The shader's uv.y runs from 0 at the rect's bottom to yAspect at its top.
        const auto rowOf = [&](float y) { return rectBottom - double(y) / m_yAspect * m_rect.height(); };
        top = std::clamp(rowOf(outline.highest + range) - RowMargin, clipTop, rectBottom);
        // Below the rect only the band of a line on its bottom shows; a transparent fill
        // below the band leaves the pixels as they are.
        const double bandBottom = std::clamp(rowOf(outline.lowest - range) + RowMargin, top, clipBottom);
        bottom = shared.fillColor[3] <= 0.0f ? bandBottom : std::max(bandBottom, rectBottom);
    }
    const auto vOf = [&](double row) {
        return row == rectBottom ? 1.0f : float((row - rectTop) / m_rect.height());
    };

    const float left = float(m_rect.left());
    const float right = float(m_rect.right());
    const float corners[4][4] = {
        {left, float(top), 0.0f, vOf(top)},
        {left, float(bottom), 0.0f, vOf(bottom)},
        {right, float(top), m_xAspect, vOf(top)},
        {right, float(bottom), m_xAspect, vOf(bottom)},
    };
    shared.bounds[0] = outline.lowest;
    shared.bounds[1] = outline.highest;
    shared.count = float(outline.count());
    std::copy_n(outline.data(), 2 * outline.count(), shared.outline);
    for (int i = 0; i < 4; ++i) {
        Vertex &vertex = vertices[i];
        vertex = shared;
        vertex.x = corners[i][0];
        vertex.y = corners[i][1];
        vertex.u = corners[i][2];
        vertex.v = corners[i][3];
    }
}

} // namespace Plotvane
