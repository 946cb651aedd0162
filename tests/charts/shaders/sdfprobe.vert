#version 440

layout(location = 0) in vec4 in_vertex;

layout(location = 0) out vec2 pos;

layout(std140, binding = 0) uniform buf {
    mat4 matrix;
    vec4 args;
    vec4 sourceColor;
    vec4 sdfColor;
    vec2 point;
    float probeX;
    int function;
    int result;
} ubuf;

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    // Item pixels: the probe sits at the window's origin.
    pos = in_vertex.xy;
    gl_Position = ubuf.matrix * in_vertex;
}
