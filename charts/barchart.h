#pragma once

#include "barchartnode.h"
#include "xychart.h"

#include <optional>
#include <vector>

namespace Plotvane {

// One bar's derived data: its value normalised against the y range (a running sum of such
// values when stacked) and its colour.
struct BarValue
{
    double value = 0.0;
    QColor color;
};

// One bar per value source for every item index, grouped by index, side by side or stacked.
class PLOTVANE_EXPORT BarChart : public XYChart
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(qreal barWidth READ barWidth WRITE setBarWidth NOTIFY barWidthChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(BarChart::Orientation orientation READ orientation WRITE setOrientation NOTIFY orientationChanged)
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

    // A fixed x range wider than this draws only its first slots: each slot costs nodes.
    static constexpr qint32 MaximumSlots = 100000;

    explicit BarChart(QQuickItem *parent = nullptr);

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

    // Derived data: per x index slot, one value per value source in source order.
    QList<QList<BarValue>> barValues() const { return m_barValues; }

Q_SIGNALS:
    void spacingChanged();
    void barWidthChanged();
    void radiusChanged();
    void orientationChanged();
    void backgroundColorChanged();

protected:
    // GUI thread.
    void onDataChanged() override;

    // Render thread, GUI thread blocked.
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;
    // The bars laid out for the current size, slot after slot, in drawing order.
    QList<BarItem> calculateBars() const;

private:
    template<typename T>
    void setLayoutProperty(T &member, const T &value, void (BarChart::*changed)());
    QColor barColor(ChartDataSource *colors, int index);
    // calculateBars() into a list that keeps its storage from one paint to the next.
    void layoutBars(QList<BarItem> &bars) const;

    double m_spacing = 0.0;
    double m_barWidth = AutoWidth;
    double m_radius = 0.0;
    Orientation m_orientation = VerticalOrientation;
    // Set by the GUI thread, cleared by the next paint, which then rebuilds the node tree.
    bool m_orientationChanged = false;
    QList<QList<BarValue>> m_barValues;
    QColor m_backgroundColor = Qt::transparent;
    // Colours of one onDataChanged() pass by colour index: many bars share an index.
    std::vector<std::optional<QColor>> m_colorCache;
    // Render thread: the bars of the last paint, refilled in place by the next one.
    QList<BarItem> m_paintBars;
};

} // namespace Plotvane
