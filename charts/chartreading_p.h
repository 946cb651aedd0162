#pragma once

// Private to the two libraries and their tests: how every chart (and the legend) reads what it
// draws, so that a new chart type reuses these rules instead of copying them.

#include "chart.h"
#include "plotvaneglobal.h"

#include <QtCore/QVariant>
#include <QtGui/QColor>

#include <cmath>
#include <limits>
#include <span>

namespace Plotvane {

class ChartDataSource;
class RangeGroup;

namespace ChartReading {

// Values read from a source at a time: the scratch space stays small whatever the count.
inline constexpr qsizetype ChunkSize = 1024;

// Code elsewhere in the process can leave the upper halves of the AVX registers in use, and
// until something clears them every SSE instruction waits for the register it writes: the
// loops over every point then ran 2.5 times slower (the polish pass of a line of 1,000,000
// points 24.6 instead of 9.8 ms). Called before such loops; the compiler keeps nothing there.
inline void clearUpperVectorState()
{
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && !defined(__AVX__)
    if (__builtin_cpu_supports("avx"))
        asm volatile("vzeroupper");
#endif
}

// What does not convert to a finite number is drawn as 0, so no NaN or infinity can reach
// vertex data or uniforms.
inline double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

inline float finiteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// Bulk read of the items first, first + 1, ... into values; indices outside int's range are
// no items and read as 0, as item() could not be asked for them.
PLOTVANE_EXPORT void readValues(const ChartDataSource *source, qint64 first, std::span<double> values);

// Calls visit(index, value) for the items first ... first + count - 1 in order, read in
// chunks, each value already finite (0 where it was not).
template<typename Visit>
void forEachValue(const ChartDataSource *source, qint64 first, qint64 count, Visit &&visit)
{
    double chunk[ChunkSize];
    for (qint64 done = 0; done < count; done += ChunkSize) {
        const qint64 n = std::min<qint64>(ChunkSize, count - done);
        readValues(source, first + done, std::span(chunk, size_t(n)));
        for (qint64 k = 0; k < n; ++k)
            visit(first + done + k, finiteOrZero(chunk[k]));
    }
}

// The power of two that brings largest (and the range's finite bounds, minimum and increment)
// to 1 ... 2, or 1 when nothing exceeds 1: values near the largest double are placed in units
// of it, so that their sums and spreads stay finite.
PLOTVANE_EXPORT double overflowScale(double largest, const RangeGroup &range);

// The index into the name, short-name and colour sources of value valueIndex of source
// sourceIndex; runningIndex counts all values in the order the chart visits them.
inline qint64 colorIndex(Chart::IndexingMode mode, qint64 sourceIndex, qint64 valueIndex, qint64 runningIndex)
{
    switch (mode) {
    case Chart::IndexSourceValues:
        return valueIndex;
    case Chart::IndexAllValues:
        return runningIndex;
    case Chart::IndexEachSource:
        break;
    }
    return sourceIndex;
}

// Entry index of a colour source as a colour; an invalid colour (a misspelt name, a source
// shorter than the data) stays invalid.
PLOTVANE_EXPORT QColor colorAt(const ChartDataSource *colors, qint64 index);

// How an entry other than the highlighted one looks: desaturate()d, or, when the chart names
// the background it dims toward (its dimColor), greyed at its own luminance and faded toward
// that background only as far as it stays readable on it. An invalid colour stays invalid.
PLOTVANE_EXPORT QColor dimmed(const QColor &color, const QColor &background);

// How an entry looks under the chart's highlight: entries other than the highlighted one are
// dimmed.
inline QColor highlighted(const QColor &color, qint64 index, int highlight, const QColor &background)
{
    return color.isValid() && highlight >= 0 && index != highlight ? dimmed(color, background) : color;
}

// The chart's entries as a legend lists them, by its indexing mode: one per value of the first
// source, one per source (its first value), or one per value of every source in turn; at most
// limit.
PLOTVANE_EXPORT qsizetype entryCount(const Chart &chart, qsizetype limit);
// The values of the first count entries, in one walk over the sources. A source behind a model
// runs code of its own while it is read: a chart deleted meanwhile ends the walk.
PLOTVANE_EXPORT QVariantList entryValues(const Chart *chart, qsizetype count);

} // namespace ChartReading
} // namespace Plotvane
