#pragma once

#include "linepropertiesgroup.h"
#include "plotvanecontrolsglobal.h"
#include "xychart.h"

#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>

namespace Plotvane {

class LineGridNode;

// Evenly spaced parallel lines in two layers, minor under major; the spacing is the item's
// own or follows an XY chart's computed range.
class PLOTVANECONTROLS_EXPORT GridLines : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Direction direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(Plotvane::XYChart *chart READ chart WRITE setChart NOTIFY chartChanged)
    Q_PROPERTY(float spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(Plotvane::LinePropertiesGroup *major READ majorGroup CONSTANT)
    Q_PROPERTY(Plotvane::LinePropertiesGroup *minor READ minorGroup CONSTANT)

public:
    enum Direction : qint32 {
        Horizontal = 0, // lines spread along the width, each spanning the height
        Vertical = 1,   // lines spread along the height, each spanning the width
    };
    Q_ENUM(Direction)

    explicit GridLines(QQuickItem *parent = nullptr);
    ~GridLines() override;

    Direction direction() const { return m_direction; }
    void setDirection(Direction direction);

    XYChart *chart() const { return m_chart; }
    void setChart(XYChart *chart);

    float spacing() const { return m_spacing; }
    void setSpacing(float spacing);

    LinePropertiesGroup *majorGroup() const { return m_major.get(); }
    LinePropertiesGroup *minorGroup() const { return m_minor.get(); }

Q_SIGNALS:
    void directionChanged();
    void chartChanged();
    void spacingChanged();

protected:
    // GUI thread.
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

    // Render thread, GUI thread blocked: reads the spacing, never stores it.
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;

private:
    float chartSpacing(const ComputedRange &range) const;
    // GUI thread: stores and announces the spacing the chart dictates.
    void followChart();
    void updateLayer(LineGridNode *node, const LinePropertiesGroup &group) const;

    // Declared major first: destroyed minor first.
    std::unique_ptr<LinePropertiesGroup> m_major;
    std::unique_ptr<LinePropertiesGroup> m_minor;
    Direction m_direction = Horizontal;
    QPointer<XYChart> m_chart;
    float m_spacing = 10.0f;
};

} // namespace Plotvane
