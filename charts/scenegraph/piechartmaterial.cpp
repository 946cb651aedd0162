#include "piechartmaterial_p.h"

#include "piechartshader_p.h"

namespace Plotvane {

PieChartMaterial::PieChartMaterial()
{
    setFlag(Blending);
    // The vertex shader moves vertices along directions in item coordinates: batches that the
    // renderer merges, their vertices already in scene coordinates, would move them wrongly.
    setFlag(RequiresFullMatrix);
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
