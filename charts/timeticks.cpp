#include "timeticks.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

/*!
    \class Plotvane::TimeTicks
    \inmodule Plotvane
    \inheaderfile timeticks.h
    \brief Calendar ticks of a time range in milliseconds since the epoch.

    \c inside() picks the calendar step nearest to the range over the steps asked for and gives
    the instants where the wall clock of a time zone crosses it: a day step is a calendar day
    through a daylight-saving change, a month step the first of each month. Texts follow the
    step. A \c DateTime ValueAxisSource uses it.
*/

namespace Plotvane {

namespace {
using Unit = TimeTicks::Unit;

constexpr qint64 SecondLength = 1000;
constexpr qint64 MinuteLength = 60 * SecondLength;
constexpr qint64 HourLength = 60 * MinuteLength;
constexpr qint64 DayLength = 24 * HourLength;
constexpr double YearLength = 365.25 * double(DayLength);
// Multi-year steps go on in 1, 2, 5 times powers of ten up to the widest range there is.
constexpr int LargestYearStep = 1000000;
// A calendar walk visits a few dates per tick (every other day of a month, say); this bounds it.
constexpr int MaximumWalk = 4 * TimeTicks::MaximumCount + 16;

struct Step
{
    Unit unit = Unit::Millisecond;
    int multiple = 0;
};

double lengthOf(Step step)
{
    double unit = 1.0;
    switch (step.unit) {
    case Unit::Millisecond: unit = 1.0; break;
    case Unit::Second: unit = double(SecondLength); break;
    case Unit::Minute: unit = double(MinuteLength); break;
    case Unit::Hour: unit = double(HourLength); break;
    case Unit::Day: unit = double(DayLength); break;
    case Unit::Week: unit = 7.0 * double(DayLength); break;
    case Unit::Month: unit = YearLength / 12.0; break;
    case Unit::Year: unit = YearLength; break;
    }
    return unit * double(step.multiple);
}

// The step whose length is nearest to the raw one on a logarithmic scale, so that the count
// stays within the ratio of neighbouring steps (at most 3.5, days to a week) of the one asked.
Step nearestStep(double rawStep)
{
    static constexpr std::array<Step, 36> Steps{{
        {Unit::Millisecond, 1}, {Unit::Millisecond, 2}, {Unit::Millisecond, 5}, {Unit::Millisecond, 10},
        {Unit::Millisecond, 20}, {Unit::Millisecond, 50}, {Unit::Millisecond, 100}, {Unit::Millisecond, 200},
        {Unit::Millisecond, 500}, {Unit::Second, 1}, {Unit::Second, 2}, {Unit::Second, 5}, {Unit::Second, 10},
        {Unit::Second, 15}, {Unit::Second, 30}, {Unit::Minute, 1}, {Unit::Minute, 2}, {Unit::Minute, 5},
        {Unit::Minute, 10}, {Unit::Minute, 15}, {Unit::Minute, 30}, {Unit::Hour, 1}, {Unit::Hour, 3},
        {Unit::Hour, 6}, {Unit::Hour, 12}, {Unit::Day, 1}, {Unit::Day, 2}, {Unit::Week, 1}, {Unit::Week, 2},
        {Unit::Month, 1}, {Unit::Month, 3}, {Unit::Month, 6}, {Unit::Year, 1}, {Unit::Year, 2},
        {Unit::Year, 5}, {Unit::Year, 10},
    }};
    Step best = Steps.front();
    double bestDistance = std::numeric_limits<double>::infinity();
    const auto consider = [&](Step step) {
        const double distance = std::abs(std::log(lengthOf(step) / rawStep));
        if (distance < bestDistance) {
            best = step;
            bestDistance = distance;
        }
    };
    for (Step step : Steps)
        consider(step);
    for (int power = 100; power <= LargestYearStep; power *= 10) {
        consider({Unit::Year, power / 5});
        consider({Unit::Year, power / 2});
        consider({Unit::Year, power});
    }
    return best;
}

qint64 floorDivide(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

QDateTime wallClock(qint64 instant, const QTimeZone &zone)
{
    return QDateTime::fromMSecsSinceEpoch(instant, zone);
}

// The instant at which the zone's clock shows date and time; none where the clock skips them.
// Where it shows them twice, Qt gives the later one; walking on by the step's length finds the first.
std::optional<qint64> instantOf(QDate date, QTime time, const QTimeZone &zone)
{
    const QDateTime dateTime(date, time, zone);
    if (!dateTime.isValid())
        return std::nullopt;
    return dateTime.toMSecsSinceEpoch();
}

// Steps below a day divide the day, so a boundary is a time of day that the step divides.
bool isBoundary(QTime time, qint64 length)
{
    return time.isValid() && time.msecsSinceStartOfDay() % length == 0;
}

// The boundary at or before a clock reading, as a naive date-time (no zone, no daylight saving).
QDateTime boundaryAtOrBefore(const QDateTime &wall, qint64 length)
{
    const int sinceMidnight = wall.time().msecsSinceStartOfDay();
    return QDateTime(wall.date(), QTime::fromMSecsSinceStartOfDay(int(sinceMidnight - sinceMidnight % length)),
                     QTimeZone::utc());
}

// The first boundary after the one at instant, for steps below a day.
qint64 nextWithinDay(qint64 instant, qint64 length, const QTimeZone &zone)
{
    std::optional<qint64> best;
    // The step's length on: keeps the spacing through an hour that the clock repeats.
    const qint64 later = instant + length;
    if (isBoundary(wallClock(later, zone).time(), length))
        best = later;
    // The next step on the clock: after a change of offset the clock's boundaries have moved.
    QDateTime naive = boundaryAtOrBefore(wallClock(instant, zone), length);
    for (int attempt = 0; attempt < 4; ++attempt) {
        naive = naive.addMSecs(length);
        const std::optional<qint64> candidate = instantOf(naive.date(), naive.time(), zone);
        if (candidate && *candidate > instant && isBoundary(wallClock(*candidate, zone).time(), length)) {
            best = best ? std::min(*best, *candidate) : *candidate;
            break;
        }
    }
    return best ? *best : later;
}

void walkWithinDay(QList<double> &values, qint64 start, qint64 end, qint64 length, const QTimeZone &zone)
{
    // The last boundary at or before start: by start's own offset from UTC (right inside an hour
    // that the clock repeats), else a step back on the clock, else midnight.
    const QDateTime wall = wallClock(start, zone);
    qint64 tick = wall.date().startOfDay(zone).toMSecsSinceEpoch();
    const qint64 offset = qint64(wall.offsetFromUtc()) * SecondLength;
    const qint64 byOffset = floorDivide(start + offset, length) * length - offset;
    if (byOffset <= start && isBoundary(wallClock(byOffset, zone).time(), length)) {
        tick = std::max(tick, byOffset);
    } else {
        QDateTime naive = boundaryAtOrBefore(wall, length);
        for (int attempt = 0; attempt < 4; ++attempt, naive = naive.addMSecs(-length)) {
            const std::optional<qint64> candidate = instantOf(naive.date(), naive.time(), zone);
            if (candidate && *candidate <= start && isBoundary(wallClock(*candidate, zone).time(), length)) {
                tick = std::max(tick, *candidate);
                break;
            }
        }
    }
    // From midnight the walk to start may take a day's steps.
    const qint64 walk = MaximumWalk + DayLength / length;
    for (qint64 walked = 0; tick <= end && values.size() < TimeTicks::MaximumCount && walked < walk; ++walked) {
        if (tick >= start)
            values.append(double(tick));
        tick = nextWithinDay(tick, length, zone);
    }
}

// Whether a date begins a step of days or weeks. Every other day restarts with each month and
// leaves out the last day of the month, which would crowd the first of the next.
bool beginsStep(QDate date, Step step)
{
    switch (step.unit) {
    case Unit::Day:
        return step.multiple == 1 || (date.day() % 2 == 1 && date.day() < date.daysInMonth());
    case Unit::Week: {
        // ISO weeks begin on Monday; pairs of weeks are counted from the Monday 1970-01-05.
        if (date.dayOfWeek() != Qt::Monday)
            return false;
        const qint64 weeks = floorDivide(date.toJulianDay() - QDate(1970, 1, 5).toJulianDay(), 7);
        return weeks % step.multiple == 0;
    }
    default:
        return true;
    }
}

// The date of the n-th boundary of a step of months or years counted from the one at or before date.
QDate boundaryDate(QDate date, Step step, int n)
{
    if (step.unit == Unit::Month) {
        const qint64 months = qint64(date.year()) * 12 + date.month() - 1;
        const qint64 index = floorDivide(months, step.multiple) * step.multiple + qint64(n) * step.multiple;
        return QDate(int(floorDivide(index, 12)), int(index - floorDivide(index, 12) * 12) + 1, 1);
    }
    const qint64 year = floorDivide(date.year(), step.multiple) * step.multiple + qint64(n) * step.multiple;
    // The calendar has no year 0.
    return year == 0 ? QDate() : QDate(int(year), 1, 1);
}

void walkDates(QList<double> &values, qint64 start, qint64 end, Step step, const QTimeZone &zone)
{
    QDate first = wallClock(start, zone).date();
    // Weeks are walked from the Monday of start's week, a week at a time.
    if (step.unit == Unit::Week)
        first = first.addDays(1 - first.dayOfWeek());
    for (int walked = 0; values.size() < TimeTicks::MaximumCount && walked < MaximumWalk; ++walked) {
        QDate date;
        if (step.unit == Unit::Day)
            date = first.addDays(walked);
        else if (step.unit == Unit::Week)
            date = first.addDays(7 * qint64(walked));
        else
            date = boundaryDate(first, step, walked);
        if (!date.isValid() || !beginsStep(date, step))
            continue;
        // A day begins at its first instant: 01:00 where the clock skips midnight.
        const qint64 tick = date.startOfDay(zone).toMSecsSinceEpoch();
        if (tick > end)
            break;
        if (tick >= start)
            values.append(double(tick));
    }
}

QString withoutYear(QString format)
{
    static const QRegularExpression leading(QStringLiteral("^y+[^A-Za-z']*"));
    static const QRegularExpression trailing(QStringLiteral("[^A-Za-z']*y+"));
    if (format.startsWith(u'y'))
        return format.remove(leading);
    return format.remove(trailing);
}

QString withSeconds(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    if (format.contains(u's'))
        return format;
    QString withSeconds = format;
    const qsizetype minutes = withSeconds.indexOf(QStringLiteral("mm"));
    return minutes < 0 ? QStringLiteral("HH:mm:ss") : withSeconds.insert(minutes + 2, QStringLiteral(":ss"));
}

QString withoutSeconds(const QLocale &locale)
{
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    return locale.timeFormat(QLocale::ShortFormat).remove(seconds);
}
}

/*!
    Returns the ticks inside \a start ... \a end (milliseconds since the epoch) of the calendar
    step nearest to the range over \a steps, on the wall clock of \a zone (an invalid zone reads
    as UTC). A range of no width has the single value \a start; a range that is not finite,
    reversed or beyond the dates JavaScript covers has none.
*/

TimeTicks TimeTicks::inside(double start, double end, int steps, const QTimeZone &zone)
{
    TimeTicks ticks;
    ticks.m_zone = zone.isValid() ? zone : QTimeZone::utc();
    if (!std::isfinite(start) || !std::isfinite(end) || end < start || std::abs(start) > LargestTime
        || std::abs(end) > LargestTime)
        return ticks;
    if (end == start) {
        ticks.m_values = {start};
        return ticks;
    }
    const Step step = nearestStep((end - start) / double(std::clamp(steps, MinimumSteps, MaximumSteps)));
    ticks.m_unit = step.unit;
    ticks.m_multiple = step.multiple;
    const auto first = qint64(std::ceil(start));
    const auto last = qint64(std::floor(end));
    switch (step.unit) {
    case Unit::Millisecond: {
        // Zones are whole seconds off UTC, so steps below a second are the same on every clock.
        const qint64 length = step.multiple;
        for (qint64 tick = floorDivide(first + length - 1, length) * length;
             tick <= last && ticks.m_values.size() < MaximumCount; tick += length)
            ticks.m_values.append(double(tick));
        break;
    }
    case Unit::Second:
    case Unit::Minute:
    case Unit::Hour:
        walkWithinDay(ticks.m_values, first, last, qint64(lengthOf(step)), ticks.m_zone);
        break;
    case Unit::Day:
    case Unit::Week:
    case Unit::Month:
    case Unit::Year:
        walkDates(ticks.m_values, first, last, step, ticks.m_zone);
        break;
    }
    return ticks;
}

double TimeTicks::value(int index) const
{
    return index >= 0 && index < m_values.size() ? m_values.at(index) : 0.0;
}

double TimeTicks::nominalStep() const
{
    return lengthOf({m_unit, m_multiple});
}

QString TimeTicks::format(const QLocale &locale) const
{
    if (m_multiple == 0)
        return locale.dateTimeFormat(QLocale::ShortFormat);
    switch (m_unit) {
    case Unit::Millisecond:
        return withSeconds(locale).replace(QStringLiteral("ss"), QStringLiteral("ss.zzz"));
    case Unit::Second:
        return withSeconds(locale);
    case Unit::Minute:
    case Unit::Hour:
        return withoutSeconds(locale);
    case Unit::Day:
    case Unit::Week:
        return withoutYear(locale.dateFormat(QLocale::ShortFormat));
    case Unit::Month:
        return QStringLiteral("MMM yyyy");
    case Unit::Year:
        break;
    }
    return QStringLiteral("yyyy");
}

QString TimeTicks::label(int index, const QLocale &locale) const
{
    if (index < 0 || index >= m_values.size())
        return {};
    return locale.toString(wallClock(qint64(m_values.at(index)), m_zone), format(locale));
}

} // namespace Plotvane
