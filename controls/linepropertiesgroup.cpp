#include "linepropertiesgroup.h"

#include "gridlines.h"

#include <cmath>

/*!
    \qmltype LinePropertiesGroup
    \instantiates Plotvane::LinePropertiesGroup
    \inqmlmodule org.orvik.plotvane.controls
    \brief The settings of one layer of grid lines: GridLines' \c major and \c minor.

    A grouped property; it cannot be created itself. Every change emits \c propertiesChanged
    and repaints the grid.
*/

/*!
    \class Plotvane::LinePropertiesGroup
    \inmodule PlotvaneControls
    \inheaderfile linepropertiesgroup.h
    \brief One layer of grid lines; \l LinePropertiesGroup in QML.
*/

/*!
    \qmlsignal LinePropertiesGroup::propertiesChanged()

    Emitted when any property of the layer changes.
*/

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

/*!
    \qmlproperty bool LinePropertiesGroup::visible

    Whether the layer is drawn; true by default.
*/

void LinePropertiesGroup::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Q_EMIT propertiesChanged();
}

/*!
    \qmlproperty color LinePropertiesGroup::color

    The colour of the layer's lines; black by default.
*/

void LinePropertiesGroup::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT propertiesChanged();
}

/*!
    \qmlproperty real LinePropertiesGroup::lineWidth

    The width of the layer's lines; 1 by default. Lines wider than a pixel are clipped to the
    item.
*/

void LinePropertiesGroup::setLineWidth(float lineWidth)
{
    // NaN never equals itself; without this every assignment of NaN would repaint.
    if (lineWidth == m_lineWidth || (std::isnan(lineWidth) && std::isnan(m_lineWidth)))
        return;
    m_lineWidth = lineWidth;
    Q_EMIT propertiesChanged();
}

/*!
    \qmlproperty int LinePropertiesGroup::frequency

    Without \c ticks, the layer's lines lie every \c frequency times the grid's spacing; with
    ticks, the minor layer divides each step into this many parts. 2 by default.
*/

void LinePropertiesGroup::setFrequency(int frequency)
{
    if (frequency == m_frequency)
        return;
    m_frequency = frequency;
    Q_EMIT propertiesChanged();
}

/*!
    \qmlproperty int LinePropertiesGroup::count

    When 1 or more, the layer has this many lines spread evenly between the edges instead of
    following the spacing; -1 (off) by default.
*/

void LinePropertiesGroup::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    Q_EMIT propertiesChanged();
}

} // namespace Plotvane
