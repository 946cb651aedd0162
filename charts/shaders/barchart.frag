#version 440

#extension GL_GOOGLE_include_directive : require
#include "sdf.glsl"

layout(location = 0) in vec2 uv;
layout(location = 1) in vec4 color;
layout(location = 2) in float value;

layout(location = 0) out vec4 out_color;

layout(std140, binding = 0) uniform buf {
    highp mat4 matrix;
    mediump float opacity;
    mediump vec2 aspect;
    mediump float radius;
    mediump vec4 backgroundColor;
} ubuf;

void main()
{
    vec4 result = vec4(0.0);

    // Both shapes span the quad's full width, also for bars wider than tall.
    float background = sdf_round(sdf_rectangle(uv, ubuf.aspect - ubuf.radius), ubuf.radius);
    result = sdf_render(background, result, sdf_premultiply(ubuf.backgroundColor));

    // The foreground rests on the quad's bottom edge and is 2 * value tall. Without a visible
    // background BarNode's quad ends just above it, so nothing may be drawn higher.
    float foreground = sdf_round(sdf_rectangle(vec2(uv.x, uv.y - ubuf.aspect.y + value),
                                               vec2(ubuf.aspect.x, value) - ubuf.radius), ubuf.radius);
    // A bar of value 0 would still leave a faint line along its base.
    float shown = value > 0.0 ? 1.0 : 0.0;
    result = sdf_render(foreground, fwidth(foreground), result, sdf_premultiply(color), shown, 0.625);

    out_color = result * ubuf.opacity;
}
