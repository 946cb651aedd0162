#include "piechartshader.h"

#include "piechartmaterial.h"

#include <cstring>

namespace {
template<typename T>
void write(QByteArray *buffer, int offset, const T &value)
{
    std::memcpy(buffer->data() + offset, &value, sizeof(T));
}

void writeColor(QByteArray *buffer, int offset, const QColor &color)
{
    float rgba[4];
    color.getRgbF(&rgba[0], &rgba[1], &rgba[2], &rgba[3]);
    std::memcpy(buffer->data() + offset, rgba, sizeof(rgba));
}
}

PieChartShader::PieChartShader()
{
    setShaders(QStringLiteral("piechart.vert"), QStringLiteral("piechart.frag"));
}

bool PieChartShader::updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial)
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

    const auto *material = static_cast<const PieChartMaterial *>(newMaterial);
    write(buffer, AspectOffset, material->aspect);
    write(buffer, InnerRadiusOffset, material->innerRadius);
    write(buffer, OuterRadiusOffset, material->outerRadius);
    writeColor(buffer, BackgroundColorOffset, material->backgroundColor);
    write(buffer, SmoothEndsOffset, qint32(material->smoothEnds ? 1 : 0));
    write(buffer, FromAngleOffset, material->fromAngle);
    write(buffer, ToAngleOffset, material->toAngle);

    // The node keeps at most MaximumSegments; the bound here keeps the block safe regardless.
    const int segmentCount = int(std::min<qsizetype>(material->segments.size(), PieChartMaterial::MaximumSegments));
    const int colorCount = int(std::min<qsizetype>(material->colors.size(), PieChartMaterial::MaximumSegments));
    write(buffer, SegmentCountOffset, qint32(segmentCount));
    for (int i = 0; i < segmentCount; ++i)
        write(buffer, SegmentsOffset + i * ArrayStride, material->segments.at(i));
    for (int i = 0; i < colorCount; ++i)
        write(buffer, ColorsOffset + i * ArrayStride, material->colors.at(i));
    return true;
}
