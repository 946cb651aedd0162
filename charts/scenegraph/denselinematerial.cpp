/*
 * Describes a dense line's look to the renderer, which can merge lines whose colours and measures
 * match.
 */
#include "denselinematerial_p.h"

#include "denselineshader_p.h"

namespace Plotvane {

DenseLineMaterial::DenseLineMaterial()
{
    setFlag(Blending);
}

QSGMaterialType *DenseLineMaterial::type() const
{
    // One address shared by all instances: the renderer compares only materials of the same type,
    // which makes the cast in compare() valid.
    static QSGMaterialType type;
    return &type;
}

QSGMaterialShader *DenseLineMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new DenseLineShader;
}

int DenseLineMaterial::compare(const QSGMaterial *other) const
{
    const auto *line = static_cast<const DenseLineMaterial *>(other);
    if (lineColor == line->lineColor && fillColor == line->fillColor && qFuzzyCompare(halfWidth, line->halfWidth)
        && qFuzzyCompare(smoothing, line->smoothing) && qFuzzyCompare(columnWidth, line->columnWidth)) {
        return 0;
    }
    return QSGMaterial::compare(other);
}

} // namespace Plotvane
