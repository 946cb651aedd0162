#version 440

// A dense scatter series' coverage, tinted with its colour. The texture holds a byte per
// pixel, four pixels to a texel: u runs across ubuf.pixels pixels.
layout(location = 0) in vec2 texCoord;

layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    highp mat4 matrix;
    mediump float opacity;
    // Pixels across a line of the texture (four times its texels).
    highp float pixels;
    // Premultiplied.
    mediump vec4 color;
} ubuf;

layout(binding = 1) uniform sampler2D coverage;

void main()
{
    highp float pixel = min(floor(texCoord.x * ubuf.pixels), ubuf.pixels - 1.0);
    highp float texel = floor(pixel / 4.0);
    // The texel's centre, so that the channel and the texel sampled always agree.
    vec4 bytes = texture(coverage, vec2((texel + 0.5) * 4.0 / ubuf.pixels, texCoord.y));
    highp float channel = pixel - texel * 4.0;
    float c = channel < 0.5 ? bytes.r : (channel < 1.5 ? bytes.g : (channel < 2.5 ? bytes.b : bytes.a));
    fragColor = ubuf.color * (c * ubuf.opacity);
}
