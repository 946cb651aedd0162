#pragma once

#include "plotvaneglobal.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <limits>

namespace Plotvane {

class ChartDataSource;

// The plain result of one range calculation; distance is always end - start.
struct CalculatedRange
{
    double start = 0.0;
    double end = 0.0;
    double distance = 0.0;
};

// Whether an axis follows the data or uses fixed bounds (QML: Range, a grouped property).
class PLOTVANE_EXPORT RangeGroup : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Range)
    QML_UNCREATABLE("Grouped Property")
    Q_PROPERTY(qreal from READ from WRITE setFrom NOTIFY fromChanged)
    Q_PROPERTY(qreal to READ to WRITE setTo NOTIFY toChanged)
    Q_PROPERTY(bool automatic READ automatic WRITE setAutomatic NOTIFY automaticChanged)
    Q_PROPERTY(qreal distance READ distance NOTIFY rangeChanged)
    Q_PROPERTY(qreal minimum READ minimum WRITE setMinimum NOTIFY minimumChanged)
    Q_PROPERTY(qreal increment READ increment WRITE setIncrement NOTIFY incrementChanged)
    Q_PROPERTY(bool rounded READ rounded WRITE setRounded NOTIFY roundedChanged)
    Q_PROPERTY(int roundedSteps READ roundedSteps WRITE setRoundedSteps NOTIFY roundedStepsChanged)
    Q_PROPERTY(Scale scale READ scale WRITE setScale NOTIFY scaleChanged)
    Q_PROPERTY(qreal logBase READ logBase WRITE setLogBase NOTIFY logBaseChanged)

public:
    // How a chart places values along the axis; the names and values are ValueAxisSource's.
    enum Scale : qint32 {
        Linear = 0,      // evenly, by the value
        Logarithmic = 2, // by the value's logarithm: only values above 0 have a place
    };
    Q_ENUM(Scale)

    // A logarithmic range's base unless another is set.
    static constexpr double DefaultLogBase = 10.0;

    using SourceValue = std::function<double(ChartDataSource *)>;

    // The range's end never starts below zero: a running maximum begins just above it.
    static constexpr double SmallestPositive = std::numeric_limits<double>::min();
    static constexpr double LargestFinite = std::numeric_limits<double>::max();

    explicit RangeGroup(QObject *parent = nullptr);

    double from() const { return m_from; }
    void setFrom(double from);

    double to() const { return m_to; }
    void setTo(double to);

    bool automatic() const { return m_automatic; }
    void setAutomatic(bool automatic);

    double distance() const { return m_to - m_from; }

    double minimum() const { return m_minimum; }
    void setMinimum(double minimum);

    double increment() const { return m_increment; }
    void setIncrement(double increment);

    // An automatic range widened to round bounds (multiples of a step of 1, 2, 2.5 or 5 times
    // a power of ten, about roundedSteps of them across the range). Fixed bounds stay as set.
    bool rounded() const { return m_rounded; }
    void setRounded(bool rounded);

    int roundedSteps() const { return m_roundedSteps; }
    void setRoundedSteps(int steps);

    // On a Logarithmic scale an automatic range runs from the smallest value above 0 to the
    // largest, rounded (when rounded is set) to whole powers of logBase; minimum and increment
    // do not apply. Only the charts' placement follows the scale: the axis sources have their own.
    Scale scale() const { return m_scale; }
    void setScale(Scale scale);
    bool logarithmic() const { return m_scale == Logarithmic; }

    // The base whose powers a rounded logarithmic range ends on; what is not finite and above
    // 1 is the default, 10.
    double logBase() const { return m_logBase; }
    void setLogBase(double base);

    bool isValid() const;

    // With a scale, the callbacks return values divided by it and the result is in those
    // units too: the fixed bounds, minimum and increment are divided alike. Charts use it
    // where the range of the values themselves would overflow a double.
    CalculatedRange calculateRange(const QList<ChartDataSource *> &sources, SourceValue minimumCallback,
                                   SourceValue maximumCallback, double scale = 1.0) const;
    // The range of values found between low and high, for an axis that is not counted in items
    // (x values from an x source, a logarithmic axis): low ... high when automatic (widened to
    // round bounds, or whole powers of logBase, when rounded), else from ... to. minimum and
    // increment, which bound the end of a range that starts at 0, do not apply.
    CalculatedRange calculateSpan(double low, double high) const;
    // The range widened to round bounds of about steps steps; unchanged when it has none.
    static CalculatedRange roundedRange(const CalculatedRange &range, int steps, double scale = 1.0);

Q_SIGNALS:
    void fromChanged();
    void toChanged();
    void automaticChanged();
    void minimumChanged();
    void incrementChanged();
    void roundedChanged();
    void roundedStepsChanged();
    void scaleChanged();
    void logBaseChanged();
    void rangeChanged();

private:
    double m_from = 0.0;
    double m_to = 100.0;
    bool m_automatic = true;
    double m_minimum = SmallestPositive;
    double m_increment = 0.0;
    bool m_rounded = false;
    int m_roundedSteps = 5;
    Scale m_scale = Linear;
    double m_logBase = DefaultLogBase;
};

} // namespace Plotvane
