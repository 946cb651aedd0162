/*
 * Fills the dense line shaders' uniform block from the material, colours included, since the
 * vertices carry only positions and rows.
 */
#include "denselineshader_p.h"

#include "denselinematerial_p.h"

namespace Plotvane {

DenseLineShader::DenseLineShader()
{
    setShaders(QStringLiteral("denseline.vert"), QStringLiteral("denseline.frag"));
}

bool DenseLineShader::updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial)
{
    QByteArray *buffer = state.uniformData();
    Q_ASSERT(buffer->size() >= UniformBlockSize);
    // Comes before the material check, because the matrix or opacity can change while the material
    // stays equal.
    const bool changed = writeMatrixAndOpacity(state, MatrixOffset, OpacityOffset);
    // With no old material the block cannot be assumed filled, so everything is written.
    if (oldMaterial && newMaterial->compare(oldMaterial) == 0)
        return changed;

    const auto *material = static_cast<const DenseLineMaterial *>(newMaterial);
    writeUniform(buffer, HalfWidthOffset, material->halfWidth);
    writeUniform(buffer, SmoothingOffset, material->smoothing);
    writeUniform(buffer, ColumnWidthOffset, material->columnWidth);
    writeColor(buffer, LineColorOffset, material->lineColor);
    writeColor(buffer, FillColorOffset, material->fillColor);
    return true;
}

} // namespace Plotvane
