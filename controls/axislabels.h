#pragma once

#include "axislabelsattached.h"
#include "chartdatasource.h"
#include "itembuilder.h"
#include "plotvanecontrolsglobal.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>

namespace Plotvane {

// One delegate instance per value of a source, spaced evenly along the item from one end to the
// other. The item sizes itself to fit its labels and lays them out in a deferred, coalesced pass.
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

public:
    enum Direction : qint32 {
        HorizontalLeftRight = 0,
        HorizontalRightLeft = 1,
        VerticalTopBottom = 2,
        VerticalBottomTop = 3,
    };
    Q_ENUM(Direction)

    explicit AxisLabels(QQuickItem *parent = nullptr);
    ~AxisLabels() override;

    Direction direction() const { return m_direction; }
    QQmlComponent *delegate() const { return m_builder->component(); }
    ChartDataSource *source() const { return m_source; }
    Qt::Alignment alignment() const { return m_alignment; }
    bool constrainToBounds() const { return m_constrainToBounds; }

    static AxisLabelsAttached *qmlAttachedProperties(QObject *object);

public Q_SLOTS:
    void setDirection(AxisLabels::Direction direction);
    void setDelegate(QQmlComponent *delegate);
    void setSource(ChartDataSource *source);
    void setAlignment(Qt::Alignment alignment);
    void setConstrainToBounds(bool constrain);

Q_SIGNALS:
    void directionChanged();
    void delegateChanged();
    void sourceChanged();
    void alignmentChanged();
    void constrainToBoundsChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void rebuildLabels();
    void onSourceDestroyed();
    void onBeginCreate(int index, QQuickItem *item);
    void onLabelGeometryChanged();
    void scheduleLayout();
    void runLayout();
    // False when the labels are not all there yet; their arrival schedules the pass again.
    bool layoutLabels();

    Direction m_direction = HorizontalLeftRight;
    // Guarded: a destroyed source reads as none, and its labels go with it.
    QPointer<ChartDataSource> m_source;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    bool m_constrainToBounds = true;
    std::unique_ptr<ItemBuilder> m_builder;
    bool m_layoutScheduled = false;
    // Set while a pass runs, so that the moves it makes do not count as outside changes.
    bool m_layingOut = false;
    // Something that places the labels changed since the last pass: new labels, a label's or
    // the item's size, or a layout setting. Only when nothing did may a pass skip the moves.
    bool m_layoutStale = false;
};

} // namespace Plotvane
