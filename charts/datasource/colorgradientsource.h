#pragma once

#include "chartdatasource.h"

#include <QtGui/QColor>

namespace Plotvane {

// A number of colours spread evenly around the hue circle from one base colour, sharing its
// saturation, value and alpha.
class PLOTVANE_EXPORT ColorGradientSource : public Plotvane::ChartDataSource
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY baseColorChanged)
    Q_PROPERTY(int itemCount READ itemCount WRITE setItemCount NOTIFY itemCountChanged)
    Q_PROPERTY(QVariantList colors READ colors NOTIFY dataChanged)

public:
    explicit ColorGradientSource(QObject *parent = nullptr);

    // The requested count, also while the colours of an earlier count are kept.
    int itemCount() const override { return m_itemCount; }
    QVariant item(int index) const override;
    // Colours have no order.
    QVariant minimum() const override { return {}; }
    QVariant maximum() const override { return {}; }

    QColor baseColor() const { return m_baseColor; }
    void setBaseColor(const QColor &color);

    void setItemCount(int count);

    QVariantList colors() const;

    // Keeps the previous colours while the base colour is invalid or the count below 1.
    void regenerateColors();

Q_SIGNALS:
    void baseColorChanged();
    void itemCountChanged();

private:
    QColor m_baseColor = Qt::blue;
    int m_itemCount = 0;
    QList<QColor> m_colors;
};

} // namespace Plotvane
