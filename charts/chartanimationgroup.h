#pragma once

#include "plotvaneglobal.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace Plotvane {

// How a chart moves from the values it shows to new ones (QML: a chart's `animation` grouped
// property). Off by default: the new values then show in the next frame, as without it.
class PLOTVANE_EXPORT ChartAnimationGroup : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ChartAnimation)
    QML_UNCREATABLE("Grouped Property")
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(QEasingCurve easing READ easing WRITE setEasing NOTIFY easingChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    static constexpr int DefaultDuration = 250;

    explicit ChartAnimationGroup(QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Milliseconds; a negative duration is 0, which shows new values at once.
    int duration() const { return m_duration; }
    void setDuration(int duration);

    QEasingCurve easing() const { return m_easing; }
    void setEasing(const QEasingCurve &easing);

    // Whether the chart is on its way to the values it read last.
    bool isRunning() const { return m_running; }

    // Whether a change of values moves, rather than showing at once.
    bool animates() const { return m_enabled && m_duration > 0; }

Q_SIGNALS:
    void enabledChanged();
    void durationChanged();
    void easingChanged();
    void runningChanged();

private:
    friend class ValueAnimator;
    void setRunning(bool running);

    bool m_enabled = false;
    bool m_running = false;
    int m_duration = DefaultDuration;
    QEasingCurve m_easing {QEasingCurve::OutCubic};
};

} // namespace Plotvane
