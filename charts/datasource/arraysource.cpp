/*
 * Answers reads by index from one stored list. Single and bulk reads apply the same index rule, so
 * the two must change together. The extremes are searched anew on each call, and both setters emit
 * dataChanged() only when the value differs.
 */
#include "arraysource.h"

#include <algorithm>
#include <span>

namespace Plotvane {

ArraySource::ArraySource(QObject *parent)
    : ChartDataSource(parent)
{
}

int ArraySource::itemCount() const
{
    return int(m_array.size());
}

QVariant ArraySource::item(int index) const
{
    // The empty list leaves first, because wrapping takes a remainder by count.
    const int count = itemCount();
    if (count == 0)
        return {};
    if (!m_wrap)
        return index >= 0 && index < count ? m_array.at(index) : QVariant();
    // Wrapping counts backwards from the end too: index -1 is the last element.
    const int wrapped = ((index % count) + count) % count;
    return m_array.at(wrapped);
}

void ArraySource::readValues(int first, int length, double *data) const
{
    const std::span<double> values(data, size_t(std::max(length, 0)));
    // Read in place: item() would copy every element into a new QVariant.
    const qint64 count = m_array.size();
    for (size_t k = 0; k < values.size(); ++k) {
        qint64 index = qint64(first) + qint64(k);
        // With three elements, index -1 gives remainder -1 and then 2, and index 4 gives 1; an
        // empty list skips this and reads as 0.
        if (m_wrap && count > 0)
            index = ((index % count) + count) % count;
        values[k] = index >= 0 && index < count ? m_array.at(index).toDouble() : 0.0;
    }
}

QVariant ArraySource::minimum() const
{
    return minimumOf(m_array.cbegin(), m_array.cend());
}

QVariant ArraySource::maximum() const
{
    return maximumOf(m_array.cbegin(), m_array.cend());
}

void ArraySource::setArray(const QVariantList &array)
{
    if (array == m_array)
        return;
    m_array = array;
    Q_EMIT dataChanged();
}

void ArraySource::setWrap(bool wrap)
{
    if (wrap == m_wrap)
        return;
    m_wrap = wrap;
    Q_EMIT dataChanged();
}

} // namespace Plotvane
