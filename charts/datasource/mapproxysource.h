#pragma once

#include "chartdatasource.h"

#include <QtCore/QPointer>

namespace Plotvane {

// Translates another source's values through a key-to-value map.
class PLOTVANE_EXPORT MapProxySource : public Plotvane::ChartDataSource
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Plotvane::ChartDataSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QVariantMap map READ map WRITE setMap NOTIFY mapChanged)

public:
    explicit MapProxySource(QObject *parent = nullptr);

    int itemCount() const override;
    QVariant item(int index) const override;
    // Extremes are those of the map's values, whatever the source holds.
    QVariant minimum() const override;
    QVariant maximum() const override;
    QList<const QObject *> inputs() const override { return {m_source.data()}; }

    ChartDataSource *source() const { return m_source; }
    void setSource(ChartDataSource *source);

    QVariantMap map() const { return m_map; }
    void setMap(const QVariantMap &map);

Q_SIGNALS:
    void sourceChanged();
    void mapChanged();

private:
    QPointer<ChartDataSource> m_source;
    QVariantMap m_map;
};

} // namespace Plotvane
