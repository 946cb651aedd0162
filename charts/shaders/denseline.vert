#version 440

// A quad's four vertices carry the same bands and fill tops: flat spares the rasteriser
// interpolating them. GLSL 100 es and 120 have no such qualifier.
#if defined(QSHADER_GLSL) && QSHADER_GLSL_VERSION < 130
#define PLOTVANE_FLAT
#else
#define PLOTVANE_FLAT flat
#endif

layout(location = 0) in vec4 in_vertex;
layout(location = 1) in float in_offset;
layout(location = 2) in vec4 in_bands_0;
layout(location = 3) in vec4 in_bands_1;
layout(location = 4) in vec4 in_bands_2;
layout(location = 5) in vec4 in_bands_3;
layout(location = 6) in vec4 in_bands_4;
// 7 is left free for the batchable variant.
layout(location = 8) in vec4 in_fillTops;

layout(location = 0) out vec2 local;
layout(location = 1) PLOTVANE_FLAT out vec4 bands_0;
layout(location = 2) PLOTVANE_FLAT out vec4 bands_1;
layout(location = 3) PLOTVANE_FLAT out vec4 bands_2;
layout(location = 4) PLOTVANE_FLAT out vec4 bands_3;
layout(location = 5) PLOTVANE_FLAT out vec4 bands_4;
layout(location = 6) PLOTVANE_FLAT out vec4 fillTops;

layout(std140, binding = 0) uniform buf {
    highp mat4 matrix;
    mediump float opacity;
    mediump float halfWidth;
    mediump float smoothing;
    mediump float columnWidth;
    mediump vec4 lineColor;
    mediump vec4 fillColor;
} ubuf;

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    // x: offset from the left of the quad's first column, y: item y; both in item pixels.
    local = vec2(in_offset, in_vertex.y);
    bands_0 = in_bands_0;
    bands_1 = in_bands_1;
    bands_2 = in_bands_2;
    bands_3 = in_bands_3;
    bands_4 = in_bands_4;
    fillTops = in_fillTops;
    gl_Position = ubuf.matrix * in_vertex;
}
