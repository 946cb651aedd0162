/*
 * Turns a series' markers into one indexed quad each, large enough for the shape and its soft
 * edge. The look goes into the material, while everything that differs between markers goes into
 * the vertices. setStyle() also stores the reach that setMarkers() sizes the quads with, so it has
 * to run first.
 */
#include "scatternode_p.h"

#include "scattermaterial_p.h"

#include <algorithm>
#include <cmath>

namespace Plotvane {

const QSGGeometry::AttributeSet &ScatterNode::attributes()
{
    using Attribute = QSGGeometry::Attribute;
    // These must follow Vertex member by member: 2 + 4 + 1 floats make 28 bytes, and the four
    // colour bytes bring it to 32.
    static const Attribute data[] = {
        Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        Attribute::createWithAttributeType(1, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(2, 1, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(3, 4, QSGGeometry::UnsignedByteType, QSGGeometry::ColorAttribute),
    };
    static const QSGGeometry::AttributeSet set = {int(std::size(data)), int(sizeof(Vertex)), data};
    return set;
}

ScatterNode::ScatterNode()
    : m_geometry(new QSGGeometry(attributes(), 0, 0, QSGGeometry::UnsignedIntType))
    , m_material(new ScatterMaterial)
{
    m_geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    m_geometry->setVertexDataPattern(QSGGeometry::DynamicPattern);
    m_geometry->setIndexDataPattern(QSGGeometry::StaticPattern);
    setGeometry(m_geometry);
    setMaterial(m_material);
    // The node deletes both objects, so the raw member pointers need no destructor.
    setFlags(OwnsGeometry | OwnsMaterial);
}

void ScatterNode::setStyle(int shape, float reach, float outlineWidth, const QColor &outlineColor)
{
    // The reach is no part of the material, so it is stored before the early return; quads already
    // built keep their size until the next setMarkers().
    m_reach = reach;
    ScatterMaterial *m = m_material;
    if (m->shape == shape && m->outlineColor == outlineColor && qFuzzyCompare(m->outlineWidth, outlineWidth))
        return;
    m->shape = shape;
    m->outlineWidth = outlineWidth;
    m->outlineColor = outlineColor;
    markDirty(DirtyMaterial);
}

void ScatterNode::setMarkers(std::span<const ScatterMarker> markers, float pixel)
{
    const int count = int(markers.size());
    // The indices depend only on the number of markers, so moving or recolouring the same number
    // rewrites the vertices alone.
    if (m_geometry->vertexCount() != 4 * count) {
        m_geometry->allocate(4 * count, 6 * count);
        quint32 *indices = m_geometry->indexDataAsUInt();
        for (int i = 0; i < count; ++i) {
            const quint32 v = quint32(4 * i);
            // Corners run top left, top right, bottom left, bottom right. Marker 1 gets the
            // triangles 4, 5, 6 and 6, 5, 7.
            const quint32 quad[6] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
            std::copy(std::begin(quad), std::end(quad), indices + 6 * i);
        }
        markDirty(DirtyGeometry);
    }
    auto *vertex = static_cast<Vertex *>(m_geometry->vertexData());
    // The anti-aliased edge ends half a device pixel beyond the shape; the dot that every
    // marker keeps however small it is lies within that.
    const float margin = std::isfinite(pixel) && pixel > 0.0f ? 0.5f * pixel : 0.5f;
    for (const ScatterMarker &marker : markers) {
        // With radius 4, a stored reach of 1 and pixel 0.5, this is 4 + 0.25 = 4.25; a marker at x
        // = 10 with a half box of 1 then spans 4.75 to 15.25.
        const float reach = marker.radius * m_reach + margin;
        const float left = marker.x - marker.halfBoxWidth - reach;
        const float right = marker.x + marker.halfBoxWidth + reach;
        const float top = marker.y - marker.halfBoxHeight - reach;
        const float bottom = marker.y + marker.halfBoxHeight + reach;
        // All four corners carry the same centre, box, radius and colour, so these stay constant
        // across the quad and only the position varies.
        const Vertex corner {0.0f, 0.0f, marker.x, marker.y, marker.halfBoxWidth, marker.halfBoxHeight, marker.radius,
                             uchar(qRed(marker.color)), uchar(qGreen(marker.color)), uchar(qBlue(marker.color)),
                             uchar(qAlpha(marker.color))};
        *vertex = corner;
        vertex->x = left;
        vertex->y = top;
        ++vertex;
        *vertex = corner;
        vertex->x = right;
        vertex->y = top;
        ++vertex;
        *vertex = corner;
        vertex->x = left;
        vertex->y = bottom;
        ++vertex;
        *vertex = corner;
        vertex->x = right;
        vertex->y = bottom;
        ++vertex;
    }
    markDirty(DirtyGeometry);
}

} // namespace Plotvane
