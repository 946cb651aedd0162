#pragma once

#include "plotvaneglobal_p.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtQuick/QSGGeometryNode>

#include <vector>

namespace Plotvane {

class PieChartMaterial;

// A vertex of a ring's band: the vertex shader moves it from its position by
// push * max(base + growth * reach, floor * reach) + side * (sideways + reach), where reach is a
// few device pixels in item pixels, so that the band holds the anti-aliased edges at any scale.
struct RingVertex
{
    float x, y, tx, ty;
    float pushX, pushY, sideX, sideY;
    float base, growth, floor, sideways;
};

// One ring of a pie chart: triangles over the ring's band whose material the pie shader turns
// into a background sweep and coloured segments. A ring of more segments than one material
// holds gets child nodes, one block of segments each, that draw their own parts of the turn.
class PLOTVANE_AUTOTEST_EXPORT PieChartNode : public QSGGeometryNode
{
public:
    explicit PieChartNode(const QRectF &rect = QRectF());

    void setRect(const QRectF &rect);
    // Both take diameters in item pixels; the material gets radii in uv units.
    void setInnerRadius(double diameter);
    void setOuterRadius(double diameter);
    void setSections(const QList<double> &sections);
    void setBackgroundColor(const QColor &color);
    void setColors(const QList<QColor> &colors);
    void setFromAngle(double degrees);
    void setToAngle(double degrees);
    void setSmoothEnds(bool smoothEnds);

    PieChartMaterial *pieMaterial() const { return m_material; }
    // The materials of every block, this node's first.
    QList<PieChartMaterial *> blockMaterials() const;

private:
    double smallerSide() const;
    void updateRadii();
    void updateShape();
    void rebuildSegments();
    void distributeSegments(const QList<QVector2D> &segments, const QList<QVector4D> &colors);
    void setBlockCount(qsizetype count);
    void shareRing();
    void updateGeometries();
    void updateGeometry(QSGGeometryNode *block, const PieChartMaterial *material);

    QRectF m_rect;
    double m_innerDiameter = 0.0;
    double m_outerDiameter = 0.0;
    QColor m_backgroundColor;
    double m_fromAngle = 0.0;
    double m_toAngle = 360.0;
    bool m_smoothEnds = false;
    QList<double> m_sections;
    QList<QColor> m_colors;
    // The angles (radians) every segment and the background lie within.
    double m_contentFrom = 0.0;
    double m_contentTo = 0.0;
    QSGGeometry *m_geometry = nullptr;
    PieChartMaterial *m_material = nullptr;
    // Reused by every block's geometry, so that a frame that changes nothing allocates nothing.
    std::vector<RingVertex> m_scratchVertices;
    std::vector<quint16> m_scratchIndices;
};

} // namespace Plotvane
