/*
 * Construction only passes the parent item on to the base chart.
 */
#include "salespiechart.h"

SalesPieChart::SalesPieChart(QQuickItem *parent)
    : Plotvane::PieChart(parent)
{
}
