#pragma once

#include "xychart.h"

#include <optional>
#include <vector>

namespace Plotvane {

class SlotReader;
struct SeriesExtent;
// Laid out for the node at every paint; defined with the node, outside the installed headers.
struct BarItem;
// Where the slots' bars go along the category axis; defined with the chart.
struct BarSlots;

// One bar's derived data: its value normalised against the y range (a running sum of such
// values when stacked) and its colour.
struct BarValue
{
    double value = 0.0;
    QColor color;
    // Where the colour came from, so that a change of highlight or colours restyles the bar
    // without reading the values again.
    qint64 colorIndex = -1;
};

// One bar per value source for every item index, grouped by index, side by side or stacked.
class PLOTVANE_EXPORT BarChart : public Plotvane::XYChart
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(qreal barWidth READ barWidth WRITE setBarWidth NOTIFY barWidthChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(Orientation orientation READ orientation WRITE setOrientation NOTIFY orientationChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)

public:
    enum WidthMode : qint32 {
        AutoWidth = -2, // any negative bar width means automatic width
    };
    Q_ENUM(WidthMode)

    enum Orientation : qint32 {
        HorizontalOrientation = 1,
        VerticalOrientation = 2,
    };
    Q_ENUM(Orientation)

    explicit BarChart(QQuickItem *parent = nullptr);
    // Out of line: the painted bars are destroyed where BarItem is complete.
    ~BarChart() override;

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);

    double barWidth() const { return m_barWidth; }
    void setBarWidth(double width);

    double radius() const { return m_radius; }
    void setRadius(double radius);

    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

    // Reading the picture back, in item coordinates, as the next frame draws it. A bar is a
    // map of series (its position in valueSources), index (the item of its source), value (as
    // the source gives it) and rect (the part of it that shows: of a stack, its own segment).
    // Bars denser than the device pixels are read as their column shows them, one bar or one
    // stack per column. Each costs a few steps by slot arithmetic, whatever the count of bars
    // (one more per bar that overlaps another there).
    // The bar drawn at position; empty over the background and between bars.
    Q_INVOKABLE QVariantMap barAt(const QPointF &position) const;
    // Where item index of the source at series is drawn; undefined when it is not (outside
    // the range, or in a column that shows another bar). A bar that shows nothing (a value at
    // or below the base, a stack segment hidden by the ones below) has a rect of no height.
    Q_INVOKABLE QVariant rectOf(int series, int index) const;

Q_SIGNALS:
    void spacingChanged();
    void barWidthChanged();
    void radiusChanged();
    void orientationChanged();
    void backgroundColorChanged();

protected:
    // GUI thread.
    void onDataChanged() override;
    void updatePolish() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

    // Render thread, GUI thread blocked.
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;
    // The bars laid out for the current size, slot after slot, in drawing order.
    QList<BarItem> calculateBars() const;

private:
    friend class ChartInspector;
    template<typename T>
    void setLayoutProperty(T &member, const T &value, void (BarChart::*changed)());
    QColor barColor(ChartDataSource *colors, qint64 index);
    void readBars();
    // readBars(), and when the animation is on, the move from the bars shown to the ones read.
    void readAndMoveBars();
    // The bars at the animation's progress.
    void moveBars();
    void restyleBars();
    void fillSlots(const QList<ChartDataSource *> &sources, ChartDataSource *colors, QList<SeriesExtent> &extents);
    void reduceToColumns(const QList<ChartDataSource *> &sources, ChartDataSource *colors,
                         QList<SeriesExtent> &extents);
    void fillSlot(SlotReader &reader, qsizetype sourceCount, ChartDataSource *colors, qint64 n, QList<BarValue> &slot);
    // Device pixel columns along the category axis; 0 for an item without extent.
    qint64 columnCount() const;
    // Whether a new column count would change what the bars were reduced to.
    void followColumnCount();
    void clearBars();
    // calculateBars() into a list that keeps its storage from one paint to the next.
    void layoutBars(QList<BarItem> &bars) const;
    BarSlots slotLayout() const;
    // Picking: the item shown at slot position j, -1 for a column that shows nothing.
    qint64 slotItem(qsizetype j) const;
    QVariantMap describeBar(qsizetype series, qint64 item, const QRectF &rect) const;
    // The part of entry (of the slot's list) of slot position j that shows.
    std::optional<QRectF> barRect(const BarSlots &slots, qsizetype j, qsizetype entry) const;
    bool ownsBackground(const BarSlots &slots, qsizetype j, qsizetype lane) const;

    double m_spacing = 0.0;
    double m_barWidth = AutoWidth;
    double m_radius = 0.0;
    Orientation m_orientation = VerticalOrientation;
    // Set by the GUI thread, cleared by the next paint, which then rebuilds the node tree.
    bool m_orientationChanged = false;
    QList<QList<BarValue>> m_barValues;
    // The value sources the bar values were read from: while they stay the same list, the
    // bars outlive a missing colour source.
    QList<QPointer<ChartDataSource>> m_barSources;
    // How many bars the data has, and the columns they were reduced to when m_reduced.
    qint64 m_barCount = 0;
    qint64 m_columns = 0;
    bool m_reduced = false;
    // The item of slot 0 and the slots' order when the bars were read, and per column of
    // reduced bars the slot (-1 for none) and source that it shows, for reading them back.
    qint64 m_firstItem = 0;
    qint64 m_readSlots = 0;
    bool m_readFromEnd = false;
    std::vector<std::pair<qint64, qint64>> m_columnBars;
    QColor m_backgroundColor = Qt::transparent;
    // Colours of one onDataChanged() pass by colour index: many bars share an index.
    std::vector<std::optional<QColor>> m_colorCache;
    // While the bars move, per bar in the order of the bar values: where it started, where it goes.
    std::vector<double> m_barStarts;
    std::vector<double> m_barEnds;
    // Render thread: the bars of the last paint, refilled in place by the next one.
    QList<BarItem> m_paintBars;
};

} // namespace Plotvane
