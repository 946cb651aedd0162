/*
 * Each setter stores its value and emits the matching signal only when the value differs, so
 * writing the same data again wakes no QML binding.
 */
#include "linechartattached.h"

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
