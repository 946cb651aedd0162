#pragma once

#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlError>
#include <QtQml/QQmlIncubator>

#include <functional>

class QQuickItem;

namespace Plotvane {


// Incubates one instance of a component and hands the engine's events for it to two callbacks.
class ItemIncubator : public QQmlIncubator
{
public:
    using StateCallback = std::function<void(QQuickItem *)>;
    using CompletedCallback = std::function<void(ItemIncubator *)>;

    // The state callback gets a root object that is an item, before its bindings complete; the
    // completed callback gets this incubator once its object is ready.
    ItemIncubator(QQmlComponent *component, QQmlContext *context, StateCallback stateCallback,
                  CompletedCallback completedCallback);

    // Starts the incubation; the engine may complete it at once or later.
    void start();

    // The warning for a delegate that could not be created, followed by one per QML error.
    static void reportErrors(const QList<QQmlError> &errors);

protected:
    void statusChanged(Status status) override;
    void setInitialState(QObject *object) override;

private:
    QPointer<QQmlComponent> m_component;
    QPointer<QQmlContext> m_context;
    StateCallback m_stateCallback;
    CompletedCallback m_completedCallback;
    // The object under creation: one whose creation fails after this point (an unset required
    // property) is left to its creator by the engine, and nothing else would delete it.
    QPointer<QObject> m_object;
};

} // namespace Plotvane
