/*
 * Stores the value and emits dataChanged only when the new one compares unequal.
 */
#include "singlevaluesource.h"

namespace Plotvane {

SingleValueSource::SingleValueSource(QObject *parent)
    : ChartDataSource(parent)
{
}

void SingleValueSource::setValue(const QVariant &value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT dataChanged();
}

} // namespace Plotvane
