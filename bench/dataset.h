#pragma once

#include "contender.h"

#include <span>
#include <vector>

// The application's own values: plain doubles per series, regenerated for every frame so
// that every value changes before every frame. Every contender sees the same sequence.
class DataSet
{
public:
    explicit DataSet(const ChartShape &shape);

    // Fills the values of frame number `frame` (cheap when it is already the current one).
    void setFrame(int frame);
    int frame() const { return m_frame; }

    int seriesCount() const { return int(m_values.size()); }
    int pointCount() const { return m_points; }
    std::span<const double> series(int index) const { return m_values.at(size_t(index)); }

    // The y range of the current frame: the fixed one of lines and bars, for a control one
    // that moves every frame, a little wider than the values, as an application widens its
    // axis to a moving window of data.
    double rangeFrom() const { return m_rangeFrom; }
    double rangeTo() const { return m_rangeTo; }

    // The value range every contender's fixed axis uses (lines and bars).
    static constexpr double minimumValue = 0.0;
    static constexpr double maximumValue = 1.0;
    // The sum of every pie ring's values.
    static constexpr double pieTotal = 100.0;

private:
    ChartKind m_kind;
    int m_points;
    int m_frame = -1;
    double m_rangeFrom = minimumValue;
    double m_rangeTo = maximumValue;
    std::vector<std::vector<double>> m_values;
};
