/*
 * The setters pass their value through store(), whose result decides whether to emit, so assigning
 * an equal value again does not make a listening layout polish.
 */
#include "legendlayoutattached.h"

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
