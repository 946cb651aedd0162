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
/*!
    \qmltype ValueAxisSource
    \instantiates Plotvane::ValueAxisSource
    \inqmlmodule org.orvik.plotvane
    \inherits DataSource
    \brief The round values inside a chart's range, with their texts.

    The values are the multiples of a round step (1, 2, 2.5 or 5 times a power of ten, about
    \l steps of them) that lie inside one \l axis of a \l chart's computed range, or inside
    \l from ... \l to without a chart. \l label() gives each value's text to the step's
    precision, through the \l locale or a \l formatter. The source's minimum and maximum are
    the range's bounds (\l start and \l end), so that AxisLabels and GridLines place labels and
    lines at the values. On a \c DateTime \l scale the values are calendar steps of milliseconds
    since the epoch on the wall clock of \l timeZone; on a \c Logarithmic scale the powers of
    \l logBase, or with \l minor the marks between them, placed by their logarithm.

    \qml
    import QtQuick
    import org.orvik.plotvane
    import org.orvik.plotvane.controls

    Item {
        width: 400
        height: 240

        LineChart {
            id: chart
            anchors { fill: parent; leftMargin: 40 }
            lineWidth: 2
            fillOpacity: 0.3
            valueSources: ArraySource { array: [12, 31, 24, 47, 38] }
            colorSource: ArraySource { array: ["#14b1ab"] }
            yRange.rounded: true
        }
        AxisLabels {
            anchors { top: chart.top; bottom: chart.bottom; right: chart.left; rightMargin: 4 }
            width: 36
            direction: AxisLabels.VerticalBottomTop
            placement: AxisLabels.AtValues
            source: ValueAxisSource { id: ticks; chart: chart; axis: ValueAxisSource.YAxis; suffix: " %" }
            delegate: Text { text: ticks.label(AxisLabels.index) }
        }
    }
    \endqml
*/

/*!
    \class Plotvane::ValueAxisSource
    \inmodule Plotvane
    \inheaderfile valueaxissource.h
    \brief Round axis values and their texts; \l ValueAxisSource in QML.

    \c ticks(), \c timeTicks() and \c logTicks() give the ticks of the current scale.
*/

/*!
    \qmlproperty int ValueAxisSource::itemCount
    \readonly

    The number of values. Changes are announced by \c dataChanged.
*/

/*!
    \qmlproperty real ValueAxisSource::start
    \readonly

    The start of the range the values lie in: along x the first item as a line chart draws it
    at its edge, along y the start of the value range. Changes are announced by
    \c dataChanged.
*/

/*!
    \qmlproperty real ValueAxisSource::end
    \readonly

    The end of the range the values lie in. Changes are announced by \c dataChanged.
*/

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

/*!
    \qmlmethod real ValueAxisSource::value(int index)

    Returns value \a index as a number; 0 for an index out of range.
*/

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

/*!
    \qmlmethod real ValueAxisSource::position(int index)

    Returns where value \a index lies between \l start (0) and \l end (1) on the source's
    scale (by the logarithm on a \c Logarithmic scale); 0 for an index out of range or a range
    of no width.
*/

double ValueAxisSource::position(int index) const
{
    if (index < 0 || index >= itemCount())
        return 0.0;
    return positionOf(value(index));
}

/*!
    \qmlmethod real ValueAxisSource::positionOf(real value)

    Returns where \a value lies between \l start (0) and \l end (1) on the source's scale,
    outside for a value outside; 0 where that is not finite.
*/

double ValueAxisSource::positionOf(double value) const
{
    // A logarithmic scale has a place for values above 0 only, and only where start is above 0.
    const double fraction = m_scale == Logarithmic ? std::log(value / m_start) / std::log(m_end / m_start)
                                                   : (value - m_start) / (m_end - m_start);
    return std::isfinite(fraction) ? fraction : 0.0;
}

/*!
    \qmlproperty real ValueAxisSource::step
    \readonly

    The step of a \c Linear scale; the usual length of a \c DateTime step in milliseconds; 0 on
    a \c Logarithmic scale, whose steps are factors. Changes are announced by \c dataChanged.
*/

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

/*!
    \qmlproperty int ValueAxisSource::decimals
    \readonly

    The digits after the decimal point that the labels show: those that tell every value apart
    on a \c Linear scale, 0 on a \c DateTime one, the most any value needs on a
    \c Logarithmic one. Changes are announced by \c dataChanged.
*/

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

/*!
    \qmlmethod string ValueAxisSource::label(int index)

    Returns the text of value \a index, with \l prefix and \l suffix; empty for an index out
    of range.
*/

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

/*!
    \qmlmethod string ValueAxisSource::valueText(real value)

    Returns any \a value as the labels write it (\l locale or \l formatter, \l prefix and
    \l suffix), at most one digit finer than the step, as a read-out between the labels
    needs, without trailing zeros it does not need (62, not 62.0); on a logarithmic scale to
    three significant digits, on a time scale as the labels' dates. Empty for what is not a
    finite number.
*/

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

/*!
    \qmlproperty XYChart ValueAxisSource::chart

    The chart whose computed range is read; none by default, and then \l from and \l to are the
    range. A chart destroyed first reads as none; a chart that reads this source back is
    refused with a warning. Changes emit \c chartChanged and \c dataChanged.
*/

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

/*!
    \qmlproperty enumeration ValueAxisSource::axis

    \value ValueAxisSource.XAxis (the default) the chart's x range, whole item numbers
    \value ValueAxisSource.YAxis the chart's value range

    Changes emit \c axisChanged and \c dataChanged.
*/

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

/*!
    \qmlproperty real ValueAxisSource::from

    The start of the range without a \l chart; 0 by default. Changes emit \c fromChanged and
    \c dataChanged.
*/

void ValueAxisSource::setFrom(double from)
{
    if (from == m_from || (std::isnan(from) && std::isnan(m_from)))
        return;
    m_from = from;
    Q_EMIT fromChanged();
    refresh();
}

/*!
    \qmlproperty real ValueAxisSource::to

    The end of the range without a \l chart; 100 by default. Changes emit \c toChanged and
    \c dataChanged.
*/

void ValueAxisSource::setTo(double to)
{
    if (to == m_to || (std::isnan(to) && std::isnan(m_to)))
        return;
    m_to = to;
    Q_EMIT toChanged();
    refresh();
}

/*!
    \qmlproperty int ValueAxisSource::steps

    About how many steps the range is divided into; 5 by default, bounded to 1 ... 1000.
    Changes emit \c stepsChanged and \c dataChanged.
*/

void ValueAxisSource::setSteps(int steps)
{
    steps = std::clamp(steps, RoundTicks::MinimumSteps, RoundTicks::MaximumSteps);
    if (steps == m_steps)
        return;
    m_steps = steps;
    Q_EMIT stepsChanged();
    refresh();
}

/*!
    \qmlproperty string ValueAxisSource::prefix

    Put before every label; empty by default. Changes emit \c prefixChanged and
    \c dataChanged.
*/

void ValueAxisSource::setPrefix(const QString &prefix)
{
    if (prefix == m_prefix)
        return;
    m_prefix = prefix;
    Q_EMIT prefixChanged();
    Q_EMIT dataChanged();
}

/*!
    \qmlproperty string ValueAxisSource::suffix

    Put after every label, such as \c{" %"}; empty by default. Changes emit \c suffixChanged
    and \c dataChanged.
*/

void ValueAxisSource::setSuffix(const QString &suffix)
{
    if (suffix == m_suffix)
        return;
    m_suffix = suffix;
    Q_EMIT suffixChanged();
    Q_EMIT dataChanged();
}

/*!
    \qmlproperty locale ValueAxisSource::locale

    The locale whose numbers and dates the labels use; the default locale unless set. Changes
    emit \c localeChanged and \c dataChanged.
*/

void ValueAxisSource::setLocale(const QLocale &locale)
{
    if (locale == m_locale)
        return;
    m_locale = locale;
    Q_EMIT localeChanged();
    Q_EMIT dataChanged();
}

/*!
    \qmlproperty var ValueAxisSource::formatter

    A function of \c{(value, decimals)} returning a label's text; when set it replaces the
    locale's number, and \l prefix and \l suffix still surround what it returns. Unset by
    default. Changes emit \c formatterChanged and \c dataChanged.
*/

void ValueAxisSource::setFormatter(const QJSValue &formatter)
{
    if (formatter.strictlyEquals(m_formatter))
        return;
    m_formatter = formatter;
    Q_EMIT formatterChanged();
    Q_EMIT dataChanged();
}

/*!
    \qmlproperty enumeration ValueAxisSource::scale

    \value ValueAxisSource.Linear (the default) round numbers, evenly spaced
    \value ValueAxisSource.DateTime milliseconds since the epoch, on calendar steps (seconds,
        minutes, hours, days, weeks, months, years) of the wall clock of \l timeZone,
        labelled to the step
    \value ValueAxisSource.Logarithmic the powers of \l logBase, placed by their logarithm

    Any other value reads as \c Linear. Changes emit \c scaleChanged and \c dataChanged.
*/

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

/*!
    \qmlproperty string ValueAxisSource::timeZone

    The zone whose wall clock a \c DateTime scale follows: an IANA id such as
    \c{"Europe/Berlin"}, \c{"UTC"}, or empty (the default) for the machine's local time. An id
    the system does not know reads as UTC. Changes emit \c timeZoneChanged and
    \c dataChanged.
*/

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

/*!
    \qmlproperty real ValueAxisSource::logBase

    The base of a \c Logarithmic scale; 10 by default, and what is not finite and above 1 reads
    as 10. Changes emit \c logBaseChanged and \c dataChanged.
*/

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

/*!
    \qmlproperty bool ValueAxisSource::minor

    On a \c Logarithmic scale, whether the values are the marks between the powers (2, 3, ...
    times each power) instead of the powers, for a second, fainter grid; false by default.
    The other scales have no minor marks and then give none. Changes emit \c minorChanged and
    \c dataChanged.
*/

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
