#pragma once

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <algorithm>

class DataSet;

// Control: a ready-made line chart with axes, grid and legend, its y range moving every frame.
// Scatter: disc markers at every (index, value).
enum class ChartKind { Lines, Bars, Pie, Control, Scatter };

// What every contender builds for one scenario: the same chart, data and window size.
struct ChartShape
{
    ChartKind kind = ChartKind::Lines;
    int series = 1; // lines (of a control too), bar sets or rings
    int points = 2; // points (bars, segments) per series
    QSize window;

    qint64 totalPoints() const { return qint64(series) * points; }

    // Pie rings, the same in pixels for every contender: the outer ring's diameter, centred
    // in the window (room for Qt Charts' own padding), and the pitch from one ring's outer
    // edge to the next one's, of which each ring covers four fifths.
    double pieDiameter() const { return 0.9 * std::min(window.width(), window.height()); }
    double ringPitch() const { return pieDiameter() / (2.0 * series); }
    static constexpr double ringShare = 0.8;
};

// One frame, in milliseconds. A phase the contender does not expose stays negative. The
// phases overlap (the render thread works while the GUI thread does), so they need not add
// up to the total.
struct FrameTiming
{
    double update = -1.0;  // GUI thread, wall time: handing the new values to the chart
    double gui = -1.0;     // GUI thread, CPU time after the hand-off: events, timers, polish
    double sync = -1.0;    // scene-graph sync (updatePaintNode), GUI thread blocked
    double render = -1.0;  // rendering and swapping, or QCustomPlot's replot()
    double total = 0.0;    // wall time from the first value written to the last frame swapped
    double cpu = -1.0;     // CPU time of the whole process (every thread, the rasteriser's too) meanwhile
    int frames = 0;        // frames it took until nothing more was pending
    qint64 allocations = -1;     // heap allocations of the process meanwhile, every thread
    qint64 syncAllocations = -1; // of which during the scene-graph sync (updatePaintNode)
    bool presented = false;
};

// One charting library (or mode of one) in its own window, driven frame by frame.
class Contender
{
public:
    virtual ~Contender() = default;

    // File-name friendly key and the name shown in tables.
    virtual QString key() const = 0;
    virtual QString title() const = 0;

    // Whether this contender has a chart of this kind at all; if not, why (shown as n/a).
    virtual bool supports(ChartKind kind, QString *reason) const;

    // Builds the chart for the shape and shows the data's current values. On failure the
    // reason says why and the contender stays empty.
    virtual bool build(const ChartShape &shape, const DataSet &data, QString *reason) = 0;

    // Hands the data's current values to the chart and makes one frame really happen.
    virtual FrameTiming frame(const DataSet &data) = 0;

    // The window's picture as it stands, without handing over new data.
    virtual QImage picture() = 0;

    // Lets everything that is still pending run (events, timers), then returns the picture.
    virtual QImage settledPicture() = 0;

    // Removes the chart; the window stays, empty.
    virtual void clear() = 0;

    // Renders the (possibly empty) window once, so memory can be read after a full frame; a
    // contender with a garbage collector collects first, so what earlier scenes left to it
    // is not freed in the middle of the next measurement.
    virtual void presentOnce() = 0;

    // The application's own data that build() and frame() make as they hand the values over
    // (the QML feed's JavaScript arrays), made once more the same way without a chart, so the
    // memory figure can tell it from the chart's; false where the data is made beforehand
    // (the bench's doubles). dropApplicationData() lets it go.
    virtual bool makeApplicationData(const DataSet &data);
    virtual void dropApplicationData() { }

    // Where a line chart's x 0 … points − 1 and y DataSet::maximumValue … minimumValue lie in
    // the picture, in pixels; empty when the contender cannot tell.
    virtual QRectF plotArea(const ChartShape &shape) const;
};

// The series colours every contender uses: saturated, so the picture check tells data
// pixels from axes, grid and background.
QList<QColor> benchPalette();
