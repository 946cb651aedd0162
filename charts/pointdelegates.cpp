#include "pointdelegates_p.h"

#include "chartdatasource.h"
#include "linechart.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQml/qqml.h>
#include <QtQuick/QQuickItem>

#include <algorithm>

namespace Plotvane {

namespace {
void deleteItems(const QList<QPointer<QQuickItem>> &items)
{
    for (const QPointer<QQuickItem> &item : items)
        delete item.data();
}

LineChartAttached *attachedTo(QQuickItem *item)
{
    return qobject_cast<LineChartAttached *>(qmlAttachedPropertiesObject<LineChart>(item, true));
}
}

PointDelegates::PointDelegates(QQuickItem *chart)
    : m_chart(chart)
{
}

void PointDelegates::setComponent(QQmlComponent *component)
{
    m_component = component;
    // Taken out first: deleting items runs their QML, which must find consistent bookkeeping.
    const std::vector<Entry> old = std::exchange(m_entries, {});
    for (const Entry &entry : old)
        deleteItems(entry.items);
}

PointDelegates::Entry *PointDelegates::entry(const ChartDataSource *source)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [source](const Entry &e) { return e.source.data() == source; });
    return it == m_entries.end() ? nullptr : &*it;
}

QList<QQuickItem *> PointDelegates::items(const ChartDataSource *source) const
{
    QList<QQuickItem *> items;
    for (const Entry &entry : m_entries) {
        if (entry.source && entry.source.data() == source) {
            for (const QPointer<QQuickItem> &item : entry.items)
                items.append(item.data());
        }
    }
    return items;
}

void PointDelegates::update(ChartDataSource *source, const QList<QVector2D> &points, const QVariantList &values,
                            const Style &style)
{
    // Copies: the delegates' bindings run below and may change the bookkeeping, or delete
    // the chart and with it this object.
    const QPointer<QQuickItem> chart = m_chart;
    const Entry *current = entry(source);
    const QList<QPointer<QQuickItem>> items = current ? current->items : QList<QPointer<QQuickItem>>();
    const bool intact = items.size() == points.size()
        && std::none_of(items.cbegin(), items.cend(), [](const QPointer<QQuickItem> &item) { return item.isNull(); });
    if (intact) {
        for (qsizetype k = 0; k < items.size() && chart; ++k) {
            if (QQuickItem *item = items.at(k))
                place(item, points.at(k), values.at(k), style);
        }
        return;
    }

    if (Entry *old = entry(source))
        deleteItems(std::exchange(old->items, {}));
    if (!chart)
        return;
    // The delegates' QML runs while they are created and may delete the source.
    const QPointer<ChartDataSource> guard(source);
    QList<QPointer<QQuickItem>> created = create(source, points, values, style);
    if (!chart)
        return; // the items went with the chart, their parent
    if (!guard) {
        deleteItems(created);
        return;
    }

    Entry *target = entry(source);
    if (!target) {
        m_entries.push_back({source, {}});
        target = &m_entries.back();
    }
    deleteItems(std::exchange(target->items, std::move(created)));
}

QList<QPointer<QQuickItem>> PointDelegates::create(ChartDataSource *source, const QList<QVector2D> &points,
                                                   const QVariantList &values, const Style &style)
{
    const QPointer<QQuickItem> chart = m_chart;
    const QPointer<QQmlComponent> component = m_component;
    QPointer<QQmlContext> context = component->creationContext();
    if (!context)
        context = qmlContext(chart);
    if (!context && component->engine())
        context = component->engine()->rootContext();

    QList<QPointer<QQuickItem>> items;
    items.reserve(points.size());
    const QString sourceName = source->objectName();
    for (qsizetype k = 0; k < points.size(); ++k) {
        // The component was replaced while its items were made, or the chart went: the next
        // pass starts over.
        if (!chart || !component || component != m_component)
            break;
        QObject *object = context ? component->beginCreate(context) : nullptr;
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item) {
            // The name as it is, not escaped, between the quotes.
            qWarning().noquote() << "Delegate creation for point" << k << "of value source"
                                 << QLatin1Char('"') + sourceName + QLatin1Char('"')
                                 << "failed, make sure pointDelegate is a QQuickItem";
            if (object) {
                component->completeCreate();
                delete object;
            }
            if (!chart)
                break;
            // An empty item keeps the count of delegates equal to the count of points.
            item = new QQuickItem(chart);
            place(item, points.at(k), values.at(k), style);
            items.append(item);
            continue;
        }
        item->setParent(chart);
        item->setParentItem(chart);
        const QPointer<QQuickItem> created = item;
        // The attached values are in place before the delegate's bindings are completed.
        place(item, points.at(k), values.at(k), style);
        if (component)
            component->completeCreate();
        // Completion may have sized the item from its bindings.
        if (created && chart)
            centre(created, points.at(k));
        items.append(created);
    }
    return items;
}

void PointDelegates::place(QQuickItem *item, const QVector2D &point, const QVariant &value, const Style &style)
{
    // The delegate's QML runs below and might delete its own item, or the chart.
    const QPointer<QQuickItem> guard(item);
    const QPointer<QQuickItem> chart = m_chart;
    item->setZ(style.raised ? 1 : 0);
    if (LineChartAttached *attached = attachedTo(item)) {
        attached->setValue(value);
        attached->setColor(style.color);
        attached->setName(style.name);
        attached->setShortName(style.shortName);
    }
    // Placed last: the item's size may follow the values just set, like a label's width.
    if (guard && chart)
        centre(item, point);
}

void PointDelegates::restyle(const ChartDataSource *source, const Style &style)
{
    const Entry *current = entry(source);
    const QList<QPointer<QQuickItem>> items = current ? current->items : QList<QPointer<QQuickItem>>();
    for (const QPointer<QQuickItem> &item : items) {
        if (!item)
            continue;
        // The item keeps its centre if the style changes its size.
        const QPointF centre = item->position() + QPointF(item->width() * 0.5, item->height() * 0.5);
        item->setZ(style.raised ? 1 : 0);
        if (LineChartAttached *attached = attachedTo(item)) {
            attached->setColor(style.color);
            attached->setName(style.name);
            attached->setShortName(style.shortName);
        }
        if (item)
            item->setPosition(centre - QPointF(item->width() * 0.5, item->height() * 0.5));
    }
}

void PointDelegates::centre(QQuickItem *item, const QVector2D &point) const
{
    const double height = m_chart ? m_chart->height() : 0.0;
    item->setPosition(QPointF(point.x() - item->width() * 0.5, (1.0 - point.y()) * height - item->height() * 0.5));
}

void PointDelegates::prune(const QList<ChartDataSource *> &sources)
{
    // A destroyed source reads as null here, so its delegates go as well.
    std::vector<Entry> stale;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (m_component && it->source && sources.contains(it->source.data())) {
            ++it;
        } else {
            stale.push_back(std::move(*it));
            it = m_entries.erase(it);
        }
    }
    for (const Entry &entry : stale)
        deleteItems(entry.items);
}

} // namespace Plotvane
