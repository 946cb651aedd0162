// Signed distance functions shared by the chart shaders: negative inside a shape, zero on
// its edge, positive outside.

const float SDF_TWO_PI = 6.283185482025146484375;

// Distance to an axis-aligned rectangle centred at the origin with half-extents rect.
float sdf_rectangle(vec2 point, vec2 rect)
{
    vec2 d = abs(point) - rect;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}

// Grows a shape by amount; rounds its corners when it was shrunk by as much first.
float sdf_round(float sdf, float amount)
{
    return sdf - amount;
}

// An outline band of half-width thickness around a shape's edge.
float sdf_annular(float sdf, float thickness)
{
    return abs(sdf) - thickness;
}

// A sector of the ring between inner_radius and outer_radius, from angle start to end
// (radians, 0 along +y, growing towards +x). The clamped angles are written back.
float sdf_torus_segment(vec2 point, inout float start, inout float end, float inner_radius, float outer_radius)
{
    start = clamp(start, end - SDF_TWO_PI, end);
    end = clamp(end, start, start + SDF_TWO_PI);

    float angle = (end - start) / 2.0;
    float rotation = (start + end) / 2.0;

    vec2 rotated = vec2(point.x * cos(rotation) - point.y * sin(rotation),
                        point.x * sin(rotation) + point.y * cos(rotation));

    vec2 c = vec2(sin(angle), cos(angle));
    rotated.x = abs(rotated.x);

    float t = (outer_radius - inner_radius) / 2.0;
    float l = abs(length(rotated) - (inner_radius + t)) - t;

    float m = length(rotated - c * clamp(dot(rotated, c), inner_radius, outer_radius));
    return max(l, m * sign(c.y * rotated.x - c.x * rotated.y));
}

// Paints sdfColor over sourceColor with the shape's coverage; the edge ramp spans
// +-smoothing derivative widths of the field.
vec4 sdf_render(float sdf, float fwidthSdf, vec4 sourceColor, vec4 sdfColor, float alpha, float smoothing)
{
    float g = smoothing * fwidthSdf;
    return mix(sourceColor, sdfColor, alpha * (1.0 - smoothstep(-g, g, sdf)));
}

vec4 sdf_render(float sdf, vec4 sourceColor, vec4 sdfColor)
{
    return sdf_render(sdf, fwidth(sdf), sourceColor, sdfColor, 1.0, 0.625);
}

// Colours arrive straight; Qt Quick blends premultiplied, so they are premultiplied before
// they are mixed.
vec4 sdf_premultiply(vec4 color)
{
    return vec4(color.rgb * color.a, color.a);
}
