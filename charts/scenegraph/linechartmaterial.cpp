/*
 * Lets the scene graph batch segments whose aspect, line width and smoothing match, by reporting
 * their materials as equal.
 */
#include "linechartmaterial_p.h"

#include "linechartshader_p.h"

namespace Plotvane {

LineChartMaterial::LineChartMaterial()
{
    setFlag(Blending);
}

QSGMaterialType *LineChartMaterial::type() const
{
    // The address is the identity: one static object lets all instances share a shader.
    static QSGMaterialType type;
    return &type;
}

QSGMaterialShader *LineChartMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new LineChartShader;
}

int LineChartMaterial::compare(const QSGMaterial *other) const
{
    const auto *line = static_cast<const LineChartMaterial *>(other);
    if (qFuzzyCompare(aspect, line->aspect) && qFuzzyCompare(lineWidth, line->lineWidth)
        && qFuzzyCompare(smoothing, line->smoothing)) {
        return 0;
    }
    return QSGMaterial::compare(other);
}

} // namespace Plotvane
