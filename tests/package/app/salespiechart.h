#pragma once

#include <piechart.h>

#include <QtQml/qqmlregistration.h>

// A chart type of the application's own QML module, derived from a Plotvane chart: tools see
// the properties it inherits only through Plotvane's installed type information.
class SalesPieChart : public Plotvane::PieChart
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int products READ products CONSTANT)

public:
    explicit SalesPieChart(QQuickItem *parent = nullptr);

    int products() const { return 2; }
};
