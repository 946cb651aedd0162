#include "axislabelsattached.h"

/*!
    \class Plotvane::AxisLabelsAttached
    \inmodule PlotvaneControls
    \inheaderfile axislabelsattached.h
    \brief What an axis-label delegate reads: the \c AxisLabels attached properties.
*/

/*!
    \qmlattachedproperty int AxisLabels::index
    \readonly

    In a \l delegate: the index of the label's value in the source; -1 before it is set.
    Changes emit \c indexChanged.
*/

/*!
    \qmlattachedproperty string AxisLabels::label
    \readonly

    In a \l delegate: the label's text, the source's value as text. Changes emit
    \c labelChanged.
*/

/*!
    \qmlattachedproperty var AxisLabels::value
    \readonly

    In a \l delegate: the source's value itself, a number for the axis sources. Changes emit
    \c valueChanged.
*/

namespace Plotvane {

AxisLabelsAttached::AxisLabelsAttached(QObject *parent)
    : QObject(parent)
{
}

void AxisLabelsAttached::setIndex(int index)
{
    if (index == m_index)
        return;
    // Stored before the signal, so its handlers read the new index.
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
