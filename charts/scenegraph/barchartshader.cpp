#include "barchartshader.h"

#include "barchartmaterial.h"

#include <cstring>

namespace {
template<typename T>
void write(QByteArray *buffer, int offset, const T &value)
{
    std::memcpy(buffer->data() + offset, &value, sizeof(T));
}
}

BarChartShader::BarChartShader()
{
    setShaders(QStringLiteral("barchart.vert"), QStringLiteral("barchart.frag"));
}

bool BarChartShader::updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial)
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

    const auto *material = static_cast<const BarChartMaterial *>(newMaterial);
    write(buffer, AspectOffset, material->aspect);
    write(buffer, RadiusOffset, material->radius);
    float rgba[4];
    material->backgroundColor.getRgbF(&rgba[0], &rgba[1], &rgba[2], &rgba[3]);
    write(buffer, BackgroundColorOffset, rgba);
    return true;
}
