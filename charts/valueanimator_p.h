#pragma once

#include "plotvaneglobal_p.h"

#include <QtCore/QAbstractAnimation>
#include <QtCore/QEasingCurve>
#include <QtCore/QPointer>

#include <functional>

namespace Plotvane {

class ChartAnimationGroup;

// The clock of a chart's move from the values it showed to the ones it read: a plain Qt
// animation, so the window's animation driver advances it once per frame. It holds no
// values; each tick only tells the chart to show the next step of what it derived.
class PLOTVANE_AUTOTEST_EXPORT ValueAnimator : public QAbstractAnimation
{
public:
    ValueAnimator(ChartAnimationGroup *settings, std::function<void()> tick, QObject *parent = nullptr);

    // From the start again, with the settings' duration and easing as they are now.
    void restart();
    // The eased progress, 0 at the start and 1 at the end (more or less in between for
    // curves that overshoot); 1 when nothing runs.
    double progress() const { return m_progress; }
    bool isRunning() const { return state() == Running; }

    int duration() const override { return m_duration; }

protected:
    void updateCurrentTime(int currentTime) override;
    void updateState(State newState, State oldState) override;

private:
    QPointer<ChartAnimationGroup> m_settings;
    std::function<void()> m_tick;
    QEasingCurve m_easing;
    int m_duration = 0;
    double m_progress = 1.0;
};

} // namespace Plotvane
