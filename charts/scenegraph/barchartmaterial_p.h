#pragma once

#include "plotvaneglobal_p.h"

#include <QtGui/QColor>
#include <QtGui/QVector2D>
#include <QtQuick/QSGMaterial>

namespace Plotvane {

// One bar's uniforms, in the bar shader's units: the quad's smaller side spans 2.
class PLOTVANE_AUTOTEST_EXPORT BarChartMaterial : public QSGMaterial
{
public:
    BarChartMaterial();

    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode mode) const override;
    // Bars whose uniforms are equal compare equal, so the renderer can draw them in one batch.
    int compare(const QSGMaterial *other) const override;

    QVector2D aspect = QVector2D(1.0f, 1.0f);
    float radius = 0.0f;
    QColor backgroundColor = Qt::transparent;
};

} // namespace Plotvane
