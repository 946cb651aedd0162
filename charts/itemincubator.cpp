/*
 * Incubates one object asynchronously for ItemBuilder: the state callback receives the item before
 * its bindings complete, the completed callback runs once the object is ready, and a failure is
 * logged.
 */
#include "itemincubator_p.h"

#include <QtCore/QDebug>
#include <QtQml/QQmlError>
#include <QtQuick/QQuickItem>

namespace Plotvane {

ItemIncubator::ItemIncubator(QQmlComponent *component, QQmlContext *context,
                             StateCallback stateCallback, CompletedCallback completedCallback)
    : QQmlIncubator(QQmlIncubator::Asynchronous)
    , m_component(component)
    , m_context(context)
    , m_stateCallback(std::move(stateCallback))
    , m_completedCallback(std::move(completedCallback))
{
}

void ItemIncubator::start()
{
    if (m_component)
        m_component->create(*this, m_context, nullptr);
}

void ItemIncubator::reportErrors(const QList<QQmlError> &errors)
{
    qWarning() << "Could not create delegate in ItemBuilder";
    for (const QQmlError &error : errors)
        qWarning() << error;
}

void ItemIncubator::statusChanged(Status status)
{
    switch (status) {
    case Ready:
        if (m_completedCallback)
            m_completedCallback(this);
        break;
    // The completed callback is skipped here, so one failed delegate keeps ItemBuilder's completed
    // count below its total and that build never emits finished().
    case Error:
        reportErrors(errors());
        delete m_object;
        break;
    case Loading:
    case Null:
        break;
    }
}

void ItemIncubator::setInitialState(QObject *object)
{
    // Stored before the type check, so that a root that is not an item is also deleted on Error.
    m_object = object;
    if (auto *item = qobject_cast<QQuickItem *>(object); item && m_stateCallback)
        m_stateCallback(item);
}

} // namespace Plotvane
