#version 440

// A quad's four vertices carry the same bands and fill tops: flat spares the rasteriser
// interpolating them. GLSL 100 es and 120 have no such qualifier.
#if defined(QSHADER_GLSL) && QSHADER_GLSL_VERSION < 130
#define PLOTVANE_FLAT
#else
#define PLOTVANE_FLAT flat
#endif

#extension GL_GOOGLE_include_directive : require
#include "sdf.glsl"

layout(location = 0) in vec2 local;
// Rows (top, bottom) that the line covers in ten columns, two per vector: three before the
// quad's four, those four, and three after them.
layout(location = 1) PLOTVANE_FLAT in vec4 bands_0;
layout(location = 2) PLOTVANE_FLAT in vec4 bands_1;
layout(location = 3) PLOTVANE_FLAT in vec4 bands_2;
layout(location = 4) PLOTVANE_FLAT in vec4 bands_3;
layout(location = 5) PLOTVANE_FLAT in vec4 bands_4;
// Where the fill begins in each of the quad's columns.
layout(location = 6) PLOTVANE_FLAT in vec4 fillTops;

layout(location = 0) out vec4 out_color;

layout(std140, binding = 0) uniform buf {
    highp mat4 matrix;
    mediump float opacity;
    mediump float halfWidth;
    mediump float smoothing;
    mediump float columnWidth;
    mediump vec4 lineColor;
    mediump vec4 fillColor;
} ubuf;

// Squared distance to the rows a column covers, drawn as a vertical stroke at its centre,
// slot columns from the first one (three before the quad).
float strokeDistance2(vec2 band, float slot, float x, float y, float w)
{
    float dx = x - (slot - 2.5) * w;
    float dy = max(max(band.x - y, y - band.y), 0.0);
    return dx * dx + dy * dy;
}

void main()
{
    float x = local.x;
    float y = local.y;
    float w = ubuf.columnWidth;
    float d2 = strokeDistance2(bands_0.xy, 0.0, x, y, w);
    d2 = min(d2, strokeDistance2(bands_0.zw, 1.0, x, y, w));
    d2 = min(d2, strokeDistance2(bands_1.xy, 2.0, x, y, w));
    d2 = min(d2, strokeDistance2(bands_1.zw, 3.0, x, y, w));
    d2 = min(d2, strokeDistance2(bands_2.xy, 4.0, x, y, w));
    d2 = min(d2, strokeDistance2(bands_2.zw, 5.0, x, y, w));
    d2 = min(d2, strokeDistance2(bands_3.xy, 6.0, x, y, w));
    d2 = min(d2, strokeDistance2(bands_3.zw, 7.0, x, y, w));
    d2 = min(d2, strokeDistance2(bands_4.xy, 8.0, x, y, w));
    d2 = min(d2, strokeDistance2(bands_4.zw, 9.0, x, y, w));
    float d = sqrt(d2);

    // The area below the line in the fragment's own column, its edge spread over one device pixel.
    float column = floor(x / w);
    float fillTop = column < 1.0 ? fillTops.x : (column < 2.0 ? fillTops.y : (column < 3.0 ? fillTops.z : fillTops.w));
    vec4 color = sdf_premultiply(ubuf.fillColor) * clamp((y - fillTop) / w + 0.5, 0.0, 1.0);
    if (ubuf.halfWidth > 0.0)
        color = mix(color, sdf_premultiply(ubuf.lineColor),
                    1.0 - smoothstep(-ubuf.smoothing, ubuf.smoothing, d - ubuf.halfWidth));
    out_color = color * ubuf.opacity;
}
