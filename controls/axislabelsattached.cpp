#include "axislabelsattached.h"

namespace Plotvane {

AxisLabelsAttached::AxisLabelsAttached(QObject *parent)
    : QObject(parent)
{
}

void AxisLabelsAttached::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    Q_EMIT indexChanged();
}

void AxisLabelsAttached::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    Q_EMIT labelChanged();
}

void AxisLabelsAttached::setValue(const QVariant &value)
{
    if (value == m_value && value.metaType() == m_value.metaType())
        return;
    m_value = value;
    Q_EMIT valueChanged();
}

} // namespace Plotvane
