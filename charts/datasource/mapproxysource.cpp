/*
 * Turns each item of another source into a string key and returns the map's value for it, looked
 * up afresh on every read. Replacing the source, replacing the map and a change inside the source
 * all end in dataChanged.
 */
#include "mapproxysource.h"

namespace Plotvane {

MapProxySource::MapProxySource(QObject *parent)
    : ChartDataSource(parent)
{
    connect(this, &MapProxySource::sourceChanged, this, &ChartDataSource::dataChanged);
    connect(this, &MapProxySource::mapChanged, this, &ChartDataSource::dataChanged);
}

int MapProxySource::itemCount() const
{
    return m_source ? m_source->itemCount() : 0;
}

QVariant MapProxySource::item(int index) const
{
    if (!m_source)
        return {};
    // With the map {"7": "red"}, a source item of 7 becomes the key "7" and yields "red"; a key
    // the map lacks yields an invalid QVariant.
    const QString key = m_source->item(index).toString();
    if (key.isEmpty())
        return {};
    return m_map.value(key);
}

QVariant MapProxySource::minimum() const
{
    return minimumOf(m_map.cbegin(), m_map.cend());
}

QVariant MapProxySource::maximum() const
{
    return maximumOf(m_map.cbegin(), m_map.cend());
}

void MapProxySource::setSource(ChartDataSource *source)
{
    if (source == m_source)
        return;
    // A proxy that reads itself, directly or through other sources and charts, would recurse
    // without end on every read and every change.
    if (source && leadsTo(source, this)) {
        qCWarning(lcDataSource) << "MapProxySource: a source that leads back to itself is ignored";
        return;
    }
    // Without this, the replaced source would go on triggering dataChanged here.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &ChartDataSource::dataChanged, this, &ChartDataSource::dataChanged);
    // Reaches dataChanged through the constructor's connection, so readers refresh without a
    // second emit.
    Q_EMIT sourceChanged();
}

void MapProxySource::setMap(const QVariantMap &map)
{
    if (map == m_map)
        return;
    m_map = map;
    Q_EMIT mapChanged();
}

} // namespace Plotvane
