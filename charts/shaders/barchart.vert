#version 440

layout(location = 0) in vec4 in_vertex;
layout(location = 1) in vec2 in_uv;
layout(location = 2) in vec4 in_color;
layout(location = 3) in float in_value;

layout(location = 0) out vec2 uv;
layout(location = 1) out vec4 color;
layout(location = 2) out float value;

layout(std140, binding = 0) uniform buf {
    highp mat4 matrix;
    mediump float opacity;
    mediump vec2 aspect;
    mediump float radius;
    mediump vec4 backgroundColor;
} ubuf;

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    // The quad spans -aspect ... +aspect, its smaller side -1 ... +1; +y points down.
    uv = (in_uv * 2.0 - 1.0) * ubuf.aspect;
    color = in_color;
    value = in_value;
    gl_Position = ubuf.matrix * in_vertex;
}
