/*
 * Keeps a plain array of doubles and serves it to a chart as its data source, with the extremes
 * worked out once when the values are set.
 */
#include "benchsource.h"

#include <algorithm>
#include <cmath>
#include <span>

using namespace Plotvane;

BenchSource::BenchSource(QObject *parent)
    : ChartDataSource(parent)
{
}

int BenchSource::itemCount() const
{
    return int(m_values.size());
}

QVariant BenchSource::item(int index) const
{
    return index >= 0 && index < m_values.size() ? QVariant(m_values.at(index)) : QVariant();
}

void BenchSource::readValues(int first, int count, double *data) const
{
    const std::span<double> values(data, size_t(std::max(count, 0)));
    for (size_t k = 0; k < values.size(); ++k) {
        // Added in 64 bits so that a large first cannot overflow. Places outside the array read as
        // 0.
        const qint64 index = qint64(first) + qint64(k);
        values[k] = index >= 0 && index < m_values.size() ? m_values.at(index) : 0.0;
    }
}

QVariant BenchSource::minimum() const
{
    return m_values.isEmpty() ? QVariant() : QVariant(m_minimum);
}

QVariant BenchSource::maximum() const
{
    return m_values.isEmpty() ? QVariant() : QVariant(m_maximum);
}

void BenchSource::setValues(std::span<const double> values)
{
    m_values.resize(qsizetype(values.size()));
    std::copy(values.begin(), values.end(), m_values.begin());
    // With no values the old extremes stay, but minimum() and maximum() then return an invalid
    // QVariant.
    if (!values.empty()) {
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        m_minimum = *low;
        m_maximum = *high;
    }
    // Sent last, so listeners read values and extremes that match.
    Q_EMIT dataChanged();
}
