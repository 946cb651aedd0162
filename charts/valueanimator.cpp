#include "valueanimator_p.h"

#include "chartanimationgroup.h"

#include <cmath>

namespace Plotvane {

ValueAnimator::ValueAnimator(ChartAnimationGroup *settings, std::function<void()> tick, QObject *parent)
    : QAbstractAnimation(parent)
    , m_settings(settings)
    , m_tick(std::move(tick))
{
}

void ValueAnimator::restart()
{
    m_duration = m_settings ? m_settings->duration() : 0;
    m_easing = m_settings ? m_settings->easing() : QEasingCurve();
    if (m_duration <= 0) {
        stop();
        m_progress = 1.0;
        return;
    }
    m_progress = 0.0;
    // A running move starts over from where the chart stands, without stopping in between.
    if (state() == Running)
        setCurrentTime(0);
    else
        start();
}

void ValueAnimator::updateCurrentTime(int currentTime)
{
    if (m_duration <= 0 || currentTime >= m_duration) {
        m_progress = 1.0;
    } else {
        const double eased = m_easing.valueForProgress(double(currentTime) / double(m_duration));
        // A custom curve may return anything: a step it cannot place is the end.
        m_progress = std::isfinite(eased) ? eased : 1.0;
    }
    if (m_tick)
        m_tick();
}

void ValueAnimator::updateState(State newState, State)
{
    if (newState == Stopped)
        m_progress = 1.0;
    if (m_settings)
        m_settings->setRunning(newState == Running);
}

} // namespace Plotvane
