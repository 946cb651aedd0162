#pragma once

#include "plotvaneglobal_p.h"

#include <QtQuick/QSGMaterial>

class QSGTexture;

namespace Plotvane {

// A dense scatter series drawn from its coverage, a byte per pixel packed four to a texel,
// tinted with the series' colour: a quarter of the upload of its pixels in colour.
class PLOTVANE_AUTOTEST_EXPORT ScatterPictureMaterial : public QSGMaterial
{
public:
    ScatterPictureMaterial();

    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode mode) const override;
    int compare(const QSGMaterial *other) const override;

    // Owned by the node.
    QSGTexture *texture = nullptr;
    // Pixels across a line of the texture: four per texel.
    float pixels = 4.0f;
    // Premultiplied red, green, blue and alpha (0 ... 1).
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Plotvane
