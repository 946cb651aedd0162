#pragma once

#include "contender.h"

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <atomic>
#include <functional>
#include <memory>

// A Qt Quick window on the real renderer that loads one QML scene at a time and makes
// frames happen on demand, timing their phases through the window's signals.
class QuickHost : public QObject
{
    Q_OBJECT

public:
    QuickHost(QPoint position, QSize size);
    ~QuickHost() override;

    void resize(QSize size);

    // Replaces the scene by the QML text; false with the engine's errors when it fails.
    bool load(const QByteArray &qml, QString *error);
    void clear();
    QQuickItem *root() const { return m_root.get(); }
    QQmlEngine *engine() const { return m_engine.get(); }
    QQuickWindow *window() const { return m_window.get(); }

    // Runs `update` on the GUI thread, then forces a frame and waits until it is swapped.
    // Work that the frame leaves behind (Qt Charts renders its scene after a queued signal
    // and a zero timer, then asks for a frame of its own) is run too, and every frame it
    // starts is waited for: the figure ends at the last swap, when the data is on screen.
    FrameTiming frame(const std::function<void()> &update = {});

    QImage grab();
    QImage settledGrab();

    // False on the software scene graph, where nothing of this bench means anything.
    bool onOpenGL() const;
    QString graphicsApiName() const;
    // Filled by the first rendered frame.
    QString openGLVersion() const { return m_openGLVersion; }
    QString openGLRenderer() const { return m_openGLRenderer; }
    bool rendersOnOwnThread() const { return m_renderOnOwnThread; }

private:
    bool waitForSwaps(int target, int timeoutMs);
    // Runs what is pending; true when that started another frame.
    bool pendingWorkStartsFrame();
    void settle(int milliseconds);

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_root;

    // Written on the render thread (or the GUI thread with the basic render loop).
    std::atomic<qint64> m_syncStartedAt{0};
    std::atomic<qint64> m_renderStartedAt{0};
    std::atomic<qint64> m_swappedAt{0};
    // Summed over the frames of one frame() call.
    std::atomic<qint64> m_syncNs{0};
    std::atomic<qint64> m_renderNs{0};
    std::atomic<int> m_syncs{0};
    std::atomic<qint64> m_syncAllocationsAtStart{0};
    std::atomic<qint64> m_syncAllocations{0};
    std::atomic<int> m_swaps{0};
    QString m_openGLVersion;
    QString m_openGLRenderer;
    bool m_renderOnOwnThread = false;
};

// Monotonic nanoseconds, comparable across threads.
qint64 benchClockNs();
// CPU time of the calling thread, in nanoseconds.
qint64 threadCpuNs();
// CPU time of every thread of the process, in nanoseconds.
qint64 processCpuNs();
