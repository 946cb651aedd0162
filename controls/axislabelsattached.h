/*
 * Carries index and text from AxisLabels to one delegate instance: onBeginCreate() writes both
 * through the setters, while QML can only read them, as neither property has a WRITE.
 */
#pragma once

#include "plotvanecontrolsglobal.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace Plotvane {

// What an axis-label delegate reads about its label, as AxisLabels.index and AxisLabels.label.
class PLOTVANECONTROLS_EXPORT AxisLabelsAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)

public:
    explicit AxisLabelsAttached(QObject *parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index);

    QString label() const { return m_label; }
    void setLabel(const QString &label);

Q_SIGNALS:
    void indexChanged();
    void labelChanged();

private:
    // Differs from index 0, so assigning 0 to a fresh object still emits indexChanged.
    int m_index = -1;
    QString m_label;
};

} // namespace Plotvane
