#pragma once

#include "sdfshader_p.h"

namespace Plotvane {

// Uploads a PieChartMaterial into the pie shaders' uniform block.
class PLOTVANE_AUTOTEST_EXPORT PieChartShader : public SDFShader
{
public:
    // Byte offsets of the uniform block "buf" (std140), shared with piechart.vert/.frag.
    enum UniformOffset : int {
        MatrixOffset = 0,
        OpacityOffset = 64,
        AspectOffset = 72,
        InnerRadiusOffset = 80,
        OuterRadiusOffset = 84,
        BackgroundColorOffset = 96,
        SmoothEndsOffset = 112,
        FromAngleOffset = 116,
        ToAngleOffset = 120,
        SegmentCountOffset = 124,
        SegmentsOffset = 128,
        ColorsOffset = 1728,
        OwnOriginOffset = 3328,
        OwnFromOffset = 3332,
        OwnToOffset = 3336,
        ViewportHalfOffset = 3344,
        UvPerPixelOffset = 3352,
        SortedSegmentsOffset = 3356,
        UniformBlockSize = 3360,
    };
    // std140 gives every array element of the block 16 bytes.
    static constexpr int ArrayStride = 16;

    PieChartShader();

    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial) override;
};

} // namespace Plotvane
