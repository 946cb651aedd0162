/*
 * Holds what one delegate shows about its point. QML can only read the four properties, since the
 * setters are plain C++ and not declared as WRITE. A setter that changes its member emits the
 * matching signal, which makes bindings read it again.
 */
#pragma once

#include "plotvaneglobal.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace Plotvane {

// What a point delegate of a LineChart reads about its point, as LineChart.value and so on.
class PLOTVANE_EXPORT LineChartAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString shortName READ shortName NOTIFY shortNameChanged)

public:
    explicit LineChartAttached(QObject *parent = nullptr);

    QVariant value() const { return m_value; }
    void setValue(const QVariant &value);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    QString name() const { return m_name; }
    void setName(const QString &name);

    QString shortName() const { return m_shortName; }
    void setShortName(const QString &shortName);

Q_SIGNALS:
    void valueChanged();
    void colorChanged();
    void nameChanged();
    void shortNameChanged();

private:
    // Invalid until the first setValue(), which QML reads as undefined.
    QVariant m_value;
    // Starts as an invalid QColor, which differs from valid black.
    QColor m_color;
    QString m_name;
    QString m_shortName;
};

} // namespace Plotvane
