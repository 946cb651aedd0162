#pragma once

#include "plotvaneglobal_p.h"
#include "xychart.h"

#include <QtCore/QList>
#include <QtCore/QVariant>
#include <QtGui/QVector2D>

#include <vector>

namespace Plotvane {

class ChartDataSource;

// How the items of a line become points: x in item pixels across the width, y as a fraction
// of the value range.
struct LineSampling
{
    ComputedRange range;
    ValueRange heights;
    // Points of the line: the range's items, cut at what a chart reads at most.
    qsizetype count = 0;
    double width = 0.0;
    // With ZeroAtEnd, item 0 is at the right edge.
    bool fromEnd = false;
    // The dense path's device pixel columns, in item pixels (0: none).
    float columnWidth = 0.0f;
    int columns = 0;
    // A view between items: the first point lies offset items right of the left edge (at or
    // below 0) and the width spans span items (0: count - 1, the points' own span).
    double offset = 0.0;
    double span = 0.0;

    // Item pixels from one point to the next, and from the left edge to point k.
    double step() const { return count > 1 ? width / (span > 0.0 ? span : double(count - 1)) : 0.0; }
    double fromLeft(qsizetype k) const { return (double(k) + offset) * step(); }
};

// The item of point k of a line of count points over the range: consecutive items while the
// range fits, else spread evenly over the whole range, so that a line of generated items
// (a history's fill, an axis source's values) keeps its shape however many it claims.
PLOTVANE_AUTOTEST_EXPORT qint64 pointIndex(const ComputedRange &range, qsizetype count, qsizetype k);

// The points of one source, read in chunks. With a stack the points sit on it and are added
// to it; with values, each point's item is kept too (for point delegates); with reduce, a
// line denser than the columns keeps only the points that decide them.
PLOTVANE_AUTOTEST_EXPORT QList<QVector2D> samplePoints(const ChartDataSource *source, const LineSampling &sampling, std::vector<float> *stack,
                              QVariantList *values, bool reduce);

} // namespace Plotvane
