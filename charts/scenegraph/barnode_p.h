#pragma once

#include "plotvaneglobal_p.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtQuick/QSGGeometryNode>

namespace Plotvane {

class BarChartMaterial;

// One bar: a four-vertex quad whose shader draws the full-height background and the
// foreground up to the bar's value. Without a visible background the quad covers only the
// rows of the foreground and its anti-aliased edge.
class PLOTVANE_AUTOTEST_EXPORT BarNode : public QSGGeometryNode
{
public:
    // Layout of one vertex; colours stay straight (not premultiplied) here.
    struct Vertex
    {
        float x;
        float y;
        float u;
        float v;
        float red;
        float green;
        float blue;
        float alpha;
        float value;
    };

    explicit BarNode(const QRectF &rect);

    // The attribute set every bar shares; one object, so that the renderer can batch bars.
    static const QSGGeometry::AttributeSet &attributes();

    QRectF rect() const { return m_rect; }
    void setRect(const QRectF &rect) { m_rect = rect; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    float value() const { return m_value; }
    void setValue(float value) { m_value = value; }
    // Whether the material paints a background, which needs the quad's full height.
    bool backgroundShown() const { return m_backgroundShown; }
    void setBackgroundShown(bool shown) { m_backgroundShown = shown; }

    BarChartMaterial *barMaterial() const { return m_material; }

    // Rewrites the four vertices from the stored rect, colour and value.
    void rebuild();

private:
    void writeVertices(const QColor &color, float vertexValue);

    QSGGeometry *m_geometry = nullptr;
    BarChartMaterial *m_material = nullptr;
    QRectF m_rect;
    QColor m_color;
    float m_value = 0.0f;
    bool m_backgroundShown = false;
};

} // namespace Plotvane
