#include "legendlayout.h"

#include <QtQml/QQmlEngine>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

/*!
    \qmltype LegendLayout
    \instantiates Plotvane::LegendLayout
    \inqmlmodule org.orvik.plotvane.controls
    \inherits Item
    \brief Arranges its children in a grid of equally wide cells.

    The column count follows from the width available and the children's width hints, the
    attached \c LegendLayout.minimumWidth, \c LegendLayout.preferredWidth and
    \c LegendLayout.maximumWidth. Legend lays out its entries with it.
*/

/*!
    \class Plotvane::LegendLayout
    \inmodule PlotvaneControls
    \inheaderfile legendlayout.h
    \brief A grid of equal cells; \l LegendLayout in QML.
*/

namespace Plotvane {

namespace {

constexpr qreal Lowest = std::numeric_limits<qreal>::lowest();

LegendLayoutAttached *hintsOf(QQuickItem *child, bool create)
{
    return qobject_cast<LegendLayoutAttached *>(qmlAttachedPropertiesObject<LegendLayout>(child, create));
}

// Spacings that are not finite would turn every position into infinity or NaN: they count as 0.
qreal finiteOrZero(qreal value)
{
    return std::isfinite(value) ? value : 0.0;
}

// Far beyond any screen, yet finite in the single precision the scene graph draws in.
constexpr qreal MaximumExtent = 1.0e15;

// Finite sizes and spacings near the largest double still add up to infinity (and infinity
// less itself to NaN): what reaches an item's geometry is held to the extent, NaN as 0.
qreal bounded(qreal value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, -MaximumExtent, MaximumExtent);
}

} // namespace

LegendLayout::LegendLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

LegendLayoutAttached *LegendLayout::qmlAttachedProperties(QObject *object)
{
    return new LegendLayoutAttached(object);
}

/*!
    \qmlproperty real LegendLayout::horizontalSpacing

    The gap between columns; 0 by default. Changes emit \c horizontalSpacingChanged.
*/

void LegendLayout::setHorizontalSpacing(qreal spacing)
{
    if (spacing == m_horizontalSpacing)
        return;
    m_horizontalSpacing = spacing;
    polish();
    Q_EMIT horizontalSpacingChanged();
}

/*!
    \qmlproperty real LegendLayout::verticalSpacing

    The gap between rows; 0 by default. Changes emit \c verticalSpacingChanged.
*/

/*!
    \qmlproperty real LegendLayout::preferredWidth
    \readonly

    The largest \c LegendLayout.preferredWidth of its children (0 for a child that sets none):
    the width a cell would like. Changes emit \c preferredWidthChanged.
*/

void LegendLayout::setVerticalSpacing(qreal spacing)
{
    if (spacing == m_verticalSpacing)
        return;
    m_verticalSpacing = spacing;
    polish();
    Q_EMIT verticalSpacingChanged();
}

void LegendLayout::componentComplete()
{
    QQuickItem::componentComplete();
    m_completed = true;
    polish();
}

void LegendLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry == oldGeometry)
        return;
    // A new width places the entries at once: a width that follows other items changes ahead
    // of the frame, and entries first resized inside Qt 6.4's polish pass would ask the basic
    // render loop for another frame. The implicit size waits for the pass: a width bound to it
    // is being written right now.
    if (newGeometry.width() != oldGeometry.width() && m_completed && !m_layingOut)
        layOut(false);
    polish();
}

void LegendLayout::itemChange(ItemChange change, const ItemChangeData &data)
{
    switch (change) {
    case ItemSceneChange:
    case ItemVisibleHasChanged:
        polish();
        break;
    case ItemChildAddedChange: {
        QQuickItem *child = data.item;
        connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        if (LegendLayoutAttached *hints = hintsOf(child, true)) {
            connect(hints, &LegendLayoutAttached::minimumWidthChanged, this, &QQuickItem::polish);
            connect(hints, &LegendLayoutAttached::preferredWidthChanged, this, &QQuickItem::polish);
            connect(hints, &LegendLayoutAttached::maximumWidthChanged, this, &QQuickItem::polish);
        }
        polish();
        break;
    }
    case ItemChildRemovedChange: {
        QQuickItem *child = data.item;
        disconnect(child, nullptr, this, nullptr);
        if (LegendLayoutAttached *hints = hintsOf(child, false))
            disconnect(hints, nullptr, this, nullptr);
        polish();
        break;
    }
    default:
        break;
    }
    QQuickItem::itemChange(change, data);
}

QList<QQuickItem *> LegendLayout::countedChildren() const
{
    QList<QQuickItem *> counted;
    const QList<QQuickItem *> children = childItems();
    for (QQuickItem *child : children) {
        if (child->isVisible() && child->implicitWidth() > 0 && child->implicitHeight() > 0)
            counted.append(child);
    }
    return counted;
}

LegendLayout::Grid LegendLayout::calculateColumns(const QList<QQuickItem *> &children)
{
    const int count = int(children.size());
    qreal minimumWidth = Lowest;
    // Children without a preferred width count as 0, so it is never below that.
    qreal preferredWidth = 0.0;
    qreal maximumWidth = std::numeric_limits<qreal>::infinity(); // no child sets a maximum
    qreal itemHeight = Lowest;
    // NaN never replaces a running value (every comparison with it is false).
    for (QQuickItem *child : children) {
        const LegendLayoutAttached *hints = hintsOf(child, false);
        const qreal minimum = hints && hints->isMinimumWidthSet() ? hints->minimumWidth() : child->implicitWidth();
        if (minimum > minimumWidth)
            minimumWidth = minimum;
        // An infinite preferred width is ignored, so the public preferredWidth stays finite.
        const qreal preferred = hints && hints->isPreferredWidthSet() ? hints->preferredWidth() : 0.0;
        if (std::isfinite(preferred) && preferred > preferredWidth)
            preferredWidth = preferred;
        if (hints && hints->isMaximumWidthSet() && hints->maximumWidth() < maximumWidth)
            maximumWidth = hints->maximumWidth();
        if (child->implicitHeight() > itemHeight)
            itemHeight = child->implicitHeight();
    }

    if (count == 0)
        return {};
    // Minimums that are all NaN (or below 0) leave nothing to keep from: cells start at 0.
    minimumWidth = std::max(minimumWidth, 0.0);

    const bool hasMaximum = maximumWidth > 0 && std::isfinite(maximumWidth);
    const qreal spacing = finiteOrZero(m_horizontalSpacing);
    const qreal layoutWidth = width();
    qreal available = 0.0;
    qreal cellMaximum = 0.0;
    if (layoutWidth > spacing && std::isfinite(layoutWidth)) {
        available = layoutWidth;
        cellMaximum = hasMaximum ? maximumWidth : available;
    } else {
        // Without a width of its own the layout takes what its cells need in one row:
        // their maximum when the children set one, else their minimum.
        const qreal cell = hasMaximum ? maximumWidth : minimumWidth;
        available = count * cell + spacing * (count - 1);
        cellMaximum = cell;
    }
    cellMaximum = std::max(cellMaximum, minimumWidth);

    if (preferredWidth != m_preferredWidth) {
        m_preferredWidth = preferredWidth;
        Q_EMIT preferredWidthChanged();
    }

    Grid grid;
    grid.itemHeight = itemHeight;
    int rows = count;
    int columns = 1;
    for (;;) {
        const qreal low = minimumWidth * columns + spacing * (columns - 1);
        const qreal high = cellMaximum * columns + spacing * (columns - 1);
        if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(available)) {
            // Sums beyond the doubles end the search with one column of a finite width.
            columns = 1;
            grid.itemWidth = std::isfinite(available) ? available
                             : std::isfinite(minimumWidth) ? minimumWidth : 0.0;
            break;
        }
        if (low <= available && available <= high) {
            grid.itemWidth = (available - spacing * (columns - 1)) / columns;
            break;
        }
        if (high < available) {
            if (rows < 2) {
                grid.itemWidth = cellMaximum;
                break;
            }
            --rows;
            columns = int(std::ceil(float(count) / float(rows)));
            continue;
        }
        // low > available: the cells do not fit; go back to the previous row count.
        columns = int(std::ceil(float(count) / float(rows + 1)));
        grid.itemWidth = (available - spacing * (columns - 1)) / columns;
        break;
    }
    grid.columns = columns;
    grid.rows = int(std::ceil(float(count) / float(columns)));
    return grid;
}

void LegendLayout::updatePolish()
{
    layOut(true);
}

void LegendLayout::layOut(bool withImplicitSize)
{
    if (!m_completed)
        return;
    const bool layingOut = std::exchange(m_layingOut, true);

    const qreal layoutWidth = width();
    const QList<QQuickItem *> children = countedChildren();
    const Grid grid = calculateColumns(children);
    const qreal horizontalSpacing = finiteOrZero(m_horizontalSpacing);
    const qreal verticalSpacing = finiteOrZero(m_verticalSpacing);

    int column = 0;
    int row = 0;
    for (QQuickItem *child : children) {
        child->setPosition(QPointF(bounded((grid.itemWidth + horizontalSpacing) * column),
                                   bounded((grid.itemHeight + verticalSpacing) * row)));
        const LegendLayoutAttached *hints = hintsOf(child, false);
        const qreal minimum = hints ? hints->minimumWidth() : 0.0;
        // An unset maximum means no maximum (not 0, which would squeeze the child away).
        const qreal maximum = hints && hints->isMaximumWidthSet() ? hints->maximumWidth()
                                                                   : std::numeric_limits<qreal>::infinity();
        const qreal w = grid.itemWidth;
        // As w < min ? min : (max < w ? max : w), except that a maximum below the minimum
        // also gives the minimum.
        qreal childWidth = std::max(minimum, std::min(w, maximum));
        if (!std::isfinite(childWidth))
            childWidth = w;
        if (layoutWidth > 0 && childWidth > layoutWidth && grid.columns == 1)
            childWidth = layoutWidth;
        child->setWidth(bounded(childWidth));

        if (++column == grid.columns) {
            column = 0;
            ++row;
        }
    }

    // Without counted children there are no cells and no gaps between them: the layout has
    // no extent rather than a negative one.
    const qreal implicitWidth = grid.itemWidth * grid.columns + horizontalSpacing * (grid.columns - 1);
    const qreal implicitHeight = grid.itemHeight * grid.rows + verticalSpacing * (grid.rows - 1);
    if (withImplicitSize)
        setImplicitSize(std::max(bounded(implicitWidth), 0.0), std::max(bounded(implicitHeight), 0.0));
    m_layingOut = layingOut;
}

} // namespace Plotvane
