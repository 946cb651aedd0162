/*
 * Feeds the coverage material to its shaders: uniforms through updateUniformData() and the texture
 * through updateSampledImage(). Matrix and opacity are handled on each call, the material's own
 * values only when it differs from the previous one.
 */
#include "scatterpictureshader_p.h"

#include "scatterpicturematerial_p.h"

#include <QtQuick/QSGTexture>

namespace Plotvane {

ScatterPictureShader::ScatterPictureShader()
{
    setShaders(QStringLiteral("scatterpicture.vert"), QStringLiteral("scatterpicture.frag"));
}

bool ScatterPictureShader::updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial)
{
    QByteArray *buffer = state.uniformData();
    Q_ASSERT(buffer->size() >= UniformBlockSize);
    const bool changed = writeMatrixAndOpacity(state, MatrixOffset, OpacityOffset);
    if (oldMaterial && newMaterial->compare(oldMaterial) == 0)
        return changed;

    const auto *material = static_cast<const ScatterPictureMaterial *>(newMaterial);
    writeUniform(buffer, PixelsOffset, material->pixels);
    // A std140 vec4 starts at a multiple of 16, so the colour sits at 80 although the pixel count
    // ends at 72.
    writeUniform(buffer, ColorOffset, material->color);
    return true;
}

void ScatterPictureShader::updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *newMaterial,
                                              QSGMaterial *)
{
    // Only the coverage binding is served; for others the caller's pointer stays as it was.
    if (binding != CoverageBinding)
        return;
    QSGTexture *coverage = static_cast<ScatterPictureMaterial *>(newMaterial)->texture;
    // The renderer leaves a texture's upload to the shader that samples it.
    if (coverage)
        coverage->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
    *texture = coverage;
}

} // namespace Plotvane
