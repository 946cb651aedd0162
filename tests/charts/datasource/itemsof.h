#pragma once

#include "chartdatasource.h"

#include <QtCore/QVariantList>

// Everything a source offers, item by item, as one list to compare in a test.
inline QVariantList itemsOf(const Plotvane::ChartDataSource &source)
{
    QVariantList values;
    for (int i = 0; i < source.itemCount(); ++i)
        values.append(source.item(i));
    return values;
}
