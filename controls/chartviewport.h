#pragma once

#include "plotvanecontrolsglobal.h"
#include "xychart.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace Plotvane {

// Zoom and pan over an XY chart: the ranges it shows change by code (zoom, zoomTo, pan, reset)
// and by input over this item (wheel around the pointer, drag to pan, a rectangle dragged
// with selectionModifier, pinch and two-finger pan, double click resets; + - and the arrows
// while focused). The chart's range groups stay as declared: the view lies over them
// (XYChart::setViewBounds), so reset brings back the automatic or fixed ranges, and a chart
// that follows its data follows it again. Axis labels, grid lines and hover read the chart's
// computed range and follow the view. Lay it over the chart (it maps into the chart's area).
class PLOTVANECONTROLS_EXPORT ChartViewport : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Plotvane::XYChart *chart READ chart WRITE setChart NOTIFY chartChanged)
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)
    Q_PROPERTY(bool zoomed READ zoomed NOTIFY zoomedChanged)
    Q_PROPERTY(bool xLocked READ xLocked WRITE setXLocked NOTIFY xLockedChanged)
    Q_PROPERTY(bool yLocked READ yLocked WRITE setYLocked NOTIFY yLockedChanged)
    Q_PROPERTY(qreal minimumXSpan READ minimumXSpan WRITE setMinimumXSpan NOTIFY minimumXSpanChanged)
    Q_PROPERTY(qreal minimumYSpan READ minimumYSpan WRITE setMinimumYSpan NOTIFY minimumYSpanChanged)
    Q_PROPERTY(bool boundedByData READ boundedByData WRITE setBoundedByData NOTIFY boundedByDataChanged)
    Q_PROPERTY(Qt::KeyboardModifiers selectionModifier READ selectionModifier WRITE setSelectionModifier
                   NOTIFY selectionModifierChanged)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor NOTIFY selectionColorChanged)
    Q_PROPERTY(QRectF selection READ selection NOTIFY selectionChanged)

public:
    // One wheel notch, one + or - press: the factor a span shrinks or grows by.
    static constexpr double ZoomStep = 1.25;
    // An arrow key pans by this share of the chart's width or height.
    static constexpr double KeyPanShare = 0.1;

    explicit ChartViewport(QQuickItem *parent = nullptr);
    ~ChartViewport() override;

    XYChart *chart() const { return m_chart; }
    void setChart(XYChart *chart);

    bool interactive() const { return m_interactive; }
    void setInteractive(bool interactive);

    bool zoomed() const { return m_zoomed; }

    bool xLocked() const { return m_xLocked; }
    void setXLocked(bool locked);
    bool yLocked() const { return m_yLocked; }
    void setYLocked(bool locked);

    // The smallest span shown, in items (x values with an x source) along x and in values
    // along y (0: a millionth of the declared range); on a logarithmic axis a millionth of
    // its decades.
    double minimumXSpan() const { return m_minimumXSpan; }
    void setMinimumXSpan(double span);
    double minimumYSpan() const { return m_minimumYSpan; }
    void setMinimumYSpan(double span);

    // The view stays inside the declared ranges (the data's, for automatic ones).
    bool boundedByData() const { return m_boundedByData; }
    void setBoundedByData(bool bounded);

    Qt::KeyboardModifiers selectionModifier() const { return m_selectionModifier; }
    void setSelectionModifier(Qt::KeyboardModifiers modifier);

    QColor selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor &color);

    // The rectangle being dragged out, in this item's coordinates; empty when none.
    QRectF selection() const { return m_selection; }

    // factor > 1 zooms in; center and rect are in this item's coordinates; pan moves the
    // picture by dx, dy pixels.
    Q_INVOKABLE void zoom(qreal factor, const QPointF &center);
    Q_INVOKABLE void zoomTo(const QRectF &rect);
    Q_INVOKABLE void pan(qreal dx, qreal dy);
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void chartChanged();
    void interactiveChanged();
    void zoomedChanged();
    void xLockedChanged();
    void yLockedChanged();
    void minimumXSpanChanged();
    void minimumYSpanChanged();
    void boundedByDataChanged();
    void selectionModifierChanged();
    void selectionColorChanged();
    void selectionChanged();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;
    void keyPressEvent(QKeyEvent *event) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;

private:
    // The drawn extent of an axis: the value at the start edge and at the far edge.
    struct Span
    {
        double first = 0.0;
        double last = 0.0;
        double size() const { return last - first; }
    };
    struct View
    {
        Span x;
        Span y;
        bool valid = false;
    };

    Span toSpan(const AxisBounds &bounds, Qt::Orientation axis) const;
    AxisBounds toBounds(Span span, Qt::Orientation axis) const;
    View shown() const;
    View declared() const;
    void show(const View &view);
    Span constrained(Span span, const Span &limit, double minimum) const;
    View zoomedView(const View &from, double factor, const QPointF &center) const;
    View pannedView(const View &from, double dx, double dy) const;
    QPointF toChart(const QPointF &point) const;
    bool fromEnd() const;
    void updateZoomed();
    void setSelection(const QRectF &rect);
    void endGesture();

    QPointer<XYChart> m_chart;
    QMetaObject::Connection m_viewConnection;
    bool m_interactive = true;
    bool m_zoomed = false;
    bool m_xLocked = false;
    bool m_yLocked = false;
    double m_minimumXSpan = 1.0;
    double m_minimumYSpan = 0.0;
    bool m_boundedByData = true;
    Qt::KeyboardModifiers m_selectionModifier = Qt::ShiftModifier;
    QColor m_selectionColor = QColor(51, 153, 255, 64);
    QRectF m_selection;

    // A drag or a touch gesture works from the view at its start, so that rounding never adds up.
    enum class Gesture { None, Pan, Select, Touch };
    Gesture m_gesture = Gesture::None;
    View m_startView;
    QPointF m_startPoint;
    double m_startDistance = 0.0;
    int m_touchPoints = 0;
};

} // namespace Plotvane
