#pragma once

#include "chart.h"
#include "rangegroup.h"

#include <optional>

namespace Plotvane {

// The computed x and y ranges of a bar or line chart.
struct PLOTVANE_EXPORT ComputedRange
{
    qint32 startX = 0;
    qint32 endX = 0;
    qint32 distanceX = 0;
    float startY = 0.0f;
    float endY = 0.0f;
    float distanceY = 0.0f;

    // The distances follow from the bounds, so they are not compared.
    friend bool operator==(const ComputedRange &a, const ComputedRange &b)
    {
        return a.startX == b.startX && a.endX == b.endX && qFuzzyCompare(a.startY, b.startY)
            && qFuzzyCompare(a.endY, b.endY);
    }
    friend bool operator!=(const ComputedRange &a, const ComputedRange &b) { return !(a == b); }
};

// The y range as computed, in double precision and in units of scale (a power of two, 1
// unless the values' range would overflow a double): the record's floats are this narrowed.
struct PLOTVANE_EXPORT ValueRange
{
    double start = 0.0;
    double end = 0.0;
    double distance = 0.0;
    double scale = 1.0;

    // 0 at the range's start, 1 at its end; not finite for a range of no height.
    double normalised(double value) const { return (value / scale - start) / distance; }
    // A height in units of the range, as a stacked value adds it.
    double height(double value) const { return value / scale / distance; }
};

// The bounds of one axis as a view shows them, in the axis's units (items along x).
struct PLOTVANE_EXPORT AxisBounds
{
    double from = 0.0;
    double to = 0.0;

    friend bool operator==(const AxisBounds &a, const AxisBounds &b) { return a.from == b.from && a.to == b.to; }
    friend bool operator!=(const AxisBounds &a, const AxisBounds &b) { return !(a == b); }
};

// Abstract base of the charts that plot values against an item index.
class PLOTVANE_EXPORT XYChart : public Plotvane::Chart
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Base Class")
    Q_PROPERTY(Plotvane::RangeGroup *xRange READ xRange CONSTANT)
    Q_PROPERTY(Plotvane::RangeGroup *yRange READ yRange CONSTANT)
    Q_PROPERTY(Direction direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(bool stacked READ stacked WRITE setStacked NOTIFY stackedChanged)

public:
    enum class Direction : qint32 {
        ZeroAtStart = 0,
        ZeroAtEnd = 1,
    };
    Q_ENUM(Direction)

    // A fixed x range, or a source's count of generated items, is bounded by no data: past the
    // most items a source stores, a chart reads at most this many.
    static constexpr qint64 MaximumItems = qint64(1) << 20;

    explicit XYChart(QQuickItem *parent = nullptr);

    RangeGroup *xRange() const { return m_xRange; }
    RangeGroup *yRange() const { return m_yRange; }
    Direction direction() const { return m_direction; }
    void setDirection(Direction direction);

    bool stacked() const { return m_stacked; }
    void setStacked(bool stacked);

    ComputedRange computedRange() const { return m_computedRange; }
    // The y range of the last updateComputedRange() before narrowing: values beyond single
    // precision are placed by it.
    ValueRange valueRange() const { return m_valueRange; }
    void updateComputedRange();

    // How many items from the x range's start a chart reads at most.
    qint64 itemLimit() const;

    // A view over the declared ranges (set by code, a ChartViewport): an axis with bounds shows
    // them in place of its range group's, which stays as declared. Placing a view reads no values.
    void setViewBounds(std::optional<AxisBounds> x, std::optional<AxisBounds> y);
    std::optional<AxisBounds> viewX() const { return m_viewX; }
    std::optional<AxisBounds> viewY() const { return m_viewY; }
    // The ranges as the groups make them of the data, whatever the view: what a view is
    // bounded by and resets to.
    AxisBounds declaredX() const { return {m_declaredX.start, m_declaredX.end}; }
    AxisBounds declaredY() const { return {m_declaredY.start * m_declaredScale, m_declaredY.end * m_declaredScale}; }

Q_SIGNALS:
    void directionChanged();
    void stackedChanged();
    void computedRangeChanged();
    void viewChanged();

protected:
    void setComputedRange(const ComputedRange &range);

private:
    void applyView();

    RangeGroup *m_xRange = nullptr;
    RangeGroup *m_yRange = nullptr;
    Direction m_direction = Direction::ZeroAtStart;
    bool m_stacked = false;
    ComputedRange m_computedRange;
    ValueRange m_valueRange;
    CalculatedRange m_declaredX;
    // In units of m_declaredScale, as the y range was computed.
    CalculatedRange m_declaredY;
    double m_declaredScale = 1.0;
    std::optional<AxisBounds> m_viewX;
    std::optional<AxisBounds> m_viewY;
    bool m_announcingRange = false;
    bool m_rangePending = false;
};

} // namespace Plotvane
