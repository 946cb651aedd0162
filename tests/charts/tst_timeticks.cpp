/*
 * Checks how TimeTicks::inside divides a range of milliseconds since the epoch into calendar ticks
 * in a given time zone. The tests come in pairs: a data function streams rows, and the function of
 * the same name fetches one row, builds the ticks and compares them. Expected values come from two
 * independent sources, a slow search that tries each candidate instant against the wall clock, and
 * short lists written out by hand. Further rows cover label texts, ranges that cannot be divided
 * and limits on the number of ticks. The rows share no mutable state, so each can run alone.
 */
#include "timeticks.h"

#include <QtCore/QDateTime>
#include <QtTest/QtTest>

#include <cmath>
#include <limits>

using namespace Plotvane;
using Unit = TimeTicks::Unit;

namespace {
constexpr qint64 Second = 1000;
constexpr qint64 Minute = 60 * Second;
constexpr qint64 Hour = 60 * Minute;
constexpr qint64 Day = 24 * Hour;
// These constants are elapsed milliseconds, not calendar units. Year has no leap day, so 4 * Year
// from 1 January 2020 ends on 31 December 2023.
constexpr qint64 Year = 365 * Day;

QTimeZone berlin()
{
    return QTimeZone("Europe/Berlin");
}

// Reads the arguments as wall-clock time in zone. A clock time that occurs twice in autumn does
// not name one instant, so rows that need a particular one count from UTC or from an earlier
// midnight.
qint64 at(int year, int month, int day, int hour, int minute, const QTimeZone &zone, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), zone).toMSecsSinceEpoch();
}

QList<double> valuesOf(const TimeTicks &ticks)
{
    QList<double> values;
    for (int i = 0; i < ticks.count(); ++i)
        values.append(ticks.value(i));
    return values;
}

// Milliseconds of this size are far below 2^53, so the conversion to double loses nothing and the
// lists can be compared directly.
QList<double> instants(const QList<qint64> &times)
{
    QList<double> values;
    for (qint64 time : times)
        values.append(double(time));
    return values;
}

// Whether the wall clock of zone at instant shows a boundary of the step, read from the clock's
// own fields: a month step begins on day 1 at midnight, an hour step at a whole hour, and so on.
bool isOnStep(qint64 instant, Unit unit, int multiple, const QTimeZone &zone)
{
    const QDateTime wall = QDateTime::fromMSecsSinceEpoch(instant, zone);
    const QDate date = wall.date();
    const QTime time = wall.time();
    const bool midnight = time == QTime(0, 0);
    switch (unit) {
    case Unit::Millisecond:
        // Works on the instant instead of the clock fields. With multiple 200, an instant ending
        // in .400 passes and one ending in .500 does not.
        return instant % multiple == 0;
    case Unit::Second:
        // The count restarts with each minute, as the minute count below restarts with each hour
        // and the hour count with each day.
        return time.msec() == 0 && time.second() % multiple == 0;
    case Unit::Minute:
        return time.msec() == 0 && time.second() == 0 && time.minute() % multiple == 0;
    case Unit::Hour:
        // Tests the hour shown, not the hours elapsed. With multiple 3, 03:00 on 31 March 2024 in
        // Berlin passes although it comes two hours after midnight.
        return time.msec() == 0 && time.second() == 0 && time.minute() == 0 && time.hour() % multiple == 0;
    // A multiple other than 1 is taken as every other day. A month of 31 days gives 1, 3, ... 29;
    // the 31st is dropped because the next first would follow just one day later.
    case Unit::Day:
        // Every other day of each month, leaving out the month's last day.
        return midnight && (multiple == 1 || (date.day() % 2 == 1 && date.day() != date.daysInMonth()));
    case Unit::Week:
        // Weeks are numbered from Monday, 5 January 1970. Dates reaching the division are Mondays,
        // so it leaves no remainder. With multiple 2, 19 January 1970 passes and 12 January does
        // not.
        return midnight && date.dayOfWeek() == Qt::Monday
            && (QDate(1970, 1, 5).daysTo(date) / 7) % multiple == 0;
    case Unit::Month:
        // Subtracting 1 makes January count as 0, so multiple 3 selects January, April, July and
        // October.
        return midnight && date.day() == 1 && (date.month() - 1) % multiple == 0;
    case Unit::Year:
        return midnight && date.day() == 1 && date.month() == 1 && date.year() % multiple == 0;
    }
    return false;
}

// Every boundary inside [start, end], found by trying each whole second (each minute for steps
// of minutes and hours, each local midnight for days and longer) of the range.
QList<double> boundariesInside(qint64 start, qint64 end, Unit unit, int multiple, const QTimeZone &zone)
{
    QList<double> values;
    // Relies on the order of the enumerators: Day and the longer units must come after the shorter
    // ones.
    if (unit >= Unit::Day) {
        const QDate last = QDateTime::fromMSecsSinceEpoch(end, zone).date();
        // Advances by calendar date, not by 24 hours, so days of 23 or 25 hours cannot shift the
        // candidates away from midnight.
        for (QDate date = QDateTime::fromMSecsSinceEpoch(start, zone).date(); date <= last; date = date.addDays(1)) {
            const qint64 midnight = QDateTime(date, QTime(0, 0), zone).toMSecsSinceEpoch();
            // The first date's midnight usually lies before start, so both limits are checked
            // again here.
            if (midnight >= start && midnight <= end && isOnStep(midnight, unit, multiple, zone))
                values.append(double(midnight));
        }
        return values;
    }
    // Hours are searched by the minute because a zone's offset need not be a whole number of
    // hours. Walking through instants also finds both occurrences of a repeated clock hour.
    const qint64 grain = unit == Unit::Millisecond ? 1 : unit == Unit::Second ? Second : Minute;
    // Rounds start up to a multiple of grain: with grain 1000, 1500 becomes 2000 and 2000 stays.
    // The integer division truncates towards zero, so this needs a start that is not negative, as
    // in the rows of ranges_data.
    for (qint64 time = (start + grain - 1) / grain * grain; time <= end; time += grain) {
        if (isOnStep(time, unit, multiple, zone))
            values.append(double(time));
    }
    return values;
}
}

// Calendar steps of a time axis: counts near the one asked, every boundary of the step and no
// other, days and hours through daylight-saving changes, month ends, leap days, texts.
class tst_TimeTicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot before the others and skips them if it fails, so rows are not built
    // with an invalid zone.
    void initTestCase();
    void ranges_data();
    void ranges();
    void calendar_data();
    void calendar();
    void texts_data();
    void texts();
    void badRanges_data();
    void badRanges();
    void bounded_data();
    void bounded();
};

void tst_TimeTicks::initTestCase()
{
    // Fixed zones keep the test independent of the machine's own.
    QVERIFY2(berlin().isValid(), "the time zone database (tzdata) has no Europe/Berlin");
}

void tst_TimeTicks::ranges_data()
{
    // QFETCH finds columns by name and exact type, and the values of a row must be streamed in the
    // order the columns are added.
    QTest::addColumn<QTimeZone>("zone");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("steps");

    const struct
    {
        const char *name;
        qint64 length;
    } lengths[] = {
        {"1 s", Second}, {"10 s", 10 * Second}, {"1 min", Minute}, {"5 min", 5 * Minute},
        {"1 h", Hour}, {"6 h", 6 * Hour}, {"1 day", Day}, {"3 days", 3 * Day}, {"2 weeks", 14 * Day},
        {"2 months", 61 * Day}, {"1 year", Year}, {"3 years", 3 * Year}, {"10 years", 10 * Year},
        {"50 years", 50 * Year},
    };
    // Odd starts just before the changes to summer and to winter time, and in UTC.
    const QTimeZone zone = berlin();
    // The spring change comes about 4 h 43 min after its start, so rows of 6 h and longer cross
    // it. From the repeated hour the change is under 30 minutes away, so the 1 h row already
    // crosses it. The UTC start is 30 seconds before 29 February.
    const struct
    {
        const char *name;
        QTimeZone zone;
        qint64 start;
    } starts[] = {
        {"Berlin spring", zone, at(2024, 3, 30, 21, 17, zone, 43) + 250},
        {"Berlin autumn", zone, at(2024, 10, 27, 1, 59, zone, 58)},
        // 02:30:17 summer time, the first of the two: Qt's clock reading gives the second.
        {"Berlin repeated hour", zone, at(2024, 10, 27, 0, 30, QTimeZone::utc(), 17)},
        {"UTC leap year", QTimeZone::utc(), at(2024, 2, 28, 23, 59, QTimeZone::utc(), 30)},
    };
    // Four starts, fourteen lengths and two step counts give 112 rows.
    for (const auto &start : starts) {
        for (const auto &length : lengths) {
            for (int steps : {5, 10}) {
                QTest::addRow("%s, %s, %d steps", start.name, length.name, steps)
                    << start.zone << start.start << length.length << steps;
            }
        }
    }
}

// The search is given the unit and multiple that the ticks report, so it proves that no boundary
// is missing or extra but not that the step suits the range. The count check covers that.
void tst_TimeTicks::ranges()
{
    QFETCH(QTimeZone, zone);
    QFETCH(qint64, start);
    QFETCH(qint64, length);
    QFETCH(int, steps);

    const qint64 end = start + length;
    const TimeTicks ticks = TimeTicks::inside(double(start), double(end), steps, zone);
    // Asking for 5 steps allows 2 to 12 ticks, asking for 10 allows 5 to 22. The extra 1 is there
    // because n steps have n + 1 ends.
    QVERIFY2(ticks.count() >= steps / 2 && ticks.count() <= 2 * (steps + 1),
             qPrintable(QStringLiteral("%1 ticks").arg(ticks.count())));
    // Exactly the boundaries of the chosen step inside the range, found by trying every instant.
    QCOMPARE(valuesOf(ticks), boundariesInside(start, end, ticks.unit(), ticks.multiple(), zone));
    for (int i = 1; i < ticks.count(); ++i)
        QVERIFY(ticks.value(i) > ticks.value(i - 1));
}

void tst_TimeTicks::calendar_data()
{
    QTest::addColumn<QTimeZone>("zone");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QList<double>>("expected");

    const QTimeZone zone = berlin();
    // The clock goes from 02:00 to 03:00 on 31 March 2024 and from 03:00 back to 02:00 on
    // 27 October: those days are 23 and 25 hours long, and still one step each.
    QList<qint64> spring;
    for (int day = 28; day <= 31; ++day)
        spring.append(at(2024, 3, day, 0, 0, zone));
    for (int day = 1; day <= 3; ++day)
        spring.append(at(2024, 4, day, 0, 0, zone));
    QTest::newRow("days into summer time") << zone << spring.first() << spring.last() << 6 << instants(spring);
    // Checks the expected list itself: index 3 is 31 March and index 4 is 1 April. Without the
    // short day between them the row would not test the change.
    QCOMPARE(spring.at(4) - spring.at(3), 23 * Hour);
    QList<qint64> autumn;
    for (int day = 25; day <= 30; ++day)
        autumn.append(at(2024, 10, day, 0, 0, zone));
    // The range reaches an hour past the first and last midnight, so its ends are not ticks
    // themselves.
    QTest::newRow("days into winter time") << zone << autumn.first() - Hour << autumn.last() + Hour << 5
                                           << instants(autumn);
    QCOMPARE(autumn.at(3) - autumn.at(2), 25 * Hour);

    // Three-hour steps on the clock: 00:00 to 03:00 is two hours on the short night.
    const QList<qint64> threeHours{at(2024, 3, 30, 21, 0, zone), at(2024, 3, 31, 0, 0, zone), at(2024, 3, 31, 3, 0, zone),
                                   at(2024, 3, 31, 6, 0, zone), at(2024, 3, 31, 9, 0, zone), at(2024, 3, 31, 12, 0, zone)};
    QTest::newRow("3 h into summer time") << zone << threeHours.first() << threeHours.last() << 5
                                          << instants(threeHours);
    // Hourly on the long night: the hour from 02:00 is there twice, an hour apart.
    const qint64 midnight = at(2024, 10, 27, 0, 0, zone);
    QList<qint64> hours;
    // Adds elapsed hours, since clock readings could not name both 02:00s. The clock shows 00, 01,
    // 02, 02, 03, 04 and 05.
    for (int hour = 0; hour <= 6; ++hour)
        hours.append(midnight + hour * Hour);
    QTest::newRow("hours into winter time") << zone << hours.first() << hours.last() << 6 << instants(hours);

    // Month ends of a leap year: the first of each month.
    QList<qint64> months;
    for (int month = 2; month <= 7; ++month)
        months.append(QDate(2024, month, 1).startOfDay(zone).toMSecsSinceEpoch());
    // Starts in mid-January, so 1 January is outside and February to July remain, six ticks.
    QTest::newRow("months of 2024") << zone << at(2024, 1, 15, 12, 0, zone) << at(2024, 7, 10, 0, 0, zone) << 6
                                    << instants(months);
    // Days over the leap day, and every other day restarting on the first of March.
    QList<qint64> days;
    for (QDate day(2024, 2, 27); day <= QDate(2024, 3, 2); day = day.addDays(1))
        days.append(day.startOfDay(zone).toMSecsSinceEpoch());
    QTest::newRow("days over 29 February") << zone << days.first() << days.last() << 4 << instants(days);
    QList<qint64> everyOther;
    // 29 February is an odd day but the month's last, so it is left out and 27 February is
    // followed by 1 March, three days later.
    for (int day : {21, 23, 25, 27})
        everyOther.append(at(2024, 2, day, 0, 0, zone));
    for (int day : {1, 3, 5, 7})
        everyOther.append(at(2024, 3, day, 0, 0, zone));
    QTest::newRow("every other day over 29 February") << zone << at(2024, 2, 20, 0, 0, zone)
                                                      << at(2024, 3, 8, 0, 0, zone) << 8 << instants(everyOther);
    // Quarters and decades in UTC.
    const QTimeZone utc = QTimeZone::utc();
    QList<qint64> quarters;
    for (int month : {4, 7, 10})
        quarters.append(at(2023, month, 1, 0, 0, utc));
    for (int month : {1, 4, 7})
        quarters.append(at(2024, month, 1, 0, 0, utc));
    QTest::newRow("quarters") << utc << at(2023, 3, 3, 0, 0, utc) << at(2024, 9, 9, 0, 0, utc) << 6
                              << instants(quarters);
    QList<qint64> decades;
    // Decades fall on years divisible by 10, not ten years after the range's start in 1975.
    for (int year = 1980; year <= 2020; year += 10)
        decades.append(at(year, 1, 1, 0, 0, utc));
    QTest::newRow("decades") << utc << at(1975, 6, 1, 0, 0, utc) << at(2025, 6, 1, 0, 0, utc) << 5
                             << instants(decades);
}

void tst_TimeTicks::calendar()
{
    QFETCH(QTimeZone, zone);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(int, steps);
    QFETCH(QList<double>, expected);

    QCOMPARE(valuesOf(TimeTicks::inside(double(start), double(end), steps, zone)), expected);
}

void tst_TimeTicks::texts_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("expected");

    const QTimeZone utc = QTimeZone::utc();
    const qint64 afternoon = at(2024, 2, 29, 13, 0, utc);
    const QLocale c = QLocale::c();
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The cast is needed because the column holds qint64 and a plain int would not match its type.
    // 600 ms in 3 steps gives ticks 200 ms apart.
    QTest::newRow("milliseconds") << afternoon + 5 * Second << qint64(600) << 3 << c
                                  << QStringList{"13:00:05.000", "13:00:05.200", "13:00:05.400", "13:00:05.600"};
    QTest::newRow("seconds") << afternoon << 30 * Second << 3 << c
                             << QStringList{"13:00:00", "13:00:10", "13:00:20", "13:00:30"};
    QTest::newRow("seconds, US") << afternoon << 30 * Second << 3 << us
                                 << QStringList{"1:00:00 PM", "1:00:10 PM", "1:00:20 PM", "1:00:30 PM"};
    QTest::newRow("minutes") << afternoon << 30 * Minute << 2 << c << QStringList{"13:00", "13:15", "13:30"};
    QTest::newRow("hours, US") << afternoon << 2 * Hour << 2 << us << QStringList{"1:00 PM", "2:00 PM", "3:00 PM"};
    QTest::newRow("days") << at(2024, 2, 28, 0, 0, utc) << 2 * Day << 2 << c
                          << QStringList{"28 Feb", "29 Feb", "1 Mar"};
    QTest::newRow("days, German") << at(2024, 2, 28, 0, 0, utc) << 2 * Day << 2 << german
                                  << QStringList{"28.02", "29.02", "01.03"};
    QTest::newRow("days, US") << at(2024, 2, 28, 0, 0, utc) << 2 * Day << 2 << us
                              << QStringList{"2/28", "2/29", "3/1"};
    // January and February 2024 have 31 + 29 = 60 days, so the range ends exactly on 1 March and
    // that tick is included.
    QTest::newRow("months") << at(2024, 1, 1, 0, 0, utc) << 60 * Day << 2 << c
                            << QStringList{"Jan 2024", "Feb 2024", "Mar 2024"};
    // The range ends on 31 December 2023, one day short of 2024, hence four labels and not five.
    QTest::newRow("years") << at(2020, 1, 1, 0, 0, utc) << 4 * Year << 4 << c
                           << QStringList{"2020", "2021", "2022", "2023"};
}

void tst_TimeTicks::texts()
{
    QFETCH(qint64, start);
    QFETCH(qint64, length);
    QFETCH(int, steps);
    QFETCH(QLocale, locale);
    QFETCH(QStringList, expected);

    const TimeTicks ticks = TimeTicks::inside(double(start), double(start + length), steps, QTimeZone::utc());
    QStringList labels;
    for (int i = 0; i < ticks.count(); ++i)
        labels.append(ticks.label(i, locale));
    QCOMPARE(labels, expected);
    // An index just before the first tick or just after the last gives an empty text.
    QCOMPARE(ticks.label(-1, locale), QString());
    QCOMPARE(ticks.label(ticks.count(), locale), QString());
}

void tst_TimeTicks::badRanges_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("count");

    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("nan start") << nan << 1e9 << 0;
    QTest::newRow("nan end") << 0.0 << nan << 0;
    QTest::newRow("infinite end") << 0.0 << inf << 0;
    QTest::newRow("from -inf") << -inf << 0.0 << 0;
    // A reversed range gives no ticks; the ends are not swapped.
    QTest::newRow("reversed") << 1e9 << 0.0 << 0;
    QTest::newRow("beyond Date's range") << 0.0 << 1e16 << 0;
    // Both ends are finite, but their difference overflows to infinity.
    QTest::newRow("largest double") << -std::numeric_limits<double>::max() << std::numeric_limits<double>::max() << 0;
    // Start equal to end is valid and gives one tick at that instant.
    QTest::newRow("no width") << 1.7e12 << 1.7e12 << 1;
}

void tst_TimeTicks::badRanges()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(int, count);

    const TimeTicks ticks = TimeTicks::inside(start, end, 5, berlin());
    QCOMPARE(ticks.count(), count);
    if (count == 1)
        QCOMPARE(ticks.value(0), start);
    // The index count is one past the last tick, and for an empty result it is 0. Both cases must
    // return 0.0.
    QCOMPARE(ticks.value(count), 0.0);
}

void tst_TimeTicks::bounded_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("atLeast");

    // A single step may be longer than the range, and the calendar has no year 0: none at all.
    QTest::newRow("whole Date range, 1000 steps") << -TimeTicks::LargestTime << TimeTicks::LargestTime << 1000 << 500;
    QTest::newRow("whole Date range, 1 step") << -TimeTicks::LargestTime << TimeTicks::LargestTime << 1 << 0;
    // The request is far above what may be returned, so the result has to be capped yet still hold
    // at least 500 ticks.
    QTest::newRow("a year in steps asked beyond the bound") << 0.0 << double(Year) << 1000000 << 500;
    // Ticks are no finer than a millisecond, so 1000 steps still yield the two ends, 0 and 1.
    QTest::newRow("a millisecond") << 0.0 << 1.0 << 1000 << 2;
    QTest::newRow("1000 weeks in 1000 steps") << 0.0 << double(7000 * Day) << 1000 << 900;
    // Zero and negative step counts must still produce a tick. In Berlin this day runs from 01:00
    // to 01:00, so it contains a local midnight.
    QTest::newRow("no steps asked") << 0.0 << double(Day) << 0 << 1;
    QTest::newRow("negative steps") << 0.0 << double(Day) << -5 << 1;
}

// Checks limits instead of exact values: enough ticks, never more than MaximumCount, each within
// the range with both ends allowed, and strictly ascending so that none repeats.
void tst_TimeTicks::bounded()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(int, steps);
    QFETCH(int, atLeast);

    const TimeTicks ticks = TimeTicks::inside(start, end, steps, berlin());
    QVERIFY2(ticks.count() >= atLeast, qPrintable(QString::number(ticks.count())));
    QVERIFY(ticks.count() <= TimeTicks::MaximumCount);
    for (int i = 0; i < ticks.count(); ++i) {
        QVERIFY(ticks.value(i) >= start);
        QVERIFY(ticks.value(i) <= end);
        if (i > 0)
            QVERIFY(ticks.value(i) > ticks.value(i - 1));
    }
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included after it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(tst_TimeTicks)
#include "tst_timeticks.moc"
