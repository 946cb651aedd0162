#pragma once

#include "themeattached.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace LanyxStandIn {

// Lanyx.Theme: reached only as attached properties, and for its colour-set names.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Theme is only available as attached properties")
    QML_ATTACHED(LanyxStandIn::ThemeAttached)

public:
    enum ColorSet { Window = ThemeAttached::Window, View = ThemeAttached::View };
    Q_ENUM(ColorSet)

    using QObject::QObject;

    static ThemeAttached *qmlAttachedProperties(QObject *object) { return new ThemeAttached(object); }
};

} // namespace LanyxStandIn
