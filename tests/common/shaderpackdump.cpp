#include "shaderpackdump.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

namespace {
// The baker needs a few milliseconds; a hung one should not hold the test for long.
constexpr int BakerTimeoutMs = 30000;

// The first balanced {...} after the marker; reflection names never contain braces.
QString jsonObjectAfter(const QString &text, const QString &marker)
{
    const qsizetype markerAt = text.indexOf(marker);
    const qsizetype begin = markerAt < 0 ? -1 : text.indexOf(QLatin1Char('{'), markerAt);
    int depth = 0;
    for (qsizetype i = begin; begin >= 0 && i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('{'))
            ++depth;
        else if (text.at(i) == QLatin1Char('}') && --depth == 0)
            return text.mid(begin, i - begin + 1);
    }
    return {};
}
}

ShaderPackDump::ShaderPackDump(const QString &pack)
{
    const QString path = QDir(QStringLiteral(PLOTVANE_SHADER_PACK_DIR)).filePath(pack + QStringLiteral(".qsb"));
    if (!QFile::exists(path)) {
        m_error = QStringLiteral("no shader pack at %1").arg(path);
        return;
    }
    QProcess qsb;
    qsb.start(QStringLiteral(PLOTVANE_QSB), {QStringLiteral("-d"), path});
    if (!qsb.waitForFinished(BakerTimeoutMs) || qsb.exitStatus() != QProcess::NormalExit || qsb.exitCode() != 0) {
        m_error = QStringLiteral("qsb -d %1 failed: %2 %3")
                      .arg(path, qsb.errorString(), QString::fromLocal8Bit(qsb.readAllStandardError()));
        return;
    }
    m_text = QString::fromUtf8(qsb.readAllStandardOutput());

    static const QRegularExpression stageLine(QStringLiteral("^Stage: (\\w+)$"), QRegularExpression::MultilineOption);
    static const QRegularExpression variantLine(QStringLiteral("^\\s+Shader \\d+: (.+ \\[\\w+\\])$"),
                                                QRegularExpression::MultilineOption);
    m_stage = stageLine.match(m_text).captured(1);
    // The variant list comes before the reflection; the shader bodies after it repeat the titles.
    const QString header = m_text.left(m_text.indexOf(QLatin1String("Reflection info:")));
    for (auto it = variantLine.globalMatch(header); it.hasNext();)
        m_variants.append(it.next().captured(1));

    QJsonParseError parseError;
    const QJsonDocument json =
        QJsonDocument::fromJson(jsonObjectAfter(m_text, QStringLiteral("Reflection info:")).toUtf8(), &parseError);
    if (!json.isObject()) {
        m_error = QStringLiteral("no reflection in the dump of %1: %2").arg(path, parseError.errorString());
        return;
    }
    m_reflection = json.object();
}

QString ShaderPackDump::variantSource(const QString &variant) const
{
    // The bodies follow the variant list, each under an unindented "Shader N: title" line and
    // up to the next row of stars. The list repeats the titles, indented, and in any order, so
    // the variant asked for may well be listed in front of the first body.
    const QRegularExpression title(QStringLiteral("^Shader \\d+: %1$").arg(QRegularExpression::escape(variant)),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = title.match(m_text);
    const qsizetype contents = match.hasMatch() ? m_text.indexOf(QLatin1String("Contents:"), match.capturedEnd()) : -1;
    if (contents < 0)
        return {};
    const qsizetype end = m_text.indexOf(QLatin1String("************************************"), contents);
    return m_text.mid(contents, end < 0 ? -1 : end - contents);
}

QJsonObject ShaderPackDump::uniformBlock(const QString &blockName) const
{
    for (const QJsonValue &block : uniformBlocks()) {
        if (block[QLatin1String("blockName")].toString() == blockName)
            return block.toObject();
    }
    return {};
}

QJsonObject ShaderPackDump::entryNamed(const QJsonArray &entries, const QString &name)
{
    for (const QJsonValue &entry : entries) {
        if (entry[QLatin1String("name")].toString() == name)
            return entry.toObject();
    }
    return {};
}

QJsonObject ShaderPackDump::memberOf(const QJsonObject &block, const QString &name)
{
    return entryNamed(block.value(QLatin1String("members")).toArray(), name);
}
