#pragma once

#include "plotvaneglobal_p.h"

#include <QtGui/QColor>
#include <QtGui/QVector2D>
#include <QtGui/QVector4D>
#include <QtQuick/QSGMaterial>

#include <numbers>

namespace Plotvane {

// One ring's values, in the units the pie shader reads them (radii in uv units, radians).
class PLOTVANE_AUTOTEST_EXPORT PieChartMaterial : public QSGMaterial
{
public:
    // The uniform block has room for this many segments and colours.
    static constexpr int MaximumSegments = 100;
    // A part that holds the whole turn, with room for rounding at its ends.
    static constexpr float WholeTurnFrom = -1.0f;
    static constexpr float WholeTurnTo = float(2.0 * std::numbers::pi) + 1.0f;

    PieChartMaterial();

    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode mode) const override;

    QVector2D aspect;
    // uv units per item pixel, for the vertices the vertex shader moves.
    float uvPerPixel = 0.0f;
    float innerRadius = 0.0f;
    float outerRadius = 0.0f;
    QColor backgroundColor;
    bool smoothEnds = false;
    float fromAngle = 0.0f;
    float toAngle = float(2.0 * std::numbers::pi);
    QList<QVector2D> segments;
    QList<QVector4D> colors;
    // True where the segments follow one another around at most one turn, each from its start
    // to its end, so that the shader can look up the few near a fragment.
    bool sortedSegments = false;
    // The part of the turn, in radians after ownOrigin, whose fragments this material draws:
    // a ring of more segments than one block holds is drawn by several, each with the segments
    // that reach its part. The default is the whole turn.
    float ownOrigin = 0.0f;
    float ownFrom = WholeTurnFrom;
    float ownTo = WholeTurnTo;
};

} // namespace Plotvane
