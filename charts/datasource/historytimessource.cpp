/*
 * Answers every read from the history at that moment and keeps no times itself, so count and order
 * match the history's without a copy to keep in step. Only the bounds walk the stored samples, as
 * filled-in items have no time.
 */
#include "historytimessource_p.h"

#include "historyproxysource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotvane {

HistoryTimesSource::HistoryTimesSource(const HistoryProxySource *history)
    : m_history(history)
{
}

int HistoryTimesSource::itemCount() const
{
    return m_history->itemCount();
}

QVariant HistoryTimesSource::item(int index) const
{
    if (index < 0 || index >= itemCount())
        return {};
    return m_history->timeOf(index);
}

QVariant HistoryTimesSource::minimum() const
{
    // Infinity loses to the first finite time; if none comes it remains, and the isfinite() test
    // returns an invalid QVariant.
    double low = std::numeric_limits<double>::infinity();
    for (int i = 0; i < m_history->storedItemCount(); ++i)
        low = std::min(low, m_history->sampleTime(i));
    return std::isfinite(low) ? QVariant(low) : QVariant();
}

QVariant HistoryTimesSource::maximum() const
{
    double high = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < m_history->storedItemCount(); ++i)
        high = std::max(high, m_history->sampleTime(i));
    return std::isfinite(high) ? QVariant(high) : QVariant();
}

void HistoryTimesSource::readValues(int first, int count, double *values) const
{
    const int items = itemCount();
    for (int k = 0; k < count; ++k) {
        // With two items, first -1 and count 3 give 0, timeOf(0), timeOf(1).
        const int index = first + k;
        // As item(): outside the history no item (0), a filled-in item no time.
        values[k] = index >= 0 && index < items ? m_history->timeOf(index) : 0.0;
    }
}

QList<const QObject *> HistoryTimesSource::inputs() const
{
    // The history's own inputs() leads on to the sampled source.
    return {m_history};
}

} // namespace Plotvane
