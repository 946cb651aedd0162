#pragma once

#include "chartdatasource.h"
#include "linepropertiesgroup.h"
#include "plotvanecontrolsglobal.h"
#include "xychart.h"

#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>

namespace Plotvane {

class LineGridNode;
class GridRectangleNode;

// Evenly spaced parallel lines in two layers, minor under major; the spacing is the item's
// own or follows an XY chart's computed range. With a tick source the major lines lie at its
// values within its minimum ... maximum (as AxisLabels places them) and the minor lines divide
// each step into minor.frequency parts, or lie at the multiples between the powers of a
// logarithmic ValueAxisSource (along x from the right edge while the chart draws from
// there); such lines, and all lines with drawing Rectangles, are thin rectangles whose widths
// are logical pixels on every graphics API.
class PLOTVANECONTROLS_EXPORT GridLines : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Direction direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(Plotvane::XYChart *chart READ chart WRITE setChart NOTIFY chartChanged)
    Q_PROPERTY(float spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(Plotvane::LinePropertiesGroup *major READ majorGroup CONSTANT)
    Q_PROPERTY(Plotvane::LinePropertiesGroup *minor READ minorGroup CONSTANT)
    Q_PROPERTY(Plotvane::ChartDataSource *ticks READ ticks WRITE setTicks NOTIFY ticksChanged)
    Q_PROPERTY(Drawing drawing READ drawing WRITE setDrawing NOTIFY drawingChanged)

public:
    enum Direction : qint32 {
        Horizontal = 0, // lines spread along the width, each spanning the height
        Vertical = 1,   // lines spread along the height, each spanning the width
    };
    Q_ENUM(Direction)

    enum Drawing : qint32 {
        Lines = 0,      // line primitives, widths in device pixels where the API has wide lines
        Rectangles = 1, // thin rectangles, widths in logical pixels
    };
    Q_ENUM(Drawing)

    // At most this many lines of a layer follow a tick source.
    static constexpr int MaximumTicks = 16384;

    explicit GridLines(QQuickItem *parent = nullptr);
    ~GridLines() override;

    Direction direction() const { return m_direction; }
    void setDirection(Direction direction);

    XYChart *chart() const { return m_chart; }
    void setChart(XYChart *chart);

    float spacing() const { return m_spacing; }
    void setSpacing(float spacing);

    ChartDataSource *ticks() const { return m_ticks; }
    void setTicks(ChartDataSource *ticks);

    Drawing drawing() const { return m_drawing; }
    void setDrawing(Drawing drawing);

    LinePropertiesGroup *majorGroup() const { return m_major.get(); }
    LinePropertiesGroup *minorGroup() const { return m_minor.get(); }

Q_SIGNALS:
    void directionChanged();
    void chartChanged();
    void spacingChanged();
    void ticksChanged();
    void drawingChanged();

protected:
    // GUI thread.
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

    // Render thread, GUI thread blocked: reads the spacing, never stores it.
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;
    void updatePolish() override;

private:
    void onLayerChanged();
    bool drawsRectangles() const { return m_ticks || m_drawing == Rectangles; }
    QList<double> rectanglePositions(const LinePropertiesGroup &group, bool major) const;
    void updateRectangleLayer(GridRectangleNode *node, const LinePropertiesGroup &group, bool major) const;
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
    QPointer<ChartDataSource> m_ticks;
    Drawing m_drawing = Lines;
    // The tick values as fractions of the range, read in updatePolish(); along x from the
    // right when the chart draws its first item there.
    QList<double> m_tickFractions;
    // A logarithmic tick source's minor ticks (the multiples between its powers), which the
    // minor lines follow instead of dividing the steps.
    QList<double> m_minorTickFractions;
    bool m_logarithmicTicks = false;
    // Set when this item turned clipping on for lines wider than a pixel, so that it only
    // turns off what it turned on.
    bool m_clipsWideLines = false;
};

} // namespace Plotvane
