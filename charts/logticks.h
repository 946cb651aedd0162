#pragma once

#include "plotvaneglobal.h"

#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QString>

namespace Plotvane {

// Ticks of a logarithmic axis: major ticks at the powers of a base inside a range, and minor
// ticks between them (2, 3, ... base - 1 times each power for a whole-number base). A wide range
// keeps every m-th power (m of 1, 2, 5, 10, 20, 25 ...) to stay near the count asked for, and
// the powers left out become the minor ticks. A range holding fewer than two powers has the
// whole multiples of the powers as its major ticks, so that an axis within one decade still
// has labels.
class PLOTVANE_EXPORT LogTicks
{
public:
    static constexpr int MinimumSteps = 1;
    static constexpr int MaximumSteps = 1000;
    // Minor ticks that would number more than this are left out altogether.
    static constexpr int MaximumMinorCount = 10000;

    LogTicks() = default;

    // The ticks inside [start, end] for about steps intervals between major ticks. A range of no
    // width has the single major tick start; a range that is not finite, reversed or reaches
    // down to 0 or below, or a base that is not finite and above 1, has none.
    static LogTicks inside(double start, double end, int steps, double base = 10.0);

    int count() const { return int(m_majors.size()); }
    bool isEmpty() const { return m_majors.isEmpty(); }
    QList<double> majors() const { return m_majors; }
    QList<double> minors() const { return m_minors; }
    double base() const { return m_base; }
    // The exponents of the major powers are the multiples of this; 0 when they are not powers.
    double exponentStep() const { return m_exponentStep; }

    // A tick's text: fixed-point with as many digits as the value needs from 0.0001 to below
    // 10,000,000, scientific beyond.
    static QString text(double value, const QLocale &locale);
    // The digits after the decimal point in the fixed-point text of value; 0 for scientific.
    static int decimalsOf(double value);

    friend bool operator==(const LogTicks &a, const LogTicks &b)
    {
        return a.m_majors == b.m_majors && a.m_minors == b.m_minors && a.m_base == b.m_base
            && a.m_exponentStep == b.m_exponentStep;
    }
    friend bool operator!=(const LogTicks &a, const LogTicks &b) { return !(a == b); }

private:
    QList<double> m_majors;
    QList<double> m_minors;
    double m_base = 10.0;
    double m_exponentStep = 0.0;
};

} // namespace Plotvane
