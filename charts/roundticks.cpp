#include "roundticks.h"

#include <algorithm>
#include <cmath>

/*!
    \class Plotvane::RoundTicks
    \inmodule Plotvane
    \inheaderfile roundticks.h
    \brief Evenly spaced round values inside a range.

    A step of 1, 2, 2.5 or 5 times a power of ten and its whole multiples that lie in a range,
    computed from integers, so that 0.3 reads 0.3. \c inside() gives the values within a range,
    \c enclosing() the round bounds around it; ValueAxisSource and \c{Range.rounded} use them.
*/

namespace Plotvane {

namespace {
// Multiples of the step are counted in doubles: beyond this they are no longer whole numbers.
constexpr double LargestMultiple = 9007199254740992.0; // 2^53
// A quotient within this of a whole number is taken as that number: 0.3 / 0.1 is 2.9999999999999996.
constexpr double Tolerance = 1e-9;

struct Step
{
    int mantissa = 0;
    int exponent = 0;
};

double powerOfTen(int exponent)
{
    return std::pow(10.0, double(exponent));
}

double stepValue(Step step)
{
    return step.exponent >= 0 ? double(step.mantissa) * powerOfTen(step.exponent)
                              : double(step.mantissa) / powerOfTen(-step.exponent);
}

Step roundStepOf(double rawStep, bool wholeNumbers)
{
    if (!(rawStep > 0.0) || !std::isfinite(rawStep))
        return {};
    if (wholeNumbers && rawStep <= 1.0)
        return {1, 0};
    int exponent = int(std::floor(std::log10(rawStep)));
    double fraction = rawStep / powerOfTen(exponent);
    // log10 may land one off near a power of ten.
    if (fraction < 1.0) {
        --exponent;
        fraction *= 10.0;
    } else if (fraction >= 10.0) {
        ++exponent;
        fraction /= 10.0;
    }
    const double slack = 1.0 + Tolerance;
    if (fraction <= slack)
        return {1, exponent};
    if (fraction <= 2.0 * slack)
        return {2, exponent};
    // 2.5 is no whole number: a whole-number step of 2.5 becomes 5.
    if (fraction <= 2.5 * slack && !(wholeNumbers && exponent == 0))
        return {25, exponent - 1};
    if (fraction <= 5.0 * slack)
        return {5, exponent};
    return {1, exponent + 1};
}

int boundedSteps(int steps)
{
    return std::clamp(steps, RoundTicks::MinimumSteps, RoundTicks::MaximumSteps);
}
}

double RoundTicks::roundStep(double rawStep, bool wholeNumbers)
{
    const Step step = roundStepOf(rawStep, wholeNumbers);
    return step.mantissa == 0 ? 0.0 : stepValue(step);
}

/*!
    Returns the round values inside \a start ... \a end, with a step of the smallest round step
    of at least the range over \a steps; with \a wholeNumbers the step is a whole number (1, 2,
    5, 10, 20, 25 ...). A range of no width has the single value \a start; a range that is not
    finite, reversed, or too narrow for doubles to tell its steps apart has none.
*/

RoundTicks RoundTicks::inside(double start, double end, int steps, bool wholeNumbers)
{
    RoundTicks ticks;
    if (!std::isfinite(start) || !std::isfinite(end) || end < start)
        return ticks;
    if (end == start) {
        ticks.m_isSingle = true;
        ticks.m_single = start;
        ticks.m_count = 1;
        return ticks;
    }
    const Step step = roundStepOf((end - start) / double(boundedSteps(steps)), wholeNumbers);
    if (step.mantissa == 0)
        return ticks;
    const double size = stepValue(step);
    const double firstMultiple = std::ceil(start / size - Tolerance);
    const double lastMultiple = std::floor(end / size + Tolerance);
    if (!(std::abs(firstMultiple) <= LargestMultiple) || !(std::abs(lastMultiple) <= LargestMultiple)
        || lastMultiple < firstMultiple)
        return ticks;
    ticks.m_first = firstMultiple;
    // The step is at least the range over the steps asked for, so this stays near that count.
    ticks.m_count = int(std::min(lastMultiple - firstMultiple + 1.0, double(MaximumSteps) + 2.0));
    ticks.m_mantissa = step.mantissa;
    ticks.m_exponent = step.exponent;
    return ticks;
}

/*!
    Returns the round values of the same step as inside() from the largest at or below \a start
    to the smallest at or above \a end, about \a steps steps (whole ones with
    \a wholeNumbers): the bounds of a range widened to round numbers.
*/

RoundTicks RoundTicks::enclosing(double start, double end, int steps, bool wholeNumbers)
{
    if (!std::isfinite(start) || !std::isfinite(end) || end < start)
        return {};
    if (end == start)
        end = start + std::max(1.0, std::abs(start));
    const Step step = roundStepOf((end - start) / double(boundedSteps(steps)), wholeNumbers);
    if (step.mantissa == 0)
        return {};
    const double size = stepValue(step);
    const double lower = std::floor(start / size + Tolerance) * size;
    const double upper = std::ceil(end / size - Tolerance) * size;
    if (!std::isfinite(lower) || !std::isfinite(upper))
        return {};
    return inside(lower, upper, int(std::llround((upper - lower) / size)), wholeNumbers);
}

double RoundTicks::value(int index) const
{
    if (index < 0 || index >= m_count)
        return 0.0;
    if (m_isSingle)
        return m_single;
    const double multiple = (m_first + double(index)) * double(m_mantissa);
    const double value = m_exponent >= 0 ? multiple * powerOfTen(m_exponent) : multiple / powerOfTen(-m_exponent);
    // ceil() of a small negative quotient is -0, which a locale would print as "-0".
    return value + 0.0;
}

double RoundTicks::step() const
{
    return m_isSingle || m_count == 0 ? 0.0 : stepValue({m_mantissa, m_exponent});
}

} // namespace Plotvane
