#include "valueaxissource.h"

#include <algorithm>
#include <cmath>

namespace Plotvane {

ValueAxisSource::ValueAxisSource(QObject *parent)
    : ChartDataSource(parent)
{
    refresh();
}

QVariant ValueAxisSource::item(int index) const
{
    if (index < 0 || index >= m_ticks.count())
        return {};
    return m_ticks.value(index);
}

QVariant ValueAxisSource::minimum() const
{
    return m_start;
}

QVariant ValueAxisSource::maximum() const
{
    return m_end;
}

double ValueAxisSource::value(int index) const
{
    return m_ticks.value(index);
}

QString ValueAxisSource::label(int index) const
{
    if (index < 0 || index >= m_ticks.count())
        return {};
    const double value = m_ticks.value(index);
    QString text;
    if (m_formatter.isCallable()) {
        const QJSValue result = m_formatter.call({QJSValue(value), QJSValue(m_ticks.decimals())});
        if (result.isError())
            qCWarning(lcDataSource) << "ValueAxisSource: formatter failed:" << result.toString();
        else
            text = result.toString();
    } else {
        text = m_locale.toString(value, 'f', m_ticks.decimals());
    }
    return m_prefix + text + m_suffix;
}

void ValueAxisSource::setChart(XYChart *chart)
{
    if (chart == m_chart)
        return;
    // Among the values of its own chart, the source would move the range it reads.
    if (chart && leadsTo(chart, this)) {
        qCWarning(lcDataSource) << "ValueAxisSource: a chart that leads back to itself is ignored";
        return;
    }
    if (m_chart)
        disconnect(m_chart, nullptr, this, nullptr);
    m_chart = chart;
    if (m_chart) {
        connect(m_chart, &XYChart::computedRangeChanged, this, &ValueAxisSource::refresh);
        // The guard reads null by then: the source falls back to from ... to.
        connect(m_chart, &QObject::destroyed, this, &ValueAxisSource::refresh, Qt::QueuedConnection);
    }
    Q_EMIT chartChanged();
    refresh();
}

void ValueAxisSource::setAxis(Axis axis)
{
    // QML can hand over any integer: what is not an axis is the default.
    if (axis != YAxis)
        axis = XAxis;
    if (axis == m_axis)
        return;
    m_axis = axis;
    Q_EMIT axisChanged();
    refresh();
}

void ValueAxisSource::setFrom(double from)
{
    if (from == m_from || (std::isnan(from) && std::isnan(m_from)))
        return;
    m_from = from;
    Q_EMIT fromChanged();
    refresh();
}

void ValueAxisSource::setTo(double to)
{
    if (to == m_to || (std::isnan(to) && std::isnan(m_to)))
        return;
    m_to = to;
    Q_EMIT toChanged();
    refresh();
}

void ValueAxisSource::setSteps(int steps)
{
    steps = std::clamp(steps, RoundTicks::MinimumSteps, RoundTicks::MaximumSteps);
    if (steps == m_steps)
        return;
    m_steps = steps;
    Q_EMIT stepsChanged();
    refresh();
}

void ValueAxisSource::setPrefix(const QString &prefix)
{
    if (prefix == m_prefix)
        return;
    m_prefix = prefix;
    Q_EMIT prefixChanged();
    Q_EMIT dataChanged();
}

void ValueAxisSource::setSuffix(const QString &suffix)
{
    if (suffix == m_suffix)
        return;
    m_suffix = suffix;
    Q_EMIT suffixChanged();
    Q_EMIT dataChanged();
}

void ValueAxisSource::setLocale(const QLocale &locale)
{
    if (locale == m_locale)
        return;
    m_locale = locale;
    Q_EMIT localeChanged();
    Q_EMIT dataChanged();
}

void ValueAxisSource::setFormatter(const QJSValue &formatter)
{
    if (formatter.strictlyEquals(m_formatter))
        return;
    m_formatter = formatter;
    Q_EMIT formatterChanged();
    Q_EMIT dataChanged();
}

void ValueAxisSource::refresh()
{
    double start = m_from;
    double end = m_to;
    if (m_chart) {
        const ComputedRange range = m_chart->computedRange();
        if (m_axis == XAxis) {
            // A line chart puts its first item at the left edge and its last at the right one.
            start = double(range.startX);
            end = start + std::max(double(range.distanceX) - 1.0, 0.0);
        } else {
            const ValueRange values = m_chart->valueRange();
            start = values.start * values.scale;
            end = values.end * values.scale;
            if (!std::isfinite(start) || !std::isfinite(end)) {
                start = double(range.startY);
                end = double(range.endY);
            }
        }
    }
    // Items are whole along x, so the values there are too.
    const RoundTicks ticks = RoundTicks::inside(start, end, m_steps, m_chart && m_axis == XAxis);
    const bool sameRange = (start == m_start || (std::isnan(start) && std::isnan(m_start)))
        && (end == m_end || (std::isnan(end) && std::isnan(m_end)));
    if (sameRange && ticks == m_ticks)
        return;
    m_start = start;
    m_end = end;
    m_ticks = ticks;
    Q_EMIT dataChanged();
}

} // namespace Plotvane
