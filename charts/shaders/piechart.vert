#version 440

layout(location = 0) in vec4 in_vertex;
layout(location = 1) in vec2 in_uv;
// xy: the radial direction, zw: the sideways direction, in item pixels per unit of reach.
layout(location = 2) in vec4 in_push;
// x, y, z: the radial distance as base + growth * reach, never below z * reach; w: the sideways
// distance besides the reach.
layout(location = 3) in vec4 in_grow;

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
    highp vec2 viewportHalf;
    highp float uvPerPixel;
    int sortedSegments;
} ubuf;

out gl_PerVertex { vec4 gl_Position; };

// How many device pixels the geometry reaches past what the ring draws: the fragment shader's
// edge ramp changes pixels up to 2.5 device pixels out, the rest is slack.
const float REACH = 4.0;

void main()
{
    // Item pixels that make REACH device pixels in the direction the item is shrunk most
    // (the smaller singular value of the item-to-device map); a collapsed map reaches far.
    vec4 base = ubuf.matrix * vec4(in_vertex.xy, 0.0, 1.0);
    mat2 toDevice = mat2(ubuf.matrix[0].xy * ubuf.viewportHalf, ubuf.matrix[1].xy * ubuf.viewportHalf)
                  / max(abs(base.w), 1.0e-20);
    float squares = dot(toDevice[0], toDevice[0]) + dot(toDevice[1], toDevice[1]);
    float det = abs(determinant(toDevice));
    float largest = sqrt(max((squares + sqrt(max(squares * squares - 4.0 * det * det, 0.0))) / 2.0, 1.0e-30));
    float reach = REACH / max(det / largest, 1.0e-6);

    vec2 offset = in_push.xy * max(in_grow.x + in_grow.y * reach, in_grow.z * reach) + in_push.zw * (in_grow.w + reach);

    // One uv unit is half the quad's smaller side; +y points up on screen.
    uv = (2.0 * in_uv - 1.0) * ubuf.aspect + offset * ubuf.uvPerPixel;
    uv.y = -uv.y;
    gl_Position = ubuf.matrix * vec4(in_vertex.xy + offset, 0.0, 1.0);
}
