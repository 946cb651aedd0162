#pragma once

#include "sdfshader_p.h"

namespace Plotvane {

// Uploads a DenseLineMaterial into the dense line shaders' uniform block.
class PLOTVANE_AUTOTEST_EXPORT DenseLineShader : public SDFShader
{
public:
    // Byte offsets of the uniform block "buf" (std140), shared with denseline.vert/.frag.
    enum UniformOffset : int {
        MatrixOffset = 0,
        OpacityOffset = 64,
        HalfWidthOffset = 68,
        SmoothingOffset = 72,
        ColumnWidthOffset = 76,
        LineColorOffset = 80,
        FillColorOffset = 96,
        UniformBlockSize = 112,
    };

    DenseLineShader();

    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial) override;
};

} // namespace Plotvane
