#include "markerraster_p.h"

#include "chartreading_p.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Plotvane {

namespace {
constexpr float Arm = 0.25f; // as ARM in scatter.frag
// Bytes of coverage a union takes at once: a short run in one vector instruction.
constexpr int Lane = 8;

// The larger coverage of each pixel of a run, its padding included: a lane at a time.
void unite(quint8 *target, const quint8 *source, int length)
{
    for (int lane = 0; lane < length; lane += Lane, target += Lane, source += Lane) {
        for (int k = 0; k < Lane; ++k)
            target[k] = std::max(target[k], source[k]);
    }
}

// A stamp's block united with the picture from target down, its columns stride bytes apart.
void uniteBlock(quint8 *target, qsizetype stride, const quint8 *block, int columns)
{
#if defined(__SSE2__)
    static_assert(MarkerRaster::Block == sizeof(__m128i));
    for (int c = 0; c < columns; ++c, target += stride, block += MarkerRaster::Block) {
        const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i *>(target));
        const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(target), _mm_max_epu8(below, above));
    }
#else
    for (int c = 0; c < columns; ++c, target += stride, block += MarkerRaster::Block) {
        for (int k = 0; k < MarkerRaster::Block; ++k)
            target[k] = std::max(target[k], block[k]);
    }
#endif
}

// The floor of a positive value without a call into the maths library.
int floorPositive(float v)
{
    return int(v);
}

float length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

float rectangle(float x, float y, float w, float h)
{
    const float dx = std::abs(x) - w;
    const float dy = std::abs(y) - h;
    return length(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}

float triangle(float x, float y, float r)
{
    constexpr float k = 1.7320508f;
    y = -y;
    x = std::abs(x) - r;
    y = y + r / k;
    if (x + k * y > 0.0f) {
        const float nx = (x - k * y) / 2.0f;
        const float ny = (-k * x - y) / 2.0f;
        x = nx;
        y = ny;
    }
    x -= std::clamp(x, -2.0f * r, 0.0f);
    return -length(x, y) * (y > 0.0f ? 1.0f : (y < 0.0f ? -1.0f : 0.0f));
}

float plus(float x, float y, float r)
{
    return std::min(rectangle(x, y, r, Arm * r), rectangle(x, y, Arm * r, r));
}

float marker(int shape, float x, float y, float r)
{
    switch (shape) {
    case 1:
        return rectangle(x, y, r, r);
    case 2:
        return (std::abs(x) + std::abs(y) - r) * 0.70710678f;
    case 3:
        return triangle(x, y, r);
    case 4:
        return plus((x + y) * 0.70710678f, (y - x) * 0.70710678f, r);
    case 5:
        return plus(x, y, r);
    default:
        return length(x, y) - r;
    }
}

struct Premultiplied
{
    float r, g, b, a;
};

Premultiplied premultiply(QRgb color)
{
    const float a = float(qAlpha(color)) / 255.0f;
    return {float(qRed(color)) / 255.0f * a, float(qGreen(color)) / 255.0f * a, float(qBlue(color)) / 255.0f * a, a};
}
}

float MarkerRaster::reach(int shape)
{
    // The triangle's apex lies 2 / sqrt(3) of its half side above its centroid.
    return shape == 3 ? 1.1547006f : 1.0f;
}

namespace {
// Coverage and fill share (0 ... 1) of a pixel whose centre is at (x, y) from the marker's
// centre, in pixels, the marker standing for every centre in the box of half extents bx, by.
std::pair<float, float> coverageAt(int shape, float x, float y, float bx, float by, float r, float outline)
{
    const float qx = x - std::clamp(x, -bx, bx);
    const float qy = y - std::clamp(y, -by, by);
    // As in the shader: a dot of half a pixel stays however small the marker is.
    const float d = std::min(marker(shape, qx, qy, r), length(qx, qy) - 0.5f);
    return {std::clamp(0.5f - d, 0.0f, 1.0f), outline > 0.0f ? std::clamp(0.5f - (d + outline), 0.0f, 1.0f) : 1.0f};
}

quint32 divide255(quint32 x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Source over destination, both premultiplied, the source at coverage (0 ... 255).
QRgb over(QRgb source, quint32 coverage, QRgb below)
{
    const quint32 a = divide255(quint32(qAlpha(source)) * coverage);
    const quint32 keep = 255 - a;
    return qRgba(int(divide255(quint32(qRed(source)) * coverage) + divide255(quint32(qRed(below)) * keep)),
                 int(divide255(quint32(qGreen(source)) * coverage) + divide255(quint32(qGreen(below)) * keep)),
                 int(divide255(quint32(qBlue(source)) * coverage) + divide255(quint32(qBlue(below)) * keep)),
                 int(a + divide255(quint32(qAlpha(below)) * keep)));
}

// A run of length pixels down column x from row top, clipped to a picture of width × height:
// visit(from, to) with the rows of the run inside it, if any.
template<typename Visit>
void forRowsInside(int x, int top, int length, int width, int height, Visit &&visit)
{
    if (x < 0 || x >= width)
        return;
    const int from = std::max(0, -top);
    const int to = std::min(length, height - top);
    if (from < to)
        visit(from, to);
}

QRgb mixed(QRgb outline, QRgb fill, quint32 inner)
{
    const auto channel = [inner](int a, int b) { return int(divide255(quint32(a) * (255 - inner) + quint32(b) * inner)); };
    return qRgba(channel(qRed(outline), qRed(fill)), channel(qGreen(outline), qGreen(fill)),
                 channel(qBlue(outline), qBlue(fill)), channel(qAlpha(outline), qAlpha(fill)));
}
}

void MarkerRaster::build(Stamp *target, int fx, int fy, int bx, int by)
{
    Stamp &stamp = *target;
    stamp.ready = true;
    const float step = 1.0f / Steps;
    const float boxX = float(bx) * step;
    const float boxY = float(by) * step;
    const int extent = int(std::ceil(m_radius * reach(m_shape) + float(BoxSteps) * step + 0.5f)) + 1;
    for (int dx = -extent; dx <= extent; ++dx) {
        Run run {qint16(dx), 0, 0, quint16(stamp.coverage.size())};
        for (int dy = -extent; dy <= extent; ++dy) {
            // The pixel's centre from the stamp's centre, which lies fx steps into pixel 0.
            const auto [coverage, inner] = coverageAt(m_shape, float(dx) + 0.5f - float(fx) * step,
                                                      float(dy) + 0.5f - float(fy) * step, boxX, boxY, m_radius, m_outline);
            const int c = int(coverage * 255.0f + 0.5f);
            if (c == 0 && run.length == 0)
                continue;
            if (run.length == 0)
                run.dy = qint16(dy);
            // Zeros inside a run (between a cross's arms) are stored too: they change nothing.
            run.length = qint16(dy - run.dy + 1);
            stamp.coverage.push_back(quint8(c));
            stamp.inner.push_back(quint8(int(inner * 255.0f + 0.5f)));
        }
        // Trailing zeros are dropped.
        while (run.length > 0 && stamp.coverage.back() == 0) {
            stamp.coverage.pop_back();
            stamp.inner.pop_back();
            --run.length;
        }
        if (run.length == 0)
            continue;
        // Padded with zeros to whole lanes, which the union takes a lane at a time.
        while ((stamp.coverage.size() - run.offset) % Lane != 0) {
            stamp.coverage.push_back(0);
            stamp.inner.push_back(0);
        }
        if (stamp.runs.empty()) {
            stamp.left = stamp.right = dx;
            stamp.top = stamp.bottom = run.dy;
        }
        stamp.left = std::min(stamp.left, int(dx));
        stamp.right = std::max(stamp.right, int(dx));
        stamp.top = std::min(stamp.top, int(run.dy));
        stamp.bottom = std::max(stamp.bottom, int(run.dy) + int(stamp.coverage.size() - run.offset) - 1);
        stamp.runs.push_back(run);
    }
    if (stamp.runs.empty())
        return;
    // The block's rows: the runs' own, without their padding.
    int top = stamp.runs.front().dy, bottom = top;
    for (const Run &run : stamp.runs) {
        top = std::min(top, int(run.dy));
        bottom = std::max(bottom, int(run.dy) + int(run.length) - 1);
    }
    const int columns = stamp.right - stamp.left + 1;
    if (bottom - top + 1 > Block || columns > Block)
        return;
    stamp.blockLeft = stamp.left;
    stamp.blockTop = top;
    stamp.blockBottom = bottom;
    stamp.blockColumns = columns;
    stamp.block.assign(size_t(columns * Block), 0);
    for (const Run &run : stamp.runs) {
        std::copy_n(stamp.coverage.begin() + run.offset, run.length,
                    stamp.block.begin() + (run.dx - stamp.left) * Block + (run.dy - top));
    }
}

MarkerRaster::Picture MarkerRaster::paint(QImage *image, int columns, int rows, QPointF origin, double cell,
                                          std::span<const ScatterMarker> markers, const Style &style)
{
    // Item columns are the image's lines.
    const int width = std::max(columns, 0);
    const int height = std::max(rows, 0);
    const bool oneSize = !markers.empty()
        && std::all_of(markers.begin(), markers.end(), [&](const ScatterMarker &m) { return m.radius == markers.front().radius; });
    const bool union_ = oneSize && style.outlineWidth <= 0.0f
        && std::all_of(markers.begin(), markers.end(), [&](const ScatterMarker &m) { return m.color == markers.front().color; });
    const Picture picture = union_ ? Picture::Coverage : Picture::Colors;
    // Coverage takes a byte per pixel, four pixels to a texel.
    const int texels = union_ ? (height + 3) / 4 : height;
    const QImage::Format format = union_ ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_ARGB32_Premultiplied;
    if (image->width() != texels || image->height() != width || image->format() != format)
        *image = QImage(texels, width, format);
    image->fill(0);
    if (width == 0 || height == 0 || image->isNull() || !(cell > 0.0))
        return picture;
    const float scale = float(1.0 / cell);
    if (oneSize) {
        const float radius = markers.front().radius * scale;
        const float outline = style.outlineWidth * scale;
        if (style.shape != m_shape || radius != m_radius || outline != m_outline) {
            m_shape = style.shape;
            m_radius = radius;
            m_outline = outline;
            m_stamps.assign(size_t(Steps * Steps * BoxSteps * BoxSteps), Stamp());
            m_blocks.clear();
        }
        const QRgb outlineColor = qPremultiply(style.outlineColor);
        ChartReading::clearUpperVectorState();
        // Pointers held apart from the members: a store through a byte may alias anything,
        // which would reload them for every pixel.
        uchar *const bits = image->bits();
        const qsizetype stride = image->bytesPerLine();
        // The centre to the nearest step, the box grown by the half step that moves it and
        // rounded up to whole steps. Centres lie inside the picture's margin: positive.
        const double originX = origin.x(), originY = origin.y();
        const auto stepsOf = [&](float v, double from) {
            return unsigned(floorPositive(std::max(0.0f, float((v - from) * scale) * Steps + 0.5f)));
        };
        const auto boxStepsOf = [&](float half) {
            const float q = std::max(0.0f, (half * scale + 0.5f / Steps) * Steps);
            // The ceiling, at most BoxSteps - 1, without a round trip through an integer.
            return int(q > 0.0f) + int(q > 1.0f) + int(q > 2.0f);
        };
        static_assert(BoxSteps == 4 && Steps == 4);
        if (union_) {
            // Most markers of a union fit in a block: its table keeps what this loop reads
            // together, sixteen bytes a stamp.
            if (m_blocks.size() != m_stamps.size())
                m_blocks.assign(m_stamps.size(), BlockRef());
            BlockRef *const blocks = m_blocks.data();
            for (const ScatterMarker &m : markers) {
                const unsigned sx = stepsOf(m.x, originX);
                const unsigned sy = stepsOf(m.y, originY);
                const int px = int(sx / Steps);
                const int py = int(sy / Steps);
                const unsigned key = (((sx % Steps) * Steps + sy % Steps) * BoxSteps + unsigned(boxStepsOf(m.halfBoxWidth))) * BoxSteps
                    + unsigned(boxStepsOf(m.halfBoxHeight));
                BlockRef &ref = blocks[key];
                if (!ref.data && ref.columns >= 0) {
                    const Stamp &taps = stamp(int(sx % Steps), int(sy % Steps), boxStepsOf(m.halfBoxWidth), boxStepsOf(m.halfBoxHeight));
                    ref = {taps.blockColumns > 0 ? taps.block.data() : nullptr, qint16(taps.blockLeft), qint16(taps.blockTop),
                           qint16(taps.blockBottom), qint16(taps.blockColumns > 0 ? taps.blockColumns : -1)};
                }
                if (ref.data && px + ref.left >= 0 && px + ref.left + ref.columns <= width && py + ref.top >= 0
                    && py + ref.bottom < height && py + ref.top + Block <= stride) {
                    // The block's rows below the stamp's are zeros: they leave the line's
                    // padding as it is.
                    uniteBlock(bits + (px + ref.left) * stride + py + ref.top, stride, ref.data, ref.columns);
                    continue;
                }
                const Stamp &taps = stamp(int(sx % Steps), int(sy % Steps), boxStepsOf(m.halfBoxWidth), boxStepsOf(m.halfBoxHeight));
                if (px + taps.left >= 0 && px + taps.right < width && py + taps.top >= 0 && py + taps.bottom < height) {
                    for (const Run &run : taps.runs)
                        unite(bits + (px + run.dx) * stride + py + run.dy, taps.coverage.data() + run.offset, run.length);
                    continue;
                }
                for (const Run &run : taps.runs) {
                    const int x = px + run.dx;
                    const int top = py + run.dy;
                    forRowsInside(x, top, run.length, width, height, [&](int from, int to) {
                        quint8 *target = bits + x * stride + top;
                        const quint8 *source = taps.coverage.data() + run.offset;
                        for (int k = from; k < to; ++k)
                            target[k] = std::max(target[k], source[k]);
                    });
                }
            }
            return picture;
        }
        // Colours composited marker over marker.
        for (const ScatterMarker &m : markers) {
            const unsigned sx = stepsOf(m.x, originX);
            const unsigned sy = stepsOf(m.y, originY);
            const int px = int(sx / Steps);
            const int py = int(sy / Steps);
            const Stamp &taps = stamp(int(sx % Steps), int(sy % Steps), boxStepsOf(m.halfBoxWidth), boxStepsOf(m.halfBoxHeight));
            const QRgb fill = qPremultiply(m.color);
            const bool opaque = qAlpha(fill) == 255 && m_outline <= 0.0f;
            const quint8 *const coverage = taps.coverage.data();
            const quint8 *const inner = taps.inner.data();
            for (const Run &run : taps.runs) {
                const int x = px + run.dx;
                const int top = py + run.dy;
                forRowsInside(x, top, run.length, width, height, [&](int from, int to) {
                    const quint8 *source = coverage + run.offset;
                    QRgb *target = reinterpret_cast<QRgb *>(bits + x * stride) + top;
                    for (int k = from; k < to; ++k) {
                        if (opaque && source[k] == 255)
                            target[k] = fill;
                        else if (source[k] > 0)
                            target[k] = over(m_outline > 0.0f ? mixed(outlineColor, fill, inner[run.offset + k]) : fill, source[k], target[k]);
                    }
                });
            }
        }
        return picture;
    }
    const float outline = style.outlineWidth * scale;
    const Premultiplied outlineColor = premultiply(style.outlineColor);
    const float shapeReach = reach(style.shape);
    auto *pixels = reinterpret_cast<QRgb *>(image->bits());
    const qsizetype stride = image->bytesPerLine() / qsizetype(sizeof(QRgb));
    for (const ScatterMarker &m : markers) {
        // In pixels of the image, whose centres lie at half pixels.
        const float cx = float((m.x - origin.x()) * scale);
        const float cy = float((m.y - origin.y()) * scale);
        const float bx = m.halfBoxWidth * scale;
        const float by = m.halfBoxHeight * scale;
        const float r = m.radius * scale;
        // The edge ramp ends half a pixel outside the shape.
        const float extent = r * shapeReach + 0.5f;
        const int left = std::max(0, int(std::floor(cx - bx - extent)));
        const int right = std::min(width - 1, int(std::ceil(cx + bx + extent)));
        const int top = std::max(0, int(std::floor(cy - by - extent)));
        const int bottom = std::min(height - 1, int(std::ceil(cy + by + extent)));
        const Premultiplied fill = premultiply(m.color);
        for (int px = left; px <= right; ++px) {
            QRgb *line = pixels + px * stride;
            for (int py = top; py <= bottom; ++py) {
                const float oy = float(py) + 0.5f - cy;
                const auto [coverage, inner] = coverageAt(style.shape, float(px) + 0.5f - cx, oy, bx, by, r, outline);
                if (coverage <= 0.0f)
                    continue;
                Premultiplied c = fill;
                if (outline > 0.0f) {
                    c = {outlineColor.r + (fill.r - outlineColor.r) * inner, outlineColor.g + (fill.g - outlineColor.g) * inner,
                         outlineColor.b + (fill.b - outlineColor.b) * inner, outlineColor.a + (fill.a - outlineColor.a) * inner};
                }
                const QRgb below = line[py];
                const float keep = 1.0f - c.a * coverage;
                const auto channel = [&](float top, int bottom) {
                    return int(std::lround(std::clamp(top * coverage * 255.0f + float(bottom) * keep, 0.0f, 255.0f)));
                };
                line[py] = qRgba(channel(c.r, qRed(below)), channel(c.g, qGreen(below)), channel(c.b, qBlue(below)),
                                 channel(c.a, qAlpha(below)));
            }
        }
    }
    return picture;
}

} // namespace Plotvane
