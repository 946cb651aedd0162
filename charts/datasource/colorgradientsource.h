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
    // Every colour is computed on demand.
    int storedItemCount() const override { return 0; }

    QColor baseColor() const { return m_baseColor; }
    void setBaseColor(const QColor &color);

    void setItemCount(int count);

    // At most MaximumListedColors of them: a list cannot be made on demand.
    QVariantList colors() const;

    // Keeps the previous colours while the base colour is invalid or the count below 1.
    void regenerateColors();

    // The length of the colors list at most; item() reaches every colour.
    static constexpr int MaximumListedColors = 1 << 16;

Q_SIGNALS:
    void baseColorChanged();
    void itemCountChanged();

private:
    QColor m_baseColor = Qt::blue;
    int m_itemCount = 0;
    // The colours of the last generation are kept as what makes them, not as a list, so that
    // any count costs the same: its base colour and count (0: none generated).
    QColor m_generatedBase;
    int m_generatedCount = 0;

    QColor colorAt(int index) const;
};

} // namespace Plotvane
