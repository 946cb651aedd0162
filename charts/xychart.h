#pragma once

#include "chart.h"
#include "rangegroup.h"

#include <QtCore/QPointer>

#include <cmath>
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

// A range as computed, in double precision and in units of scale (a power of two, 1 unless
// the values' range would overflow a double): the record's floats are the y range narrowed.
// A logarithmic range places values by their logarithm; its bounds are values (above 0 where
// anything can be placed) and its scale is 1.
struct PLOTVANE_EXPORT ValueRange
{
    double start = 0.0;
    double end = 0.0;
    double distance = 0.0;
    double scale = 1.0;
    bool logarithmic = false;

    // 0 at the range's start, 1 at its end; not finite for a range of no height, nor on a
    // logarithmic range for a value at or below 0.
    double normalised(double value) const
    {
        if (logarithmic)
            return std::log(value / start) / std::log(end / start);
        return (value / scale - start) / distance;
    }
    // A height in units of the range, as a stacked value adds it (linear ranges only).
    double height(double value) const { return value / scale / distance; }

    friend bool operator==(const ValueRange &a, const ValueRange &b)
    {
        return a.start == b.start && a.end == b.end && a.scale == b.scale && a.logarithmic == b.logarithmic;
    }
    friend bool operator!=(const ValueRange &a, const ValueRange &b) { return !(a == b); }
};

// The bounds of one axis as a view shows them, in the axis's units: along x items, or x
// values with an x source.
struct PLOTVANE_EXPORT AxisBounds
{
    double from = 0.0;
    double to = 0.0;

    friend bool operator==(const AxisBounds &a, const AxisBounds &b) { return a.from == b.from && a.to == b.to; }
    friend bool operator!=(const AxisBounds &a, const AxisBounds &b) { return !(a == b); }
};

// Abstract base of the charts that plot values against an item index, or, with an x source,
// against the x values it holds: point i of every series sits at x item i.
class PLOTVANE_EXPORT XYChart : public Plotvane::Chart
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Base Class")
    Q_PROPERTY(Plotvane::RangeGroup *xRange READ xRange CONSTANT)
    Q_PROPERTY(Plotvane::RangeGroup *yRange READ yRange CONSTANT)
    Q_PROPERTY(Direction direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(bool stacked READ stacked WRITE setStacked NOTIFY stackedChanged)
    Q_PROPERTY(Plotvane::ChartDataSource *xSource READ xSource WRITE setXSource NOTIFY xSourceChanged)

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

    // The x values of the points, shared by the value sources (null: the item index). With
    // it, xRange is in x values and the computed range's x counts the items read (0 ... the
    // largest count of the value sources). An x item that is not a finite number has no place:
    // its point is left out, as on a logarithmic x range one at or below 0; text reads as the
    // number it spells, else 0. Without one the x range counts items, linearly whatever its scale.
    ChartDataSource *xSource() const { return m_xSource; }
    void setXSource(ChartDataSource *source);

    ComputedRange computedRange() const { return m_computedRange; }
    // The y range of the last updateComputedRange() before narrowing: values beyond single
    // precision are placed by it.
    ValueRange valueRange() const { return m_valueRange; }
    // The x range of the last updateComputedRange() in double precision, left edge to right
    // edge: in x values with an x source (an automatic one from the smallest x to the largest),
    // else in items as the x range gives them.
    ValueRange xValueRange() const { return m_xValueRange; }
    void updateComputedRange();

    QList<const QObject *> inputs() const override;

    // How many items from the x range's start a chart reads at most.
    qint64 itemLimit() const;

    // A view over the declared ranges (set by code, a ChartViewport): an axis with bounds shows
    // them in place of its range group's, which stays as declared. Placing a view reads no values.
    void setViewBounds(std::optional<AxisBounds> x, std::optional<AxisBounds> y);
    std::optional<AxisBounds> viewX() const { return m_viewX; }
    std::optional<AxisBounds> viewY() const { return m_viewY; }
    // Whether the chart draws items at places between whole items, where a view's x bounds
    // lie (a line does; bars fill whole slots).
    virtual bool placesBetweenItems() const { return false; }
    // The ranges as the groups make them of the data, whatever the view: what a view is
    // bounded by and resets to.
    AxisBounds declaredX() const;
    AxisBounds declaredY() const;

Q_SIGNALS:
    void directionChanged();
    void stackedChanged();
    void xSourceChanged();
    void computedRangeChanged();
    void viewChanged();

protected:
    void setComputedRange(const ComputedRange &range);
    // Says once in the chart's life, per axis, that values at or below 0 on a logarithmic
    // range were left out of the picture.
    void warnNonPositive(Qt::Orientation axis);

private:
    void declareRanges(const CalculatedRange &x, const ValueRange &xValues, const ValueRange &y);
    void applyView();
    void setRanges(const CalculatedRange &x, const ValueRange &xValues, const ValueRange &y);
    void announceRange();

    RangeGroup *m_xRange = nullptr;
    RangeGroup *m_yRange = nullptr;
    Direction m_direction = Direction::ZeroAtStart;
    bool m_stacked = false;
    ComputedRange m_computedRange;
    ValueRange m_valueRange;
    QPointer<ChartDataSource> m_xSource;
    ValueRange m_xValueRange;
    bool m_warnedNonPositiveX = false;
    bool m_warnedNonPositiveY = false;
    // The ranges as declared, before a view.
    CalculatedRange m_declaredX;
    ValueRange m_declaredXValues;
    ValueRange m_declaredY;
    std::optional<AxisBounds> m_viewX;
    std::optional<AxisBounds> m_viewY;
    bool m_announcingRange = false;
    bool m_rangePending = false;
};

} // namespace Plotvane
