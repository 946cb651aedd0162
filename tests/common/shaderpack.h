#pragma once

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

// A baked shader pack read back through the shader baker's dump ("qsb -d"): the list of
// variants it prints and the reflection the renderer will use.
class ShaderPack
{
public:
    // Runs the baker on the pack; on failure error() says why and the reflection is empty.
    static ShaderPack read(const QString &qsb, const QString &path);

    QString dump() const { return m_dump; }
    QJsonObject reflection() const { return m_reflection; }
    QString error() const { return m_error; }

    QJsonArray inputs() const { return m_reflection.value(QLatin1String("inputs")).toArray(); }
    QJsonArray outputs() const { return m_reflection.value(QLatin1String("outputs")).toArray(); }
    // The pack's only uniform block; empty when it has none or several.
    QJsonObject uniformBlock() const;

    // The entry of a reflection array (members, inputs, outputs) with the given name.
    static QJsonObject entryNamed(const QJsonArray &entries, const QString &name);

private:
    QString m_dump;
    QJsonObject m_reflection;
    QString m_error;
};
