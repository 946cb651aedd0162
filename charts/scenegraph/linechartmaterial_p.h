#pragma once

#include "plotvaneglobal_p.h"

#include <QtQuick/QSGMaterial>

namespace Plotvane {

// The values that all segments of a line share with the line shader. Everything that
// differs from segment to segment (outline, colours) travels in the vertices, so segments
// of lines with equal values batch together.
class PLOTVANE_AUTOTEST_EXPORT LineChartMaterial : public QSGMaterial
{
public:
    LineChartMaterial();

    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode mode) const override;
    int compare(const QSGMaterial *other) const override;

    float aspect = 1.0f;
    float lineWidth = 0.0f;
    float smoothing = 0.1f;
};

} // namespace Plotvane
