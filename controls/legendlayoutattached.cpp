#include "legendlayoutattached.h"

/*!
    \class Plotvane::LegendLayoutAttached
    \inmodule PlotvaneControls
    \inheaderfile legendlayoutattached.h
    \brief The width hints a child gives its LegendLayout.
*/

/*!
    \qmlattachedproperty real LegendLayout::minimumWidth

    The narrowest a child's cell may be; unset, it reads 0. Changes emit
    \c minimumWidthChanged.
*/

/*!
    \qmlattachedproperty real LegendLayout::preferredWidth

    The width a child would like its cell to have; unset, it reads 0. Changes emit
    \c preferredWidthChanged.
*/

/*!
    \qmlattachedproperty real LegendLayout::maximumWidth

    The widest a child's cell may be; unset, it reads 0. Changes emit
    \c maximumWidthChanged.
*/

namespace Plotvane {

namespace {

// Exact comparison: an unset hint always takes the first value, also 0.
bool store(std::optional<qreal> &member, qreal value)
{
    if (member.has_value() && *member == value)
        return false;
    // Stored before the caller emits, so a handler of the signal already reads the new value.
    member = value;
    return true;
}

} // namespace

LegendLayoutAttached::LegendLayoutAttached(QObject *parent)
    : QObject(parent)
{
}

void LegendLayoutAttached::setMinimumWidth(qreal width)
{
    if (store(m_minimumWidth, width))
        Q_EMIT minimumWidthChanged();
}

void LegendLayoutAttached::setPreferredWidth(qreal width)
{
    if (store(m_preferredWidth, width))
        Q_EMIT preferredWidthChanged();
}

void LegendLayoutAttached::setMaximumWidth(qreal width)
{
    if (store(m_maximumWidth, width))
        Q_EMIT maximumWidthChanged();
}

} // namespace Plotvane
