#pragma once

#include "chartdatasource.h"
#include "xychart.h"

#include <QtCore/QPointer>

namespace Plotvane {

// Evenly spaced values along one axis of an XY chart's computed range, for axis labels.
class PLOTVANE_EXPORT ChartAxisSource : public Plotvane::ChartDataSource
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Plotvane::XYChart *chart READ chart WRITE setChart NOTIFY chartChanged)
    Q_PROPERTY(Axis axis READ axis WRITE setAxis NOTIFY axisChanged)
    Q_PROPERTY(int itemCount READ itemCount WRITE setItemCount NOTIFY itemCountChanged)

public:
    enum Axis : qint32 {
        XAxis = 0,
        YAxis = 1,
    };
    Q_ENUM(Axis)

    explicit ChartAxisSource(QObject *parent = nullptr);

    int itemCount() const override { return m_itemCount; }
    QVariant item(int index) const override;
    QVariant minimum() const override;
    QVariant maximum() const override;
    // Every item is computed on demand from the chart's range.
    int storedItemCount() const override { return 0; }
    QList<const QObject *> inputs() const override { return {m_chart.data()}; }

    XYChart *chart() const { return m_chart; }
    Axis axis() const { return m_axis; }

public Q_SLOTS:
    void setChart(XYChart *chart);
    void setAxis(ChartAxisSource::Axis axis);
    void setItemCount(int count);

Q_SIGNALS:
    void chartChanged();
    void axisChanged();
    void itemCountChanged();

private:
    // Guarded: a destroyed chart reads as no chart.
    QPointer<XYChart> m_chart;
    Axis m_axis = XAxis;
    int m_itemCount = 2;
};

} // namespace Plotvane
