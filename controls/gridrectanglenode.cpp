/*
 * Draws a set of parallel lines as flat-coloured rectangles in one scene graph node. setLayout
 * turns each line centre into a span snapped to device pixels, then rewrites the vertex and index
 * buffers from these spans. The setters mark dirty only what changed, and a node that is hidden or
 * has no vertices blocks its subtree.
 */
#include "gridrectanglenode_p.h"

#include <algorithm>
#include <cmath>

namespace Plotvane {

GridRectangleNode::GridRectangleNode()
    : m_geometry(new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0, 0, QSGGeometry::UnsignedShortType))
    , m_material(new QSGFlatColorMaterial)
{
    m_geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    setGeometry(m_geometry);
    setMaterial(m_material);
    // The node deletes both objects, so the member pointers are plain views that stay valid for
    // its lifetime.
    setFlags(OwnsGeometry | OwnsMaterial);
}

bool GridRectangleNode::isSubtreeBlocked() const
{
    return !m_visible || m_geometry->vertexCount() == 0;
}

void GridRectangleNode::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    markDirty(DirtySubtreeBlocked);
}

void GridRectangleNode::setColor(const QColor &color)
{
    if (color == m_material->color())
        return;
    m_material->setColor(color);
    markDirty(DirtyMaterial);
}

void GridRectangleNode::setLayout(const Layout &layout)
{
    // Read before the buffers change, because the blocked state depends on the vertex count.
    const bool wasBlocked = isSubtreeBlocked();
    const QRectF &rect = layout.rect;
    const double extent = layout.vertical ? rect.height() : rect.width();
    const double ratio = layout.devicePixelRatio > 0.0 && std::isfinite(layout.devicePixelRatio)
        ? layout.devicePixelRatio : 1.0;
    const double offset = std::isfinite(layout.windowOffset) ? layout.windowOffset : 0.0;
    // NaN fails these comparisons too. An undrawable layout yields no spans, which empties the
    // geometry and blocks the node.
    const bool drawable = rect.width() > 0.0 && rect.height() > 0.0 && std::isfinite(rect.width())
        && std::isfinite(rect.height()) && layout.lineWidth > 0.0 && std::isfinite(layout.lineWidth);

    // Whole device pixels wide, so a line covers the same pixels at every position.
    const double thickness = drawable ? std::max(1.0, std::round(std::min(layout.lineWidth, extent) * ratio)) : 0.0;
    const double low = layout.vertical ? rect.top() : rect.left();
    const double high = layout.vertical ? rect.bottom() : rect.right();

    QList<std::pair<float, float>> spans;
    if (drawable) {
        spans.reserve(std::min<qsizetype>(layout.positions.size(), MaximumRectangles));
        for (double centre : layout.positions) {
            // Counts the spans kept, so skipped centres do not use up the limit.
            if (spans.size() >= MaximumRectangles)
                break;
            if (!std::isfinite(centre))
                continue;
            // In window device pixels: the nearest whole pixels to the line's edges. A line on
            // an edge moves inside whole rather than losing half its width.
            double start = std::round((centre + offset) * ratio - thickness / 2.0);
            // At ratio 1, offset 0 and thickness 1, a centre at 100 on a range of 0 to 100 rounds
            // to 100 and is pulled back to 99.
            start = std::min(start, std::floor((high + offset) * ratio) - thickness);
            // Applied last, so the low edge wins where the range holds fewer whole pixels than the
            // line; the clamp to high then trims it.
            start = std::max(start, std::ceil((low + offset) * ratio));
            const double from = std::max(start / ratio - offset, low);
            const double to = std::min((start + thickness) / ratio - offset, high);
            if (to > from)
                spans.append({float(from), float(to)});
        }
    }

    const int vertexCount = int(spans.size()) * 4;
    // An unchanged count reuses the buffers, which are overwritten below.
    if (vertexCount != m_geometry->vertexCount())
        m_geometry->allocate(vertexCount, int(spans.size()) * 6);
    QSGGeometry::Point2D *vertices = m_geometry->vertexDataAsPoint2D();
    quint16 *indices = m_geometry->indexDataAsUShort();
    const float left = float(rect.left());
    const float right = float(rect.right());
    const float top = float(rect.top());
    const float bottom = float(rect.bottom());
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const auto [from, to] = spans.at(i);
        QSGGeometry::Point2D *v = vertices + 4 * i;
        if (layout.vertical) {
            v[0].set(left, from);
            v[1].set(right, from);
            v[2].set(left, to);
            v[3].set(right, to);
        } else {
            v[0].set(from, top);
            v[1].set(to, top);
            v[2].set(from, bottom);
            v[3].set(to, bottom);
        }
        // The last rectangle starts at 4 * 16383 = 65532, so its fourth vertex is 65535, the
        // largest 16-bit index.
        const quint16 base = quint16(4 * i);
        quint16 *index = indices + 6 * i;
        index[0] = base;
        index[1] = quint16(base + 1);
        index[2] = quint16(base + 2);
        index[3] = quint16(base + 2);
        index[4] = quint16(base + 1);
        index[5] = quint16(base + 3);
    }
    m_geometry->markVertexDataDirty();
    m_geometry->markIndexDataDirty();
    // The blocked flag is added only when the state flipped, as when an empty visible node gets
    // its first line.
    markDirty(wasBlocked == isSubtreeBlocked() ? DirtyGeometry : DirtyState(DirtyGeometry | DirtySubtreeBlocked));
}

} // namespace Plotvane
