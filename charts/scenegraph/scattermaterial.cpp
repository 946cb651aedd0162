/*
 * Holds the look shared by a series' markers and tells the renderer when two such looks can be
 * drawn with the same uniforms.
 */
#include "scattermaterial_p.h"

#include "scattershader_p.h"

namespace Plotvane {

ScatterMaterial::ScatterMaterial()
{
    setFlag(Blending);
}

QSGMaterialType *ScatterMaterial::type() const
{
    static QSGMaterialType type;
    return &type;
}

QSGMaterialShader *ScatterMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new ScatterShader;
}

int ScatterMaterial::compare(const QSGMaterial *other) const
{
    // The renderer compares only materials of the same type(), which makes this cast valid.
    const auto *scatter = static_cast<const ScatterMaterial *>(other);
    if (shape == scatter->shape && outlineColor == scatter->outlineColor
        && qFuzzyCompare(outlineWidth, scatter->outlineWidth)) {
        return 0;
    }
    return QSGMaterial::compare(other);
}

} // namespace Plotvane
