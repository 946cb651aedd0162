/*
 * Writes a scatter material's shape and outline into the uniform buffer, after matrix and opacity,
 * and skips them when the previous material compares equal.
 */
#include "scattershader_p.h"

#include "scattermaterial_p.h"

namespace Plotvane {

ScatterShader::ScatterShader()
{
    setShaders(QStringLiteral("scatter.vert"), QStringLiteral("scatter.frag"));
}

bool ScatterShader::updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial)
{
    QByteArray *buffer = state.uniformData();
    Q_ASSERT(buffer->size() >= UniformBlockSize);
    const bool changed = writeMatrixAndOpacity(state, MatrixOffset, OpacityOffset);
    if (oldMaterial && newMaterial->compare(oldMaterial) == 0)
        return changed;

    const auto *material = static_cast<const ScatterMaterial *>(newMaterial);
    // The shape number is uploaded as a float, so the uniform block must declare it as one; an
    // integer there would misread the bits.
    writeUniform(buffer, ShapeOffset, float(material->shape));
    writeUniform(buffer, OutlineWidthOffset, material->outlineWidth);
    writeColor(buffer, OutlineColorOffset, material->outlineColor);
    return true;
}

} // namespace Plotvane
