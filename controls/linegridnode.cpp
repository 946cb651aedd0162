#include "linegridnode_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotvane {

namespace {
bool fitsInFloat(double value)
{
    return std::isfinite(value) && std::abs(value) <= double(std::numeric_limits<float>::max());
}
}

LineGridNode::LineGridNode()
    : m_geometry(new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0, 0, QSGGeometry::UnsignedShortType))
    , m_material(new QSGFlatColorMaterial)
{
    m_geometry->setDrawingMode(QSGGeometry::DrawLines);
    m_geometry->setLineWidth(m_lineWidth);
    m_material->setColor(Qt::red);
    setGeometry(m_geometry);
    setMaterial(m_material);
    setFlags(OwnsGeometry | OwnsMaterial);
}

bool LineGridNode::isSubtreeBlocked() const
{
    return !m_visible || !drawable();
}

// A line width the graphics API refuses (zero, negative, NaN) draws nothing at all.
bool LineGridNode::drawable() const
{
    return m_lineWidth > 0.0f && std::isfinite(m_lineWidth);
}

void LineGridNode::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    markDirty(DirtySubtreeBlocked);
}

void LineGridNode::setRect(const QRectF &rect)
{
    if (rect == m_rect)
        return;
    m_rect = rect;
}

void LineGridNode::setVertical(bool vertical)
{
    m_vertical = vertical;
}

void LineGridNode::setColor(const QColor &color)
{
    if (color == m_material->color())
        return;
    m_material->setColor(color);
    markDirty(DirtyMaterial);
}

void LineGridNode::setLineWidth(float lineWidth)
{
    if (qFuzzyCompare(lineWidth, m_lineWidth) || (std::isnan(lineWidth) && std::isnan(m_lineWidth)))
        return;
    const bool wasDrawable = drawable();
    m_lineWidth = lineWidth;
    if (drawable())
        m_geometry->setLineWidth(lineWidth);
    markDirty(wasDrawable == drawable() ? DirtyGeometry : DirtyState(DirtyGeometry | DirtySubtreeBlocked));
}

void LineGridNode::setSpacing(float spacing)
{
    if (qFuzzyCompare(spacing, m_spacing))
        return;
    m_spacing = spacing;
}

void LineGridNode::update()
{
    const double x = m_rect.x();
    const double y = m_rect.y();
    const double width = m_rect.width();
    const double height = m_rect.height();
    // An empty rectangle has no grid; old lines would lie outside it.
    if (!(width > 0.0) || !(height > 0.0) || !fitsInFloat(x) || !fitsInFloat(y) || !fitsInFloat(x + width)
        || !fitsInFloat(y + height)) {
        if (m_geometry->vertexCount() != 0) {
            m_geometry->allocate(0, 0);
            markDirty(DirtyGeometry);
        }
        return;
    }

    // Inner lines lie at whole multiples of the spacing that places them, up to the far edge.
    // A spacing that places none (zero, negative, NaN, infinite) leaves the two edge lines.
    const double extent = m_vertical ? height : width;
    double step = m_spacing;
    double lines = 0.0;
    if (step > 0.0 && std::isfinite(step)) {
        lines = std::floor(extent / step);
        if (lines > MaximumInnerLines) {
            // Too many for 16-bit indices: every m-th line still spans the whole item.
            step *= std::ceil(lines / MaximumInnerLines);
            lines = std::min(std::floor(extent / step), double(MaximumInnerLines));
        }
    }
    const int innerLines = int(lines);
    const int vertexCount = 2 * innerLines + 4;
    if (vertexCount != m_geometry->vertexCount())
        m_geometry->allocate(vertexCount, vertexCount);

    quint16 *indices = m_geometry->indexDataAsUShort();
    for (int i = 0; i < vertexCount; ++i)
        indices[i] = quint16(i);

    QSGGeometry::Point2D *vertices = m_geometry->vertexDataAsPoint2D();
    const double origin = m_vertical ? y : x;
    const double farEdge = origin + extent;
    const auto writeLine = [&](int line, double at) {
        const float t = float(at);
        if (m_vertical) {
            vertices[2 * line].set(float(x), t);
            vertices[2 * line + 1].set(float(x + width), t);
        } else {
            vertices[2 * line].set(t, float(y));
            vertices[2 * line + 1].set(t, float(y + height));
        }
    };
    writeLine(0, origin);
    // Each position is computed afresh: summing the step would drift over many lines.
    for (int k = 1; k <= innerLines; ++k)
        writeLine(k, std::min(origin + double(k) * step, farEdge));
    writeLine(innerLines + 1, farEdge);

    m_geometry->markVertexDataDirty();
    m_geometry->markIndexDataDirty();
    markDirty(DirtyGeometry);
}

} // namespace Plotvane
