#pragma once

#include "plotvaneglobal_p.h"

#include <QtGui/QColor>
#include <QtQuick/QSGMaterial>

namespace Plotvane {

// What every column of a dense line shares with its shader: colours, width and edge.
class PLOTVANE_AUTOTEST_EXPORT DenseLineMaterial : public QSGMaterial
{
public:
    DenseLineMaterial();

    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode mode) const override;
    int compare(const QSGMaterial *other) const override;

    QColor lineColor;
    QColor fillColor;
    // In item pixels.
    float halfWidth = 0.0f;
    float smoothing = 1.0f;
    float columnWidth = 1.0f;
};

} // namespace Plotvane
