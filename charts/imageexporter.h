#pragma once

#include "plotvaneglobal.h"

#include <QtCore/QObject>
#include <QtCore/QSizeF>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickItem;

namespace Plotvane {

// Renders a chart, a control or any Qt Quick item into an image at a scale factor, without
// showing a window: through the same OpenGL scene graph as the screen, so an export at 2 is
// the picture a window of device pixel ratio 2 shows, not an enlarged one.
//
// What is exported is a new instance of a component (or of a QML file), made offscreen in the
// component's own context, so it reads the same data sources as a chart on screen. An item
// that is already shown is not borrowed: it belongs to its window's scene, and drawing it
// elsewhere would take it off the screen and break its anchors, while a scaled grab of that
// window would keep the window's pixel snapping and text rasterisation. An item that is in no
// window yet (made by C++ or createObject(null)) is exported as it is.
class PLOTVANE_EXPORT ImageExporter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)

public:
    explicit ImageExporter(QObject *parent = nullptr);
    ~ImageExporter() override;

    // What shows where the item draws nothing; transparent unless set.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

    // The size (in item units) given to an item that has no width or height of its own.
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF &size);

    // Why the last export failed; empty after one that succeeded.
    QString errorString() const { return m_errorString; }

    // The image of a new instance of the component, of the QML file, or of an item that is in
    // no window, at scale device pixels per item unit. Its size is ceil(item size * scale) and
    // its device pixel ratio the scale. A null image on failure, with errorString() set.
    QImage render(QQmlComponent *component, qreal scale = 1.0);
    QImage render(const QUrl &source, qreal scale = 1.0);
    QImage render(QQuickItem *item, qreal scale = 1.0);

    // Renders a Component, an Item in no window, or a QML file's URL (a relative one resolved
    // against the caller's QML document), and writes it to fileName (or a file: URL) in the
    // format its suffix names. False on failure, with errorString set.
    Q_INVOKABLE bool save(const QVariant &source, const QString &fileName, qreal scale = 1.0);

Q_SIGNALS:
    void backgroundColorChanged();
    void sizeChanged();
    void errorStringChanged();

private:
    QImage renderItem(QQuickItem *freeItem, QQmlComponent *component, qreal scale, QQmlEngine *engine);
    QQmlEngine *engineForUrls();
    void setErrorString(const QString &error);

    QColor m_backgroundColor = Qt::transparent;
    QSizeF m_size;
    QString m_errorString;
    // For URLs given outside any QML engine; made on first use.
    std::unique_ptr<QQmlEngine> m_ownEngine;
    bool m_rendering = false;
};

} // namespace Plotvane
