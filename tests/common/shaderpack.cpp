/*
 * Runs the baker's dump mode on a pack and cuts the reflection JSON out of the printed text, so
 * that a test can look entries up by name. read() returns early with just the error set when the
 * file is missing or the baker fails; the lookups then work on an empty reflection and give empty
 * results.
 */
#include "shaderpack.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>

ShaderPack ShaderPack::read(const QString &qsb, const QString &path)
{
    ShaderPack pack;
    if (!QFile::exists(path)) {
        pack.m_error = QStringLiteral("no shader pack at ") + path;
        return pack;
    }
    QProcess baker;
    baker.start(qsb, {QStringLiteral("-d"), path});
    // The wait also fails when the baker cannot be started, and an exit code means something after
    // a normal exit only.
    if (!baker.waitForFinished(30000) || baker.exitStatus() != QProcess::NormalExit || baker.exitCode() != 0) {
        pack.m_error = QStringLiteral("qsb -d %1 failed: %2").arg(path, QString::fromLocal8Bit(baker.readAllStandardError()));
        return pack;
    }
    pack.m_dump = QString::fromUtf8(baker.readAllStandardOutput());

    // The dump prints "Reflection info: {...}" before the shaders' sources; the JSON ends
    // where its braces balance.
    const qsizetype start = pack.m_dump.indexOf(QLatin1Char('{'), pack.m_dump.indexOf(QLatin1String("Reflection info:")));
    // The scan begins on the opening brace itself: {"a":{}} takes depth through 1, 2, 1 and 0, and
    // end stops on the last brace, which the +1 below includes.
    int depth = 0;
    qsizetype end = start;
    for (; start >= 0 && end < pack.m_dump.size(); ++end) {
        if (pack.m_dump.at(end) == QLatin1Char('{'))
            ++depth;
        else if (pack.m_dump.at(end) == QLatin1Char('}') && --depth == 0)
            break;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(pack.m_dump.mid(start, end - start + 1).toUtf8(), &parseError);
    if (start < 0 || !document.isObject())
        pack.m_error = QStringLiteral("no reflection in the dump of %1: %2").arg(path, parseError.errorString());
    pack.m_reflection = document.object();
    return pack;
}

QJsonObject ShaderPack::uniformBlock() const
{
    const QJsonArray blocks = m_reflection.value(QLatin1String("uniformBlocks")).toArray();
    return blocks.size() == 1 ? blocks.first().toObject() : QJsonObject();
}

QJsonObject ShaderPack::entryNamed(const QJsonArray &entries, const QString &name)
{
    for (const QJsonValue &entry : entries) {
        if (entry.toObject().value(QLatin1String("name")).toString() == name)
            return entry.toObject();
    }
    return {};
}
