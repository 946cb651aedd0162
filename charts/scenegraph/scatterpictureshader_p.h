#pragma once

#include "sdfshader_p.h"

namespace Plotvane {

// Uploads a ScatterPictureMaterial: its uniforms and its coverage texture.
class PLOTVANE_AUTOTEST_EXPORT ScatterPictureShader : public SDFShader
{
public:
    // Byte offsets of the uniform block "buf" (std140), shared with scatterpicture.vert/.frag.
    enum UniformOffset : int {
        MatrixOffset = 0,
        OpacityOffset = 64,
        PixelsOffset = 68,
        ColorOffset = 80,
        UniformBlockSize = 96,
    };
    static constexpr int CoverageBinding = 1;

    ScatterPictureShader();

    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial) override;
    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *newMaterial,
                            QSGMaterial *oldMaterial) override;
};

} // namespace Plotvane
