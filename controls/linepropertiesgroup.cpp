/*
 * Stores the look of one layer of lines and announces accepted changes. The setters return early
 * when handed the value already held; otherwise they store first and then emit the one shared
 * propertiesChanged(), so a directly connected slot reads the new value. Numbers are kept as
 * given, without clamping.
 */
#include "linepropertiesgroup.h"

#include "gridlines.h"

#include <cmath>

namespace Plotvane {

// The grid lines object is passed on as QObject parent too, so it deletes this group.
LinePropertiesGroup::LinePropertiesGroup(GridLines *parent)
    : QObject(parent)
    , m_gridLines(parent)
{
}

GridLines *LinePropertiesGroup::gridLines() const
{
    return m_gridLines;
}

void LinePropertiesGroup::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Q_EMIT propertiesChanged();
}

void LinePropertiesGroup::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT propertiesChanged();
}

void LinePropertiesGroup::setLineWidth(float lineWidth)
{
    // NaN never equals itself; without this every assignment of NaN would repaint.
    if (lineWidth == m_lineWidth || (std::isnan(lineWidth) && std::isnan(m_lineWidth)))
        return;
    m_lineWidth = lineWidth;
    Q_EMIT propertiesChanged();
}

void LinePropertiesGroup::setFrequency(int frequency)
{
    if (frequency == m_frequency)
        return;
    m_frequency = frequency;
    Q_EMIT propertiesChanged();
}

void LinePropertiesGroup::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    Q_EMIT propertiesChanged();
}

} // namespace Plotvane
