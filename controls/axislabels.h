#pragma once

#include "axislabelsattached.h"
#include "chartdatasource.h"
#include "itembuilder.h"
#include "plotvanecontrolsglobal.h"
#include "xychart.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>

namespace Plotvane {

// One delegate instance per value of a source, spaced evenly along the item from one end to the
// other. The item sizes itself to fit its labels and lays them out in a deferred, coalesced pass.
// The placements AtValues and InCells put each label at its value within the source's minimum ...
// maximum, or in the middle of its cell; there the labels are updated in place when the source
// changes, laid out before the next frame, and a label that would crowd a shown neighbour is hidden.
class PLOTVANECONTROLS_EXPORT AxisLabels : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(Plotvane::AxisLabelsAttached)
    Q_PROPERTY(Plotvane::AxisLabels::Direction direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(QQmlComponent *delegate READ delegate WRITE setDelegate NOTIFY delegateChanged)
    Q_PROPERTY(Plotvane::ChartDataSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(bool constrainToBounds READ constrainToBounds WRITE setConstrainToBounds NOTIFY constrainToBoundsChanged)
    Q_PROPERTY(Plotvane::AxisLabels::Placement placement READ placement WRITE setPlacement NOTIFY placementChanged)
    Q_PROPERTY(qreal labelSpacing READ labelSpacing WRITE setLabelSpacing NOTIFY labelSpacingChanged)

public:
    enum Direction : qint32 {
        HorizontalLeftRight = 0,
        HorizontalRightLeft = 1,
        VerticalTopBottom = 2,
        VerticalBottomTop = 3,
    };
    Q_ENUM(Direction)

    enum Placement : qint32 {
        EvenlySpread = 0, // label i at i / (n - 1) of the length
        AtValues = 1,     // at (value - minimum) / (maximum - minimum) of the length
        InCells = 2,      // in the middle of cell i of n equal cells, as categories under bars
    };
    Q_ENUM(Placement)

    explicit AxisLabels(QQuickItem *parent = nullptr);
    ~AxisLabels() override;

    Direction direction() const { return m_direction; }
    QQmlComponent *delegate() const { return m_builder->component(); }
    ChartDataSource *source() const { return m_source; }
    Qt::Alignment alignment() const { return m_alignment; }
    bool constrainToBounds() const { return m_constrainToBounds; }
    Placement placement() const { return m_placement; }
    // The least gap between two shown labels in the placements at values and in cells.
    qreal labelSpacing() const { return m_labelSpacing; }

    static AxisLabelsAttached *qmlAttachedProperties(QObject *object);

public Q_SLOTS:
    void setDirection(AxisLabels::Direction direction);
    void setDelegate(QQmlComponent *delegate);
    void setSource(ChartDataSource *source);
    void setAlignment(Qt::Alignment alignment);
    void setConstrainToBounds(bool constrain);
    void setPlacement(AxisLabels::Placement placement);
    void setLabelSpacing(qreal spacing);

Q_SIGNALS:
    void directionChanged();
    void delegateChanged();
    void sourceChanged();
    void alignmentChanged();
    void constrainToBoundsChanged();
    void placementChanged();
    void labelSpacingChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    void rebuildLabels();
    void onSourceDataChanged();
    // The labels of the placements at values and in cells: kept while the count does not grow.
    void refreshLabels();
    void setUpLabel(int index, QQuickItem *item) const;
    QString labelText(int index) const;
    void placeLabels(const QList<std::shared_ptr<QQuickItem>> &labels);
    void onSourceDestroyed();
    void onBeginCreate(int index, QQuickItem *item);
    void onLabelGeometryChanged();
    void scheduleLayout();
    void runLayout();
    // False when the labels are not all there yet; their arrival schedules the pass again.
    bool layoutLabels();
    QPointF labelPosition(qreal offset, const QSizeF &label) const;
    // The chart whose range the source follows: its changes announce a pass that moves labels.
    void followChart();
    void markLabelsForPass();
    void layOutAhead();

    Direction m_direction = HorizontalLeftRight;
    // Guarded: a destroyed source reads as none, and its labels go with it.
    QPointer<ChartDataSource> m_source;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    bool m_constrainToBounds = true;
    Placement m_placement = EvenlySpread;
    qreal m_labelSpacing = 4.0;
    // The labels of the last build, shown until a larger build has finished.
    QList<std::shared_ptr<QQuickItem>> m_previousLabels;
    std::unique_ptr<ItemBuilder> m_builder;
    bool m_layoutScheduled = false;
    // Set while a pass runs, so that the moves it makes do not count as outside changes.
    bool m_layingOut = false;
    // Something that places the labels changed since the last pass: new labels, a label's or
    // the item's size, or a layout setting. Only when nothing did may a pass skip the moves.
    bool m_layoutStale = false;
    QPointer<XYChart> m_followedChart;
    // The labels are marked as changed for the coming frame (cleared by its polish pass).
    bool m_labelsMarked = false;
    bool m_layoutAheadQueued = false;
};

} // namespace Plotvane
