#pragma once

#include "sdfshader_p.h"

namespace Plotvane {

// Uploads a BarChartMaterial into the bar shaders' uniform block.
class PLOTVANE_AUTOTEST_EXPORT BarChartShader : public SDFShader
{
public:
    // Byte offsets of the uniform block "buf" (std140), shared with barchart.vert/.frag.
    enum UniformOffset : int {
        MatrixOffset = 0,
        OpacityOffset = 64,
        AspectOffset = 72,
        RadiusOffset = 80,
        BackgroundColorOffset = 96,
        UniformBlockSize = 112,
    };

    BarChartShader();

    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial) override;
};

} // namespace Plotvane
