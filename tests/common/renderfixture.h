#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>

#include <memory>

// A window of a given size on the real scene-graph renderer: loads a QML document, waits
// for a frame and reads the pixels back.
class RenderFixture
{
public:
    explicit RenderFixture(QSize size = QSize(400, 300));
    ~RenderFixture();

    // Loads QML source text (with its imports) as the window's content and shows it.
    // On failure error() says why.
    bool load(const QByteArray &qml);
    QString error() const { return m_error; }

    // False on the software scene graph, where custom materials are not drawn at all.
    bool usesHardwareRenderer() const;
    QString graphicsApiName() const;

    QQuickView *view() const { return m_view.get(); }
    QQuickItem *rootItem() const;
    template<typename T>
    T *find(const QString &objectName) const
    {
        return rootItem() ? rootItem()->findChild<T *>(objectName) : nullptr;
    }

    // Renders pending changes and returns the window's pixels (premultiplied ARGB32).
    QImage grab();

private:
    std::unique_ptr<QQuickView> m_view;
    QString m_error;
};

// Colour of the pixel at item coordinates (x, y), in non-premultiplied form.
QColor pixelAt(const QImage &image, double x, double y);

// What a straight (non-premultiplied) colour looks like blended over an opaque background.
QColor compositeOver(const QColor &color, const QColor &background);

// Channel-wise comparison within tolerance (0-255 units).
bool sameColor(const QColor &actual, const QColor &expected, int tolerance = 8);

// Empty when every pixel of the image is the colour within tolerance; otherwise how many are
// not and where the first of them is, for a failure message.
QString pixelsDifferingFrom(const QImage &image, const QColor &color, int tolerance);

// Every drawing test starts with this: blank pixels from a software fallback must fail.
#define PLOTVANE_VERIFY_RENDERER(fixture)                                                                 \
    QVERIFY2((fixture).usesHardwareRenderer(),                                                            \
             qPrintable(QStringLiteral("not on the real renderer: ") + (fixture).graphicsApiName()))

// A check that nothing was drawn where the image must show one colour only.
#define PLOTVANE_VERIFY_EVERY_PIXEL(image, color, tolerance)                                              \
    do {                                                                                                  \
        const QString difference_ = pixelsDifferingFrom((image), (color), (tolerance));                   \
        QVERIFY2(difference_.isEmpty(), qPrintable(difference_));                                         \
    } while (false)

// QCOMPARE-like check of a colour with a readable failure message.
#define PLOTVANE_COMPARE_COLOR(actual, expected, tolerance)                                               \
    QVERIFY2(sameColor((actual), (expected), (tolerance)),                                                \
             qPrintable(QStringLiteral("colour %1 != expected %2")                                        \
                            .arg((actual).name(QColor::HexArgb), (expected).name(QColor::HexArgb))))
