#include "axislabels.h"

#include "valueaxissource.h"

#include <QtQml/qqml.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

/*!
    \qmltype AxisLabels
    \instantiates Plotvane::AxisLabels
    \inqmlmodule org.orvik.plotvane.controls
    \inherits Item
    \brief One delegate per value of a source, along the item.

    Axis labels make one instance of \l delegate per value of \l source and place them along the
    item in \l direction, as \l placement says. A delegate reads its label through the attached
    properties \c AxisLabels.index, \c AxisLabels.label and \c AxisLabels.value. The item sizes
    itself to its labels (\c implicitWidth, \c implicitHeight) and lays them out before the next
    frame, once however many changes arrived. With \c AtValues and \c InCells, labels are
    updated in place when the source changes, and a label that would crowd a shown neighbour
    is hidden.

    \qml
    import QtQuick
    import org.orvik.plotvane
    import org.orvik.plotvane.controls

    Item {
        width: 400
        height: 240

        BarChart {
            id: chart
            anchors { fill: parent; bottomMargin: 24 }
            spacing: 12
            valueSources: ArraySource { array: [4, 7, 5, 9] }
            colorSource: ArraySource { array: ["#14b1ab"] }
        }
        AxisLabels {
            anchors { top: chart.bottom; left: chart.left; right: chart.right }
            placement: AxisLabels.InCells
            source: ArraySource { array: ["North", "East", "South", "West"] }
            delegate: Text { text: AxisLabels.label }
        }
    }
    \endqml
*/

/*!
    \class Plotvane::AxisLabels
    \inmodule PlotvaneControls
    \inheaderfile axislabels.h
    \brief Labels along an axis; \l AxisLabels in QML.
*/

namespace Plotvane {

namespace {
// An axis shows no more labels than this: a source may report any count, and one delegate
// instance per value would otherwise allocate without bound.
constexpr int MaximumLabels = 10000;

// Label and item sizes come from user bindings; nothing that is not a number may reach a position.
qreal finiteOrZero(qreal value)
{
    return std::isfinite(value) ? value : 0.0;
}

// A build this many times larger than the labels it shows is replaced by a smaller one.
constexpr int SurplusFactor = 4;

// Labels built for a count of values in the placements that reuse them: half as many again
// and two more, so that a range that gains a value or two does not build anew.
int withHeadroom(int count)
{
    return count > 0 ? std::min(count + count / 2 + 2, MaximumLabels) : 0;
}

struct Extent
{
    qreal low = 0.0;
    qreal high = 0.0;
};

bool crowded(const Extent &a, const Extent &b, qreal gap)
{
    return std::max(a.low, b.low) < std::min(a.high, b.high) + gap;
}
}

AxisLabels::AxisLabels(QQuickItem *parent)
    : QQuickItem(parent)
    , m_builder(std::make_unique<ItemBuilder>())
{
    connect(m_builder.get(), &ItemBuilder::finished, this, [this] {
        m_layoutStale = true;
        scheduleLayout();
    });
    connect(m_builder.get(), &ItemBuilder::beginCreate, this, &AxisLabels::onBeginCreate);
}

AxisLabels::~AxisLabels() = default;

AxisLabelsAttached *AxisLabels::qmlAttachedProperties(QObject *object)
{
    return new AxisLabelsAttached(object);
}

/*!
    \qmlproperty enumeration AxisLabels::direction

    Along which edge and from which end the labels run:

    \value AxisLabels.HorizontalLeftRight (the default) along the width, the first at the left
    \value AxisLabels.HorizontalRightLeft along the width, the first at the right
    \value AxisLabels.VerticalTopBottom along the height, the first at the top
    \value AxisLabels.VerticalBottomTop along the height, the first at the bottom, as values
        grow on a y axis

    Changes emit \c directionChanged.
*/

void AxisLabels::setDirection(Direction direction)
{
    // QML can hand over any integer: what is not a direction is the default.
    if (direction < HorizontalLeftRight || direction > VerticalBottomTop)
        direction = HorizontalLeftRight;
    if (direction == m_direction)
        return;
    m_direction = direction;
    m_layoutStale = true;
    scheduleLayout();
    Q_EMIT directionChanged();
}

/*!
    \qmlproperty Component AxisLabels::delegate

    The component made once per label; none by default. Changes emit \c delegateChanged and
    make the labels anew.
*/

void AxisLabels::setDelegate(QQmlComponent *delegate)
{
    if (delegate == m_builder->component())
        return;
    m_builder->setComponent(delegate);
    rebuildLabels();
    Q_EMIT delegateChanged();
}

/*!
    \qmlproperty DataSource AxisLabels::source

    The values labelled, one label each; none by default. A destroyed source reads as none,
    and its labels go with it. Changes emit \c sourceChanged.
*/

void AxisLabels::setSource(ChartDataSource *source)
{
    if (source == m_source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &ChartDataSource::dataChanged, this, &AxisLabels::onSourceDataChanged);
        connect(m_source, &QObject::destroyed, this, &AxisLabels::onSourceDestroyed);
        if (auto *values = qobject_cast<ValueAxisSource *>(m_source.data()))
            connect(values, &ValueAxisSource::chartChanged, this, &AxisLabels::followChart);
    }
    followChart();
    rebuildLabels();
    Q_EMIT sourceChanged();
}

/*!
    \qmlproperty Qt::Alignment AxisLabels::alignment

    How each label lies across the axis and around its place; \c Qt.AlignCenter by default.
    Changes emit \c alignmentChanged.
*/

void AxisLabels::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    m_layoutStale = true;
    scheduleLayout();
    Q_EMIT alignmentChanged();
}

/*!
    \qmlproperty bool AxisLabels::constrainToBounds

    Whether every label is moved inside the item where its place would let it overhang an
    edge (as the first and last labels do when centred on their values); true by default. Changes emit \c constrainToBoundsChanged.
*/

void AxisLabels::setConstrainToBounds(bool constrain)
{
    if (constrain == m_constrainToBounds)
        return;
    m_constrainToBounds = constrain;
    m_layoutStale = true;
    scheduleLayout();
    Q_EMIT constrainToBoundsChanged();
}

/*!
    \qmlproperty enumeration AxisLabels::placement

    \value AxisLabels.EvenlySpread (the default) label i at i / (n - 1) of the length
    \value AxisLabels.AtValues each label at its value within the source's minimum ... maximum,
        as a ValueAxisSource gives them: labels and grid lines meet
    \value AxisLabels.InCells in the middle of cell i of n equal cells, as categories under bars

    Changes emit \c placementChanged.
*/

void AxisLabels::setPlacement(Placement placement)
{
    // QML can hand over any integer: what is not a placement is the default.
    if (placement < EvenlySpread || placement > InCells)
        placement = EvenlySpread;
    if (placement == m_placement)
        return;
    m_placement = placement;
    m_layoutStale = true;
    rebuildLabels();
    Q_EMIT placementChanged();
}

/*!
    \qmlproperty real AxisLabels::labelSpacing

    The least gap between two shown labels with \c AtValues and \c InCells, in item pixels; 4 by
    default. Changes emit \c labelSpacingChanged.
*/

void AxisLabels::setLabelSpacing(qreal spacing)
{
    // Bounded by nothing but finiteness: a huge gap shows only the first label.
    if (!std::isfinite(spacing))
        spacing = 0.0;
    if (spacing == m_labelSpacing)
        return;
    m_labelSpacing = spacing;
    m_layoutStale = true;
    scheduleLayout();
    Q_EMIT labelSpacingChanged();
}

void AxisLabels::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry == oldGeometry)
        return;
    // A move alone leaves the labels where they are relative to the item.
    if (!m_layingOut && newGeometry.size() != oldGeometry.size())
        m_layoutStale = true;
    scheduleLayout();
}

void AxisLabels::updatePolish()
{
    QQuickItem::updatePolish();
    m_labelsMarked = false;
    if (m_placement != EvenlySpread)
        runLayout();
}

void AxisLabels::onSourceDataChanged()
{
    if (m_placement == EvenlySpread)
        rebuildLabels();
    else
        refreshLabels();
}

void AxisLabels::refreshLabels()
{
    if (!m_builder->component() || !m_source) {
        rebuildLabels();
        return;
    }
    const int count = std::clamp(m_source->itemCount(), 0, MaximumLabels);
    const int built = m_builder->count();
    if (count <= built && count * SurplusFactor >= built && built > 0) {
        // The same items take the new values at the next layout pass.
        m_layoutStale = true;
        scheduleLayout();
        return;
    }
    // The labels there stay, placed at the new values as far as they go, until the new ones
    // are ready, so that no frame shows none.
    if (m_builder->isFinished())
        m_previousLabels = m_builder->items();
    m_builder->clear();
    m_builder->setCount(withHeadroom(count));
    m_builder->build(this);
    m_layoutStale = true;
    scheduleLayout();
}

void AxisLabels::rebuildLabels()
{
    m_previousLabels.clear();
    m_builder->clear();
    if (!m_builder->component() || !m_source)
        return;
    const int count = std::min(m_source->itemCount(), MaximumLabels);
    m_builder->setCount(m_placement == EvenlySpread ? count : withHeadroom(count));
    m_builder->build(this);
}

void AxisLabels::onSourceDestroyed()
{
    // The source is only a QObject by now: it is never read again.
    m_source = nullptr;
    followChart();
    rebuildLabels();
    Q_EMIT sourceChanged();
}

void AxisLabels::followChart()
{
    if (m_followedChart) {
        disconnect(m_followedChart, nullptr, this, nullptr);
        disconnect(m_followedChart->xRange(), nullptr, this, nullptr);
        disconnect(m_followedChart->yRange(), nullptr, this, nullptr);
    }
    const auto *values = qobject_cast<const ValueAxisSource *>(m_source.data());
    m_followedChart = values ? values->chart() : nullptr;
    if (!m_followedChart)
        return;
    // Data and range setters run before the frame; the chart's pass that follows moves the labels.
    connect(m_followedChart, &Chart::dataChanged, this, &AxisLabels::markLabelsForPass);
    connect(m_followedChart->xRange(), &RangeGroup::rangeChanged, this, &AxisLabels::markLabelsForPass);
    connect(m_followedChart->yRange(), &RangeGroup::rangeChanged, this, &AxisLabels::markLabelsForPass);
}

// Qt 6.4's basic render loop presents a second frame when an item first changes during the
// polish pass, although the frame under way shows the change. Labels marked as changed before
// the pass (position, size, content and visibility, all set back at once) are in the frame already, and
// moving them in the pass asks for nothing more.
void AxisLabels::markLabelsForPass()
{
    if (m_placement == EvenlySpread || m_labelsMarked || !m_builder->isFinished())
        return;
    m_labelsMarked = true;
    const bool layingOut = std::exchange(m_layingOut, true);
    const QList<std::shared_ptr<QQuickItem>> labels = m_builder->items();
    for (const std::shared_ptr<QQuickItem> &label : labels) {
        if (!label)
            continue;
        const qreal x = label->x();
        label->setX(x + 1.0);
        label->setX(x);
        // A label whose width follows its text changes size with it.
        const qreal implicitWidth = label->implicitWidth();
        label->setImplicitWidth(implicitWidth + 1.0);
        label->setImplicitWidth(implicitWidth);
        label->update();
        // Thinning shows and hides labels.
        const bool visible = label->isVisible();
        label->setVisible(!visible);
        label->setVisible(visible);
    }
    m_layingOut = layingOut;
    polish();
    // After the setters of this turn, before the frame.
    if (!m_layoutAheadQueued) {
        m_layoutAheadQueued = true;
        QMetaObject::invokeMethod(this, &AxisLabels::layOutAhead, Qt::QueuedConnection);
    }
}

// A label that takes a new value takes a new text, and a text item lays out its text in a
// polish of its own: asked for inside the polish pass, that also asks the basic render loop for
// another frame. Running the chart's pending pass now gives the labels their values, texts and
// places before the frame; the frame's own pass then finds them where they are.
void AxisLabels::layOutAhead()
{
    m_layoutAheadQueued = false;
    Chart *chart = m_followedChart;
    if (!chart || m_placement == EvenlySpread || m_layingOut)
        return;
    chart->flushChanges();
    if (m_builder->isFinished())
        runLayout();
}

void AxisLabels::onBeginCreate(int index, QQuickItem *item)
{
    connect(item, &QQuickItem::xChanged, this, &AxisLabels::onLabelGeometryChanged);
    connect(item, &QQuickItem::yChanged, this, &AxisLabels::onLabelGeometryChanged);
    connect(item, &QQuickItem::widthChanged, this, &AxisLabels::onLabelGeometryChanged);
    connect(item, &QQuickItem::heightChanged, this, &AxisLabels::onLabelGeometryChanged);

    setUpLabel(index, item);
}

void AxisLabels::setUpLabel(int index, QQuickItem *item) const
{
    auto *attached = qobject_cast<AxisLabelsAttached *>(qmlAttachedPropertiesObject<AxisLabels>(item, true));
    if (!attached)
        return;
    attached->setIndex(index);
    attached->setValue(m_source ? m_source->item(index) : QVariant());
    attached->setLabel(labelText(index));
}

QString AxisLabels::labelText(int index) const
{
    if (!m_source)
        return {};
    // The round values carry texts of their own: to the step's digits, in their locale.
    if (const auto *values = qobject_cast<const ValueAxisSource *>(m_source.data()))
        return values->label(index);
    return m_source->item(index).toString();
}

void AxisLabels::onLabelGeometryChanged()
{
    if (!m_layingOut)
        m_layoutStale = true;
    scheduleLayout();
}

void AxisLabels::scheduleLayout()
{
    // Placed at values, the labels are laid out before the next frame, never after it.
    if (m_placement != EvenlySpread) {
        if (!m_layingOut)
            polish();
        return;
    }
    // The flag stays set while the pass runs, so the moves it makes schedule nothing.
    if (m_layoutScheduled)
        return;
    m_layoutScheduled = true;
    QMetaObject::invokeMethod(this, &AxisLabels::runLayout, Qt::QueuedConnection);
}

void AxisLabels::runLayout()
{
    m_layingOut = true;
    const bool complete = layoutLabels();
    m_layingOut = false;
    m_layoutScheduled = false;
    // A handler that rebuilt the labels or changed a setting during the pass needs one more.
    if (complete && m_layoutStale)
        scheduleLayout();
}

bool AxisLabels::layoutLabels()
{
    if (!m_builder->isFinished()) {
        if (m_placement != EvenlySpread && !m_previousLabels.isEmpty())
            placeLabels(m_previousLabels);
        return false;
    }

    const QList<std::shared_ptr<QQuickItem>> labels = m_builder->items();
    if (m_placement != EvenlySpread) {
        m_previousLabels.clear();
        m_layoutStale = false;
        placeLabels(labels);
        return true;
    }
    qreal widthSum = 0.0;
    qreal heightSum = 0.0;
    qreal widthMax = 0.0;
    qreal heightMax = 0.0;
    for (const std::shared_ptr<QQuickItem> &label : labels) {
        if (!label)
            continue;
        const qreal labelWidth = finiteOrZero(label->width());
        const qreal labelHeight = finiteOrZero(label->height());
        widthSum += labelWidth;
        heightSum += labelHeight;
        widthMax = std::max(widthMax, labelWidth);
        heightMax = std::max(heightMax, labelHeight);
    }

    const bool horizontal = m_direction == HorizontalLeftRight || m_direction == HorizontalRightLeft;
    const qreal implicitW = finiteOrZero(horizontal ? widthSum : widthMax);
    const qreal implicitH = finiteOrZero(horizontal ? heightMax : heightSum);
    // An item that already has the size of its labels needs no moves only if nothing else
    // changed: fresh labels start at (0, 0) whatever the size.
    if (!m_layoutStale && qFuzzyCompare(implicitW, width()) && qFuzzyCompare(implicitH, height()))
        return true;
    m_layoutStale = false;
    setImplicitSize(implicitW, implicitH);

    const qreal itemWidth = finiteOrZero(width());
    const qreal itemHeight = finiteOrZero(height());
    const qreal length = horizontal ? itemWidth : itemHeight;
    // A single label sits at the start of the axis: an even spacing would divide by zero.
    const qsizetype count = labels.size();
    const qreal step = count > 1 ? length / qreal(count - 1) : 0.0;

    for (qsizetype i = 0; i < count; ++i) {
        QQuickItem *label = labels.at(i).get();
        if (!label)
            continue;
        const qreal labelWidth = finiteOrZero(label->width());
        const qreal labelHeight = finiteOrZero(label->height());
        const QPointF at = labelPosition(step * qreal(i), QSizeF(labelWidth, labelHeight));
        const qreal x = at.x();
        const qreal y = at.y();

        label->setX(finiteOrZero(x));
        label->setY(finiteOrZero(y));
    }
    return true;
}

// Where a label of the given size goes whose tick lies offset along the axis: aligned across
// the axis within the item, against its tick along it, kept inside when asked.
QPointF AxisLabels::labelPosition(qreal offset, const QSizeF &label) const
{
    const qreal itemWidth = finiteOrZero(width());
    const qreal itemHeight = finiteOrZero(height());
    const bool horizontal = m_direction == HorizontalLeftRight || m_direction == HorizontalRightLeft;
    const qreal crossWidth = horizontal ? 0.0 : itemWidth;
    const qreal crossHeight = horizontal ? itemHeight : 0.0;
    qreal x = 0.0;
    qreal y = 0.0;
    switch (m_direction) {
    case HorizontalLeftRight:
        x = offset;
        break;
    case HorizontalRightLeft:
        x = itemWidth - offset;
        break;
    case VerticalTopBottom:
        y = offset;
        break;
    case VerticalBottomTop:
        y = itemHeight - offset;
        break;
    }

    if (m_alignment & Qt::AlignHCenter)
        x += (crossWidth - label.width()) * 0.5;
    else if (m_alignment & Qt::AlignRight)
        x += crossWidth - label.width();
    if (m_alignment & Qt::AlignVCenter)
        y += (crossHeight - label.height()) * 0.5;
    else if (m_alignment & Qt::AlignBottom)
        y += crossHeight - label.height();

    if (m_constrainToBounds) {
        x = std::max(x, 0.0);
        if (x + label.width() > itemWidth)
            x = itemWidth - label.width();
        y = std::max(y, 0.0);
        if (y + label.height() > itemHeight)
            y = itemHeight - label.height();
    }
    return {x, y};
}

void AxisLabels::placeLabels(const QList<std::shared_ptr<QQuickItem>> &labels)
{
    const qsizetype count =
        m_source ? std::min<qsizetype>(labels.size(), std::clamp(m_source->itemCount(), 0, MaximumLabels)) : 0;
    // Texts first, so that the sizes read below are those of the new texts.
    for (qsizetype i = 0; i < count; ++i) {
        if (labels.at(i))
            setUpLabel(int(i), labels.at(i).get());
    }

    const bool horizontal = m_direction == HorizontalLeftRight || m_direction == HorizontalRightLeft;
    qreal along = 0.0;
    qreal across = 0.0;
    for (qsizetype i = 0; i < count; ++i) {
        if (!labels.at(i))
            continue;
        const qreal labelWidth = finiteOrZero(labels.at(i)->width());
        const qreal labelHeight = finiteOrZero(labels.at(i)->height());
        along += horizontal ? labelWidth : labelHeight;
        across = std::max(across, horizontal ? labelHeight : labelWidth);
    }
    setImplicitSize(finiteOrZero(horizontal ? along : across), finiteOrZero(horizontal ? across : along));

    const qreal itemWidth = finiteOrZero(width());
    const qreal itemHeight = finiteOrZero(height());
    const qreal length = horizontal ? itemWidth : itemHeight;
    const double minimum = m_source ? m_source->minimum().toDouble() : 0.0;
    const double span = m_source ? m_source->maximum().toDouble() - minimum : 0.0;
    const bool spanned = span > 0.0 && std::isfinite(span) && std::isfinite(minimum);
    // A logarithmic axis places its values by their logarithm, which its source knows.
    const auto *values = qobject_cast<const ValueAxisSource *>(m_source.data());
    const bool logarithmic = values && values->scale() == ValueAxisSource::Logarithmic;

    std::vector<Extent> extents(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        QQuickItem *label = labels.at(i).get();
        if (!label)
            continue;
        const qreal labelWidth = finiteOrZero(label->width());
        const qreal labelHeight = finiteOrZero(label->height());
        // A value outside the range is placed at its place outside; without a range at the start.
        double fraction = 0.0;
        if (m_placement == InCells)
            fraction = (double(i) + 0.5) / double(count);
        else if (logarithmic)
            fraction = values->position(int(i));
        else if (spanned)
            fraction = (m_source->item(int(i)).toDouble() - minimum) / span;
        const QPointF at = labelPosition(finiteOrZero(fraction * length), QSizeF(labelWidth, labelHeight));
        const qreal x = finiteOrZero(at.x());
        const qreal y = finiteOrZero(at.y());
        label->setX(x);
        label->setY(y);
        extents[size_t(i)] = horizontal ? Extent{x, x + labelWidth} : Extent{y, y + labelHeight};
    }

    // Every k-th label, the smallest k at which no two shown ones crowd each other; the steps
    // of round values stay round (0, 5, 10 of 0, 2.5, ... 10).
    qsizetype keep = 1;
    for (; keep < count; ++keep) {
        bool clear = true;
        for (qsizetype i = 0; clear && i + keep < count; i += keep)
            clear = !crowded(extents[size_t(i)], extents[size_t(i + keep)], m_labelSpacing);
        if (clear)
            break;
    }
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (labels.at(i))
            labels.at(i)->setVisible(i < count && i % keep == 0);
    }
}

} // namespace Plotvane
