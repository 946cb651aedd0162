/*
 * Holds a single QVariant that serves as item, minimum and maximum alike, so its range has no
 * width.
 */
#pragma once

#include "chartdatasource.h"

namespace Plotvane {

// One value, delivered for every index.
class PLOTVANE_EXPORT SingleValueSource : public Plotvane::ChartDataSource
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY dataChanged)

public:
    explicit SingleValueSource(QObject *parent = nullptr);

    // The count does not limit reads: item(5) returns the same value as item(0).
    int itemCount() const override { return 1; }
    QVariant item(int) const override { return m_value; }
    QVariant minimum() const override { return m_value; }
    QVariant maximum() const override { return m_value; }

    QVariant value() const { return m_value; }
    void setValue(const QVariant &value);

private:
    QVariant m_value;
};

} // namespace Plotvane
