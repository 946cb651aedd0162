#include "chartreading_p.h"

#include "chartdatasource.h"
#include "rangegroup.h"

#include <QtCore/QPointer>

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

qsizetype entryCount(const Chart &chart, qsizetype limit)
{
    const QList<ChartDataSource *> sources = chart.valueSources();
    qint64 count = 0;
    switch (chart.indexingMode()) {
    case Chart::IndexSourceValues:
        count = sources.isEmpty() ? 0 : sources.first()->itemCount();
        break;
    case Chart::IndexEachSource:
        count = sources.size();
        break;
    case Chart::IndexAllValues:
        // Summed wide: counts near INT_MAX must not wrap into a negative total.
        for (const ChartDataSource *source : sources)
            count += std::max(source->itemCount(), 0);
        break;
    }
    return qsizetype(std::clamp<qint64>(count, 0, limit));
}

QVariantList entryValues(const Chart *chart, qsizetype count)
{
    QVariantList values;
    if (!chart || count <= 0)
        return values;
    const QPointer<const Chart> guard(chart);
    const QList<ChartDataSource *> listed = chart->valueSources();
    const QList<QPointer<ChartDataSource>> sources(listed.cbegin(), listed.cend());
    const Chart::IndexingMode mode = chart->indexingMode();
    values.reserve(count);
    const auto read = [&](const QPointer<ChartDataSource> &source, qsizetype index) {
        values.append(source && index <= std::numeric_limits<int>::max() ? source->item(int(index)) : QVariant());
    };
    switch (mode) {
    case Chart::IndexSourceValues:
        for (qsizetype i = 0; i < count && guard && !sources.isEmpty(); ++i)
            read(sources.first(), i);
        break;
    case Chart::IndexEachSource:
        for (qsizetype i = 0; i < count && guard; ++i)
            values.append(i < sources.size() && sources.at(i) ? sources.at(i)->first() : QVariant());
        break;
    case Chart::IndexAllValues:
        for (const QPointer<ChartDataSource> &source : sources) {
            const qsizetype items = source ? std::max(source->itemCount(), 0) : 0;
            for (qsizetype i = 0; i < items && values.size() < count && guard; ++i)
                read(source, i);
            if (values.size() >= count || !guard)
                break;
        }
        break;
    }
    // Entries beyond what the sources hold have no value.
    while (values.size() < count && guard)
        values.append(QVariant());
    return values;
}

} // namespace Plotvane::ChartReading
