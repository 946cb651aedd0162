/*
 * Exposes five line settings to QML behind a single change signal, so a listener cannot tell from
 * the signal which one changed and has to read again whatever it depends on. QML can reach an
 * instance but not create one; C++ constructs it with the grid lines object it belongs to.
 */
#pragma once

#include "plotvanecontrolsglobal.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace Plotvane {

class GridLines;

// The settings of one layer of grid lines (GridLines.major and GridLines.minor).
class PLOTVANECONTROLS_EXPORT LinePropertiesGroup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Grouped Property")
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY propertiesChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY propertiesChanged)
    Q_PROPERTY(float lineWidth READ lineWidth WRITE setLineWidth NOTIFY propertiesChanged)
    Q_PROPERTY(int frequency READ frequency WRITE setFrequency NOTIFY propertiesChanged)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY propertiesChanged)

public:
    explicit LinePropertiesGroup(GridLines *parent);

    GridLines *gridLines() const;

    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    float lineWidth() const { return m_lineWidth; }
    void setLineWidth(float lineWidth);

    int frequency() const { return m_frequency; }
    void setFrequency(int frequency);

    int count() const { return m_count; }
    void setCount(int count);

Q_SIGNALS:
    void propertiesChanged();

private:
    // Turns null by itself once the grid lines object is destroyed, so gridLines() can return null
    // but not a dangling pointer.
    QPointer<GridLines> m_gridLines;
    bool m_visible = true;
    QColor m_color = Qt::black;
    float m_lineWidth = 1.0f;
    int m_frequency = 2;
    int m_count = -1;
};

} // namespace Plotvane
