#include "chartanimationgroup.h"

#include <algorithm>

/*!
    \qmltype ChartAnimation
    \instantiates Plotvane::ChartAnimationGroup
    \inqmlmodule org.orvik.plotvane
    \brief How a chart moves from the values it shows to new ones: Chart's \c animation.

    Off by default: new values show in the next frame. Enabled, a BarChart's bars, a PieChart's
    segments and a LineChart's points move from where they are to where the new values put them
    over \l duration, along \l easing. A change midway starts the move again from where things
    stand; a highlight or colour change midway restyles them in place. A ScatterChart shows new
    values at once. It cannot be created itself: it is the \l {Chart::animation}{animation}
    grouped property of every chart.

    \qml
    import QtQuick
    import org.orvik.plotvane

    BarChart {
        width: 300
        height: 200
        spacing: 10
        animation { enabled: true; duration: 400 }
        valueSources: ArraySource { id: values; array: [4, 8, 15, 16, 23] }
        colorSource: ArraySource { array: ["#14b1ab"]; wrap: true }
        TapHandler { onTapped: values.array = values.array.map(v => 40 - v) }
    }
    \endqml
*/

/*!
    \class Plotvane::ChartAnimationGroup
    \inmodule Plotvane
    \inheaderfile chartanimationgroup.h
    \brief How a chart moves to new values; \l ChartAnimation in QML.

    \c DefaultDuration is 250 ms. \c animates() is whether a change of values moves rather
    than showing at once: enabled with a duration above 0.
*/

/*!
    \qmlproperty bool ChartAnimation::enabled

    Whether new values move into place; false by default. Switched off midway, the chart shows
    the values it was moving to. Changes emit \c enabledChanged.
*/

/*!
    \qmlproperty int ChartAnimation::duration

    How long a move takes, in milliseconds; 250 by default. A negative duration reads as 0,
    which shows new values at once. Changes emit \c durationChanged.
*/

/*!
    \qmlproperty easingcurve ChartAnimation::easing

    How a move speeds up and slows down; \c Easing.OutCubic by default. Changes emit
    \c easingChanged.
*/

/*!
    \qmlproperty bool ChartAnimation::running
    \readonly

    Whether the chart is on its way to the values it read last. Changes emit
    \c runningChanged.
*/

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
