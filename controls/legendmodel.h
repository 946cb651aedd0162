#pragma once

#include "plotvanecontrolsglobal.h"

#include "chart.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace Plotvane {


// One row of a legend.
struct LegendItem
{
    QString name;
    QString shortName;
    QColor color;
    QVariant value;
    bool hidden = false;
};

// A chart's entries as a list model: rebuilt when the chart's sources are replaced, refreshed
// row by row when their data changes, both deferred to the event loop and coalesced.
class PLOTVANECONTROLS_EXPORT LegendModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Plotvane::Chart *chart READ chart WRITE setChart NOTIFY chartChanged)
    Q_PROPERTY(int sourceIndex READ sourceIndex WRITE setSourceIndex NOTIFY sourceIndexChanged)

public:
    enum Roles : qint32 {
        NameRole = Qt::UserRole,
        ShortNameRole,
        ColorRole,
        ValueRole,
        // Whether the entry's series is left out of the picture (see Chart::hiddenSeries).
        HiddenRole,
    };

    enum SourceIndex : qint32 {
        UseSourceCount = -2,
    };
    Q_ENUM(SourceIndex)

    explicit LegendModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Chart *chart() const { return m_chart; }
    void setChart(Chart *chart);

    int sourceIndex() const { return m_sourceIndex; }
    void setSourceIndex(int index);

    // Hides the series of row, or shows it again. Only a chart with an entry per source
    // (IndexEachSource) has a series per row; in the other modes a row is one value, which
    // cannot be hidden alone, and this does nothing.
    Q_INVOKABLE void toggle(int row);

Q_SIGNALS:
    void chartChanged();
    void sourceIndexChanged();

private:
    void queueUpdate();
    void queueDataChange();
    void update();
    void updateData();
    void onChartDestroyed();
    void disconnectAll();

    int countItems() const;
    bool isHidden(int row) const;

    template<typename Sender, typename Signal, typename Slot>
    void watch(Sender *sender, Signal signal, Slot slot);

    QPointer<Chart> m_chart;
    int m_sourceIndex = UseSourceCount;
    // data() answers from these copies, and updateData() needs them as the old values to compare
    // with.
    QList<LegendItem> m_items;
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_chartDestroyed;
    // Cleared at the start of update(), so a change signalled during the rebuild queues another
    // run.
    bool m_updatePending = false;
    bool m_dataChangePending = false;
};

} // namespace Plotvane
