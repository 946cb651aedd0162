#pragma once

#include "plotvaneglobal_p.h"
#include "scatternode_p.h"

#include <QtCore/QPointF>
#include <QtGui/QImage>

#include <span>
#include <vector>

namespace Plotvane {

// The dense path's picture: markers stamped into premultiplied pixels on the GUI thread, by
// the distance fields scatter.frag evaluates, so that a series of a million markers costs one
// texture the size of the item's pixels to draw. The shapes follow scatter.frag: a change
// there is a change here.
//
// Markers of one size are stamped from a table of their coverage, computed once per size,
// shape and outline, for centres and boxes of centres in quarters of a pixel, each rounded
// outward: a marker covers no less than its own pixels, and at most a quarter of a pixel
// more. Markers of one colour and size without outline keep the largest coverage of any marker
// per pixel (their union), a byte per pixel, which the picture's shader tints; others are
// composited one over the other in their order. Markers of many sizes are evaluated pixel by
// pixel.
class PLOTVANE_AUTOTEST_EXPORT MarkerRaster
{
public:
    struct Style
    {
        int shape = 0;
        float outlineWidth = 0.0f; // item pixels
        QRgb outlineColor = 0;     // straight
    };

    enum class Picture {
        // Premultiplied ARGB32, a pixel per pixel.
        Colors,
        // The coverage (0 ... 255) of the markers' one colour, a byte per pixel, four pixels to
        // a texel of an RGBA8888 image (its bytes in pixel order); the last texel of a line is
        // padded with zeros.
        Coverage,
    };

    // Markers in item pixels over a picture of columns x rows pixels, each cell item pixels
    // wide, its top left corner at origin (item pixels), in the order they are drawn. The
    // picture is transposed (line x of image is the item's column x), as markers mostly arrive
    // from left to right. image is reallocated only when its size or format changes.
    Picture paint(QImage *image, int columns, int rows, QPointF origin, double cell, std::span<const ScatterMarker> markers,
                  const Style &style);

    // Rows of a stamp's block: one SSE2 register.
    static constexpr int Block = 16;

    // How far the shape reaches from its centre along either axis, in half sizes.
    static float reach(int shape);

private:
    // The stamp's pixels of one column, from dy down: coverage and inner at offset in the
    // stamp's bytes. A column at a time keeps the stores in the picture's memory order.
    struct Run
    {
        qint16 dx, dy;
        qint16 length;
        quint16 offset;
    };
    struct Stamp
    {
        bool ready = false;
        // The runs' bounds, lanes included, from the stamp's pixel.
        int left = 0, right = -1, top = 0, bottom = -1;
        std::vector<Run> runs;
        std::vector<quint8> coverage;
        std::vector<quint8> inner;
        // The coverage again as blockColumns columns of Block bytes from (blockLeft, blockTop),
        // for a stamp that fits in one (0 columns: it does not): a marker is then united
        // with the picture a vector per column, without a branch.
        int blockLeft = 0, blockTop = 0, blockBottom = -1, blockColumns = 0;
        std::vector<quint8> block;
    };
    const Stamp &stamp(int fx, int fy, int bx, int by)
    {
        Stamp &s = m_stamps[size_t(((fx * Steps + fy) * BoxSteps + bx) * BoxSteps + by)];
        if (!s.ready)
            build(&s, fx, fy, bx, by);
        return s;
    }
    void build(Stamp *stamp, int fx, int fy, int bx, int by);

    // Quarters of a pixel: the steps of a stamp's centre and box.
    static constexpr int Steps = 4;
    // Box half extents of 0 ... 3 steps: a box of centres within one pixel, grown by half a step.
    static constexpr int BoxSteps = 4;

    // What the table was computed for.
    int m_shape = -1;
    float m_radius = -1.0f;
    float m_outline = -1.0f;
    std::vector<Stamp> m_stamps;
    // Per stamp, what the union loop reads: its block (null with columns -1: it has none; null
    // with columns 0: not looked up yet).
    struct BlockRef
    {
        const quint8 *data = nullptr;
        qint16 left = 0, top = 0, bottom = -1, columns = 0;
    };
    std::vector<BlockRef> m_blocks;
};

} // namespace Plotvane
