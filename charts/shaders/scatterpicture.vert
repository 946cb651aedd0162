#version 440

layout(location = 0) in vec4 in_vertex;
layout(location = 1) in vec2 in_texCoord;

layout(location = 0) out vec2 texCoord;

layout(std140, binding = 0) uniform buf {
    highp mat4 matrix;
    mediump float opacity;
    highp float pixels;
    mediump vec4 color;
} ubuf;

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    texCoord = in_texCoord;
    gl_Position = ubuf.matrix * in_vertex;
}
