#pragma once

#include "plotvanecontrolsglobal.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace Plotvane {

// What an axis-label delegate reads about its label, as AxisLabels.index, AxisLabels.label and
// AxisLabels.value (the source's value itself, a number for the axis sources).
class PLOTVANECONTROLS_EXPORT AxisLabelsAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)

public:
    explicit AxisLabelsAttached(QObject *parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index);

    QString label() const { return m_label; }
    void setLabel(const QString &label);

    QVariant value() const { return m_value; }
    void setValue(const QVariant &value);

Q_SIGNALS:
    void indexChanged();
    void labelChanged();
    void valueChanged();

private:
    int m_index = -1;
    QString m_label;
    QVariant m_value;
};

} // namespace Plotvane
