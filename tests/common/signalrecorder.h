#pragma once

#include <QtCore/QByteArrayList>
#include <QtCore/QObject>

// Records the signals of watched objects, and notes added by hand, in the order in which
// they happen: what QSignalSpy cannot show is which of two signals came first.
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    // Watches a signal given by name ("dataChanged"); false when the object has no such signal.
    bool watch(QObject *object, const QByteArray &signalName);
    // Watches the notify signal of a property; false when the property has none.
    bool watchProperty(QObject *object, const char *propertyName);

    void note(const QByteArray &entry) { m_entries.append(entry); }
    QByteArrayList entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private Q_SLOTS:
    void record();

private:
    // "name" for a signal of an unnamed object, "objectName.name" otherwise.
    QByteArrayList m_entries;
};
