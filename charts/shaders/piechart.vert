#version 440

layout(location = 0) in vec4 in_vertex;
layout(location = 1) in vec2 in_uv;

layout(location = 0) out vec2 uv;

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
} ubuf;

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    // One uv unit is half the quad's smaller side; +y points up on screen.
    uv = (2.0 * in_uv - 1.0) * ubuf.aspect;
    uv.y = -uv.y;
    gl_Position = ubuf.matrix * in_vertex;
}
