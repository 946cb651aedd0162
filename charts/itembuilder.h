#pragma once

#include "plotvaneglobal.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlIncubator>
#include <QtQuick/QQuickItem>

#include <memory>
#include <vector>

namespace Plotvane {

class ItemIncubator;

// Creates count items from one component through the engine's asynchronous incubation. The
// items are shared: each lives as long as the builder or any copy handed out by items() holds it.
class PLOTVANE_EXPORT ItemBuilder : public QObject
{
    Q_OBJECT

public:
    explicit ItemBuilder(QObject *parent = nullptr);
    ~ItemBuilder() override;

    QQmlComponent *component() const { return m_component; }
    void setComponent(QQmlComponent *component);

    // Null creates in the component's own context.
    QQmlContext *context() const { return m_context; }
    void setContext(QQmlContext *context);

    int count() const { return m_count; }
    void setCount(int count);

    // Stored and reported only: the items are always incubated asynchronously, so that building
    // many of them never blocks the user interface.
    QQmlIncubator::IncubationMode incubationMode() const { return m_incubationMode; }
    void setIncubationMode(QQmlIncubator::IncubationMode mode);

    // Set on every item before its bindings complete; a change reaches items not yet that far.
    QVariantMap initialProperties() const { return m_initialProperties; }
    void setInitialProperties(const QVariantMap &properties);

    // Starts creating the items under the given visual parent; does nothing while a build is
    // under way or done, until clear() (directly or through a setter).
    void build(QQuickItem *parent);
    // Drops all items and aborts incubations still in progress.
    void clear();

    // count entries after a build; null for items not yet ready.
    QList<std::shared_ptr<QQuickItem>> items() const { return m_items; }
    bool isFinished() const { return m_completed == m_count; }

Q_SIGNALS:
    void beginCreate(int index, QQuickItem *item);
    void endCreate(int index, QQuickItem *item);
    void finished();

private:
    void onInitialState(int index, QQuickItem *parent, QQuickItem *item);
    void onCompleted(int index, ItemIncubator *incubator);

    QPointer<QQmlComponent> m_component;
    QPointer<QQmlContext> m_context;
    int m_count = 0;
    int m_completed = 0;
    QQmlIncubator::IncubationMode m_incubationMode = QQmlIncubator::AsynchronousIfNested;
    QVariantMap m_initialProperties;
    std::vector<std::unique_ptr<ItemIncubator>> m_incubators;
    QList<std::shared_ptr<QQuickItem>> m_items;
    // Items whose incubation has begun, so that clear() can take aborted ones off their parent at
    // once (the engine deletes them only later).
    QList<QPointer<QQuickItem>> m_started;
    // Tells a queued clean-up whether the build it belongs to is still the current one.
    quint64 m_generation = 0;
};

} // namespace Plotvane
