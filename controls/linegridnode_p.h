#pragma once

#include "plotvanecontrolsglobal_p.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtQuick/QSGFlatColorMaterial>
#include <QtQuick/QSGGeometryNode>

namespace Plotvane {

// One layer of grid lines: evenly spaced straight lines across a rectangle, the first and the
// last on its edges, drawn as line primitives in one flat colour.
class PLOTVANECONTROLS_AUTOTEST_EXPORT LineGridNode : public QSGGeometryNode
{
public:
    // 16-bit indices address at most this many vertices, so a layer holds at most this many
    // inner lines besides its two edge lines.
    static constexpr int MaximumVertices = 65536;
    static constexpr int MaximumInnerLines = (MaximumVertices - 4) / 2;

    LineGridNode();

    // A hidden layer keeps its geometry, so showing it again needs no rebuild.
    bool isSubtreeBlocked() const override;

    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    QRectF rect() const { return m_rect; }
    void setRect(const QRectF &rect);
    // True: horizontal lines stacked along the height; false: vertical lines along the width.
    bool vertical() const { return m_vertical; }
    void setVertical(bool vertical);
    QColor color() const { return m_material->color(); }
    void setColor(const QColor &color);
    float lineWidth() const { return m_lineWidth; }
    void setLineWidth(float lineWidth);
    float spacing() const { return m_spacing; }
    void setSpacing(float spacing);

    // Rebuilds the lines from the stored rectangle, direction and spacing.
    void update();

private:
    bool drawable() const;

    QSGGeometry *m_geometry = nullptr;
    QSGFlatColorMaterial *m_material = nullptr;
    bool m_visible = true;
    bool m_vertical = false;
    QRectF m_rect;
    float m_spacing = 1.0f;
    float m_lineWidth = 1.0f;
};

} // namespace Plotvane
