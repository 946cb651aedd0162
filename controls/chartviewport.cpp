#include "chartviewport.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QTouchEvent>
#include <QtGui/QWheelEvent>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRectangleNode>

#include <algorithm>
#include <cmath>

/*!
    \qmltype ChartViewport
    \instantiates Plotvane::ChartViewport
    \inqmlmodule org.orvik.plotvane.controls
    \inherits Item
    \brief Zoom and pan over an XY chart, by input and by code.

    A viewport changes the ranges an XYChart shows: by code (\l zoom(), \l zoomTo(), \l pan(),
    \l reset()) and by input over this item. The wheel zooms around the pointer, a drag pans,
    a rectangle dragged with \l selectionModifier zooms to it, two fingers pinch and pan, a
    double click resets; while it has the focus, + and - zoom, the arrow keys pan by a tenth
    of the chart, Escape or 0 resets. The chart's range groups stay as declared: the view lies
    over them (XYChart::setViewBounds()), so \l reset() brings back the automatic or fixed
    ranges, and a chart that follows its data follows it again. Axis labels, grid lines and
    ChartHover read the chart's computed range and follow the view; a step reads only the
    items it shows.

    Lay it over the chart; it maps its input into the chart's area. LineChartControl has one,
    on with \l {LineChartControl::zoomEnabled}{zoomEnabled}.

    \qml
    import QtQuick
    import org.orvik.plotvane
    import org.orvik.plotvane.controls

    Item {
        width: 400
        height: 200

        LineChart {
            id: chart
            anchors.fill: parent
            lineWidth: 2
            valueSources: ArraySource { array: [3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5] }
            colorSource: ArraySource { array: ["#14b1ab"] }
        }
        ChartViewport {
            id: viewport
            anchors.fill: chart
            chart: chart
            yLocked: true
            Component.onCompleted: zoomTo(Qt.rect(width / 4, 0, width / 2, height))
        }
    }
    \endqml

    \sa {Zoom and pan}
*/

/*!
    \class Plotvane::ChartViewport
    \inmodule PlotvaneControls
    \inheaderfile chartviewport.h
    \brief Zoom and pan over an XY chart; \l ChartViewport in QML.

    \c ZoomStep (1.25) is the factor of one wheel notch or one + or - press, \c KeyPanShare
    (0.1) the share of the chart an arrow key pans by.
*/

namespace Plotvane {

namespace {
// An automatic minimum y span: a millionth of the declared range keeps the float bounds apart.
constexpr double RelativeMinimumYSpan = 1e-6;
// A rectangle narrower than this, in pixels, was a click: it zooms nothing.
constexpr double MinimumSelection = 3.0;
// One wheel notch in eighths of a degree.
constexpr double WheelNotch = 120.0;

bool isUsable(double size)
{
    return std::isfinite(size) && size > 0.0;
}
}

ChartViewport::ChartViewport(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setActiveFocusOnTab(true);
}

ChartViewport::~ChartViewport() = default;

/*!
    \qmlproperty XYChart ChartViewport::chart

    The chart whose view it changes; null by default. A BarChart's view goes to whole items.
    Changes emit \c chartChanged.
*/

void ChartViewport::setChart(XYChart *chart)
{
    if (chart == m_chart)
        return;
    disconnect(m_viewConnection);
    m_chart = chart;
    if (chart)
        m_viewConnection = connect(chart, &XYChart::viewChanged, this, &ChartViewport::updateZoomed);
    endGesture();
    updateZoomed();
    Q_EMIT chartChanged();
}

/*!
    \qmlproperty bool ChartViewport::interactive

    Whether the pointer, touch and the keys zoom and pan; true by default. The functions work
    either way. Changes emit \c interactiveChanged.
*/

void ChartViewport::setInteractive(bool interactive)
{
    if (interactive == m_interactive)
        return;
    m_interactive = interactive;
    setAcceptedMouseButtons(interactive ? Qt::LeftButton : Qt::NoButton);
    setAcceptTouchEvents(interactive);
    endGesture();
    Q_EMIT interactiveChanged();
}

/*!
    \qmlproperty bool ChartViewport::xLocked

    Whether the x range stays as it is: zooming and panning change y only. False by default;
    changes emit \c xLockedChanged.
*/

void ChartViewport::setXLocked(bool locked)
{
    if (locked == m_xLocked)
        return;
    m_xLocked = locked;
    Q_EMIT xLockedChanged();
}

/*!
    \qmlproperty bool ChartViewport::yLocked

    Whether the y range stays as it is: zooming and panning change x only, as suits a time
    series. False by default; changes emit \c yLockedChanged.
*/

void ChartViewport::setYLocked(bool locked)
{
    if (locked == m_yLocked)
        return;
    m_yLocked = locked;
    Q_EMIT yLockedChanged();
}

/*!
    \qmlproperty real ChartViewport::minimumXSpan

    The smallest x span shown, in items (in x values with an x source); 1 by default. On a
    logarithmic x range the smallest span is a millionth of its decades instead. What is not
    a finite number, or negative, reads as 0. Changes emit \c minimumXSpanChanged.
*/

void ChartViewport::setMinimumXSpan(double span)
{
    span = std::isfinite(span) ? std::max(span, 0.0) : 0.0;
    if (span == m_minimumXSpan)
        return;
    m_minimumXSpan = span;
    Q_EMIT minimumXSpanChanged();
}

/*!
    \qmlproperty real ChartViewport::minimumYSpan

    The smallest y span shown, in values; 0 by default, and never less than a millionth of
    the declared range (of its decades on a logarithmic range). What is not a finite number,
    or negative, reads as 0. Changes emit \c minimumYSpanChanged.
*/

void ChartViewport::setMinimumYSpan(double span)
{
    span = std::isfinite(span) ? std::max(span, 0.0) : 0.0;
    if (span == m_minimumYSpan)
        return;
    m_minimumYSpan = span;
    Q_EMIT minimumYSpanChanged();
}

/*!
    \qmlproperty bool ChartViewport::boundedByData

    Whether the view stays inside the declared ranges (the data's, for automatic ones): no
    zooming out past them, no panning beyond. True by default; changes emit
    \c boundedByDataChanged.
*/

void ChartViewport::setBoundedByData(bool bounded)
{
    if (bounded == m_boundedByData)
        return;
    m_boundedByData = bounded;
    Q_EMIT boundedByDataChanged();
}

/*!
    \qmlproperty enumeration ChartViewport::selectionModifier

    The keyboard modifiers with which a drag draws a rectangle to zoom to, rather than
    panning; \c Qt.ShiftModifier by default. Changes emit \c selectionModifierChanged.
*/

void ChartViewport::setSelectionModifier(Qt::KeyboardModifiers modifier)
{
    if (modifier == m_selectionModifier)
        return;
    m_selectionModifier = modifier;
    Q_EMIT selectionModifierChanged();
}

/*!
    \qmlproperty color ChartViewport::selectionColor

    The fill of the rectangle being dragged out; a translucent blue by default. Changes emit
    \c selectionColorChanged.
*/

/*!
    \qmlproperty rect ChartViewport::selection
    \readonly

    The rectangle being dragged out, in this item's coordinates; empty when none. Changes emit
    \c selectionChanged.
*/

/*!
    \qmlproperty bool ChartViewport::zoomed
    \readonly

    Whether a view lies over the chart's declared ranges, by this viewport or by any other
    code; false after \l reset(). Changes emit \c zoomedChanged.
*/

void ChartViewport::setSelectionColor(const QColor &color)
{
    if (color == m_selectionColor)
        return;
    m_selectionColor = color;
    update();
    Q_EMIT selectionColorChanged();
}

void ChartViewport::setSelection(const QRectF &rect)
{
    if (rect == m_selection)
        return;
    m_selection = rect;
    update();
    Q_EMIT selectionChanged();
}

void ChartViewport::updateZoomed()
{
    const bool zoomed = m_chart && (m_chart->viewX() || m_chart->viewY());
    if (zoomed == m_zoomed)
        return;
    m_zoomed = zoomed;
    Q_EMIT zoomedChanged();
}

// Spans are in placement units: an axis's values, or their logarithms on a logarithmic range.
// The line chart draws an item range's first item at one edge and its last (to - 1) at the
// other; x values (with an x source) run from edge to edge.
ChartViewport::Span ChartViewport::toSpan(const AxisBounds &bounds, Qt::Orientation axis) const
{
    const bool items = axis == Qt::Horizontal && !m_chart->xSource();
    Span span {bounds.from, items ? bounds.to - 1.0 : bounds.to};
    if ((axis == Qt::Horizontal ? m_chart->xRange() : m_chart->yRange())->logarithmic())
        span = {std::log(span.first), std::log(span.last)};
    return span;
}

AxisBounds ChartViewport::toBounds(Span span, Qt::Orientation axis) const
{
    if ((axis == Qt::Horizontal ? m_chart->xRange() : m_chart->yRange())->logarithmic())
        span = {std::exp(span.first), std::exp(span.last)};
    const bool items = axis == Qt::Horizontal && !m_chart->xSource();
    return {span.first, items ? span.last + 1.0 : span.last};
}

ChartViewport::View ChartViewport::shown() const
{
    if (!m_chart)
        return {};
    const View view {toSpan(m_chart->viewX().value_or(m_chart->declaredX()), Qt::Horizontal),
                     toSpan(m_chart->viewY().value_or(m_chart->declaredY()), Qt::Vertical), true};
    return isUsable(view.x.size()) && isUsable(view.y.size()) && isUsable(m_chart->width())
            && isUsable(m_chart->height())
        ? view
        : View {};
}

ChartViewport::View ChartViewport::declared() const
{
    return {toSpan(m_chart->declaredX(), Qt::Horizontal), toSpan(m_chart->declaredY(), Qt::Vertical), true};
}

bool ChartViewport::fromEnd() const
{
    return m_chart && m_chart->direction() == XYChart::Direction::ZeroAtEnd;
}

QPointF ChartViewport::toChart(const QPointF &point) const
{
    return m_chart ? m_chart->mapFromItem(this, point) : point;
}

// Within the limit where the view is bounded by it, and never below the minimum span: a span
// too small grows around its middle, one too wide shrinks to the limit, and one beyond an end
// slides back.
ChartViewport::Span ChartViewport::constrained(Span span, const Span &limit, double minimum) const
{
    if (span.size() < minimum) {
        const double middle = (span.first + span.last) / 2.0;
        span = {middle - minimum / 2.0, middle + minimum / 2.0};
    }
    if (m_boundedByData && isUsable(limit.size())) {
        const double size = std::min(span.size(), limit.size());
        const double first = std::clamp(span.first, limit.first, limit.last - size);
        span = {first, first + size};
    }
    return span;
}

void ChartViewport::show(const View &view)
{
    if (!m_chart || !view.valid)
        return;
    const View limit = declared();
    std::optional<AxisBounds> x = m_chart->viewX();
    std::optional<AxisBounds> y = m_chart->viewY();
    // The minimum spans are in values; on a logarithmic axis, a relative one keeps it bounded.
    const auto minimum = [this](Qt::Orientation axis, double span, const Span &limit) {
        if ((axis == Qt::Horizontal ? m_chart->xRange() : m_chart->yRange())->logarithmic())
            return limit.size() * RelativeMinimumYSpan;
        return axis == Qt::Vertical ? std::max(span, limit.size() * RelativeMinimumYSpan) : span;
    };
    const auto finite = [](const AxisBounds &b) { return std::isfinite(b.from) && std::isfinite(b.to); };
    if (!m_xLocked) {
        const AxisBounds b = toBounds(constrained(view.x, limit.x, minimum(Qt::Horizontal, m_minimumXSpan, limit.x)),
                                      Qt::Horizontal);
        if (finite(b))
            x = b;
    }
    if (!m_yLocked) {
        const AxisBounds b = toBounds(constrained(view.y, limit.y, minimum(Qt::Vertical, m_minimumYSpan, limit.y)),
                                      Qt::Vertical);
        if (finite(b))
            y = b;
    }
    m_chart->setViewBounds(x, y);
}

ChartViewport::View ChartViewport::zoomedView(const View &from, double factor, const QPointF &center) const
{
    if (!from.valid || !isUsable(factor))
        return {};
    const QPointF c = toChart(center);
    double tx = c.x() / m_chart->width();
    if (fromEnd())
        tx = 1.0 - tx;
    const double ty = 1.0 - c.y() / m_chart->height();
    const auto scaled = [factor](const Span &span, double t) {
        const double anchor = span.first + t * span.size();
        const double size = span.size() / factor;
        return Span {anchor - t * size, anchor - t * size + size};
    };
    return {scaled(from.x, tx), scaled(from.y, ty), true};
}

ChartViewport::View ChartViewport::pannedView(const View &from, double dx, double dy) const
{
    if (!from.valid)
        return {};
    // The picture moves with the pointer, so the ranges move the other way.
    const double sx = (fromEnd() ? dx : -dx) / m_chart->width() * from.x.size();
    const double sy = dy / m_chart->height() * from.y.size();
    return {{from.x.first + sx, from.x.last + sx}, {from.y.first + sy, from.y.last + sy}, true};
}

/*!
    \qmlmethod void ChartViewport::zoom(real factor, point center)

    Zooms by \a factor around \a center, in this item's coordinates: a factor above 1 shows
    less (zooms in), below 1 more. The view stays within \l boundedByData and the minimum
    spans, and a locked axis stays as it is.
*/

void ChartViewport::zoom(qreal factor, const QPointF &center)
{
    show(zoomedView(shown(), factor, center));
}

/*!
    \qmlmethod void ChartViewport::zoomTo(rect rect)

    Shows what lies inside \a rect, in this item's coordinates, as a rectangle dragged out
    there would. A rectangle without width or height does nothing.
*/

void ChartViewport::zoomTo(const QRectF &rect)
{
    const View from = shown();
    const QRectF r = QRectF(toChart(rect.topLeft()), toChart(rect.bottomRight())).normalized();
    if (!from.valid || !isUsable(r.width()) || !isUsable(r.height()))
        return;
    double x0 = r.left() / m_chart->width();
    double x1 = r.right() / m_chart->width();
    if (fromEnd())
        std::tie(x0, x1) = std::pair(1.0 - x1, 1.0 - x0);
    const double y0 = 1.0 - r.bottom() / m_chart->height();
    const double y1 = 1.0 - r.top() / m_chart->height();
    const auto part = [](const Span &span, double t0, double t1) {
        return Span {span.first + t0 * span.size(), span.first + t1 * span.size()};
    };
    show({part(from.x, x0, x1), part(from.y, y0, y1), true});
}

/*!
    \qmlmethod void ChartViewport::pan(real dx, real dy)

    Moves the picture by \a dx and \a dy pixels, as a drag by that much would: the ranges
    move the other way.
*/

void ChartViewport::pan(qreal dx, qreal dy)
{
    show(pannedView(shown(), dx, dy));
}

/*!
    \qmlmethod void ChartViewport::reset()

    Takes the view away: the chart shows its declared ranges again, automatic or fixed.
*/

void ChartViewport::reset()
{
    if (m_chart)
        m_chart->setViewBounds(std::nullopt, std::nullopt);
}

void ChartViewport::endGesture()
{
    m_gesture = Gesture::None;
    m_touchPoints = 0;
    setSelection({});
}

void ChartViewport::wheelEvent(QWheelEvent *event)
{
    const double notches = event->angleDelta().y() / WheelNotch;
    if (!m_interactive || !m_chart || notches == 0.0) {
        event->ignore();
        return;
    }
    zoom(std::pow(ZoomStep, notches), event->position());
    event->accept();
}

void ChartViewport::mousePressEvent(QMouseEvent *event)
{
    if (!m_interactive || !m_chart || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    forceActiveFocus(Qt::MouseFocusReason);
    const bool select = m_selectionModifier != Qt::NoModifier
        && (event->modifiers() & m_selectionModifier) == m_selectionModifier;
    m_gesture = select ? Gesture::Select : Gesture::Pan;
    m_startView = shown();
    m_startPoint = event->position();
    event->accept();
}

void ChartViewport::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF delta = event->position() - m_startPoint;
    if (m_gesture == Gesture::Pan)
        show(pannedView(m_startView, delta.x(), delta.y()));
    else if (m_gesture == Gesture::Select)
        setSelection(QRectF(m_startPoint, event->position()).normalized());
    event->accept();
}

void ChartViewport::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_gesture == Gesture::Select) {
        const QRectF rect = QRectF(m_startPoint, event->position()).normalized();
        if (rect.width() >= MinimumSelection && rect.height() >= MinimumSelection)
            zoomTo(rect);
    }
    endGesture();
    event->accept();
}

void ChartViewport::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_interactive || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    endGesture();
    reset();
    event->accept();
}

void ChartViewport::mouseUngrabEvent()
{
    endGesture();
}

// One finger pans; two pan by their centre's move and zoom by their distance's change, both
// from the view when the second finger came.
void ChartViewport::touchEvent(QTouchEvent *event)
{
    if (!m_interactive || !m_chart) {
        event->ignore();
        return;
    }
    QList<QPointF> down;
    for (const QEventPoint &point : event->points()) {
        if (point.state() != QEventPoint::Released)
            down.append(point.position());
    }
    if (down.isEmpty()) {
        endGesture();
        event->accept();
        return;
    }
    const QPointF center = down.size() >= 2 ? (down.at(0) + down.at(1)) / 2.0 : down.at(0);
    const double distance = down.size() >= 2 ? QLineF(down.at(0), down.at(1)).length() : 0.0;
    const int points = std::min<int>(int(down.size()), 2);
    if (m_gesture != Gesture::Touch || points != m_touchPoints) {
        m_gesture = Gesture::Touch;
        m_touchPoints = points;
        m_startView = shown();
        m_startPoint = center;
        m_startDistance = distance;
    } else {
        const QPointF delta = center - m_startPoint;
        View view = pannedView(m_startView, delta.x(), delta.y());
        if (points == 2 && isUsable(m_startDistance) && isUsable(distance))
            view = zoomedView(view, distance / m_startDistance, center);
        show(view);
    }
    event->accept();
}

void ChartViewport::touchUngrabEvent()
{
    endGesture();
}

void ChartViewport::keyPressEvent(QKeyEvent *event)
{
    if (!m_interactive || !m_chart) {
        event->ignore();
        return;
    }
    const QPointF middle = mapFromItem(m_chart, QPointF(m_chart->width() / 2.0, m_chart->height() / 2.0));
    const double stepX = m_chart->width() * KeyPanShare;
    const double stepY = m_chart->height() * KeyPanShare;
    // An arrow shows more in its direction: the picture moves the other way.
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoom(ZoomStep, middle);
        break;
    case Qt::Key_Minus:
        zoom(1.0 / ZoomStep, middle);
        break;
    case Qt::Key_Left:
        pan(stepX, 0.0);
        break;
    case Qt::Key_Right:
        pan(-stepX, 0.0);
        break;
    case Qt::Key_Up:
        pan(0.0, stepY);
        break;
    case Qt::Key_Down:
        pan(0.0, -stepY);
        break;
    case Qt::Key_Escape:
    case Qt::Key_0:
        reset();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

// Render thread: the rectangle being dragged out.
QSGNode *ChartViewport::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    if (m_selection.isEmpty() || !window()) {
        delete node;
        return nullptr;
    }
    auto *rect = static_cast<QSGRectangleNode *>(node);
    if (!rect)
        rect = window()->createRectangleNode();
    rect->setRect(m_selection);
    rect->setColor(m_selectionColor);
    return rect;
}

} // namespace Plotvane
