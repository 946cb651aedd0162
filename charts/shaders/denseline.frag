#version 440

#extension GL_GOOGLE_include_directive : require
#include "sdf.glsl"

layout(location = 0) in vec2 local;
// Rows (top, bottom) that the line covers in the columns at offsets 0, -1, +1, -2, +2, -3, +3
// from the quad's own, two per vector; the last one's second half is the top of the fill.
layout(location = 1) in vec4 bands_0;
layout(location = 2) in vec4 bands_1;
layout(location = 3) in vec4 bands_2;
layout(location = 4) in vec4 bands_3;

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
    float d = bandDistance(bands_0.xy, local.x, y);
    d = min(d, bandDistance(bands_0.zw, local.x + w, y));
    d = min(d, bandDistance(bands_1.xy, local.x - w, y));
    d = min(d, bandDistance(bands_1.zw, local.x + 2.0 * w, y));
    d = min(d, bandDistance(bands_2.xy, local.x - 2.0 * w, y));
    d = min(d, bandDistance(bands_2.zw, local.x + 3.0 * w, y));
    d = min(d, bandDistance(bands_3.xy, local.x - 3.0 * w, y));

    // The area below the line, its edge spread over one device pixel.
    vec4 color = sdf_premultiply(ubuf.fillColor) * clamp((y - bands_3.z) / w + 0.5, 0.0, 1.0);
    if (ubuf.halfWidth > 0.0)
        color = mix(color, sdf_premultiply(ubuf.lineColor),
                    1.0 - smoothstep(-ubuf.smoothing, ubuf.smoothing, d - ubuf.halfWidth));
    out_color = color * ubuf.opacity;
}
