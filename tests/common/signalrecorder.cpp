/*
 * Connects signals looked up at run time to a single slot, which asks Qt who called it and appends
 * the signal's name, so signals of several objects and manual notes share one ordered list.
 */
#include "signalrecorder.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QMetaProperty>

namespace {
bool connectToRecord(QObject *object, const QMetaMethod &signal, SignalRecorder *recorder)
{
    const QMetaObject *meta = recorder->metaObject();
    const QMetaMethod record = meta->method(meta->indexOfSlot("record()"));
    return signal.isValid() && signal.methodType() == QMetaMethod::Signal
        && QObject::connect(object, signal, recorder, record);
}
}

bool SignalRecorder::watch(QObject *object, const QByteArray &signalName)
{
    const QMetaObject *meta = object->metaObject();
    // Just the signature without arguments is looked up, so a signal that requires arguments gives
    // -1 and false.
    const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(signalName + "()"));
    return index >= 0 && connectToRecord(object, meta->method(index), this);
}

bool SignalRecorder::watchProperty(QObject *object, const char *propertyName)
{
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfProperty(propertyName);
    return index >= 0 && connectToRecord(object, meta->property(index).notifySignal(), this);
}

void SignalRecorder::record()
{
    // sender() is null outside a signal's call, so record() must run through a connection only.
    const QObject *object = sender();
    const QByteArray name = object->metaObject()->method(senderSignalIndex()).name();
    m_entries.append(object->objectName().isEmpty() ? name : object->objectName().toUtf8() + '.' + name);
}
