#pragma once

#include "plotvaneglobal_p.h"

#include <QtGui/QColor>
#include <QtQuick/QSGGeometryNode>

#include <span>

namespace Plotvane {

class ScatterMaterial;

// One marker as the scatter chart hands it over: item pixels, the colour straight. A marker
// that stands for several whose centres share a device pixel carries the box of those centres.
struct ScatterMarker
{
    float x = 0.0f;
    float y = 0.0f;
    float halfBoxWidth = 0.0f;
    float halfBoxHeight = 0.0f;
    float radius = 0.0f;
    // The item of its source (the topmost one, for a merged marker).
    qint32 index = 0;
    QRgb color = 0;
};

// The markers of one scatter series: one quad per marker, whose shader draws the marker's
// shape by its distance field.
class PLOTVANE_AUTOTEST_EXPORT ScatterNode : public QSGGeometryNode
{
public:
    // One vertex as scatter.vert reads it.
    struct Vertex
    {
        float x, y;
        float centreX, centreY, halfBoxWidth, halfBoxHeight;
        float radius;
        uchar r, g, b, a;
    };
    static_assert(sizeof(Vertex) == 32, "the vertex layout is shared with scatter.vert");

    static const QSGGeometry::AttributeSet &attributes();

    ScatterNode();

    // shape: the chart's MarkerShape as a number; reach: how far the shape reaches from its
    // centre along either axis, in half sizes.
    void setStyle(int shape, float reach, float outlineWidth, const QColor &outlineColor);
    // pixel: item pixels per device pixel, the margin of every quad for its anti-aliased edge.
    void setMarkers(std::span<const ScatterMarker> markers, float pixel);

    ScatterMaterial *scatterMaterial() const { return m_material; }
    int markerCount() const { return m_geometry->vertexCount() / 4; }

private:
    QSGGeometry *m_geometry = nullptr;
    ScatterMaterial *m_material = nullptr;
    float m_reach = 1.0f;
};

} // namespace Plotvane
