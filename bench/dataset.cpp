#include "dataset.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {
// A cheap, repeatable noise in [-0.5, 0.5) per (series, point, frame).
double noise(int series, int point, int frame)
{
    std::uint32_t h = std::uint32_t(point) * 0x9E3779B1u ^ std::uint32_t(frame) * 0x85EBCA77u
        ^ std::uint32_t(series) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return double(h & 0xFFFFu) / 65536.0 - 0.5;
}
}

DataSet::DataSet(const ChartShape &shape)
    : m_kind(shape.kind)
    , m_points(shape.points)
    , m_values(size_t(shape.series), std::vector<double>(size_t(shape.points)))
{
    setFrame(0);
}

void DataSet::setFrame(int frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    constexpr double tau = 2.0 * std::numbers::pi;
    if (m_kind == ChartKind::Control) {
        // Both ends move every frame by amounts that are no round numbers, so the axis
        // labels move along their values and now and then change step.
        m_rangeFrom = minimumValue - 0.05 - 0.2 * (0.5 + 0.5 * std::sin(frame * 0.7));
        m_rangeTo = maximumValue + 0.05 + 0.2 * (0.5 + 0.5 * std::cos(frame * 0.45));
    }
    const int seriesCount = int(m_values.size());
    const double phase = frame * 0.04;
    for (int s = 0; s < seriesCount; ++s) {
        std::vector<double> &values = m_values[size_t(s)];
        for (int i = 0; i < m_points; ++i) {
            const double t = double(i) / std::max(m_points - 1, 1);
            const double wave = std::sin(tau * (3.0 * t + phase + s * 0.125));
            switch (m_kind) {
            case ChartKind::Lines:
            case ChartKind::Control:
                // Each line keeps to its own band, so all of them stay visible.
                values[size_t(i)] = (s + 0.5 + 0.35 * wave + 0.12 * noise(s, i, frame)) / seriesCount;
                break;
            case ChartKind::Bars:
                values[size_t(i)] = 0.5 + 0.3 * wave + 0.3 * noise(s, i, frame);
                break;
            case ChartKind::Pie:
                values[size_t(i)] = 2.0 + wave + noise(s, i, frame);
                break;
            case ChartKind::Scatter:
                // A cloud around a wave, every point moving every frame.
                values[size_t(i)] = 0.5 + 0.25 * wave + 0.4 * noise(s, i, frame);
                break;
            }
        }
        if (m_kind == ChartKind::Pie) {
            // Every ring sums to the same total, so every contender draws full rings: the
            // same shaded area, whether a pie's range is its own ring's sum or the largest.
            double sum = 0.0;
            for (double value : values)
                sum += value;
            const double scale = sum > 0.0 ? pieTotal / sum : 1.0;
            for (double &value : values)
                value *= scale;
        }
    }
}
