#pragma once

#include "chart.h"

// The smallest concrete chart: the legend reads only what the Chart base holds.
class TestChart : public Plotvane::Chart
{
public:
    using Plotvane::Chart::Chart;

protected:
    void onDataChanged() override {}
};
