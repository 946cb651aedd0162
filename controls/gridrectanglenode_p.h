#pragma once

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtQuick/QSGFlatColorMaterial>
#include <QtQuick/QSGGeometryNode>

namespace Plotvane {

// One layer of grid lines drawn as thin rectangles: the same width in logical pixels on every
// graphics API and scale factor (line primitives are one device pixel wide where the API has no
// wide lines), their edges on device pixels, and nothing outside the rectangle they cross: a
// line on an edge lies just inside it.
class GridRectangleNode : public QSGGeometryNode
{
public:
    // Four vertices each under 16-bit indices.
    static constexpr int MaximumRectangles = 65536 / 4;

    GridRectangleNode();

    bool isSubtreeBlocked() const override;

    void setVisible(bool visible);
    QColor color() const { return m_material->color(); }
    void setColor(const QColor &color);

    struct Layout
    {
        QRectF rect;
        // True: horizontal lines stacked along the height; false: vertical lines along the width.
        bool vertical = false;
        // Centres along the stacking direction, in item coordinates.
        QList<double> positions;
        // Logical pixels; at least one device pixel, at most the rectangle's extent.
        double lineWidth = 1.0;
        double devicePixelRatio = 1.0;
        // The item's origin in the window along the stacking direction, so that edges snap to
        // the window's device pixels.
        double windowOffset = 0.0;
    };
    void setLayout(const Layout &layout);

    int rectangleCount() const { return m_geometry->vertexCount() / 4; }

private:
    QSGGeometry *m_geometry = nullptr;
    QSGFlatColorMaterial *m_material = nullptr;
    bool m_visible = true;
};

} // namespace Plotvane
