#include "singlevaluesource.h"

/*!
    \qmltype SingleValueSource
    \instantiates Plotvane::SingleValueSource
    \inqmlmodule org.orvik.plotvane
    \inherits DataSource
    \brief One value, delivered for every index.

    Its \l {DataSource::count}{count} is 1, and every index reads \l value: a gauge's reading, or the value a
    HistoryProxySource samples.
*/

/*!
    \class Plotvane::SingleValueSource
    \inmodule Plotvane
    \inheaderfile singlevaluesource.h
    \brief One value for every index; \l SingleValueSource in QML.
*/

namespace Plotvane {

SingleValueSource::SingleValueSource(QObject *parent)
    : ChartDataSource(parent)
{
}

/*!
    \qmlproperty var SingleValueSource::value

    The value; invalid (no value) by default. Changes emit \c dataChanged.
*/

void SingleValueSource::setValue(const QVariant &value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT dataChanged();
}

} // namespace Plotvane
