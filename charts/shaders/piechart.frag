#version 440

#extension GL_GOOGLE_include_directive : require
#include "sdf.glsl"

layout(location = 0) in vec2 uv;

layout(location = 0) out vec4 out_color;

layout(std140, binding = 0) uniform buf {
    highp mat4 matrix;
    mediump float opacity;
    mediump vec2 aspect;
    mediump float innerRadius;
    mediump float outerRadius;
    mediump vec4 backgroundColor;
    int smoothEnds;
    mediump float fromAngle;
    mediump float toAngle;
    int segmentCount;
    mediump vec2 segments[100];
    mediump vec4 colors[100];
} ubuf;

// The segment shrunk by rounding at its ends and edges, then grown back: rounded corners.
float rounded_segment(float from, float to, float inner, float outer, float rounding)
{
    float start = from + rounding;
    float end = to - rounding;
    return sdf_torus_segment(uv, start, end, inner + rounding, outer - rounding) - rounding;
}

void main()
{
    vec4 color = vec4(0.0);

    float thickness = (ubuf.outerRadius - ubuf.innerRadius) / 2.0;
    float rounding = ubuf.smoothEnds > 0 ? thickness : 0.0;

    // A closed ring has no ends to round.
    float backgroundRounding = ubuf.toAngle - ubuf.fromAngle >= SDF_TWO_PI ? 0.001 : rounding + 0.001;
    color = sdf_render(rounded_segment(ubuf.fromAngle, ubuf.toAngle, ubuf.innerRadius, ubuf.outerRadius, backgroundRounding),
                       color, sdf_premultiply(ubuf.backgroundColor));

    for (int i = 0; i < ubuf.segmentCount && i < 100; ++i) {
        color = sdf_render(rounded_segment(ubuf.segments[i].x, ubuf.segments[i].y, ubuf.innerRadius, ubuf.outerRadius, rounding),
                           color, sdf_premultiply(ubuf.colors[i]));
    }

    out_color = color * ubuf.opacity;
}
