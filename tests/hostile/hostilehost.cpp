/*
 * Builds an attacked or a reference version of one scene file, loads it into a window and puts
 * into words how two pictures differ. loadScene() filters the file through sceneText() before the
 * fixture loads it; tests grab both versions and hand them to pictureDifference(). The host object
 * is registered in the constructor, so handlers find it however early they run.
 */
#include "hostilehost.h"

#include <QtCore/QFile>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

HostileScene::HostileScene(QSize size)
    : RenderFixture(size)
{
    view()->engine()->rootContext()->setContextProperty(QStringLiteral("host"), &host);
}

bool HostileScene::loadScene(const QString &name, bool reference)
{
    const QByteArray text = sceneText(name, reference);
    // A file that cannot be opened gives an empty text and fails here, before load() is called.
    return !text.isEmpty() && load(text);
}

QByteArray sceneText(const QString &name, bool reference)
{
    QFile file(QStringLiteral(HOSTILE_SCENE_DIR "/%1.qml").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        const QByteArray trimmed = line.trimmed();
        static const QByteArray ReferenceMark = "// reference: ";
        // The mark is cut off and the rest kept: "// reference: width: 5" becomes "width: 5" in a
        // reference and vanishes from an attacked scene.
        if (trimmed.startsWith(ReferenceMark)) {
            if (reference)
                text += trimmed.mid(ReferenceMark.size()) + '\n';
        } else if (!reference || !trimmed.endsWith("// attack")) {
            text += line;
        }
    }
    return text;
}

QString pictureDifference(const QImage &actual, const QImage &expected, int tolerance)
{
    // The loop reads both pictures at the same coordinates, so their sizes must agree first.
    if (actual.size() != expected.size())
        return QStringLiteral("sizes differ");
    int differing = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (!sameColor(actual.pixelColor(x, y), expected.pixelColor(x, y), tolerance)) {
                if (differing++ == 0)
                    first = QPoint(x, y);
            }
        }
    }
    if (differing == 0)
        return {};
    // For a look at what differs: HOSTILE_PICTURES=<folder> keeps both pictures.
    if (const QString folder = qEnvironmentVariable("HOSTILE_PICTURES"); !folder.isEmpty()) {
        actual.save(folder + QStringLiteral("/actual.png"));
        expected.save(folder + QStringLiteral("/expected.png"));
    }
    return QStringLiteral("%1 pixels differ, the first at (%2, %3): %4 instead of %5")
        .arg(differing)
        .arg(first.x())
        .arg(first.y())
        .arg(actual.pixelColor(first).name(QColor::HexArgb), expected.pixelColor(first).name(QColor::HexArgb));
}
