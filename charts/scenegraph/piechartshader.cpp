/*
 * Copies a pie material's values to the byte offsets that the pie shaders read. Matrix and opacity
 * are handled on each call, the viewport's half size when the matrix or the material changed, and
 * the rest only when compare() tells the two materials apart. The result tells the renderer
 * whether the uniform buffer changed.
 */
#include "piechartshader_p.h"

#include "piechartmaterial_p.h"


namespace Plotvane {

PieChartShader::PieChartShader()
{
    setShaders(QStringLiteral("piechart.vert"), QStringLiteral("piechart.frag"));
}

bool PieChartShader::updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial)
{
    QByteArray *buffer = state.uniformData();
    Q_ASSERT(buffer->size() >= UniformBlockSize);
    const bool changed = writeMatrixAndOpacity(state, MatrixOffset, OpacityOffset);
    // Without an old material nothing can be assumed to be in the buffer, so everything gets
    // written.
    const bool sameMaterial = oldMaterial && newMaterial->compare(oldMaterial) == 0;
    // The vertex shader grows the ring by device pixels, so it needs the viewport's size, which
    // changes only with the matrix.
    if (state.isMatrixDirty() || !sameMaterial) {
        const QRect viewport = state.viewportRect();
        writeUniform(buffer, ViewportHalfOffset,
                     QVector2D(float(viewport.width()) / 2.0f, float(viewport.height()) / 2.0f));
    }
    if (sameMaterial)
        return changed;

    const auto *material = static_cast<const PieChartMaterial *>(newMaterial);
    writeUniform(buffer, AspectOffset, material->aspect);
    writeUniform(buffer, UvPerPixelOffset, material->uvPerPixel);
    // A std140 bool takes four bytes and a C++ one usually takes one, hence the qint32.
    writeUniform(buffer, SortedSegmentsOffset, qint32(material->sortedSegments ? 1 : 0));
    writeUniform(buffer, InnerRadiusOffset, material->innerRadius);
    writeUniform(buffer, OuterRadiusOffset, material->outerRadius);
    writeColor(buffer, BackgroundColorOffset, material->backgroundColor);
    writeUniform(buffer, SmoothEndsOffset, qint32(material->smoothEnds ? 1 : 0));
    writeUniform(buffer, FromAngleOffset, material->fromAngle);
    writeUniform(buffer, ToAngleOffset, material->toAngle);
    writeUniform(buffer, OwnOriginOffset, material->ownOrigin);
    writeUniform(buffer, OwnFromOffset, material->ownFrom);
    writeUniform(buffer, OwnToOffset, material->ownTo);

    // The node keeps at most MaximumSegments; the bound here keeps the block safe regardless.
    const int segmentCount = int(std::min<qsizetype>(material->segments.size(), PieChartMaterial::MaximumSegments));
    // The offsets leave each array (1728 - 128) / 16 = 100 elements; writing past that would run
    // into the next field.
    const int colorCount = int(std::min<qsizetype>(material->colors.size(), PieChartMaterial::MaximumSegments));
    writeUniform(buffer, SegmentCountOffset, qint32(segmentCount));
    // Segment 2 lands at 128 + 2 * 16 = 160. Elements past the count keep their earlier bytes, so
    // the count must be written along with them.
    for (int i = 0; i < segmentCount; ++i)
        writeUniform(buffer, SegmentsOffset + i * ArrayStride, material->segments.at(i));
    for (int i = 0; i < colorCount; ++i)
        writeUniform(buffer, ColorsOffset + i * ArrayStride, material->colors.at(i));
    return true;
}

} // namespace Plotvane
