#include "chartanimationgroup.h"

#include <algorithm>

namespace Plotvane {

ChartAnimationGroup::ChartAnimationGroup(QObject *parent)
    : QObject(parent)
{
}

void ChartAnimationGroup::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

void ChartAnimationGroup::setDuration(int duration)
{
    duration = std::max(duration, 0);
    if (duration == m_duration)
        return;
    m_duration = duration;
    Q_EMIT durationChanged();
}

void ChartAnimationGroup::setEasing(const QEasingCurve &easing)
{
    if (easing == m_easing)
        return;
    m_easing = easing;
    Q_EMIT easingChanged();
}

void ChartAnimationGroup::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
}

} // namespace Plotvane
