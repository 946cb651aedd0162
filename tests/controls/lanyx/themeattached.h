/*
 * Resolves two colours for one object at the moment they are read: a colour set on the object
 * wins, and otherwise the colour set number picks one of two built-in values. No resolved colour
 * is stored, so a new colour set takes effect at the next read, and the notify signals are what
 * makes bindings read again.
 */
#pragma once

#include <QtCore/QObject>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace LanyxStandIn {

// Lanyx.Theme on an object: the colours of its colour set, each of which the object may
// override.
class ThemeAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int colorSet READ colorSet WRITE setColorSet NOTIFY colorSetChanged)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY highlightColorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)

public:
    // Same values as Theme.ColorSet.
    enum { Window = 0, View = 1 };

    using QObject::QObject;

    int colorSet() const { return m_colorSet; }
    void setColorSet(int set)
    {
        if (set == m_colorSet)
            return;
        m_colorSet = set;
        Q_EMIT colorSetChanged();
        // Both colours may follow the set, so their bindings must read again too; the signals are
        // sent even if an override hides the change.
        Q_EMIT highlightColorChanged();
        Q_EMIT backgroundColorChanged();
    }

    QColor highlightColor() const
    {
        // Any number other than View gets the second colour.
        return m_highlightColor.value_or(m_colorSet == View ? QColor(0x3d, 0xae, 0xe9) : QColor(0x80, 0x40, 0x20));
    }
    void setHighlightColor(const QColor &color)
    {
        m_highlightColor = color;
        Q_EMIT highlightColorChanged();
    }

    QColor backgroundColor() const
    {
        return m_backgroundColor.value_or(m_colorSet == View ? QColor(0x23, 0x26, 0x29) : QColor(0xef, 0xf0, 0xf1));
    }
    void setBackgroundColor(const QColor &color)
    {
        m_backgroundColor = color;
        Q_EMIT backgroundColorChanged();
    }

Q_SIGNALS:
    void colorSetChanged();
    void highlightColorChanged();
    void backgroundColorChanged();

private:
    int m_colorSet = Window;
    std::optional<QColor> m_highlightColor;
    std::optional<QColor> m_backgroundColor;
};

} // namespace LanyxStandIn
