/*
 * Describes a coverage texture and its tint, and lets the renderer reuse uniforms and texture
 * between equal materials.
 */
#include "scatterpicturematerial_p.h"

#include "scatterpictureshader_p.h"

#include <algorithm>

namespace Plotvane {

ScatterPictureMaterial::ScatterPictureMaterial()
{
    setFlag(Blending);
}

QSGMaterialType *ScatterPictureMaterial::type() const
{
    static QSGMaterialType type;
    return &type;
}

QSGMaterialShader *ScatterPictureMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new ScatterPictureShader;
}

int ScatterPictureMaterial::compare(const QSGMaterial *other) const
{
    const auto *picture = static_cast<const ScatterPictureMaterial *>(other);
    // Textures are compared by pointer, not by content: two textures with the same bytes still
    // count as different. Otherwise the base class decides the order.
    if (texture == picture->texture && pixels == picture->pixels && std::equal(color, color + 4, picture->color))
        return 0;
    return QSGMaterial::compare(other);
}

} // namespace Plotvane
