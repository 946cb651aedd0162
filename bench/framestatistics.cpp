/*
 * Collects presented frames as one sample list per measured quantity and reduces a list to median,
 * p10 and p90 on request. Frames that were not presented are only counted.
 */
#include "framestatistics.h"

#include <algorithm>
#include <cmath>

void FrameStatistics::add(const FrameTiming &timing)
{
    if (!timing.presented) {
        ++m_missed;
        return;
    }
    m_update.push_back(timing.update);
    m_gui.push_back(timing.gui);
    m_sync.push_back(timing.sync);
    m_render.push_back(timing.render);
    m_total.push_back(timing.total);
    m_cpu.push_back(timing.cpu);
    m_allocations.push_back(double(timing.allocations));
    m_syncAllocations.push_back(double(timing.syncAllocations));
    m_frames.push_back(timing.frames);
}

Spread FrameStatistics::spreadOf(std::vector<double> samples)
{
    std::erase_if(samples, [](double v) { return v < 0.0; });
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    const auto at = [&samples](double fraction) {
        // With 5 samples the fractions 0.5, 0.1 and 0.9 give ranks 3, 1 and 5, so each result is a
        // measured value, not an interpolation.
        const size_t rank = size_t(std::ceil(fraction * double(samples.size())));
        return samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
    };
    return {at(0.5), at(0.1), at(0.9)};
}
