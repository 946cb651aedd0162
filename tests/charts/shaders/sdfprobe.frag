#version 440

#extension GL_GOOGLE_include_directive : require
#include "../../../charts/shaders/sdf.glsl"

layout(location = 0) in vec2 pos;

layout(location = 0) out vec4 out_color;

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

// Must match SdfProbe::Function and SdfProbe::Result.
const int RECTANGLE = 0;
const int ROUND = 1;
const int ANNULAR = 2;
const int TORUS_SEGMENT = 3;
const int RENDER = 4;
const int RENDER_DEFAULT = 5;

const int RESULT_START = 1;
const int RESULT_END = 2;

// One value at three scales (range +-4, +-1, +-0.25): the finest unclipped channel reads it
// precisely, the coarser ones still tell large values apart.
vec4 encode(float v)
{
    return vec4(clamp(vec3(0.5 + v / 8.0, 0.5 + v / 2.0, 0.5 + v * 2.0), 0.0, 1.0), 1.0);
}

void main()
{
    if (ubuf.function == RECTANGLE) {
        out_color = encode(sdf_rectangle(ubuf.point, ubuf.args.xy));
    } else if (ubuf.function == ROUND) {
        out_color = encode(sdf_round(ubuf.args.x, ubuf.args.y));
    } else if (ubuf.function == ANNULAR) {
        out_color = encode(sdf_annular(ubuf.args.x, ubuf.args.y));
    } else if (ubuf.function == TORUS_SEGMENT) {
        float start = ubuf.args.x;
        float end = ubuf.args.y;
        float d = sdf_torus_segment(ubuf.point, start, end, ubuf.args.z, ubuf.args.w);
        out_color = encode(ubuf.result == RESULT_START ? start : ubuf.result == RESULT_END ? end : d);
    } else if (ubuf.function == RENDER) {
        // args: sdf, fwidthSdf, alpha, smoothing
        out_color = sdf_render(ubuf.args.x, ubuf.args.y, ubuf.sourceColor, ubuf.sdfColor, ubuf.args.z, ubuf.args.w);
    } else if (ubuf.function == RENDER_DEFAULT) {
        // A field that grows by args.y per pixel to the right and is args.x at the probed
        // pixel, so that fwidth() has something to measure.
        float field = ubuf.args.x + (pos.x - ubuf.probeX) * ubuf.args.y;
        out_color = sdf_render(field, ubuf.sourceColor, ubuf.sdfColor);
    } else {
        out_color = vec4(1.0, 0.0, 1.0, 1.0);
    }
}
