#include "chartreading_p.h"

#include "chartdatasource.h"
#include "rangegroup.h"

#include <QtCore/QPointer>

#include <algorithm>

namespace Plotvane::ChartReading {

namespace {
// A dimmed entry keeps this contrast against the background, or its own where that is less:
// 3 : 1 tells graphics apart, the rest covers the rounding to 8 bits.
constexpr double DimmedContrast = 3.1;
// The share of its colour a dimmed entry gives up for a grey of the same luminance.
constexpr double DimmedGreying = 0.7;
// How far at most a dimmed entry fades toward the background.
constexpr double MaximumFade = 0.5;

double toLinear(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double toEncoded(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

struct Linear
{
    double r, g, b;
    double luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};

Linear linear(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return {toLinear(rgb.redF()), toLinear(rgb.greenF()), toLinear(rgb.blueF())};
}

Linear mix(const Linear &a, const Linear &b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
}

QColor dimmed(const QColor &color, const QColor &background)
{
    if (!color.isValid())
        return color;
    if (!background.isValid())
        return Chart::desaturate(color);
    // Mixed in linear light, where luminance is linear: greying keeps the contrast as it is, and
    // the fade that keeps the floor has a closed form.
    const Linear own = linear(color);
    const Linear back = linear(background);
    const double y = own.luminance();
    const double yBack = back.luminance();
    const Linear grey = mix(own, {y, y, y}, DimmedGreying);
    const double floor = std::min(DimmedContrast, contrast(y, yBack));
    double fade = 0.0;
    if (y > yBack)
        fade = (y - (floor * (yBack + 0.05) - 0.05)) / (y - yBack);
    else if (y < yBack)
        fade = (((yBack + 0.05) / floor - 0.05) - y) / (yBack - y);
    const Linear result = mix(grey, back, std::clamp(fade, 0.0, MaximumFade));
    return QColor::fromRgbF(float(toEncoded(result.r)), float(toEncoded(result.g)), float(toEncoded(result.b)),
                            color.alphaF());
}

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
