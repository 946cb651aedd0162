#version 440

#extension GL_GOOGLE_include_directive : require
#include "sdf.glsl"

layout(location = 0) in vec2 local;
// Rows (top, bottom) that the line covers in the quad's column and its neighbours:
// near = (column - 1, column), far = (column + 1, column - 2), rest = (column + 2, fill top, -).
layout(location = 1) in vec4 near;
layout(location = 2) in vec4 far;
layout(location = 3) in vec4 rest;

layout(location = 0) out vec4 out_color;

layout(std140, binding = 0) uniform buf {
    highp mat4 matrix;
    mediump float opacity;
    mediump float halfWidth;
    mediump float smoothing;
    mediump float columnWidth;
    mediump vec4 lineColor;
    mediump vec4 fillColor;
} ubuf;

// Distance to the rows a column covers, drawn as a vertical stroke at the column's centre.
float bandDistance(vec2 band, float dx, float y)
{
    float dy = max(max(band.x - y, y - band.y), 0.0);
    return length(vec2(dx, dy));
}

void main()
{
    float y = local.y;
    float w = ubuf.columnWidth;
    float d = bandDistance(near.zw, local.x, y);
    d = min(d, bandDistance(near.xy, local.x + w, y));
    d = min(d, bandDistance(far.xy, local.x - w, y));
    d = min(d, bandDistance(far.zw, local.x + 2.0 * w, y));
    d = min(d, bandDistance(rest.xy, local.x - 2.0 * w, y));

    // The area below the line, its edge spread over one device pixel.
    vec4 color = sdf_premultiply(ubuf.fillColor) * clamp((y - rest.z) / w + 0.5, 0.0, 1.0);
    if (ubuf.halfWidth > 0.0)
        color = mix(color, sdf_premultiply(ubuf.lineColor),
                    1.0 - smoothstep(-ubuf.smoothing, ubuf.smoothing, d - ubuf.halfWidth));
    out_color = color * ubuf.opacity;
}
