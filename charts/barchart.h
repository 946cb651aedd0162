#pragma once

#include "xychart.h"

#include <optional>
#include <vector>

namespace Plotvane {

class SlotReader;
// Laid out for the node at every paint; defined with the node, outside the installed headers.
struct BarItem;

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
    void restyleBars();
    void fillSlots(const QList<ChartDataSource *> &sources, ChartDataSource *colors);
    void reduceToColumns(const QList<ChartDataSource *> &sources, ChartDataSource *colors);
    void fillSlot(SlotReader &reader, qsizetype sourceCount, ChartDataSource *colors, qint64 n, QList<BarValue> &slot);
    // Device pixel columns along the category axis; 0 for an item without extent.
    qint64 columnCount() const;
    // Whether a new column count would change what the bars were reduced to.
    void followColumnCount();
    void clearBars();
    // calculateBars() into a list that keeps its storage from one paint to the next.
    void layoutBars(QList<BarItem> &bars) const;
    void placeBars(QList<BarItem> &bars, double length, qsizetype slotCount, qsizetype sources, bool isStacked) const;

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
    QColor m_backgroundColor = Qt::transparent;
    // Colours of one onDataChanged() pass by colour index: many bars share an index.
    std::vector<std::optional<QColor>> m_colorCache;
    // Render thread: the bars of the last paint, refilled in place by the next one.
    QList<BarItem> m_paintBars;
};

} // namespace Plotvane
