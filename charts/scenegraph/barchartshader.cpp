/*
 * Copies a bar material into the uniform block, leaving its part alone when the previous material
 * held equal values.
 */
#include "barchartshader_p.h"

#include "barchartmaterial_p.h"

namespace Plotvane {

BarChartShader::BarChartShader()
{
    setShaders(QStringLiteral("barchart.vert"), QStringLiteral("barchart.frag"));
}

bool BarChartShader::updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial)
{
    QByteArray *buffer = state.uniformData();
    Q_ASSERT(buffer->size() >= UniformBlockSize);
    // Comes before the comparison because matrix and opacity can change while the materials stay
    // equal.
    const bool changed = writeMatrixAndOpacity(state, MatrixOffset, OpacityOffset);
    // Without an old material there are no earlier values to rely on, so aspect, radius and
    // background are all written.
    if (oldMaterial && newMaterial->compare(oldMaterial) == 0)
        return changed;

    const auto *material = static_cast<const BarChartMaterial *>(newMaterial);
    writeUniform(buffer, AspectOffset, material->aspect);
    writeUniform(buffer, RadiusOffset, material->radius);
    writeColor(buffer, BackgroundColorOffset, material->backgroundColor);
    return true;
}

} // namespace Plotvane
