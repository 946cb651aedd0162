#version 440

#extension GL_GOOGLE_include_directive : require
#include "sdf.glsl"

layout(location = 0) in vec2 offset;
layout(location = 1) in vec2 box;
layout(location = 2) in float radius;
layout(location = 3) in vec4 color;

layout(location = 0) out vec4 out_color;

layout(std140, binding = 0) uniform buf {
    highp mat4 matrix;
    mediump float opacity;
    mediump float shape;
    mediump float outlineWidth;
    mediump float padding;
    mediump vec4 outlineColor;
} ubuf;

// Half the thickness of the arms of a cross or plus, as a fraction of the marker's half size.
const float ARM = 0.25;

// Equilateral triangle of side 2r pointing up (towards -y), centred on its centroid.
float sdf_triangle(vec2 p, float r)
{
    const float k = 1.7320508;
    p.y = -p.y;
    p.x = abs(p.x) - r;
    p.y = p.y + r / k;
    if (p.x + k * p.y > 0.0)
        p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
    p.x -= clamp(p.x, -2.0 * r, 0.0);
    return -length(p) * sign(p.y);
}

float sdf_plus(vec2 p, float r)
{
    return min(sdf_rectangle(p, vec2(r, ARM * r)), sdf_rectangle(p, vec2(ARM * r, r)));
}

float marker(vec2 p, float r)
{
    int shape = int(ubuf.shape + 0.5);
    if (shape == 1)
        return sdf_rectangle(p, vec2(r));
    if (shape == 2)
        return (abs(p.x) + abs(p.y) - r) * 0.70710678;
    if (shape == 3)
        return sdf_triangle(p, r);
    if (shape == 4)
        return sdf_plus(vec2(p.x + p.y, p.y - p.x) * 0.70710678, r);
    if (shape == 5)
        return sdf_plus(p, r);
    return length(p) - r;
}

void main()
{
    // Item pixels per device pixel.
    float pixel = max(fwidth(offset.x), 1e-6);
    // Markers merged into one stand for every centre of their box: the distance is taken from
    // the box's point nearest to the fragment.
    vec2 p = offset - clamp(offset, -box, box);
    // A dot of half a device pixel stays at the centre, so no marker is too small to ink a pixel.
    float d = min(marker(p, radius), length(p) - 0.5 * pixel);
    float coverage = clamp(0.5 - d / pixel, 0.0, 1.0);
    vec4 fill = sdf_premultiply(color);
    if (ubuf.outlineWidth > 0.0) {
        float inner = clamp(0.5 - (d + ubuf.outlineWidth) / pixel, 0.0, 1.0);
        fill = mix(sdf_premultiply(ubuf.outlineColor), fill, inner);
    }
    out_color = fill * coverage * ubuf.opacity;
}
