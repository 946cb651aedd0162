#include "arraysource.h"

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
    const int count = itemCount();
    if (count == 0)
        return {};
    if (!m_wrap)
        return index >= 0 && index < count ? m_array.at(index) : QVariant();
    // Wrapping counts backwards from the end too: index -1 is the last element.
    const int wrapped = ((index % count) + count) % count;
    return m_array.at(wrapped);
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
