/*
 * Hands the renderer a bar's shader and type, and tells it which bars can share a draw call.
 */
#include "barchartmaterial_p.h"

#include "barchartshader_p.h"

namespace Plotvane {

BarChartMaterial::BarChartMaterial()
{
    setFlag(Blending);
}

QSGMaterialType *BarChartMaterial::type() const
{
    static QSGMaterialType type;
    return &type;
}

QSGMaterialShader *BarChartMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new BarChartShader;
}

int BarChartMaterial::compare(const QSGMaterial *other) const
{
    const auto *bar = static_cast<const BarChartMaterial *>(other);
    if (bar->aspect == aspect && qFuzzyCompare(bar->radius, radius) && bar->backgroundColor == backgroundColor)
        return 0;
    // Unequal uniforms still need a consistent sort order, which the base class takes from the
    // materials' addresses.
    return QSGMaterial::compare(other);
}

} // namespace Plotvane
