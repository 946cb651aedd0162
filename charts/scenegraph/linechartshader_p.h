#pragma once

#include "sdfshader_p.h"

namespace Plotvane {

// Uploads a LineChartMaterial into the line shaders' uniform block.
class PLOTVANE_AUTOTEST_EXPORT LineChartShader : public SDFShader
{
public:
    // Byte offsets of the uniform block "buf" (std140), shared with linechart.vert/.frag.
    enum UniformOffset : int {
        MatrixOffset = 0,
        OpacityOffset = 64,
        LineWidthOffset = 68,
        AspectOffset = 72,
        SmoothingOffset = 76,
        UniformBlockSize = 80,
    };

    LineChartShader();

    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial) override;
};

} // namespace Plotvane
