#pragma once

#include "plotvaneglobal_p.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtQuick/QSGGeometryNode>

namespace Plotvane {

class PieChartMaterial;

// One ring of a pie chart: a quad over the item whose material the pie shader turns into
// a background sweep and coloured segments. A ring of more segments than one material holds
// gets child quads, one block of segments each, that draw their own parts of the turn.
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

    QRectF m_rect;
    double m_innerDiameter = 0.0;
    double m_outerDiameter = 0.0;
    QColor m_backgroundColor;
    double m_fromAngle = 0.0;
    double m_toAngle = 360.0;
    bool m_smoothEnds = false;
    QList<double> m_sections;
    QList<QColor> m_colors;
    QSGGeometry *m_geometry = nullptr;
    PieChartMaterial *m_material = nullptr;
};

} // namespace Plotvane
