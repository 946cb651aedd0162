#pragma once

#include "chartdatasource.h"

#include <QtCore/QList>

#include <span>

// What a C++ application would feed a chart with: typed values it rewrites in place, then
// one dataChanged(). Registered for QML by the bench only.
class BenchSource : public Plotvane::ChartDataSource
{
    Q_OBJECT

public:
    explicit BenchSource(QObject *parent = nullptr);

    int itemCount() const override;
    QVariant item(int index) const override;
    QVariant minimum() const override;
    QVariant maximum() const override;
    void readValues(int first, int count, double *values) const override;

    // Copies the values into the storage it already has (no allocation once the size is
    // reached), updates the extremes and emits dataChanged().
    void setValues(std::span<const double> values);

private:
    QList<double> m_values;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
};
