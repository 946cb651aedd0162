#include "imageexporter.h"

#include "offscreenscene_p.h"

#include <QtCore/QPointer>
#include <QtGui/QImageWriter>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

/*!
    \qmltype ImageExporter
    \instantiates Plotvane::ImageExporter
    \inqmlmodule org.orvik.plotvane
    \brief Renders a chart, a control or any item into an image file, without a window.

    An export renders through the same OpenGL scene graph as the screen, with the scale as the
    device pixel ratio: a 2x export of a 600 x 400 chart is the 1200 x 800 picture a screen of
    ratio 2 shows. What is drawn is a new instance of a \c Component (or of a QML file), made
    in the component's own context, so it reads the same data sources as a chart on screen.
    An export runs on the GUI thread and returns when the picture is complete: it draws until
    the scene stops changing, for at most 16 frames or 5 seconds.

    \qml
    import QtQuick
    import org.orvik.plotvane

    Item {
        width: 600
        height: 400

        Component {
            id: chart
            BarChart {
                width: 600
                height: 400
                valueSources: ArraySource { array: [3, 1, 2] }
                colorSource: ArraySource { array: ["#14b1ab"] }
            }
        }
        Loader { anchors.fill: parent; sourceComponent: chart }
        ImageExporter { id: exporter; backgroundColor: "white" }
        TapHandler {
            onTapped: {
                if (!exporter.save(chart, "chart.png", 2))
                    console.warn(exporter.errorString)
            }
        }
    }
    \endqml
*/

/*!
    \class Plotvane::ImageExporter
    \inmodule Plotvane
    \inheaderfile imageexporter.h
    \brief Pictures of items rendered offscreen; \l ImageExporter in QML.

    \c render() returns the \c QImage, with the scale as its device pixel ratio.
*/

/*!
    \fn QImage Plotvane::ImageExporter::render(QQmlComponent *component, qreal scale)

    Returns the image of a new instance of \a component, at \a scale device pixels per item
    unit: its size is the item's size times the scale, rounded up, and its device pixel ratio
    the scale. Returns a null image on failure, with errorString() set.
*/

/*!
    \fn QImage Plotvane::ImageExporter::render(const QUrl &source, qreal scale)
    \overload

    Returns the image of a new instance of the QML file at \a source, at \a scale.
*/

/*!
    \fn QImage Plotvane::ImageExporter::render(QQuickItem *item, qreal scale)
    \overload

    Returns the image of \a item, which must be in no window yet, at \a scale.
*/

namespace Plotvane {

namespace {
// The longest window side Qt accepts.
constexpr int MaximumWindowExtent = (1 << 24) - 1;
}

ImageExporter::ImageExporter(QObject *parent)
    : QObject(parent)
{
}

ImageExporter::~ImageExporter() = default;

/*!
    \qmlproperty color ImageExporter::backgroundColor

    What shows where the item draws nothing; transparent by default. Changes emit
    \c backgroundColorChanged.
*/

void ImageExporter::setBackgroundColor(const QColor &color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    emit backgroundColorChanged();
}

/*!
    \qmlproperty size ImageExporter::size

    The size, in item units, given to an item that has no width or height of its own; empty by
    default. Changes emit \c sizeChanged.
*/

/*!
    \qmlproperty string ImageExporter::errorString
    \readonly

    Why the last export failed; empty after one that succeeded. Changes emit
    \c errorStringChanged.
*/

void ImageExporter::setSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    m_size = size;
    emit sizeChanged();
}

void ImageExporter::setErrorString(const QString &error)
{
    if (error == m_errorString)
        return;
    m_errorString = error;
    emit errorStringChanged();
}

QImage ImageExporter::render(QQmlComponent *component, qreal scale)
{
    if (!component) {
        setErrorString(QStringLiteral("there is no component to export"));
        return {};
    }
    if (component->isLoading()) {
        setErrorString(QStringLiteral("the component to export is still loading"));
        return {};
    }
    if (!component->isReady()) {
        setErrorString(QStringLiteral("the component to export has errors: %1").arg(component->errorString().trimmed()));
        return {};
    }
    return renderItem(nullptr, component, scale, component->engine());
}

QImage ImageExporter::render(const QUrl &source, qreal scale)
{
    QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        engine = engineForUrls();
    // A remote file would finish loading only after this call: only local and resource files,
    // which load at once, can be exported.
    QQmlComponent component(engine, source, QQmlComponent::PreferSynchronous);
    return render(&component, scale);
}

QImage ImageExporter::render(QQuickItem *item, qreal scale)
{
    if (!item) {
        setErrorString(QStringLiteral("there is no item to export"));
        return {};
    }
    if (item->window() || item->parentItem()) {
        setErrorString(QStringLiteral("the item to export is part of a scene already; export the component it is made "
                                      "from, whose new instance reads the same sources"));
        return {};
    }
    return renderItem(item, nullptr, scale, qmlEngine(item));
}

// Either places a free item in the offscreen scene and takes it out again afterwards, or makes
// an instance of a component there and deletes it afterwards.
QImage ImageExporter::renderItem(QQuickItem *freeItem, QQmlComponent *component, qreal scale, QQmlEngine *engine)
{
    if (m_rendering) {
        setErrorString(QStringLiteral("an export is already running"));
        return {};
    }
    // Events run while the scene settles: whatever they delete is not touched afterwards.
    const QPointer<ImageExporter> self(this);
    m_rendering = true;
    const QColor background = m_backgroundColor;
    const QSizeF fallbackSize = m_size;

    QImage image;
    QString error;
    {
        OffscreenScene scene;
        QPointer<QQuickItem> item = freeItem;
        QPointer<QQuickItem> owned;
        if (scene.initialize()) {
            QQuickWindow *window = scene.window();
            window->setColor(background);
            if (component) {
                QQmlContext *context = component->creationContext() ? component->creationContext() : engine->rootContext();
                QObject *object = component->beginCreate(context);
                owned = qobject_cast<QQuickItem *>(object);
                // Placed before its bindings complete, as a Loader does: the item sees its
                // window's device pixel ratio from the start.
                if (owned)
                    owned->setParentItem(window->contentItem());
                if (object)
                    component->completeCreate();
                if (component->isError())
                    error = QStringLiteral("the component to export could not be made: %1").arg(component->errorString().trimmed());
                else if (!owned)
                    error = QStringLiteral("the component to export does not make an Item");
                if (!error.isEmpty()) {
                    delete object;
                    owned = nullptr;
                }
                item = owned;
            } else {
                item->setParentItem(window->contentItem());
            }

            if (item) {
                // An item without a size of its own gets the exporter's, as a view sizes its root.
                if (item->width() <= 0.0 && fallbackSize.width() > 0.0)
                    item->setWidth(fallbackSize.width());
                if (item->height() <= 0.0 && fallbackSize.height() > 0.0)
                    item->setHeight(fallbackSize.height());
                const QSizeF size = item->size();
                if (size.width() > 0.0 && size.height() > 0.0 && std::isfinite(size.width()) && std::isfinite(size.height())) {
                    // An absurd size is refused by the scene; the window only must not overflow.
                    const auto extent = [](double length) { return int(std::min(std::ceil(length), double(MaximumWindowExtent))); };
                    window->resize(QSize(extent(size.width()), extent(size.height())));
                    window->contentItem()->setSize(size);
                }
                image = scene.render(size, scale, engine);
                if (image.isNull())
                    error = scene.error();
                if (item == freeItem)
                    item->setParentItem(nullptr);
            }
        } else {
            error = scene.error();
        }
        // Gone before the scene, while its window can still clean up the item's nodes.
        delete owned.data();
    }

    if (!self)
        return image;
    m_rendering = false;
    setErrorString(error);
    return image;
}

/*!
    \qmlmethod bool ImageExporter::save(var source, string fileName, real scale)

    Renders \a source (a \c Component, the URL of a QML file relative to the calling document,
    or an item in no window yet) at \a scale device pixels per item unit (1 if left out) and
    writes it to \a fileName (or a \c file: URL) in the format its suffix names. Returns false
    with the reason in \l errorString when it cannot: a scale that is not a positive number, an
    image of more than 8192 x 8192 pixels or beyond the OpenGL texture limit, an item already
    shown, a component with errors, or a scene graph not on OpenGL.
*/

bool ImageExporter::save(const QVariant &source, const QString &fileName, qreal scale)
{
    QImage image;
    if (source.canConvert<QObject *>() && source.value<QObject *>()) {
        QObject *object = source.value<QObject *>();
        if (auto *component = qobject_cast<QQmlComponent *>(object)) {
            image = render(component, scale);
        } else if (auto *item = qobject_cast<QQuickItem *>(object)) {
            image = render(item, scale);
        } else {
            setErrorString(QStringLiteral("a %1 cannot be exported; give a Component, an Item or the URL of a QML file")
                               .arg(QString::fromLatin1(object->metaObject()->className())));
            return false;
        }
    } else if (source.typeId() == QMetaType::QUrl || source.typeId() == QMetaType::QString) {
        QUrl url = source.toUrl();
        if (url.isRelative()) {
            const QQmlContext *context = qmlContext(this);
            url = context ? context->resolvedUrl(url) : QUrl::fromLocalFile(url.toString());
        }
        image = render(url, scale);
    } else {
        setErrorString(QStringLiteral("nothing to export; give a Component, an Item or the URL of a QML file"));
        return false;
    }
    if (image.isNull())
        return false;

    // A file dialog in QML hands over a URL.
    const QUrl fileUrl(fileName);
    const QString path = fileUrl.isLocalFile() ? fileUrl.toLocalFile() : fileName;
    QImageWriter writer(path);
    if (!writer.write(image)) {
        setErrorString(QStringLiteral("could not write %1: %2").arg(path, writer.errorString()));
        return false;
    }
    return true;
}

QQmlEngine *ImageExporter::engineForUrls()
{
    if (!m_ownEngine) {
        m_ownEngine = std::make_unique<QQmlEngine>();
        // The library carries its modules in its resources; Qt 6.4 does not look there by itself.
        m_ownEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    return m_ownEngine.get();
}

} // namespace Plotvane
