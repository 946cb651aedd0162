/*
 * Writes the values that a line's segments share into the uniform block; colours and outline
 * arrive with the vertices.
 */
#include "linechartshader_p.h"

#include "linechartmaterial_p.h"

namespace Plotvane {

LineChartShader::LineChartShader()
{
    setShaders(QStringLiteral("linechart.vert"), QStringLiteral("linechart.frag"));
}

bool LineChartShader::updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial)
{
    QByteArray *buffer = state.uniformData();
    Q_ASSERT(buffer->size() >= UniformBlockSize);
    const bool changed = writeMatrixAndOpacity(state, MatrixOffset, OpacityOffset);
    // Equal values are already in the block, so only a matrix or opacity change counts.
    if (oldMaterial && newMaterial->compare(oldMaterial) == 0)
        return changed;

    const auto *material = static_cast<const LineChartMaterial *>(newMaterial);
    // Half the line's width in chart widths: 4 pixels in a 400 pixel chart give 0.005.
    writeUniform(buffer, LineWidthOffset, material->lineWidth);
    writeUniform(buffer, AspectOffset, material->aspect);
    writeUniform(buffer, SmoothingOffset, material->smoothing);
    return true;
}

} // namespace Plotvane
