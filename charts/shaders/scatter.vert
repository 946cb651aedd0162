#version 440

layout(location = 0) in vec4 in_vertex;
// Centre of the marker and half the extent of the box of centres it stands for (zero for a
// single marker), item pixels.
layout(location = 1) in vec4 in_centre;
layout(location = 2) in float in_radius;
layout(location = 3) in vec4 in_color;

layout(location = 0) out vec2 offset;
layout(location = 1) out vec2 box;
layout(location = 2) out float radius;
layout(location = 3) out vec4 color;

layout(std140, binding = 0) uniform buf {
    highp mat4 matrix;
    mediump float opacity;
    mediump float shape;
    mediump float outlineWidth;
    mediump float padding;
    mediump vec4 outlineColor;
} ubuf;

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    offset = in_vertex.xy - in_centre.xy;
    box = in_centre.zw;
    radius = in_radius;
    color = in_color;
    gl_Position = ubuf.matrix * in_vertex;
}
