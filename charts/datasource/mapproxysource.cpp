#include "mapproxysource.h"

/*!
    \qmltype MapProxySource
    \instantiates Plotvane::MapProxySource
    \inqmlmodule org.orvik.plotvane
    \inherits DataSource
    \brief Another source's values, translated through a key-to-value map.

    Each value of \l source is looked up as a key of \l map (as text); the source gives what the
    map holds for it, or nothing for a key it lacks. Its extremes are those of the map's values.

    \qml
    import QtQuick
    import org.orvik.plotvane

    BarChart {
        width: 300
        height: 200
        spacing: 10
        indexingMode: Chart.IndexSourceValues
        valueSources: ArraySource { array: [3, 5, 2] }
        colorSource: MapProxySource {
            source: ArraySource { array: ["low", "high", "low"] }
            map: { "low": "#14b1ab", "high": "#e8505b" }
        }
    }
    \endqml
*/

/*!
    \class Plotvane::MapProxySource
    \inmodule Plotvane
    \inheaderfile mapproxysource.h
    \brief Values translated through a map; \l MapProxySource in QML.
*/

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

/*!
    \qmlproperty DataSource MapProxySource::source

    The source whose values are the keys; none by default. A source that leads back to this
    one is refused with a warning. Changes emit \c sourceChanged and \c dataChanged.
*/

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

/*!
    \qmlproperty var MapProxySource::map

    The map from key to value; empty by default. Changes emit \c mapChanged and
    \c dataChanged.
*/

void MapProxySource::setMap(const QVariantMap &map)
{
    if (map == m_map)
        return;
    m_map = map;
    Q_EMIT mapChanged();
}

} // namespace Plotvane
