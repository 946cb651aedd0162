#version 440

#extension GL_GOOGLE_include_directive : require
#include "sdf.glsl"

layout(location = 0) in vec2 uv;

layout(location = 0) out vec4 out_color;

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

// A span of a full turn closes into a ring; the slack absorbs the float rounding of its ends.
bool closes(float from, float to)
{
    return to - from >= SDF_TWO_PI - 1.0e-5;
}

// A closed ring has no straight edges: as a sector, its seam would be an edge drawn as a
// hairline, and a filled disc would fade at its centre.
float closed_ring(float inner, float outer)
{
    float radius = length(uv);
    return inner > 0.0 ? sdf_annular(radius - (inner + outer) / 2.0, (outer - inner) / 2.0) : radius - outer;
}

// The segment shrunk by rounding at its ends and edges, then grown back: rounded corners.
float rounded_segment(float from, float to, float inner, float outer, float rounding)
{
    float start = from + rounding;
    float end = to - rounding;
    return sdf_torus_segment(uv, start, end, inner + rounding, outer - rounding) - rounding;
}

// How far past a shape its anti-aliased edge can reach, in units of the uv distance across a
// pixel quad: sdf_render's ramp is 0.625 derivative widths and a distance field's derivative
// width is at most that distance; the factor 2 is slack for rounding and non-affine transforms.
const float EDGE_REACH = 2.0 * 0.625;
// How much further the fragments of one 2 x 2 quad can lie apart, with the same slack.
const float QUAD_REACH = 2.0;
// Slack for the single-precision angles.
const float ANGLE_SLACK = 1.0e-3;

// Half the angle under which a disc of the given radius around a point at distance
// `distance` from the centre is seen; more than pi when the disc holds the centre.
float angular_reach(float radius, float distance)
{
    return radius < distance ? asin(radius / distance) + ANGLE_SLACK : 4.0;
}

// How far, as an angle, theta lies outside the sector that sdf_torus_segment draws for the
// segment (from, to) shrunk by rounding: its start and end clamped as the function clamps them.
float angle_outside(float theta, float from, float to, float rounding)
{
    float end = to - rounding;
    float start = clamp(from + rounding, end - SDF_TWO_PI, end);
    float offset = theta - (start + end) / 2.0;
    offset -= SDF_TWO_PI * floor(offset / SDF_TWO_PI + 0.5);
    return abs(offset) - (end - start) / 2.0;
}

// How far, as an angle, a fragment at `turn` (radians after ownOrigin, within one turn) lies
// outside the part of the turn this block draws; 0 inside it.
float outside_own_part(float turn)
{
    float outside = max(max(ubuf.ownFrom - turn, turn - ubuf.ownTo), 0.0);
    outside = min(outside, max(max(ubuf.ownFrom - (turn + SDF_TWO_PI), turn + SDF_TWO_PI - ubuf.ownTo), 0.0));
    return min(outside, max(max(ubuf.ownFrom - (turn - SDF_TWO_PI), turn - SDF_TWO_PI - ubuf.ownTo), 0.0));
}

// Segments are looked at in groups of this many: where they follow one another around, a
// group whose span does not come near a fragment is passed over as a whole. Every fragment
// still walks the segments in the same order, one index at a time, so that the derivatives of
// a quad are taken between the same segment's fields.
const int GROUP = 8;

void main()
{
    vec4 color = vec4(0.0);

    float thickness = (ubuf.outerRadius - ubuf.innerRadius) / 2.0;
    float rounding = ubuf.smoothEnds > 0 ? thickness : 0.0;

    // A segment changes a fragment only where its field is below its edge ramp. Its field is
    // at least the distance to the ring and, outside its sector, the distance to the sector
    // grown by the rounding, so only segments whose sector comes that close need evaluating.
    // Derivatives need every fragment of a quad to evaluate the same segment: a segment is
    // evaluated where it reaches within a quad's width more, and applied only where it reaches.
    float quad = length(dFdx(uv)) + length(dFdy(uv));
    float edge = EDGE_REACH * quad;
    float evaluated = edge + QUAD_REACH * quad;
    float radius = length(uv);
    // Where the shrunk ring turns inside out or reaches past the centre, the sector bound does
    // not hold: every segment is evaluated, as everywhere before.
    bool bounded = ubuf.innerRadius + rounding >= 0.0 && thickness >= 0.0;
    float ringDistance = bounded ? abs(radius - (ubuf.innerRadius + ubuf.outerRadius) / 2.0) - thickness : -1.0;

    // atan(0, 0) is undefined; at the centre every angle is within reach anyway.
    float theta = radius > 0.0 ? atan(uv.x, uv.y) : 0.0;
    float appliedAngle = bounded ? angular_reach(rounding + edge, radius) : 4.0;
    float evaluatedAngle = bounded ? angular_reach(rounding + evaluated, radius) : 4.0;

    // Every block of a ring computes the same turn for a fragment, so exactly one owns it and
    // draws it whole, background included. Fragments within reach of the part are evaluated,
    // so that the derivatives of a quad that straddles its edge stay defined.
    float turn = theta - ubuf.ownOrigin;
    turn -= SDF_TWO_PI * floor(turn / SDF_TWO_PI);
    bool owned = turn >= ubuf.ownFrom && turn < ubuf.ownTo;

    // Far from the ring every field is past its edge ramp, the background's too: those
    // fragments stay transparent without evaluating anything.
    if (ringDistance < evaluated && outside_own_part(turn) < evaluatedAngle) {
        bool ringApplied = ringDistance < edge;
        // A closed background has no ends to round.
        float background = closes(ubuf.fromAngle, ubuf.toAngle)
            ? closed_ring(ubuf.innerRadius, ubuf.outerRadius)
            : rounded_segment(ubuf.fromAngle, ubuf.toAngle, ubuf.innerRadius, ubuf.outerRadius, rounding + 0.001);
        vec4 painted = sdf_render(background, color, sdf_premultiply(ubuf.backgroundColor));
        color = ringApplied ? painted : color;

        // A segment passes the test below only within evaluatedAngle of its sector shrunk by the
        // rounding, which lies within the rounding of its own angles, so within the group's span.
        int count = min(ubuf.segmentCount, 100);
        float groupReach = evaluatedAngle + rounding + ANGLE_SLACK;
        for (int group = 0; group < count; group += GROUP) {
            int last = min(group + GROUP, count) - 1;
            if (ubuf.sortedSegments != 0
                && angle_outside(theta, ubuf.segments[group].x, ubuf.segments[last].y, 0.0) >= groupReach)
                continue;
            for (int i = group; i <= last; ++i) {
                vec2 segment = ubuf.segments[i];
                float outside = angle_outside(theta, segment.x, segment.y, rounding);
                if (outside < evaluatedAngle) {
                    // Round ends stay: they are drawn even where a full segment meets itself.
                    float sdf = rounding == 0.0 && closes(segment.x, segment.y)
                        ? closed_ring(ubuf.innerRadius, ubuf.outerRadius)
                        : rounded_segment(segment.x, segment.y, ubuf.innerRadius, ubuf.outerRadius, rounding);
                    vec4 painted = sdf_render(sdf, fwidth(sdf), color, sdf_premultiply(ubuf.colors[i]), 1.0, 0.625);
                    color = ringApplied && outside < appliedAngle ? painted : color;
                }
            }
        }
    }

    // The band reaches past the item's rect where the ring touches its sides: the item's rect
    // still bounds what the ring draws.
    bool inside = abs(uv.x) <= ubuf.aspect.x && abs(uv.y) <= ubuf.aspect.y;
    out_color = owned && inside ? color * ubuf.opacity : vec4(0.0);
}
