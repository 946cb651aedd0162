#include "linechartshader.h"

#include "linechartmaterial.h"

#include <cstring>

namespace {
void write(QByteArray *buffer, int offset, float value)
{
    std::memcpy(buffer->data() + offset, &value, sizeof(value));
}
}

LineChartShader::LineChartShader()
{
    setShaders(QStringLiteral("linechart.vert"), QStringLiteral("linechart.frag"));
}

bool LineChartShader::updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial)
{
    QByteArray *buffer = state.uniformData();
    Q_ASSERT(buffer->size() >= UniformBlockSize);
    bool changed = false;

    if (state.isMatrixDirty()) {
        const QMatrix4x4 matrix = state.combinedMatrix();
        std::memcpy(buffer->data() + MatrixOffset, matrix.constData(), 64);
        changed = true;
    }
    if (state.isOpacityDirty()) {
        write(buffer, OpacityOffset, state.opacity());
        changed = true;
    }
    if (oldMaterial && newMaterial->compare(oldMaterial) == 0)
        return changed;

    const auto *material = static_cast<const LineChartMaterial *>(newMaterial);
    write(buffer, LineWidthOffset, material->lineWidth);
    write(buffer, AspectOffset, material->aspect);
    write(buffer, SmoothingOffset, material->smoothing);
    return true;
}
