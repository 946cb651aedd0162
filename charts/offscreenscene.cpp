#include "offscreenscene_p.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlIncubationController>
#include <QtQuick/QQuickGraphicsDevice>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickRenderControl>
#include <QtQuick/QQuickRenderTarget>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>

#include <algorithm>
#include <cmath>

namespace Plotvane {

namespace {
// A scene whose sources never stop changing (a live chart, an endless animation) is taken as
// it stands after this many frames or this long.
constexpr int MaximumFrames = 16;
constexpr int SettleTimeoutMs = 5000;
// The largest image: 8192 x 8192 pixels, 256 MB in memory and as much again on the GPU.
constexpr qint64 MaximumPixels = qint64(8192) * 8192;
// How far above a whole number of pixels an extent times the scale may come out of floating
// point and still be that number.
constexpr double PixelRoundingSlack = 1e-6;

QString apiName(QSGRendererInterface::GraphicsApi api)
{
    switch (api) {
    case QSGRendererInterface::Software: return QStringLiteral("the software renderer");
    case QSGRendererInterface::OpenVG: return QStringLiteral("OpenVG");
    case QSGRendererInterface::Vulkan: return QStringLiteral("Vulkan");
    case QSGRendererInterface::Direct3D11: return QStringLiteral("Direct3D 11");
    case QSGRendererInterface::Metal: return QStringLiteral("Metal");
    case QSGRendererInterface::Null: return QStringLiteral("the null renderer");
    default: return QStringLiteral("an unknown renderer");
    }
}
}

OffscreenScene::OffscreenScene() = default;

OffscreenScene::~OffscreenScene()
{
    // Scene-graph resources and our texture are freed with the context current; the render
    // control goes before its window, which it still refers to while it cleans up.
    if (m_context)
        m_context->makeCurrent(m_surface.get());
    m_renderControl.reset();
    m_window.reset();
    if (m_context) {
        releaseTarget();
        m_context->doneCurrent();
    }
}

QString OffscreenScene::unsupportedReason()
{
    if (QCoreApplication::instance() == nullptr || QThread::currentThread() != QCoreApplication::instance()->thread())
        return QStringLiteral("images are exported on the GUI thread only");
    // Offscreen drawing goes through an OpenGL context of our own: a scene graph set up for
    // another API is refused rather than drawn differently from the screen.
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    if (api == QSGRendererInterface::OpenGL)
        return {};
    return QStringLiteral("exporting needs the scene graph on OpenGL, but it uses %1").arg(apiName(api));
}

bool OffscreenScene::initialize()
{
    if (m_initialized)
        return true;
    m_error = unsupportedReason();
    if (!m_error.isEmpty())
        return false;

    // The adaptation shows before anything is initialised: the software one reports itself
    // here only, as the process-wide query names the RHI's API whatever adaptation is in use.
    m_renderControl = std::make_unique<QQuickRenderControl>();
    m_window = std::make_unique<QQuickWindow>(m_renderControl.get());
    const QSGRendererInterface::GraphicsApi api = m_window->rendererInterface()->graphicsApi();
    if (api != QSGRendererInterface::OpenGL) {
        m_error = QStringLiteral("exporting needs the scene graph on OpenGL, but it uses %1").arg(apiName(api));
        return false;
    }

    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(format);
    if (!m_context->create()) {
        m_error = QStringLiteral("no OpenGL context could be created for exporting");
        return false;
    }
    m_surface = std::make_unique<QOffscreenSurface>();
    m_surface->setFormat(m_context->format());
    m_surface->create();
    if (!m_surface->isValid() || !m_context->makeCurrent(m_surface.get())) {
        m_error = QStringLiteral("no offscreen surface could be made current for exporting");
        return false;
    }
    m_window->setGraphicsDevice(QQuickGraphicsDevice::fromOpenGLContext(m_context.get()));
    if (!m_renderControl->initialize()) {
        m_error = QStringLiteral("the scene graph could not be initialised offscreen");
        return false;
    }
    const auto markChanged = [this] { m_changed = true; };
    QObject::connect(m_renderControl.get(), &QQuickRenderControl::renderRequested, m_renderControl.get(), markChanged);
    QObject::connect(m_renderControl.get(), &QQuickRenderControl::sceneChanged, m_renderControl.get(), markChanged);
    m_initialized = true;
    return true;
}

QImage OffscreenScene::render(QSizeF size, qreal scale, QQmlEngine *engine)
{
    if (!initialize())
        return {};
    if (!std::isfinite(scale) || scale <= 0.0) {
        m_error = QStringLiteral("the scale %1 is not a positive number").arg(scale);
        return {};
    }
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() <= 0.0 || size.height() <= 0.0) {
        m_error = QStringLiteral("the item to export has no size (%1 x %2)").arg(size.width()).arg(size.height());
        return {};
    }
    // A product a hair above a whole number is rounding noise, not another pixel; the smallest
    // item still gets one.
    const auto pixels = [scale](double extent) { return std::max(1.0, std::ceil(extent * scale - PixelRoundingSlack)); };
    const double width = pixels(size.width());
    const double height = pixels(size.height());
    int maximumSide = 0;
    m_context->makeCurrent(m_surface.get());
    m_context->functions()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximumSide);
    if (width > maximumSide || height > maximumSide || width * height > double(MaximumPixels)) {
        m_error = QStringLiteral("an image of %1 x %2 pixels is too large to export (at most %3 pixels a side, %4 in all)")
                      .arg(width).arg(height).arg(maximumSide).arg(MaximumPixels);
        return {};
    }

    releaseTarget();
    m_pixelSize = QSize(int(width), int(height));
    QOpenGLFunctions *gl = m_context->functions();
    gl->glGenTextures(1, &m_texture);
    gl->glBindTexture(GL_TEXTURE_2D, m_texture);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_pixelSize.width(), m_pixelSize.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glGenFramebuffers(1, &m_framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    const bool complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_context->defaultFramebufferObject());
    if (!complete) {
        m_error = QStringLiteral("no %1 x %2 render target could be made for exporting").arg(width).arg(height);
        return {};
    }

    // The render target's ratio is the window's device pixel ratio: items lay out, snap and
    // rasterise text exactly as in a shown window of that ratio, which is what makes an export
    // at 2 the same picture as a window on a screen of ratio 2.
    QQuickRenderTarget target = QQuickRenderTarget::fromOpenGLTexture(m_texture, m_pixelSize);
    target.setDevicePixelRatio(scale);
    m_window->setRenderTarget(target);

    // Events run while the scene settles: the engine may go meanwhile.
    const QPointer<QQmlEngine> guardedEngine(engine);

    // The first frame is always drawn; after it, queued work (layouts, model updates) and
    // incubation run between frames, and a frame is drawn whenever the scene asks for one.
    // Two quiet rounds in a row end it: one round's work may only post the next.
    bool ok = renderFrame();
    const QDeadlineTimer deadline(SettleTimeoutMs);
    int frames = 1;
    int quietRounds = 0;
    while (ok && quietRounds < 2 && frames < MaximumFrames && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Delegates still incubating will change the scene: they are waited for.
        const QQmlIncubationController *controller = guardedEngine ? guardedEngine->incubationController() : nullptr;
        const bool incubating = controller && controller->incubatingObjectCount() > 0;
        if (!m_changed && !incubating) {
            ++quietRounds;
            continue;
        }
        quietRounds = 0;
        if (m_changed) {
            ok = renderFrame();
            ++frames;
        }
    }

    if (!ok)
        return {};
    QImage image = readBack();
    image.setDevicePixelRatio(scale);
    return image;
}

bool OffscreenScene::renderFrame()
{
    if (!m_context->makeCurrent(m_surface.get())) {
        m_error = QStringLiteral("the offscreen OpenGL context was lost");
        return false;
    }
    m_changed = false;
    m_renderControl->polishItems();
    m_renderControl->beginFrame();
    m_renderControl->sync();
    m_renderControl->render();
    m_renderControl->endFrame();
    return true;
}

QImage OffscreenScene::readBack() const
{
    QImage image(m_pixelSize, QImage::Format_RGBA8888_Premultiplied);
    m_context->makeCurrent(m_surface.get());
    QOpenGLFunctions *gl = m_context->functions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, m_pixelSize.width(), m_pixelSize.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_context->defaultFramebufferObject());
    // OpenGL's rows run bottom up.
    return image.mirrored().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void OffscreenScene::releaseTarget()
{
    QOpenGLFunctions *gl = m_context->functions();
    if (m_framebuffer)
        gl->glDeleteFramebuffers(1, &m_framebuffer);
    if (m_texture)
        gl->glDeleteTextures(1, &m_texture);
    m_framebuffer = 0;
    m_texture = 0;
}

} // namespace Plotvane
