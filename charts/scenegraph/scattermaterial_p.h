#pragma once

#include "plotvaneglobal_p.h"

#include <QtGui/QColor>
#include <QtQuick/QSGMaterial>

namespace Plotvane {

// What every marker of a scatter series shares with its shader: the shape and the outline.
class PLOTVANE_AUTOTEST_EXPORT ScatterMaterial : public QSGMaterial
{
public:
    ScatterMaterial();

    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode mode) const override;
    int compare(const QSGMaterial *other) const override;

    // The chart's MarkerShape as a number: 0 circle ... 5 plus.
    int shape = 0;
    // In item pixels; 0 draws no outline.
    float outlineWidth = 0.0f;
    QColor outlineColor;
};

} // namespace Plotvane
