/*
 * Adapts a stored list to the data source interface. Wrapping changes only what an index reads:
 * the item count and the extremes still describe the one stored list, so a caller that wants
 * repeats has to ask for indices outside that count.
 */
#pragma once

#include "chartdatasource.h"

namespace Plotvane {

// The elements of a QML list, optionally repeated endlessly.
class PLOTVANE_EXPORT ArraySource : public Plotvane::ChartDataSource
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList array READ array WRITE setArray NOTIFY dataChanged)
    Q_PROPERTY(bool wrap READ wrap WRITE setWrap NOTIFY dataChanged)

public:
    explicit ArraySource(QObject *parent = nullptr);

    int itemCount() const override;
    QVariant item(int index) const override;
    QVariant minimum() const override;
    QVariant maximum() const override;
    void readValues(int first, int count, double *values) const override;

    QVariantList array() const { return m_array; }
    void setArray(const QVariantList &array);

    bool wrap() const { return m_wrap; }
    void setWrap(bool wrap);

private:
    QVariantList m_array;
    bool m_wrap = false;
};

} // namespace Plotvane
