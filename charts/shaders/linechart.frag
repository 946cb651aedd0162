#version 440

#extension GL_GOOGLE_include_directive : require
#include "sdf.glsl"

layout(location = 0) in vec2 uv;
layout(location = 1) in vec4 lineColor;
layout(location = 2) in vec4 fillColor;
layout(location = 3) in vec2 bounds;
layout(location = 4) in float count;
layout(location = 5) in vec4 points_0;
layout(location = 6) in vec4 points_1;
layout(location = 7) in vec4 points_2;
layout(location = 8) in vec4 points_3;
layout(location = 9) in vec4 points_4;
layout(location = 10) in vec4 points_5;
layout(location = 11) in vec4 points_6;

layout(location = 0) out vec4 out_color;

layout(std140, binding = 0) uniform buf {
    highp mat4 matrix;
    mediump float opacity;
    mediump float lineWidth;
    mediump float aspect;
    mediump float smoothing;
} ubuf;

const int MAX_OUTLINE_POINTS = 14;

vec2 outline[MAX_OUTLINE_POINTS];

// Signed distance from point to the closed polygon through the first count outline points,
// negative inside. The sign flips for every edge that a ray from the point crosses.
float sdf_polygon(vec2 point, int count)
{
    float nearest = dot(point - outline[0], point - outline[0]);
    float side = 1.0;
    for (int i = 0, j = count - 1; i < count && i < MAX_OUTLINE_POINTS; j = i, ++i) {
        vec2 e = outline[j] - outline[i];
        vec2 w = point - outline[i];
        // The outline repeats points; a zero-length edge is just its end point.
        float length2 = dot(e, e);
        vec2 b = w - e * (length2 > 0.0 ? clamp(dot(w, e) / length2, 0.0, 1.0) : 0.0);
        nearest = min(nearest, dot(b, b));
        bvec3 c = bvec3(point.y >= outline[i].y, point.y < outline[j].y, e.x * w.y > e.y * w.x);
        if (all(c) || all(not(c)))
            side = -side;
    }
    return side * sqrt(nearest);
}

void main()
{
    // Derivatives are taken before any fragment of the quad may leave.
    float fwidthUv = fwidth(uv.x + uv.y);
    int outlineCount = int(count + 0.5);
    if (outlineCount < 3)
        discard;

    // Beyond the rect, where a line on its top or bottom edge keeps its whole band, no fill.
    bool insideRect = uv.y >= 0.0 && uv.y <= ubuf.aspect;
    vec4 fill = insideRect ? sdf_premultiply(fillColor) : vec4(0.0);
    // Above the highest point nothing shows, below the lowest only the fill; the margin
    // keeps the band of the line and its anti-aliased edge, with one more edge's width to
    // spare. LineSegmentNode crops its quad to the same range.
    float range = max(0.0, ubuf.lineWidth) + 2.0 * ubuf.smoothing;
    if (uv.y > bounds.y + range)
        discard;
    if (uv.y < bounds.x - range) {
        out_color = fill * ubuf.opacity;
        return;
    }

    outline[0] = points_0.xy;
    outline[1] = points_0.zw;
    outline[2] = points_1.xy;
    outline[3] = points_1.zw;
    outline[4] = points_2.xy;
    outline[5] = points_2.zw;
    outline[6] = points_3.xy;
    outline[7] = points_3.zw;
    outline[8] = points_4.xy;
    outline[9] = points_4.zw;
    outline[10] = points_5.xy;
    outline[11] = points_5.zw;
    outline[12] = points_6.xy;
    outline[13] = points_6.zw;

    float d = sdf_polygon(uv, outlineCount);
    vec4 color = sdf_render(d, fwidthUv, vec4(0.0), fill, 1.0, ubuf.smoothing);
    if (ubuf.lineWidth > 0.0)
        color = mix(color, sdf_premultiply(lineColor), 1.0 - smoothstep(-ubuf.smoothing, ubuf.smoothing, abs(d) - ubuf.lineWidth));

    out_color = color * ubuf.opacity;
}
