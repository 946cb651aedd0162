#version 440

layout(location = 0) in vec4 in_vertex;
layout(location = 1) in vec2 in_uv;
layout(location = 2) in vec4 in_lineColor;
layout(location = 3) in vec4 in_fillColor;
layout(location = 4) in vec2 in_bounds;
layout(location = 5) in float in_count;
// Two outline points per attribute; 6 and 7 are left free for the batchable variant.
layout(location = 8) in vec4 in_points_0;
layout(location = 9) in vec4 in_points_1;
layout(location = 10) in vec4 in_points_2;
layout(location = 11) in vec4 in_points_3;
layout(location = 12) in vec4 in_points_4;
layout(location = 13) in vec4 in_points_5;
layout(location = 14) in vec4 in_points_6;

layout(location = 0) out vec2 uv;
layout(location = 1) out vec4 lineColor;
layout(location = 2) out vec4 fillColor;
layout(location = 3) out vec2 bounds;
layout(location = 4) out float count;
layout(location = 5) out vec4 points_0;
layout(location = 6) out vec4 points_1;
layout(location = 7) out vec4 points_2;
layout(location = 8) out vec4 points_3;
layout(location = 9) out vec4 points_4;
layout(location = 10) out vec4 points_5;
layout(location = 11) out vec4 points_6;

layout(std140, binding = 0) uniform buf {
    highp mat4 matrix;
    mediump float opacity;
    mediump float lineWidth;
    mediump float aspect;
    mediump float smoothing;
} ubuf;

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    // uv in chart widths: y from 0 at the bottom of the quad to aspect at its top, like the outline.
    uv = vec2(in_uv.x, (1.0 - in_uv.y) * ubuf.aspect);
    lineColor = in_lineColor;
    fillColor = in_fillColor;
    bounds = in_bounds;
    count = in_count;
    points_0 = in_points_0;
    points_1 = in_points_1;
    points_2 = in_points_2;
    points_3 = in_points_3;
    points_4 = in_points_4;
    points_5 = in_points_5;
    points_6 = in_points_6;
    gl_Position = ubuf.matrix * in_vertex;
}
