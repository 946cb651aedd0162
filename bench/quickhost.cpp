/*
 * Keeps a Qt Quick window and measures how long a change takes to reach the screen. Handlers on
 * four window signals note times and count frames, possibly on the render thread, which is why
 * these values are atomic. frame() zeroes the sums, runs the update, requests a repaint and
 * alternates between waitForSwaps() and pendingWorkStartsFrame() until no further frame begins.
 * The wait runs an event loop, so frame() belongs on the GUI thread.
 */
#include "quickhost.h"

#include "allocationcounter.h"

#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtQml/QQmlComponent>
#include <QtQuick/QSGRendererInterface>

#include <chrono>
#include <ctime>

namespace {
constexpr int frameTimeoutMs = 30000; // a 1M-point frame of a slow contender takes seconds

double milliseconds(qint64 ns)
{
    return double(ns) / 1.0e6;
}
}

qint64 threadCpuNs()
{
    timespec now{};
    // This clock belongs to the calling thread, so a difference means something only between two
    // readings on the same thread.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 processCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 benchClockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QuickHost::QuickHost(QPoint position, QSize size)
    : m_engine(std::make_unique<QQmlEngine>())
    , m_window(std::make_unique<QQuickWindow>())
{
    m_engine->addImportPath(QStringLiteral(PLOTVANE_QML_IMPORT_DIR));
    m_window->setColor(Qt::white);
    m_window->setFlag(Qt::FramelessWindowHint);
    m_window->setPosition(position);
    m_window->resize(size);

    // Direct connections: these run on the thread that renders, at the moment it happens.
    QQuickWindow *window = m_window.get();
    connect(window, &QQuickWindow::beforeSynchronizing, this, [this] {
        m_syncStartedAt = benchClockNs();
        m_syncAllocationsAtStart = AllocationCounter::count();
        // Counts frames begun, as m_swaps counts frames finished. frame() compares the two to
        // learn how many swaps it still has to wait for.
        ++m_syncs;
    }, Qt::DirectConnection);
    connect(window, &QQuickWindow::afterSynchronizing, this, [this] {
        // Added up and not assigned, since one frame() call can cover several frames.
        m_syncNs += benchClockNs() - m_syncStartedAt;
        m_syncAllocations += AllocationCounter::count() - m_syncAllocationsAtStart;
    }, Qt::DirectConnection);
    connect(window, &QQuickWindow::beforeRendering, this, [this] {
        m_renderStartedAt = benchClockNs();
        // The strings are read during rendering because glGetString() needs a current context.
        // Without an OpenGL context they stay empty and the next frame tries again.
        if (m_openGLVersion.isEmpty()) {
            m_renderOnOwnThread = QThread::currentThread() != thread();
            if (QOpenGLContext *context = QOpenGLContext::currentContext()) {
                QOpenGLFunctions *gl = context->functions();
                m_openGLVersion = QString::fromLatin1(reinterpret_cast<const char *>(gl->glGetString(GL_VERSION)));
                m_openGLRenderer = QString::fromLatin1(reinterpret_cast<const char *>(gl->glGetString(GL_RENDERER)));
            }
        }
    }, Qt::DirectConnection);
    connect(window, &QQuickWindow::frameSwapped, this, [this] {
        m_swappedAt = benchClockNs();
        m_renderNs += m_swappedAt - m_renderStartedAt;
        ++m_swaps;
    }, Qt::DirectConnection);

    m_window->show();
    QEventLoop loop;
    for (int i = 0; i < 500 && !m_window->isExposed(); ++i) {
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Gets the one-time work of the first frame done before anything is measured.
    frame();
}

QuickHost::~QuickHost()
{
    clear();
}

void QuickHost::resize(QSize size)
{
    if (m_window->size() == size)
        return;
    m_window->resize(size);
    if (m_root)
        m_root->setSize(size);
    settle(50);
}

bool QuickHost::load(const QByteArray &qml, QString *error)
{
    clear();
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl(QStringLiteral("file:///bench/scene.qml")));
    std::unique_ptr<QObject> object(component.isReady() ? component.create() : nullptr);
    auto *item = qobject_cast<QQuickItem *>(object.get());
    if (!item) {
        if (error)
            *error = component.isError() ? component.errorString().trimmed()
                                         : QStringLiteral("the scene's root is not an Item");
        return false;
    }
    // Until the cast has succeeded the unique_ptr owns the object, so a root that is not an Item
    // is deleted on return. From here m_root owns it; setParentItem() sets the visual parent and
    // takes no ownership.
    object.release();
    m_root.reset(item);
    m_root->setSize(m_window->size());
    m_root->setParentItem(m_window->contentItem());
    return true;
}

void QuickHost::clear()
{
    m_root.reset();
    // Deferred deletions of the old scene would otherwise land in the next measurement.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

FrameTiming QuickHost::frame(const std::function<void()> &update)
{
    m_syncNs = 0;
    m_renderNs = 0;
    m_syncAllocations = 0;
    const qint64 allocationsAtStart = AllocationCounter::count();
    // These two counters are never reset, so the frames of this call are found as differences from
    // their values at the start.
    const int syncBase = m_syncs;
    const int swapBase = m_swaps;
    const qint64 cpuStart = processCpuNs();
    const qint64 start = benchClockNs();
    if (update)
        update();
    const qint64 updated = benchClockNs();
    const qint64 cpuUpdated = threadCpuNs();
    // Requests a frame even if the update changed nothing; without it the wait could run into its
    // timeout.
    m_window->update();

    FrameTiming timing;
    // If two frames have begun since the call, the target is swapBase + 2. If none has begun yet,
    // max() still asks for one.
    do {
        // As many swaps as frames have begun, and at least the one asked for.
        timing.presented = waitForSwaps(swapBase + std::max(1, m_syncs - syncBase), frameTimeoutMs);
    } while (timing.presented && pendingWorkStartsFrame());
    // After a timeout the caller gets presented as false and no times.
    if (!timing.presented)
        return timing;
    timing.update = milliseconds(updated - start);
    // CPU time and not wall time, so sleeping in the event loop while the render thread works adds
    // next to nothing.
    timing.gui = milliseconds(threadCpuNs() - cpuUpdated);
    timing.sync = milliseconds(m_syncNs);
    timing.render = milliseconds(m_renderNs);
    // The total stops at the last swap, whereas the CPU time below also covers the final search
    // for pending work.
    timing.total = milliseconds(m_swappedAt - start);
    timing.cpu = milliseconds(processCpuNs() - cpuStart);
    if (AllocationCounter::available()) {
        timing.allocations = AllocationCounter::count() - allocationsAtStart;
        timing.syncAllocations = m_syncAllocations;
    }
    timing.frames = m_swaps - swapBase;
    return timing;
}

bool QuickHost::pendingWorkStartsFrame()
{
    // Each turn runs what the previous one posted: a queued signal, then a zero timer, then
    // the update request. Frames already begun have synchronised before this returns.
    constexpr int turns = 4;
    const int syncs = m_syncs;
    for (int i = 0; i < turns && m_syncs == syncs; ++i)
        QCoreApplication::processEvents();
    return m_syncs != syncs;
}

bool QuickHost::waitForSwaps(int target, int timeoutMs)
{
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Queued: with the threaded render loop the swap is signalled on the render thread.
    connect(m_window.get(), &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    deadline.start(timeoutMs);
    // A swap between this test and exec() is not lost: its queued quit is delivered once the loop
    // runs. A quit that comes too early just leads to another test.
    while (m_swaps < target && deadline.isActive())
        loop.exec();
    return m_swaps >= target;
}

void QuickHost::settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

QImage QuickHost::grab()
{
    return m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
}

QImage QuickHost::settledGrab()
{
    // The first wait lets late changes to the scene arrive, the frame draws them, and the second
    // wait lets that frame's events pass before the picture is taken.
    settle(100);
    frame();
    settle(20);
    return grab();
}

bool QuickHost::onOpenGL() const
{
    return m_window->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
}

QString QuickHost::graphicsApiName() const
{
    switch (m_window->rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::Software: return QStringLiteral("Software");
    case QSGRendererInterface::OpenGL: return QStringLiteral("OpenGL");
    case QSGRendererInterface::Vulkan: return QStringLiteral("Vulkan");
    default: return QStringLiteral("API %1").arg(int(m_window->rendererInterface()->graphicsApi()));
    }
}
