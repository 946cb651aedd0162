#pragma once

#include "sdfshader_p.h"

namespace Plotvane {

// Uploads a ScatterMaterial into the scatter shaders' uniform block.
class PLOTVANE_AUTOTEST_EXPORT ScatterShader : public SDFShader
{
public:
    // Byte offsets of the uniform block "buf" (std140), shared with scatter.vert/.frag.
    enum UniformOffset : int {
        MatrixOffset = 0,
        OpacityOffset = 64,
        ShapeOffset = 68,
        OutlineWidthOffset = 72,
        OutlineColorOffset = 80,
        UniformBlockSize = 96,
    };

    ScatterShader();

    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial) override;
};

} // namespace Plotvane
