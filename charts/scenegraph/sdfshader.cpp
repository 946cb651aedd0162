/*
 * Locates a shader's two compiled stages in the resources and copies values into its uniform
 * buffer at byte offsets the caller supplies, which must match the shader's block layout.
 */
#include "sdfshader_p.h"

#include <QtGui/QColor>

namespace Plotvane {

namespace {
const QString ShaderFolder = QStringLiteral(":/qt/qml/org/orvik/plotvane/shaders/");
}

SDFShader::SDFShader() = default;

void SDFShader::setShaders(const QString &vertexShader, const QString &fragmentShader)
{
    setShaderFileName(VertexStage, ShaderFolder + vertexShader + QStringLiteral(".qsb"));
    setShaderFileName(FragmentStage, ShaderFolder + fragmentShader + QStringLiteral(".qsb"));
}

bool SDFShader::writeMatrixAndOpacity(RenderState &state, int matrixOffset, int opacityOffset)
{
    QByteArray *buffer = state.uniformData();
    bool changed = false;
    if (state.isMatrixDirty()) {
        const QMatrix4x4 matrix = state.combinedMatrix();
        // constData() is column-major, the order a std140 mat4 has, so its 64 bytes go in
        // unchanged.
        std::memcpy(buffer->data() + matrixOffset, matrix.constData(), 16 * sizeof(float));
        changed = true;
    }
    if (state.isOpacityDirty()) {
        writeUniform(buffer, opacityOffset, state.opacity());
        changed = true;
    }
    return changed;
}

void SDFShader::writeColor(QByteArray *buffer, int offset, const QColor &color)
{
    float rgba[4];
    color.getRgbF(&rgba[0], &rgba[1], &rgba[2], &rgba[3]);
    // T deduces to float[4] here, so all 16 bytes are copied, not a pointer's size.
    writeUniform(buffer, offset, rgba);
}

} // namespace Plotvane
