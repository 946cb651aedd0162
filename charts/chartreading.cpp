#include "chartreading_p.h"

#include "chartdatasource.h"
#include "rangegroup.h"

#include <algorithm>

namespace Plotvane::ChartReading {

void readValues(const ChartDataSource *source, qint64 first, std::span<double> values)
{
    constexpr qint64 low = std::numeric_limits<int>::min();
    constexpr qint64 high = std::numeric_limits<int>::max();
    const qint64 last = first + qint64(values.size()) - 1;
    if (values.empty())
        return;
    if (first > high || last < low) {
        std::fill(values.begin(), values.end(), 0.0);
        return;
    }
    const qint64 begin = std::max(first, low);
    const qint64 end = std::min(last, high);
    std::fill(values.begin(), values.begin() + (begin - first), 0.0);
    std::fill(values.begin() + (end - first + 1), values.end(), 0.0);
    source->readValues(int(begin), int(end - begin + 1), values.data() + (begin - first));
}

double overflowScale(double largest, const RangeGroup &range)
{
    QList<double> bounds = {range.minimum(), range.increment()};
    if (!range.automatic())
        bounds += {range.from(), range.to()};
    for (double bound : std::as_const(bounds)) {
        if (std::isfinite(bound))
            largest = std::max(largest, std::abs(bound));
    }
    return largest > 1.0 && std::isfinite(largest) ? std::ldexp(1.0, std::ilogb(largest)) : 1.0;
}

QColor colorAt(const ChartDataSource *colors, qint64 index)
{
    if (!colors || index < 0 || index > std::numeric_limits<int>::max())
        return QColor();
    // value<QColor>() takes a held QColor as it is and converts anything else through the
    // meta-type system; what does not convert is an invalid colour.
    return colors->item(int(index)).value<QColor>();
}

} // namespace Plotvane::ChartReading
