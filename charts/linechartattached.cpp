#include "linechartattached.h"

/*!
    \class Plotvane::LineChartAttached
    \inmodule Plotvane
    \inheaderfile linechartattached.h
    \brief What a point delegate reads about its point: the \c LineChart attached properties.
*/

/*!
    \qmlattachedproperty var LineChart::value
    \readonly

    In a \l pointDelegate: the value of the delegate's point. Changes emit \c valueChanged.
*/

/*!
    \qmlattachedproperty color LineChart::color
    \readonly

    In a \l pointDelegate: the colour of the point's line. Changes emit \c colorChanged.
*/

/*!
    \qmlattachedproperty string LineChart::name
    \readonly

    In a \l pointDelegate: the name the chart's \c nameSource gives the point's entry. Changes
    emit \c nameChanged.
*/

/*!
    \qmlattachedproperty string LineChart::shortName
    \readonly

    In a \l pointDelegate: the short name of the point's entry. Changes emit
    \c shortNameChanged.
*/

namespace Plotvane {

LineChartAttached::LineChartAttached(QObject *parent)
    : QObject(parent)
{
}

void LineChartAttached::setValue(const QVariant &value)
{
    if (value == m_value)
        return;
    // Stored before the signal, so that a slot calling value() already reads the new one.
    m_value = value;
    Q_EMIT valueChanged();
}

void LineChartAttached::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
}

void LineChartAttached::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void LineChartAttached::setShortName(const QString &shortName)
{
    if (shortName == m_shortName)
        return;
    m_shortName = shortName;
    Q_EMIT shortNameChanged();
}

} // namespace Plotvane
