#include "axislabels.h"

#include <QtQml/qqml.h>

#include <algorithm>
#include <cmath>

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

void AxisLabels::setDelegate(QQmlComponent *delegate)
{
    if (delegate == m_builder->component())
        return;
    m_builder->setComponent(delegate);
    rebuildLabels();
    Q_EMIT delegateChanged();
}

void AxisLabels::setSource(ChartDataSource *source)
{
    if (source == m_source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &ChartDataSource::dataChanged, this, &AxisLabels::rebuildLabels);
        connect(m_source, &QObject::destroyed, this, &AxisLabels::onSourceDestroyed);
    }
    rebuildLabels();
    Q_EMIT sourceChanged();
}

void AxisLabels::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    m_layoutStale = true;
    scheduleLayout();
    Q_EMIT alignmentChanged();
}

void AxisLabels::setConstrainToBounds(bool constrain)
{
    if (constrain == m_constrainToBounds)
        return;
    m_constrainToBounds = constrain;
    m_layoutStale = true;
    scheduleLayout();
    Q_EMIT constrainToBoundsChanged();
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

void AxisLabels::rebuildLabels()
{
    m_builder->clear();
    if (!m_builder->component() || !m_source)
        return;
    m_builder->setCount(std::min(m_source->itemCount(), MaximumLabels));
    m_builder->build(this);
}

void AxisLabels::onSourceDestroyed()
{
    // The source is only a QObject by now: it is never read again.
    m_source = nullptr;
    rebuildLabels();
    Q_EMIT sourceChanged();
}

void AxisLabels::onBeginCreate(int index, QQuickItem *item)
{
    connect(item, &QQuickItem::xChanged, this, &AxisLabels::onLabelGeometryChanged);
    connect(item, &QQuickItem::yChanged, this, &AxisLabels::onLabelGeometryChanged);
    connect(item, &QQuickItem::widthChanged, this, &AxisLabels::onLabelGeometryChanged);
    connect(item, &QQuickItem::heightChanged, this, &AxisLabels::onLabelGeometryChanged);

    auto *attached = qobject_cast<AxisLabelsAttached *>(qmlAttachedPropertiesObject<AxisLabels>(item, true));
    if (!attached)
        return;
    attached->setIndex(index);
    attached->setLabel(m_source ? m_source->item(index).toString() : QString());
}

void AxisLabels::onLabelGeometryChanged()
{
    if (!m_layingOut)
        m_layoutStale = true;
    scheduleLayout();
}

void AxisLabels::scheduleLayout()
{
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
    if (!m_builder->isFinished())
        return false;

    const QList<std::shared_ptr<QQuickItem>> labels = m_builder->items();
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
    // Across the axis each label is aligned within the item; along it, against its tick.
    const qreal crossWidth = horizontal ? 0.0 : itemWidth;
    const qreal crossHeight = horizontal ? itemHeight : 0.0;
    // A single label sits at the start of the axis: an even spacing would divide by zero.
    const qsizetype count = labels.size();
    const qreal step = count > 1 ? length / qreal(count - 1) : 0.0;

    for (qsizetype i = 0; i < count; ++i) {
        QQuickItem *label = labels.at(i).get();
        if (!label)
            continue;
        const qreal labelWidth = finiteOrZero(label->width());
        const qreal labelHeight = finiteOrZero(label->height());
        const qreal offset = step * qreal(i);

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
            x += (crossWidth - labelWidth) * 0.5;
        else if (m_alignment & Qt::AlignRight)
            x += crossWidth - labelWidth;
        if (m_alignment & Qt::AlignVCenter)
            y += (crossHeight - labelHeight) * 0.5;
        else if (m_alignment & Qt::AlignBottom)
            y += crossHeight - labelHeight;

        if (m_constrainToBounds) {
            x = std::max(x, 0.0);
            if (x + labelWidth > itemWidth)
                x = itemWidth - labelWidth;
            y = std::max(y, 0.0);
            if (y + labelHeight > itemHeight)
                y = itemHeight - labelHeight;
        }

        label->setX(finiteOrZero(x));
        label->setY(finiteOrZero(y));
    }
    return true;
}

} // namespace Plotvane
