#pragma once

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

// One of the library's baked shader packs as the shader baker's dump mode ("qsb -d") prints
// it: the stage, the list of variants and the reflection (uniform blocks, stage interface).
class ShaderPackDump
{
public:
    ShaderPackDump() = default;
    // Reads the library's pack of that name, e.g. "piechart.frag"; error() says what failed.
    explicit ShaderPackDump(const QString &pack);

    bool isValid() const { return m_error.isEmpty() && !m_reflection.isEmpty(); }
    QString error() const { return m_error; }

    QString text() const { return m_text; }
    QString stage() const { return m_stage; }
    // "GLSL 100 es [Standard]", "SPIR-V 100 [Batchable]", ... in the order of the dump.
    QStringList variants() const { return m_variants; }
    QJsonObject reflection() const { return m_reflection; }
    // The source text of one variant as the dump lists it, from its "Contents:" line on;
    // empty when the pack has no such variant.
    QString variantSource(const QString &variant) const;

    QJsonArray uniformBlocks() const { return m_reflection.value(QLatin1String("uniformBlocks")).toArray(); }
    QJsonObject uniformBlock(const QString &blockName) const;
    QJsonArray inputs() const { return m_reflection.value(QLatin1String("inputs")).toArray(); }
    QJsonArray outputs() const { return m_reflection.value(QLatin1String("outputs")).toArray(); }

    // The entry of a reflection list (block members, inputs, outputs) with that "name".
    static QJsonObject entryNamed(const QJsonArray &entries, const QString &name);
    static QJsonObject memberOf(const QJsonObject &block, const QString &name);

private:
    QString m_error;
    QString m_text;
    QString m_stage;
    QStringList m_variants;
    QJsonObject m_reflection;
};
