#include "logticks.h"

#include "roundticks.h"

#include <algorithm>
#include <cmath>

/*!
    \class Plotvane::LogTicks
    \inmodule Plotvane
    \inheaderfile logticks.h
    \brief The powers of a base inside a range, and the marks between them.

    Major ticks at the powers of a base, minor ticks between them (2, 3, ... base - 1 times each
    power for a whole-number base). A range holding fewer than two powers has whole multiples
    of the powers as its major ticks. A \c Logarithmic ValueAxisSource uses it.
*/

namespace Plotvane {

namespace {
// Exponents are counted in doubles: beyond this they are no longer whole numbers.
constexpr double LargestExponent = 9007199254740992.0; // 2^53
// A base beyond this has too many multiples per power to mark them.
constexpr double LargestMinorBase = 1000.0;
// Fixed-point texts from here up to below the upper bound; scientific outside.
constexpr double SmallestFixed = 1e-4;
constexpr double LargestFixed = 1e7;

// base^exponent, by division for negative exponents so that 10^-3 is the double nearest 0.001.
double power(double base, double exponent)
{
    if (exponent >= 0.0)
        return std::pow(base, exponent);
    const double inverse = std::pow(base, -exponent);
    return std::isfinite(inverse) ? 1.0 / inverse : std::pow(base, exponent);
}

// multiple * base^exponent, rounded once.
double multipleOf(double multiple, double base, double exponent)
{
    if (exponent >= 0.0)
        return multiple * std::pow(base, exponent);
    const double inverse = std::pow(base, -exponent);
    return std::isfinite(inverse) ? multiple / inverse : multiple * std::pow(base, exponent);
}

bool isWholeBase(double base)
{
    return base == std::floor(base) && base <= LargestMinorBase;
}

// The multiples 2 .. base - 1 (or 1 .. base - 1 with the powers) of every power from first - 1
// to last that lie inside the range, or none when they would be too many.
QList<double> multiplesInside(double start, double end, double base, double first, double last, bool withPowers)
{
    QList<double> values;
    if (!isWholeBase(base))
        return values;
    const double perPower = base - (withPowers ? 1.0 : 2.0);
    if ((last - first + 2.0) * perPower > double(LogTicks::MaximumMinorCount))
        return values;
    for (double exponent = first - 1.0; exponent <= last; ++exponent) {
        for (double multiple = withPowers ? 1.0 : 2.0; multiple < base; ++multiple) {
            const double value = multipleOf(multiple, base, exponent);
            if (value >= start && value <= end)
                values.append(value);
        }
    }
    return values;
}
}

/*!
    Returns the powers of \a base inside \a start ... \a end as major ticks, about \a steps of
    them, and the marks between them as minor ticks.
*/

LogTicks LogTicks::inside(double start, double end, int steps, double base)
{
    LogTicks ticks;
    if (!std::isfinite(base) || !(base > 1.0))
        return ticks;
    ticks.m_base = base;
    if (!std::isfinite(start) || !std::isfinite(end) || !(start > 0.0) || end < start)
        return ticks;
    if (end == start) {
        ticks.m_majors = {start};
        return ticks;
    }
    // The first and last exponent whose power lies inside, mended where the logarithm lands off.
    const double logBase = std::log(base);
    double first = std::ceil(std::log(start) / logBase);
    double last = std::floor(std::log(end) / logBase);
    if (!(std::abs(first) <= LargestExponent) || !(std::abs(last) <= LargestExponent))
        return ticks;
    if (power(base, first) < start)
        ++first;
    else if (power(base, first - 1.0) >= start)
        --first;
    if (power(base, last) > end)
        --last;
    else if (power(base, last + 1.0) <= end)
        ++last;

    if (last - first < 1.0) {
        // Fewer than two powers inside: the multiples give the axis its marks.
        ticks.m_majors = multiplesInside(start, end, base, first, last, true);
        if (ticks.m_majors.isEmpty() && first == last)
            ticks.m_majors = {power(base, first)};
        return ticks;
    }

    const int bounded = std::clamp(steps, MinimumSteps, MaximumSteps);
    const double exponentStep = RoundTicks::roundStep(std::max((last - first) / double(bounded), 1.0), true);
    if (!(exponentStep >= 1.0) || exponentStep > LargestExponent)
        return ticks;
    ticks.m_exponentStep = exponentStep;
    for (double exponent = std::ceil(first / exponentStep) * exponentStep; exponent <= last; exponent += exponentStep)
        ticks.m_majors.append(power(base, exponent));
    if (exponentStep == 1.0) {
        ticks.m_minors = multiplesInside(start, end, base, first, last, false);
    } else if (exponentStep <= 10.0 && (last - first + 1.0) <= double(MaximumMinorCount)) {
        // Thinned: the powers in between are the minor ticks.
        for (double exponent = first; exponent <= last; ++exponent) {
            if (std::fmod(exponent, exponentStep) != 0.0)
                ticks.m_minors.append(power(base, exponent));
        }
    }
    return ticks;
}

QString LogTicks::text(double value, const QLocale &locale)
{
    const double magnitude = std::abs(value);
    if (value == 0.0 || (magnitude >= SmallestFixed && magnitude < LargestFixed))
        return locale.toString(value, 'f', QLocale::FloatingPointShortest);
    return locale.toString(value, 'e', QLocale::FloatingPointShortest);
}

int LogTicks::decimalsOf(double value)
{
    const double magnitude = std::abs(value);
    if (!(magnitude >= SmallestFixed && magnitude < LargestFixed))
        return 0;
    const QString fixed = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = fixed.indexOf(u'.');
    return point < 0 ? 0 : int(fixed.size() - point - 1);
}

} // namespace Plotvane
