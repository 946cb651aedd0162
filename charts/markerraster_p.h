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
// more. Markers of one colour without outline keep the largest coverage of any marker per pixel
// (their union), then colour it; others are composited one over the other in their order.
// Markers of many sizes are evaluated pixel by pixel.
class PLOTVANE_AUTOTEST_EXPORT MarkerRaster
{
public:
    struct Style
    {
        int shape = 0;
        float outlineWidth = 0.0f; // item pixels
        QRgb outlineColor = 0;     // straight
    };

    // Markers in item pixels over image, each of whose pixels is cell item pixels wide, its
    // top left corner at origin (item pixels), in the order they are drawn. The image is
    // transposed (line x is the item's column x), as markers mostly arrive from left to right;
    // it keeps its size and format (premultiplied ARGB32).
    void paint(QImage *image, QPointF origin, double cell, std::span<const ScatterMarker> markers, const Style &style);

    // How far the shape reaches from its centre along either axis, in half sizes.
    static float reach(int shape);

private:
    struct Tap
    {
        qint16 dx, dy;
        quint8 coverage, inner;
    };
    struct Stamp
    {
        bool ready = false;
        std::vector<Tap> taps;
    };
    const Stamp &stamp(int fx, int fy, int bx, int by);

    // What the table was computed for.
    int m_shape = -1;
    float m_radius = -1.0f;
    float m_outline = -1.0f;
    std::vector<Stamp> m_stamps;
    // Coverage per pixel of a series of one colour, kept from picture to picture.
    std::vector<quint8> m_coverage;
};

} // namespace Plotvane
