#pragma once

#include "plotvaneglobal.h"

namespace Plotvane {

// Evenly spaced round values: a step of 1, 2, 2.5 or 5 times a power of ten, and the whole
// multiples of it that lie in a range. The values are computed from integers, so 0.3 reads 0.3
// and not 0.30000000000000004.
class PLOTVANE_EXPORT RoundTicks
{
public:
    // A step count is asked for; what is asked beyond these is taken as the bound.
    static constexpr int MinimumSteps = 1;
    static constexpr int MaximumSteps = 1000;

    RoundTicks() = default;

    // The round values inside [start, end], the step the smallest round one of at least
    // (end - start) / steps. With wholeNumbers the step is a whole number (1, 2, 5, 10, 20, 25 ...).
    // A range of no width has the single value start; a range that is not finite, reversed,
    // or too narrow for doubles to tell its steps apart has none.
    static RoundTicks inside(double start, double end, int steps, bool wholeNumbers = false);
    // The round values of the same step from the largest at or below start to the smallest at
    // or above end: the bounds of a range widened to round numbers. A range of no width is
    // widened to [start, start + 1] first (or by its magnitude for large values).
    static RoundTicks enclosing(double start, double end, int steps, bool wholeNumbers = false);

    // The smallest round step that is at least the given one; 0 for a step that is not
    // positive and finite.
    static double roundStep(double rawStep, bool wholeNumbers = false);

    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    double value(int index) const;
    double first() const { return value(0); }
    double last() const { return value(m_count - 1); }
    // 0 for a single value of a range of no width.
    double step() const;
    // Digits after the decimal point that tell every value apart, and no more.
    int decimals() const { return m_exponent < 0 ? -m_exponent : 0; }

    friend bool operator==(const RoundTicks &a, const RoundTicks &b)
    {
        return a.m_first == b.m_first && a.m_count == b.m_count && a.m_mantissa == b.m_mantissa
            && a.m_exponent == b.m_exponent && a.m_isSingle == b.m_isSingle && a.m_single == b.m_single;
    }
    friend bool operator!=(const RoundTicks &a, const RoundTicks &b) { return !(a == b); }

private:
    // step = mantissa * 10^exponent, mantissa one of 1, 2, 25, 5; value i = (first + i) * step.
    double m_first = 0.0;
    int m_count = 0;
    int m_mantissa = 1;
    int m_exponent = 0;
    // The one value of a range of no width, which has no step.
    double m_single = 0.0;
    bool m_isSingle = false;
};

} // namespace Plotvane
