#pragma once

#include "plotvaneglobal_p.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtQuick/QSGNode>

namespace Plotvane {

// One laid-out bar, handed from the bar chart to its node at every paint.
struct BarItem
{
    float x = 0.0f;     // position along the category axis, in node pixels
    float width = 0.0f; // in pixels
    float value = 0.0f; // normalised: 0 ... 1 for values inside the y range
    QColor color;
};

// The bars of a bar chart: child i is the BarNode of bar i. Children are created on demand,
// reused by index and removed from the end.
class PLOTVANE_AUTOTEST_EXPORT BarChartNode : public QSGNode
{
public:
    BarChartNode();

    // The setters only store; update() brings the children in line.
    void setRect(const QRectF &rect) { m_rect = rect; }
    void setBars(const QList<BarItem> &bars);
    void setRadius(double radius) { m_radius = radius; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }

    QRectF rect() const { return m_rect; }
    QList<BarItem> bars() const { return m_bars; }
    double radius() const { return m_radius; }
    QColor backgroundColor() const { return m_backgroundColor; }

    void rebuild();

private:
    QRectF m_rect;
    QList<BarItem> m_bars;
    double m_radius = 0.0;
    QColor m_backgroundColor = Qt::transparent;
};

} // namespace Plotvane
