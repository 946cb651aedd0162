/*
 * Shows QML source text in a QQuickView and turns the window into an image whose colours can be
 * checked. load() has to succeed first: it builds the root item with the view's engine, shows the
 * window and waits until it is exposed, which the renderer queries and grab() build on. The free
 * functions below keep no state; they read the image, work out the expected colour and word the
 * failure message.
 */
#include "renderfixture.h"

#include <QtGui/QCursor>
#include <QtGui/QScreen>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QSGRendererInterface>
#include <QtTest/QTest>

RenderFixture::RenderFixture(QSize size)
    : m_view(std::make_unique<QQuickView>())
{
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(size);
    m_view->setColor(Qt::black);
#ifdef PLOTVANE_QML_IMPORT_DIR
    m_view->engine()->addImportPath(QStringLiteral(PLOTVANE_QML_IMPORT_DIR));
#endif
}

RenderFixture::~RenderFixture() = default;

bool RenderFixture::load(const QByteArray &qml)
{
    QQmlComponent component(m_view->engine());
    // The URL names no existing file; it labels error messages and is the base for relative paths.
    component.setData(qml, QUrl(QStringLiteral("file:///rendertest.qml")));
    if (component.isError()) {
        m_error = component.errorString();
        return false;
    }
    QObject *object = component.create();
    auto *item = qobject_cast<QQuickItem *>(object);
    // A component that fails while creating gives a null object and ends here too, with the same
    // message; deleting null does nothing.
    if (!item) {
        delete object;
        m_error = QStringLiteral("root object is not an Item");
        return false;
    }
    // The component ends with this function, so the view gets only the finished item and a null
    // component.
    m_view->setContent(QUrl(), nullptr, item);
    m_view->show();
    if (!QTest::qWaitForWindowExposed(m_view.get())) {
        m_error = QStringLiteral("window not exposed");
        return false;
    }
    // The display's pointer rests wherever it started, often over the window, where the
    // controls would show their hover read-out in the picture: it goes to the screen's far
    // corner, where every test and the gallery put it.
    if (QScreen *screen = m_view->screen())
        QCursor::setPos(screen, screen->geometry().bottomRight());
    return true;
}

bool RenderFixture::usesHardwareRenderer() const
{
    const auto api = m_view->rendererInterface()->graphicsApi();
    // Only these three count as not hardware, so an API that is not named here passes.
    return api != QSGRendererInterface::Software && api != QSGRendererInterface::Unknown
        && api != QSGRendererInterface::OpenVG;
}

QString RenderFixture::graphicsApiName() const
{
    switch (m_view->rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::Software: return QStringLiteral("Software");
    case QSGRendererInterface::OpenGL: return QStringLiteral("OpenGL");
    case QSGRendererInterface::Vulkan: return QStringLiteral("Vulkan");
    case QSGRendererInterface::OpenVG: return QStringLiteral("OpenVG");
    default: return QStringLiteral("other (%1)").arg(int(m_view->rendererInterface()->graphicsApi()));
    }
}

QQuickItem *RenderFixture::rootItem() const
{
    return m_view->rootObject();
}

QImage RenderFixture::grab()
{
    // Let queued work (polish, bindings) settle; grabWindow then renders a fresh frame.
    QCoreApplication::processEvents();
    return m_view->grabWindow().convertToFormat(QImage::Format_ARGB32);
}

QColor pixelAt(const QImage &image, double x, double y)
{
    // Item coordinates become device pixels, cut to whole numbers: at ratio 2, (10.5, 4) reads
    // pixel (21, 8).
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(x * ratio), int(y * ratio));
}

QColor compositeOver(const QColor &color, const QColor &background)
{
    // White at alpha 0.25 over black gives 0.25 in each channel. The result is opaque, and the
    // background's own alpha is ignored.
    const float alpha = color.alphaF();
    const auto blend = [alpha](float top, float bottom) { return top * alpha + bottom * (1.0f - alpha); };
    return QColor::fromRgbF(blend(color.redF(), background.redF()), blend(color.greenF(), background.greenF()),
                            blend(color.blueF(), background.blueF()));
}

bool sameColor(const QColor &actual, const QColor &expected, int tolerance)
{
    // The limit is inclusive: with tolerance 8, 100 matches 108 but not 109.
    return std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance
        && std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

QString pixelsDifferingFrom(const QImage &image, const QColor &color, int tolerance)
{
    int count = 0;
    QPoint first;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (sameColor(image.pixelColor(x, y), color, tolerance))
                continue;
            // Rows are scanned from the top and the old count is tested, so first keeps the
            // topmost, then leftmost, mismatch.
            if (count++ == 0)
                first = QPoint(x, y);
        }
    }
    // An image without pixels also ends here, as a match.
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels are not %2; the first, (%3, %4), is %5")
        .arg(count)
        .arg(color.name(QColor::HexArgb))
        .arg(first.x())
        .arg(first.y())
        .arg(image.pixelColor(first).name(QColor::HexArgb));
}
