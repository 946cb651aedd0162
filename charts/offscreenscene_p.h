#pragma once

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QQmlEngine;
class QQuickItem;
class QQuickRenderControl;
class QQuickWindow;

namespace Plotvane {

// A Qt Quick scene that is never shown: a window driven by a render control on an offscreen
// OpenGL context, drawing through the same RHI renderer as a shown window into a texture that
// is read back. Built for one export and torn down with it. GUI thread only.
class OffscreenScene
{
public:
    OffscreenScene();
    ~OffscreenScene();

    OffscreenScene(const OffscreenScene &) = delete;
    OffscreenScene &operator=(const OffscreenScene &) = delete;

    // Why the scene graph cannot render offscreen here, or an empty string when it can.
    static QString unsupportedReason();

    // Creates the context and the scene graph; on failure error() says why.
    bool initialize();
    QString error() const { return m_error; }

    QQuickWindow *window() const { return m_window.get(); }

    // Draws the window's content at size (in item units) times scale into an image of
    // ceil(size * scale) pixels, frame after frame until the scene stops changing (delegates
    // incubated, layouts done) or a bound is reached. Null with error() on failure.
    QImage render(QSizeF size, qreal scale, QQmlEngine *engine);

private:
    bool renderFrame();
    QImage readBack() const;
    void releaseTarget();

    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QQuickRenderControl> m_renderControl;
    std::unique_ptr<QQuickWindow> m_window;
    unsigned int m_texture = 0;
    unsigned int m_framebuffer = 0;
    QSize m_pixelSize;
    bool m_initialized = false;
    bool m_changed = false;
    QString m_error;
};

} // namespace Plotvane
