#include "valueaxissource.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <cmath>

namespace {
// Digits after the point beyond which a read-out shows noise rather than data.
constexpr int MaximumValueDecimals = 12;

// The fewest digits after the point, up to at most, that write the value as at most does:
// 62 stays "62" where "62.0" would claim a digit the data does not have.
int decimalsNeeded(double value, int at)
{
    const double scale = std::pow(10.0, at);
    const double full = std::round(value * scale);
    for (int d = 0; d < at; ++d) {
        const double step = std::pow(10.0, at - d);
        if (std::round(full / step) * step == full)
            return d;
    }
    return at;
}
}

namespace Plotvane {

ValueAxisSource::ValueAxisSource(QObject *parent)
    : ChartDataSource(parent)
{
    refresh();
}

int ValueAxisSource::itemCount() const
{
    switch (m_scale) {
    case DateTime:
        return m_timeTicks.count();
    case Logarithmic:
        return int(m_logValues.size());
    case Linear:
        break;
    }
    return m_ticks.count();
}

QVariant ValueAxisSource::item(int index) const
{
    if (index < 0 || index >= itemCount())
        return {};
    return value(index);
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
    switch (m_scale) {
    case DateTime:
        return m_timeTicks.value(index);
    case Logarithmic:
        return index >= 0 && index < m_logValues.size() ? m_logValues.at(index) : 0.0;
    case Linear:
        break;
    }
    return m_ticks.value(index);
}

double ValueAxisSource::position(int index) const
{
    if (index < 0 || index >= itemCount())
        return 0.0;
    return positionOf(value(index));
}

double ValueAxisSource::positionOf(double value) const
{
    // A logarithmic scale has a place for values above 0 only, and only where start is above 0.
    const double fraction = m_scale == Logarithmic ? std::log(value / m_start) / std::log(m_end / m_start)
                                                   : (value - m_start) / (m_end - m_start);
    return std::isfinite(fraction) ? fraction : 0.0;
}

double ValueAxisSource::step() const
{
    switch (m_scale) {
    case DateTime:
        return m_timeTicks.nominalStep();
    case Logarithmic:
        return 0.0;
    case Linear:
        break;
    }
    return m_ticks.step();
}

int ValueAxisSource::decimals() const
{
    switch (m_scale) {
    case DateTime:
        return 0;
    case Logarithmic: {
        int decimals = 0;
        for (double value : m_logValues)
            decimals = std::max(decimals, LogTicks::decimalsOf(value));
        return decimals;
    }
    case Linear:
        break;
    }
    return m_ticks.decimals();
}

QString ValueAxisSource::label(int index) const
{
    if (index < 0 || index >= itemCount())
        return {};
    const double value = this->value(index);
    switch (m_scale) {
    case DateTime:
        return formatted(value, 0);
    case Logarithmic:
        return formatted(value, LogTicks::decimalsOf(value));
    case Linear:
        break;
    }
    return formatted(value, m_ticks.decimals());
}

QString ValueAxisSource::valueText(double value) const
{
    if (!std::isfinite(value))
        return {};
    switch (m_scale) {
    case DateTime:
        return formatted(value, 0);
    case Logarithmic: {
        // Three significant digits, as many as a logarithmic axis tells apart between its ticks.
        const int magnitude = value != 0.0 ? int(std::floor(std::log10(std::abs(value)))) : 0;
        const int decimals = decimalsNeeded(value, std::clamp(2 - magnitude, 0, MaximumValueDecimals));
        if (m_formatter.isCallable())
            return formatted(value, decimals);
        return m_prefix + m_locale.toString(value, 'f', decimals) + m_suffix;
    }
    case Linear:
        break;
    }
    return formatted(value, decimalsNeeded(value, std::min(m_ticks.decimals() + 1, MaximumValueDecimals)));
}

QString ValueAxisSource::formatted(double value, int decimals) const
{
    QString text;
    if (m_formatter.isCallable()) {
        const QJSValue result = m_formatter.call({QJSValue(value), QJSValue(decimals)});
        if (result.isError())
            qCWarning(lcDataSource) << "ValueAxisSource: formatter failed:" << result.toString();
        else
            text = result.toString();
    } else if (m_scale == DateTime) {
        text = m_locale.toString(QDateTime::fromMSecsSinceEpoch(qint64(value), m_timeZone),
                                 m_timeTicks.format(m_locale));
    } else if (m_scale == Logarithmic) {
        text = LogTicks::text(value, m_locale);
    } else {
        text = m_locale.toString(value, 'f', decimals);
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

void ValueAxisSource::setScale(Scale scale)
{
    // QML can hand over any integer: what is not a scale is the default.
    if (scale != DateTime && scale != Logarithmic)
        scale = Linear;
    if (scale == m_scale)
        return;
    m_scale = scale;
    Q_EMIT scaleChanged();
    refresh();
}

void ValueAxisSource::setTimeZone(const QString &timeZone)
{
    if (timeZone == m_timeZoneId)
        return;
    m_timeZoneId = timeZone;
    if (timeZone.isEmpty()) {
        m_timeZone = QTimeZone::systemTimeZone();
    } else {
        m_timeZone = timeZone == QLatin1String("UTC") ? QTimeZone::utc() : QTimeZone(timeZone.toUtf8());
        if (!m_timeZone.isValid()) {
            qCWarning(lcDataSource) << "ValueAxisSource: unknown time zone" << timeZone << "- UTC is used";
            m_timeZone = QTimeZone::utc();
        }
    }
    Q_EMIT timeZoneChanged();
    refresh();
}

void ValueAxisSource::setLogBase(double base)
{
    if (!std::isfinite(base) || !(base > 1.0))
        base = DefaultLogBase;
    if (base == m_logBase)
        return;
    m_logBase = base;
    Q_EMIT logBaseChanged();
    refresh();
}

void ValueAxisSource::setMinor(bool minor)
{
    if (minor == m_minor)
        return;
    m_minor = minor;
    Q_EMIT minorChanged();
    refresh();
}

void ValueAxisSource::refresh()
{
    double start = m_from;
    double end = m_to;
    if (m_chart) {
        const ComputedRange range = m_chart->computedRange();
        if (m_axis == XAxis && m_chart->xSource()) {
            start = m_chart->xValueRange().start;
            end = m_chart->xValueRange().end;
        } else if (m_axis == XAxis && m_chart->viewX() && m_chart->placesBetweenItems()) {
            // A view between items: its first item at the left edge, its last at the right one.
            start = m_chart->xValueRange().start;
            end = m_chart->xValueRange().end - 1.0;
        } else if (m_axis == XAxis) {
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
    // Items are whole along x, so the values there are too; x values need not be.
    // Only a logarithmic scale has minor ticks: the others then give none.
    const RoundTicks ticks = m_scale == Linear && !m_minor
        ? RoundTicks::inside(start, end, m_steps, m_chart && m_axis == XAxis && !m_chart->xSource())
        : RoundTicks();
    const TimeTicks timeTicks = m_scale == DateTime && !m_minor ? TimeTicks::inside(start, end, m_steps, m_timeZone)
                                                                : TimeTicks();
    const LogTicks logTicks = m_scale == Logarithmic ? LogTicks::inside(start, end, m_steps, m_logBase) : LogTicks();
    QList<double> logValues;
    if (m_scale == Logarithmic)
        logValues = m_minor ? logTicks.minors() : logTicks.majors();
    const bool sameRange = (start == m_start || (std::isnan(start) && std::isnan(m_start)))
        && (end == m_end || (std::isnan(end) && std::isnan(m_end)));
    // A change of zone moves the texts even where the instants stay; a logarithmic scale
    // shows its values alone.
    const bool same = sameRange && ticks == m_ticks && timeTicks == m_timeTicks && logValues == m_logValues;
    m_logTicks = logTicks;
    if (same)
        return;
    m_start = start;
    m_end = end;
    m_ticks = ticks;
    m_timeTicks = timeTicks;
    m_logValues = logValues;
    Q_EMIT dataChanged();
}

} // namespace Plotvane
