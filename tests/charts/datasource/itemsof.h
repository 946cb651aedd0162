#pragma once

#include "chartdatasource.h"

#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <cmath>
#include <limits>
#include <vector>

// Everything a source offers, item by item, as one list to compare in a test.
inline QVariantList itemsOf(const Plotvane::ChartDataSource &source)
{
    QVariantList values;
    for (int i = 0; i < source.itemCount(); ++i)
        values.append(source.item(i));
    return values;
}

// Empty when the bulk read of [first, first + count) gives every item() as toDouble() reads
// it (NaN for NaN); otherwise the first index where they part, for a failure message.
inline QString bulkReadDiffers(const Plotvane::ChartDataSource &source, int first, int count)
{
    std::vector<double> values(size_t(count), -12345.0);
    source.readValues(first, count, values.data());
    for (int k = 0; k < count; ++k) {
        const qint64 index = qint64(first) + k;
        const double expected = index <= std::numeric_limits<int>::max()
            ? source.item(int(index)).toDouble()
            : 0.0;
        const double actual = values[size_t(k)];
        if (!(actual == expected || (std::isnan(actual) && std::isnan(expected))))
            return QStringLiteral("index %1: bulk %2, item %3").arg(index).arg(values[size_t(k)]).arg(expected);
    }
    return {};
}
