#include "itembuilder.h"

#include "itemincubator_p.h"

#include <QtQml/QQmlEngine>

#include <algorithm>

/*!
    \class Plotvane::ItemBuilder
    \inmodule Plotvane
    \inheaderfile itembuilder.h
    \brief Creates and reuses delegate items from a component, as the controls use it.
*/

namespace Plotvane {

ItemBuilder::ItemBuilder(QObject *parent)
    : QObject(parent)
{
}

ItemBuilder::~ItemBuilder()
{
    clear();
}

void ItemBuilder::setComponent(QQmlComponent *component)
{
    if (component == m_component)
        return;
    m_component = component;
    clear();
}

void ItemBuilder::setContext(QQmlContext *context)
{
    if (context == m_context)
        return;
    m_context = context;
    clear();
}

void ItemBuilder::setCount(int count)
{
    // Item counts can come from sources that report negative counts: those build nothing.
    count = std::max(count, 0);
    if (count == m_count)
        return;
    m_count = count;
    clear();
}

void ItemBuilder::setIncubationMode(QQmlIncubator::IncubationMode mode)
{
    m_incubationMode = mode;
}

void ItemBuilder::setInitialProperties(const QVariantMap &properties)
{
    if (properties == m_initialProperties)
        return;
    m_initialProperties = properties;
}

void ItemBuilder::build(QQuickItem *parent)
{
    if (m_count == m_items.size() || !m_incubators.empty() || !m_component)
        return;

    if (m_component->isError()) {
        // The engine would only say that the component is not ready: report why, once, and
        // stay unfinished like a build whose delegates fail, until clear().
        ItemIncubator::reportErrors(m_component->errors());
        m_items = QList<std::shared_ptr<QQuickItem>>(m_count);
        return;
    }

    // Incubations belong to the engine: they are aborted while it still exists, since the
    // engine leaves them pointing into its freed state. Its root context goes early in its
    // destruction, before the engine's own state.
    if (QQmlEngine *engine = m_component->engine()) {
        connect(engine->rootContext(), &QObject::destroyed, this, &ItemBuilder::clear,
                Qt::UniqueConnection);
    }

    // A context that is gone (a scene being unloaded, whose sources change on their way out)
    // can create nothing: the engine would only warn once per item.
    QQmlContext *context = m_context ? m_context.data() : qmlContext(m_component);
    if (context && !context->isValid())
        return;

    const quint64 generation = m_generation;
    const QPointer<ItemBuilder> self(this);
    // The parent may go away while items are still incubating; they then get none.
    const QPointer<QQuickItem> visualParent(parent);
    m_incubators.reserve(m_count);
    m_items = QList<std::shared_ptr<QQuickItem>>(m_count);
    m_started = QList<QPointer<QQuickItem>>(m_count);
    for (int i = 0; i < m_count; ++i) {
        auto incubator = std::make_unique<ItemIncubator>(
            m_component, context,
            [this, visualParent, i](QQuickItem *item) { onInitialState(i, visualParent, item); },
            [this, i](ItemIncubator *ready) { onCompleted(i, ready); });
        ItemIncubator *started = incubator.get();
        m_incubators.push_back(std::move(incubator));
        started->start();
        // A handler of a synchronous incubation may have cleared this build, or deleted the builder.
        if (!self || generation != m_generation)
            return;
    }
}

void ItemBuilder::clear()
{
    ++m_generation;
    while (!m_items.isEmpty())
        m_items.removeLast();
    for (const QPointer<QQuickItem> &item : std::as_const(m_started)) {
        if (item)
            item->setParentItem(nullptr);
    }
    m_started.clear();
    for (const std::unique_ptr<ItemIncubator> &incubator : m_incubators)
        incubator->clear();
    while (!m_incubators.empty())
        m_incubators.pop_back();
    m_completed = 0;
}

void ItemBuilder::onInitialState(int index, QQuickItem *parent, QQuickItem *item)
{
    m_started[index] = item;
    item->setParentItem(parent);
    for (auto it = m_initialProperties.cbegin(); it != m_initialProperties.cend(); ++it)
        item->setProperty(it.key().toUtf8().constData(), it.value());
    Q_EMIT beginCreate(index, item);
}

void ItemBuilder::onCompleted(int index, ItemIncubator *incubator)
{
    QObject *object = incubator->object();
    auto *item = qobject_cast<QQuickItem *>(object);
    if (item)
        m_items[index] = std::shared_ptr<QQuickItem>(item);
    else
        delete object; // a root that is not an item is not kept by anyone
    // Ready items are owned by m_items now; clear() need not unparent them.
    m_started[index] = nullptr;

    // A context that is gone (a scene being unloaded, whose sources change on their way out)
    // can create nothing: the engine would only warn once per item.
    QQmlContext *context = m_context ? m_context.data() : qmlContext(m_component);
    if (context && !context->isValid())
        return;

    const quint64 generation = m_generation;
    const QPointer<ItemBuilder> self(this);
    Q_EMIT endCreate(index, item);
    if (!self || generation != m_generation)
        return; // a handler cleared the build or deleted the builder

    if (++m_completed == m_count) {
        // The incubators go once the engine is done with them, never inside its callback; a
        // clean-up queued for a build that was cleared meanwhile leaves the next build alone.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_generation)
                    m_incubators.clear();
            },
            Qt::QueuedConnection);
        Q_EMIT finished();
    }
}

} // namespace Plotvane
