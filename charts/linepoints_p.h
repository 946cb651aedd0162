#pragma once

#include "plotvaneglobal_p.h"
#include "xychart.h"

#include <QtCore/QList>
#include <QtCore/QVariant>
#include <QtGui/QVector2D>

#include <vector>

namespace Plotvane {

class ChartDataSource;
class PointBoundsTree;
struct SeriesExtent;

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
    // With an x source: where item range.startX + k is drawn, in item pixels (NaN: left out);
    // empty when the items are spread evenly across the width.
    std::vector<float> xPixels;
    // The x values never go back, so the points run left to right (in list order).
    bool increasing = true;
    // A view between items: the first point lies offset items right of the left edge (at or
    // below 0) and the width spans span items (0: count - 1, the points' own span).
    double offset = 0.0;
    double span = 0.0;
    // A reduced line placed by x values that never go back: its first and last points may lie
    // beyond the left and right edges (0 and width), and are cut there as clipLine() cuts them.
    bool clipEnds = false;

    // Item pixels from one point to the next, and from the left edge to point k.
    double step() const { return count > 1 ? width / (span > 0.0 ? span : double(count - 1)) : 0.0; }
    double fromLeft(qsizetype k) const { return (double(k) + offset) * step(); }
};

// Where x values lie across a width: by the range (its logarithm on a logarithmic one), from
// the right edge with fromEnd. NaN for a value that has no place; a range of no width puts
// every value in the middle.
struct XPlacement
{
    ValueRange range;
    double width = 0.0;
    bool fromEnd = false;

    double pixel(double x) const;
};

// How the first count x values of an x source run: increasing when they never go back and
// each has a place on the range (NaN, infinities and, on a logarithmic range, values at or
// below 0 have none), with nonPositive counting the latter. One walk over the values; it
// holds until the source or the range's scale changes.
struct XOrder
{
    qsizetype count = 0;
    bool logarithmic = false;
    bool increasing = true;
    qsizetype nonPositive = 0;
};
PLOTVANE_AUTOTEST_EXPORT XOrder scanXOrder(const ChartDataSource *xSource, qsizetype count, bool logarithmic);

// The items whose points a line draws: with x values that increase, those inside the range
// and one beyond it on either side (found by bisection), else all.
struct XWindow
{
    qsizetype first = 0;
    qsizetype count = 0;
};
PLOTVANE_AUTOTEST_EXPORT XWindow visibleItems(const ChartDataSource *xSource, const XOrder &order, const XPlacement &placement);
// The pixels of the items window.first ... of a window, read in chunks.
PLOTVANE_AUTOTEST_EXPORT std::vector<float> placeItems(const ChartDataSource *xSource, const XWindow &window,
                                                      const XPlacement &placement);

// The line as drawn: points without a place (NaN) dropped, and the line cut at left and
// right, where a crossing point takes the place of the points beyond.
PLOTVANE_AUTOTEST_EXPORT QList<QVector2D> clipLine(const QList<QVector2D> &points, float left, float right);

// The item of point k of a line of count points over the range: consecutive items while the
// range fits, else spread evenly over the whole range, so that a line of generated items
// (a history's fill, an axis source's values) keeps its shape however many it claims.
PLOTVANE_AUTOTEST_EXPORT qint64 pointIndex(const ComputedRange &range, qsizetype count, qsizetype k);

// The points of one source, read in chunks. With a stack the points sit on it and are added
// to it; with values, each point's item is kept too (for point delegates); with reduce, a
// line denser than the columns keeps only the points that decide them. A point without a
// place (a value at or below 0 on a logarithmic range, an x without one) is left out of a
// reduced line and NaN in a full one; leftOut, when given, counts the values at or below 0 on
// a logarithmic range. With bounds, every
// point goes into them (for picking); with extent, every value read.
PLOTVANE_AUTOTEST_EXPORT QList<QVector2D> samplePoints(const ChartDataSource *source, const LineSampling &sampling, std::vector<double> *stack,
                              QVariantList *values, bool reduce, qsizetype *leftOut = nullptr,
                              PointBoundsTree *bounds = nullptr, SeriesExtent *extent = nullptr);

} // namespace Plotvane
