/*
 * Collects frame timings in one vector per phase and reduces them to percentiles on request. A
 * presented frame appends to every vector, so equal indices belong to the same frame; one that was
 * not presented only raises the missed count. Negative markers for unexposed phases are stored as
 * they come and dropped when a spread is computed, so they survive the trip through JSON.
 */
#include "framestatistics.h"

#include <QtCore/QJsonArray>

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

// Takes the samples by value, so filtering and sorting leave the stored frame order alone.
Spread FrameStatistics::spreadOf(std::vector<double> samples)
{
    std::erase_if(samples, [](double v) { return v < 0.0; });
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    const auto at = [&samples](double fraction) {
        // The rank counts from 1. Ten samples give ranks 5, 1 and 9, so indices 4, 0 and 8; with
        // an even count the median is the lower middle sample, not an average.
        const size_t rank = size_t(std::ceil(fraction * double(samples.size())));
        return samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
    };
    return {at(0.5), at(0.1), at(0.9)};
}

QJsonObject FrameStatistics::toJson() const
{
    const auto array = [](const std::vector<double> &samples) {
        QJsonArray out;
        for (double v : samples)
            out.append(v);
        return out;
    };
    return {{QStringLiteral("update"), array(m_update)},
            {QStringLiteral("gui"), array(m_gui)},
            {QStringLiteral("sync"), array(m_sync)},
            {QStringLiteral("render"), array(m_render)},
            {QStringLiteral("total"), array(m_total)},
            {QStringLiteral("cpu"), array(m_cpu)},
            {QStringLiteral("allocations"), array(m_allocations)},
            {QStringLiteral("syncAllocations"), array(m_syncAllocations)},
            {QStringLiteral("frames"), array(m_frames)},
            {QStringLiteral("missed"), m_missed}};
}

FrameStatistics FrameStatistics::fromJson(const QJsonObject &object)
{
    FrameStatistics f;
    const auto read = [&object](const char *name, std::vector<double> &samples) {
        const QJsonArray values = object.value(QLatin1String(name)).toArray();
        samples.clear();
        // A missing key leaves the samples empty, and an entry that is not a number becomes -1,
        // which spreadOf() drops.
        for (const QJsonValue &v : values)
            samples.push_back(v.toDouble(-1.0));
    };
    read("update", f.m_update);
    read("gui", f.m_gui);
    read("sync", f.m_sync);
    read("render", f.m_render);
    read("total", f.m_total);
    read("cpu", f.m_cpu);
    read("allocations", f.m_allocations);
    read("syncAllocations", f.m_syncAllocations);
    read("frames", f.m_frames);
    f.m_missed = object.value(QStringLiteral("missed")).toInt();
    return f;
}
