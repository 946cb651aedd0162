#include "piechartmaterial_p.h"

#include "piechartshader_p.h"

namespace Plotvane {

PieChartMaterial::PieChartMaterial()
{
    setFlag(Blending);
}

QSGMaterialType *PieChartMaterial::type() const
{
    static QSGMaterialType type;
    return &type;
}

QSGMaterialShader *PieChartMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new PieChartShader;
}

} // namespace Plotvane
