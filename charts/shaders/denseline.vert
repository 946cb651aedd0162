#version 440

layout(location = 0) in vec4 in_vertex;
layout(location = 1) in float in_offset;
layout(location = 2) in vec4 in_near;
layout(location = 3) in vec4 in_far;
layout(location = 4) in vec4 in_rest;

layout(location = 0) out vec2 local;
layout(location = 1) out vec4 near;
layout(location = 2) out vec4 far;
layout(location = 3) out vec4 rest;

layout(std140, binding = 0) uniform buf {
    highp mat4 matrix;
    mediump float opacity;
    mediump float halfWidth;
    mediump float smoothing;
    mediump float columnWidth;
    mediump vec4 lineColor;
    mediump vec4 fillColor;
} ubuf;

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    // x: offset from the centre of the quad's column, y: item y; both in item pixels.
    local = vec2(in_offset, in_vertex.y);
    near = in_near;
    far = in_far;
    rest = in_rest;
    gl_Position = ubuf.matrix * in_vertex;
}
