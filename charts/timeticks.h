#pragma once

#include "plotvaneglobal.h"

#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

namespace Plotvane {

// Ticks of a time axis whose values are milliseconds since the epoch: a calendar step (1, 2, 5,
// 10, 15 or 30 seconds or minutes, 1, 3, 6 or 12 hours, 1 or 2 days, 1 or 2 weeks, 1, 3 or 6
// months, 1, 2, 5, 10, 20, 50 ... years, and 1 to 500 milliseconds below a second) and the
// instants inside a range where the wall clock of a time zone crosses that step: a day step
// is a calendar day through a daylight-saving change, a month step the first of each month.
// Texts follow the step: times for steps below a day, dates, months, or years.
class PLOTVANE_EXPORT TimeTicks
{
public:
    enum class Unit {
        Millisecond,
        Second,
        Minute,
        Hour,
        Day,
        Week,
        Month,
        Year,
    };

    // A step count is asked for; what is asked beyond these is taken as the bound.
    static constexpr int MinimumSteps = 1;
    static constexpr int MaximumSteps = 1000;
    // The most ticks a range gives, whatever the step: the chosen step may be somewhat smaller
    // than the range over the steps asked for.
    static constexpr int MaximumCount = 1002;
    // JavaScript's Date covers +-100,000,000 days around the epoch; beyond that there are none.
    static constexpr double LargestTime = 8.64e15;

    TimeTicks() = default;

    // The ticks inside [start, end] (milliseconds since the epoch) of the calendar step nearest
    // to (end - start) / steps, on the wall clock of zone (an invalid zone reads as UTC). A range
    // of no width has the single value start; a range that is not finite, reversed or beyond
    // LargestTime has none.
    static TimeTicks inside(double start, double end, int steps, const QTimeZone &zone);

    int count() const { return int(m_values.size()); }
    bool isEmpty() const { return m_values.isEmpty(); }
    double value(int index) const;
    QList<double> values() const { return m_values; }
    // The step: multiple() units; a range of no width has the unit Millisecond and multiple 0.
    Unit unit() const { return m_unit; }
    int multiple() const { return m_multiple; }
    // The step's usual length in milliseconds (a month is a twelfth of 365.25 days).
    double nominalStep() const;
    QTimeZone timeZone() const { return m_zone; }

    // The QDateTime format of the step's texts in locale: times for steps below a day (with
    // seconds for steps below a minute, and milliseconds below a second), day and month for
    // days and weeks, month and year for months, the year for years.
    QString format(const QLocale &locale) const;
    // The text of value index on the zone's wall clock, empty for an index out of range.
    QString label(int index, const QLocale &locale) const;

    friend bool operator==(const TimeTicks &a, const TimeTicks &b)
    {
        return a.m_values == b.m_values && a.m_unit == b.m_unit && a.m_multiple == b.m_multiple
            && a.m_zone == b.m_zone;
    }
    friend bool operator!=(const TimeTicks &a, const TimeTicks &b) { return !(a == b); }

private:
    QList<double> m_values;
    Unit m_unit = Unit::Millisecond;
    int m_multiple = 0;
    QTimeZone m_zone = QTimeZone::utc();
};

} // namespace Plotvane
