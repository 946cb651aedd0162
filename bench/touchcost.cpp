/*
 * Rewrites one vertex buffer from all series once per pass and reduces the pass times to a spread.
 */
#include "touchcost.h"

#include "dataset.h"
#include "quickhost.h"

#include <vector>

namespace {
struct Vertex
{
    float x;
    float y;
};

// Kept so the compiler cannot drop the writes.
volatile float touchSink = 0.0f;
}

Spread TouchCost::measure(const DataSet &data, QSize window, int passes)
{
    const int points = data.pointCount();
    // Allocated before the clock starts, so no pass pays for it.
    std::vector<Vertex> vertices(size_t(data.seriesCount()) * size_t(points));
    // Five points across 800 pixels step by 200, ending at 800; a lone point stays at x 0.
    const float step = points > 1 ? float(window.width()) / float(points - 1) : 0.0f;
    const float height = float(window.height());

    std::vector<double> samples;
    samples.reserve(size_t(passes));
    for (int pass = 0; pass < passes; ++pass) {
        const qint64 start = benchClockNs();
        Vertex *out = vertices.data();
        for (int s = 0; s < data.seriesCount(); ++s) {
            const std::span<const double> values = data.series(s);
            // Y runs downwards: at height 600, a value of 0.25 lands at 450.
            for (int i = 0; i < points; ++i)
                *out++ = {float(i) * step, height - float(values[size_t(i)]) * height};
        }
        // The clock is read before the sink access, which stays untimed.
        samples.push_back(double(benchClockNs() - start) / 1.0e6);
        touchSink = touchSink + vertices[size_t(pass) % vertices.size()].y;
    }
    return FrameStatistics::spreadOf(std::move(samples));
}
