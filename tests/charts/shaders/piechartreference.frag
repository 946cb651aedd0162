#version 440

// The pie fragment shader as it was before it looked its segments up: every segment at
// every fragment. Kept to compare pixels with.

#extension GL_GOOGLE_include_directive : require
#include "../../../charts/shaders/sdf.glsl"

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
    highp float ownOrigin;
    highp float ownFrom;
    highp float ownTo;
    highp vec2 viewportHalf;
    highp float uvPerPixel;
    int sortedSegments;
} ubuf;

// A span of a full turn closes into a ring; the slack absorbs the float rounding of its ends.
bool closes(float from, float to)
{
    return to - from >= SDF_TWO_PI - 1.0e-5;
}

// A closed ring has no straight edges: as a sector, its seam would be an edge drawn as a
// hairline, and a filled disc would fade at its centre.
float closed_ring(float inner, float outer)
{
    float radius = length(uv);
    return inner > 0.0 ? sdf_annular(radius - (inner + outer) / 2.0, (outer - inner) / 2.0) : radius - outer;
}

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

    // A closed background has no ends to round.
    float background = closes(ubuf.fromAngle, ubuf.toAngle)
        ? closed_ring(ubuf.innerRadius, ubuf.outerRadius)
        : rounded_segment(ubuf.fromAngle, ubuf.toAngle, ubuf.innerRadius, ubuf.outerRadius, rounding + 0.001);
    color = sdf_render(background, color, sdf_premultiply(ubuf.backgroundColor));

    for (int i = 0; i < ubuf.segmentCount && i < 100; ++i) {
        vec2 segment = ubuf.segments[i];
        // Round ends stay: they are drawn even where a full segment meets itself.
        float sdf = rounding == 0.0 && closes(segment.x, segment.y)
            ? closed_ring(ubuf.innerRadius, ubuf.outerRadius)
            : rounded_segment(segment.x, segment.y, ubuf.innerRadius, ubuf.outerRadius, rounding);
        color = sdf_render(sdf, color, sdf_premultiply(ubuf.colors[i]));
    }

    // Nothing outside the item's rect.
    bool inside = abs(uv.x) <= ubuf.aspect.x && abs(uv.y) <= ubuf.aspect.y;
    out_color = inside ? color * ubuf.opacity : vec4(0.0);
}
