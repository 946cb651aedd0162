#pragma once

#include "renderfixture.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QImage>

// What application code does to a scene from C++: deletes its objects synchronously, at the
// moment a QML handler asks for it. Scenes reach it as the context property "host".
class HostileHost : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE void deleteNow(QObject *object) { delete object; }

public Q_SLOTS:
    // From a signal's own emission: QML refuses to delete an object inside its own handlers.
    void deleteSender() { delete sender(); }
};

// A window on the real renderer whose QML reaches a HostileHost.
class HostileScene : public RenderFixture
{
public:
    explicit HostileScene(QSize size = QSize(200, 150));

    // Loads tests/hostile/scenes/<name>.qml; as a reference, without the lines marked
    // "// attack" and with those that start "// reference: ", so that it holds the same data
    // without the attack.
    bool loadScene(const QString &name, bool reference = false);

    HostileHost host;
};

// The scene's text, with or without its attack lines.
QByteArray sceneText(const QString &name, bool reference);

// Empty when both pictures are the same to within tolerance in every pixel; otherwise how
// many pixels differ and where the first is.
QString pictureDifference(const QImage &actual, const QImage &expected, int tolerance = 2);

#define HOSTILE_COMPARE_PICTURES(actual, expected) HOSTILE_COMPARE_PICTURES_WITHIN(actual, expected, 2)

#define HOSTILE_COMPARE_PICTURES_WITHIN(actual, expected, tolerance)                                      \
    do {                                                                                                  \
        const QString difference_ = pictureDifference((actual), (expected), (tolerance));                \
        QVERIFY2(difference_.isEmpty(), qPrintable(difference_));                                         \
    } while (false)

// A picture must show something besides the window's black, or comparing it proves nothing.
#define HOSTILE_VERIFY_DRAWN(image)                                                                       \
    QVERIFY2(!pixelsDifferingFrom((image), QColor(Qt::black), 8).isEmpty(), "nothing is drawn")
