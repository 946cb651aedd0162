#include "legendmodel.h"

#include "chartreading_p.h"

#include "chart.h"
#include "chartdatasource.h"

/*!
    \qmltype LegendModel
    \instantiates Plotvane::LegendModel
    \inqmlmodule org.orvik.plotvane.controls
    \brief A chart's entries as a list model.

    One row per entry of \l chart: per value source with \c Chart.IndexEachSource, per value of
    the first source with \c Chart.IndexSourceValues, per value of every source with
    \c Chart.IndexAllValues. Its roles are \c name, \c shortName, \c color, \c value and
    \c hidden (whether the entry's series is in the chart's \c hiddenSeries). The model is
    rebuilt when the chart's sources are replaced and refreshed row by row when their data
    changes, both deferred to the event loop and coalesced. A chart with none of the colour,
    name and short-name sources gives no rows.
*/

/*!
    \class Plotvane::LegendModel
    \inmodule PlotvaneControls
    \inheaderfile legendmodel.h
    \brief A chart's legend entries; \l LegendModel in QML.
*/

namespace Plotvane {

namespace {

// More rows than any legend can show; the cap bounds what a source that reports a huge count
// (an axis source told to give two billion labels) can make the model allocate.
constexpr int MaximumRows = 100000;

// A source's value as text: numbers read as numbers, anything without a text form
// (invalid, null, lists, maps, objects) as the empty string.
QString textOf(const ChartDataSource *source, int index)
{
    return source ? source->item(index).toString() : QString();
}

// One conversion for the rebuild and the refresh, so colours that do not survive a round
// trip through their text form (float channels, other colour models) never read as changed.
QColor colorOf(const ChartDataSource *source, int index)
{
    if (!source)
        return {};
    const QVariant value = source->item(index);
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>();
    QVariant converted = value;
    if (!converted.convert(QMetaType::fromType<QColor>()))
        return {};
    return converted.value<QColor>();
}

} // namespace

LegendModel::LegendModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int LegendModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant LegendModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LegendItem &item = m_items.at(index.row());
    switch (role) {
    case NameRole:
        return item.name;
    case ShortNameRole:
        return item.shortName;
    case ColorRole:
        return item.color;
    case ValueRole:
        return item.value;
    case HiddenRole:
        return item.hidden;
    default:
        return {};
    }
}

QHash<int, QByteArray> LegendModel::roleNames() const
{
    // Built once, thread-safely, and shared by every model.
    static const QHash<int, QByteArray> roles{
        {NameRole, QByteArrayLiteral("name")},
        {ShortNameRole, QByteArrayLiteral("shortName")},
        {ColorRole, QByteArrayLiteral("color")},
        {ValueRole, QByteArrayLiteral("value")},
        {HiddenRole, QByteArrayLiteral("hidden")},
    };
    return roles;
}

/*!
    \qmlproperty Chart LegendModel::chart

    The chart whose entries are listed; none by default. A chart destroyed first reads as none.
    Changes emit \c chartChanged and rebuild the rows.
*/

void LegendModel::setChart(Chart *chart)
{
    if (chart == m_chart)
        return;
    disconnectAll();
    m_chart = chart;
    if (chart)
        m_chartDestroyed = connect(chart, &QObject::destroyed, this, &LegendModel::onChartDestroyed);
    queueUpdate();
    Q_EMIT chartChanged();
}

/*!
    \qmlproperty int LegendModel::sourceIndex

    Kept for the source a legend may follow, \c LegendModel.UseSourceCount (-2) by default; the
    rows do not depend on it, and a change rebuilds them once. Changes emit
    \c sourceIndexChanged.
*/

void LegendModel::setSourceIndex(int index)
{
    if (index == m_sourceIndex)
        return;
    m_sourceIndex = index;
    queueUpdate();
    Q_EMIT sourceIndexChanged();
}

void LegendModel::queueUpdate()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    QMetaObject::invokeMethod(this, &LegendModel::update, Qt::QueuedConnection);
}

void LegendModel::queueDataChange()
{
    if (m_dataChangePending)
        return;
    m_dataChangePending = true;
    QMetaObject::invokeMethod(this, &LegendModel::updateData, Qt::QueuedConnection);
}

// A destroyed chart reads as none, as if it had been cleared: the rows stay as they were.
void LegendModel::onChartDestroyed()
{
    disconnectAll();
    m_chart = nullptr;
    Q_EMIT chartChanged();
}

void LegendModel::disconnectAll()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    disconnect(m_chartDestroyed);
}

template<typename Sender, typename Signal, typename Slot>
void LegendModel::watch(Sender *sender, Signal signal, Slot slot)
{
    // A refused duplicate returns an invalid handle; keeping only real ones bounds the list.
    const QMetaObject::Connection connection = connect(sender, signal, this, slot, Qt::UniqueConnection);
    if (connection)
        m_connections.append(connection);
}

void LegendModel::update()
{
    m_updatePending = false;
    // The chart and its sources are read here, when the work runs, never remembered from
    // when it was queued: a chart destroyed meanwhile reads as null, a destroyed name,
    // short-name or colour source as none, and a destroyed value source has left the list.
    Chart *chart = m_chart;
    if (!chart)
        return;

    watch(chart, &Chart::colorSourceChanged, &LegendModel::queueUpdate);
    watch(chart, &Chart::nameSourceChanged, &LegendModel::queueUpdate);
    watch(chart, &Chart::shortNameSourceChanged, &LegendModel::queueUpdate);
    watch(chart, &Chart::valueSourcesChanged, &LegendModel::queueUpdate);
    watch(chart, &Chart::indexingModeChanged, &LegendModel::queueUpdate);
    watch(chart, &Chart::hiddenSeriesChanged, &LegendModel::queueDataChange);
    for (ChartDataSource *source : chart->valueSources())
        watch(source, &ChartDataSource::dataChanged, &LegendModel::queueDataChange);

    // Every row is read before the reset is announced: a handler of modelAboutToBeReset may
    // delete the chart, its sources or this model, and nothing of them is touched after it.
    QList<LegendItem> items;
    const QPointer<ChartDataSource> colorSource = chart->colorSource();
    const QPointer<ChartDataSource> nameSource = chart->nameSource();
    const QPointer<ChartDataSource> shortNameSource = chart->shortNameSource();
    const int count = countItems();
    if ((colorSource || nameSource || shortNameSource) && count > 0) {
        for (ChartDataSource *source : {colorSource.data(), nameSource.data(), shortNameSource.data()}) {
            if (source)
                watch(source, &ChartDataSource::dataChanged, &LegendModel::queueDataChange);
        }
        items.reserve(count);
        // A model behind a source runs code of its own while it is read; a chart it deletes
        // ends the reading.
        const QVariantList values = ChartReading::entryValues(chart, count);
        for (int i = 0; i < count && m_chart; ++i) {
            items.append(LegendItem{textOf(nameSource, i), textOf(shortNameSource, i), colorOf(colorSource, i),
                                    values.value(i), isHidden(i)});
        }
    }

    const QPointer<LegendModel> self(this);
    beginResetModel();
    if (!self)
        return;
    // A chart deleted by the handler leaves the rows it had when they were read, as any
    // destroyed chart does.
    m_items = std::move(items);
    endResetModel();
}

void LegendModel::updateData()
{
    Chart *chart = m_chart;
    if (!chart) {
        m_dataChangePending = false;
        return;
    }

    const QPointer<ChartDataSource> colorSource = chart->colorSource();
    const QPointer<ChartDataSource> nameSource = chart->nameSource();
    const QPointer<ChartDataSource> shortNameSource = chart->shortNameSource();
    const int count = countItems();
    m_dataChangePending = false;

    if (count != m_items.size()) {
        queueUpdate();
        return;
    }

    QList<QList<int>> changedRoles(count);
    const QVariantList values = ChartReading::entryValues(chart, count);
    for (int i = 0; i < count && m_chart; ++i) {
        LegendItem &item = m_items[i];
        QList<int> &roles = changedRoles[i];

        const QString name = textOf(nameSource, i);
        if (name != item.name) {
            item.name = name;
            roles.append(NameRole);
        }
        const QString shortName = textOf(shortNameSource, i);
        if (shortName != item.shortName) {
            item.shortName = shortName;
            roles.append(ShortNameRole);
        }
        const QColor color = colorOf(colorSource, i);
        if (color != item.color) {
            item.color = color;
            roles.append(ColorRole);
        }
        const QVariant value = values.value(i);
        if (value != item.value) {
            item.value = value;
            roles.append(ValueRole);
        }
        const bool hidden = isHidden(i);
        if (hidden != item.hidden) {
            item.hidden = hidden;
            roles.append(HiddenRole);
        }
    }

    // A handler may delete this model; the rows already hold their new values, so a chart
    // deleted by a handler changes nothing of what the remaining signals announce.
    const QPointer<LegendModel> self(this);
    for (int row = 0; row < count; ++row) {
        if (!changedRoles.at(row).isEmpty())
            Q_EMIT dataChanged(index(row), index(row), changedRoles.at(row));
        if (!self)
            return;
    }
}

bool LegendModel::isHidden(int row) const
{
    return m_chart && m_chart->indexingMode() == Chart::IndexEachSource && m_chart->isSeriesHidden(row);
}

/*!
    \qmlmethod void LegendModel::toggle(int row)

    Hides the series of \a row, or shows it again, through the chart's \c hiddenSeries. Only a
    chart with an entry per source (\c Chart.IndexEachSource) has a series per row; in the other
    modes this does nothing.
*/

void LegendModel::toggle(int row)
{
    Chart *chart = m_chart;
    if (!chart || chart->indexingMode() != Chart::IndexEachSource || row < 0 || row >= m_items.size())
        return;
    chart->setSeriesHidden(row, !chart->isSeriesHidden(row));
}

int LegendModel::countItems() const
{
    return m_chart ? int(ChartReading::entryCount(*m_chart, MaximumRows)) : 0;
}

} // namespace Plotvane
