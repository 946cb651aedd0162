#pragma once

#include "contender.h"

#include <QtCore/QJsonObject>

#include <vector>

// Median and spread of one measured quantity.
struct Spread
{
    double median = -1.0;
    double p10 = -1.0;
    double p90 = -1.0;
    bool valid() const { return median >= 0.0; }
};

// The frames of one contender in one scenario, phase by phase.
class FrameStatistics
{
public:
    void add(const FrameTiming &timing);
    int frames() const { return int(m_total.size()); }
    int missedFrames() const { return m_missed; }

    Spread update() const { return spreadOf(m_update); }
    Spread gui() const { return spreadOf(m_gui); }
    Spread sync() const { return spreadOf(m_sync); }
    Spread render() const { return spreadOf(m_render); }
    Spread total() const { return spreadOf(m_total); }
    Spread cpu() const { return spreadOf(m_cpu); }
    Spread allocations() const { return spreadOf(m_allocations); }
    Spread syncAllocations() const { return spreadOf(m_syncAllocations); }
    Spread framesPerUpdate() const { return spreadOf(m_frames); }

    // Nearest-rank percentiles; negative samples (phase not exposed) are left out.
    static Spread spreadOf(std::vector<double> samples);

    // Every sample, for a child process of the bench to hand its frames to the parent.
    QJsonObject toJson() const;
    static FrameStatistics fromJson(const QJsonObject &object);

private:
    std::vector<double> m_update;
    std::vector<double> m_gui;
    std::vector<double> m_sync;
    std::vector<double> m_render;
    std::vector<double> m_total;
    std::vector<double> m_cpu;
    std::vector<double> m_allocations;
    std::vector<double> m_syncAllocations;
    std::vector<double> m_frames;
    int m_missed = 0;
};
